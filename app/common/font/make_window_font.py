#!/usr/bin/python3
"""Makes the window's own font: the glyphs of one face of a CJK font collection that the window's
texts use, under a family name of its own, with TrueType outlines.

The characters are read from the string literals of the given C++ sources (captions, messages,
menu and print texts), plus printable ASCII and the few signs that texts made at run time use,
plus the reference characters that keep the auto-hinter's heights (HINTING_REFERENCES).
The build fails when a character that a literal uses has no glyph in the made font.

Usage: make_window_font.py --collection TTC --face FAMILY --family NAME --output TTF
                           --characters TXT --licence TXT --licence-source COPYRIGHT SOURCE...
"""

import argparse
import re
import sys
import unicodedata
from pathlib import Path

from fontTools import subset
from fontTools.pens.boundsPen import ControlBoundsPen
from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTCollection, TTFont, newTable

# Characters that no literal holds but texts made at run time may: every printable ASCII
# character (numbers, signs, Latin letters typed into the boxes or formatted into the print
# footer), and the full-width signs and the multiplication sign of thread designations and
# dates.
RUN_TIME_CHARACTERS = "".join(chr(c) for c in range(0x20, 0x7F)) + "×：（），。、°±"
# The letters of Latin-1 as well, though no text shows them: with them fontconfig counts the face
# as one for English, and Qt then draws its Latin, digits and Chinese with one font engine per
# size instead of one per script (each engine costs a fontconfig match at start-up, and keeps
# glyph caches of its own).
RUN_TIME_CHARACTERS += "".join(chr(c) for c in range(0xC0, 0x100) if c not in (0xD7, 0xF7))

# Largest distance, in font units (1000 per em here), between a cubic curve and the quadratic
# curves that replace it: a thousandth of an em, far below a pixel at any window size.
CURVE_TOLERANCE = 1.0

# The font has no hinting instructions, so FreeType's auto-hinter fits its glyphs to the pixel
# grid. It aligns the tops and bottoms of Chinese characters with reference heights that it
# measures on the font itself: for each of four lists of characters (its "blue zone" strings for
# Han script; characters with a filled top or bottom, and ones with a flat top or bottom), the
# median of the highest (or lowest) outline points of those characters of the list that the font
# holds. A new text that brings in a character of a list moves that median, and with it the
# pixels of glyphs that have nothing to do with the text (once, the top of 输 in every caption by
# a pixel row). The font therefore also takes other characters of the lists until the medians
# are back at the heights below, those of the font that docs/window.png was drawn with, or as
# near as the lists allow. In font units of the face: list, top or bottom, height.
HINTING_REFERENCES = (
    ("他们你來們到和地对對就席我时時會来為能舰說说这這齊", "top", 833),
    ("军同已愿既星是景民照现現理用置要軍那配里開雷露面顾", "top", 824),
    ("个为人他以们你來個們到和大对對就我时時有来為要說说", "bottom", -79),
    ("主些因它想意理生當看着置者自著裡过还进進過道還里面", "bottom", -42),
)

SIMPLE_ESCAPES = {
    "n": "\n", "t": "\t", "r": "\r", "a": "\a", "b": "\b", "f": "\f", "v": "\v",
    "\\": "\\", "'": "'", '"': '"', "?": "?",
}


def decode_escapes(body):
    """The characters of a C++ string literal's body (between the quotes)."""
    out = bytearray()
    i = 0
    while i < len(body):
        c = body[i]
        if c != "\\":
            out += c.encode("utf-8")
            i += 1
            continue
        e = body[i + 1]
        if e in SIMPLE_ESCAPES:
            out += SIMPLE_ESCAPES[e].encode("utf-8")
            i += 2
        elif e in "uU":
            width = 4 if e == "u" else 8
            out += chr(int(body[i + 2:i + 2 + width], 16)).encode("utf-8")
            i += 2 + width
        elif e == "x":
            m = re.match(r"[0-9A-Fa-f]+", body[i + 2:])
            out.append(int(m.group(0), 16) & 0xFF)
            i += 2 + len(m.group(0))
        else:
            m = re.match(r"[0-7]{1,3}", body[i + 1:])
            out.append(int(m.group(0), 8) & 0xFF)
            i += 1 + len(m.group(0))
    return out.decode("utf-8", errors="replace")


LITERAL = re.compile(
    r"""
      (?P<line>//[^\n]*)                                       # line comment
    | (?P<block>/\*.*?\*/)                                     # block comment
    | (?P<raw>(?:u8|u|U|L)?R"(?P<delim>[^(\s\\]{0,16})\((?P<rawbody>.*?)\)(?P=delim)")
    | (?P<string>(?:u8|u|U|L)?"(?P<body>(?:[^"\\\n]|\\.)*)")
    | (?P<char>(?:u8|u|U|L)?'(?:[^'\\\n]|\\.)*')
    """,
    re.VERBOSE | re.DOTALL,
)


