#!/usr/bin/env python3
"""Checks what the browser test saw: a screenshot that is not blank and shows the battle, and
the trace lines the page wrote to the console (the battle scene loaded, state snapshots of it).
Usage: web-test-check.py SCREENSHOT.png BROWSER.log"""
import json
import re
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError("unexpected PNG format")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride = zlib.decompress(idat), width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def main():
    shot, log = sys.argv[1], sys.argv[2]
    failures = []
    try:
        width, height, channels, rows = read_png(shot)
        colours = set()
        for y in range(0, height, 8):
            row = rows[y]
            for x in range(0, width, 8):
                colours.add(row[x * channels:x * channels + 3])
        if len(colours) < 16:
            failures.append(f"the screenshot is blank or nearly so ({len(colours)} colours)")
    except (OSError, ValueError, zlib.error) as e:
        failures.append(f"no usable screenshot: {e}")
    trace = []
    for line in open(log, errors="replace"):
        # Chromium logs each console line as: ...:INFO:CONSOLE:37] "TEXT", source: URL (37)
        m = re.search(r'CONSOLE[:(]\d+\)?\] "(\{.*\})", source: ', line)
        if m:
            try:
                trace.append(json.loads(m.group(1)))
            except ValueError:
                pass
    scenes = [t.get("name") for t in trace if t.get("kind") == "scene"]
    states = [t for t in trace if t.get("kind") == "state" and t.get("scene") == "GameScene"]
    if "GameScene" not in scenes:
        failures.append(f"the trace shows no battle scene (scenes: {scenes})")
    if not states:
        failures.append("the trace has no state snapshot of the battle")
    elif max(s.get("enemiesSpawned", 0) for s in states) < 1:
        failures.append("no enemy tank came on in the battle")
    for f in failures:
        print("web-test: " + f, file=sys.stderr)
    if failures:
        print(f"web-test: {len(trace)} trace lines read from {log}", file=sys.stderr)
        sys.exit(1)
    print(f"web-test: passed ({len(trace)} trace lines, battle drawn)")


if __name__ == "__main__":
    main()
