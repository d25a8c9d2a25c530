#!/usr/bin/env python3
"""Draws the pictures of the traps, props and pushable boxes into assets/sprites.

Run from anywhere: python3 tools/make_trap_art.py
Deterministic like make_sprites.py, whose palette and canvas it shares. Pictures are drawn at
64 pixels per world unit; the sizes below are what the templates give their sprites.

  trap_arm.png      a swinging arm: a ring at the top (the pivot), a rod, a spiked ball (1 x 4.5)
  trap_mount.png    the bracket the arm hangs from (1.5 x 0.5)
  seesaw_plank.png  the swing's plank (4 x 0.4)
  seesaw_stand.png  the trestle under it (1.2 x 1)
  saw.png           a saw blade (1.25 x 1.25)
  saw_post.png      the post a spinning saw is bolted to (0.3 x 2)
  coin.png          a star coin, the spinning decoration (0.6 x 0.6)
  crate.png         a light crate, locked until grabbed (1 x 1)
  crate_heavy.png   a heavy iron-banded crate (1 x 1)
  button_grab.png   the on-screen grab button (a hand), like the other round buttons
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from canvas import Canvas, hexcolor  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sprites")

INK = hexcolor("2b1d2e")
WOOD = hexcolor("c7894b")
WOOD_LIGHT = hexcolor("e0a868")
WOOD_DARK = hexcolor("8a5528")
METAL = hexcolor("c9d2dc")
METAL_LIGHT = hexcolor("eef2f6")
METAL_DARK = hexcolor("6c7a89")
IRON = hexcolor("4a525c")
RED = hexcolor("e8383d")
RED_DARK = hexcolor("a31d2c")
GOLD = hexcolor("ffd34a")
GOLD_DARK = hexcolor("d99a1e")
GOLD_LIGHT = hexcolor("fff0a8")
WHITE = hexcolor("ffffff")


def save(canvas, name):
    canvas.save(os.path.join(OUT, name + ".png"))


def star_points(cx, cy, outer, inner, n=5, turn=-math.pi / 2):
    pts = []
    for i in range(2 * n):
        r = outer if i % 2 == 0 else inner
        a = turn + i * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


# --- the swinging arm ------------------------------------------------------------------

def arm():
    w, h = 64, 288  # 1 x 4.5 units; the pivot ring is centred 16 px from the top
    c = Canvas(w, h)
    cx = w / 2
    # rod
    c.line(cx, 16, cx, h - 52, 9, INK)
    c.line(cx, 16, cx, h - 52, 5, METAL_DARK)
    c.line(cx - 1, 18, cx - 1, h - 54, 1.5, METAL)
    # pivot ring
    c.circle(cx, 16, 13, INK)
    c.circle(cx, 16, 10, METAL)
    c.circle(cx, 16, 4, INK)
    # spiked ball
    by = h - 30
    for i in range(8):
        a = i * math.pi / 4
        tip = (cx + 29 * math.cos(a), by + 29 * math.sin(a))
        l = (cx + 14 * math.cos(a - 0.35), by + 14 * math.sin(a - 0.35))
        r = (cx + 14 * math.cos(a + 0.35), by + 14 * math.sin(a + 0.35))
        c.polygon([tip, l, r], INK)
        tip2 = (cx + 26 * math.cos(a), by + 26 * math.sin(a))
        c.polygon([tip2, l, r], METAL)
    c.circle(cx, by, 19, INK)
    c.circle(cx, by, 16, RED)
    c.circle(cx - 5, by - 5, 6, hexcolor("ff8a8e"))
    save(c, "trap_arm")


def mount():
    c = Canvas(96, 32)
    c.rrect(2, 4, 92, 24, 6, INK)
    c.rrect(5, 7, 86, 18, 4, WOOD_DARK)
    c.rrect(5, 7, 86, 8, 4, WOOD)
    for x in (16, 80):
        c.circle(x, 16, 4, INK)
        c.circle(x, 16, 2.5, METAL)
    save(c, "trap_mount")


# --- the swing (a seesaw plank on a trestle) --------------------------------------------

def seesaw():
    c = Canvas(256, 26)
    c.rrect(1, 1, 254, 24, 6, INK)
    c.rrect(4, 4, 248, 18, 4, WOOD)
    c.rrect(4, 4, 248, 6, 3, WOOD_LIGHT)
    for x in range(36, 256, 46):
        c.line(x, 5, x, 21, 2, WOOD_DARK)
    for x in (10, 246):
        c.circle(x, 13, 3, INK)
    c.circle(128, 13, 6, INK)
    c.circle(128, 13, 3.5, METAL)
    save(c, "seesaw_plank")

    s = Canvas(77, 64)
    s.polygon([(38.5, 4), (72, 62), (5, 62)], INK)
    s.polygon([(38.5, 11), (66, 59), (11, 59)], WOOD_DARK)
    s.polygon([(38.5, 11), (52, 35), (25, 35)], WOOD)
    s.circle(38.5, 9, 7, INK)
    s.circle(38.5, 9, 4.5, METAL)
    save(s, "seesaw_stand")


# --- saws -----------------------------------------------------------------------------------

def saw():
    n = 80
    c = Canvas(n, n)
    cx = cy = n / 2
    teeth = 16
    outline, blade = [], []
    for i in range(teeth):
        a0 = 2 * math.pi * i / teeth
        a1 = a0 + 2 * math.pi / teeth * 0.75
        outline += [(cx + 39 * math.cos(a0), cy + 39 * math.sin(a0)), (cx + 30 * math.cos(a1), cy + 30 * math.sin(a1))]
        blade += [(cx + 36 * math.cos(a0), cy + 36 * math.sin(a0)), (cx + 28 * math.cos(a1), cy + 28 * math.sin(a1))]
    c.polygon(outline, INK)
    c.polygon(blade, METAL)
    c.circle(cx, cy, 27, METAL_LIGHT)
    c.ring(cx, cy, 21, 2, METAL_DARK)
    for i in range(3):  # the cut-outs show the blade turning
        a = 2 * math.pi * i / 3
        c.circle(cx + 14 * math.cos(a), cy + 14 * math.sin(a), 4.5, METAL_DARK)
    c.circle(cx, cy, 8, INK)
    c.circle(cx, cy, 5, RED)
    save(c, "saw")

    p = Canvas(20, 128)
    p.rrect(2, 0, 16, 128, 4, INK)
    p.rrect(5, 2, 10, 124, 3, IRON)
    p.rrect(5, 2, 4, 124, 2, METAL_DARK)
    save(p, "saw_post")


# --- the spinning coin ----------------------------------------------------------------------

def coin():
    c = Canvas(48, 48)
    c.circle(24, 24, 22, INK)
    c.circle(24, 24, 19.5, GOLD_DARK)
    c.circle(24, 24, 16.5, GOLD)
    c.polygon(star_points(24, 25, 12, 5), GOLD_DARK)
    c.polygon(star_points(24, 24, 11, 4.6), GOLD_LIGHT)
    c.ellipse(16, 14, 4, 2.5, hexcolor("ffffff", 0.6))
    save(c, "coin")


# --- pushable boxes ----------------------------------------------------------------------------

def crates():
    c = Canvas(64, 64)
    c.rrect(1, 1, 62, 62, 5, INK)
    c.rrect(4, 4, 56, 56, 3, WOOD)
    c.rrect(4, 4, 56, 8, 3, WOOD_LIGHT)
    c.rect(10, 10, 44, 44, WOOD_DARK)
    c.rect(13, 13, 38, 38, WOOD)
    c.line(14, 14, 50, 50, 7, WOOD_DARK)
    c.line(14, 14, 50, 50, 4, WOOD_LIGHT)
    for x, y in ((8, 8), (56, 8), (8, 56), (56, 56)):
        c.circle(x, y, 2.2, INK)
    save(c, "crate")

    h = Canvas(64, 64)
    h.rrect(1, 1, 62, 62, 5, INK)
    h.rrect(4, 4, 56, 56, 3, WOOD_DARK)
    h.rect(4, 14, 56, 4, WOOD)
    h.rect(4, 30, 56, 4, WOOD)
    h.rect(4, 46, 56, 4, WOOD)
    for y in (6, 52):  # iron bands
        h.rect(3, y, 58, 7, INK)
        h.rect(3, y + 1.5, 58, 4, IRON)
        for x in range(10, 60, 12):
            h.circle(x, y + 3.5, 1.8, METAL)
    h.rect(28, 3, 8, 58, INK)
    h.rect(29.5, 3, 5, 58, IRON)
    save(h, "crate_heavy")


# --- the on-screen grab button ---------------------------------------------------------------

def grab_button():
    c = Canvas(128, 128)
    c.circle(64, 66, 58, hexcolor("000000", 0.25))
    c.circle(64, 62, 58, hexcolor("ffffff", 0.35))
    c.circle(64, 62, 52, hexcolor("2b1d2e", 0.45))
    hand = hexcolor("ffffff", 0.92)
    c.rrect(40, 56, 44, 36, 12, hand)              # palm
    for i, top in enumerate((34, 28, 30, 38)):     # fingers
        x = 42 + i * 11
        c.rrect(x, top, 9, 40, 4.5, hand)
    c.line(40, 72, 28, 56, 10, hand)               # thumb
    c.polygon([(92, 60), (104, 62), (92, 72)], hand)  # a box edge being gripped
    save(c, "button_grab")


def main():
    os.makedirs(OUT, exist_ok=True)
    arm()
    mount()
    seesaw()
    saw()
    coin()
    crates()
    grab_button()


if __name__ == "__main__":
    main()
