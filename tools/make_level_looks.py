#!/usr/bin/env python3
"""Gives Level02 to Level07 their own look and sound.

For each level: a tile atlas in its own colours (the meadow's tiles drawn again by
make_sprites.py with the level's palette), a sky and a row of hills or peaks behind the play,
and a music loop (drawn with make_sounds.py's synth). The tilesets that use the atlases
(assets/maps/autumn.tsj, frost.tsj, dusk.tsj) are edited in Tiled like the maps.

    autumn  (Level02, the planks): rust grass over red earth, a low evening sun, warm hills
    frost   (Level03, the enemies): snow over grey-blue rock, a pale blue sky, white peaks
    dusk    (Level04, the traps):   teal moss over violet stone, a night sky with moon and stars
    jungle  (Level05):  deep moss over dark loam, a misty green sky, steep wooded hills
    ember   (Level06):  ash over basalt with glowing specks, a smoky red sky, volcanic peaks
    desert  (Level07, the demo tour): sand over sandstone, a hot blue sky, violet mesas

Run from the repository root after changing a palette: python3 tools/make_level_looks.py
Deterministic.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_sounds as snd  # noqa: E402
import make_sprites as spr  # noqa: E402
from canvas import Canvas, hexcolor, mix  # noqa: E402


LOOKS = {
    "autumn": {
        "ground": {"GRASS": "e0892e", "GRASS_DARK": "a8561f", "DIRT": "9a4f34", "DIRT_DARK": "6e3022",
                   "DIRT_LIGHT": "c0734a", "WOOD": "b8874f", "WOOD_DARK": "74492a"},
        "sky": ("f2875a", "ffe0a8"), "sun": "fff0b8", "moon": False, "stars": 0, "cloud": ("ffd0b0", "ffe8d8"),
        "hills": [("b4a0b4", 0.62, 0.26, 2.0, 0.6, "round"), ("6e4a5c", 0.88, 0.3, 1.3, 2.1, "round")],
        "trees": ("5a3a3a", "d8903a"),
    },
    "frost": {
        "ground": {"GRASS": "f4fbff", "GRASS_DARK": "b8d4ea", "DIRT": "6f849c", "DIRT_DARK": "4b5d75",
                   "DIRT_LIGHT": "93a9c0", "WOOD": "a89a8a", "WOOD_DARK": "62584e"},
        "sky": ("3f7fd8", "cfe8ff"), "sun": "ffffff", "moon": False, "stars": 0, "cloud": ("a8c8ec", "f0f8ff"),
        "hills": [("9ab8de", 0.7, 0.5, 3.0, 0.3, "peak"), ("6f8fc0", 0.92, 0.3, 2.2, 1.7, "peak")], "snow": True,
        "trees": ("4a5a6a", "3f6f6a"),
    },
    "dusk": {
        "ground": {"GRASS": "3fc4a8", "GRASS_DARK": "23806f", "DIRT": "5c4480", "DIRT_DARK": "3d2c5c",
                   "DIRT_LIGHT": "7c62a4", "WOOD": "9a7a9a", "WOOD_DARK": "5a3e5e"},
        "sky": ("1a1440", "6a4a9a"), "sun": "f4f0d8", "moon": True, "stars": 70, "cloud": ("4a3a78", "6a5a98"),
        "hills": [("463a78", 0.66, 0.3, 2.4, 0.9, "crag"), ("2c2452", 0.9, 0.28, 1.6, 2.4, "crag")],
        "trees": ("1e1838", "2a6a60"),
    },
    "jungle": {
        "ground": {"GRASS": "4fb84a", "GRASS_DARK": "2a7a34", "DIRT": "4a3a2a", "DIRT_DARK": "2e2418",
                   "DIRT_LIGHT": "6a5438", "WOOD": "a07a4a", "WOOD_DARK": "5a4024"},
        "sky": ("2f7a68", "cdeed6"), "sun": "f8ffd8", "moon": False, "stars": 0, "cloud": ("9ad0b8", "e2f6ea"),
        "hills": [("3f8f73", 0.6, 0.36, 2.6, 0.4, "round"), ("235f48", 0.9, 0.32, 1.7, 1.9, "round")],
        "trees": ("3a2a1a", "2f9a4a"),
    },
    "ember": {
        "ground": {"GRASS": "8a8a92", "GRASS_DARK": "5a5a62", "DIRT": "3a2c2c", "DIRT_DARK": "261c1c",
                   "DIRT_LIGHT": "d05a2a", "WOOD": "8a6a5a", "WOOD_DARK": "4a3a32"},
        "sky": ("2a0c16", "c04a2c"), "sun": "ffb060", "moon": False, "stars": 0, "cloud": ("3a1c20", "5a2c2c"),
        "hills": [("5e2c2c", 0.68, 0.5, 1.6, 0.2, "peak"), ("341a1c", 0.9, 0.3, 2.0, 1.1, "crag")],
        "trees": ("1e1414", "4a2c24"),
    },
    "desert": {
        "ground": {"GRASS": "f0d080", "GRASS_DARK": "c8a050", "DIRT": "d49a5c", "DIRT_DARK": "a86a38",
                   "DIRT_LIGHT": "ecb878", "WOOD": "9a6a3a", "WOOD_DARK": "5a3a1a"},
        "sky": ("2a8ad0", "fff0c8"), "sun": "fffce0", "moon": False, "stars": 0, "cloud": ("e8dcc8", "ffffff"),
        "hills": [("b898b8", 0.64, 0.3, 2.2, 0.5, "crag"), ("8a6a8a", 0.9, 0.26, 1.4, 2.0, "crag")],
        "trees": ("4a7a3a", "5a9a4a"),
    },
}


def tiles(look, style):
    """The meadow's atlas in this look's colours: assets/sprites/tiles_LOOK.png."""
    saved = {k: getattr(spr, k) for k in style["ground"]}
    save = spr.save
    for k, v in style["ground"].items():
        setattr(spr, k, hexcolor(v))
    spr.save = lambda c, name: save(c, "tiles_" + look) if name == "tiles" else None
    try:
        spr.tiles()
    finally:
        spr.save = save
        for k, v in saved.items():
            setattr(spr, k, v)


def sky(look, style, w=960, h=540):
    c = Canvas(w, h)
    c.gradient(hexcolor(style["sky"][0]), hexcolor(style["sky"][1]))
    rnd = 12345
    for _ in range(style["stars"]):
        rnd = (rnd * 1103515245 + 12345) & 0x7FFFFFFF
        x = rnd % w
        rnd = (rnd * 1103515245 + 12345) & 0x7FFFFFFF
        y = rnd % int(h * 0.6)
        c.circle(x, y, 0.6 + (rnd % 7) / 7, hexcolor("fff8e0", 0.5 + (rnd % 5) / 10))
    sx, sy = (0.78, 0.2) if style["moon"] else (0.72, 0.55 if look == "autumn" else 0.18)
    r = min(w, h) * (0.07 if style["moon"] else 0.1)
    spr.soft_disc(c, w * sx, h * sy, r * 1.5, hexcolor(style["sun"], 0.25), 0.3)
    spr.soft_disc(c, w * sx, h * sy, r, hexcolor(style["sun"]))
    if style["moon"]:  # a crescent: the sky's own colour bites the disc
        spr.soft_disc(c, w * sx + r * 0.45, h * sy - r * 0.25, r * 0.85, hexcolor(style["sky"][0]))
    spr.save(c, "sky_" + look)
    # the look's clouds, pictures of their own that the scenery draws at about their size
    far, near = (hexcolor(style["cloud"][0]), hexcolor(style["cloud"][1]))
    for i, (k, lean) in enumerate(((3.2, 0), (2.6, 1))):
        c = Canvas(256, 160)
        parts = [(128 + lean * 6, 84, k)] + ([(70, 100, k * 0.55)] if lean else [])
        for cx, cy, kk in parts:
            for dx, dy, rr in ((0, 0, 16), (18, 4, 13), (-18, 5, 12), (8, -10, 13), (-8, -6, 11)):
                c.circle(cx + dx * kk, cy + (6 + dy) * kk, rr * kk, far)
        for cx, cy, kk in parts:
            for dx, dy, rr in ((0, 0, 16), (18, 4, 13), (-18, 5, 12), (8, -10, 13), (-8, -6, 11)):
                c.circle(cx + dx * kk, cy + dy * kk, rr * kk, near)
        spr.save(c, "cloud_%s_%d" % (look, i))


def ridge(kind, x, w, h, base, amp, freq, phase):
    """The top of a row of hills (y down, in pixels) at x."""
    u = x / w * freq
    if kind == "round":
        return h * base - amp * h * (0.5 + 0.5 * math.sin(u * 2 * math.pi + phase)) \
            - amp * h * 0.3 * math.sin(u * 5.3 + phase * 2)
    if kind == "peak":  # sharp mountains: a sawtooth of unequal teeth
        f = (u + phase) % 1.0
        tooth = 1 - abs(f - 0.5) * 2
        k = 0.75 + 0.25 * math.sin((u + phase) // 1 * 2.7)
        return h * base - amp * h * tooth * k
    f = (u * 2 + phase) % 1.0  # crags: stepped, broken tops
    step = 0.6 + 0.4 * math.sin((u * 2 + phase) // 1 * 1.9)
    return h * base - amp * h * (step * (0.85 + 0.15 * (1 - abs(f - 0.5) * 2)))


def hills(look, style, w=960, h=270):
    c = Canvas(w, h)
    for n, (col, base, amp, freq, phase, kind) in enumerate(style["hills"]):
        colour = hexcolor(col)
        c.shade((0, 0, w, h), lambda x, y, k=kind, b=base, a=amp, f=freq, p=phase:
                spr.soft_ends(ridge(k, x, w, h, b, a, f, p), x, w, h) - y, colour)
        if style.get("snow") and n == 0:  # snow on the far peaks
            snow = hexcolor("f4faff")
            c.shade((0, 0, w, h), lambda x, y: max(spr.soft_ends(ridge(kind, x, w, h, base, amp, freq, phase), x, w, h) - y,
                                                   y - (h * base - amp * h * 0.62)), snow)
        if n == 0:
            trunk, crown = (hexcolor(style["trees"][0]), hexcolor(style["trees"][1]))
            for i in range(9):
                x = w * (0.06 + i * 0.11)
                top = ridge(kind, x, w, h, base, amp, freq, phase)
                if spr.soft_ends(top, x, w, h) > top + 1:
                    continue  # no tree on the sinking ends
                if kind == "peak":
                    top = max(top, h * base - amp * h * 0.45)  # pines grow low on the slopes
                r = h * 0.045
                c.rect(x - r * 0.15, top - r * 0.6, r * 0.3, r * 1.2, trunk)
                if kind == "round":
                    c.circle(x, top - r * 1.1, r, crown)
                else:
                    c.polygon([(x - r, top - r * 0.2), (x + r, top - r * 0.2), (x, top - r * 2.6)], crown)
    spr.save(c, "hills_" + look)


def music():
    sq = snd.square
    # Level02, autumn: a lilting tune in F, 116 bpm, 12 bars
    chords = [["F3", "A3", "C4"], ["D3", "F3", "A3"], ["A#3", "D4", "F4"], ["C4", "E4", "G4"]]
    a = [(1, "A4"), (0.5, "C5"), (0.5, "F5"), (1, "E5"), (1, "C5"),
         (1, "D5"), (0.5, "F5"), (0.5, "A5"), (2, "F5"),
         (1, "F5"), (0.5, "D5"), (0.5, "A#4"), (1, "D5"), (1, "F5"),
         (1, "E5"), (0.5, "G5"), (0.5, "E5"), (1.5, "C5"), (0.5, None)]
    b = [(0.5, "C5"), (0.5, "D5"), (0.5, "F5"), (0.5, "A5"), (2, "G5"),
         (0.5, "A5"), (0.5, "G5"), (0.5, "F5"), (0.5, "D5"), (2, "F5"),
         (1, "D5"), (1, "F5"), (1, "A#5"), (1, "A5"),
         (1, "G5"), (1, "E5"), (2, "F5")]
    snd.song("Level02Theme", 116, 12, chords, snd.phrase(0, a) + snd.phrase(16, b) + snd.phrase(32, a),
             lambda p: snd.triangle(p) * 0.7 + sq(p, 0.5) * 0.3, 0.24, swing=0.08)

    # Level03, frost: cool and watchful, A minor, 104 bpm, 12 bars, a bell-like lead
    chords = [["A3", "C4", "E4"], ["F3", "A3", "C4"], ["D3", "F3", "A3"], ["E3", "G#3", "B3"]]
    a = [(1, "E5"), (1, "A5"), (0.5, "G5"), (0.5, "E5"), (1, "C5"),
         (1, "F5"), (0.5, "E5"), (0.5, "C5"), (2, "A4"),
         (1, "D5"), (1, "F5"), (0.5, "E5"), (0.5, "D5"), (1, "A4"),
         (1, "B4"), (1, "E5"), (1, "G#5"), (1, None)]
    b = [(2, "A5"), (1, "G5"), (1, "E5"), (2, "F5"), (1, "E5"), (1, "C5"),
         (2, "D5"), (1, "F5"), (1, "A5"), (3, "G#5"), (1, None)]
    snd.song("Level03Theme", 104, 12, chords, snd.phrase(0, a) + snd.phrase(16, b) + snd.phrase(32, a),
             lambda p: snd.sine(p) * 0.75 + snd.sine(p * 3) * 0.15 + snd.triangle(p * 2) * 0.1, 0.3)

    # Level04, dusk: driving, D minor, 148 bpm, 16 bars, a sharp square lead
    chords = [["D3", "F3", "A3"], ["A#2", "D3", "F3"], ["C3", "E3", "G3"], ["A2", "C#3", "E3"]]
    a = [(0.5, "D5"), (0.5, "F5"), (0.5, "A5"), (0.5, "D6"), (1, "C6"), (1, "A5"),
         (0.5, "A#5"), (0.5, "A5"), (0.5, "F5"), (0.5, "D5"), (2, "F5"),
         (0.5, "C5"), (0.5, "E5"), (0.5, "G5"), (0.5, "C6"), (1, "A#5"), (1, "G5"),
         (0.5, "A5"), (0.5, "G5"), (0.5, "E5"), (0.5, "C#5"), (2, "A4")]
    b = [(1.5, "F5"), (0.5, "E5"), (1, "D5"), (1, "A4"), (1.5, "F5"), (0.5, "G5"), (2, "A5"),
         (1.5, "G5"), (0.5, "F5"), (1, "E5"), (1, "C5"), (1.5, "E5"), (0.5, "F5"), (2, "E5")]
    snd.song("Level04Theme", 148, 16, chords,
             snd.phrase(0, a) + snd.phrase(16, b) + snd.phrase(32, a) + snd.phrase(48, b),
             lambda p: sq(p, 0.125), 0.13, swing=0.0)

    # Level05, jungle: bouncy and woody, G major, 124 bpm, 12 bars, a marimba-like lead
    chords = [["G3", "B3", "D4"], ["E3", "G3", "B3"], ["C3", "E3", "G3"], ["D3", "F#3", "A3"]]
    a = [(0.5, "D5"), (0.5, "G5"), (0.5, "B5"), (0.5, "G5"), (1, "A5"), (1, "F#5"),
         (0.5, "E5"), (0.5, "G5"), (0.5, "B5"), (0.5, "E6"), (2, "D6"),
         (0.5, "C6"), (0.5, "B5"), (0.5, "A5"), (0.5, "G5"), (1, "E5"), (1, "G5"),
         (1, "F#5"), (1, "A5"), (1.5, "D5"), (0.5, None)]
    b = [(1, "B5"), (0.5, "A5"), (0.5, "G5"), (2, "E5"), (1, "G5"), (1, "B5"), (2, "D6"),
         (1, "C6"), (1, "A5"), (2, "G5"), (1, "F#5"), (1, "E5"), (2, "D5")]
    snd.song("Level05Theme", 124, 12, chords, snd.phrase(0, a) + snd.phrase(16, b) + snd.phrase(32, a),
             lambda p: snd.sine(p) * 0.6 + snd.sine(p * 4) * 0.25 + snd.triangle(p) * 0.15, 0.28, swing=0.1)

    # Level06, ember: heavy and urgent, E minor, 136 bpm, 16 bars, a low sawtooth-like lead
    chords = [["E3", "G3", "B3"], ["C3", "E3", "G3"], ["D3", "F#3", "A3"], ["B2", "D#3", "F#3"]]
    a = [(1, "E5"), (0.5, "E5"), (0.5, "G5"), (1, "B5"), (1, "A5"),
         (1, "G5"), (0.5, "F#5"), (0.5, "E5"), (2, "C5"),
         (1, "D5"), (0.5, "F#5"), (0.5, "A5"), (1, "D6"), (1, "C6"),
         (1, "B5"), (1, "A5"), (1, "F#5"), (1, "D#5")]
    b = [(2, "G5"), (1, "F#5"), (1, "E5"), (2, "C6"), (1, "B5"), (1, "G5"),
         (2, "A5"), (1, "F#5"), (1, "D5"), (3, "B4"), (1, None)]
    snd.song("Level06Theme", 136, 16, chords,
             snd.phrase(0, a) + snd.phrase(16, b) + snd.phrase(32, a) + snd.phrase(48, b),
             lambda p: snd.triangle(p) * 0.5 + sq(p, 0.3) * 0.5, 0.16)

    # Level07, desert: a slow sway, D Phrygian colour, 96 bpm, 12 bars, a reedy lead
    chords = [["D3", "F3", "A3"], ["D#3", "G3", "A#3"], ["C3", "E3", "G3"], ["D3", "F#3", "A3"]]
    a = [(1, "A4"), (0.5, "A#4"), (0.5, "A4"), (1, "G4"), (1, "A4"),
         (1.5, "D5"), (0.5, "D#5"), (2, "D5"),
         (1, "C5"), (0.5, "A#4"), (0.5, "A4"), (1, "G4"), (1, "E4"),
         (1, "F#4"), (1, "A4"), (2, "D4")]
    b = [(2, "F5"), (1, "D#5"), (1, "D5"), (2, "C5"), (1, "A#4"), (1, "A4"),
         (2, "G4"), (1, "A4"), (1, "C5"), (3, "D5"), (1, None)]
    snd.song("Level07Theme", 96, 12, chords, snd.phrase(0, a) + snd.phrase(16, b) + snd.phrase(32, a),
             lambda p: sq(p, 0.25) * 0.4 + snd.sine(p) * 0.6, 0.22, swing=0.05)


def main():
    which = sys.argv[1:] or ["art", "music"]
    if "art" in which:
        for look, style in LOOKS.items():
            tiles(look, style)
            sky(look, style)
            hills(look, style)
    if "music" in which:
        music()


if __name__ == "__main__":
    main()
