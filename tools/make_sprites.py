#!/usr/bin/env python3
"""Draws every picture of Skokan into assets/sprites.

Run from anywhere: python3 tools/make_sprites.py
The output is deterministic, so the committed PNGs change only when this script does.
"""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from canvas import Canvas, hexcolor, mix  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sprites")

# One palette for the whole game.
INK = hexcolor("2b1d2e")
BODY = hexcolor("ff8a3d")
BODY_LIGHT = hexcolor("ffc07a")
BODY_DARK = hexcolor("d9602a")
CHEEK = hexcolor("ff5e6c", 0.55)
WHITE = hexcolor("ffffff")
LEAF = hexcolor("58c44a")
LEAF_DARK = hexcolor("2f8a3a")
GRASS = hexcolor("6fd34f")
GRASS_DARK = hexcolor("3f9b3c")
DIRT = hexcolor("a8683c")
DIRT_DARK = hexcolor("7a4527")
DIRT_LIGHT = hexcolor("c98a55")
WOOD = hexcolor("c7894b")
WOOD_DARK = hexcolor("8a5528")
METAL = hexcolor("c9d2dc")
METAL_DARK = hexcolor("6c7a89")
WATER = hexcolor("3aa7e8", 0.85)
WATER_DARK = hexcolor("1f6fb8", 0.9)
WATER_DEEP = hexcolor("2a86cc", 0.88)
RED = hexcolor("e8383d")
RED_DARK = hexcolor("a31d2c")
PANEL = hexcolor("fff4dc")
PANEL_EDGE = hexcolor("8a5528")
BUTTON = hexcolor("4cb84a")
BUTTON_DARK = hexcolor("2d7f33")
GREY = hexcolor("9aa3ab")
GREY_DARK = hexcolor("5d666e")


def save(canvas, name):
    canvas.save(os.path.join(OUT, name + ".png"))


def outlined_circle(c, x, y, r, fill, edge=INK, width=2.5):
    c.circle(x, y, r + width, edge)
    c.circle(x, y, r, fill)


# --- the hopper --------------------------------------------------------------

def creature(c, ox, oy, size, squash=0.0, bob=0.0, left_foot=0.0, right_foot=0.0,
             feet_tucked=False, blink=False, look=0.0, top="sprout"):
    """Draws the round hopper facing right in a size x size cell at (ox, oy).

    squash > 0 flattens the body, < 0 stretches it; the feet offsets lift each foot.
    """
    s = size / 64.0
    cx = ox + 32 * s
    ground = oy + 60 * s
    rx = 21 * s * (1 + squash * 0.5)
    ry = 19 * s * (1 - squash * 0.5)
    cy = ground - 8 * s - ry - bob * s

    # feet behind the body
    for fx, lift in ((-9, left_foot), (9, right_foot)):
        fy = ground - 4 * s - lift * s - (6 * s if feet_tucked else 0)
        c.ellipse(cx + fx * s + 2 * s, fy, 8 * s, 5 * s, INK)
        c.ellipse(cx + fx * s + 2 * s, fy - 0.6 * s, 6 * s, 3.3 * s, BODY_DARK)

    # sprout (or antenna) on the head
    head = top
    top = cy - ry
    if head == "antenna":
        c.line(cx - 1 * s, top + 2 * s, cx + 2 * s, top - 9 * s, 3.6 * s, INK)
        c.line(cx - 1 * s, top + 2 * s, cx + 2 * s, top - 9 * s, 1.6 * s, LEAF_DARK)
        c.circle(cx + 2.5 * s, top - 10.5 * s, 4.2 * s, INK)
        c.circle(cx + 2.5 * s, top - 10.5 * s, 3.0 * s, LEAF)
        c.circle(cx + 1.5 * s, top - 11.5 * s, 1.0 * s, WHITE)
    else:
        c.line(cx - 2 * s, top + 2 * s, cx - 3 * s, top - 6 * s, 4.5 * s, INK)
        c.line(cx - 2 * s, top + 2 * s, cx - 3 * s, top - 6 * s, 2 * s, LEAF_DARK)
        c.polygon([(cx - 3 * s, top - 6 * s), (cx + 7 * s, top - 12 * s), (cx + 4 * s, top - 3 * s)], INK)
        c.polygon([(cx - 1.8 * s, top - 6 * s), (cx + 5.5 * s, top - 10.3 * s), (cx + 3.2 * s, top - 4.2 * s)],
                  LEAF)

    # body with light belly and a soft shade below
    c.ellipse(cx, cy, rx + 2.5 * s, ry + 2.5 * s, INK)

    def body_col(x, y):
        t = max(0.0, min(1.0, (y - (cy - ry)) / (2 * ry)))
        return mix(BODY, BODY_DARK, max(0.0, t - 0.55) * 1.6)

    c.ellipse(cx, cy, rx, ry, body_col)
    c.ellipse(cx + 4 * s, cy + ry * 0.35, rx * 0.55, ry * 0.45, BODY_LIGHT)
    c.ellipse(cx - rx * 0.45, cy - ry * 0.55, 4 * s, 2.5 * s, hexcolor("ffffff", 0.55))

    # eyes look to the right
    ex = cx + 7 * s + look * s
    ey = cy - 4 * s
    for dx in (-5.5, 6.5):
        if blink:
            c.line(ex + dx * s - 3 * s, ey, ex + dx * s + 3 * s, ey, 2.2 * s, INK)
        else:
            c.ellipse(ex + dx * s, ey, 4.4 * s, 5.4 * s, INK)
            c.ellipse(ex + dx * s, ey, 3.2 * s, 4.2 * s, WHITE)
            c.ellipse(ex + dx * s + 1.2 * s, ey + 0.6 * s, 2.0 * s, 2.8 * s, INK)
            c.circle(ex + dx * s + 1.9 * s, ey - 0.9 * s, 0.9 * s, WHITE)
    c.ellipse(ex - 10 * s, ey + 6 * s, 3 * s, 1.8 * s, CHEEK)
    c.ellipse(ex + 11 * s, ey + 6 * s, 2.4 * s, 1.8 * s, CHEEK)
    # smile
    c.line(ex - 1 * s, ey + 7 * s, ex + 1.2 * s, ey + 8.2 * s, 1.6 * s, INK)
    c.line(ex + 1.2 * s, ey + 8.2 * s, ex + 3.4 * s, ey + 7 * s, 1.6 * s, INK)


