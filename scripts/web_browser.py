"""Drives Debian's Chromium in real time for the browser test and the browser figures, with the
Python standard library alone: the DevTools protocol over --remote-debugging-pipe (commands on
the browser's fd 3, replies and events on its fd 4, one JSON message per NUL-terminated chunk),
the build served from an in-process web server on 127.0.0.1, and a PNG reader for the
screenshots.

Everything here waits on conditions (a console line, a page value) with a time-out; nothing
sleeps for a fixed time to let the page get somewhere."""
import base64
import contextlib
import functools
import http.server
import json
import os
import shutil
import struct
import sys
import subprocess
import tempfile
import threading
import time
import zlib

CHROMIUM_ENV = "IRONMOOR_CHROMIUM"


class BrowserError(RuntimeError):
    pass


def find_chromium():
    """The browser to drive: $IRONMOOR_CHROMIUM, else chromium (or chromium-browser) on PATH."""
    forced = os.environ.get(CHROMIUM_ENV)
    if forced:
        path = shutil.which(forced) or (forced if os.access(forced, os.X_OK) else None)
        if not path:
            raise BrowserError(f"{CHROMIUM_ENV}={forced} is not an executable")
        return path
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    raise BrowserError(f"chromium is not installed (scripts/web installs it; {CHROMIUM_ENV} names another)")


class Server:
    """The build folder served on a free port of 127.0.0.1 by a thread of this process. Extra
    paths map a URL path to a file elsewhere (the remote configuration the page asks for)."""

    def __init__(self, folder, extra=None, port=0):
        extra = dict(extra or {})

        class Handler(http.server.SimpleHTTPRequestHandler):
            extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                              ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                              ".js": "text/javascript"}

            def translate_path(self, path):
                bare = path.split("?", 1)[0].split("#", 1)[0]
                if bare in extra:
                    return extra[bare]
                return super().translate_path(path)

            # A file with a gzip copy beside it (scripts/web-page.py) goes out compressed to a
            # browser that takes gzip, under the plain file's type.
            def send_head(self):
                path = self.translate_path(self.path)
                packed = path + ".gz"
                takes = "gzip" in self.headers.get("Accept-Encoding", "")
                if not takes or os.path.isdir(path) or not os.path.isfile(packed):
                    return super().send_head()
                f = open(packed, "rb")
                self.send_response(200)
                self.send_header("Content-Type", self.guess_type(path))
                self.send_header("Content-Encoding", "gzip")
                self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
                self.send_header("Cache-Control", "no-cache")
                self.end_headers()
                return f

            def log_message(self, *args):
                pass

        self._httpd = http.server.ThreadingHTTPServer(("127.0.0.1", port),
                                                      functools.partial(Handler, directory=folder))
        self._httpd.daemon_threads = True
        self.port = self._httpd.server_address[1]
        self._thread = threading.Thread(target=self._httpd.serve_forever, daemon=True)
        self._thread.start()

    def url(self, path):
        return f"http://127.0.0.1:{self.port}/{path.lstrip('/')}"

    def close(self):
        self._httpd.shutdown()
        self._httpd.server_close()


