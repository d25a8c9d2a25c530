#!/usr/bin/env python3
"""Draws the planks of the platforms that move, sink, fall and break into assets/sprites.

Run from anywhere: python3 tools/make_platform_art.py
Deterministic: the PNGs change only when this script does. 64 pixels per world unit; every
plank is 3 x 0.5 units (192 x 32 pixels), the broken pieces 1 x 0.5.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from canvas import Canvas, hexcolor  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sprites")

# The game's palette (tools/make_sprites.py) and a few plank colours of our own.
INK = hexcolor("2b1d2e")
WOOD = hexcolor("c7894b")
WOOD_DARK = hexcolor("8a5528")
WOOD_LIGHT = hexcolor("e0aa6e")
METAL = hexcolor("c9d2dc")
METAL_DARK = hexcolor("6c7a89")
METAL_LIGHT = hexcolor("eef2f6")
STONE = hexcolor("b7a99a")
STONE_DARK = hexcolor("75675b")
STONE_LIGHT = hexcolor("d8ccbf")
MOSS = hexcolor("6fd34f")
WARN = hexcolor("ffd34a")
RED = hexcolor("e8383d")
FLOAT = hexcolor("3aa7e8")
FLOAT_DARK = hexcolor("1f6fb8")

W, H = 192, 32


def save(canvas, name):
    canvas.save(os.path.join(OUT, name + ".png"))


def moving_plank():
    """A steel girder plank with rivets and a pair of arrows: it travels."""
    c = Canvas(W, H)
    c.rrect(1, 2, W - 2, H - 4, 6, INK)
    c.rrect(3, 4, W - 6, H - 8, 5, METAL_DARK)
    c.rrect(4, 5, W - 8, 10, 4, METAL)
    c.line(10, 7, W - 10, 7, 1.5, METAL_LIGHT)
    for x in range(14, W - 8, 24):
        c.circle(x, 21, 2.2, INK)
        c.circle(x - 0.5, 20.5, 1.1, METAL_LIGHT)
    for cx, d in ((W / 2 - 20, -1), (W / 2 + 20, 1)):
        c.polygon([(cx, 13), (cx, 25), (cx + 9 * d, 19)], WARN)
    return c


def falling_plank():
    """A wooden plank hanging by two short ropes, with a warning stripe: it drops."""
    c = Canvas(W, H)
    c.rrect(1, 6, W - 2, H - 8, 5, WOOD_DARK)
    c.rrect(3, 7, W - 6, H - 12, 4, WOOD)
    for x in (64, 128):
        c.line(x, 8, x, H - 7, 1.6, WOOD_DARK)
    c.line(8, 11, 56, 11, 1.2, WOOD_LIGHT)
    c.line(72, 11, 120, 11, 1.2, WOOD_LIGHT)
    c.line(136, 11, 184, 11, 1.2, WOOD_LIGHT)
    for i in range(6):  # the stripe along the bottom edge
        x = 16 + i * 30
        c.polygon([(x, H - 9), (x + 10, H - 9), (x + 4, H - 4), (x - 6, H - 4)], WARN)
    for x in (20, W - 20):  # the ropes it hangs by
        c.line(x, 0, x, 8, 2.4, WOOD_DARK)
        c.circle(x, 8, 3, WOOD_DARK)
    return c


def stone(c, x, y, w, h, seed):
    c.rrect(x, y, w, h, 4, INK)
    c.rrect(x + 2, y + 2, w - 4, h - 4, 3, STONE)
    c.rrect(x + 3, y + 3, w - 6, 5, 2, STONE_LIGHT)
    rnd = seed
    for _ in range(3):
        rnd = (rnd * 1103515245 + 12345) & 0x7FFFFFFF
        px = x + 6 + rnd % max(1, int(w) - 12)
        rnd = (rnd * 1103515245 + 12345) & 0x7FFFFFFF
        py = y + 10 + rnd % max(1, int(h) - 14)
        c.circle(px, py, 1.6, STONE_DARK)


def crumbling_plank():
    """Three stone slabs with cracks running through them: they will break."""
    c = Canvas(W, H)
    for i in range(3):
        stone(c, i * 64 + 1, 2, 62, H - 4, 7 + i * 13)
    # cracks
    c.line(40, 4, 48, 16, 1.4, INK)
    c.line(48, 16, 44, 27, 1.4, INK)
    c.line(100, 5, 94, 14, 1.4, INK)
    c.line(94, 14, 102, 26, 1.4, INK)
    c.line(160, 4, 166, 18, 1.4, INK)
    for x in (10, 70, 150, 180):  # moss on the top
        c.ellipse(x, 4, 6, 2.5, MOSS)
    return c


def piece(seed):
    """One broken slab, a little off square."""
    c = Canvas(64, 32)
    stone(c, 2, 3, 60, 26, seed)
    c.line(8 + seed % 20, 4, 14 + seed % 20, 20, 1.4, INK)
    return c


def sinking_plank():
    """A plank on two floats: it gives way under a weight and comes back up."""
    c = Canvas(W, H)
    for x in (36, W - 36):
        c.ellipse(x, 23, 22, 8, INK)
        c.ellipse(x, 23, 20, 6.5, FLOAT)
        c.ellipse(x, 25, 18, 4, FLOAT_DARK)
        c.line(x - 14, 21, x + 14, 21, 1.2, hexcolor("ffffff", 0.7))
    c.rrect(1, 2, W - 2, 16, 5, WOOD_DARK)
    c.rrect(3, 3, W - 6, 12, 4, WOOD)
    c.line(8, 7, W - 8, 7, 1.2, WOOD_LIGHT)
    for cx in (W / 2 - 24, W / 2, W / 2 + 24):  # arrows down
        c.polygon([(cx - 5, 6), (cx + 5, 6), (cx, 12)], RED)
    return c


def main():
    os.makedirs(OUT, exist_ok=True)
    save(moving_plank(), "plank_moving")
    save(falling_plank(), "plank_falling")
    save(crumbling_plank(), "plank_crumbling")
    for i in range(3):
        save(piece(5 + i * 17), "plank_piece_%d" % i)
    save(sinking_plank(), "plank_sinking")


if __name__ == "__main__":
    main()
