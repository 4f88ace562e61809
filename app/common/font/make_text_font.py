#!/usr/bin/python3
"""Makes the font for typed text whose glyph the CJK face shares between characters: every
character of the face that shares its glyph with another (力 U+529B with the Kangxi radical
U+2F12 and the compatibility ideograph U+F98A, 长 with the radical U+2ED3, …), each on a glyph of
its own, under a family name of its own, with TrueType outlines.

Qt's PDF writer names each glyph of a font by the lowest character that the font maps to it, so
that a 力 drawn in the face itself reads back as the radical. Typed text takes this font before
the installed face: a shared character is then drawn on a glyph that only it maps to, and every
other character on a glyph of the installed face that only it maps to.

Usage: make_text_font.py --collection TTC --face FAMILY --family NAME --output TTF
"""

import argparse
import copy
import sys
from collections import defaultdict
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTFont

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_window_font import pick_face, rename, to_truetype_outlines  # noqa: E402


def shared_characters(font):
    """The characters of the face whose glyph another character maps to as well, by glyph."""
    by_glyph = defaultdict(list)
    for code, glyph in font.getBestCmap().items():
        by_glyph[glyph].append(code)
    return {glyph: sorted(codes) for glyph, codes in by_glyph.items() if len(codes) > 1}


def give_each_character_its_glyph(font):
    """Copies a glyph that several characters map to, once for every character after the first,
    and maps each of those characters to its copy."""
    glyf = font["glyf"]
    hmtx = font["hmtx"]
    order = list(font.getGlyphOrder())
    copies = {}
    for glyph, codes in shared_characters(font).items():
        for code in codes[1:]:
            name = f"{glyph}.u{code:04X}"
            glyf.glyphs[name] = copy.deepcopy(glyf[glyph])
            hmtx.metrics[name] = hmtx.metrics[glyph]
            order.append(name)
            copies[code] = name
    font.setGlyphOrder(order)
    glyf.glyphOrder = order
    font["post"].glyphOrder = order
    font["maxp"].numGlyphs = len(order)
    for table in font["cmap"].tables:
        if table.isUnicode():
            for code, name in copies.items():
                if code in table.cmap:
                    table.cmap[code] = name


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--collection", required=True)
    parser.add_argument("--face", required=True)
    parser.add_argument("--family", required=True)
    parser.add_argument("--output", required=True)
    args = parser.parse_args()

    font = pick_face(args.collection, args.face)
    codes = sorted({c for cs in shared_characters(font).values() for c in cs})
    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = [0x409]
    options.notdef_outline = True
    options.desubroutinize = True
    # Typed text is drawn without shaping: no layout tables, no vertical writing.
    options.layout_features = []
    options.drop_tables += ["vhea", "vmtx", "VORG", "GSUB", "GPOS"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=codes)
    subsetter.subset(font)
    to_truetype_outlines(font)
    give_each_character_its_glyph(font)
    rename(font, args.family)
    font.recalcTimestamp = False
    font.save(args.output)

    # The check: every character of the list, and no glyph that two characters map to.
    made = TTFont(args.output)
    cmap = made.getBestCmap()
    missing = [c for c in codes if c not in cmap]
    shared = shared_characters(made)
    if missing or shared:
        Path(args.output).unlink()
        for c in missing:
            print(f"error: U+{c:04X} has no glyph in the made font", file=sys.stderr)
        for glyph, cs in shared.items():
            print(f"error: glyph {glyph} is still shared by "
                  + ", ".join(f"U+{c:04X}" for c in cs), file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
