"""Low hills beyond the edge of a terrain, so that the world ends in a ring of hills fading into the
haze instead of in empty air: one flat-shaded mesh (a model of content/models/, drawn in one call,
no collider) in world coordinates, over a band around the terrain's rectangle. The band starts a
little inside the rectangle under the terrain's rim (so no gap shows between the two), rises into
hills over the first part of its reach and stays high out to its far edge, where the fog hides it.

Used by tools/environment/gen_environment.py for the Environment and by tools/decorate_scenes.py
for the Playground."""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
from make_models import Part, write_gltf  # noqa: E402

HILL_GRASS = (0.25, 0.45, 0.13)
HILL_SHADE = (0.21, 0.39, 0.12)
HILL_ROCK = (0.36, 0.35, 0.31)

SINK = 2.0  # metres the band stays under the lowest rim height near it


def smoothstep(edge0, edge1, x):
    t = min(max((x - edge0) / (edge1 - edge0), 0.0), 1.0)
    return t * t * (3.0 - 2.0 * t)


class Band:
    """The hills around the rectangle x0..x1, z0..z1 of a terrain whose surface is ground(x, z)."""

    def __init__(self, ground, rect, reach, cell, rise, phase):
        self.ground = ground
        self.x0, self.x1, self.z0, self.z1 = rect
        self.reach, self.cell, self.rise, self.phase = reach, cell, rise, phase

    def outside(self, x, z):
        """Signed metres outside the rectangle: positive beyond its edge, negative inside it."""
        dx = max(self.x0 - x, 0.0, x - self.x1)
        dz = max(self.z0 - z, 0.0, z - self.z1)
        if dx > 0.0 or dz > 0.0:
            return math.hypot(dx, dz)
        return -min(x - self.x0, self.x1 - x, z - self.z0, self.z1 - z)

    def rim_low(self, x, z):
        """The lowest terrain height around the rim point nearest (x, z), less SINK."""
        qx, qz = min(max(x, self.x0), self.x1), min(max(z, self.z0), self.z1)
        samples = []
        for ox in (-1.0, -0.5, 0.0, 0.5, 1.0):
            for oz in (-1.0, -0.5, 0.0, 0.5, 1.0):
                sx = min(max(qx + ox * self.cell * 1.5, self.x0), self.x1)
                sz = min(max(qz + oz * self.cell * 1.5, self.z0), self.z1)
                samples.append(self.ground(sx, sz))
        return min(samples) - SINK

    def lumps(self, x, z):
        """0..1: which hills stand where, from a few long waves."""
        p = self.phase
        v = (math.sin(x * 0.011 + p) * math.cos(z * 0.009 - 0.6 * p) + 0.6 * math.sin(x * 0.023 - z * 0.019 + 2.0 * p)
             + 0.3 * math.sin(x * 0.051 + z * 0.043 - p))
        return min(max(0.5 + v / 3.8, 0.0), 1.0)

    def height(self, x, z):
        d = self.outside(x, z)
        low = self.rim_low(x, z)
        if d <= 0.0:
            return low + d * 0.1  # under the terrain, sloping away from its rim
        return low + self.rise * smoothstep(0.0, self.reach * 0.45, d) * (0.35 + 0.65 * self.lumps(x, z))


def build(name, ground, rect, reach, cell, rise, phase=0.0):
    """Writes content/models/<name>.gltf: the band of hills `reach` metres wide around `rect`
    (x0, x1, z0, z1) of the terrain `ground`, on a grid of about `cell` metres, hills up to `rise`
    metres over the rim."""
    band = Band(ground, rect, reach, cell, rise, phase)
    x0, x1, z0, z1 = rect
    overlap = 2.0 * cell
    nx = max(2, round((x1 - x0 + 2 * reach) / cell))
    nz = max(2, round((z1 - z0 + 2 * reach) / cell))
    xs = [x0 - reach + (x1 - x0 + 2 * reach) * i / nx for i in range(nx + 1)]
    zs = [z0 - reach + (z1 - z0 + 2 * reach) * j / nz for j in range(nz + 1)]
    heights = {(i, j): band.height(xs[i], zs[j]) for i in range(nx + 1) for j in range(nz + 1)}
    grass, shade, rock = Part(HILL_GRASS), Part(HILL_SHADE), Part(HILL_ROCK)
    for i in range(nx):
        for j in range(nz):
            corners = [(i, j), (i + 1, j), (i + 1, j + 1), (i, j + 1)]
            if max(band.outside(xs[a], zs[b]) for a, b in corners) < -overlap:
                continue  # wholly under the terrain
            p = [(xs[a], heights[(a, b)], zs[b]) for a, b in corners]
            for tri in ((p[0], p[2], p[1]), (p[0], p[3], p[2])):
                part = colour_of(band, tri, grass, shade, rock)
                part.tri(*tri, centre=(tri[0][0], tri[0][1] - 1000.0, tri[0][2]))
    write_gltf(name, [(name, [p for p in (grass, shade, rock) if p.tris], (0, 0, 0))])


def colour_of(band, tri, grass, shade, rock):
    """Rock where the slope is steep, grass a shade darker in small patches, grass elsewhere."""
    (ax, ay, az), (bx, by, bz), (cx, cy, cz) = tri
    ux, uy, uz = bx - ax, by - ay, bz - az
    vx, vy, vz = cx - ax, cy - ay, cz - az
    nx, ny, nz = uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx
    upright = abs(ny) / (math.sqrt(nx * nx + ny * ny + nz * nz) or 1.0)
    if upright < 0.78:
        return rock
    mx, mz = (ax + bx + cx) / 3.0, (az + bz + cz) / 3.0
    return shade if math.sin(mx * 0.13 + mz * 0.07) * math.sin(mz * 0.11 - mx * 0.05) > 0.25 else grass
