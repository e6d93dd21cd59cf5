#!/usr/bin/env python3
# Paints the background strip (sky, clouds, distant and nearer hills) into
# content/Textures/Background/Landscape.png. Relies on the Python 3 standard
# library only (zlib for PNG); the same image comes out on every run.
"""A layered landscape in greys, tileable left to right.

The strip is tinted by the stage colour in the game, so it carries only
lightness: the sky brightens towards the horizon, clouds are the lightest
shapes, the far ridge sits pale in the haze and the near one is darker.
The top and bottom rows fade to the grey that, once tinted and fogged, matches
the camera's clear colour, so the strip's edges disappear into it.
Every shape is periodic in x (integer wave counts, clouds wrapped around the
seam), so the image repeats without a visible join.
"""

import math
import os
import random
import struct
import sys
import zlib

WIDTH = 1024
HEIGHT = 512
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "Textures",
                   "Background", "Landscape.png")

EDGE_GREY = 0.17  # tinted by c and fogged, this reads as the clear colour c / 6
SKY_HORIZON = 0.74
FAR_HILLS = 0.46
NEAR_HILLS = 0.27
CLOUD = 1.0


def clamp01(x):
    return 0.0 if x < 0.0 else 1.0 if x > 1.0 else x


def smoothstep(a, b, x):
    t = clamp01((x - a) / (b - a))
    return t * t * (3.0 - 2.0 * t)


def mix(a, b, t):
    return a + (b - a) * t


class Ridge:
    """A hill line: a sum of sines with whole wave counts across the strip."""

    def __init__(self, rng, base, waves):
        self.base = base
        self.terms = [(k, amp, rng.uniform(0.0, 2.0 * math.pi)) for k, amp in waves]

    def height(self, x):
        u = 2.0 * math.pi * x / WIDTH
        return self.base + sum(amp * math.sin(k * u + phase) for k, amp, phase in self.terms)


def cloud_field(rng):
    """Clouds as clusters of soft discs over a flat base; x distances wrap around the seam."""
    clouds = []
    for _ in range(8):
        cx = rng.uniform(0.0, WIDTH)
        base = rng.uniform(HEIGHT * 0.18, HEIGHT * 0.38)
        length = rng.uniform(90.0, 190.0)
        discs = []
        for _ in range(rng.randint(7, 12)):
            dx = rng.uniform(-length / 2.0, length / 2.0)
            falloff = 1.0 - (2.0 * abs(dx) / length) ** 2
            r = rng.uniform(10.0, 26.0) * (0.45 + 0.55 * falloff)
            discs.append(((cx + dx) % WIDTH, base - r * rng.uniform(0.2, 0.8), r))
        clouds.append((base, discs))
    return clouds


def cloud_cover(clouds, x, y):
    cover = 0.0
    for base, discs in clouds:
        if y > base + 2.0:
            continue
        flat = clamp01((base - y) / 2.5 + 0.5)
        for cx, cy, r in discs:
            dx = abs(x - cx)
            dx = min(dx, WIDTH - dx)
            if dx > r + 2.0:
                continue
            d = math.hypot(dx, y - cy) - r
            cover = max(cover, clamp01(0.5 - d / 2.0) * flat)
    return cover


def paint():
    rng = random.Random(20240610)
    far = Ridge(rng, HEIGHT * 0.55, [(2, 18.0), (3, 12.0), (7, 6.0), (13, 3.0)])
    near = Ridge(rng, HEIGHT * 0.68, [(1, 14.0), (4, 16.0), (9, 7.0), (17, 2.5)])
    discs = cloud_field(rng)
    rows = []
    for y in range(HEIGHT):
        row = bytearray()
        # Sky: pale at the horizon, fading to the edge grey towards the top.
        sky = mix(EDGE_GREY, SKY_HORIZON, smoothstep(0.0, HEIGHT * 0.55, y) ** 0.8)
        for x in range(WIDTH):
            v = sky
            c = cloud_cover(discs, x, y)
            if c > 0.0:
                # Lit from above: a cloud's underside is a little darker.
                shade = CLOUD - 0.10 * clamp01((y - HEIGHT * 0.1) / (HEIGHT * 0.3))
                v = mix(v, shade, c)
            hf = far.height(x)
            if y > hf - 1.0:
                t = clamp01(y - hf + 0.5)
                haze = FAR_HILLS + 0.06 * (1.0 - smoothstep(hf, hf + 60.0, y))
                v = mix(v, haze, t)
            hn = near.height(x)
            if y > hn - 1.0:
                t = clamp01(y - hn + 0.5)
                # A lighter crest, then darker towards the valley floor.
                ground = NEAR_HILLS + 0.08 * (1.0 - smoothstep(hn, hn + 14.0, y))
                ground = mix(ground, EDGE_GREY, smoothstep(HEIGHT * 0.72, HEIGHT, y))
                v = mix(v, ground, t)
            g = int(round(clamp01(v) * 255.0))
            row += bytes((g, g, g, 255))
        rows.append(bytes(row))
    return rows


def write_png(path, rows):
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else OUT
    write_png(path, paint())
    print(f"wrote {os.path.normpath(path)}")


if __name__ == "__main__":
    main()
