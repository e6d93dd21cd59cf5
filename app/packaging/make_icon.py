#!/usr/bin/env python3
# Makes the desktop icon (aerolune.png, 256 x 256) from a screenshot of the
# game: a square around the helicopter, scaled down and given rounded corners.
# Relies on the Python 3 standard library only (zlib for PNG).
"""Usage: make_icon.py SCREENSHOT.png CENTRE_X CENTRE_Y SIDE [OUT.png]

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


def corner_alpha(x, y):
    """Coverage of a rounded square, anti-aliased over one pixel."""
    cx = min(max(x + 0.5, CORNER), SIZE - CORNER)
    cy = min(max(y + 0.5, CORNER), SIZE - CORNER)
    d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5 - CORNER
    return min(max(0.5 - d, 0.0), 1.0)


def main():
    if len(sys.argv) < 5:
        raise SystemExit(__doc__)
    src, cx, cy, side = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
    out = sys.argv[5] if len(sys.argv) > 5 else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                              "aerolune.png")
    width, height, channels, rows = read_png(src)
    x0, y0 = cx - side // 2, cy - side // 2
    if x0 < 0 or y0 < 0 or x0 + side > width or y0 + side > height:
        raise SystemExit("the square does not fit in the screenshot")
    out_rows = []
    for oy in range(SIZE):
        sy0, sy1 = y0 + oy * side // SIZE, y0 + (oy + 1) * side // SIZE
        row = bytearray()
        for ox in range(SIZE):
            sx0, sx1 = x0 + ox * side // SIZE, x0 + (ox + 1) * side // SIZE
            acc, n = [0, 0, 0], 0
            for sy in range(sy0, max(sy1, sy0 + 1)):
                line = rows[sy]
                for sx in range(sx0, max(sx1, sx0 + 1)):
                    p = sx * channels
                    acc[0] += line[p]
                    acc[1] += line[p + 1]
                    acc[2] += line[p + 2]
                    n += 1
            row += bytes((acc[0] // n, acc[1] // n, acc[2] // n, int(round(255 * corner_alpha(ox, oy)))))
        out_rows.append(bytes(row))
    write_png(out, SIZE, out_rows)
    print(f"wrote {os.path.normpath(out)}")


if __name__ == "__main__":
    main()
