#!/usr/bin/env python3
"""Draws the enemies, attackers, projectiles and their effects into assets/sprites.

Pictures face +x (the game mirrors them when an enemy turns), 64 pixels per world unit.
Run from anywhere: python3 tools/make_enemy_art.py  (deterministic: same script, same files)
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from canvas import Canvas, hexcolor  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sprites")

INK = hexcolor("2b1d2e")
WHITE = hexcolor("ffffff")
SHELL = hexcolor("7b4bd1")
SHELL_LIGHT = hexcolor("a98af0")
SHELL_DARK = hexcolor("4f2b94")
SNAIL = hexcolor("e0c05a")
SNAIL_DARK = hexcolor("a68334")
MUSH = hexcolor("e8383d")
MUSH_DARK = hexcolor("a31d2c")
STEM = hexcolor("f6e6c8")
LEAF = hexcolor("58c44a")
LEAF_DARK = hexcolor("2f8a3a")
PETAL = hexcolor("ff6fb1")
PETAL_DARK = hexcolor("c43f80")
GOLD = hexcolor("ffd34a")
METAL = hexcolor("c9d2dc")
METAL_DARK = hexcolor("6c7a89")
IRON = hexcolor("3b4048")
IRON_LIGHT = hexcolor("6a717c")
WOOD = hexcolor("c7894b")
WOOD_DARK = hexcolor("8a5528")
FLAME = hexcolor("ff9b2e")
FLAME_HOT = hexcolor("ffe45c")
SMOKE = hexcolor("6c6470", 0.8)
DUST = hexcolor("d9c29a", 0.9)
DUST_DARK = hexcolor("a8906a", 0.9)


def save(c, name):
    c.save(os.path.join(OUT, name + ".png"))


def eye(c, x, y, r, look=0.35):
    c.circle(x, y, r + 1.5, INK)
    c.circle(x, y, r, WHITE)
    c.circle(x + r * look, y, r * 0.5, INK)
    c.circle(x + r * look - r * 0.15, y - r * 0.2, r * 0.16, WHITE)


def beetle():
    """The patrolling enemy: a round purple beetle with little legs."""
    c = Canvas(64, 64)
    for i, lx in enumerate((18, 30, 42)):
        c.line(lx, 46, lx - 3 + i * 1.5, 58, 4.5, INK)
    c.ellipse(30, 38, 25, 18, INK)
    c.ellipse(30, 38, 22, 15, SHELL)
    c.ellipse(26, 32, 14, 7, SHELL_LIGHT)
    c.line(30, 22, 30, 52, 2.5, SHELL_DARK)
    c.circle(50, 40, 11, INK)
    c.circle(50, 40, 8.5, SHELL_DARK)
    eye(c, 53, 37, 4.5)
    c.line(54, 30, 60, 20, 2.5, INK)
    c.circle(60, 20, 2.5, INK)
    save(c, "enemy_beetle")


def snail():
    """The walking enemy: a grumpy mushroom on feet."""
    c = Canvas(64, 64)
    c.ellipse(24, 58, 8, 4.5, INK)
    c.ellipse(42, 58, 8, 4.5, INK)
    c.rrect(20, 30, 26, 26, 8, INK)
    c.rrect(22.5, 32, 21, 22, 6, STEM)
    eye(c, 38, 41, 4)
    c.line(34, 35, 42, 37, 2.5, INK)  # a frown of a brow
    c.ellipse(32, 24, 29, 17, INK)
    c.ellipse(32, 24, 26, 14.5, MUSH)
    c.ellipse(32, 30, 24, 6, MUSH_DARK)
    for (x, y, r) in ((20, 18, 4.5), (35, 13, 3.5), (46, 22, 4), (28, 26, 2.5)):
        c.circle(x, y, r, WHITE)
    save(c, "enemy_walker")


def flower():
    """The stationary attacker's stem and leaves, and its snapping blossom (the attack)."""
    c = Canvas(64, 96)
    c.line(32, 40, 32, 94, 6, LEAF_DARK)
    c.polygon([(32, 70), (10, 58), (6, 66), (30, 78)], LEAF)
    c.polygon([(32, 62), (56, 50), (60, 58), (34, 70)], LEAF)
    c.rrect(16, 86, 32, 10, 4, hexcolor("7a4527"))
    c.circle(32, 34, 14, INK)
    c.circle(32, 34, 11, PETAL_DARK)
    c.circle(32, 34, 5, GOLD)
    save(c, "flower_stem")

    c = Canvas(96, 96)
    for k in range(8):
        a = k * math.pi / 4
        x, y = 48 + math.cos(a) * 26, 48 + math.sin(a) * 26
        c.polygon([(48 + math.cos(a - 0.35) * 12, 48 + math.sin(a - 0.35) * 12),
                   (x + math.cos(a) * 16, y + math.sin(a) * 16),
                   (48 + math.cos(a + 0.35) * 12, 48 + math.sin(a + 0.35) * 12)], INK)
        c.ellipse(x, y, 13, 13, PETAL)
    c.circle(48, 48, 22, INK)
    c.circle(48, 48, 19, PETAL_DARK)
    # jaws with teeth
    c.ellipse(48, 52, 15, 9, INK)
    for i in range(5):
        tx = 38 + i * 5
        c.polygon([(tx - 2.5, 45), (tx + 2.5, 45), (tx, 51)], WHITE)
    eye(c, 40, 38, 4, look=0.2)
    eye(c, 56, 38, 4, look=0.2)
    save(c, "flower_attack")


