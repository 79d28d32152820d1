#!/usr/bin/env python3
"""The installable page's files, made from a finished web build (scripts/web runs it):
the icons (the player's tank of our own atlas, scaled by whole numbers without smoothing), the web
manifest, the service worker with the list of the build's files and a cache named after their
contents (a new build replaces the old cache), the sizes the loading bar counts against, and a
gzip copy of every large file, which the servers send to a browser that takes gzip.

Usage: scripts/web-page.py BUILD_DIR"""
import gzip
import hashlib
import json
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from web_browser import Picture  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
THEME = (0x1a, 0x1f, 0x1a)
# What the page downloads, in the order it asks for them; the worker caches all of them.
FILES = ["index.html", "ironmoor.js", "ironmoor.wasm", "ironmoor.data", "manifest.webmanifest",
         "icon-192.png", "icon-512.png"]


def write_png(path, width, height, pixel):
    rows = b"".join(b"\x00" + bytes(c for x in range(width) for c in pixel(x, y)) for y in range(height))
    chunk = lambda kind, body: struct.pack(">I", len(body)) + kind + body + struct.pack(
        ">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def icon(out, size, atlas, sprite):
    # The sprite at the largest whole scale that leaves a sixth of the icon free round it (the
    # masks of home screens cut the corners).
    scale = max(1, (size * 2 // 3) // max(sprite["w"], sprite["h"]))
    left, top = (size - sprite["w"] * scale) // 2, (size - sprite["h"] * scale) // 2

    def pixel(x, y):
        sx, sy = (x - left) // scale, (y - top) // scale
        if 0 <= sx < sprite["w"] and 0 <= sy < sprite["h"] and x >= left and y >= top:
            px, py = sprite["x"] + sx, sprite["y"] + sy
            i = px * atlas.channels
            r, g, b = atlas.rows[py][i:i + 3]
            a = atlas.rows[py][i + 3] if atlas.channels == 4 else 255
            if a:
                return (r, g, b)
        return THEME
    write_png(out, size, size, pixel)


def main():
    out = sys.argv[1]
    art = os.path.join(ROOT, "assets", "art")
    atlas = Picture(open(os.path.join(art, "atlas.png"), "rb").read())
    sprite = json.load(open(os.path.join(art, "atlas.json")))["sprites"]["player_l4_0"]
    for size in (192, 512):
        icon(os.path.join(out, f"icon-{size}.png"), size, atlas, sprite)
    theme = "#%02x%02x%02x" % THEME
    manifest = {
        "name": "Ironmoor", "short_name": "Ironmoor", "start_url": "./", "scope": "./",
        "display": "fullscreen", "orientation": "any", "background_color": "#000000", "theme_color": theme,
        "icons": [{"src": f"icon-{s}.png", "sizes": f"{s}x{s}", "type": "image/png", "purpose": "any"}
                  for s in (192, 512)],
    }
    with open(os.path.join(out, "manifest.webmanifest"), "w") as f:
        json.dump(manifest, f, indent=1)
    digest = hashlib.sha256()
    sizes = {}
    for name in FILES:
        with open(os.path.join(out, name), "rb") as f:
            data = f.read()
        digest.update(name.encode() + b"\0" + data)
        sizes[name] = len(data)
        if len(data) > 1024 and name.endswith((".js", ".wasm", ".data", ".html")):
            with gzip.GzipFile(os.path.join(out, name + ".gz"), "wb", compresslevel=9, mtime=0) as z:
                z.write(data)
    with open(os.path.join(out, "files.json"), "w") as f:
        json.dump(sizes, f)
    template = open(os.path.join(ROOT, "web", "sw.js")).read()
    worker = template.replace("@CACHE@", "ironmoor-" + digest.hexdigest()[:16]).replace(
        "@FILES@", json.dumps(["./"] + FILES + ["files.json"]))
    with open(os.path.join(out, "sw.js"), "w") as f:
        f.write(worker)
    gz = sum(os.path.getsize(os.path.join(out, n + ".gz")) if os.path.exists(os.path.join(out, n + ".gz"))
             else sizes[n] for n in FILES)
    print(f"web-page: icons, manifest and worker made; {gz / 1e6:.2f} MB to download compressed", file=sys.stderr)


if __name__ == "__main__":
    main()
