#!/usr/bin/env python3
"""Writes the game's desktop icon into packaging/icons/hicolor/: a PNG at each of the usual sizes
(16 to 512 pixels square, RGBA) and the same drawing as SVG under scalable/.

The drawing: an eagle gliding over green hills in a warm evening sky, on a rounded square. Every
shape is defined once, in units of the icon's side (x right, y down, 0..1); the PNGs sample those
shapes several times per pixel (so edges are smooth) and the SVG writes them as paths. Standard
library only; no randomness, so a rerun writes the same files.

    python3 tools/make_icons.py
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "packaging", "icons", "hicolor")
NAME = "com.quillmoss.game"  # the desktop entry's id, which names its icon
SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)

MARGIN = 0.04         # clear border around the rounded square
CORNER = 0.18         # corner radius of the rounded square
SKY_TOP = (0.20, 0.42, 0.72)
SKY_LOW = (0.98, 0.76, 0.46)
SUN = ((0.74, 0.28), 0.11, (1.00, 0.93, 0.62))
HILL_BACK = (0.30, 0.52, 0.32)
HILL_FRONT = (0.17, 0.37, 0.22)
DARK = (0.24, 0.15, 0.09)   # the eagle's wings and body
LIGHT = (0.96, 0.95, 0.90)  # its head and tail
BEAK = (0.98, 0.74, 0.16)


def mirrored(points):
    """The right half's outline followed by its mirror image, as one closed outline."""
    return points + [(1.0 - x, y) for x, y in reversed(points)]


# The eagle seen from below, gliding: the right wing from the shoulder out to the finger tips and
# back along the trailing edge, then the left wing as its mirror.
WINGS = mirrored([(0.50, 0.45), (0.60, 0.42), (0.72, 0.37), (0.84, 0.33), (0.94, 0.33),
                  (0.91, 0.37), (0.95, 0.39), (0.90, 0.42), (0.92, 0.45), (0.85, 0.46),
                  (0.74, 0.50), (0.62, 0.55), (0.50, 0.57)])
TAIL = [(0.46, 0.60), (0.54, 0.60), (0.58, 0.71), (0.50, 0.73), (0.42, 0.71)]
BODY = ((0.50, 0.52), 0.055, 0.12)   # ellipse: centre, half width, half height
HEAD = ((0.50, 0.385), 0.045)
BEAK_SHAPE = [(0.475, 0.35), (0.525, 0.35), (0.50, 0.31)]


def hill(x, base, swell, phase):
    return base - swell * math.sin(math.pi * x * 1.3 + phase)


def back_hill(x):
    return hill(x, 0.80, 0.06, 0.4)


def front_hill(x):
    return hill(x, 0.88, 0.05, 2.2)


def inside_rounded(x, y):
    lo, hi = MARGIN + CORNER, 1.0 - MARGIN - CORNER
    if x < MARGIN or x > 1.0 - MARGIN or y < MARGIN or y > 1.0 - MARGIN:
        return False
    cx = min(max(x, lo), hi)
    cy = min(max(y, lo), hi)
    return (x - cx) ** 2 + (y - cy) ** 2 <= CORNER ** 2


def inside_polygon(points, x, y):
    inside = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def inside_ellipse(shape, x, y):
    (cx, cy), rx, ry = shape
    return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def inside_circle(shape, x, y):
    (cx, cy), r = shape[0], shape[1]
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def colour_at(x, y):
    """The colour at (x, y) inside the rounded square, the last shape drawn on top."""
    t = min(max((y - MARGIN) / (1.0 - 2 * MARGIN), 0.0), 1.0)
    colour = mix(SKY_TOP, SKY_LOW, t * t)
    if inside_circle(SUN, x, y):
        colour = SUN[2]
    if y > back_hill(x):
        colour = HILL_BACK
    if y > front_hill(x):
        colour = HILL_FRONT
    if inside_polygon(WINGS, x, y) or inside_ellipse(BODY, x, y):
        colour = DARK
    if inside_polygon(TAIL, x, y) or inside_circle(HEAD, x, y):
        colour = LIGHT
    if inside_polygon(BEAK_SHAPE, x, y):
        colour = BEAK
    return colour


def render(size):
    """RGBA rows of the icon at `size` pixels, each pixel the mean of n x n samples."""
    n = 4 if size <= 64 else 2
    rows = bytearray()
    for py in range(size):
        rows.append(0)  # PNG filter type: none
        for px in range(size):
            r = g = b = a = 0.0
            for sy in range(n):
                for sx in range(n):
                    x = (px + (sx + 0.5) / n) / size
                    y = (py + (sy + 0.5) / n) / size
                    if inside_rounded(x, y):
                        c = colour_at(x, y)
                        r, g, b, a = r + c[0], g + c[1], b + c[2], a + 1.0
            if a > 0:
                rows.extend(int(round(v / a * 255)) for v in (r, g, b))
            else:
                rows.extend((0, 0, 0))
            rows.append(int(round(a / (n * n) * 255)))
    return bytes(rows)


def png(size, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
            chunk(b"IEND", b""))


def svg():
    side = 256.0

    def p(v):
        return "%.2f" % (v * side)

    def hex_colour(c):
        return "#%02x%02x%02x" % tuple(int(round(v * 255)) for v in c)

    def polygon(points, colour):
        return '<polygon points="%s" fill="%s"/>' % (" ".join(p(x) + "," + p(y) for x, y in points), hex_colour(colour))

    def hill_path(curve, colour):
        xs = [i / 64.0 for i in range(65)]
        points = " ".join(p(x) + "," + p(curve(x)) for x in xs)
        return '<polygon points="%s %s,%s %s,%s" fill="%s"/>' % (points, p(1), p(1), p(0), p(1), hex_colour(colour))

    inner = 1.0 - 2 * MARGIN
    (sx, sy), sr, sun_colour = SUN
    (bx, by), brx, bry = BODY
    (hx, hy), hr = HEAD
    parts = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">',
        "<defs>",
        '<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">',
    ]
    for i in range(5):  # the sky's t * t ramp, in five stops
        t = i / 4.0
        parts.append('<stop offset="%.2f" stop-color="%s"/>' % (t, hex_colour(mix(SKY_TOP, SKY_LOW, t * t))))
    parts += [
        "</linearGradient>",
        '<clipPath id="square"><rect x="%s" y="%s" width="%s" height="%s" rx="%s"/></clipPath>'
        % (p(MARGIN), p(MARGIN), p(inner), p(inner), p(CORNER)),
        "</defs>",
        '<g clip-path="url(#square)">',
        '<rect x="%s" y="%s" width="%s" height="%s" fill="url(#sky)"/>' % (p(MARGIN), p(MARGIN), p(inner), p(inner)),
        '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (p(sx), p(sy), p(sr), hex_colour(sun_colour)),
        hill_path(back_hill, HILL_BACK),
        hill_path(front_hill, HILL_FRONT),
        polygon(WINGS, DARK),
        '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"/>' % (p(bx), p(by), p(brx), p(bry), hex_colour(DARK)),
        polygon(TAIL, LIGHT),
        '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (p(hx), p(hy), p(hr), hex_colour(LIGHT)),
        polygon(BEAK_SHAPE, BEAK),
        "</g>",
        "</svg>",
    ]
    return "\n".join(parts) + "\n"


def main():
    for size in SIZES:
        folder = os.path.join(OUT, "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, NAME + ".png"), "wb") as f:
            f.write(png(size, render(size)))
    folder = os.path.join(OUT, "scalable", "apps")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, NAME + ".svg"), "w") as f:
        f.write(svg())


if __name__ == "__main__":
    main()
