#!/usr/bin/env python3
"""Cuts a font down to the characters the game's texts use, for the languages whose script the
Latin fonts lack (a CJK font is some 20 MB; the game needs a few hundred of its glyphs).

    subset_font.py --font NotoSansCJK-Regular.ttc --face "Noto Sans CJK SC" --out Fonts/X.otf \\
                   --name "Gobble CJK Subset" table.json [table.json ...]

Every character of every text in the given run-time tables goes in, except the printable ASCII
range (the Latin fonts have it), plus the characters of --extra. A face of a collection (.ttc) is
picked by its family name. The output is written next to its final place and renamed over it, so
a build stopped halfway never leaves a cut font behind; the same inputs give the same bytes.
"""
import argparse
import json
import os
import sys
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont


def table_characters(paths):
    chars = set()
    for path in paths:
        data = json.loads(Path(path).read_text(encoding="utf-8"))
        for item in data.get("textConfigAssetItems", []):
            chars.update(item.get("Content", ""))
    return chars


def open_face(path, family):
    if not path.lower().endswith((".ttc", ".otc")):
        return TTFont(path, lazy=True)
    collection = TTCollection(path, lazy=True)
    for font in collection.fonts:
        if font["name"].getDebugName(1) == family:
            return font
    names = ", ".join(str(f["name"].getDebugName(1)) for f in collection.fonts)
    raise SystemExit(f"subset_font: {path} has no face '{family}' (it has {names})")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--font", required=True)
    parser.add_argument("--face", default="")
    parser.add_argument("--out", required=True)
    parser.add_argument("--extra", default="", help="characters to keep besides the tables' own")
    parser.add_argument("tables", nargs="+")
    args = parser.parse_args()

    chars = {c for c in table_characters(args.tables) | set(args.extra) if not (" " <= c <= "~") and c >= " "}
    font = open_face(args.font, args.face)
    cmap = font.getBestCmap()
    covered = sorted(c for c in chars if ord(c) in cmap)
    lacking = sorted(c for c in chars if ord(c) not in cmap)

    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]  # the copyright, licence and version records go with the glyphs
    options.notdef_outline = True
    options.recalc_timestamp = False
    options.drop_tables += ["DSIG"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in covered])
    subsetter.subset(font)

    out = Path(args.out)
    out.parent.mkdir(parents=True, exist_ok=True)
    tmp = out.with_name(out.name + ".tmp")
    font.recalcTimestamp = False  # the same inputs give the same bytes
    font.save(str(tmp))
    os.replace(tmp, out)
    print(f"subset_font: {out.name}: {len(covered)} characters, {out.stat().st_size} bytes"
          + (f"; not in the font: {''.join(lacking)}" if lacking else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
