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
# A bird of prey, standing: parts are separate meshes so the scene can pose them as objects of
# their own (BirdWings leans the whole figure forward in flight and turns the wings, head and legs
# back). Each mesh is authored around its own pivot: the body at the bird's root (feet on y = 0),
# the head around the neck joint, the tail at its root, each wing at its shoulder with the span
# along -x (left) or +x (right) and the top of the wing facing +y, each leg at its hip hanging
# down. The file's nodes carry the offsets that put the parts together; the scene uses the same.

BIRD_HEAD_AT = (0.0, 0.98, 0.16)
BIRD_TAIL_AT = (0.0, 0.46, -0.15)
BIRD_SHOULDER_L = (-0.15, 0.80, 0.06)
BIRD_SHOULDER_R = (0.15, 0.80, 0.06)
BIRD_HIP_L = (-0.08, 0.46, 0.03)
BIRD_HIP_R = (0.08, 0.46, 0.03)
BIRD_BODY_TILT = 25.0  # degrees the standing body leans forward

BREAST = (0.33, 0.19, 0.08)
COVERT = (0.42, 0.27, 0.11)
UNDERWING = (0.28, 0.17, 0.08)
CERE = (0.95, 0.75, 0.15)
IRIS = (0.85, 0.62, 0.10)
TALON = (0.05, 0.04, 0.03)


def turned_about_x(points, degrees, about=(0.0, 0.0, 0.0)):
    """Points turned about the x axis through `about`; positive tips +y toward +z."""
    a = math.radians(degrees)
    out = []
    for x, y, z in points:
        y0, z0 = y - about[1], z - about[2]
        out.append((x, about[1] + y0 * math.cos(a) - z0 * math.sin(a), about[2] + y0 * math.sin(a) + z0 * math.cos(a)))
    return out


def loft(rings, part_of_face, closed_ends=True):
    """Quads between consecutive rings (each a closed list of points, all the same length), each
    oriented away from its two rings' middle; `part_of_face(i, j)` names the Part of the quad
    between ring i and i + 1 at edge j. The ends are capped with fans from their middles."""
    def middle(ring):
        return tuple(sum(p[k] for p in ring) / len(ring) for k in range(3))
    n = len(rings[0])
    for i in range(len(rings) - 1):
        a, b = rings[i], rings[i + 1]
        centre = tuple((middle(a)[k] + middle(b)[k]) / 2 for k in range(3))
        for j in range(n):
            k = (j + 1) % n
            part_of_face(i, j).quad(a[j], a[k], b[k], b[j], centre)
    if closed_ends:
        for ring, inward in ((rings[0], rings[1]), (rings[-1], rings[-2])):
            m = middle(ring)
            inside = middle(inward)
            for j in range(n):
                part_of_face(0 if ring is rings[0] else len(rings) - 2, j).tri(ring[j], ring[(j + 1) % n], m, inside)


def bird_body():
    """The torso (no legs: they are parts of their own): a dark back, a lighter breast."""
    back, breast = Part(FEATHER), Part(BREAST)
    raw = Part(FEATHER)
    ellipsoid(raw, (0, 0, 0), (0.16, 0.31, 0.19), 10, 6)
    # a fuller chest and a narrower rump
    shaped = []
    for tri in raw.tris:
        pts = []
        for x, y, z in tri:
            k = 1.0 + 0.12 * max(0.0, z / 0.19) - 0.15 * max(0.0, -y / 0.31)
            pts.append((x * k, y, z * (1.0 + 0.1 * max(0.0, y / 0.31))))
        shaped.append(pts)
    for pts in shaped:
        moved = turned_about_x(pts, BIRD_BODY_TILT)
        moved = [(x, y + 0.66, z) for x, y, z in moved]
        n = norm(cross(sub(moved[1], moved[0]), sub(moved[2], moved[0])))
        (breast if n[2] > 0.35 and n[1] < 0.6 else back).tris.append(tuple(moved))
    # white neck feathers rising into the head
    ruff = Part(HEAD)
    ellipsoid(ruff, (0.0, 0.90, 0.11), (0.105, 0.10, 0.11), 8, 4)
    return [back, breast, ruff]