class Chromium:
    """One headless Chromium with a fresh profile, spoken to over the DevTools pipe."""

    def __init__(self, extra_flags=(), cpus=None):
        self.profile = tempfile.mkdtemp(prefix="ironmoor-chromium-")
        flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 f"--user-data-dir={self.profile}", "--remote-debugging-pipe",
                 # A real browser's autoplay rule: sound only after the player's first gesture.
                 "--autoplay-policy=user-gesture-required",
                 "--hide-scrollbars", "--mute-audio", "about:blank"]
        # The browser's sandbox refuses to run as root; as anyone else it stays on.
        if os.geteuid() == 0:
            flags.insert(0, "--no-sandbox")
        command = [find_chromium(), *extra_flags, *flags]
        if cpus:
            command = ["taskset", "-c", cpus, *command]
        # The browser reads commands on its fd 3 and writes on its fd 4.
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()

        def place_pipes():
            # Moved out of the way first, in case either already is 3 or 4.
            r, w = os.dup(to_browser_r), os.dup(from_browser_w)
            os.dup2(r, 3)
            os.dup2(w, 4)
            os.close(r)
            os.close(w)

        self._log = open(os.path.join(self.profile, "..", os.path.basename(self.profile) + ".log"), "wb")
        self._log_path = self._log.name
        self.process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=self._log,
                                        stderr=subprocess.STDOUT, pass_fds=(3, 4), preexec_fn=place_pipes)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._lock = threading.Condition()
        self._next_id = 0
        self._replies = {}
        self._events = []  # (sessionId, method, params), in order of arrival
        self._closed = False
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        self.send("Target.setDiscoverTargets", {"discover": False}, timeout=30)

    # The protocol -------------------------------------------------------------------------------

    def _read(self):
        buffer = b""
        while True:
            try:
                chunk = os.read(self._from_browser, 1 << 20)
            except OSError:
                chunk = b""
            if not chunk:
                with self._lock:
                    self._closed = True
                    self._lock.notify_all()
                return
            buffer += chunk
            while b"\0" in buffer:
                message, buffer = buffer.split(b"\0", 1)
                try:
                    m = json.loads(message)
                except ValueError:
                    continue
                with self._lock:
                    if "id" in m:
                        self._replies[m["id"]] = m
                    else:
                        self._events.append((m.get("sessionId"), m.get("method"), m.get("params", {})))
                    self._lock.notify_all()

    def send(self, method, params=None, session=None, timeout=30):
        with self._lock:
            self._next_id += 1
            ident = self._next_id
        message = {"id": ident, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        try:
            os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        except OSError as e:
            raise BrowserError(f"the browser has gone ({e}); its log: {self.log_tail()}")
        deadline = time.monotonic() + timeout
        with self._lock:
            while ident not in self._replies:
                left = deadline - time.monotonic()
                if self._closed or left <= 0:
                    why = "closed the pipe" if self._closed else f"gave no answer in {timeout} s"
                    raise BrowserError(f"{method}: the browser {why}; its log: {self.log_tail()}")
                self._lock.wait(left)
            reply = self._replies.pop(ident)
        if "error" in reply:
            raise BrowserError(f"{method}: {reply['error'].get('message')}")
        return reply.get("result", {})

    def events(self, start=0):
        with self._lock:
            return self._events[start:]

    def wait_event(self, predicate, timeout, start=0, what="an event"):
        """The first event from index `start` on that satisfies predicate(session, method, params),
        as (index, event); BrowserError after the time-out."""
        deadline = time.monotonic() + timeout
        with self._lock:
            i = start
            while True:
                while i < len(self._events):
                    if predicate(*self._events[i]):
                        return i, self._events[i]
                    i += 1
                left = deadline - time.monotonic()
                if self._closed or left <= 0:
                    raise BrowserError(f"waited {timeout} s for {what} in vain")
                self._lock.wait(left)

    def log_tail(self, lines=12):
        try:
            with open(self._log_path, "rb") as f:
                return "\n  ".join(f.read().decode(errors="replace").splitlines()[-lines:])
        except OSError:
            return "(no log)"

    def new_page(self):
        target = self.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        return Page(self, session, target)

    def close(self):
        with contextlib.suppress(BrowserError, OSError):
            if self.process.poll() is None and not self._closed:
                self.send("Browser.close", timeout=5)
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        for fd in (self._to_browser, self._from_browser):
            with contextlib.suppress(OSError):
                os.close(fd)
        self._log.close()
        shutil.rmtree(self.profile, ignore_errors=True)
        with contextlib.suppress(OSError):
            os.remove(self._log_path)


class Page:
    """One tab: its console lines (texts, with the arrival time), metrics, input and pictures."""

    def __init__(self, browser, session, target):
        self.browser = browser
        self.session = session
        self.target = target
        for domain in ("Page", "Runtime", "Log"):
            self.send(f"{domain}.enable")

    def send(self, method, params=None, timeout=30):
        return self.browser.send(method, params, self.session, timeout)

    def close(self):
        self.browser.send("Target.closeTarget", {"targetId": self.target})

    def add_script(self, source):
        """Runs the script in every new document of this tab before the page's own."""
        self.send("Page.addScriptToEvaluateOnNewDocument", {"source": source})

    def set_size(self, width, height, mobile=False, touch=False, scale=1):
        """The page's size in CSS pixels, with `scale` device pixels to each (a phone's 2 or 3)."""
        self.send("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": mobile})
        self.send("Emulation.setTouchEmulationEnabled", {"enabled": touch, "maxTouchPoints": 5 if touch else 1})

    def navigate(self, url, timeout=60):
        """Opens the address and waits for its load event; the console mark of the new
        document is returned (console_lines(mark) reads the lines of this visit only)."""
        mark = len(self.browser.events())
        result = self.send("Page.navigate", {"url": url})
        if result.get("errorText"):
            raise BrowserError(f"cannot open {url}: {result['errorText']}")
        self.browser.wait_event(lambda s, m, p: s == self.session and m == "Page.loadEventFired", timeout, mark,
                                f"the page {url} to load")
        return mark

    def reload(self, timeout=60):
        mark = len(self.browser.events())
        self.send("Page.reload", {"ignoreCache": False})
        self.browser.wait_event(lambda s, m, p: s == self.session and m == "Page.loadEventFired", timeout, mark,
                                "the page to load again")
        return mark

    def evaluate(self, expression, timeout=30):
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True}, timeout)
        if "exceptionDetails" in result:
            d = result["exceptionDetails"]
            raise BrowserError(f"{expression}: {d.get('exception', {}).get('description') or d.get('text')}")
        return result.get("result", {}).get("value")

    def wait_value(self, expression, predicate=bool, timeout=30, what=None):
        """Polls a page expression (at the page's own pace: one evaluation per animation frame)
        until predicate(value); returns the value."""
        deadline = time.monotonic() + timeout
        last = None
        while time.monotonic() < deadline:
            last = self.evaluate(f"new Promise(r => requestAnimationFrame(() => r({expression})))", timeout)
            if predicate(last):
                return last
        raise BrowserError(f"waited {timeout} s for {what or expression} in vain (last value: {last!r})")

    # Console --------------------------------------------------------------------------------------

    def console_lines(self, start=0):
        """(text, arrival time on this machine's monotonic clock) of every console line since the
        mark: the console API's calls and the browser's own log entries (errors it reports)."""
        out = []
        for session, method, params in self.browser.events(start):
            if session != self.session:
                continue
            if method == "Runtime.consoleAPICalled":
                text = " ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", []))
                out.append((text, params.get("timestamp")))
            elif method == "Log.entryAdded":
                entry = params.get("entry", {})
                out.append((f"[{entry.get('source')}:{entry.get('level')}] {entry.get('text')}",
                            entry.get("timestamp")))
        return out

    def exceptions(self, start=0):
        """The page's uncaught exceptions since the mark, as texts."""
        out = []
        for session, method, params in self.browser.events(start):
            if session == self.session and method == "Runtime.exceptionThrown":
                d = params.get("exceptionDetails", {})
                out.append("uncaught: " + (d.get("exception", {}).get("description") or d.get("text", "?")))
        return out

    def trace(self, start=0):
        """The game's trace lines (JSON objects with a "kind") among the console lines."""
        lines = []
        for text, _ in self.console_lines(start):
            if text.startswith("{") and '"kind"' in text:
                with contextlib.suppress(ValueError):
                    lines.append(json.loads(text))
        return lines

    def wait_trace(self, predicate, timeout, start=0, what="a trace line"):
        """The first trace line since the mark that satisfies predicate(line)."""
        def match(session, method, params):
            if session != self.session or method != "Runtime.consoleAPICalled":
                return False
            args = params.get("args", [])
            text = str(args[0].get("value", "")) if args else ""
            if not text.startswith("{"):
                return False
            try:
                return predicate(json.loads(text))
            except ValueError:
                return False
        _, (_, _, params) = self.browser.wait_event(match, timeout, start, what)
        return json.loads(params["args"][0]["value"])

    # Input ------------------------------------------------------------------------------------------

    def touch(self, x, y):
        """A tap of one finger at (x, y) CSS pixels."""
        point = [{"x": x, "y": y, "id": 1, "radiusX": 4, "radiusY": 4, "force": 1}]
        self.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": point})
        self.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def touch_down(self, x, y):
        self.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y, "id": 1}]})

    def touch_move(self, x, y):
        self.send("Input.dispatchTouchEvent", {"type": "touchMove", "touchPoints": [{"x": x, "y": y, "id": 1}]})

    def touches(self, kind, points):
        """Every finger on the screen now, [(x, y), ...] in CSS pixels, the i-th with id i + 1:
        the browser presses or moves the fingers that changed since the last touch event."""
        fingers = [{"x": x, "y": y, "id": i + 1} for i, (x, y) in enumerate(points)]
        self.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": fingers})

    def touch_up(self):
        self.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})

    KEYS = {
        "ArrowUp": 38, "ArrowDown": 40, "ArrowLeft": 37, "ArrowRight": 39, "Enter": 13, "Space": 32,
        "Escape": 27, "KeyW": 87, "KeyA": 65, "KeyS": 83, "KeyD": 68,
    }

    def key(self, code, down):
        key = {"Space": " ", "KeyW": "w", "KeyA": "a", "KeyS": "s", "KeyD": "d"}.get(code, code)
        params = {"type": "rawKeyDown" if down else "keyUp", "key": key, "code": code,
                  "windowsVirtualKeyCode": self.KEYS[code], "nativeVirtualKeyCode": self.KEYS[code]}
        self.send("Input.dispatchKeyEvent", params)

    # Pictures -----------------------------------------------------------------------------------------

    def screenshot(self):
        """The page as PNG bytes."""
        return base64.b64decode(self.send("Page.captureScreenshot", {"format": "png"}, timeout=60)["data"])


