#!/usr/bin/env python3
"""Writes the colour-grading look-up tables of content/textures: strips of 16 tiles of 16 x 16
pixels (256 x 16), red across a tile, green down it, blue from tile to tile. Each look is a small
function of a display colour (0..1 per channel).

    python3 tools/make_luts.py [folder]
"""

import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
N = 16


def clamp(v):
    return max(0.0, min(1.0, v))


def identity(r, g, b):
    return r, g, b


def valley(r, g, b):
    """The Environment's look: warm late-afternoon light, a little more contrast, richer greens,
    shadows leaning blue."""
    luma = 0.299 * r + 0.587 * g + 0.114 * b
    # Saturation up by a fifth.
    r, g, b = (luma + (c - luma) * 1.2 for c in (r, g, b))
    # A gentle S curve around the middle grey.
    r, g, b = (c + 0.18 * (c - 0.5) * (1.0 - abs(2.0 * c - 1.0)) for c in (r, g, b))
    # Warm highlights, cool shadows.
    r += 0.06 * luma - 0.02 * (1.0 - luma)
    g += 0.02 * luma
    b += -0.05 * luma + 0.04 * (1.0 - luma)
    return clamp(r), clamp(g), clamp(b)


def sepia(r, g, b):
    """An old photograph: for tests, where the change must be plain to see."""
    luma = 0.299 * r + 0.587 * g + 0.114 * b
    return clamp(luma * 1.07 + 0.05), clamp(luma * 0.86 + 0.03), clamp(luma * 0.62)


def strike(r, g, b):
    """The strike in slow motion: the colour drained to a cool grey, with a harder contrast so the
    bird and its prey stand out of the washed ground."""
    luma = 0.299 * r + 0.587 * g + 0.114 * b
    r, g, b = (luma + (c - luma) * 0.15 for c in (r, g, b))
    r, g, b = (c + 0.30 * (c - 0.5) * (1.0 - abs(2.0 * c - 1.0)) for c in (r, g, b))
    return clamp(r * 0.96), clamp(g * 0.99), clamp(b * 1.06 + 0.02)


LOOKS = {"LutNeutral.png": identity, "LutValley.png": valley, "LutSepia.png": sepia, "LutStrike.png": strike}


def strip(look):
    rows = []
    for y in range(N):
        row = bytearray([0])  # PNG filter: none
        for tile in range(N):
            for x in range(N):
                r, g, b = look(x / (N - 1), y / (N - 1), tile / (N - 1))
                row += bytes((round(r * 255), round(g * 255), round(b * 255)))
        rows.append(bytes(row))
    return b"".join(rows)


def png(width, height, raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)  # 8-bit RGB
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "content", "textures")
    os.makedirs(folder, exist_ok=True)
    for name, look in LOOKS.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(png(N * N, N, strip(look)))


if __name__ == "__main__":
    main()
