#!/usr/bin/env python3
# Draws the screens' icons and panels into content/Textures/UI as PNG files.
# Relies on the Python 3 standard library only (zlib for PNG); the output is
# the same on every run, so the files can be checked in and re-made at will.
"""Anti-aliased shapes from signed distance functions, composited in layers."""

import math
import os
import struct
import sys
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "Textures", "UI")

# The palette every screen shares.
NAVY_TOP = (0x24, 0x3B, 0x66)
NAVY_BOTTOM = (0x16, 0x24, 0x42)
EDGE = (0x6F, 0xD3, 0xFF)
AMBER_TOP = (0xFF, 0xC8, 0x5A)
AMBER_BOTTOM = (0xFF, 0x86, 0x33)
AMBER_LIP = (0xC2, 0x55, 0x16)
MINT_TOP = (0x5C, 0xEB, 0xAE)
MINT_BOTTOM = (0x1F, 0xB3, 0x76)
MINT_LIP = (0x12, 0x7A, 0x4F)
SKY_TOP = (0x6C, 0xC8, 0xFF)
SKY_BOTTOM = (0x2F, 0x7F, 0xE0)
SKY_LIP = (0x1C, 0x52, 0x9C)
GREY_TOP = (0x9A, 0xA8, 0xC2)
GREY_BOTTOM = (0x6A, 0x78, 0x94)
GREY_LIP = (0x45, 0x50, 0x66)
WHITE = (0xFF, 0xFF, 0xFF)
GEM_LIGHT = (0x8C, 0xF6, 0xFF)
GEM_MID = (0x2E, 0xC9, 0xF0)
GEM_DARK = (0x17, 0x7F, 0xC9)
GEM_DEEP = (0x4A, 0x3F, 0xC4)
GOLD = (0xFF, 0xD4, 0x4D)


def clamp01(x):
    return 0.0 if x < 0.0 else 1.0 if x > 1.0 else x


def coverage(d, aa=1.0):
    """Signed distance (negative inside, in pixels) to anti-aliased coverage."""
    return clamp01(0.5 - d / aa)


# ---- signed distances, in pixels ----

def sd_round_box(x, y, cx, cy, hw, hh, r):
    qx = abs(x - cx) - hw + r
    qy = abs(y - cy) - hh + r
    ox, oy = max(qx, 0.0), max(qy, 0.0)
    return math.hypot(ox, oy) + min(max(qx, qy), 0.0) - r


def sd_circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def sd_segment(x, y, ax, ay, bx, by, r):
    px, py = x - ax, y - ay
    dx, dy = bx - ax, by - ay
    h = clamp01((px * dx + py * dy) / (dx * dx + dy * dy))
    return math.hypot(px - dx * h, py - dy * h) - r


def sd_polygon(x, y, pts):
    """Exact distance to a simple polygon (list of (x, y))."""
    d = (x - pts[0][0]) ** 2 + (y - pts[0][1]) ** 2
    s = 1.0
    n = len(pts)
    j = n - 1
    for i in range(n):
        ex, ey = pts[j][0] - pts[i][0], pts[j][1] - pts[i][1]
        wx, wy = x - pts[i][0], y - pts[i][1]
        h = clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey))
        bx, by = wx - ex * h, wy - ey * h
        d = min(d, bx * bx + by * by)
        c1 = y >= pts[i][1]
        c2 = y < pts[j][1]
        c3 = ex * wy > ey * wx
        if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
            s = -s
        j = i
    return s * math.sqrt(d)


def sd_ring(x, y, cx, cy, r, thickness):
    return abs(math.hypot(x - cx, y - cy) - r) - thickness / 2.0


# ---- images ----

class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def layer(self, sdf, color, alpha=1.0, aa=1.0):
        """Paints colour (a tuple, or a function of x, y) where sdf < 0, over what is there."""
        for j in range(self.h):
            y = j + 0.5
            for i in range(self.w):
                x = i + 0.5
                a = coverage(sdf(x, y), aa) * alpha
                if a <= 0.0:
                    continue
                c = color(x, y) if callable(color) else color
                p = self.px[j * self.w + i]
                sa = a
                da = p[3] * (1.0 - sa)
                out = sa + da
                for k in range(3):
                    p[k] = (c[k] / 255.0 * sa + p[k] * da) / out if out > 0 else 0.0
                p[3] = out

    def save(self, name):
        raw = bytearray()
        for j in range(self.h):
            raw.append(0)
            for i in range(self.w):
                p = self.px[j * self.w + i]
                raw.extend(int(round(clamp01(v) * 255)) for v in p)

        def chunk(kind, data):
            c = struct.pack(">I", len(data)) + kind + data
            return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n"
        png += chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
        png += chunk(b"IEND", b"")
        with open(os.path.join(OUT, name + ".png"), "wb") as f:
            f.write(png)


