#!/usr/bin/env python3
"""The browser build's figures (scripts/web-bench runs it after building), measured in headless
Chromium with SDL's software renderer:

  download     the files the page loads, each compressed with gzip -9, and their sum
  first frame  navigation start to the first frame the page shows (the page's own console mark,
               performance.now() when the game hands the frame to the canvas), over fresh profiles
  battle fps   frames per second of the scripted demo's battle, from the trace's frame counts
               and real times over at least 10 s of play, and from the page's shown frames, at
               1280x720 (the limit: 60) and at a phone's 390x844 at 3 device pixels to the CSS
               pixel (reported; the game draws every device pixel); then again with
               the browser's frame-rate limit off, which shows the time a frame takes (headroom)

Usage: web-bench.py BUILD_FOLDER [--runs N] [--seconds S] [--cpus LIST ...] [--size WxH[@SCALE] ...]
                    [--no-headroom]
Each --cpus runs the browser under taskset -c LIST; "all" is the machine as it is."""
import argparse
import gzip
import os
import statistics
import sys
import time

sys.dont_write_bytecode = True  # no cache folder among the scripts
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_browser as wb  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FILES = ["index.html", "ironmoor.js", "ironmoor.wasm", "ironmoor.data"]


def download(build):
    rows, total, raw = [], 0, 0
    for name in FILES:
        data = open(os.path.join(build, name), "rb").read()
        packed = len(gzip.compress(data, 9))
        rows.append(f"  {name:15} {len(data) / 1e3:9.1f} kB -> {packed / 1e3:8.1f} kB")
        total += packed
        raw += len(data)
    print("download (gzip -9):")
    print("\n".join(rows))
    print(f"  {'total':15} {raw / 1e3:9.1f} kB -> {total / 1e3:8.1f} kB ({total / 1e6:.2f} MB; limit 2 MB)")
    return total


def first_frame(server, cpus, runs):
    times = []
    for _ in range(runs):
        browser = wb.Chromium(cpus=cpus)
        try:
            page = browser.new_page()
            page.set_size(1280, 720)
            mark = page.navigate(server.url("index.html?trace"))
            line = None
            deadline = time.monotonic() + 60
            while line is None and time.monotonic() < deadline:
                page.wait_value("Module.framesShown || 0", lambda n: n >= 1, 60, "the first frame")
                for text, _ in page.console_lines(mark):
                    if text.startswith('{"page":"first-frame"'):
                        line = wb.json.loads(text)
            if line is None:
                raise wb.BrowserError("the page shows frames but did not mark the first one")
            times.append(line["ms"])
        finally:
            browser.close()
    return times


def battle_fps(server, cpus, seconds, size, uncapped=False):
    # Uncapped, the browser runs animation frames as fast as the page draws them: the headroom.
    browser = wb.Chromium(["--disable-frame-rate-limit", "--disable-gpu-vsync"] if uncapped else (), cpus=cpus)
    try:
        page = browser.new_page()
        page.set_size(size[0], size[1], mobile=size[2] > 1, touch=size[2] > 1, scale=size[2])
        mark = page.navigate(server.url("index.html?demo&trace"))
        start = page.wait_trace(lambda t: t.get("kind") == "state" and t.get("GameState") == 0, 60, mark,
                                "the demo's battle to start")
        shown0 = page.evaluate("[Module.framesShown, performance.now()]")
        end = page.wait_trace(lambda t: t.get("kind") == "state" and t["rt"] >= start["rt"] + seconds,
                              seconds * 3 + 30, mark, f"{seconds} s of battle")
        shown1 = page.evaluate("[Module.framesShown, performance.now()]")
        states = [t for t in page.trace(mark) if t.get("kind") == "state" and start["rt"] <= t["rt"] <= end["rt"]]
    finally:
        browser.close()
    per_second = [(b["frame"] - a["frame"]) / (b["rt"] - a["rt"]) for a, b in zip(states, states[1:])
                  if b["rt"] > a["rt"]]
    return {
        "seconds": end["rt"] - start["rt"],
        "fps": (end["frame"] - start["frame"]) / (end["rt"] - start["rt"]),
        "worst": min(per_second) if per_second else float("nan"),
        "page_fps": (shown1[0] - shown0[0]) / ((shown1[1] - shown0[1]) / 1000),
        "enemies": max((t.get("enemiesSpawned") or 0) for t in states),
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=5, help="page loads for the first frame (default 5)")
    parser.add_argument("--seconds", type=float, default=12, help="seconds of battle for the frame rate (default 12)")
    parser.add_argument("--cpus", action="append", help="taskset CPU list for the browser, or 'all' (repeatable)")
    parser.add_argument("--no-headroom", dest="headroom", action="store_false",
                        help="skip the uncapped runs that show how fast a frame is drawn")
    parser.add_argument("--size", action="append", help="page size of the battle, WxH or WxH@SCALE in CSS "
                        "pixels (repeatable; default 1280x720 and the phone's 390x844@3)")
    args = parser.parse_args()
    configs = args.cpus or ["all", "0,1"]
    sizes = [tuple(int(n) for n in (s if "@" in s else s + "@1").replace("@", "x").split("x"))
             for s in (args.size or ["1280x720", "390x844@3"])]
    print(f"web-bench: {wb.find_chromium()}, {os.cpu_count()} CPUs, load average "
          f"{' '.join(f'{x:.1f}' for x in os.getloadavg())}")
    total = download(args.build)
    server = wb.Server(args.build, {"/remote-config.json": os.path.join(REPO, "docs/remote-config.example.json")})
    ok = total <= 2e6
    try:
        for cpus in configs:
            pinned = None if cpus == "all" else cpus
            label = "all CPUs" if pinned is None else f"taskset -c {cpus}"
            times = first_frame(server, pinned, args.runs)
            print(f"first frame ({label}, {len(times)} fresh loads): median {statistics.median(times):.0f} ms, "
                  f"max {max(times):.0f} ms (limit 3000 ms) [{', '.join(f'{t:.0f}' for t in times)}]")
            ok = ok and statistics.median(times) <= 3000
            for size in sizes:
                fps = battle_fps(server, pinned, args.seconds, size)
                print(f"battle at {size[0]}x{size[1]}@{size[2]} ({label}, {fps['seconds']:.1f} s of the demo's battle, "
                      f"{fps['enemies']} enemies on): {fps['fps']:.1f} fps from the trace, worst second "
                      f"{fps['worst']:.1f} fps; {fps['page_fps']:.1f} frames shown per second by the page")
                # The target is held at the game's own picture size; larger pages are reported.
                if size == (1280, 720, 1):
                    ok = ok and fps["fps"] >= 59
                if args.headroom:
                    top = battle_fps(server, pinned, min(args.seconds, 6), size, uncapped=True)
                    print(f"  uncapped (--disable-frame-rate-limit, {top['seconds']:.1f} s): {top['fps']:.0f} fps, "
                          f"worst second {top['worst']:.0f} fps: {1000 / top['fps']:.1f} ms a frame")
    finally:
        server.close()
    print("web-bench: " + ("within the limits" if ok else "OUTSIDE a limit (see above)"))
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
