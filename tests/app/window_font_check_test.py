"""The build step that makes the window's font, run on small sources: which characters it takes
from them, and that it fails, naming the place, when a text uses a character the face lacks.

Usage: window_font_check_test.py MAKE_WINDOW_FONT COLLECTION COPYRIGHT
"""

import importlib.util
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from fontTools.ttLib import TTFont

MAKE_FONT, COLLECTION, COPYRIGHT = sys.argv[1:4]

# The step's own measure of the auto-hinter's reference heights, applied to the fonts it made.
_spec = importlib.util.spec_from_file_location("make_window_font", MAKE_FONT)
make_window_font = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(make_window_font)


def make_font(directory, source_text):
    """Runs the step on one source; returns the process and the paths it writes."""
    source = Path(directory, "texts.cpp")
    source.write_text(source_text, encoding="utf-8")
    out = {name: Path(directory, name) for name in ("font.ttf", "characters.txt", "licence.txt")}
    process = subprocess.run(
        [sys.executable, MAKE_FONT, "--collection", COLLECTION, "--face", "Noto Serif CJK SC",
         "--family", "Test Song", "--output", out["font.ttf"],
         "--characters", out["characters.txt"], "--licence", out["licence.txt"],
         "--licence-source", COPYRIGHT, source],
        capture_output=True, text=True)
    return process, out


class WindowFontCheck(unittest.TestCase):
    # name, source, characters that must be in the font, characters that must not
    TAKEN = [
        ("a caption", 'auto c = "三针直径计算";\n', "三针直径计算", ""),
        ("universal character names", 'auto c = "\\u87BA\\U00007EB9";\n', "螺纹", ""),
        ("a raw string", 'auto c = R"x(规"格)x";\n', '规格"', ""),
        ("comments are not shown", '// 龘\n/* 鑫\n 龘 */ auto c = "丝";\n', "丝", "龘鑫"),
        ("a quote in a character literal", "char q = '\"'; auto c = \"攻\"; // 龘\n", "攻", "龘"),
        ("adjacent literals", 'auto c = "公" "差";\n', "公差", ""),
    ]

    def test_takes_the_characters_of_string_literals(self):
        for name, source, present, absent in self.TAKEN:
            with self.subTest(name), tempfile.TemporaryDirectory() as directory:
                process, out = make_font(directory, source)
                self.assertEqual(process.returncode, 0, process.stderr)
                font = TTFont(out["font.ttf"])
                cmap = font.getBestCmap()
                characters = out["characters.txt"].read_text(encoding="utf-8")
                # Digits, signs and Latin letters are always there, for texts made at run time.
                for c in present + "0123456789.+-×（）：AZaz":
                    self.assertIn(c, characters)
                    self.assertIn(ord(c), cmap, c)
                for c in absent:
                    self.assertNotIn(c, characters)
                    self.assertNotIn(ord(c), cmap, c)
                self.assertIn("glyf", font)
                self.assertNotIn("CFF ", font)
                self.assertEqual(font["name"].getDebugName(1), "Test Song")
                self.assertIn("SIL OPEN FONT LICENSE Version 1.1",
                              out["licence.txt"].read_text(encoding="utf-8"))

    # name, source, the place and character the message must name
    REFUSED = [
        ("a character no CJK font has", 'auto a = "螺纹";\nauto b = "M10😀";\n',
         "texts.cpp:2", "U+1F600"),
        ("an escaped one", 'auto a = "ok";\n\n\nauto b = "\\U0001F600";\n', "texts.cpp:4",
         "U+1F600"),
        ("a private-use character", 'auto a = "\uE000";\n', "texts.cpp:1", "U+E000"),
    ]

    def test_fails_when_a_text_has_a_character_the_face_lacks(self):
        for name, source, place, code in self.REFUSED:
            with self.subTest(name), tempfile.TemporaryDirectory() as directory:
                process, out = make_font(directory, source)
                self.assertNotEqual(process.returncode, 0)
                self.assertIn(place, process.stderr)
                self.assertIn(code, process.stderr)
                # No font is left for the build to embed.
                self.assertFalse(out["font.ttf"].exists())

    # name, source: texts with none, some and many of the auto-hinter's reference characters
    HINTED = [
        ("no reference character", 'auto c = "输入螺纹尺寸";\n'),
        ("some that lower the heights", 'auto c = "已那";\n'),
        ("many", 'auto c = "和时能已那以它刷新";\n'),
    ]

    def test_keeps_the_auto_hinter_reference_heights_whatever_the_texts(self):
        for name, source in self.HINTED:
            with self.subTest(name), tempfile.TemporaryDirectory() as directory:
                process, out = make_font(directory, source)
                self.assertEqual(process.returncode, 0, process.stderr)
                font = TTFont(out["font.ttf"])
                # Measured on the made font's own TrueType outlines.
                heights = make_window_font.HintingHeights(font, truetype=False)
                characters = set(out["characters.txt"].read_text(encoding="utf-8"))
                self.assertEqual(heights.distance(characters), 0)
                for c in source.split('"')[1]:
                    self.assertIn(ord(c), heights.cmap, c)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