def player_sheet():
    size = 64
    frames = []
    for i in range(4):  # idle: slow breathing, a blink on the last frame
        squash = 0.05 * math.sin(i / 4 * 2 * math.pi)
        frames.append(dict(squash=squash, blink=(i == 3)))
    for i in range(6):  # walk: little hops with alternating feet
        ph = i / 6 * 2 * math.pi
        frames.append(dict(squash=0.06 * math.cos(2 * ph), bob=2.5 * abs(math.sin(ph)),
                           left_foot=max(0.0, 4 * math.sin(ph)),
                           right_foot=max(0.0, -4 * math.sin(ph)), look=1.0))
    frames.append(dict(squash=-0.18, bob=2, feet_tucked=True, look=1.0))   # jump: rising
    frames.append(dict(squash=0.1, bob=1, left_foot=1, right_foot=1))      # jump: falling

    sheet = Canvas(size * len(frames), size)
    for i, f in enumerate(frames):
        creature(sheet, i * size, 0, size, **f)
    save(sheet, "player")
    meta = {"frameWidth": size, "frameHeight": size, "pixelsPerUnit": 64,
            "clips": {"idle": {"frames": [0, 1, 2, 3], "fps": 4, "loop": True},
                      "walk": {"frames": [4, 5, 6, 7, 8, 9], "fps": 12, "loop": True},
                      "jump": {"frames": [10, 11], "fps": 6, "loop": False}}}
    with open(os.path.join(OUT, "player.sheet.json"), "w") as f:
        json.dump(meta, f, indent=2)
        f.write("\n")

    life = Canvas(48, 48)
    creature(life, -4, -2, 56)
    save(life, "hud_life")


# --- tiles ---------------------------------------------------------------------

def speckles(c, x0, y0, x1, y1, seed, color, count):
    rnd = seed
    for _ in range(count):
        rnd = (rnd * 1103515245 + 12345) & 0x7FFFFFFF
        x = x0 + (rnd % 1000) / 1000 * (x1 - x0)
        rnd = (rnd * 1103515245 + 12345) & 0x7FFFFFFF
        y = y0 + (rnd % 1000) / 1000 * (y1 - y0)
        c.ellipse(x, y, 2.6, 1.8, color)


