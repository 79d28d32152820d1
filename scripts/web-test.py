#!/usr/bin/env python3
"""The browser test (scripts/web-test runs it after building): the web build served on
127.0.0.1 and played in headless Chromium in real time.

  demo      the scripted demo of stage 1 reaches an enemy spawn; the battle is drawn; the trace
            lines arrive on the console
  sizes     at 1280x720, 2340x1080 and 1080x2340 the start screen, the picker and a battle draw
            letterboxed (portrait: the picture fits the width); touches start the game, open
            stage 1 from the picker and start the battle; the first touch starts the sound; in
            the battle the fire button breaks a wall, the stick moves the tank, and with one
            finger held on fire a second finger on the stick drives the tank
  input     keys and a gamepad move and fire in a battle; the first key starts the sound; the
            page resized mid-battle takes the canvas with it, still letterboxed; the battle
            pauses when the page loses the focus; the gamepad alone goes from the start screen
            to a battle
  editor    at 2340x1080 and 1080x2340 a touch on the picker's BUILD opens the stage editor, and a
            brick touched into a spawn's free area is reported and framed in red on the map
  storage   a setting the picker changes (the sound switch, by mouse) is there when the tab is
            closed and the game opened again, and after a reload; the game reads it back (the
            switch shows it and turns it over again)
  phone     at 390x844 and 844x390 CSS px, 3 device pixels to each, and 640x360 at 2: the start
            screen, the quit question, the picker, the stage editor, My stages, the boosts, a
            battle and its pause, reached by
            taps on the controls the game names; the game's own measure of its controls and
            labels, in CSS px, at least 44 and 12 in either orientation (on its side the compact
            layout); history.back() asks QUIT GAME on the start screen and pauses a battle; YES
            shows "Tap to play again" and a tap there starts the game again
  offline   the manifest is linked and parses with the name and both icons; the service worker
            controls the page and cached the build; offline, with the server stopped, the page
            opened again reaches a battle; the download is at most 2.0 MB compressed

Every wait is on a condition (a trace line, a page value, a picture) with a time-out.
Usage: web-test.py BUILD_FOLDER [--pictures DIR] [--only NAME,...]"""
import argparse
import json
import math
import os
import sys
import time

sys.dont_write_bytecode = True  # no cache folder among the scripts
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_browser as wb  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = None  # the build folder served (main sets it; the offline check serves it on a server of its own)
SIZES = [(1280, 720), (2340, 1080), (1080, 2340)]

# Headless Chromium lets any page start sound; a browser on a desk or a phone does so only after
# the player's first gesture (the page's sticky user activation), and refuses resume() before
# it. The test pages keep that rule, so the test sees what a player's browser does.
AUTOPLAY_RULE = r"""
(() => {
  const Real = window.AudioContext;
  if (!Real) return;
  window.AudioContext = window.webkitAudioContext = class extends Real {
    constructor(...args) {
      super(...args);
      if (!navigator.userActivation.hasBeenActive) super.suspend();
    }
    resume() {
      if (navigator.userActivation.hasBeenActive) return super.resume();
      console.warn("web-test: the AudioContext was not allowed to start (no gesture yet)");
      return new Promise(() => {});
    }
  };
})();
"""

# Colours of the game's art, exact in the pictures (the picture is scaled without smoothing).
START_BACKGROUND = (15, 18, 15)
PICKER_BACKGROUND = (26, 31, 26)
BATTLE_BACKGROUND = (36, 32, 28)
BRICK = {(217, 133, 80), (168, 72, 44), (125, 48, 32), (62, 42, 34)}
PLAYER_YELLOW = (224, 154, 44)
BLACK = (0, 0, 0)


