#!/usr/bin/env python3
"""Writes the mission props' and the ground's small models into content/models/ as glTF 2.0 files,
in the flat-shaded look and conventions of tools/make_models.py (metres, y up, z forward), and the
marker beam's texture into content/textures/:

- `Hoop.gltf`: the ring of the timed level, upright in the x-y plane (the bird passes along z),
  centred on its origin; HOOP_RADIUS to the middle of its tube, HOOP_TUBE the tube's radius.
- `MarkerRing.gltf`: the flat ring a guide marker lays on the ground around its beam.
- `Footprint.gltf`: one print of the bird's foot as a track particle lays it: flat in the x-y
  plane, seen from -z (the particle's backward axis is turned onto the ground's normal), the three
  front toes along +y, as big as the bird's own foot.
- `MarkerBeam.png`: the beam's cross-section, white, opaque in the middle and clear at both edges.

Run from the repository root:  python3 tools/make_props.py
"""

import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from make_models import OUT, Part, write_gltf  # noqa: E402

TEXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "textures")

HOOP_RADIUS = 2.4   # metres from the centre to the middle of the tube
HOOP_TUBE = 0.2     # metres: the tube's radius, so the opening is 2 * (HOOP_RADIUS - HOOP_TUBE) across
MARKER_RING = (1.5, 1.9)  # metres: inner and outer radius of a marker's ground ring

HOOP_ORANGE = (0.95, 0.42, 0.06)
HOOP_CREAM = (0.95, 0.88, 0.72)
MARKER_GOLD = (1.0, 0.82, 0.30)
PRINT_EARTH = (0.20, 0.15, 0.09)

# The bird's toes as tools/make_models.py's bird_leg lays them: (degrees from forward, length in m).
BIRD_TOES = [(-25, 0.09), (0, 0.10), (25, 0.09), (180, 0.065)]


def hoop():
    """A torus about the z axis: 32 segments around, 6 around the tube, in eight bands of colour."""
    around, tube = 32, 6
    bands = [Part(HOOP_ORANGE), Part(HOOP_CREAM)]

    def point(i, j):
        a = 2 * math.pi * i / around
        b = 2 * math.pi * j / tube
        r = HOOP_RADIUS + HOOP_TUBE * math.cos(b)
        return (r * math.cos(a), r * math.sin(a), HOOP_TUBE * math.sin(b))

    for i in range(around):
        part = bands[(i // 4) % 2]
        mid = 2 * math.pi * (i + 0.5) / around
        centre = (HOOP_RADIUS * math.cos(mid), HOOP_RADIUS * math.sin(mid), 0.0)  # the tube's axis here
        for j in range(tube):
            part.quad(point(i, j), point(i + 1, j), point(i + 1, j + 1), point(i, j + 1), centre)
    write_gltf("Hoop", [("Hoop", bands, (0, 0, 0))])


def marker_ring():
    """A flat annulus a few centimetres over y = 0, facing up."""
    segments = 40
    inner, outer = MARKER_RING
    lift = 0.04
    gold = Part(MARKER_GOLD)
    below = (0.0, lift - 1.0, 0.0)
    for i in range(segments):
        a0, a1 = 2 * math.pi * i / segments, 2 * math.pi * (i + 1) / segments
        p = [(r * math.cos(a), lift, r * math.sin(a)) for r, a in ((inner, a0), (outer, a0), (outer, a1), (inner, a1))]
        gold.quad(p[0], p[1], p[2], p[3], below)
    write_gltf("MarkerRing", [("MarkerRing", [gold], (0, 0, 0))])


def footprint():
    """A bird's track: a round pad, three tapered toes forward and one back, each ending in the
    point of its talon; every face looks toward -z."""
    earth = Part(PRINT_EARTH)
    above = (0.0, 0.0, 1.0)  # faces pointing here are turned to look the other way

    def flat(points):
        return [(x, y, 0.0) for x, y in points]

    pad = flat([(0.026 * math.sin(2 * math.pi * k / 7), 0.026 * math.cos(2 * math.pi * k / 7)) for k in range(7)])
    for k in range(7):
        earth.tri((0.0, 0.0, 0.0), pad[k], pad[(k + 1) % 7], above)
    for degrees, length in BIRD_TOES:
        a = math.radians(degrees)
        dx, dy = math.sin(a), math.cos(a)  # along the toe
        px, py = dy, -dx                   # across it
        outline = flat([(px * 0.011, py * 0.011), (dx * length * 0.8 + px * 0.008, dy * length * 0.8 + py * 0.008),
                        (dx * (length + 0.02), dy * (length + 0.02)),
                        (dx * length * 0.8 - px * 0.008, dy * length * 0.8 - py * 0.008), (-px * 0.011, -py * 0.011)])
        for k in range(1, len(outline) - 1):
            earth.tri(outline[0], outline[k], outline[k + 1], above)
    write_gltf("Footprint", [("Footprint", [earth], (0, 0, 0))])


def png_rgba(width, height, pixel):
    """An 8-bit RGBA PNG whose pixel (x, y) is pixel(x, y) -> (r, g, b, a), each 0..1."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)  # PNG filter: none
        for x in range(width):
            raw += bytes(round(min(max(c, 0.0), 1.0) * 255) for c in pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")


def marker_beam():
    """The beam's texture: across the ribbon (the picture's height) a soft bell, clear at both edges;
    along it (its width) the same everywhere."""
    rows = 32

    def pixel(x, y):
        v = (y + 0.5) / rows
        return (1.0, 1.0, 1.0, math.sin(math.pi * v) ** 2)
    path = os.path.join(TEXTURES, "MarkerBeam.png")
    with open(path, "wb") as f:
        f.write(png_rgba(4, rows, pixel))
    print(f"content/textures/MarkerBeam.png: {os.path.getsize(path)} bytes")


def main():
    os.makedirs(OUT, exist_ok=True)
    os.makedirs(TEXTURES, exist_ok=True)
    hoop()
    marker_ring()
    footprint()
    marker_beam()
    return 0


if __name__ == "__main__":
    sys.exit(main())
