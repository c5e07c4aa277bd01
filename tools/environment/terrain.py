"""The landscape of the Environment scene: a 1024 m x 1024 m height field with rolling hills,
a ridge to the north, a lake basin to the south-east and a level meadow around x 432-447,
z 440-466 at 22 m (the prey of the hunting levels wanders there at fixed world coordinates).
Heights are metres above the terrain's origin corner at world (0, 0, 0)."""

import math

SIZE = 1024.0          # metres along x and z
RESOLUTION = 257       # samples per side: one every 4 m
MEADOW_HEIGHT = 22.0   # metres
MEADOW = (420.0, 460.0, 425.0, 480.0)  # x0, x1, z0, z1: level ground, a little wider than the prey's area
LAKE_CENTRE = (610.0, 330.0)
LAKE_RADIUS = 70.0     # metres, at the water line
WATER_LEVEL = 17.0     # metres
LAKE_BED = 11.0        # metres at the centre


def smoothstep(edge0, edge1, x):
    t = min(max((x - edge0) / (edge1 - edge0), 0.0), 1.0)
    return t * t * (3.0 - 2.0 * t)


def hills(x, z):
    h = 22.0
    h += 9.0 * math.sin(x * 0.0105 + 0.7) * math.cos(z * 0.0085 - 0.4)
    h += 5.0 * math.sin(x * 0.021 + z * 0.017 + 1.9)
    h += 2.0 * math.sin(x * 0.053 - 0.4) * math.sin(z * 0.047 + 0.8)
    h += 38.0 * smoothstep(760.0, 990.0, z)            # the northern ridge
    h += 24.0 * smoothstep(150.0, 10.0, x)             # the western heights
    return h


def meadow_weight(x, z):
    """1 inside the meadow, fading to 0 over 60 m around it."""
    x0, x1, z0, z1 = MEADOW
    dx = max(x0 - x, 0.0, x - x1)
    dz = max(z0 - z, 0.0, z - z1)
    return 1.0 - smoothstep(0.0, 60.0, math.hypot(dx, dz))


def lake_weight(x, z):
    d = math.hypot(x - LAKE_CENTRE[0], z - LAKE_CENTRE[1])
    return 1.0 - smoothstep(0.0, LAKE_RADIUS * 1.6, d)


def height(x, z):
    h = hills(x, z)
    w = meadow_weight(x, z)
    h = h * (1.0 - w) + MEADOW_HEIGHT * w
    lake = lake_weight(x, z)
    h = h * (1.0 - lake) + LAKE_BED * lake
    return round(h, 2)


def grid():
    step = SIZE / (RESOLUTION - 1)
    return [height(ix * step, iz * step) for iz in range(RESOLUTION) for ix in range(RESOLUTION)]


def surface(x, z):
    """The height the collider has at (x, z): the grid's triangles, split from (x+1, z) to (x, z+1)."""
    step = SIZE / (RESOLUTION - 1)
    gx, gz = x / step, z / step
    ix, iz = min(int(gx), RESOLUTION - 2), min(int(gz), RESOLUTION - 2)
    fx, fz = gx - ix, gz - iz
    h = lambda a, b: height(a * step, b * step)
    h00, h10, h01, h11 = h(ix, iz), h(ix + 1, iz), h(ix, iz + 1), h(ix + 1, iz + 1)
    if fx + fz <= 1.0:
        return h00 + (h10 - h00) * fx + (h01 - h00) * fz
    return h11 + (h01 - h11) * (1.0 - fx) + (h10 - h11) * (1.0 - fz)
