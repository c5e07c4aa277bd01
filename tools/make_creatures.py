#!/usr/bin/env python3
"""Writes the creatures' low-poly models into content/models/ as glTF 2.0 files: the rabbit, the fox,
a generic prey animal (a small deer), the crow, and the dead bodies of the rabbit and the fox (the
same animals lying on their side). Same flat-shaded look and conventions as tools/make_models.py
(metres, y up, z forward). Run from the repository root:
    python3 tools/make_creatures.py
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from make_models import OUT, Part, ellipsoid, frustum, slab, write_gltf  # noqa: E402

RABBIT_FUR = (0.55, 0.45, 0.33)
RABBIT_BELLY = (0.85, 0.80, 0.72)
FOX_FUR = (0.80, 0.36, 0.10)
FOX_WHITE = (0.92, 0.90, 0.86)
FOX_DARK = (0.12, 0.08, 0.06)
DEER_FUR = (0.50, 0.32, 0.16)
DEER_DARK = (0.25, 0.15, 0.08)
CROW_BLACK = (0.06, 0.06, 0.08)
CROW_BEAK = (0.18, 0.18, 0.18)
EYE = (0.02, 0.02, 0.02)


def legs(part, spots, height, radius):
    """Four thin legs standing on y = 0 at the (x, z) spots."""
    for x, z in spots:
        frustum(part, 0.0, height, radius, radius * 1.2, 5, offset=(x, z))


def rabbit_parts():
    fur, belly, eyes = Part(RABBIT_FUR), Part(RABBIT_BELLY), Part(EYE)
    ellipsoid(fur, (0, 0.16, -0.02), (0.10, 0.11, 0.17), 8, 5)
    ellipsoid(fur, (0, 0.27, 0.14), (0.065, 0.065, 0.08), 7, 4)
    for side in (-1, 1):
        ellipsoid(fur, (side * 0.03, 0.40, 0.11), (0.015, 0.09, 0.03), 5, 3)  # ears
        ellipsoid(eyes, (side * 0.05, 0.29, 0.19), (0.012, 0.012, 0.012), 4, 2)
        ellipsoid(fur, (side * 0.07, 0.08, -0.10), (0.035, 0.07, 0.09), 5, 3)  # haunches
    ellipsoid(belly, (0, 0.16, -0.19), (0.045, 0.045, 0.045), 5, 3)  # tail
    legs(fur, [(-0.04, 0.09), (0.04, 0.09)], 0.10, 0.016)
    return [fur, belly, eyes]


def fox_parts():
    fur, white, dark, eyes = Part(FOX_FUR), Part(FOX_WHITE), Part(FOX_DARK), Part(EYE)
    ellipsoid(fur, (0, 0.38, 0), (0.13, 0.14, 0.34), 8, 5)
    ellipsoid(fur, (0, 0.50, 0.38), (0.10, 0.09, 0.11), 7, 4)
    ellipsoid(white, (0, 0.46, 0.50), (0.045, 0.04, 0.08), 5, 3)  # muzzle
    ellipsoid(dark, (0, 0.47, 0.58), (0.018, 0.018, 0.018), 4, 2)  # nose
    for side in (-1, 1):
        frustum(fur, 0.56, 0.68, 0.035, 0.0, 4, offset=(side * 0.055, 0.36))  # ears
        ellipsoid(eyes, (side * 0.05, 0.53, 0.47), (0.014, 0.014, 0.014), 4, 2)
    # the brush: a long ellipsoid behind, white at the tip
    ellipsoid(fur, (0, 0.34, -0.50), (0.07, 0.07, 0.22), 6, 4)
    ellipsoid(white, (0, 0.31, -0.70), (0.045, 0.045, 0.06), 5, 3)
    legs(dark, [(-0.07, 0.22), (0.07, 0.22), (-0.07, -0.22), (0.07, -0.22)], 0.28, 0.025)
    return [fur, white, dark, eyes]


def deer_parts():
    fur, dark, eyes = Part(DEER_FUR), Part(DEER_DARK), Part(EYE)
    ellipsoid(fur, (0, 0.85, 0), (0.20, 0.22, 0.50), 8, 5)
    frustum(fur, 0.95, 1.25, 0.09, 0.07, 6, offset=(0, 0.45))  # neck
    ellipsoid(fur, (0, 1.32, 0.55), (0.09, 0.10, 0.16), 7, 4)
    for side in (-1, 1):
        frustum(dark, 1.38, 1.62, 0.018, 0.008, 4, offset=(side * 0.06, 0.50))  # antlers
        ellipsoid(eyes, (side * 0.07, 1.36, 0.62), (0.015, 0.015, 0.015), 4, 2)
    legs(dark, [(-0.11, 0.35), (0.11, 0.35), (-0.11, -0.35), (0.11, -0.35)], 0.68, 0.03)
    return [fur, dark, eyes]


def crow_parts():
    black, beak, eyes = Part(CROW_BLACK), Part(CROW_BEAK), Part(EYE)
    ellipsoid(black, (0, 0, 0), (0.10, 0.09, 0.22), 7, 4)
    ellipsoid(black, (0, 0.04, 0.22), (0.065, 0.065, 0.07), 6, 3)
    frustum(beak, 0.0, 0.10, 0.025, 0.0, 4)  # along y, tipped forward below
    for side in (-1, 1):
        wing = [(0.0, 0.10), (0.30, 0.06), (0.48, -0.04), (0.30, -0.12), (0.0, -0.10)]
        slab(black, [(side * (0.08 + x), z) for x, z in wing], 0.02, 0.02)
        ellipsoid(eyes, (side * 0.045, 0.07, 0.27), (0.01, 0.01, 0.01), 4, 2)
    slab(black, [(-0.05, -0.18), (0.05, -0.18), (0.08, -0.36), (-0.08, -0.36)], 0.02, 0.0)  # tail
    # turn the beak cone to point forward and put it at the head's front
    turned = Part(CROW_BEAK)
    for tri in beak.tris:
        turned.tris.append(tuple((x, 0.03 - z, 0.27 + y) for x, y, z in tri))
    return [black, turned, eyes]


def lying(parts, height):
    """The parts rolled onto their right side (a quarter turn about z), resting on y = 0."""
    out = []
    for part in parts:
        rolled = Part(part.colour)
        for tri in part.tris:
            rolled.tris.append(tuple((y - height * 0.5, height * 0.5 - x, z) for x, y, z in tri))
        out.append(rolled)
    low = min(p[1] for part in out for tri in part.tris for p in tri)
    for part in out:
        part.tris = [tuple((x, y - low, z) for x, y, z in tri) for tri in part.tris]
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    write_gltf("Rabbit", [("Body", rabbit_parts(), (0, 0, 0))])
    write_gltf("Fox", [("Body", fox_parts(), (0, 0, 0))])
    write_gltf("Deer", [("Body", deer_parts(), (0, 0, 0))])
    write_gltf("Crow", [("Body", crow_parts(), (0, 0, 0))])
    write_gltf("RabbitDead", [("Body", lying(rabbit_parts(), 0.3), (0, 0, 0))])
    write_gltf("FoxDead", [("Body", lying(fox_parts(), 0.6), (0, 0, 0))])
    return 0


if __name__ == "__main__":
    sys.exit(main())
