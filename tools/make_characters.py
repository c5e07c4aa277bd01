#!/usr/bin/env python3
"""Writes the story's characters besides the bird into content/models/ as glTF 2.0 files, in the
same flat-shaded low-poly style as tools/make_models.py (whose primitives and writer it uses):

- Ranger.gltf: a park ranger in a green coat and a wide hat, standing on y = 0, looking along +z;
  a face with eyes, brows and a grey moustache; each arm in three parts (upper arm from the
  shoulder, forearm from the elbow, hand from the wrist), so gestures can bend it.
- OldEagle.gltf: an old grey eagle, the bird's shape with faded feathers (its legs part of its
  body: it only stands).
- Fledgling.gltf: the young eagle that follows the bird at the lake: the bird's parts (Body,
  Head, Tail, WingL, WingR, LegL, LegR, as Bird.gltf) in a juvenile's mottled dark brown.

Every mesh is its own node ("Ranger.gltf#Head", ...), so a scene can place each part as an object
named after the humanoid bone it stands for (Hips, Head, LeftUpperArm, LeftLowerArm, LeftHand, and
the right ones; the eagle's wings are its hands): that is how bone followers find them and how a
scene's CharacterGestures turns them with the actions. Run from the repository root:
    python3 tools/make_characters.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_models as m  # noqa: E402

COAT = (0.16, 0.26, 0.12)
COAT_DARK = (0.11, 0.18, 0.08)
TROUSERS = (0.22, 0.18, 0.12)
SKIN = (0.80, 0.58, 0.42)
SKIN_SHADE = (0.66, 0.44, 0.30)
HAT = (0.42, 0.31, 0.16)
HAT_BAND = (0.20, 0.13, 0.07)
BOOT = (0.10, 0.07, 0.05)
EYE_WHITE = (0.93, 0.92, 0.88)
PUPIL = (0.05, 0.04, 0.03)
BROW = (0.30, 0.26, 0.22)
MOUSTACHE = (0.52, 0.48, 0.44)
GREY_FEATHER = (0.30, 0.28, 0.26)
GREY_BREAST = (0.40, 0.37, 0.33)
GREY_HEAD = (0.92, 0.92, 0.90)
YOUNG_FEATHER = (0.16, 0.10, 0.06)
YOUNG_BREAST = (0.36, 0.26, 0.16)
YOUNG_HEAD = (0.30, 0.22, 0.14)
YOUNG_TAIL = (0.62, 0.55, 0.45)
YOUNG_BEAK = (0.22, 0.20, 0.18)

# Where the ranger's parts sit (metres): the head and the shoulders above its feet, each elbow
# below its shoulder, each wrist below its elbow. tools/scenes/story.py nests the arm's parts so.
RANGER_HEAD_AT = (0.0, 1.62, 0.0)
RANGER_SHOULDER_L = (-0.235, 1.40, 0.02)
RANGER_SHOULDER_R = (0.235, 1.40, 0.02)
RANGER_ELBOW = (0.0, -0.26, 0.0)
RANGER_WRIST = (0.0, -0.22, 0.0)


def ranger_body():
    coat = m.Part(COAT)
    m.frustum(coat, 0.80, 1.45, 0.21, 0.17, 8)
    collar = m.Part(COAT_DARK)
    m.frustum(collar, 1.43, 1.50, 0.15, 0.09, 8)
    legs = m.Part(TROUSERS)
    for side in (-1, 1):
        m.frustum(legs, 0.08, 0.82, 0.08, 0.09, 6, offset=(side * 0.10, 0.0))
    boots = m.Part(BOOT)
    for side in (-1, 1):
        m.frustum(boots, 0.0, 0.10, 0.09, 0.09, 6, offset=(side * 0.10, 0.03))
    return [coat, collar, legs, boots]


def ranger_head():
    """The head around the middle of the skull, facing +z: a face with eyes (whites and pupils),
    brows, a nose, ears and a grey moustache, under a wide hat with a band."""
    face = m.Part(SKIN)
    m.ellipsoid(face, (0, 0, 0), (0.105, 0.13, 0.115), 10, 6)
    shade = m.Part(SKIN_SHADE)
    m.ellipsoid(shade, (0, -0.004, 0.112), (0.017, 0.028, 0.022), 6, 3)  # the nose
    for side in (-1, 1):
        m.ellipsoid(shade, (side * 0.104, 0.0, -0.005), (0.014, 0.03, 0.02), 5, 3)  # an ear
    whites, pupils, brows = m.Part(EYE_WHITE), m.Part(PUPIL), m.Part(BROW)
    for side in (-1, 1):
        m.ellipsoid(whites, (side * 0.040, 0.024, 0.098), (0.022, 0.016, 0.014), 8, 4)
        m.ellipsoid(pupils, (side * 0.038, 0.023, 0.110), (0.011, 0.012, 0.006), 6, 3)
        m.ellipsoid(brows, (side * 0.042, 0.050, 0.101), (0.026, 0.0065, 0.010), 6, 3)
    moustache = m.Part(MOUSTACHE)
    m.ellipsoid(moustache, (0, -0.045, 0.104), (0.045, 0.013, 0.016), 8, 3)
    mouth = m.Part(PUPIL)
    m.ellipsoid(mouth, (0, -0.068, 0.100), (0.02, 0.005, 0.008), 6, 3)
    hat = m.Part(HAT)
    m.frustum(hat, 0.07, 0.09, 0.26, 0.26, 10)
    m.frustum(hat, 0.09, 0.21, 0.13, 0.11, 8)
    band = m.Part(HAT_BAND)
    m.frustum(band, 0.09, 0.12, 0.132, 0.128, 8)
    return [face, shade, whites, pupils, brows, moustache, mouth, hat, band]


def ranger_upper_arm():
    """A sleeve from the shoulder (the pivot) down to the elbow, hanging along -y."""
    sleeve = m.Part(COAT)
    m.ellipsoid(sleeve, (0, -0.01, 0), (0.068, 0.06, 0.068), 6, 3)
    m.frustum(sleeve, RANGER_ELBOW[1], -0.01, 0.058, 0.066, 6)
    return [sleeve]


def ranger_lower_arm():
    """The forearm from the elbow (the pivot) down to a dark cuff at the wrist."""
    sleeve = m.Part(COAT)
    m.frustum(sleeve, RANGER_WRIST[1] + 0.03, 0.0, 0.052, 0.058, 6)
    cuff = m.Part(COAT_DARK)
    m.frustum(cuff, RANGER_WRIST[1], RANGER_WRIST[1] + 0.035, 0.056, 0.056, 6)
    return [sleeve, cuff]


def ranger_hand():
    """The hand below the wrist (the pivot), thumb forward."""
    hand = m.Part(SKIN)
    m.ellipsoid(hand, (0, -0.055, 0.005), (0.04, 0.06, 0.03), 6, 3)
    m.ellipsoid(hand, (0, -0.03, 0.035), (0.014, 0.03, 0.014), 5, 2)
    return [hand]


def ranger():
    m.write_gltf("Ranger", [("Hips", ranger_body(), (0, 0, 0)),
                            ("Head", ranger_head(), RANGER_HEAD_AT),
                            ("LeftUpperArm", ranger_upper_arm(), RANGER_SHOULDER_L),
                            ("RightUpperArm", ranger_upper_arm(), RANGER_SHOULDER_R),
                            ("LeftLowerArm", ranger_lower_arm(), RANGER_ELBOW),
                            ("RightLowerArm", ranger_lower_arm(), RANGER_ELBOW),
                            ("LeftHand", ranger_hand(), RANGER_WRIST),
                            ("RightHand", ranger_hand(), RANGER_WRIST)])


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
