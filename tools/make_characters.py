#!/usr/bin/env python3
"""Writes the story's characters besides the bird into content/models/ as glTF 2.0 files, in the
same flat-shaded low-poly style as tools/make_models.py (whose primitives and writer it uses):

- Ranger.gltf: a park ranger in a green coat and a wide hat, standing on y = 0, looking along +z.
- OldEagle.gltf: an old grey eagle, the bird's shape with faded feathers (its legs part of its
  body: it only stands).
- Fledgling.gltf: the young eagle that follows the bird at the lake: the bird's parts (Body,
  Head, Tail, WingL, WingR, LegL, LegR, as Bird.gltf) in a juvenile's mottled dark brown.

Every mesh is its own node ("Ranger.gltf#Head", ...), so a scene can place each part as an object
named after the humanoid bone it stands for (Hips, Head, LeftHand, RightHand): that is how bone
followers and the dialogue's close-up cameras find them. Run from the repository root:
    python3 tools/make_characters.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_models as m  # noqa: E402

COAT = (0.16, 0.26, 0.12)
TROUSERS = (0.22, 0.18, 0.12)
SKIN = (0.80, 0.58, 0.42)
HAT = (0.42, 0.31, 0.16)
BOOT = (0.10, 0.07, 0.05)
GREY_FEATHER = (0.30, 0.28, 0.26)
GREY_BREAST = (0.40, 0.37, 0.33)
GREY_HEAD = (0.92, 0.92, 0.90)
YOUNG_FEATHER = (0.16, 0.10, 0.06)
YOUNG_BREAST = (0.36, 0.26, 0.16)
YOUNG_HEAD = (0.30, 0.22, 0.14)
YOUNG_TAIL = (0.62, 0.55, 0.45)
YOUNG_BEAK = (0.22, 0.20, 0.18)

# Where the ranger's parts sit on the model (metres above its feet).
RANGER_HEAD_AT = (0.0, 1.62, 0.0)
RANGER_HAND_L = (-0.30, 0.95, 0.05)
RANGER_HAND_R = (0.30, 0.95, 0.05)


def ranger_body():
    coat = m.Part(COAT)
    m.frustum(coat, 0.80, 1.45, 0.21, 0.17, 8)
    legs = m.Part(TROUSERS)
    for side in (-1, 1):
        m.frustum(legs, 0.08, 0.82, 0.08, 0.09, 6, offset=(side * 0.10, 0.0))
    boots = m.Part(BOOT)
    for side in (-1, 1):
        m.frustum(boots, 0.0, 0.10, 0.09, 0.09, 6, offset=(side * 0.10, 0.03))
    arms = m.Part(COAT)
    for side in (-1, 1):
        m.frustum(arms, 1.00, 1.42, 0.055, 0.065, 6, offset=(side * 0.27, 0.02))
    return [coat, legs, boots, arms]


def ranger_head():
    face = m.Part(SKIN)
    m.ellipsoid(face, (0, 0, 0), (0.11, 0.13, 0.12), 8, 5)
    hat = m.Part(HAT)
    m.frustum(hat, 0.07, 0.09, 0.26, 0.26, 10)
    m.frustum(hat, 0.09, 0.21, 0.13, 0.11, 8)
    return [face, hat]


def ranger_hand():
    hand = m.Part(SKIN)
    m.ellipsoid(hand, (0, 0, 0), (0.045, 0.06, 0.045), 6, 3)
    return [hand]


def ranger():
    m.write_gltf("Ranger", [("Hips", ranger_body(), (0, 0, 0)),
                            ("Head", ranger_head(), RANGER_HEAD_AT),
                            ("LeftHand", ranger_hand(), RANGER_HAND_L),
                            ("RightHand", ranger_hand(), RANGER_HAND_R)])


def recoloured(parts, colours):
    """The bird's parts with faded colours: `colours` maps a part colour to its replacement."""
    out = []
    for part in parts:
        copy = m.Part(colours.get(part.colour, part.colour))
        copy.tris = list(part.tris)
        out.append(copy)
    return out


def moved(parts, offset):
    """`parts` shifted by `offset` (metres)."""
    out = []
    for part in parts:
        copy = m.Part(part.colour)
        copy.tris = [tuple((x + offset[0], y + offset[1], z + offset[2]) for x, y, z in tri) for tri in part.tris]
        out.append(copy)
    return out


def old_eagle():
    faded = {m.FEATHER: GREY_FEATHER, m.BREAST: GREY_BREAST, m.COVERT: GREY_BREAST, m.UNDERWING: GREY_FEATHER,
             m.FEATHER_DARK: m.STONE_DARK, m.HEAD: GREY_HEAD}
    body = m.bird_body() + moved(m.bird_leg(), m.BIRD_HIP_L) + moved(m.bird_leg(), m.BIRD_HIP_R)
    m.write_gltf("OldEagle", [("Hips", recoloured(body, faded), (0, 0, 0)),
                              ("Head", recoloured(m.bird_head(), faded), m.BIRD_HEAD_AT),
                              ("Tail", recoloured(m.bird_tail(), faded), m.BIRD_TAIL_AT),
                              ("LeftHand", recoloured(m.bird_wing(-1), faded), m.BIRD_SHOULDER_L),
                              ("RightHand", recoloured(m.bird_wing(1), faded), m.BIRD_SHOULDER_R)])


def fledgling():
    young = {m.FEATHER: YOUNG_FEATHER, m.BREAST: YOUNG_BREAST, m.HEAD: YOUNG_HEAD, m.TAIL: YOUNG_TAIL,
             m.BEAK: YOUNG_BEAK, m.COVERT: YOUNG_BREAST}
    m.write_gltf("Fledgling", [("Body", recoloured(m.bird_body(), young), (0, 0, 0)),
                               ("Head", recoloured(m.bird_head(), young), m.BIRD_HEAD_AT),
                               ("Tail", recoloured(m.bird_tail(), young), m.BIRD_TAIL_AT),
                               ("WingL", recoloured(m.bird_wing(-1), young), m.BIRD_SHOULDER_L),
                               ("WingR", recoloured(m.bird_wing(1), young), m.BIRD_SHOULDER_R),
                               ("LegL", recoloured(m.bird_leg(), young), m.BIRD_HIP_L),
                               ("LegR", recoloured(m.bird_leg(), young), m.BIRD_HIP_R)])


def main():
    ranger()
    old_eagle()
    fledgling()
    return 0


if __name__ == "__main__":
    sys.exit(main())