def bomb():
    c = Canvas(64, 64)
    c.circle(30, 36, 22, INK)
    c.circle(30, 36, 19, IRON)
    c.circle(23, 29, 7, IRON_LIGHT)
    c.rrect(38, 10, 12, 12, 3, INK)
    c.rrect(40, 12, 8, 8, 2, METAL_DARK)
    c.line(46, 12, 54, 4, 3, WOOD_DARK)
    c.circle(56, 4, 4, FLAME)
    c.circle(56, 4, 2, FLAME_HOT)
    save(c, "bomb")


def missile():
    """A missile, nose to +x."""
    c = Canvas(96, 48)
    c.polygon([(18, 24), (6, 8), (26, 14)], INK)
    c.polygon([(18, 24), (6, 40), (26, 34)], INK)
    c.polygon([(19, 22), (9, 11), (25, 16)], MUSH)
    c.polygon([(19, 26), (9, 37), (25, 32)], MUSH)
    c.rrect(14, 13, 62, 22, 10, INK)
    c.rrect(16, 15.5, 58, 17, 8, METAL)
    c.rect(22, 15.5, 6, 17, MUSH)
    c.polygon([(72, 13), (92, 24), (72, 35)], INK)
    c.polygon([(72, 16), (88, 24), (72, 32)], MUSH)
    c.ellipse(44, 19, 20, 2.5, WHITE)
    c.circle(8, 24, 6, FLAME)
    c.circle(9, 24, 3, FLAME_HOT)
    save(c, "missile")


def barrel():
    """A rolling barrel seen from its end, so rolling turns it."""
    c = Canvas(64, 64)
    c.circle(32, 32, 30, INK)
    c.circle(32, 32, 27, WOOD)
    c.ring(32, 32, 21, 3, WOOD_DARK)
    c.ring(32, 32, 12, 3, WOOD_DARK)
    for k in range(4):
        a = k * math.pi / 4 + 0.2
        c.line(32 - math.cos(a) * 26, 32 - math.sin(a) * 26, 32 + math.cos(a) * 26, 32 + math.sin(a) * 26,
               2, WOOD_DARK)
    c.ring(32, 32, 27, 3, METAL_DARK)
    c.circle(32, 32, 5, IRON)
    save(c, "barrel")


def launcher():
    """A cannon, muzzle to +x, on a wooden block: the bomb and missile launchers."""
    c = Canvas(96, 64)
    c.rrect(8, 36, 56, 26, 5, INK)
    c.rrect(11, 39, 50, 20, 3, WOOD)
    c.line(11, 49, 61, 49, 2, WOOD_DARK)
    c.rrect(20, 10, 68, 30, 12, INK)
    c.rrect(23, 13, 62, 24, 10, IRON)
    c.rrect(78, 8, 16, 34, 5, INK)
    c.rrect(80, 11, 12, 28, 4, IRON_LIGHT)
    c.ellipse(48, 18, 22, 3, IRON_LIGHT)
    save(c, "launcher")


def chute():
    """The barrel spawner's chute, opening downward and to +x."""
    c = Canvas(96, 96)
    c.rrect(4, 4, 88, 44, 10, INK)
    c.rrect(8, 8, 80, 36, 8, WOOD)
    for x in (24, 44, 64):
        c.line(x, 8, x, 44, 2.5, WOOD_DARK)
    c.rrect(56, 40, 34, 52, 8, INK)
    c.rrect(60, 44, 26, 44, 6, IRON)
    c.rect(60, 80, 26, 8, IRON_LIGHT)
    save(c, "barrel_chute")


def arena_end():
    """The pit where barrels end: a dark hole with a striped rim."""
    c = Canvas(128, 64)
    c.ellipse(64, 40, 60, 20, INK)
    c.ellipse(64, 42, 54, 15, hexcolor("120b14"))
    for i in range(8):
        x0 = 8 + i * 14
        c.polygon([(x0, 22), (x0 + 7, 22), (x0 + 3, 30), (x0 - 4, 30)], GOLD if i % 2 == 0 else INK)
    save(c, "arena_end")


def explosion():
    """A 4-frame burst: flash, fireball, smoke, puff."""
    frames = 4
    c = Canvas(96 * frames, 96)
    for f in range(frames):
        ox = f * 96 + 48
        t = f / (frames - 1)
        r = 18 + 22 * t
        if f < 3:
            for k in range(10):
                a = k * math.pi / 5 + f * 0.3
                rr = r * (1.15 if k % 2 == 0 else 0.9)
                c.circle(ox + math.cos(a) * r * 0.55, 48 + math.sin(a) * r * 0.55, rr * 0.5,
                         FLAME if f < 2 else SMOKE)
            c.circle(ox, 48, r * 0.7, FLAME_HOT if f == 0 else FLAME if f == 1 else SMOKE)
            if f < 2:
                c.circle(ox, 48, r * 0.4, WHITE if f == 0 else FLAME_HOT)
        else:
            for k in range(6):
                a = k * math.pi / 3
                c.circle(ox + math.cos(a) * 22, 48 + math.sin(a) * 22, 9, hexcolor("8a8390", 0.5))
    save(c, "explosion")


def dust():
    c = Canvas(32, 32)
    c.circle(12, 20, 9, DUST_DARK)
    c.circle(20, 18, 8, DUST)
    c.circle(14, 14, 6, DUST)
    save(c, "enemy_dust")


def main():
    os.makedirs(OUT, exist_ok=True)
    beetle()
    snail()
    flower()
    bomb()
    missile()
    barrel()
    launcher()
    chute()
    arena_end()
    explosion()
    dust()


if __name__ == "__main__":
    main()