def dirt(c, mask=None):
    def col(x, y):
        band = math.sin(y * 0.35 + math.sin(x * 0.2) * 1.5) * 0.5 + 0.5
        return mix(DIRT, DIRT_DARK, 0.15 + band * 0.2)
    if mask is None:
        c.rect(0, 0, c.w, c.h, col)
    else:
        c.polygon(mask, col)


def grass_strip(c, pts, thick=10):
    """Grass along a polyline of the top edge."""
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        c.line(x0, y0 + thick * 0.45, x1, y1 + thick * 0.45, thick + 3, GRASS_DARK)
        c.line(x0, y0 + thick * 0.3, x1, y1 + thick * 0.3, thick, GRASS)
        n = int(math.hypot(x1 - x0, y1 - y0) / 8)
        for k in range(n):
            t = (k + 0.5) / n
            bx = x0 + (x1 - x0) * t
            by = y0 + (y1 - y0) * t
            c.polygon([(bx - 2.5, by + 2), (bx + 2.5, by + 2), (bx + 0.5, by - 4)], GRASS)


def plank_tile(part):
    """One tile of a one-way plank (0 left end, 1 middle, 2 right end): the board along the top
    fifth of the tile, where a walker stands, a bracket under each end."""
    t = Canvas(64, 64)
    x0 = 2 if part == 0 else -6
    x1 = 62 if part == 2 else 70
    t.rrect(x0, 1, x1 - x0, 18, 5, WOOD_DARK)
    t.rrect(x0 + 2, 2, x1 - x0 - 4, 14, 4, WOOD)
    t.line(max(x0, 0) + 6, 6, min(x1, 64) - 6, 6, 1.2, hexcolor("e0aa6e"))
    if part != 1:
        x = 16 if part == 0 else 48
        t.polygon([(x - 7, 18), (x + 7, 18), (x, 30)], WOOD_DARK)
        t.circle(x, 10, 2, WOOD_DARK)
    else:
        t.line(32, 4, 32, 14, 1.6, WOOD_DARK)
    return t