def vertical(top, bottom, y0, y1):
    def f(_x, y):
        t = clamp01((y - y0) / (y1 - y0))
        return tuple(top[k] + (bottom[k] - top[k]) * t for k in range(3))
    return f


# ---- the pieces ----

def panel():
    """The dialogs' and cards' body: deep navy with a thin light edge; sliced at 40."""
    c = Canvas(128, 128)
    box = lambda x, y: sd_round_box(x, y, 64, 64, 62, 62, 36)
    c.layer(lambda x, y: box(x, y) - 1.0, (0, 0, 0), 0.35, aa=3.0)  # soft shadow rim
    c.layer(box, vertical(NAVY_TOP, NAVY_BOTTOM, 0, 128))
    c.layer(lambda x, y: abs(box(x, y) + 3.0) - 1.5, EDGE, 0.55)
    c.save("Panel")


def frame():
    """The menu preview's frame: a navy band with the panels' light edge and an open
    middle, so the picture shows through; sliced at 40."""
    c = Canvas(128, 128)
    box = lambda x, y: sd_round_box(x, y, 64, 64, 62, 62, 36)
    band = lambda x, y: max(box(x, y), -(box(x, y) + 12.0))
    c.layer(lambda x, y: band(x, y) - 1.0, (0, 0, 0), 0.35, aa=3.0)
    c.layer(band, vertical(NAVY_TOP, NAVY_BOTTOM, 0, 128))
    c.layer(lambda x, y: abs(box(x, y) + 3.0) - 1.5, EDGE, 0.55)
    c.layer(lambda x, y: abs(box(x, y) + 11.0) - 1.2, AMBER_TOP, 0.8)
    c.save("Frame")


def button(name, top, bottom, lip):
    """A glossy pill button with a darker lip underneath; sliced at 48."""
    c = Canvas(128, 128)
    body = lambda x, y: sd_round_box(x, y, 64, 60, 60, 56, 44)
    base = lambda x, y: sd_round_box(x, y, 64, 68, 60, 56, 44)
    c.layer(base, lip)
    c.layer(body, vertical(top, bottom, 4, 116))
    # A soft highlight across the upper half.
    c.layer(lambda x, y: sd_round_box(x, y, 64, 34, 48, 22, 22), WHITE, 0.18, aa=4.0)
    c.save(name)


def round_button(name, top, bottom, lip):
    c = Canvas(160, 160)
    c.layer(lambda x, y: sd_circle(x, y, 80, 86, 72), lip)
    c.layer(lambda x, y: sd_circle(x, y, 80, 78, 72), vertical(top, bottom, 6, 150))
    c.layer(lambda x, y: sd_circle(x, y, 80, 50, 44), WHITE, 0.14, aa=6.0)
    c.save(name)


def pill():
    """The gem counter's backing; sliced at 44."""
    c = Canvas(128, 96)
    c.layer(lambda x, y: sd_round_box(x, y, 64, 48, 62, 44, 44), (0x0C, 0x14, 0x28), 0.72)
    c.layer(lambda x, y: abs(sd_round_box(x, y, 64, 48, 62, 44, 44) + 2.0) - 1.2, EDGE, 0.45)
    c.save("Pill")


def gem():
    c = Canvas(128, 128)
    top, girdle, bottom = 22.0, 50.0, 112.0
    outline = [(34, top), (94, top), (118, girdle), (64, bottom), (10, girdle)]
    c.layer(lambda x, y: sd_polygon(x, y, outline) - 1.0, (0x0A, 0x20, 0x40), 0.5, aa=3.0)
    c.layer(lambda x, y: sd_polygon(x, y, outline), GEM_MID)
    facets = [
        ([(34, top), (50, top), (40, girdle), (10, girdle)], GEM_LIGHT, 0.9),
        ([(50, top), (78, top), (88, girdle), (40, girdle)], GEM_LIGHT, 0.55),
        ([(78, top), (94, top), (118, girdle), (88, girdle)], GEM_MID, 1.0),
        ([(10, girdle), (40, girdle), (64, bottom)], GEM_DARK, 0.8),
        ([(40, girdle), (88, girdle), (64, bottom)], GEM_MID, 0.65),
        ([(88, girdle), (118, girdle), (64, bottom)], GEM_DEEP, 0.85),
    ]
    for pts, col, a in facets:
        c.layer(lambda x, y, p=pts: sd_polygon(x, y, p), col, a)
    c.layer(lambda x, y: sd_segment(x, y, 30, 34, 40, 28, 3.5), WHITE, 0.9)
    c.layer(lambda x, y: sd_circle(x, y, 98, 36, 3.5), WHITE, 0.8)
    c.save("Gem")


