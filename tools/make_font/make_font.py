#!/usr/bin/python3
# Builds content/Fonts/NotoSansSC.otf: the Simplified Chinese face of Debian's
# Noto Sans CJK cut down to the characters the game shows. Relies on fonttools.
#
# Run from anywhere after changing any text in content/**/*.json or
# extra_chars.txt:
#     tools/make_font/make_font.py
# (or `make_font.sh`). It needs the Debian packages fonts-noto-cjk and
# fonttools. The output only depends on the inputs, so re-running without text
# changes leaves the committed file byte for byte the same.
import json
import pathlib
import subprocess
import sys
import tempfile

from fontTools.ttLib import TTCollection

ROOT = pathlib.Path(__file__).resolve().parents[2]
SOURCE = pathlib.Path("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")
FACE_FAMILY = "Noto Sans CJK SC"
OUTPUT = ROOT / "content" / "Fonts" / "NotoSansSC.otf"
EXTRA = pathlib.Path(__file__).resolve().parent / "extra_chars.txt"

# Always present: printable ASCII, CJK symbols and punctuation, the fullwidth
# forms of ASCII punctuation, and the typographic quotes, dashes and ellipsis.
BASE_RANGES = [(0x20, 0x7E), (0x3000, 0x303F), (0xFF01, 0xFF5E), (0x2010, 0x2027), (0xB7, 0xB7)]


def find_face(collection_path):
    """The face index of the Simplified Chinese family, checked rather than assumed."""
    collection = TTCollection(str(collection_path), lazy=True)
    for index, font in enumerate(collection.fonts):
        name = font["name"].getDebugName(1)
        if name == FACE_FAMILY:
            return index
    sys.exit(f"{collection_path}: no face named {FACE_FAMILY!r}")


def strings_in(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, list):
        for item in value:
            yield from strings_in(item)
    elif isinstance(value, dict):
        for item in value.values():
            yield from strings_in(item)


def content_characters():
    chars = set()
    for path in sorted((ROOT / "content").rglob("*.json")):
        try:
            document = json.loads(path.read_text(encoding="utf-8"))
        except json.JSONDecodeError as error:
            sys.exit(f"{path}: {error}")
        for text in strings_in(document):
            chars.update(text)
    return chars


def extra_characters():
    chars = set()
    for line in EXTRA.read_text(encoding="utf-8").splitlines():
        chars.update(line.split("#", 1)[0])
    return chars


def main():
    codepoints = set()
    for first, last in BASE_RANGES:
        codepoints.update(range(first, last + 1))
    for ch in content_characters() | extra_characters():
        if ord(ch) >= 0x20 and not ch.isspace():
            codepoints.add(ord(ch))
    face = find_face(SOURCE)
    OUTPUT.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as unicodes:
        unicodes.write("\n".join(f"U+{cp:04X}" for cp in sorted(codepoints)))
    subprocess.run(
        [
            "pyftsubset",
            str(SOURCE),
            f"--font-number={face}",
            f"--unicodes-file={unicodes.name}",
            f"--output-file={OUTPUT}",
            "--layout-features=kern,liga,vert,vrt2,halt,palt",
            "--no-hinting",
            "--desubroutinize",
            "--name-IDs=0,1,2,3,4,5,6",
            "--no-glyph-names",
            "--drop-tables+=DSIG,VORG",
        ],
        check=True,
    )
    pathlib.Path(unicodes.name).unlink()
    print(f"{OUTPUT.relative_to(ROOT)}: face {face}, {len(codepoints)} characters, "
          f"{OUTPUT.stat().st_size // 1024} KB")


if __name__ == "__main__":
    main()
