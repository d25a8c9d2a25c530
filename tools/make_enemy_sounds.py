#!/usr/bin/env python3
"""Synthesises the sounds of the enemies and projectiles into assets/sounds (mono 16-bit, 44.1 kHz).

Uses the oscillators of make_sounds.py (which it only imports). Run: python3 tools/make_enemy_sounds.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sounds import FX_RATE, blank, noise, render, sine, square, triangle, write  # noqa: E402


def main():
    b = blank(0.9)  # a boom: low noise and a falling thump
    noise(b, FX_RATE, 0, 0.9, 0.9, 5.0, seed=51, lowpass=0.12)
    noise(b, FX_RATE, 0, 0.15, 0.5, 20.0, seed=52, lowpass=0.6)
    render(b, FX_RATE, 0, 0.5, lambda t: 120 - 160 * t, sine, 0.8, decay=6.0)
    write("Explosion", b, FX_RATE)

    b = blank(0.45)  # a missile leaving its launcher: a rising hiss over a whistle
    noise(b, FX_RATE, 0, 0.45, 0.5, 4.0, seed=61, lowpass=0.35)
    render(b, FX_RATE, 0.02, 0.4, lambda t: 500 + 1400 * t, triangle, 0.35, decay=3.0)
    write("MissileLaunch", b, FX_RATE, peak=0.7)

    b = blank(0.35)  # a barrel dropped from the chute: a hollow wooden knock
    render(b, FX_RATE, 0, 0.3, lambda t: 180 - 60 * t, triangle, 0.8, decay=12.0)
    render(b, FX_RATE, 0, 0.25, lambda t: 320, sine, 0.4, decay=18.0)
    noise(b, FX_RATE, 0, 0.06, 0.4, 40.0, seed=71, lowpass=0.5)
    write("BarrelDrop", b, FX_RATE, peak=0.7)

    b = blank(0.25)  # the flower's jaws: two quick snaps
    for start in (0.0, 0.1):
        noise(b, FX_RATE, start, 0.08, 0.8, 45.0, seed=81 + int(start * 10), lowpass=0.9)
        render(b, FX_RATE, start, 0.08, lambda t: 900 - 4000 * t, lambda p: square(p, 0.3), 0.3, decay=30.0)
    write("FlowerSnap", b, FX_RATE, peak=0.6)


if __name__ == "__main__":
    main()