def tile_atlas(keep):
    """The level tileset's atlas, 8 tiles of 64 px to a row (assets/maps/meadow.tsj names them):
    ground, dirt, slope up, slope down, plank left, middle, right, water surface; water below."""
    order = [keep["tile_ground"], keep["tile_dirt"], keep["tile_slope_up"], keep["tile_slope_down"],
             plank_tile(0), plank_tile(1), plank_tile(2), keep["water_0"], keep["water_1"]]
    atlas = Canvas(512, 128)
    for i, t in enumerate(order):
        atlas.paste(t, (i % 8) * 64, (i // 8) * 64)
    save(atlas, "tiles")


def tiles():
    keep = {}

    def put(t, name):
        save(t, name)
        keep[name] = t

    t = Canvas(64, 64)
    dirt(t)
    speckles(t, 4, 20, 60, 60, 7, DIRT_LIGHT, 6)
    grass_strip(t, [(-2, 3), (66, 3)])
    put(t, "tile_ground")

    t = Canvas(64, 64)
    dirt(t)
    speckles(t, 4, 4, 60, 60, 11, DIRT_LIGHT, 7)
    speckles(t, 4, 4, 60, 60, 23, DIRT_DARK, 4)
    put(t, "tile_dirt")

    # 45-degree slopes, rising to the right and to the left
    for name, tri, top in (("tile_slope_up", [(0, 64), (64, 0), (64, 64)], [(-2, 66), (66, -2)]),
                           ("tile_slope_down", [(0, 0), (64, 64), (0, 64)], [(-2, -2), (66, 66)])):
        t = Canvas(64, 64)
        dirt(t, tri)
        speckles(t, 30, 40, 58, 60, 5, DIRT_LIGHT, 2) if name.endswith("up") else \
            speckles(t, 6, 40, 34, 60, 5, DIRT_LIGHT, 2)
        grass_strip(t, top, thick=9)
        put(t, name)

    # one-way platform: a plank on two brackets
    t = Canvas(128, 32)
    t.rrect(2, 4, 124, 18, 5, WOOD_DARK)
    t.rrect(4, 5, 120, 14, 4, WOOD)
    for x in (40, 86):
        t.line(x, 7, x, 17, 1.6, WOOD_DARK)
    t.line(8, 9, 34, 9, 1.2, hexcolor("e0aa6e"))
    t.line(50, 9, 78, 9, 1.2, hexcolor("e0aa6e"))
    for x in (18, 110):
        t.polygon([(x - 6, 21), (x + 6, 21), (x, 30)], WOOD_DARK)
        t.circle(x, 13, 2, WOOD_DARK)
    put(t, "platform_oneway")

    # spikes
    t = Canvas(64, 32)
    t.rect(0, 24, 64, 8, METAL_DARK)
    for i in range(4):
        x = i * 16 + 8
        t.polygon([(x - 8, 26), (x + 8, 26), (x, 2)], METAL_DARK)
        t.polygon([(x - 5.5, 25), (x + 1, 25), (x, 6)], METAL)
    put(t, "spikes")

    # water: the surface (waves on top, the water growing deeper below) and the body under it,
    # which carries on the surface tile's deepest colour so a pond reads as one body of water
    t = Canvas(64, 64)

    def surface(x):
        return 8 + 3 * math.sin(x / 64 * 4 * math.pi)

    t.shade((0, 0, 64, 64), lambda x, y: surface(x) - y, lambda x, y: mix(WATER, WATER_DEEP, min(1.0, (y - 8) / 56)))
    t.shade((0, 0, 64, 64), lambda x, y: abs(y - surface(x) - 1.5) - 1.5, hexcolor("bfe8ff", 0.9))
    t.ellipse(18, 30, 5, 1.3, hexcolor("bfe8ff", 0.45))
    t.ellipse(46, 44, 4, 1.1, hexcolor("bfe8ff", 0.3))
    put(t, "water_0")

    t = Canvas(64, 64)
    t.rect(0, 0, 64, 64, WATER_DEEP)
    for x, y, r in ((14, 20, 1.6), (40, 36, 1.2), (26, 52, 1.0), (54, 12, 1.1)):  # rising bubbles
        t.circle(x, y, r, hexcolor("bfe8ff", 0.35))
    t.shade((0, 0, 64, 64), lambda x, y: abs(y - 28 - 2 * math.sin(x / 64 * 2 * math.pi)) - 0.6,
            hexcolor("5fb8f0", 0.18))  # a faint band of light, level with its neighbours'
    put(t, "water_1")

    tile_atlas(keep)


# --- pickups and level props -----------------------------------------------------

def splash():
    """A splash in 6 frames of 96 px (splash.png): a crown of water thrown up and falling back
    as drops, with a ring spreading on the surface."""
    fw = 96
    sheet = Canvas(fw * 6, fw)
    light, body = hexcolor("d8f2ff", 0.95), hexcolor("5cb8f0", 0.9)
    drops = [(-30, 46, 5), (-18, 62, 4), (-6, 72, 4.5), (8, 70, 4), (20, 60, 4.5), (32, 44, 5), (0, 80, 3.5)]
    for f in range(6):
        c = Canvas(fw, fw)
        k = (f + 1) / 6.0
        base = fw - 6
        # the ring on the surface grows and fades
        c.ellipse(fw / 2, base + 4, 16 + 28 * k, 4 + 3 * k, hexcolor("bfe8ff", 0.7 * (1 - k) + 0.15))
        c.ellipse(fw / 2, base + 4, 10 + 24 * k, 2.5 + 2 * k, hexcolor("2a86cc", 0.5 * (1 - k)))
        # the crown: tongues of water, highest at the second frame, sinking after
        rise = math.sin(min(1.0, k * 2.2) * math.pi / 2) * (1.0 - max(0.0, k - 0.5) * 1.6)
        for dx in (-22, -11, 0, 11, 22):
            h = (34 - abs(dx) * 0.6) * rise
            if h > 2:
                c.polygon([(fw / 2 + dx - 5, base), (fw / 2 + dx + 5, base), (fw / 2 + dx * 1.25, base - h)], body)
                c.polygon([(fw / 2 + dx - 2, base - 2), (fw / 2 + dx + 2, base - 2),
                           (fw / 2 + dx * 1.25, base - h + 3)], light)
        # the drops fly out along arcs and fall
        for dx, up, r in drops:
            t = k * 1.1
            x = fw / 2 + dx * t * 1.2
            y = base - up * (t * 2 - t * t) * 0.9
            if y < base - 1:
                c.circle(x, y, r * (1.1 - 0.4 * k), body)
                c.circle(x - r * 0.3, y - r * 0.3, r * 0.4, light)
        sheet.paste(c, f * fw, 0)
    save(sheet, "splash")


def props():
    c = Canvas(32, 32)
    c.line(11, 19, 17, 4, 2.4, LEAF_DARK)
    c.line(22, 21, 17, 4, 2.4, LEAF_DARK)
    c.polygon([(17, 4), (27, 1), (24, 7)], LEAF)
    for x, y in ((10, 22), (22, 24)):
        c.circle(x, y, 7.2, RED_DARK)
        c.circle(x, y, 5.8, RED)
        c.circle(x - 2.2, y - 2.4, 1.6, hexcolor("ffffff", 0.85))
    save(c, "cherry")

    c = Canvas(48, 48)
    c.rrect(2, 4, 44, 40, 7, INK)
    c.rrect(5, 7, 38, 34, 5, WHITE)
    c.rect(5, 14, 38, 3, hexcolor("e6e6e6"))
    c.rrect(19, 14, 10, 24, 2, RED)
    c.rrect(12, 21, 24, 10, 2, RED)
    save(c, "healthbox")

    for name, raised in (("flag_down", False), ("flag_up", True)):
        c = Canvas(64, 96)
        c.rrect(14, 86, 28, 8, 3, GREY_DARK)
        c.rrect(26, 6, 5, 84, 2, GREY_DARK)
        c.rrect(27, 7, 3, 82, 1.5, GREY)
        c.circle(28.5, 6, 4, hexcolor("ffd34a"))
        fy = 10 if raised else 58
        colr = hexcolor("4cb84a") if raised else hexcolor("c2c7cc")
        dark = hexcolor("2d7f33") if raised else hexcolor("8c949b")
        c.polygon([(31, fy), (60, fy + 8), (56, fy + 12), (31, fy + 24)], dark)
        c.polygon([(31, fy + 1), (57, fy + 8.5), (53, fy + 12), (31, fy + 21)], colr)
        save(c, name)

    # the level's goal: a signpost with a chequered banner
    c = Canvas(96, 128)
    c.rrect(14, 10, 6, 116, 2, WOOD_DARK)
    c.rrect(76, 10, 6, 116, 2, WOOD_DARK)
    c.rect(18, 14, 60, 30, INK)
    for i in range(10):
        for j in range(4):
            if (i + j) % 2 == 0:
                c.rect(20 + i * 5.6, 16 + j * 6.5, 5.6, 6.5, WHITE)
    c.circle(48, 70, 12, hexcolor("ffd34a"))
    c.polygon([(48, 61), (51, 68), (58, 68), (52, 72), (54, 79), (48, 75), (42, 79), (44, 72),
               (38, 68), (45, 68)], hexcolor("fff6c8"))
    save(c, "goal")


# --- HUD and on-screen controls ----------------------------------------------------

def hud():
    for value in range(0, 101, 10):
        c = Canvas(48, 48)
        c.heart(24, 24, 44, INK)
        c.heart(24, 24.5, 37, hexcolor("5a4a55"))
        f = value / 100.0
        top, bottom = 10.5, 41.8   # the inner heart's rows
        cut = bottom - f * (bottom - top)
        tmp = Canvas(48, 48)
        tmp.heart(24, 24.5, 37, RED)
        tmp.ellipse(16, 17, 4, 3, hexcolor("ff9aa0"))
        for y in range(48):
            keep = max(0.0, min(1.0, y + 1 - cut))  # rows below the cut stay filled
            for x in range(48):
                tmp.px[y * 48 + x][3] *= keep
        c.paste(tmp, 0, 0)
        save(c, "hud_health_%d" % value)

    def round_button(name, draw_symbol):
        c = Canvas(128, 128)
        c.circle(64, 66, 58, hexcolor("000000", 0.25))
        c.circle(64, 62, 58, hexcolor("ffffff", 0.35))
        c.circle(64, 62, 52, hexcolor("2b1d2e", 0.45))
        draw_symbol(c)
        save(c, name)

    round_button("button_left", lambda c: c.polygon([(38, 62), (78, 36), (78, 88)], hexcolor("ffffff", 0.92)))
    round_button("button_right", lambda c: c.polygon([(90, 62), (50, 36), (50, 88)], hexcolor("ffffff", 0.92)))

    def jump_symbol(c):
        c.polygon([(64, 30), (94, 66), (76, 66), (76, 92), (52, 92), (52, 66), (34, 66)],
                  hexcolor("ffffff", 0.92))
    round_button("button_jump", jump_symbol)


# --- menu ---------------------------------------------------------------------------

def menu():
    for name, face, edge in (("menu_button", BUTTON, BUTTON_DARK),
                             ("menu_button_pressed", hexcolor("3e9e3d"), BUTTON_DARK),
                             ("menu_button_locked", GREY, GREY_DARK),
                             ("menu_button_red", hexcolor("e8593d"), hexcolor("a3321d")),
                             ("menu_button_blue", hexcolor("3d8de8"), hexcolor("1d55a3"))):
        c = Canvas(320, 96)
        pressed = name.endswith("pressed")
        c.rrect(4, 10, 312, 82, 26, INK)
        c.rrect(8, 12 if not pressed else 16, 304, 74, 22, edge)
        c.rrect(8, 8 if not pressed else 14, 304, 68, 22, face)
        c.rrect(22, 14 if not pressed else 20, 276, 14, 7, hexcolor("ffffff", 0.28))
        save(c, name)

    c = Canvas(96, 96)  # level button
    c.rrect(4, 8, 88, 84, 18, INK)
    c.rrect(8, 12, 80, 76, 15, BUTTON_DARK)
    c.rrect(8, 8, 80, 72, 15, BUTTON)
    c.rrect(18, 14, 60, 10, 5, hexcolor("ffffff", 0.28))
    save(c, "level_button")

    c = Canvas(96, 96)
    c.rrect(4, 8, 88, 84, 18, INK)
    c.rrect(8, 12, 80, 76, 15, GREY_DARK)
    c.rrect(8, 8, 80, 72, 15, GREY)
    c.ring(48, 36, 11, 5, GREY_DARK)
    c.rrect(32, 38, 32, 26, 5, GREY_DARK)
    c.circle(48, 49, 3.5, GREY)
    save(c, "level_button_locked")

    c = Canvas(256, 256)
    c.rrect(0, 4, 256, 252, 34, hexcolor("000000", 0.22))
    c.rrect(2, 0, 252, 248, 32, PANEL_EDGE)
    c.rrect(10, 8, 236, 232, 26, PANEL)
    c.rrect(18, 16, 220, 216, 20, hexcolor("fffaf0"))
    save(c, "panel")

    c = Canvas(256, 256)  # dim layer behind panels
    c.rect(0, 0, 256, 256, hexcolor("1b1230", 0.55))
    save(c, "shade")

    c = Canvas(256, 32)  # loading bar frame and fill
    c.rrect(0, 0, 256, 32, 16, INK)
    c.rrect(4, 4, 248, 24, 12, hexcolor("5a4a55"))
    save(c, "bar_back")
    c = Canvas(248, 24)
    c.rrect(0, 0, 248, 24, 12, hexcolor("ffd34a"))
    c.rrect(8, 4, 232, 6, 3, hexcolor("fff3b8"))
    save(c, "bar_fill")

    c = Canvas(64, 64)
    c.polygon([(32, 4), (40, 23), (61, 24), (45, 38), (50, 59), (32, 48), (14, 59), (19, 38),
               (3, 24), (24, 23)], INK)
    c.polygon([(32, 10), (38, 26), (55, 27), (42, 37), (46, 53), (32, 44), (18, 53), (22, 37),
               (9, 27), (26, 26)], hexcolor("ffd34a"))
    save(c, "star")

    c = Canvas(64, 64)  # the padlock on a level button that is not open yet
    c.ring(32, 24, 14, 8, INK)
    c.ring(32, 24, 14, 4, hexcolor("c9c2b8"))
    c.rrect(10, 26, 44, 34, 7, INK)
    c.rrect(13, 29, 38, 28, 5, hexcolor("ffd34a"))
    c.circle(32, 40, 4.5, INK)
    c.rect(30, 40, 4, 10, INK)
    save(c, "lock")

    c = Canvas(256, 256)  # the hopper, big, for the title screen
    creature(c, 0, 0, 256, squash=-0.05, look=1.0)
    save(c, "title_hopper")


# --- backgrounds ------------------------------------------------------------------------

SKY_TOP = hexcolor("5fb8ff")
SKY_BOTTOM = hexcolor("d8f1ff")


def cloud(c, x, y, s):
    for dx, dy, r in ((0, 0, 16), (18, 4, 13), (-18, 5, 12), (8, -10, 13), (-8, -6, 11)):
        c.circle(x + dx * s, y + 6 * s + dy * s, r * s, hexcolor("b9dcf2"))
    for dx, dy, r in ((0, 0, 16), (18, 4, 13), (-18, 5, 12), (8, -10, 13), (-8, -6, 11)):
        c.circle(x + dx * s, y + dy * s, r * s, WHITE)


def sky(w, h, name):
    c = Canvas(w, h)
    c.gradient(SKY_TOP, SKY_BOTTOM)
    soft_disc(c, w * 0.8, h * 0.18, min(w, h) * 0.09, hexcolor("fff4b0", 0.5))
    soft_disc(c, w * 0.8, h * 0.18, min(w, h) * 0.065, hexcolor("fff4b0"))
    save(c, name)


def soft_disc(c, cx, cy, r, color, feather=0.18):
    """A disc whose edge fades over a share of its radius: the sky is drawn several times its
    own size, and a hard edge would show its pixels as steps."""
    f = max(1.0, r * feather)
    c.shade((cx - r - f, cy - r - f, cx + r + f, cy + r + f),
            lambda x, y: (math.hypot(x - cx, y - cy) - r) / f, color)


def clouds():
    """Clouds as pictures of their own (cloud_0.png, cloud_1.png), drawn by the scenes at about
    their own size in front of the sky, so they stay crisp where the sky is enlarged."""
    for i, (k, lean) in enumerate(((3.2, 0), (2.6, 1))):
        c = Canvas(256, 160)
        cloud(c, 128 + lean * 6, 84, k)
        if lean:
            cloud(c, 70, 100, k * 0.55)
        save(c, "cloud_%d" % i)


def soft_ends(top, x, w, h, margin=0.16):
    """A row of hills that ends softly: towards both ends of the picture the ridge sinks to its
    foot along a smooth curve, so a picture that ends (or meets the next one) shows a hill's
    slope, never a cut."""
    def ease(t):
        t = max(0.0, min(1.0, t))
        return t * t * (3 - 2 * t)
    k = ease(x / (w * margin)) * ease((w - x) / (w * margin))
    return h - (h - top) * math.sqrt(k)


def hills(w, h, name):
    c = Canvas(w, h)
    far = hexcolor("9ed98a")
    near = hexcolor("5cbf55")

    def layer(colr, base, amp, freq, phase, dots=None):
        def sdf(x, y):
            top = h * base - amp * h * (0.5 + 0.5 * math.sin(x / w * freq * 2 * math.pi + phase)) \
                - amp * h * 0.3 * math.sin(x / w * freq * 5.3 + phase * 2)
            return soft_ends(top, x, w, h) - y
        c.shade((0, 0, w, h), sdf, colr)

    layer(far, 0.66, 0.28, 2.0, 0.6)
    for i in range(9):  # a few round trees on the far hills
        x = w * (0.06 + i * 0.11)
        top = h * 0.66 - 0.28 * h * (0.5 + 0.5 * math.sin(x / w * 4 * math.pi + 0.6)) \
            - 0.28 * h * 0.3 * math.sin(x / w * 10.6 + 1.2)
        r = h * 0.05
        if soft_ends(top, x, w, h) > top + 1:
            continue  # no tree on the sinking ends
        c.rect(x - r * 0.15, top - r * 0.9, r * 0.3, r * 1.4, hexcolor("7a5a3a"))
        c.circle(x, top - r * 1.3, r, hexcolor("6fc463"))
    layer(near, 0.9, 0.3, 1.3, 2.1)
    save(c, name)


def backgrounds():
    sky(480, 270, "sky_landscape")
    sky(270, 480, "sky_portrait")
    hills(960, 270, "hills_landscape")
    hills(540, 300, "hills_portrait")
    clouds()


def main():
    os.makedirs(OUT, exist_ok=True)
    which = sys.argv[1:] or ["player", "tiles", "props", "hud", "menu", "backgrounds", "splash"]
    table = {"player": player_sheet, "tiles": tiles, "props": props, "hud": hud, "menu": menu,
             "backgrounds": backgrounds, "splash": splash}
    for name in which:
        table[name]()


if __name__ == "__main__":
    main()
