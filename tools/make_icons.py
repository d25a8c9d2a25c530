"""Writes the desktop icons of Skokan (packaging/icons/skokan-SIZE.png): the hopper on a
rounded sky tile, at the sizes desktops ask for."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from canvas import Canvas, hexcolor  # noqa: E402
from make_sprites import creature  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "packaging", "icons")
SIZES = [16, 32, 48, 64, 128, 192, 256, 512]  # 192 and 512: the web app's manifest


def icon(size):
    c = Canvas(size, size)
    r = size * 0.2
    c.rrect(0, 0, size, size, r, hexcolor("2b6fb3"))
    c.rrect(size * 0.04, size * 0.04, size * 0.92, size * 0.92, r * 0.85, hexcolor("8fd3ff"))
    c.rect(size * 0.04, size * 0.72, size * 0.92, size * 0.24, hexcolor("5bbf4a"))
    c.rrect(size * 0.04, size * 0.72, size * 0.92, size * 0.24, r * 0.85, hexcolor("5bbf4a"))
    hopper = int(size * 0.86)
    sheet = Canvas(hopper, hopper)
    creature(sheet, 0, 0, hopper, look=1.0)
    c.paste(sheet, int(size * 0.07), int(size * 0.02))
    return c


def main():
    os.makedirs(OUT, exist_ok=True)
    for s in SIZES:
        icon(s).save(os.path.join(OUT, "skokan-%d.png" % s))


if __name__ == "__main__":
    main()