class Failure(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise Failure(message)


# Portrait: the controls the checks touch, from their places in the 1280 x 720 picture to theirs
# in the 720 x 1280 one (the start screen's START, stage 1, the stick and its pushes, fire).
PORTRAIT_POINTS = {(640, 410): (360, 690), (320, 260): (200, 340), (152, 560): (180, 1090),
                   (152, 490): (180, 1020), (152, 630): (180, 1160),
                   (1128, 560): (550, 1090),
                   (190, 70): (200, 1130)}  # the picker's BUILD


class Layout:
    """Where the game puts its 1280 x 720 picture in a W x H page (the game's own rule: a whole
    scale when one loses less than 15 % against the exact fit, centred, bars on the other axis);
    a page taller than wide gets the picture on its side, 720 x 1280, with the map 200 px lower
    and 280 px further left than in landscape."""

    def __init__(self, width, height):
        self.portrait = height > width
        rw, rh = (720, 1280) if self.portrait else (1280, 720)
        fit = min(width / rw, height / rh)
        whole = math.floor(fit)
        self.scale = whole if whole >= 1 and whole >= 0.85 * fit else fit
        self.w, self.h = round(rw * self.scale), round(rh * self.scale)
        self.x, self.y = (width - self.w) // 2, (height - self.h) // 2
        self.width, self.height = width, height

    def reference(self, x, y):
        """A point given in the 1280 x 720 picture, where this orientation has it."""
        if not self.portrait:
            return x, y
        if (x, y) in PORTRAIT_POINTS:
            return PORTRAIT_POINTS[(x, y)]
        return x - 280, y + 200  # on the map (and the boost panel over it)

    def at(self, x, y):
        """A point of the 1280 x 720 picture in page pixels."""
        x, y = self.reference(x, y)
        return self.x + x * self.scale, self.y + y * self.scale

    def box(self, x0, y0, x1, y1, same=False):
        at = self.same if same else self.at
        (a, b), (c, d) = at(x0, y0), at(x1, y1)
        return int(a), int(b), int(math.ceil(c)), int(math.ceil(d))

    def same(self, x, y):
        """A point that lies at the same reference pixels in either orientation (the editor's map
        keeps its top-left place upright)."""
        return self.x + x * self.scale, self.y + y * self.scale


def check_picture(pic, layout, screen):
    """The page shows the picture at the layout's place: black bars outside it, the screen's
    own background along every edge inside it, and the screen's colours."""
    where = f"{screen} at {layout.width}x{layout.height}"
    expect((pic.width, pic.height) == (layout.width, layout.height),
           f"{where}: the screenshot is {pic.width}x{pic.height}")
    m = 3  # pixels kept clear of the picture's edge on either side
    bars = []
    if layout.x > m:
        bars += [(0, 0, layout.x - m, layout.height), (layout.x + layout.w + m, 0, layout.width, layout.height)]
    if layout.y > m:
        bars += [(0, 0, layout.width, layout.y - m), (0, layout.y + layout.h + m, layout.width, layout.height)]
    for bar in bars:
        stray = pic.colours(bar, 6) - {BLACK}
        expect(not stray, f"{where}: the bar {bar} is not black (colours {sorted(stray)[:4]}): the picture is "
               f"not letterboxed at {layout.w}x{layout.h}+{layout.x}+{layout.y}")
    background = {"start": START_BACKGROUND, "picker": PICKER_BACKGROUND, "battle": BATTLE_BACKGROUND}[screen]
    x0, y0, x1, y1 = layout.x + m, layout.y + m, layout.x + layout.w - m, layout.y + layout.h - m
    band = max(4, int(8 * layout.scale))
    edges = {"top": (x0, y0, x1, y0 + band), "left": (x0, y0, x0 + band, y1), "right": (x1 - band, y0, x1, y1)}
    if screen == "battle":  # the start screen and the picker wear the ad banner along the bottom
        edges["bottom"] = (x0, y1 - band, x1, y1)
    for name, edge in edges.items():
        samples = [pic.pixel(x, y) for y in range(edge[1], edge[3], 3) for x in range(edge[0], edge[2], 3)]
        share = sum(p == background for p in samples) / max(1, len(samples))
        expect(share > 0.3, f"{where}: the picture's {name} edge is not the {screen}'s background {background} "
               f"({share:.0%} of it): the picture is not where the layout puts it")
    colours = pic.colours((x0, y0, x1, y1), 4)
    expect(len(colours) >= 24, f"{where}: the picture is blank or nearly so ({len(colours)} colours)")
    if screen == "start":
        expect(PLAYER_YELLOW in colours, f"{where}: no gold of the title and the Start button")
    if screen == "battle":
        expect(colours & BRICK, f"{where}: no brick wall drawn")
        expect(BLACK in colours, f"{where}: no map ground drawn")


def count(pic, colours, box=None):
    x0, y0, x1, y1 = box or (0, 0, pic.width, pic.height)
    return sum(pic.pixel(x, y) in colours for y in range(y0, y1) for x in range(x0, x1))


class Visit:
    """One page of the game in a tab, with waits on its trace."""

    def __init__(self, page, url):
        self.page = page
        self.mark = page.navigate(url)

    def reload(self):
        self.mark = self.page.reload()

    def wait(self, predicate, what, timeout=60):
        try:
            return self.page.wait_trace(predicate, timeout, self.mark, what)
        except wb.BrowserError as e:
            tail = [json.dumps(t) for t in self.page.trace(self.mark)[-6:]]
            raise Failure(f"{e}; the last trace lines:\n    " + "\n    ".join(tail or ["(none)"]))

    def state(self, what, timeout=60, **fields):
        return self.wait(lambda t: t.get("kind") == "state" and all(t.get(k) == v for k, v in fields.items()),
                         what, timeout)

    def after(self, line, seconds, what):
        """A state snapshot at least `seconds` of the game's real time after the given line."""
        rt = line["rt"] + seconds
        return self.wait(lambda t: t.get("kind") == "state" and t["rt"] >= rt, what)

    def scene(self, name, timeout=60):
        return self.wait(lambda t: t.get("kind") == "scene" and t.get("name") == name, f"the scene {name}", timeout)

    def errors(self):
        """The game's logged errors and the page's uncaught exceptions of this visit."""
        logged = [t["text"] for t in self.page.trace(self.mark) if t.get("kind") == "log" and t.get("level") == "error"]
        return logged + self.page.exceptions(self.mark)

    def sound(self):
        return self.page.evaluate("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : null")

    def wait_sound(self, state, timeout=15):
        try:
            return self.page.wait_value(
                "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : null",
                lambda v: v == state, timeout, f"the sound to be {state}")
        except wb.BrowserError as e:
            raise Failure(str(e))

    def picture(self, clip=None):
        if clip:
            x0, y0, x1, y1 = clip
            data = self.page.send("Page.captureScreenshot", {
                "format": "png", "clip": {"x": x0, "y": y0, "width": x1 - x0, "height": y1 - y0, "scale": 1}})
            return wb.Picture(wb.base64.b64decode(data["data"]))
        return wb.Picture(self.page.screenshot())

    def shown_frames(self):
        return self.page.evaluate("Module.framesShown || 0")

    def next_frames(self, n=2, timeout=15):
        """Waits until the page has shown n more frames of the game."""
        start = self.shown_frames()
        self.page.wait_value("Module.framesShown || 0", lambda v: v >= start + n, timeout, "the next frames")


def open_page(browser, width, height, *scripts):
    page = browser.new_page()
    for s in scripts:
        page.add_script(s)
    phone = (width, height) != (1280, 720)
    page.set_size(width, height, mobile=phone, touch=True)
    return page


def save(pictures, name, png):
    if pictures:
        with open(os.path.join(pictures, name), "wb") as f:
            f.write(png)


# The checks ---------------------------------------------------------------------------------

def test_demo(browser, server, pictures):
    page = open_page(browser, 1280, 720)
    v = Visit(page, server.url("index.html?demo&trace"))
    v.scene("GameScene", 30)
    spawn = v.wait(lambda t: t.get("kind") == "state" and t.get("scene") == "GameScene"
                   and (t.get("enemiesSpawned") or 0) >= 1, "an enemy tank to come on in the demo", 60)
    png = page.screenshot()
    pic = wb.Picture(png)
    check_picture(pic, Layout(1280, 720), "battle")
    expect(count(pic, {PLAYER_YELLOW}, (304, 24, 976, 696)) > 50, "demo: the player's tank is not on the map")
    lines = page.trace(v.mark)
    kinds = {t.get("kind") for t in lines}
    expect({"log", "scene", "state"} <= kinds, f"demo: the console lacks trace lines of some kind (kinds: {kinds})")
    expect(all({"t", "rt", "frame"} <= set(t) for t in lines), "demo: a trace line lacks its times")
    marks = [text for text, _ in page.console_lines(v.mark) if text.startswith('{"page":"first-frame"')]
    expect(marks, "demo: the page did not mark its first frame on the console")
    # The frame is shown from the module's memory: memory grown under it (a new buffer, the old
    # one detached) must not stop the frames or leave the last one standing.
    grown = page.evaluate("Module._malloc(96 << 20), HEAPU8.length >> 20")
    v.next_frames(5)
    check_picture(wb.Picture(page.screenshot()), Layout(1280, 720), "battle")
    expect(page.evaluate("Module.ironmoorPresent.buffer === HEAPU8.buffer"),
           "demo: the frames are not shown from the grown memory")
    expect(not v.errors(), f"demo: errors in the trace: {v.errors()}")
    page.close()
    return f"enemy on at rt {spawn['rt']} s (frame {spawn['frame']}), {len(lines)} trace lines, shown on after " \
           f"the memory grew to {grown} MB"


def test_sizes(browser, server, pictures):
    notes = []
    for width, height in SIZES:
        size = f"{width}x{height}"
        layout = Layout(width, height)
        page = open_page(browser, width, height, AUTOPLAY_RULE)
        v = Visit(page, server.url("index.html?trace"))
        v.scene("State", 30)
        # The banner has come in: the start screen as a player sees it.
        v.state("the start screen with its banner", startScreen=True, ad="banner")
        png = page.screenshot()
        check_picture(wb.Picture(png), layout, "start")
        save(pictures, f"web-start-{size}.png", png)
        expect(v.sound() == "suspended", f"{size}: the sound is {v.sound()!r} before any gesture (expected suspended)")

        page.touch(*layout.at(640, 410))  # START
        shown = v.state(f"{size}: the picker after a touch on START", startScreen=False)
        v.wait_sound("running")
        v.after(shown, 1.0, "the picker to settle")
        png = page.screenshot()
        check_picture(wb.Picture(png), layout, "picker")
        save(pictures, f"web-picker-{size}.png", png)

        page.touch(*layout.at(320, 260))  # stage 1
        v.scene("GameScene", 30)
        v.state(f"{size}: the battle's boosts", scene="GameScene", GameState=-10)
        page.touch(*layout.at(710, 595))  # the boosts' START
        v.state(f"{size}: the battle to start after a touch on the boosts' START", GameState=0)
        on = v.wait(lambda t: t.get("kind") == "state" and (t.get("enemiesSpawned") or 0) >= 1,
                    f"{size}: an enemy tank to come on")
        v.next_frames()
        png = page.screenshot()
        check_picture(wb.Picture(png), layout, "battle")
        save(pictures, f"web-battle-{size}.png", png)
        # The on-screen fire button and stick.
        battle = Battle(v, layout, pictures)
        battle.fire(lambda: page.touch_down(*layout.at(*TOUCH_FIRE)), page.touch_up, WALL_ABOVE,
                    f"{size}: the fire button")
        stick, push = layout.at(*TOUCH_STICK), layout.at(TOUCH_STICK[0], TOUCH_STICK[1] - 70)
        battle.move(lambda: (page.touch_down(*stick), page.touch_move(*push)), page.touch_up,
                    lambda a, b: b[1] < a[1] - 10, f"{size}: the on-screen stick to move the tank up")
        # Two fingers, each a pointer of its own: one holds fire, then another drives the stick.
        fire, down = layout.at(*TOUCH_FIRE), layout.at(TOUCH_STICK[0], TOUCH_STICK[1] + 70)

        def fire_then_stick():
            page.touches("touchStart", [fire])
            v.next_frames(3)
            page.touches("touchStart", [fire, stick])
            page.touches("touchMove", [fire, down])

        battle.move(fire_then_stick, page.touch_up, lambda a, b: b[1] > a[1] + 10,
                    f"{size}: the stick to move the tank back down while another finger holds fire")
        expect(not v.errors(), f"{size}: errors in the trace: {v.errors()}")
        page.close()
        notes.append(f"{size} (battle at rt {on['rt']} s)")
    return ", ".join(notes)


# Stage 1, in the 1280 x 720 picture: the player's tank comes on at about (568, 648), facing up,
# under the left end of a brick wall (y 563..576); straight above, past that wall, the next brick
# wall (y 300..312) is the first thing in the line of fire. It stands in the castle's sheltered
# yard: it can drive up into the gap of the steel above it and back down, but not sideways.
MAP = (304, 24, 976, 696)
CASTLE = (600, 600, 690, 680)
WALL_ABOVE = (556, 556, 592, 582)
WALL_FAR_ABOVE = (556, 296, 584, 316)
# The on-screen controls a touch brings up: the stick's centre and the fire button.
TOUCH_STICK = (152, 560)
TOUCH_FIRE = (1128, 560)


class Battle:
    """Stage 1 in play on a page: where the player's tank is, and whether a shot broke a wall,
    both read from the pictures (the art's colours are exact: it is scaled without smoothing)."""

    def __init__(self, visit, layout, pictures):
        self.v, self.layout, self.pictures = visit, layout, pictures

    def tank_at(self, pic):
        x0, y0, x1, y1 = self.layout.box(*MAP)
        c = self.layout.box(*CASTLE)
        points = [(x, y) for y in range(y0, y1, 2) for x in range(x0, x1, 2)
                  if not (c[0] <= x < c[2] and c[1] <= y < c[3]) and pic.pixel(x, y) == PLAYER_YELLOW]
        expect(len(points) > 10, f"the player's tank is not on the map ({len(points)} pixels of its colour)")
        # In the picture's own pixels, whatever the page's size.
        return ((sum(x for x, _ in points) / len(points) - self.layout.x) / self.layout.scale,
                (sum(y for _, y in points) / len(points) - self.layout.y) / self.layout.scale)

    def wait_picture(self, test, what, timeout=10, clip=None):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            pic = self.v.picture(clip)
            if test(pic):
                return pic
            self.v.next_frames(1)
        if self.pictures:
            save(self.pictures, "web-test-failed.png", self.v.page.screenshot())
        raise Failure(f"waited {timeout} s for {what} in vain")

    def fire(self, press, release, box, what):
        """press() fires at the wall in the box (picture pixels); the wall must lose bricks."""
        clip = self.layout.box(*box)
        before = count(self.v.picture(clip), BRICK)
        expect(before > 100 * self.layout.scale ** 2,
               f"{what}: the wall it aims at is not there ({before} brick pixels at {box})")
        press()
        self.v.next_frames(3)
        release()
        self.wait_picture(lambda p: count(p, BRICK) < 0.8 * before, f"{what} to break the wall at {box}", clip=clip)


    def move(self, press, release, moved, what):
        """press() drives the tank until moved(start, now) holds (picture pixels); release()."""
        start = self.tank_at(self.v.picture())
        press()
        try:
            self.wait_picture(lambda p: moved(start, self.tank_at(p)), what)
        finally:
            release()
        return start, self.tank_at(self.v.picture())


def test_input(browser, server, pictures):
    page = open_page(browser, 1280, 720, AUTOPLAY_RULE, wb.FAKE_GAMEPAD)
    v = Visit(page, server.url("index.html?trace&stage=1"))
    v.scene("GameScene", 30)
    boosts = v.state("the battle's boosts", GameState=-10)
    v.after(boosts, 0.5, "the boosts panel")
    expect(v.sound() == "suspended", f"the sound is {v.sound()!r} before any gesture (expected suspended)")
    page.key("Enter", True)  # the boosts' START has the focus
    page.key("Enter", False)
    v.wait_sound("running")
    v.state("the battle to start after Enter", GameState=0)
    v.next_frames()

    battle = Battle(v, Layout(1280, 720), pictures)
    # Both shots from where the tank came on: Space breaks the wall above it, and the pad's A
    # shoots through that hole at the next wall up. Then the tank drives up and back down.
    battle.fire(lambda: page.key("Space", True), lambda: page.key("Space", False), WALL_ABOVE, "Space (fire)")
    pad = "ironmoorPad.set({%s}, %s)"
    battle.fire(lambda: page.evaluate(pad % ("0: true", "null")), lambda: page.evaluate(pad % ("0: false", "null")),
                WALL_FAR_ABOVE, "the pad's A (fire)")
    up = battle.move(lambda: page.key("ArrowUp", True), lambda: page.key("ArrowUp", False),
                     lambda a, b: b[1] < a[1] - 10, "the Up key to move the tank up")
    down = battle.move(lambda: page.evaluate(pad % ("", "[0, 1, 0, 0]")),
                       lambda: page.evaluate(pad % ("", "[0, 0, 0, 0]")),
                       lambda a, b: b[1] > a[1] + 10, "the pad's stick to move the tank back down")

    # The page resized under a running battle: the canvas follows, the picture stays letterboxed.
    for width, height in [(1080, 2340), (2340, 1080), (1280, 720)]:
        page.set_size(width, height, mobile=True, touch=True)
        try:
            page.wait_value("[canvas.width, canvas.height]", lambda s: s == [width, height], 15,
                            f"the canvas to take the page's new size {width}x{height}")
        except wb.BrowserError as e:
            raise Failure(str(e))
        v.next_frames()
        check_picture(v.picture(), Layout(width, height), "battle")
    # The page loses the focus (another tab, another app on a phone): the battle pauses.
    page.evaluate("window.dispatchEvent(new FocusEvent('blur')), 1")
    v.state("the battle to pause when the page loses the focus", timeScale=0.0, timeout=15)
    expect(not v.errors(), f"input: errors in the trace: {v.errors()}")
    page.close()

    # The gamepad alone, from the start screen to a battle: A presses what has the focus.
    page = open_page(browser, 1280, 720, wb.FAKE_GAMEPAD)
    v = Visit(page, server.url("index.html?trace"))

    def press_a():
        page.evaluate("ironmoorPad.set({0: true}, null)")
        v.next_frames(3)
        page.evaluate("ironmoorPad.set({0: false}, null)")

    v.state("the start screen", startScreen=True)
    press_a()
    shown = v.state("the picker after the pad's A", startScreen=False)
    v.after(shown, 0.5, "the picker to settle")
    press_a()  # stage 1 has the focus
    v.scene("GameScene", 30)
    boosts = v.state("the battle's boosts", GameState=-10)
    v.after(boosts, 0.5, "the boosts panel")
    press_a()
    v.state("the battle to start after the pad's A", GameState=0)
    expect(not v.errors(), f"input (pad alone): errors in the trace: {v.errors()}")
    page.close()
    return (f"the pad alone reaches a battle; tank moved down {down[1][1] - down[0][1]:.0f} px by the pad, up {up[0][1] - up[1][1]:.0f} px by "
            f"the keys; walls broken by Space and by A; resized to 1080x2340, 2340x1080 and back; paused on blur")


SOUND_BUTTON = (1210, 70)
SOUND_ICON = (1180, 40, 1240, 100)


def stored_sound(page):
    """The stored sound switch, read from the page's localStorage (the store's own encoding: the
    kind's digit, then the bytes in hex; an int is 4 bytes, least significant first)."""
    key = "".join(f"{b:02x}" for b in b"OnSound")
    value = page.evaluate(
        f"(() => {{ for (let i = 0; i < localStorage.length; ++i) {{ const k = localStorage.key(i);"
        f" if (k.startsWith('ironmoor:') && k.endsWith(':{key}')) return localStorage.getItem(k); }}"
        f" return null; }})()")
    if value is None:
        return None
    expect(value[0] == "1" and len(value) == 9, f"the stored sound switch is not an int: {value!r}")
    return int.from_bytes(bytes.fromhex(value[1:]), "little", signed=True)


def test_storage(_, server, pictures):
    # A profile of its own: nothing another check did is in its storage.
    browser = wb.Chromium()
    try:
        return storage_visits(browser, server)
    finally:
        browser.close()


def storage_visits(browser, server):
    url = server.url("index.html?trace")

    def to_picker(v):
        v.state("the start screen", startScreen=True)
        v.page.key("Enter", True)  # START has the focus
        v.page.key("Enter", False)
        shown = v.state("the picker after Enter", startScreen=False)
        return v.after(shown, 1.0, "the picker to settle")

    def icon(v):
        return v.picture(SOUND_ICON).rows

    def switch(v, stored, what):
        v.page.click(*SOUND_BUTTON)
        try:
            v.page.wait_value("0", lambda _: stored_sound(v.page) == stored, 15, what)
        except wb.BrowserError as e:
            raise Failure(f"a click on the sound button did not store it: {e}")
        v.next_frames()

    # First visit: the sound switched off.
    v = Visit(open_page(browser, 1280, 720), url)
    to_picker(v)
    expect(stored_sound(v.page) in (None, 0), f"a fresh profile stores sound {stored_sound(v.page)}")
    sound_on = icon(v)
    switch(v, 1, "the sound switch to be stored as off")
    sound_off = icon(v)
    expect(sound_off != sound_on, "the sound button's picture did not change when it was switched off")
    expect(not v.errors(), f"storage: errors in the trace: {v.errors()}")
    # The tab closed right after the write, the game opened again in a new one.
    v.page.close()
    v = Visit(open_page(browser, 1280, 720), url)
    to_picker(v)
    expect(stored_sound(v.page) == 1, f"in a new tab the store holds sound {stored_sound(v.page)} (expected 1: off)")
    expect(icon(v) == sound_off, "in a new tab the sound button does not show the sound off")
    # The game read the switch back: a click turns the sound on again, which a reload keeps.
    switch(v, 0, "the sound switch to be stored as on")
    v.reload()
    to_picker(v)
    expect(stored_sound(v.page) == 0, f"after a reload the store holds sound {stored_sound(v.page)} (expected 0: on)")
    expect(icon(v) == sound_on, "after a reload the sound button does not show the sound on")
    expect(not v.errors(), f"storage: errors in the trace: {v.errors()}")
    v.page.close()
    return "sound off kept when the tab is closed and opened again, sound on kept across a reload"


def test_editor(browser, server, pictures):
    notes = []
    for width, height in ((2340, 1080), (1080, 2340)):
        size = f"{width}x{height}"
        layout = Layout(width, height)
        page = open_page(browser, width, height)
        v = Visit(page, server.url("index.html?trace"))
        v.scene("State", 30)
        v.state(f"{size}: the start screen", startScreen=True)
        page.touch(*layout.at(640, 410))  # START
        v.state(f"{size}: the picker", startScreen=False)
        page.touch(*layout.at(190, 70))  # BUILD
        v.scene("Editor", 30)
        v.next_frames()
        # A brick by touch into the left spawn's free area, cell (5, 5) of the map at (24, 24).
        page.touch(*layout.same(24 + 12 * 5 + 6, 24 + 12 * 5 + 6))
        v.wait(lambda t: t.get("kind") == "log" and str(t.get("text", "")).startswith("Editor: problem: enemy spawn"),
               f"{size}: the editor to report the brick in the spawn's area")
        v.next_frames(4)
        png = page.screenshot()
        pic = wb.Picture(png)
        # The frame's red, as the page's scaling blends it.
        x0, y0, x1, y1 = layout.box(60, 60, 120, 120, same=True)
        marked = sum(1 for y in range(y0, y1) for x in range(x0, x1)
                     if (lambda p: p[0] > 200 and p[1] < 110 and p[2] < 110)(pic.pixel(x, y)))
        save(pictures, f"web-editor-{size}.png", png)
        expect(marked > 8, f"{size}: the problem is not framed in red on the map ({marked} pixels)")
        save(pictures, f"web-editor-{size}.png", png)
        expect(not v.errors(), f"{size}: errors in the trace: {v.errors()}")
        notes.append(f"{size}: {marked} red pixels")
        page.close()
    return ", ".join(notes)



# Phones ----------------------------------------------------------------------------------------

# A phone held upright and on its side, at 3 device pixels to the CSS pixel (the docs' pictures),
# and a small one on its side at 2.
PHONES = [(390, 844, 3), (844, 390, 3), (640, 360, 2)]
# The usual floor for a finger and for reading, in CSS pixels.
MIN_TARGET, MIN_TEXT = 44, 12
# What a phone downloads on its first visit, compressed, in bytes.
MAX_DOWNLOAD = 2.0e6


class Phone(Visit):
    """A visit on a phone: the game's own measure of its controls and labels (SdlPlatform::UiSizes,
    Module.ironmoorSizes), turned into CSS pixels, and taps on controls by name."""

    def __init__(self, page, url, size, scale):
        super().__init__(page, url)
        self.size = f"{size[0]}x{size[1]}@{scale}"
        self.scale = scale

    def sizes(self):
        s = self.page.evaluate("Module._ironmoor_sizes(), Module.ironmoorSizes")
        css = s["unit"] / self.scale
        return ({name: (w * css, h * css, x / self.scale, y / self.scale) for name, w, h, x, y in s["targets"]},
                [(text, size * css) for text, size in s["texts"]])

    def wait_sizes(self, predicate, what, timeout=15):
        """Waits until predicate(targets, texts) holds; returns (targets, texts)."""
        deadline = time.monotonic() + timeout
        while True:
            targets, texts = self.sizes()
            if predicate(targets, texts):
                return targets, texts
            if time.monotonic() > deadline:
                raise Failure(f"{self.size}: waited {timeout} s for {what} in vain (texts {[t for t, _ in texts][:12]})")
            self.next_frames(1)

    def wait_scene_after(self, act, name, what):
        """Does act() and waits for the scene `name` to load after it."""
        mark = len(self.page.browser.events())
        act()
        try:
            self.page.wait_trace(lambda t: t.get("kind") == "scene" and t.get("name") == name, 30, mark,
                                 f"{self.size}: {what} to open {name}")
        except wb.BrowserError as e:
            raise Failure(str(e))

    def tap(self, name):
        targets, _ = self.wait_sizes(lambda t, _: name in t, f"the control {name}")
        _, _, x, y = targets[name]
        self.page.touch(x, y)

    def check_sizes(self, screen, small):
        """Every control on the screen at least MIN_TARGET CSS px across, every label at least
        MIN_TEXT; what falls short is added to `small`."""
        targets, texts = self.sizes()
        expect(targets and texts, f"{self.size} {screen}: the game measured no controls or no labels")
        small += [f"{screen}: {n} {w:.0f}x{h:.0f} px" for n, (w, h, _, _) in targets.items()
                  if min(w, h) < MIN_TARGET - 0.5]
        small += [f"{screen}: text {t[:24]!r} {px:.1f} px" for t, px in texts if px < MIN_TEXT - 0.05]
        return min(min(w, h) for w, h, _, _ in targets.values()), min(px for _, px in texts)


def has_text(text):
    return lambda _, texts: any(t == text for t, _ in texts)


def test_phone(browser, server, pictures):
    notes = []
    for width, height, scale in PHONES:
        page = browser.new_page()
        page.add_script(AUTOPLAY_RULE)
        page.set_size(width, height, mobile=True, touch=True, scale=scale)
        v = Phone(page, server.url("index.html?trace"), (width, height), scale)
        size, layout, small, least = v.size, Layout(width * scale, height * scale), [], []
        name = f"{width}x{height}@{scale}"
        # The docs show the phones at 3 device pixels to the CSS pixel.
        shots = pictures if scale == 3 else None
        v.state(f"{size}: the start screen with its banner", startScreen=True, ad="banner")
        png = page.screenshot()
        check_picture(wb.Picture(png), layout, "start")
        save(shots, f"web-start-{name}.png", png)
        least.append(v.check_sizes("start screen", small))
        # The back gesture asks the quit question on the start screen; NO keeps the game.
        page.evaluate("history.back(), 1")
        v.wait_sizes(has_text("QUIT GAME"), "the back gesture to ask QUIT GAME")
        v.next_frames(10)
        least.append(v.check_sizes("quit question", small))
        v.tap("buttonNo")
        v.wait_sizes(lambda _, texts: not has_text("QUIT GAME")(_, texts), "NO to close the quit question")

        v.tap("buttonStart")
        shown = v.state(f"{size}: the picker after a tap on START", startScreen=False)
        v.after(shown, 1.0, "the picker to settle")
        png = page.screenshot()
        check_picture(wb.Picture(png), layout, "picker")
        save(shots, f"web-picker-{name}.png", png)
        least.append(v.check_sizes("picker", small))
        # The stage editor and My stages, each by a tap from the picker, and BACK to it.
        for entry, screen in (("buttonBuild", "Editor"), ("buttonMyStages", "MyStages")):
            v.wait_scene_after(lambda: v.tap(entry), screen, f"a tap on {entry}")
            v.next_frames(10)
            least.append(v.check_sizes(screen, small))
            v.wait_scene_after(lambda: v.tap("ButtonBack"), "State", f"a tap on BACK in {screen}")
            v.wait_sizes(lambda t, _: "ItemLevel1" in t, "the picker after BACK")
            v.next_frames(30)

        v.tap("ItemLevel1")
        v.scene("GameScene", 30)
        boosts = v.state(f"{size}: the battle's boosts", scene="GameScene", GameState=-10)
        v.after(boosts, 0.5, "the boosts panel")
        least.append(v.check_sizes("boosts", small))
        v.tap("buttonStart")
        v.state(f"{size}: the battle to start after a tap on the boosts' START", GameState=0)
        v.wait(lambda t: t.get("kind") == "state" and (t.get("enemiesSpawned") or 0) >= 1,
               f"{size}: an enemy tank to come on")
        v.next_frames()
        png = page.screenshot()
        check_picture(wb.Picture(png), layout, "battle")
        save(shots, f"web-battle-{name}.png", png)
        least.append(v.check_sizes("battle", small))
        # In a battle the back gesture pauses.
        page.evaluate("history.back(), 1")
        v.state(f"{size}: the back gesture to pause the battle", timeScale=0.0, timeout=15)
        v.next_frames(10)
        least.append(v.check_sizes("pause", small))
        expect(not v.errors(), f"{size}: errors in the trace: {v.errors()}")
        target, text = min(t for t, _ in least), min(t for _, t in least)
        expect(not small, f"{size}: under {MIN_TARGET} CSS px or text under {MIN_TEXT} px:\n    " + "\n    ".join(small))
        notes.append(f"{size}: controls >= {target:.0f} px, text >= {text:.1f} px")

        # YES on the quit question ends the game; the page offers to play again, and a tap does.
        v.reload()
        v.state(f"{size}: the start screen again", startScreen=True)
        page.evaluate("history.back(), 1")
        v.wait_sizes(has_text("QUIT GAME"), "the back gesture to ask QUIT GAME")
        # The card pops in over 0.3 s (ShowButtonEffect): a tap aimed at YES mid-way lands off it.
        v.next_frames(10)
        v.tap("buttonYes")
        again = "getComputedStyle(document.getElementById('again')).display"
        try:
            page.wait_value(again, lambda d: d != "none", 30, "the page to offer 'Tap to play again'")
        except wb.BrowserError as e:
            raise Failure(f"{size}: {e}")
        expect(page.evaluate("document.getElementById('again').textContent") == "Tap to play again",
               f"{size}: the page after YES does not say 'Tap to play again'")
        mark = len(browser.events())
        page.touch(width / 2, height / 2)
        browser.wait_event(lambda s, m, p: s == page.session and m == "Page.loadEventFired", 30, mark,
                           f"{size}: a tap on 'Tap to play again' to load the game again")
        v.mark = mark
        v.state(f"{size}: the start screen after 'Tap to play again'", startScreen=True)
        page.close()
    return "; ".join(notes) + "; back asks QUIT GAME and pauses a battle; YES, then a tap plays again"


def test_offline(browser, _, pictures):
    """Installable, and played offline: the manifest is linked and parses with its icons, the
    worker is registered and controls the page, and with the network gone (the browser offline and
    the server stopped) a reload still reaches a battle."""
    server = wb.Server(BUILD, {"/remote-config.json": os.path.join(REPO, "docs/remote-config.example.json")})
    width, height, scale = PHONES[0]
    page = browser.new_page()
    page.set_size(width, height, mobile=True, touch=True, scale=scale)
    try:
        v = Phone(page, server.url("index.html?trace"), (width, height), scale)
        v.state("the start screen", startScreen=True)
        manifest = page.send("Page.getAppManifest")
        expect(manifest.get("url", "").endswith("/manifest.webmanifest"),
               f"the page links no manifest ({manifest.get('url')!r})")
        expect(not manifest.get("errors"), f"the manifest has errors: {manifest.get('errors')}")
        data = json.loads(manifest.get("data") or "{}")
        expect(data.get("name") == "Ironmoor" and data.get("display") == "fullscreen" and data.get("start_url"),
               f"the manifest lacks the game's name, display or start: {data}")
        icons = {i["sizes"]: i["src"] for i in data.get("icons", [])}
        expect({"192x192", "512x512"} <= set(icons), f"the manifest's icons are {sorted(icons)}")
        for sizes, src in icons.items():
            got = page.evaluate(f"fetch({json.dumps(src)}).then(r => r.ok ? r.arrayBuffer() : null)"
                                f".then(b => b && b.byteLength)")
            expect(got, f"the icon {src} does not load")
        try:
            page.wait_value("navigator.serviceWorker.controller && navigator.serviceWorker.controller.state",
                            lambda s: s == "activated", 30, "the service worker to control the page")
        except wb.BrowserError as e:
            raise Failure(str(e))
        caches = page.evaluate("caches.keys()")
        expect([c for c in caches if c.startswith("ironmoor-")], f"the worker made no cache of the build ({caches})")

        page.send("Network.enable")
        page.send("Network.emulateNetworkConditions",
                  {"offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        server.close()
        server = None
        v.mark = page.navigate(v.page.evaluate("location.origin") + "/index.html?trace&stage=1")
        v.scene("GameScene", 60)
        boosts = v.state("offline: the battle's boosts", GameState=-10)
        v.after(boosts, 0.5, "the boosts panel")
        v.tap("buttonStart")
        on = v.wait(lambda t: t.get("kind") == "state" and (t.get("enemiesSpawned") or 0) >= 1,
                    "offline: an enemy tank to come on")
        check_picture(wb.Picture(page.screenshot()), Layout(width * scale, height * scale), "battle")
        expect(not page.exceptions(v.mark), f"offline: uncaught exceptions {page.exceptions(v.mark)}")
        # Everything the page downloads, as the servers send it (the gzip copies where there are).
        listed = json.load(open(os.path.join(BUILD, "files.json")))
        sent = sum(os.path.getsize(os.path.join(BUILD, n + ".gz")) if os.path.exists(os.path.join(BUILD, n + ".gz"))
                   else size for n, size in listed.items())
        expect(sent <= MAX_DOWNLOAD, f"the page downloads {sent / 1e6:.2f} MB compressed (at most "
               f"{MAX_DOWNLOAD / 1e6:.1f} MB)")
        return (f"{sent / 1e6:.2f} MB to download; manifest parsed with icons {', '.join(sorted(icons))}; worker {caches[0]} controls the page; "
                f"offline, a reload reached a battle (enemy on at rt {on['rt']} s)")
    finally:
        page.close()
        if server:
            server.close()


TESTS = {"demo": test_demo, "sizes": test_sizes, "input": test_input, "storage": test_storage,
         "editor": test_editor, "phone": test_phone, "offline": test_offline}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--pictures", help="save the screenshots of every size into this folder")
    parser.add_argument("--only", help="comma-separated checks to run: " + ",".join(TESTS))
    args = parser.parse_args()
    names = args.only.split(",") if args.only else list(TESTS)
    unknown = [n for n in names if n not in TESTS]
    if unknown:
        parser.error(f"unknown checks {unknown}")
    for f in ("index.html", "ironmoor.js", "ironmoor.wasm", "ironmoor.data"):
        if not os.path.exists(os.path.join(args.build, f)):
            sys.exit(f"web-test: {args.build}/{f} is missing (scripts/web --build-only builds it)")
    global BUILD
    BUILD = args.build
    server = wb.Server(args.build, {"/remote-config.json": os.path.join(REPO, "docs/remote-config.example.json")})
    failures = 0
    started = time.monotonic()
    try:
        browser = wb.Chromium()
    except wb.BrowserError as e:
        sys.exit(f"web-test: {e}")
    try:
        for name in names:
            t0 = time.monotonic()
            try:
                note = TESTS[name](browser, server, args.pictures)
                print(f"web-test: {name}: passed in {time.monotonic() - t0:.1f} s ({note})", flush=True)
            except (Failure, wb.BrowserError) as e:
                failures += 1
                print(f"web-test: {name}: FAILED after {time.monotonic() - t0:.1f} s: {e}", file=sys.stderr, flush=True)
    finally:
        browser.close()
        server.close()
    total = time.monotonic() - started
    if failures:
        sys.exit(f"web-test: {failures} of {len(names)} checks failed ({total:.0f} s)")
    print(f"web-test: all {len(names)} checks passed ({total:.0f} s)")


if __name__ == "__main__":
    main()