def hooked_beak(upper, lower, cere):
    """An eagle's beak from the face forward: the cere at its root, the upper mandible curving
    down over the lower one into a sharp hook."""
    # (y, z) along the ridge, with the width and height of the beak there
    path = [(0.032, 0.095, 0.074, 0.066), (0.030, 0.135, 0.062, 0.058), (0.022, 0.172, 0.046, 0.046),
            (0.006, 0.200, 0.032, 0.036), (-0.016, 0.214, 0.020, 0.026), (-0.040, 0.207, 0.010, 0.014)]
    rings = []
    for i, (y, z, w, h) in enumerate(path):
        y0, z0 = path[max(i - 1, 0)][:2]
        y1, z1 = path[min(i + 1, len(path) - 1)][:2]
        ty, tz = y1 - y0, z1 - z0
        length = math.hypot(ty, tz) or 1.0
        ny, nz = tz / length, -ty / length  # the section's up, across the ridge
        rings.append([(0.0, y + ny * h / 2, z + nz * h / 2), (w / 2, y, z), (0.0, y - ny * h / 2, z - nz * h / 2),
                      (-w / 2, y, z)])
    tip = (0.0, -0.052, 0.198)
    loft(rings, lambda i, j: cere if i == 0 else upper, closed_ends=False)
    last = rings[-1]
    for j in range(4):
        upper.tri(last[j], last[(j + 1) % 4], tip, (0.0, -0.02, 0.19))
    first = rings[0]
    for j in range(4):
        cere.tri(first[j], first[(j + 1) % 4], (0.0, 0.032, 0.07), (0.0, 0.032, 0.13))
    # the lower mandible, tucked under the hook
    lo = [(-0.026, 0.0, 0.095), (0.026, 0.0, 0.095), (0.0, -0.012, 0.175)]
    top = [(x, y + 0.018, z) for x, y, z in lo]
    centre = (0.0, 0.004, 0.12)
    lower.tri(lo[0], lo[1], lo[2], centre)
    lower.tri(top[0], top[1], top[2], centre)
    for j in range(3):
        k = (j + 1) % 3
        lower.quad(lo[j], lo[k], top[k], top[j], centre)


def bird_head():
    head = Part(HEAD)
    ellipsoid(head, (0, 0.045, 0.02), (0.095, 0.10, 0.125), 8, 5)
    # the flat brow over the eyes that gives a raptor its stare
    slab(head, [(-0.085, 0.02), (0.085, 0.02), (0.07, 0.115), (0.0, 0.135), (-0.07, 0.115)], 0.03, 0.092)
    beak, cere, lower = Part(BEAK), Part(CERE), Part(BEAK)
    hooked_beak(beak, lower, cere)
    eyes, irises = Part(EYE), Part(IRIS)
    for side in (-1, 1):
        ellipsoid(irises, (side * 0.080, 0.066, 0.085), (0.016, 0.02, 0.02), 6, 3)
        ellipsoid(eyes, (side * 0.090, 0.066, 0.092), (0.008, 0.011, 0.011), 5, 2)
    return [head, beak, lower, cere, eyes, irises]


def bird_tail():
    """A fan of nine tail feathers, authored hanging along the standing body (leaning into flight
    brings it out level behind)."""
    fan, coverts = Part(TAIL), Part(FEATHER)
    for i in range(-4, 5):
        angle = math.radians(i * 8.0)
        length = 0.40 - 0.014 * abs(i)
        lift = 0.004 * abs(i)  # the outer feathers lie over the inner ones
        d = (math.sin(angle), -math.cos(angle))  # along the feather, backwards (-z)
        side = (math.cos(angle), math.sin(angle))
        outline = []
        for along, half in [(0.0, 0.02), (length * 0.7, 0.04), (length * 0.95, 0.034), (length, 0.0)]:
            outline.append((d[0] * along + side[0] * half, d[1] * along + side[1] * half))
        for along, half in [(length * 0.95, -0.034), (length * 0.7, -0.04), (0.0, -0.02)]:
            outline.append((d[0] * along + side[0] * half, d[1] * along + side[1] * half))
        slab(fan, outline, 0.016, lift)
    slab(coverts, [(-0.07, 0.02), (0.07, 0.02), (0.06, -0.10), (0.0, -0.13), (-0.06, -0.10)], 0.04, 0.02)
    hanging = []
    for part in (fan, coverts):
        tilted = Part(part.colour)
        for tri in part.tris:
            tilted.tris.append(tuple(turned_about_x(tri, -78.0)))
        hanging.append(tilted)
    return hanging