def speaker(c, muted):
    body = [(26, 50), (46, 50), (70, 28), (70, 100), (46, 78), (26, 78)]
    c.layer(lambda x, y: sd_polygon(x, y, body) - 3.0, WHITE)
    if muted:
        c.layer(lambda x, y: sd_segment(x, y, 84, 48, 108, 80, 6), WHITE)
        c.layer(lambda x, y: sd_segment(x, y, 108, 48, 84, 80, 6), WHITE)
    else:
        for r in (18.0, 34.0):
            def arc(x, y, r=r):
                ang = math.atan2(y - 64, x - 70)
                d = sd_ring(x, y, 70, 64, r, 9)
                return max(d, (abs(ang) - 0.85) * r)
            c.layer(arc, WHITE)


def sound_icons():
    for name, muted in (("SoundOn", False), ("SoundOff", True)):
        c = Canvas(128, 128)
        speaker(c, muted)
        c.save(name)


def helicopter_icon():
    c = Canvas(128, 128)
    c.layer(lambda x, y: sd_round_box(x, y, 56, 70, 28, 20, 20), WHITE)          # cabin
    c.layer(lambda x, y: sd_segment(x, y, 70, 66, 112, 58, 6), WHITE)             # tail boom
    c.layer(lambda x, y: sd_round_box(x, y, 112, 52, 4, 12, 3), WHITE)            # tail fin
    c.layer(lambda x, y: sd_segment(x, y, 52, 50, 52, 40, 4), WHITE)              # mast
    c.layer(lambda x, y: sd_segment(x, y, 16, 36, 92, 36, 4.5), WHITE)            # rotor
    c.layer(lambda x, y: sd_segment(x, y, 34, 100, 80, 100, 4), WHITE)            # skid
    c.layer(lambda x, y: sd_segment(x, y, 44, 90, 40, 100, 3), WHITE)
    c.layer(lambda x, y: sd_segment(x, y, 68, 90, 72, 100, 3), WHITE)
    c.layer(lambda x, y: sd_round_box(x, y, 44, 64, 12, 9, 8), SKY_BOTTOM)        # window
    c.save("Customize")


def leaderboard_icon():
    c = Canvas(128, 128)
    c.layer(lambda x, y: sd_round_box(x, y, 64, 74, 16, 34, 5), WHITE)
    c.layer(lambda x, y: sd_round_box(x, y, 30, 86, 15, 22, 5), WHITE, 0.85)
    c.layer(lambda x, y: sd_round_box(x, y, 98, 92, 15, 16, 5), WHITE, 0.75)
    star = star_points(64, 22, 15, 6.5)
    c.layer(lambda x, y: sd_polygon(x, y, star), GOLD)
    c.save("Leaderboard")


def star_points(cx, cy, outer, inner):
    pts = []
    for k in range(10):
        r = outer if k % 2 == 0 else inner
        a = -math.pi / 2 + k * math.pi / 5
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star():
    c = Canvas(128, 128)
    pts = star_points(64, 68, 58, 25)
    c.layer(lambda x, y: sd_polygon(x, y, pts) - 2.0, (0xB0, 0x6A, 0x10), 1.0)
    c.layer(lambda x, y: sd_polygon(x, y, pts) + 2.0, vertical((0xFF, 0xE8, 0x7A), (0xFF, 0xB0, 0x2E), 10, 120))
    c.layer(lambda x, y: sd_circle(x, y, 52, 48, 10), WHITE, 0.35, aa=5.0)
    c.save("Star")


def pause_icon():
    c = Canvas(128, 128)
    c.layer(lambda x, y: sd_round_box(x, y, 44, 64, 13, 40, 6), WHITE)
    c.layer(lambda x, y: sd_round_box(x, y, 84, 64, 13, 40, 6), WHITE)
    c.save("Pause")