# The fake gamepad: navigator.getGamepads answers with one standard-mapping pad whose buttons and
# axes window.ironmoorPad.set(buttons, axes) changes (buttons: {index: pressed}).
FAKE_GAMEPAD = r"""
(() => {
  const pad = { id: "Ironmoor test pad (STANDARD GAMEPAD)", index: 0, connected: true, mapping: "standard",
                timestamp: performance.now(), axes: [0, 0, 0, 0],
                buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
  window.ironmoorPad = {
    set(buttons, axes) {
      for (const [i, on] of Object.entries(buttons || {}))
        pad.buttons[i] = { pressed: !!on, touched: !!on, value: on ? 1 : 0 };
      if (axes) pad.axes = axes.slice();
      pad.timestamp = performance.now();
    },
  };
  Object.defineProperty(Navigator.prototype, "getGamepads",
                        { configurable: true, value: () => [pad, null, null, null] });
})();
"""


# PNG ----------------------------------------------------------------------------------------------

class Picture:
    """An 8-bit RGB(A) PNG decoded to rows of bytes."""

    def __init__(self, data):
        if data[:8] != b"\x89PNG\r\n\x1a\n":
            raise ValueError("not a PNG")
        pos, idat = 8, b""
        width = height = channels = 0
        while pos < len(data):
            length, kind = struct.unpack(">I4s", data[pos:pos + 8])
            body = data[pos + 8:pos + 8 + length]
            if kind == b"IHDR":
                width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body[:13])
                if depth != 8 or colour not in (2, 6) or interlace:
                    raise ValueError("unexpected PNG format")
                channels = 3 if colour == 2 else 4
            elif kind == b"IDAT":
                idat += body
            pos += 12 + length
        raw, stride = zlib.decompress(idat), width * channels
        rows, prev = [], bytearray(stride)
        for y in range(height):
            start = y * (stride + 1)
            f, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
            if f == 1:
                for i in range(channels, stride):
                    line[i] = (line[i] + line[i - channels]) & 255
            elif f == 2:
                line = bytearray((a + b) & 255 for a, b in zip(line, prev))
            elif f == 3:
                for i in range(stride):
                    left = line[i - channels] if i >= channels else 0
                    line[i] = (line[i] + (left + prev[i]) // 2) & 255
            elif f == 4:
                for i in range(stride):
                    a = line[i - channels] if i >= channels else 0
                    b, c = prev[i], prev[i - channels] if i >= channels else 0
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            rows.append(bytes(line))
            prev = line
        self.width, self.height, self.channels, self.rows = width, height, channels, rows

    def pixel(self, x, y):
        i = x * self.channels
        return tuple(self.rows[y][i:i + 3])

    def colours(self, box=None, step=4):
        """The set of colours sampled every `step` pixels inside box = (x0, y0, x1, y1)."""
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        return {self.pixel(x, y) for y in range(y0, y1, step) for x in range(x0, x1, step)}


if __name__ == "__main__":
    # scripts/web's server: python3 scripts/web_browser.py serve FOLDER PORT
    if len(sys.argv) != 4 or sys.argv[1] != "serve":
        sys.exit("usage: web_browser.py serve FOLDER PORT")
    server = Server(sys.argv[2], port=int(sys.argv[3]))
    try:
        threading.Event().wait()
    except KeyboardInterrupt:
        server.close()
