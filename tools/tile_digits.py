#!/usr/bin/python3
"""Cuts the tile captions' face down to its ten digits, for the game to carry.

The tiles show only the digits 0-9 in the bold serif CJK face. Opening that
face from its collection file (some 27 MB) is the single largest cost of the
game's first frame; the same ten glyphs, with their hints, metrics and kerning
unchanged, fit in a few kilobytes that the program carries as a resource.

The cut face gets a name of its own (the original's licence, the SIL Open Font
License 1.1, asks modified fonts not to use the original's names) and keeps
the copyright and licence records.

Usage: tile_digits.py FONT_FILE FACE_INDEX OUTPUT
"""

import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Kalvenor Tile Digits"
STYLE = "Bold"
POSTSCRIPT_NAME = "KalvenorTileDigits-Bold"
DIGITS = range(0x30, 0x3A)
# Copyright, licence description and licence address stay as they are.
KEPT_NAME_IDS = {0, 13, 14}


def cut(font_file: str, face_index: int) -> TTFont:
    options = subset.Options()
    options.font_number = face_index
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.layout_features = ["*"]
    options.hinting = True
    font = subset.load_font(font_file, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=DIGITS)
    subsetter.subset(font)
    return font


def rename(font: TTFont) -> None:
    names = {1: FAMILY, 2: STYLE, 3: POSTSCRIPT_NAME, 4: f"{FAMILY} {STYLE}", 6: POSTSCRIPT_NAME,
             16: FAMILY, 17: STYLE}
    table = font["name"]
    table.names = [record for record in table.names if record.nameID in KEPT_NAME_IDS]
    for name_id, text in names.items():
        table.setName(text, name_id, 3, 1, 0x409)
    if "CFF " in font:
        font["CFF "].cff.fontNames = [POSTSCRIPT_NAME]


def main() -> int:
    if len(sys.argv) != 4:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    font = cut(sys.argv[1], int(sys.argv[2]))
    rename(font)
    font.save(sys.argv[3])
    return 0


if __name__ == "__main__":
    sys.exit(main())
