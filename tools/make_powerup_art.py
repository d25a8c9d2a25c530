#!/usr/bin/env python3
"""Draws the power-up parts.

Run from anywhere: python3 tools/make_powerup_art.py
Pictures go to assets/sprites (powerup_*.png, walker_*.png). The output is deterministic. The
templates that use them (assets/templates/PowerUp_*.json, Walker3D.json) are edited by hand.

Hulls are drawn in light greys so that a power-up's hull material tints them in its own colour.
An item is shown a quarter turn about x, which a side view draws upside down: every item picture
is the same when turned half-way round.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from canvas import Canvas, hexcolor, mix  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
SPRITES = os.path.join(ROOT, "sprites")

WHITE = hexcolor("ffffff")
PALE = hexcolor("e8eef5")
GREY = hexcolor("aab4c0")
DARK = hexcolor("5d6673")
INK = hexcolor("2b1d2e")


def save(canvas, name):
    canvas.save(os.path.join(SPRITES, name + ".png"))


def outer_hull():
    # A ring of eight plates with notches between them: its turning shows.
    c = Canvas(128, 128)
    cx = cy = 64
    c.ring(cx, cy, 56, 10, DARK)
    c.ring(cx, cy, 56, 7, PALE)
    for k in range(8):
        a = k * math.pi / 4
        x, y = cx + 56 * math.cos(a), cy + 56 * math.sin(a)
        c.circle(x, y, 7.5, DARK)
        c.circle(x, y, 5.5, WHITE)
    for k in range(8):
        a = (k + 0.5) * math.pi / 4
        c.line(cx + 47 * math.cos(a), cy + 47 * math.sin(a), cx + 53 * math.cos(a), cy + 53 * math.sin(a), 2.2, GREY)
    save(c, "powerup_hull_outer")


def inner_hull():
    # Three arcs of a thinner ring, so it turns visibly against the outer one.
    c = Canvas(96, 96)
    cx = cy = 48
    for k in range(3):
        a0 = k * 2 * math.pi / 3
        steps = 24
        for i in range(steps):
            t0 = a0 + i / steps * 1.6
            t1 = a0 + (i + 1) / steps * 1.6
            c.line(cx + 36 * math.cos(t0), cy + 36 * math.sin(t0), cx + 36 * math.cos(t1), cy + 36 * math.sin(t1),
                   5.0, GREY)
            c.line(cx + 36 * math.cos(t0), cy + 36 * math.sin(t0), cx + 36 * math.cos(t1), cy + 36 * math.sin(t1),
                   2.6, WHITE)
    save(c, "powerup_hull_inner")


def gem():
    c = Canvas(64, 64)
    c.polygon([(32, 4), (58, 32), (32, 60), (6, 32)], hexcolor("1b4f9c"))
    c.polygon([(32, 9), (53, 32), (32, 55), (11, 32)], hexcolor("3aa0ff"))
    c.polygon([(32, 9), (53, 32), (32, 32)], hexcolor("8fd0ff"))
    c.polygon([(32, 55), (11, 32), (32, 32)], hexcolor("8fd0ff"))
    c.circle(32, 32, 5, hexcolor("ffffff", 0.9))
    save(c, "powerup_item_gem")


def star():
    c = Canvas(64, 64)
    pts, pts_in = [], []
    for k in range(8):
        a = k * math.pi / 4
        r = 29 if k % 2 == 0 else 11
        pts.append((32 + r * math.cos(a), 32 + r * math.sin(a)))
        r2 = 24 if k % 2 == 0 else 8
        pts_in.append((32 + r2 * math.cos(a), 32 + r2 * math.sin(a)))
    c.polygon(pts, hexcolor("b7791f"))
    c.polygon(pts_in, hexcolor("ffd34a"))
    c.circle(32, 32, 6, hexcolor("fff6c8"))
    save(c, "powerup_item_star")


def cross():
    c = Canvas(64, 64)
    c.rrect(22, 4, 20, 56, 5, hexcolor("8a1020"))
    c.rrect(4, 22, 56, 20, 5, hexcolor("8a1020"))
    c.rrect(25, 7, 14, 50, 4, hexcolor("ff4a5a"))
    c.rrect(7, 25, 50, 14, 4, hexcolor("ff4a5a"))
    c.circle(32, 32, 5, hexcolor("ffd0d6"))
    save(c, "powerup_item_cross")


def orb():
    c = Canvas(64, 64)
    c.circle(32, 32, 27, hexcolor("4b1f7a"))
    c.circle(32, 32, 23, hexcolor("9b4dff"))
    c.ring(32, 32, 15, 3, hexcolor("e2c8ff"))
    c.circle(32, 32, 5, WHITE)
    save(c, "powerup_item_orb")


def sparkle():
    c = Canvas(128, 128)
    for k in range(12):
        a = k * math.pi / 6
        r = 50 if k % 2 == 0 else 42
        size = 4.5 if k % 2 == 0 else 3
        c.circle(64 + r * math.cos(a), 64 + r * math.sin(a), size, hexcolor("ffffff", 0.85))
    save(c, "powerup_effect_sparkle")


def splash():
    c = Canvas(64, 64)
    blue, pale = hexcolor("3aa7e8", 0.95), hexcolor("bfe6ff")
    for dx, dy, r in ((0, 8, 9), (-16, 2, 6), (16, 2, 6), (-9, -12, 5), (9, -12, 5), (0, -20, 4)):
        c.circle(32 + dx, 36 + dy, r, blue)
        c.circle(32 + dx - r * 0.3, 36 + dy - r * 0.3, r * 0.35, pale)
    save(c, "walker_splash")


def hit():
    c = Canvas(64, 64)
    pts, inner = [], []
    for k in range(16):
        a = k * math.pi / 8
        r = 30 if k % 2 == 0 else 14
        pts.append((32 + r * math.cos(a), 32 + r * math.sin(a)))
        inner.append((32 + r * 0.6 * math.cos(a), 32 + r * 0.6 * math.sin(a)))
    c.polygon(pts, hexcolor("e8383d"))
    c.polygon(inner, hexcolor("ffd34a"))
    save(c, "walker_hit")


def walker():
    """The walker of the 3D pen: the hopper's cousin in blue with a little antenna instead of a
    sprout, on the hopper's sheet layout (walker.png: idle 0-3, walk 4-9, jump 10-11), so the
    same clips play; and the pen it walks in: fence posts (pen_post.png) and a floor of turf
    (pen_floor.png)."""
    import make_sprites as spr
    saved = {k: getattr(spr, k) for k in ("BODY", "BODY_LIGHT", "BODY_DARK", "LEAF", "LEAF_DARK", "CHEEK")}
    spr.BODY, spr.BODY_LIGHT, spr.BODY_DARK = hexcolor("5a8cf0"), hexcolor("a8c8ff"), hexcolor("3a5cc0")
    spr.LEAF, spr.LEAF_DARK, spr.CHEEK = hexcolor("ffd34a"), hexcolor("c89a20"), hexcolor("ff8ac0", 0.5)
    try:
        size = 64
        frames = [dict(squash=0.05 * math.sin(i / 4 * 2 * math.pi), blink=(i == 3)) for i in range(4)]
        for i in range(6):
            ph = i / 6 * 2 * math.pi
            frames.append(dict(squash=0.06 * math.cos(2 * ph), bob=2.5 * abs(math.sin(ph)),
                               left_foot=max(0.0, 4 * math.sin(ph)), right_foot=max(0.0, -4 * math.sin(ph)),
                               look=1.0))
        frames += [dict(squash=-0.18, bob=2, feet_tucked=True, look=1.0), dict(squash=0.1, bob=1, left_foot=1, right_foot=1)]
        sheet = Canvas(size * len(frames), size)
        for i, f in enumerate(frames):
            spr.creature(sheet, i * size, 0, size, top="antenna", **f)
        save(sheet, "walker")
    finally:
        for k, v in saved.items():
            setattr(spr, k, v)

    wood, dark, light = hexcolor("b07a44"), hexcolor("6e4424"), hexcolor("d8a066")
    c = Canvas(64, 192)
    c.rrect(8, 10, 48, 180, 8, INK)
    c.rrect(11, 13, 42, 174, 6, wood)
    c.polygon([(8, 18), (32, 2), (56, 18)], INK)
    c.polygon([(12, 17), (32, 6), (52, 17)], light)
    for y in (40, 96, 150):  # grain and nails
        c.line(18, y, 46, y + 6, 1.4, dark)
        c.circle(32, y + 22, 2.2, dark)
    c.line(16, 24, 16, 180, 2.0, light)
    save(c, "pen_post")

    c = Canvas(640, 64)
    c.rect(0, 10, 640, 54, hexcolor("7a5236"))
    for i in range(40):
        x = (i * 97) % 640
        y = 24 + (i * 37) % 36
        c.circle(x, y, 2 + (i % 3), hexcolor("95684a"))
    c.rect(0, 0, 640, 14, hexcolor("58c44a"))
    c.rect(0, 12, 640, 4, hexcolor("2f8a3a"))
    for x in range(0, 640, 16):
        c.polygon([(x, 2), (x + 8, -4), (x + 16, 2)], hexcolor("58c44a"))
    save(c, "pen_floor")


def main():
    walker()
    outer_hull()
    inner_hull()
    gem()
    star()
    cross()
    orb()
    sparkle()
    splash()
    hit()


if __name__ == "__main__":
    main()