def play_icon():
    c = Canvas(128, 128)
    tri = [(40, 22), (106, 64), (40, 106)]
    c.layer(lambda x, y: sd_polygon(x, y, tri) - 6.0, WHITE)
    c.save("Play")


def video_icon():
    c = Canvas(128, 128)
    c.layer(lambda x, y: sd_round_box(x, y, 52, 64, 38, 30, 10), WHITE)
    c.layer(lambda x, y: sd_polygon(x, y, [(92, 52), (120, 36), (120, 92), (92, 76)]) - 3.0, WHITE)
    c.layer(lambda x, y: sd_polygon(x, y, [(42, 48), (66, 64), (42, 80)]) - 2.0, SKY_BOTTOM)
    c.save("Video")


def ring():
    """The revive countdown: a thick ring, white so it takes its image colour."""
    c = Canvas(256, 256)
    c.layer(lambda x, y: sd_ring(x, y, 128, 128, 112, 26), WHITE)
    c.save("ReviveRing")


def glow():
    c = Canvas(128, 128)
    def soft(x, y):
        return math.hypot(x - 64, y - 64) - 10.0
    c.layer(soft, WHITE, 1.0, aa=100.0)
    c.save("Glow")


def marks():
    c = Canvas(96, 96)
    c.layer(lambda x, y: sd_segment(x, y, 22, 50, 40, 68, 7), WHITE)
    c.layer(lambda x, y: sd_segment(x, y, 40, 68, 76, 28, 7), WHITE)
    c.save("Check")
    c = Canvas(96, 96)
    c.layer(lambda x, y: sd_segment(x, y, 26, 26, 70, 70, 7), WHITE)
    c.layer(lambda x, y: sd_segment(x, y, 70, 26, 26, 70, 7), WHITE)
    c.save("Cross")


def row_bar():
    """A leaderboard row's backing: a white rounded bar that takes its image colour; sliced at 24."""
    c = Canvas(96, 64)
    c.layer(lambda x, y: sd_round_box(x, y, 48, 32, 47, 31, 22), WHITE)
    c.save("RowBar")


def back_icon():
    """An arrow pointing left, for leaving a screen the way it was entered, and its mirror
    for paging on."""
    c = Canvas(96, 96)
    c.layer(lambda x, y: sd_segment(x, y, 24, 48, 74, 48, 7), WHITE)
    c.layer(lambda x, y: sd_segment(x, y, 24, 48, 46, 26, 7), WHITE)
    c.layer(lambda x, y: sd_segment(x, y, 24, 48, 46, 70, 7), WHITE)
    c.save("Back")
    c = Canvas(96, 96)
    c.layer(lambda x, y: sd_segment(x, y, 72, 48, 22, 48, 7), WHITE)
    c.layer(lambda x, y: sd_segment(x, y, 72, 48, 50, 26, 7), WHITE)
    c.layer(lambda x, y: sd_segment(x, y, 72, 48, 50, 70, 7), WHITE)
    c.save("Forward")


def edit_icon():
    """A pencil at a slant, for changing a name: body, a gap, the cap, and the tip."""
    c = Canvas(96, 96)
    c.layer(lambda x, y: sd_segment(x, y, 34, 62, 62, 34, 9), WHITE)
    c.layer(lambda x, y: sd_segment(x, y, 68, 28, 74, 22, 9), WHITE)
    c.layer(lambda x, y: sd_polygon(x, y, [(18, 78), (22, 60), (36, 74)]) - 1.0, WHITE)
    c.save("Edit")


def main():
    os.makedirs(OUT, exist_ok=True)
    panel()
    frame()
    button("ButtonAmber", AMBER_TOP, AMBER_BOTTOM, AMBER_LIP)
    button("ButtonMint", MINT_TOP, MINT_BOTTOM, MINT_LIP)
    button("ButtonGrey", GREY_TOP, GREY_BOTTOM, GREY_LIP)
    round_button("RoundSky", SKY_TOP, SKY_BOTTOM, SKY_LIP)
    round_button("RoundAmber", AMBER_TOP, AMBER_BOTTOM, AMBER_LIP)
    round_button("RoundMint", MINT_TOP, MINT_BOTTOM, MINT_LIP)
    pill()
    gem()
    sound_icons()
    helicopter_icon()
    leaderboard_icon()
    star()
    pause_icon()
    play_icon()
    video_icon()
    ring()
    glow()
    marks()
    row_bar()
    back_icon()
    edit_icon()
    return 0


if __name__ == "__main__":
    sys.exit(main())
