"""A tiny anti-aliased raster canvas for Skokan's art scripts.

Shapes are drawn from signed distance functions: a pixel is covered by
clamp(0.5 - distance, 0, 1), which gives clean vector-like edges at any size.
Only the standard library is used; PNGs are written with zlib and struct.
"""

import math
import struct
import zlib


def hexcolor(text, alpha=1.0):
    text = text.lstrip("#")
    return (int(text[0:2], 16) / 255.0, int(text[2:4], 16) / 255.0,
            int(text[4:6], 16) / 255.0, alpha)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


class Canvas:
    def __init__(self, width, height, fill=(0.0, 0.0, 0.0, 0.0)):
        self.w = width
        self.h = height
        self.px = [list(fill) for _ in range(width * height)]

    # --- compositing -------------------------------------------------------
    def blend(self, x, y, color, cover=1.0):
        if cover <= 0.0 or x < 0 or y < 0 or x >= self.w or y >= self.h:
            return
        a = color[3] * min(cover, 1.0)
        p = self.px[y * self.w + x]
        out_a = a + p[3] * (1.0 - a)
        if out_a <= 0.0:
            return
        for i in range(3):
            p[i] = (color[i] * a + p[i] * p[3] * (1.0 - a)) / out_a
        p[3] = out_a

    def shade(self, box, sdf, color):
        """Fills where sdf(x, y) < 0; color may be a function of (x, y)."""
        x0, y0, x1, y1 = box
        x0 = max(0, int(math.floor(x0)) - 1)
        y0 = max(0, int(math.floor(y0)) - 1)
        x1 = min(self.w, int(math.ceil(x1)) + 1)
        y1 = min(self.h, int(math.ceil(y1)) + 1)
        fn = callable(color)
        for y in range(y0, y1):
            cy = y + 0.5
            for x in range(x0, x1):
                cx = x + 0.5
                cover = 0.5 - sdf(cx, cy)
                if cover > 0.0:
                    self.blend(x, y, color(cx, cy) if fn else color, cover)

    # --- shapes ------------------------------------------------------------
    def circle(self, cx, cy, r, color):
        self.shade((cx - r, cy - r, cx + r, cy + r),
                   lambda x, y: math.hypot(x - cx, y - cy) - r, color)

    def ellipse(self, cx, cy, rx, ry, color):
        k = min(rx, ry)

        def sdf(x, y):
            dx = (x - cx) / rx
            dy = (y - cy) / ry
            return (math.hypot(dx, dy) - 1.0) * k

        self.shade((cx - rx, cy - ry, cx + rx, cy + ry), sdf, color)

    def rrect(self, x, y, w, h, r, color):
        cx, cy = x + w / 2.0, y + h / 2.0
        hx, hy = w / 2.0 - r, h / 2.0 - r

        def sdf(px, py):
            qx = abs(px - cx) - hx
            qy = abs(py - cy) - hy
            return (math.hypot(max(qx, 0.0), max(qy, 0.0)) +
                    min(max(qx, qy), 0.0) - r)

        self.shade((x, y, x + w, y + h), sdf, color)

    def rect(self, x, y, w, h, color):
        self.rrect(x, y, w, h, 0.0, color)

    def polygon(self, pts, color):
        n = len(pts)

        def sdf(px, py):
            d = float("inf")
            inside = False
            j = n - 1
            for i in range(n):
                ax, ay = pts[j]
                bx, by = pts[i]
                ex, ey = bx - ax, by - ay
                wx, wy = px - ax, py - ay
                ll = ex * ex + ey * ey
                t = 0.0 if ll == 0 else max(0.0, min(1.0, (wx * ex + wy * ey) / ll))
                d = min(d, math.hypot(wx - ex * t, wy - ey * t))
                if (ay > py) != (by > py):
                    if px < ax + (py - ay) * ex / ey:
                        inside = not inside
                j = i
            return -d if inside else d

        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        self.shade((min(xs), min(ys), max(xs), max(ys)), sdf, color)

    def line(self, x0, y0, x1, y1, width, color):
        r = width / 2.0

        def sdf(px, py):
            ex, ey = x1 - x0, y1 - y0
            wx, wy = px - x0, py - y0
            ll = ex * ex + ey * ey
            t = 0.0 if ll == 0 else max(0.0, min(1.0, (wx * ex + wy * ey) / ll))
            return math.hypot(wx - ex * t, wy - ey * t) - r

        self.shade((min(x0, x1) - r, min(y0, y1) - r, max(x0, x1) + r, max(y0, y1) + r),
                   sdf, color)

    def ring(self, cx, cy, r, width, color):
        self.shade((cx - r - width, cy - r - width, cx + r + width, cy + r + width),
                   lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2.0, color)

    def heart(self, cx, cy, size, color):
        """A heart of the given width, centred on (cx, cy)."""
        s = size / 2.0
        lobe = s * 0.52
        self.circle(cx - s * 0.46, cy - s * 0.22, lobe, color)
        self.circle(cx + s * 0.46, cy - s * 0.22, lobe, color)
        self.polygon([(cx - s * 0.95, cy - s * 0.02), (cx + s * 0.95, cy - s * 0.02),
                      (cx, cy + s * 0.92)], color)

    def gradient(self, top, bottom):
        for y in range(self.h):
            c = mix(top, bottom, y / max(1, self.h - 1))
            for x in range(self.w):
                self.px[y * self.w + x] = list(c)

    def paste(self, other, ox, oy):
        for y in range(other.h):
            for x in range(other.w):
                p = other.px[y * other.w + x]
                if p[3] > 0:
                    self.blend(ox + x, oy + y, p)

    # --- output ------------------------------------------------------------
    def save(self, path):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for x in range(self.w):
                p = self.px[y * self.w + x]
                raw.extend(max(0, min(255, int(round(c * 255)))) for c in p)

        def chunk(kind, data):
            body = kind + data
            return (struct.pack(">I", len(data)) + body +
                    struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF))

        png = b"\x89PNG\r\n\x1a\n"
        png += chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
        png += chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)