def bird_wing(side):
    """side -1: the left wing (span along -x), +1: the right wing. A broad arm with thickness and a
    rounded section (thick at the leading edge, thin at the trailing edge), rising a little toward
    the hand, a ragged row of secondaries behind, and six primaries spread like fingers past it."""
    top, band, under, edge, tips = Part(FEATHER), Part(COVERT), Part(UNDERWING), Part(FEATHER_DARK), Part(FEATHER_DARK)
    stations = [  # span x, leading edge z, trailing edge z, thickness
        (0.00, 0.10, -0.22, 0.075), (0.15, 0.13, -0.27, 0.068), (0.30, 0.15, -0.29, 0.058),
        (0.45, 0.15, -0.29, 0.048), (0.60, 0.13, -0.26, 0.040), (0.74, 0.10, -0.21, 0.032),
        (0.86, 0.05, -0.13, 0.026)]
    rings = []
    for x, le, te, t in stations:
        chord = le - te
        y = 0.06 * x  # a shallow upward bend toward the hand
        rings.append([(side * x, y, le), (side * x, y + 0.55 * t, le - 0.22 * chord),
                      (side * x, y + 0.35 * t, le - 0.62 * chord), (side * x, y, te),
                      (side * x, y - 0.25 * t, le - 0.62 * chord), (side * x, y - 0.45 * t, le - 0.22 * chord)])

    def face(i, j):
        return band if j == 0 else top if j in (1, 2) else under
    loft(rings, face)
    # secondaries: a ragged trailing edge along the arm
    for (x0, _, te0, _), (x1, _, te1, _) in zip(stations[:-1], stations[1:]):
        for f in range(2):
            a, b = x0 + (x1 - x0) * f / 2, x0 + (x1 - x0) * (f + 1) / 2
            za = te0 + (te1 - te0) * f / 2
            zb = te0 + (te1 - te0) * (f + 1) / 2
            mid = (a + b) / 2
            slab(edge, [(side * a, za + 0.02), (side * b, zb + 0.02), (side * mid, (za + zb) / 2 - 0.06)], 0.014,
                 0.06 * mid - 0.004)
    # primaries: fingers fanning from the hand, the leading one reaching out, the last swept back
    for i, (sweep, reach) in enumerate([(-6, 0.36), (6, 0.40), (17, 0.41), (28, 0.39), (39, 0.35), (50, 0.30)]):
        a = math.radians(sweep)
        base_x = 0.80 + 0.01 * i
        base_z = 0.06 - 0.045 * i
        dx, dz = math.cos(a), -math.sin(a)
        px, pz = dz, -dx  # across the feather
        outline = []
        for along, half in [(0.0, 0.028), (reach * 0.55, 0.03), (reach * 0.9, 0.018), (reach, 0.0)]:
            outline.append((base_x + dx * along + px * half, base_z + dz * along + pz * half))
        for along, half in [(reach * 0.9, -0.018), (reach * 0.55, -0.03), (0.0, -0.028)]:
            outline.append((base_x + dx * along + px * half, base_z + dz * along + pz * half))
        feather = Part(FEATHER_DARK)
        slab(feather, [(side * x, z) for x, z in outline], 0.016, 0.0)
        # each finger curls up toward its tip
        for tri in feather.tris:
            tips.tris.append(tuple((x, y + 0.05 + 0.12 * max(0.0, abs(x) - 0.8), z) for x, y, z in tri))
    return [top, band, under, edge, tips]


def bird_leg():
    """One leg hanging from the hip at the origin: a feathered thigh, a yellow shank and a foot of
    three toes forward and one back, each with a dark talon; the toes rest on y = -0.46."""
    thigh, shank, talons = Part(FEATHER), Part(LEG), Part(TALON)
    frustum(thigh, -0.22, 0.0, 0.04, 0.058, 6)
    frustum(shank, -0.43, -0.20, 0.022, 0.026, 5)
    floor = -0.455
    for angle, length in [(-25, 0.09), (0, 0.10), (25, 0.09), (180, 0.065)]:
        a = math.radians(angle)
        dx, dz = math.sin(a), math.cos(a)
        px, pz = dz, -dx
        toe = [(px * 0.012, pz * 0.012), (dx * length + px * 0.008, dz * length + pz * 0.008),
               (dx * length - px * 0.008, dz * length - pz * 0.008), (-px * 0.012, -pz * 0.012)]
        slab(shank, toe, 0.018, floor)
        tip = (dx * length, floor, dz * length)
        claw = (dx * (length + 0.03), floor - 0.01, dz * (length + 0.03))
        for ox, oz in ((px * 0.008, pz * 0.008), (-px * 0.008, -pz * 0.008)):
            talons.tri((tip[0] + ox, tip[1] + 0.01, tip[2] + oz), (tip[0] - ox, tip[1] - 0.008, tip[2] - oz),
                       claw, double=True)
    return [thigh, shank, talons]


def bird():
    write_gltf("Bird", [("Body", bird_body(), (0, 0, 0)),
                        ("Head", bird_head(), BIRD_HEAD_AT),
                        ("Tail", bird_tail(), BIRD_TAIL_AT),
                        ("WingL", bird_wing(-1), BIRD_SHOULDER_L),
                        ("WingR", bird_wing(1), BIRD_SHOULDER_R),
                        ("LegL", bird_leg(), BIRD_HIP_L),
                        ("LegR", bird_leg(), BIRD_HIP_R)])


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
