#!/usr/bin/python3
"""The fonts of the browser build, cut down to the characters the game can show (the web build
runs it; the page's data file packs its output where the desktop finds Debian's full fonts).

The characters kept: printable ASCII and Latin-1 (every digit, sign and letter of the game's own
texts, and of the names the remote configuration's promotions may bring), the typographic marks
(dashes, quotes, ellipsis, bullet, the multiplication sign and the close cross), and every
character of every string literal in src/ and of the assets' texts, so a new text with a new
character is covered without a change here. Afterwards the subsets' own character maps are read
back and every one of those characters the full font has must be in them: the build fails rather
than ship a text drawn as boxes.

It runs at build time, not once with the result committed: the fonts are Debian's
(fonts-dejavu-core), so the subset follows the package and the game's texts on every build, and
the repository keeps no copy of a system file.

Debian's fonttools is a module of Debian's Python, hence /usr/bin/python3 above.
Usage: scripts/web-fonts.py OUT_DIR FONT..."""
import os
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BASE = [(0x20, 0x7E), (0xA0, 0xFF), (0x2013, 0x2014), (0x2018, 0x201F), (0x2022, 0x2022), (0x2026, 0x2026),
        (0x00D7, 0x00D7), (0x2715, 0x2715), (0xFFFD, 0xFFFD)]
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def game_texts():
    """Every character of the game's string literals and of its assets' texts."""
    chars = set()
    for top, suffixes in (("src", (".cpp", ".h")), ("assets", (".json", ".tsx", ".xml"))):
        for folder, _, files in os.walk(os.path.join(ROOT, top)):
            for name in files:
                if not name.endswith(suffixes):
                    continue
                with open(os.path.join(folder, name), encoding="utf-8") as f:
                    text = f.read()
                for literal in LITERAL.findall(text):
                    chars.update(c for c in literal if c.isprintable())
    with open(os.path.join(ROOT, "docs", "remote-config.example.json"), encoding="utf-8") as f:
        chars.update(c for c in f.read() if c.isprintable())
    return chars


def main():
    out, fonts = sys.argv[1], sys.argv[2:]
    os.makedirs(out, exist_ok=True)
    wanted = {chr(c) for lo, hi in BASE for c in range(lo, hi + 1)} | game_texts()
    for path in fonts:
        full = set(TTFont(path).getBestCmap())
        codes = sorted(ord(c) for c in wanted if ord(c) in full)
        options = subset.Options()
        options.layout_features = ["*"]
        # SDL_ttf without HarfBuzz kerns by the legacy table alone: kept, the text sets as on the desktop.
        options.legacy_kern = True
        options.name_IDs = ["*"]
        options.notdef_outline = True
        options.drop_tables += ["FFTM"]
        font = subset.load_font(path, options)
        cutter = subset.Subsetter(options)
        cutter.populate(unicodes=codes)
        cutter.subset(font)
        target = os.path.join(out, os.path.basename(path))
        subset.save_font(font, target + ".part", options)
        kept = set(TTFont(target + ".part").getBestCmap())
        lost = sorted(c for c in codes if c not in kept)
        if lost:
            os.remove(target + ".part")
            sys.exit(f"web-fonts: {os.path.basename(path)} lost {' '.join(f'U+{c:04X}' for c in lost)}")
        os.replace(target + ".part", target)
        print(f"web-fonts: {os.path.basename(path)}: {len(kept)} characters, {os.path.getsize(path)} -> "
              f"{os.path.getsize(target)} bytes", file=sys.stderr)


if __name__ == "__main__":
    main()