def string_literals(text):
    """(line number, text) of each string literal of a C++ source, comments skipped."""
    for m in LITERAL.finditer(text):
        line = text.count("\n", 0, m.start()) + 1
        if m.group("raw") is not None:
            yield line, m.group("rawbody")
        elif m.group("string") is not None:
            yield line, decode_escapes(m.group("body"))


def shown(character):
    """Whether a character is drawn with a glyph: all but control and format characters and
    line and paragraph separators. Private-use and unassigned characters count, so that the
    build refuses them."""
    return unicodedata.category(character) not in ("Cc", "Cf", "Zl", "Zp")


def collect_characters(sources):
    """Every drawn character with the first place (file:line) that uses it."""
    places = {}
    for source in sources:
        text = Path(source).read_text(encoding="utf-8")
        for line, literal in string_literals(text):
            for character in literal:
                if shown(character):
                    places.setdefault(character, f"{source}:{line}")
    for character in RUN_TIME_CHARACTERS:
        places.setdefault(character, "(texts made at run time)")
    return places


def pick_face(collection_path, family):
    collection = TTCollection(collection_path)
    for font in collection.fonts:
        if font["name"].getDebugName(1) == family:
            return font
    names = ", ".join(str(f["name"].getDebugName(1)) for f in collection.fonts)
    sys.exit(f"{collection_path}: no face named {family!r} (faces: {names})")


