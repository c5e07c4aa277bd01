#!/usr/bin/env python3
"""Writes the game's low-poly models into content/models/ as glTF 2.0 files (buffer embedded).

Flat-shaded look: every triangle has its own three vertices and its face normal. Each mesh has one
primitive per colour, each with its own material (base colour, no texture). Coordinates are the
game's: metres, y up, z forward (the bird looks along +z), x right. Vertex jitter uses a fixed seed
per model, so a rerun writes the same bytes. Run from the repository root:
    python3 tools/make_models.py
"""

import base64
import json
import math
import os
import random
import struct
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "models")


# --- vector helpers --------------------------------------------------------------------------

def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(a):
    n = math.sqrt(a[0] ** 2 + a[1] ** 2 + a[2] ** 2) or 1.0
    return (a[0] / n, a[1] / n, a[2] / n)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


# --- a primitive: triangles of one colour ----------------------------------------------------

class Part:
    """Triangles of one colour. `centre` orients faces outward: a face whose normal points toward
    the centre is flipped, which keeps the generated solids consistent without hand-ordered winding."""

    def __init__(self, colour):
        self.colour = colour
        self.tris = []

    def tri(self, a, b, c, centre=None, double=False):
        if centre is not None:
            n = cross(sub(b, a), sub(c, a))
            mid = ((a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3, (a[2] + b[2] + c[2]) / 3)
            if dot(n, sub(mid, centre)) < 0:
                b, c = c, b
        self.tris.append((a, b, c))
        if double:
            self.tris.append((a, c, b))

    def quad(self, a, b, c, d, centre=None):
        self.tri(a, b, c, centre)
        self.tri(a, c, d, centre)


def ellipsoid(part, centre, radii, segments, rings, rng=None, jitter=0.0, squash_bottom=1.0):
    """A low-poly ellipsoid (UV sphere) around `centre`; optional radial jitter."""
    pts = {}
    for r in range(rings + 1):
        phi = math.pi * r / rings
        for s in range(segments):
            theta = 2 * math.pi * s / segments + (math.pi / segments if r % 2 else 0.0)
            k = 1.0 + (rng.uniform(-jitter, jitter) if rng and 0 < r < rings else 0.0)
            y = math.cos(phi)
            if y < 0:
                y *= squash_bottom
            pts[(r, s)] = (centre[0] + radii[0] * k * math.sin(phi) * math.cos(theta),
                           centre[1] + radii[1] * k * y,
                           centre[2] + radii[2] * k * math.sin(phi) * math.sin(theta))
    for r in range(rings):
        for s in range(segments):
            s1 = (s + 1) % segments
            a, b, c, d = pts[(r, s)], pts[(r, s1)], pts[(r + 1, s1)], pts[(r + 1, s)]
            if r == 0:
                part.tri(a, c, d, centre)
            elif r == rings - 1:
                part.tri(a, b, c, centre)
            else:
                part.quad(a, b, c, d, centre)


def icosphere(part, centre, radii, rng, jitter, subdivisions=1):
    t = (1 + math.sqrt(5)) / 2
    verts = [norm(v) for v in [(-1, t, 0), (1, t, 0), (-1, -t, 0), (1, -t, 0), (0, -1, t), (0, 1, t),
                               (0, -1, -t), (0, 1, -t), (t, 0, -1), (t, 0, 1), (-t, 0, -1), (-t, 0, 1)]]
    faces = [(0, 11, 5), (0, 5, 1), (0, 1, 7), (0, 7, 10), (0, 10, 11), (1, 5, 9), (5, 11, 4), (11, 10, 2),
             (10, 7, 6), (7, 1, 8), (3, 9, 4), (3, 4, 2), (3, 2, 6), (3, 6, 8), (3, 8, 9), (4, 9, 5),
             (2, 4, 11), (6, 2, 10), (8, 6, 7), (9, 8, 1)]
    for _ in range(subdivisions):
        cache, nf = {}, []

        def mid(i, j):
            key = (min(i, j), max(i, j))
            if key not in cache:
                a, b = verts[i], verts[j]
                verts.append(norm(((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2)))
                cache[key] = len(verts) - 1
            return cache[key]
        for a, b, c in faces:
            ab, bc, ca = mid(a, b), mid(b, c), mid(c, a)
            nf += [(a, ab, ca), (b, bc, ab), (c, ca, bc), (ab, bc, ca)]
        faces = nf
    scaled = []
    for v in verts:
        k = 1.0 + rng.uniform(-jitter, jitter)
        scaled.append((centre[0] + v[0] * radii[0] * k, centre[1] + v[1] * radii[1] * k,
                       centre[2] + v[2] * radii[2] * k))
    for a, b, c in faces:
        part.tri(scaled[a], scaled[b], scaled[c], centre)


def frustum(part, base, top, r0, r1, sides, rng=None, jitter=0.0, cap=True, offset=(0.0, 0.0)):
    """A cylinder or cone along y from height base to top (r1 = 0 makes a cone)."""
    ring0, ring1 = [], []
    for s in range(sides):
        a = 2 * math.pi * s / sides
        k0 = 1.0 + (rng.uniform(-jitter, jitter) if rng else 0.0)
        k1 = 1.0 + (rng.uniform(-jitter, jitter) if rng else 0.0)
        ring0.append((offset[0] + r0 * k0 * math.cos(a), base, offset[1] + r0 * k0 * math.sin(a)))
        ring1.append((offset[0] + r1 * k1 * math.cos(a), top, offset[1] + r1 * k1 * math.sin(a)))
    centre = (offset[0], (base + top) / 2, offset[1])
    apex = (offset[0], top, offset[1])
    for s in range(sides):
        s1 = (s + 1) % sides
        if r1 <= 0:
            part.tri(ring0[s], ring0[s1], apex, centre)
        else:
            part.quad(ring0[s], ring0[s1], ring1[s1], ring1[s], centre)
    if cap:
        bottom = (offset[0], base, offset[1])
        for s in range(sides):
            part.tri(ring0[s], ring0[(s + 1) % sides], bottom, (offset[0], base + 1.0, offset[1]))
        if r1 > 0:
            for s in range(sides):
                part.tri(ring1[s], ring1[(s + 1) % sides], apex, (offset[0], top - 1.0, offset[1]))


def slab(part, outline, thickness, centre_y):
    """A flat plate: polygon `outline` of (x, z) points in the plane y = centre_y, given thickness."""
    h = thickness / 2
    top = [(x, centre_y + h, z) for x, z in outline]
    bot = [(x, centre_y - h, z) for x, z in outline]
    cx = sum(x for x, _ in outline) / len(outline)
    cz = sum(z for _, z in outline) / len(outline)
    centre = (cx, centre_y, cz)
    for i in range(1, len(outline) - 1):
        part.tri(top[0], top[i], top[i + 1], (cx, centre_y - 1, cz))
        part.tri(bot[0], bot[i], bot[i + 1], (cx, centre_y + 1, cz))
    for i in range(len(outline)):
        j = (i + 1) % len(outline)
        part.quad(top[i], top[j], bot[j], bot[i], centre)


# --- glTF writer -----------------------------------------------------------------------------

def write_gltf(name, meshes):
    """meshes: list of (mesh name, [Part], node translation)."""
    blob = bytearray()
    doc = {"asset": {"version": "2.0", "generator": "Quillmoss tools/make_models.py"},
           "scene": 0, "scenes": [{"nodes": []}], "nodes": [], "meshes": [], "materials": [],
           "accessors": [], "bufferViews": []}
    materials = {}

    def view(data, target):
        while len(blob) % 4:
            blob.append(0)
        doc["bufferViews"].append({"buffer": 0, "byteOffset": len(blob), "byteLength": len(data), "target": target})
        blob.extend(data)
        return len(doc["bufferViews"]) - 1

    def material(colour):
        key = tuple(round(c, 4) for c in colour)
        if key not in materials:
            doc["materials"].append({"name": "Colour%d" % len(materials),
                                     "pbrMetallicRoughness": {"baseColorFactor": [*key, 1.0],
                                                              "metallicFactor": 0.0, "roughnessFactor": 1.0}})
            materials[key] = len(doc["materials"]) - 1
        return materials[key]

    for mesh_name, parts, translation in meshes:
        prims = []
        for part in parts:
            pos, nrm = [], []
            for a, b, c in part.tris:
                n = norm(cross(sub(b, a), sub(c, a)))
                for v in (a, b, c):
                    pos.append(v)
                    nrm.append(n)
            count = len(pos)
            pdata = b"".join(struct.pack("<3f", *v) for v in pos)
            ndata = b"".join(struct.pack("<3f", *v) for v in nrm)
            idata = b"".join(struct.pack("<H", i) for i in range(count))
            lo = [min(v[k] for v in pos) for k in range(3)]
            hi = [max(v[k] for v in pos) for k in range(3)]
            acc = len(doc["accessors"])
            doc["accessors"] += [
                {"bufferView": view(pdata, 34962), "componentType": 5126, "count": count, "type": "VEC3",
                 "min": [round(x, 5) for x in lo], "max": [round(x, 5) for x in hi]},
                {"bufferView": view(ndata, 34962), "componentType": 5126, "count": count, "type": "VEC3"},
                {"bufferView": view(idata, 34963), "componentType": 5123, "count": count, "type": "SCALAR"}]
            prims.append({"attributes": {"POSITION": acc, "NORMAL": acc + 1}, "indices": acc + 2,
                          "material": material(part.colour), "mode": 4})
        doc["meshes"].append({"name": mesh_name, "primitives": prims})
        node = {"name": mesh_name, "mesh": len(doc["meshes"]) - 1}
        if translation != (0, 0, 0):
            node["translation"] = list(translation)
        doc["nodes"].append(node)
        doc["scenes"][0]["nodes"].append(len(doc["nodes"]) - 1)
    doc["buffers"] = [{"byteLength": len(blob),
                       "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(blob)).decode()}]
    path = os.path.join(OUT, name + ".gltf")
    with open(path, "w") as f:
        json.dump(doc, f, separators=(",", ":"))
        f.write("\n")
    tris = sum(len(p.tris) for _, parts, _ in meshes for p in parts)
    print(f"content/models/{name}.gltf: {len(meshes)} meshes, {tris} triangles, {os.path.getsize(path)} bytes")


# --- colours (linear RGB) --------------------------------------------------------------------

BARK = (0.23, 0.13, 0.07)
PINE = (0.06, 0.22, 0.10)
LEAF = (0.16, 0.38, 0.09)
LEAF_LIGHT = (0.30, 0.50, 0.12)
BUSH = (0.10, 0.30, 0.08)
STONE = (0.36, 0.35, 0.33)
STONE_DARK = (0.24, 0.24, 0.23)
MOSS = (0.20, 0.32, 0.10)
GRASS = (0.22, 0.45, 0.10)
GRASS_DRY = (0.45, 0.50, 0.16)
FEATHER = (0.20, 0.11, 0.05)
FEATHER_DARK = (0.09, 0.05, 0.03)
HEAD = (0.85, 0.82, 0.72)
BEAK = (0.90, 0.65, 0.10)
EYE = (0.02, 0.02, 0.02)
LEG = (0.85, 0.68, 0.15)
TAIL = (0.80, 0.76, 0.66)


# --- the bird --------------------------------------------------------------------------------
# Parts are separate meshes so the scene can pose them as objects of their own. Each mesh is
# authored around its own pivot: the body at the bird's root (feet on y = 0), the head around the
# neck joint, the tail at its root, each wing at its shoulder with the span along -x (left) or +x
# (right). The file's nodes carry the offsets that put the parts together; the scene uses the same.

BIRD_HEAD_AT = (0.0, 0.98, 0.16)
BIRD_TAIL_AT = (0.0, 0.46, -0.15)
BIRD_SHOULDER_L = (-0.15, 0.80, 0.06)
BIRD_SHOULDER_R = (0.15, 0.80, 0.06)


def bird_body():
    body = Part(FEATHER)
    # The body leans forward a little: an ellipsoid, then each point tilted about x.
    raw = Part(FEATHER)
    ellipsoid(raw, (0, 0, 0), (0.17, 0.30, 0.20), 8, 5)
    tilt = math.radians(25)
    for tri in raw.tris:
        moved = []
        for x, y, z in tri:
            yy = y * math.cos(tilt) - z * math.sin(tilt)
            zz = y * math.sin(tilt) + z * math.cos(tilt)
            moved.append((x, yy + 0.66, zz + 0.0))
        body.tris.append(tuple(moved))
    legs = Part(LEG)
    for side in (-1, 1):
        frustum(legs, 0.04, 0.42, 0.035, 0.045, 5, offset=(side * 0.09, 0.05))
        # three toes forward and one back
        for dx in (-0.05, 0.0, 0.05):
            slab(legs, [(side * 0.09 + dx - 0.012, 0.05), (side * 0.09 + dx + 0.012, 0.05),
                        (side * 0.09 + dx * 1.6 + 0.006, 0.17), (side * 0.09 + dx * 1.6 - 0.006, 0.17)], 0.03, 0.02)
        slab(legs, [(side * 0.09 - 0.012, 0.05), (side * 0.09 + 0.012, 0.05), (side * 0.09, -0.05)], 0.03, 0.02)
    return [body, legs]


def bird_head():
    head = Part(HEAD)
    ellipsoid(head, (0, 0.04, 0.02), (0.11, 0.11, 0.13), 8, 4)
    beak = Part(BEAK)
    pts = [(-0.035, 0.06, 0.11), (0.035, 0.06, 0.11), (0.035, 0.0, 0.11), (-0.035, 0.0, 0.11)]
    tip = (0.0, -0.01, 0.22)
    for i in range(4):
        beak.tri(pts[i], pts[(i + 1) % 4], tip, (0, 0.03, 0.13))
    eyes = Part(EYE)
    for side in (-1, 1):
        ellipsoid(eyes, (side * 0.085, 0.07, 0.08), (0.02, 0.02, 0.02), 4, 2)
    return [head, beak, eyes]


def bird_tail():
    tail = Part(TAIL)
    slab(tail, [(-0.05, 0.0), (0.05, 0.0), (0.14, -0.30), (0.05, -0.34), (-0.05, -0.34), (-0.14, -0.30)], 0.03, 0.0)
    # the fan hangs down along the standing body's axis; leaning into flight brings it level behind
    tilted = Part(TAIL)
    a = math.radians(-62)
    for tri in tail.tris:
        tilted.tris.append(tuple((x, y * math.cos(a) - z * math.sin(a), y * math.sin(a) + z * math.cos(a))
                                 for x, y, z in tri))
    return [tilted]


def bird_wing(side):
    """side -1: the left wing (span along -x), +1: the right wing."""
    inner = Part(FEATHER)
    outline = [(0.0, 0.10), (0.45, 0.14), (0.80, 0.08), (0.95, -0.02), (0.80, -0.16), (0.45, -0.24), (0.0, -0.20)]
    slab(inner, [(side * x, z) for x, z in outline], 0.04, 0.0)
    tips = Part(FEATHER_DARK)
    # primaries: four long fingers past the hand
    for i, (z0, z1) in enumerate([(0.06, 0.02), (0.01, -0.04), (-0.05, -0.10), (-0.11, -0.16)]):
        reach = 1.25 - i * 0.06
        finger = [(0.90, z0), (reach, (z0 + z1) / 2 + 0.01), (reach - 0.02, (z0 + z1) / 2 - 0.02), (0.86, z1)]
        slab(tips, [(side * x, z) for x, z in finger], 0.02, 0.0)
    return [inner, tips]


def bird():
    write_gltf("Bird", [("Body", bird_body(), (0, 0, 0)),
                        ("Head", bird_head(), BIRD_HEAD_AT),
                        ("Tail", bird_tail(), BIRD_TAIL_AT),
                        ("WingL", bird_wing(-1), BIRD_SHOULDER_L),
                        ("WingR", bird_wing(1), BIRD_SHOULDER_R)])


# --- scenery ---------------------------------------------------------------------------------
# Trees, rocks and bushes stand on y = 0 at their origin; sizes are typical and the scene scales
# each instance a little.

def pine():
    rng = random.Random(1)
    trunk = Part(BARK)
    frustum(trunk, -0.3, 2.2, 0.22, 0.14, 6, rng, 0.05)
    needles = Part(PINE)
    for base, top, r in [(1.4, 4.6, 1.9), (3.2, 6.4, 1.45), (4.9, 8.2, 1.0)]:
        frustum(needles, base, top, r, 0.0, 7, rng, 0.12)
    write_gltf("Pine", [("Pine", [trunk, needles], (0, 0, 0))])


def broadleaf():
    rng = random.Random(2)
    trunk = Part(BARK)
    frustum(trunk, -0.3, 3.4, 0.28, 0.18, 6, rng, 0.05)
    frustum(trunk, 2.4, 4.2, 0.12, 0.07, 5, rng, 0.05, offset=(0.6, 0.2))
    crown = Part(LEAF)
    icosphere(crown, (0.0, 4.9, 0.0), (2.3, 1.9, 2.2), rng, 0.12)
    lighter = Part(LEAF_LIGHT)
    icosphere(lighter, (1.1, 5.6, 0.5), (1.4, 1.2, 1.3), rng, 0.12)
    icosphere(lighter, (-1.0, 5.3, -0.7), (1.3, 1.1, 1.3), rng, 0.12)
    write_gltf("Broadleaf", [("Broadleaf", [trunk, crown, lighter], (0, 0, 0))])


def rock(name, seed, radii):
    rng = random.Random(seed)
    stone = Part(STONE)
    icosphere(stone, (0.0, radii[1] * 0.45, 0.0), radii, rng, 0.22)
    # flatten what lies under the ground a little so the rock sits
    for i, tri in enumerate(stone.tris):
        stone.tris[i] = tuple((x, max(y, -0.15), z) for x, y, z in tri)
    top = Part(STONE_DARK)
    icosphere(top, (radii[0] * 0.35, radii[1] * 0.9, -radii[2] * 0.2), (radii[0] * 0.45, radii[1] * 0.35, radii[2] * 0.5),
              rng, 0.2, 0)
    write_gltf(name, [(name, [stone, top], (0, 0, 0))])


def bush():
    # Four plain icosahedron lobes (100 triangles in all): bushes stand by the dozen in view, and with
    # software GL every triangle costs setup time on the drawing thread.
    rng = random.Random(5)
    leaves = Part(BUSH)
    for cx, cz, r in [(0.0, 0.0, 0.75), (0.55, 0.25, 0.55), (-0.5, 0.2, 0.5), (0.1, -0.5, 0.5)]:
        icosphere(leaves, (cx, r * 0.75, cz), (r, r * 0.8, r), rng, 0.18, 0)
    light = Part(LEAF)
    icosphere(light, (0.15, 1.0, 0.1), (0.4, 0.3, 0.4), rng, 0.2, 0)
    write_gltf("Bush", [("Bush", [leaves, light], (0, 0, 0))])


def grass_tuft():
    rng = random.Random(6)
    green, dry = Part(GRASS), Part(GRASS_DRY)
    for i in range(9):
        a = rng.uniform(0, 2 * math.pi)
        r = rng.uniform(0.0, 0.18)
        x, z = r * math.cos(a), r * math.sin(a)
        h = rng.uniform(0.35, 0.65)
        lean = rng.uniform(0.05, 0.2)
        w = 0.035
        bx, bz = -math.sin(a) * w, math.cos(a) * w
        tip = (x + math.cos(a) * lean, h, z + math.sin(a) * lean)
        (dry if i % 3 == 0 else green).tri((x - bx, 0.0, z - bz), (x + bx, 0.0, z + bz), tip, double=True)
    write_gltf("GrassTuft", [("GrassTuft", [green, dry], (0, 0, 0))])


def main():
    os.makedirs(OUT, exist_ok=True)
    bird()
    pine()
    broadleaf()
    rock("Rock", 3, (1.0, 0.7, 0.9))
    rock("Boulder", 4, (1.0, 1.0, 1.0))
    bush()
    grass_tuft()
    return 0


if __name__ == "__main__":
    sys.exit(main())
