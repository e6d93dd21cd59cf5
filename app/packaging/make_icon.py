#!/usr/bin/env python3
# Makes the desktop icon (aerolune.png, 256 x 256) from a screenshot of the
# game: a square around the helicopter, scaled down and given rounded corners.
# Relies on the Python 3 standard library only (zlib for PNG).
"""Usage: make_icon.py SCREENSHOT.png CENTRE_X CENTRE_Y SIDE [OUT.png] [--size N] [--square | --maskable]

--size N: the icon's side in pixels (256 unless given).
--square: no rounded corners, for platforms that cut their own shape (the Apple touch icon).
--maskable: square too, with the helicopter inside the middle 80% that every launcher keeps,
  the crop widened to match; for the web app's maskable icon.

The browser build's icons (app/web/icons) come from the same screenshot:
  make_icon.py shot.png 703 1190 720 app/web/icons/icon-192.png --size 192
  make_icon.py shot.png 703 1190 720 app/web/icons/icon-512.png --size 512
  make_icon.py shot.png 703 1272 720 app/web/icons/icon-maskable-512.png --size 512 --maskable
(lower for the maskable one, whose wider crop would reach past the preview's top edge)
  make_icon.py shot.png 703 1190 720 app/web/icons/apple-touch-icon.png --size 180 --square
with shot.png the main menu upright, the development aids off:
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy aerolune --window 1440x2560 --frames 101 \
      --dt 0.0166667 --seed 3 --setting development=false --screenshot-at 100:shot.png

Take the screenshot with the game itself, e.g. a run at a large window size:
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy aerolune --window 2560x1440 \
      --frames 241 --dt 0.0166667 --seed 3 --input hover.txt \
      --screenshot-at 240:/tmp/icon_src.png
then pass the helicopter's pixel position and the side of the square to keep.
"""

import os
import struct
import sys
import zlib

SIZE = 256
CORNER = 44  # radius of the rounded corners, in icon pixels


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise SystemExit(f"{path}: only 8-bit RGB or RGBA, not interlaced")
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else b if pb <= pc else c
                line[x] = (line[x] + pred) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def write_png(path, width, rows):
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(
            ">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, len(rows), 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def corner_alpha(x, y, size):
    """Coverage of a rounded square, anti-aliased over one pixel."""
    corner = CORNER * size / SIZE
    cx = min(max(x + 0.5, corner), size - corner)
    cy = min(max(y + 0.5, corner), size - corner)
    d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5 - corner
    return min(max(0.5 - d, 0.0), 1.0)


def main():
    argv = list(sys.argv[1:])
    size, shape = SIZE, "rounded"
    if "--size" in argv:
        i = argv.index("--size")
        if i + 1 >= len(argv) or not argv[i + 1].isdigit() or not 16 <= int(argv[i + 1]) <= 1024:
            raise SystemExit("--size takes a side from 16 to 1024 pixels")
        size = int(argv[i + 1])
        del argv[i:i + 2]
    for flag in ("--square", "--maskable"):
        if flag in argv:
            argv.remove(flag)
            shape = flag[2:]
    if len(argv) < 4:
        raise SystemExit(__doc__)
    src, cx, cy, side = argv[0], int(argv[1]), int(argv[2]), int(argv[3])
    out = argv[4] if len(argv) > 4 else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                     "aerolune.png")
    if shape == "maskable":
        side = side * 5 // 4
    width, height, channels, rows = read_png(src)
    x0, y0 = cx - side // 2, cy - side // 2
    if x0 < 0 or y0 < 0 or x0 + side > width or y0 + side > height:
        raise SystemExit("the square does not fit in the screenshot")
    out_rows = []
    for oy in range(size):
        sy0, sy1 = y0 + oy * side // size, y0 + (oy + 1) * side // size
        row = bytearray()
        for ox in range(size):
            sx0, sx1 = x0 + ox * side // size, x0 + (ox + 1) * side // size
            acc, n = [0, 0, 0], 0
            for sy in range(sy0, max(sy1, sy0 + 1)):
                line = rows[sy]
                for sx in range(sx0, max(sx1, sx0 + 1)):
                    p = sx * channels
                    acc[0] += line[p]
                    acc[1] += line[p + 1]
                    acc[2] += line[p + 2]
                    n += 1
            alpha = 255 if shape != "rounded" else int(round(255 * corner_alpha(ox, oy, size)))
            row += bytes((acc[0] // n, acc[1] // n, acc[2] // n, alpha))
        out_rows.append(bytes(row))
    write_png(out, size, out_rows)
    print(f"wrote {os.path.normpath(out)}")


if __name__ == "__main__":
    main()
