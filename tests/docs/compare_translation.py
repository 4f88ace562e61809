#!/usr/bin/python3
"""A Chinese page of the documentation keeps up with its English original: it names every option,
key and environment variable the English page names, quotes every Chinese caption and message the
English page quotes (the program's own texts, which a translation must not reword), and shows every
command of its code blocks. Neither page breaks a quoted Chinese text across lines, which Markdown
would show with a blank inside it. A page translated only in part, or lagging behind an addition, fails
with what it lacks.

Usage: compare_translation.py ENGLISH.md CHINESE.md
"""

import re
import sys

NAMES = re.compile(r"--[a-z][a-z-]*|Ctrl\+[A-Za-z0-9+=-]+|\b[A-Z]+_[A-Z_]+\b")
CJK = re.compile(r"[\u3400-\u9fff]")
# A quoted text of the English page: between straight double quotes or backticks.
QUOTED = re.compile(r'"([^"\n]+)"|`([^`\n]+)`')


def code_blocks(text):
    return re.findall(r"^```[a-z]*\n(.*?)^```", text, flags=re.S | re.M)


def commands(text):
    """The commands of the code blocks, without their comments: the lines a reader types."""
    found = set()
    for block in code_blocks(text):
        for line in block.splitlines():
            if line.startswith("$ ") or line.startswith("./") or line.startswith("thread-sheet "):
                found.add(line.split(" #")[0].rstrip())
    return found


def quoted_texts(text):
    prose = re.sub(r"^```.*?^```", "", text, flags=re.S | re.M)
    texts = set()
    for match in QUOTED.finditer(prose):
        quoted = match.group(1) or match.group(2)
        if CJK.search(quoted):
            texts.add(quoted)
    # Output shown in code blocks is the program's, word for word.
    for block in code_blocks(text):
        for line in block.splitlines():
            if CJK.search(line) and not line.startswith(("$ ", "./", "thread-sheet ")):
                texts.add(line.strip())
    return texts


def broken_quotes(text):
    """Quoted Chinese texts broken across two lines: Markdown shows the break as a blank inside
    the program's text. Straight quotes outside code pair up in order within a paragraph."""
    prose = re.sub(r"^```.*?^```", "", text, flags=re.S | re.M)
    spans = []
    for paragraph in re.split(r"\n\s*\n", prose):
        paragraph = re.sub(r"`[^`]*`", "", paragraph)  # quotes inside code are the code's
        marks = [m.start() for m in re.finditer('"', paragraph)]
        spans += [paragraph[a + 1 : b] for a, b in zip(marks[0::2], marks[1::2])]
        spans += re.findall(r"“([^”]*)”", paragraph)
    found = []
    for span in spans:
        for before, after in re.findall(r"(.)\n\s*(.)", span):
            if CJK.search(before + after):
                found.append(span.replace("\n", " / "))
                break
    return found


def main():
    english_path, chinese_path = sys.argv[1], sys.argv[2]
    english = open(english_path, encoding="utf-8").read()
    chinese = open(chinese_path, encoding="utf-8").read()
    chinese_commands = commands(chinese)
    missing = sorted(n for n in set(NAMES.findall(english)) if n not in chinese)
    missing += sorted(t for t in quoted_texts(english) if t not in chinese)
    missing += sorted(c for c in commands(english) if c not in chinese_commands)
    for path, text in ((english_path, english), (chinese_path, chinese)):
        missing += [f"{path}: quoted text broken across lines: {q}" for q in broken_quotes(text)]
    if missing:
        print(f"{chinese_path} lacks what {english_path} names:", file=sys.stderr)
        for item in missing:
            print(f"  {item}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