class HintingHeights:
    """The auto-hinter's reference heights of a set of characters, on the outlines the made font
    will have (its quadratic TrueType curves have other control points than the cubic ones)."""

    def __init__(self, font, truetype):
        self.glyph_set = font.getGlyphSet()
        self.cmap = font.getBestCmap()
        self.truetype = truetype
        self.extremes = {}

    def extreme(self, character, side):
        if character not in self.extremes:
            pen = ControlBoundsPen(self.glyph_set)
            glyph = self.glyph_set[self.cmap[ord(character)]]
            glyph.draw(Cu2QuPen(pen, CURVE_TOLERANCE, reverse_direction=True)
                       if self.truetype else pen)
            self.extremes[character] = pen.bounds
        bounds = self.extremes[character]
        if bounds is None:
            return None
        return round(bounds[3] if side == "top" else bounds[1])

    def distance(self, characters):
        """How far the medians of the characters lie from the heights to keep, in font units."""
        total = 0
        for reference, side, height in HINTING_REFERENCES:
            values = sorted(v for v in (self.extreme(c, side) for c in reference
                                        if c in characters and ord(c) in self.cmap)
                            if v is not None)
            # A list of which the font holds no character gives no height at all.
            total += abs(values[len(values) // 2] - height) if values else abs(height)
        return total


def hinting_companions(font, characters, truetype):
    """The characters of the reference lists to add that bring the reference heights nearest to
    the ones to keep: each step adds the one character, or else the pair, that brings them
    nearest (a median may need two new values to move), until no step brings them nearer."""
    heights = HintingHeights(font, truetype)
    candidates = [c for c in dict.fromkeys("".join(r[0] for r in HINTING_REFERENCES))
                  if ord(c) in heights.cmap]
    chosen = set(characters)
    added = []
    distance = heights.distance(chosen)
    while distance > 0:
        free = [c for c in candidates if c not in chosen]
        steps = [(c,) for c in free]
        best = min(((heights.distance(chosen.union(s)), s) for s in steps), default=None)
        if best is None or best[0] >= distance:
            pairs = [(a, b) for i, a in enumerate(free) for b in free[i + 1:]]
            best = min(((heights.distance(chosen.union(s)), s) for s in pairs), default=None)
        if best is None or best[0] >= distance:
            break
        distance = best[0]
        chosen.update(best[1])
        added.extend(best[1])
    return added


def to_truetype_outlines(font):
    """Replaces the CFF outlines by quadratic TrueType outlines of the same shapes."""
    glyph_order = font.getGlyphOrder()
    glyph_set = font.getGlyphSet()
    glyphs = {}
    for name in glyph_order:
        pen = TTGlyphPen(None)
        # CFF contours run counter-clockwise, TrueType ones clockwise.
        glyph_set[name].draw(Cu2QuPen(pen, CURVE_TOLERANCE, reverse_direction=True))
        glyphs[name] = pen.glyph()
    for tag in ("CFF ", "VORG"):
        if tag in font:
            del font[tag]
    font["loca"] = newTable("loca")
    glyf = font["glyf"] = newTable("glyf")
    glyf.glyphOrder = glyph_order
    glyf.glyphs = glyphs
    font["head"].glyphDataFormat = 0
    maxp = font["maxp"]
    maxp.tableVersion = 0x00010000
    # No hinting instructions, no composite glyphs.
    for field in ("maxTwilightPoints", "maxStorage", "maxFunctionDefs", "maxInstructionDefs",
                  "maxStackElements", "maxSizeOfInstructions", "maxComponentElements",
                  "maxComponentDepth"):
        setattr(maxp, field, 0)
    maxp.maxZones = 1
    post = font["post"]
    post.formatType = 2.0
    post.extraNames = []
    post.mapping = {}
    post.glyphOrder = glyph_order
    font.sfntVersion = "\x00\x01\x00\x00"


def rename(font, family):
    """Gives the font a family of its own: no name of the original face stays in it."""
    name = font["name"]
    kept = [r for r in name.names if r.nameID not in (1, 2, 3, 4, 6, 16, 17, 18, 21, 22)
            and r.platformID == 3]
    name.names = kept
    postscript = family.replace(" ", "") + "-Regular"
    version = font["head"].fontRevision
    for name_id, text in ((1, family), (2, "Regular"), (3, f"{version:.3f};{postscript}"),
                          (4, f"{family} Regular"), (6, postscript)):
        name.setName(text, name_id, 3, 1, 0x409)


def write_licence(path, font, family, copyright_file, text_family=None):
    """The copyright of the face and the text of its licence, from the Debian copyright file."""
    text = Path(copyright_file).read_text(encoding="utf-8")
    m = re.search(r"^License: SIL-1\.1\n((?: .*\n)+)", text, re.MULTILINE)
    if m is None:
        sys.exit(f"{copyright_file}: no SIL Open Font License text")
    licence = "\n".join("" if l == " ." else l[1:] for l in m.group(1).splitlines())
    name = font["name"]
    Path(path).write_text(
        f"The window draws its texts with the font {family}, embedded in the program.\n"
        f"{family} is a subset of {name.getDebugName(4)} {name.getDebugName(2)}, version\n"
        f"{font['head'].fontRevision:.3f}, renamed and converted to TrueType outlines: a Modified\n"
        "Version of that Font Software, distributed under the SIL Open Font License 1.1 below.\n"
        + (f"{text_family}, the font of typed characters that share a glyph in that face, is\n"
           "made from it in the same way, with each of those characters on a glyph of its own.\n"
           if text_family else "")
        + "\n"
        f"{name.getDebugName(0)}\n\n{licence}\n",
        encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--collection", required=True)
    parser.add_argument("--face", required=True)
    parser.add_argument("--family", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("--characters", required=True)
    parser.add_argument("--licence", required=True)
    parser.add_argument("--licence-source", required=True)
    parser.add_argument("--outlines", choices=("truetype", "cff"), default="truetype")
    parser.add_argument("--text-family", help="the family of the font of shared glyphs, which "
                        "the licence names as well")
    parser.add_argument("sources", nargs="+")
    args = parser.parse_args()

    places = collect_characters(args.sources)
    font = pick_face(args.collection, args.face)
    write_licence(args.licence, font, args.family, args.licence_source, args.text_family)
    for character in hinting_companions(font, places, args.outlines == "truetype"):
        places.setdefault(character, "(reference heights of the auto-hinter)")

    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = [0x409]
    options.notdef_outline = True
    options.desubroutinize = True
    # Vertical writing is never used; its metrics and alternate forms would only add size.
    options.drop_tables += ["vhea", "vmtx", "VORG"]
    options.layout_features = [f for f in options.layout_features if f not in ("vert", "vrt2")]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in places])
    subsetter.subset(font)

    if args.outlines == "truetype":
        to_truetype_outlines(font)
    rename(font, args.family)
    # The same sources make the same bytes: the face's own date stays in the font.
    font.recalcTimestamp = False
    font.save(args.output)

    # The check: read back what was written and find every character in its character map.
    cmap = TTFont(args.output)["cmap"].getBestCmap()
    missing = sorted((c for c in places if ord(c) not in cmap), key=ord)
    if missing:
        Path(args.output).unlink()
        for c in missing:
            print(f"{places[c]}: error: U+{ord(c):04X} {c!r} has no glyph in {args.face}",
                  file=sys.stderr)
        sys.exit(f"{len(missing)} character(s) that the window uses cannot be shown")

    Path(args.characters).write_text("".join(sorted(places, key=ord)) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
