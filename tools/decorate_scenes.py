#!/usr/bin/env python3
"""Dresses the Playground, the Splash scene and the gameplay levels with models, light, sky, water and sound.

Decoration only: the objects, names, positions and components that gameplay and tests rely on stay
as they are. What this script adds it first removes, so a rerun replaces its own work and nothing
else (the Sky, Pond, Scenery, Ambience and backdrop objects; the rock models; the bird's parts,
wings and sounds; the sun's light). Scenery is placed with a fixed seed on the terrain's surface,
many instances of a few models so the renderer can draw them in batches. Run from the repository
root:  python3 tools/decorate_scenes.py
"""

import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "scenes"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "environment"))
from make_models import (BIRD_HEAD_AT, BIRD_HIP_L, BIRD_HIP_R, BIRD_SHOULDER_L, BIRD_SHOULDER_R,  # noqa: E402
                         BIRD_TAIL_AT)
import edge_hills  # noqa: E402
import effects  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SCENES = os.path.join(ROOT, "content", "scenes")


# --- writing: the scene format as the repository keeps it --------------------------------------

def dump(value, indent=0):
    """JSON with short number lists on one line, height grids one row per line and scenery objects
    (marked by a leading '~' in their name while being written) one per line."""
    pad = " " * indent
    if isinstance(value, dict):
        if str(value.get("name", "")).startswith("~"):
            flat = dict(value, name=value["name"][1:])
            return json.dumps(flat, separators=(", ", ": "))
        items = [pad + " " + json.dumps(k) + ": " + dump(v, indent + 1) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}" if items else "{}"
    if isinstance(value, list):
        if all(isinstance(v, (int, float)) for v in value):
            if len(value) <= 4:
                return json.dumps(value)
            row = int(math.isqrt(len(value))) if math.isqrt(len(value)) ** 2 == len(value) else 16
            lines = [", ".join(fmt(v) for v in value[i:i + row]) for i in range(0, len(value), row)]
            return "[\n" + ",\n".join(pad + "  " + line for line in lines) + "\n" + pad + "]"
        if all(isinstance(v, str) for v in value) and len(value) <= 8:
            return json.dumps(value)
        return "[\n" + ",\n".join(pad + " " + dump(v, indent + 1) for v in value) + "\n" + pad + "]"
    return json.dumps(value)


def fmt(v):
    return json.dumps(v)


def save(name, doc):
    path = os.path.join(SCENES, name + ".scene.json")
    with open(path, "w") as f:
        f.write(dump(doc) + "\n")
    print(f"content/scenes/{name}.scene.json: {os.path.getsize(path)} bytes")


def load(name):
    with open(os.path.join(SCENES, name + ".scene.json")) as f:
        return json.load(f)


# --- building blocks ---------------------------------------------------------------------------

def r2(v):
    return round(v, 2)


def mesh_object(name, mesh, position, yaw=0.0, scale=1.0, colour=None, shadows=True, flat=True):
    fields = {"mesh": mesh}
    if colour:
        fields["color"] = colour
    if not shadows:
        fields["castShadows"] = False
    s = scale if isinstance(scale, (list, tuple)) else [scale, scale, scale]
    return {"name": ("~" if flat else "") + name,
            "transform": {"position": [r2(p) for p in position], "rotation": [0, r2(yaw), 0],
                          "scale": [r2(x) for x in s]},
            "components": [{"type": "MeshRenderer", "fields": fields}]}


class Terrain:
    """The height field of a TerrainCollider, sampled the way the engine samples it."""

    def __init__(self, origin, data):
        self.ox, self.oz = origin[0], origin[2]
        self.res = data["resolution"]
        self.w, self.l = data["size"]
        self.h = data["heights"]

    def grid(self, x, z):
        x = min(max(x, 0), self.res - 1)
        z = min(max(z, 0), self.res - 1)
        return self.h[z * self.res + x]

    def height(self, wx, wz):
        cells = self.res - 1
        gx = min(max((wx - self.ox) / self.w * cells, 0.0), cells)
        gz = min(max((wz - self.oz) / self.l * cells, 0.0), cells)
        cx, cz = min(int(gx), self.res - 2), min(int(gz), self.res - 2)
        fx, fz = gx - cx, gz - cz
        h00, h10 = self.grid(cx, cz), self.grid(cx + 1, cz)
        h01, h11 = self.grid(cx, cz + 1), self.grid(cx + 1, cz + 1)
        if fx + fz <= 1.0:
            return h00 + fx * (h10 - h00) + fz * (h01 - h00)
        return h11 + (1 - fx) * (h01 - h11) + (1 - fz) * (h10 - h11)

    def slope(self, x, z):
        d = 2.0
        return max(abs(self.height(x + d, z) - self.height(x - d, z)),
                   abs(self.height(x, z + d) - self.height(x, z - d))) / (2 * d)


def find(objects, name):
    for o in objects:
        if o["name"] == name:
            return o
    raise KeyError(name)


def without(items, names, key="name"):
    return [i for i in items if i.get(key) not in names]


BIRD_PART_NAMES = ("Body", "Head", "Tail", "WingL", "WingR", "LegL", "LegR")


def bird_parts(model="Bird.gltf"):
    """The bird's seven parts, each at its pivot, as children of the bird's figure object."""
    parts = []
    for name, at in [("Body", (0, 0, 0)), ("Head", BIRD_HEAD_AT), ("Tail", BIRD_TAIL_AT),
                     ("WingL", BIRD_SHOULDER_L), ("WingR", BIRD_SHOULDER_R), ("LegL", BIRD_HIP_L), ("LegR", BIRD_HIP_R)]:
        parts.append({"name": name, "transform": {"position": [r2(v) for v in at], "rotation": [0, 0, 0]},
                      "components": [{"type": "MeshRenderer", "fields": {"mesh": model + "#" + name}}]})
    return parts


# How the bird's model moves in flight: BirdWings' poses (the glide of a dive, the deeper stroke of
# a climb) and BirdBank's bank into turns and tip with climbs.
WING_FIELDS = {"FlapAmplitude": 30, "ClimbStrokeFactor": 1.3, "DiveSpeed": 4, "FoldSpan": 0.6}
BANK_FIELDS = {"RollPerYawRate": 0.5, "YawRateDeadZone": 10, "RollPerStrafe": 14, "MaxRoll": 40,
               "PitchPerClimb": 0.6, "MaxPitch": 12, "Smoothing": 0.06}


def posed_figure(path, model="Bird.gltf"):
    """The bird's parts under Bank/Figure of the model object at `path`, and the BirdWings and
    BirdBank fields that pose them: BirdBank rolls Bank into turns, BirdWings leans Figure forward
    in flight and turns the wings, head and legs."""
    figure = path + "/Bank/Figure"
    wings = {"Body": {"ref": figure}, "WingL": {"ref": figure + "/WingL"}, "WingR": {"ref": figure + "/WingR"},
             "Head": {"ref": figure + "/Head"}, "LegL": {"ref": figure + "/LegL"}, "LegR": {"ref": figure + "/LegR"}}
    wings.update(WING_FIELDS)
    bank = dict(BANK_FIELDS, Target={"ref": path + "/Bank"})
    child = {"name": "Bank", "comment": "BirdBank rolls the bird into its turns about the body",
             "transform": {"position": [0, 0, 0], "rotation": [0, 0, 0]},
             "children": [{"name": "Figure", "comment": "the bird's parts; BirdWings leans it forward in flight",
                           "transform": {"position": [0, 0, 0], "rotation": [0, 0, 0]},
                           "children": bird_parts(model)}]}
    return child, wings, bank


def scatter(rng, count, area, accept):
    """Up to `count` points (x, z) in area (x0, x1, z0, z1) that `accept` takes; gives up after 40x tries."""
    points, tries = [], 0
    while len(points) < count and tries < count * 40:
        tries += 1
        x, z = rng.uniform(area[0], area[1]), rng.uniform(area[2], area[3])
        if accept(x, z, points):
            points.append((x, z))
    return points


def spaced(points, x, z, gap):
    return all((px - x) ** 2 + (pz - z) ** 2 >= gap * gap for px, pz in points)


def sky_settings(fog_start, fog_end):
    return {"name": "Sky", "comment": "the look of the air: sky gradient, fog and ambient light",
            "components": [{"type": "RenderSettings", "fields": {
                "skyTopColor": [0.22, 0.44, 0.78], "skyHorizonColor": [0.72, 0.82, 0.90],
                "fogColor": [0.68, 0.76, 0.84], "fogStart": fog_start, "fogEnd": fog_end,
                "ambientColor": [0.34, 0.36, 0.42]}}]}


def dress_player(player):
    """The bird's visible parts, wing motion, feet and sounds, under the player object."""
    player["components"] = without(player["components"], {"WaterSplashSound", "AudioSource"}, "type") + [
        {"type": "AudioSource", "fields": {"playOnAwake": False, "spatialBlend": 0.6, "minDistance": 3}},
        {"type": "WaterSplashSound", "fields": {"WaterMask": 16, "MinSpeed": 2, "FullSpeed": 15}}]
    player["children"] = without(player["children"], {"Wind"}) + [{
        "name": "Wind", "comment": "the rush of air at speed; silent at rest",
        "transform": {"position": [0, 0.8, 0], "rotation": [0, 0, 0]},
        "components": [{"type": "AudioSource", "fields": {"clip": "WindLoop", "loop": True, "volume": 0}},
                       {"type": "WindAtSpeed", "fields": {"SilentSpeed": 4, "FullSpeed": 45, "MaxVolume": 0.7}}]}]
    model = find(player["children"], "Model")
    bank_object, wing_fields, bank_fields = posed_figure("/Player/Model")
    for component in model["components"]:
        if component["type"] == "Animator":  # the model's own: a cutscene glides the bird through it
            component["fields"] = dict(component.get("fields", {}), controller="BirdPose")
    model["components"] = without(model["components"], {"BirdWings", "BirdBank", "FootCycle", "AudioSource"}, "type") + [
        {"type": "AudioSource", "fields": {"playOnAwake": False, "spatialBlend": 0.5, "volume": 0.6, "minDistance": 3}},
        {"type": "BirdWings", "fields": dict({"animator": {"ref": "/Player", "component": "Animator"},
                                              "PoseAnimator": {"ref": "/Player/Model", "component": "Animator"},
                                              "WingAudio": {"ref": "/Player/Model", "component": "AudioSource"}},
                                             **wing_fields)},
        {"type": "BirdBank", "fields": dict({"Controller": {"ref": "/Player", "component": "Kest::CharacterController"}},
                                            **bank_fields)},
        {"type": "FootCycle", "fields": {"animator": {"ref": "/Player", "component": "Animator"},
                                         "FootL": {"ref": "/Player/Model/FootL"},
                                         "FootR": {"ref": "/Player/Model/FootR"}}}]
    # Footsteps are quiet (StepsManager gives them 0.2): keep them full within the camera's distance.
    for foot in model["children"]:
        for component in foot.get("components", []):
            if component["type"] == "AudioSource":
                component.setdefault("fields", {})["minDistance"] = 7
    model["children"] = without(model["children"], {"Bank", "Figure"} | set(BIRD_PART_NAMES)) + [bank_object]


# A step's track: a flat print of the bird's foot (a little larger, to read from the camera) that
# shows for TRACK_SECONDS, the last TRACK_FADE of them fading out (the step's particle gives the
# print its place and lifetime).
TRACK_SECONDS = 3.5
TRACK_FADE = 2.0


def dress_tracks(objects):
    """The footprint template the bird's StepsManager copies: its track system lays flat prints."""
    tracks = find(find(objects, "Assets")["children"], "FootTracks")
    tracks["components"] = [
        {"type": "ParticleSystem", "fields": {"maxParticles": 8, "startLifetime": TRACK_SECONDS, "playOnAwake": False,
                                              "rateOverTime": 0, "startSpeed": 0}},
        {"type": "TrackPrints", "fields": {"Print": "Footprint.gltf", "PrintColor": [1, 1, 1], "PrintScale": 1.4, "Alpha": 0.6,
                                           "FadeTime": TRACK_FADE, "Pool": 24}}]


# The free-look cameras follow the bird as a chase camera does: the shown heading and height trail
# the orbit by a critically damped spring and swing back behind, the middle orbit (where the cameras
# start) rides a little above the bird so its wings and tail show from behind, the aim is raised by
# as much so that that orbit looks level, and a sphere cast keeps them out of the ground (layer 0),
# rocks (9) and tree canopies (10).
CAMERA_COLLIDES = (1 << 0) | (1 << 9) | (1 << 10)
CANOPY_LAYER = 10
MIDDLE_ORBIT = {"FreeLook Ground": {"m_Height": 1.0, "m_Radius": 5.5},  # metres above and out from the pivot
                "FreeLook Wide": {"m_Height": 1.5, "m_Radius": 10}}


def tune_camera_rig(objects):
    rig = find(objects, "CameraRig")
    for camera in rig["children"]:
        for component in camera.get("components", []):
            if component["type"] != "FreeLookCamera":
                continue
            fields = component["fields"]
            fields["m_Orbits"][1].update(MIDDLE_ORBIT.get(camera["name"], {}))
            middle = fields["m_Orbits"][1]["m_Height"]
            fields.update({"m_LookAtOffset": [0, middle, 0], "m_HeadingDamping": 0.2, "m_OrbitDamping": 0.2,
                           "m_CollideAgainst": CAMERA_COLLIDES, "m_CameraRadius": 0.35, "m_RecoverTime": 0.4})


def canopy(kind):
    """The colliders a tree of `kind` ("Pine.gltf" or "Broadleaf.gltf") gives the camera to keep out
    of, in the tree's own frame: its crown and its trunk."""
    if kind == "Pine.gltf":
        return [{"type": "CapsuleCollider", "fields": {"center": [0, 4.95, 0], "radius": 1.7, "height": 7.3}},
                {"type": "CapsuleCollider", "fields": {"center": [0, 1.0, 0], "radius": 0.3, "height": 2.0}}]
    return [{"type": "SphereCollider", "fields": {"center": [0, 5.0, 0], "radius": 2.5}},
            {"type": "CapsuleCollider", "fields": {"center": [0, 1.7, 0], "radius": 0.35, "height": 3.4}}]


def physics_layers():
    return {"name": "Physics", "comment": "tree canopies are felt by the camera only",
            "components": [{"type": "PhysicsLayers", "fields": {"queryOnlyLayers": [CANOPY_LAYER]}}]}


# --- the Playground ----------------------------------------------------------------------------

PLAYGROUND_ADDED = {"Sky", "Pond", "Scenery", "Ambience", "Physics", "EdgeHills", effects.BLUR[1:]}
PLAYGROUND_HILLS = "PlaygroundHills"  # content/models/PlaygroundHills.gltf, written with the scene
LAKE = (-45.0, -5.0)
POND_LEVEL = 1.6


def playground():
    doc = load("Playground")
    objects = without(doc["objects"], PLAYGROUND_ADDED)
    terrain_obj = find(objects, "Terrain")
    terrain = Terrain(terrain_obj["transform"]["position"], terrain_obj["components"][0]["fields"]["terrainData"])

    find(objects, "Sun")["components"] = [
        {"type": "Light", "fields": {"color": [1.0, 0.94, 0.82], "intensity": 1.15, "shadows": True}}]
    for o in objects:
        if o["name"].startswith("Rock") and o.get("components") and o["components"][0]["type"] == "BoxCollider":
            size = o["components"][0]["fields"]["size"]
            o["children"] = without(o.get("children", []), {"Model"}) + [{
                "name": "Model", "transform": {"position": [0, r2(-size[1] / 2), 0], "rotation": [0, 0, 0],
                                               "scale": [r2(size[0] * 0.55), r2(size[1] * 1.05), r2(size[2] * 0.6)]},
                "components": [{"type": "MeshRenderer", "fields": {"mesh": "Boulder.gltf"}}]}]

    dress_player(find(objects, "Player"))
    dress_tracks(objects)
    tune_camera_rig(objects)

    sky = sky_settings(fog_start=90, fog_end=420)
    pond = {"name": "Pond", "comment": "the lake's surface, over the basin the Lake trigger covers",
            "transform": {"position": [LAKE[0], POND_LEVEL, LAKE[1]], "rotation": [0, 0, 0]},
            "components": [{"type": "Water", "fields": {"sizeX": 30, "sizeZ": 30,
                                                        "color": [0.10, 0.30, 0.38], "alpha": 0.8}}]}
    ambience = {"name": "Ambience", "comment": "a faint breeze everywhere",
                "components": [{"type": "AudioSource", "fields": {"clip": "WindLoop", "loop": True, "volume": 0.12,
                                                                  "pitch": 0.8}}]}
    rocks = [(o["transform"]["position"][0], o["transform"]["position"][2]) for o in objects
             if o["name"].startswith("Rock")]
    objects += [sky, pond, ambience, {"name": "Scenery", "comment": "placed by tools/decorate_scenes.py",
                                      "children": playground_scenery(terrain, rocks)},
                physics_layers(), playground_hills(terrain_obj)] + effects.gameplay_objects()
    doc["objects"] = objects
    save("Playground", doc)


def playground_hills(terrain_obj):
    """Low hills around the Playground's terrain, out past where its fog closes the view."""
    data = terrain_obj["components"][0]["fields"]["terrainData"]
    x0, z0 = terrain_obj["transform"]["position"][0], terrain_obj["transform"]["position"][2]
    terrain = Terrain(terrain_obj["transform"]["position"], data)
    edge_hills.build(PLAYGROUND_HILLS, terrain.height, (x0, x0 + data["size"][0], z0, z0 + data["size"][1]),
                     reach=300.0, cell=28.0, rise=38.0, phase=1.7)
    return {"name": "EdgeHills", "comment": "low hills beyond the terrain's edge, fading into the haze",
            "transform": {"position": [0, 0, 0], "rotation": [0, 0, 0]},
            "components": [{"type": "MeshRenderer", "fields": {"mesh": PLAYGROUND_HILLS + ".gltf",
                                                                 "castShadows": False}}]}


def tree_object(name, mesh, position, yaw, scale):
    """A tree of the scenery with its canopy for the camera, on the canopy layer."""
    tree = mesh_object(name, mesh, position, yaw, scale)
    tree["layer"] = CANOPY_LAYER
    tree["components"] += canopy(mesh)
    return tree


def playground_scenery(terrain, rocks):
    rng = random.Random(2024)
    area = (-150.0, 150.0, -150.0, 150.0)
    placed = []

    def clear_of_path(x, z, margin):
        # the bird's run-up and its tour: a lane along x = 0 from the start northwards
        return not (abs(x) < margin and -115.0 < z < 60.0)

    def dry(x, z, keep):
        # off the lake and its shore; the low flat of the run-up is dry ground
        d2 = (x - LAKE[0]) ** 2 + (z - LAKE[1]) ** 2
        return d2 > keep * keep and (d2 > 35 * 35 or terrain.height(x, z) > POND_LEVEL + 0.2)

    def clear_of_rocks(x, z):
        return all((x - rx) ** 2 + (z - rz) ** 2 > 16 for rx, rz in rocks)

    def tree_spot(x, z, points):
        return (clear_of_path(x, z, 12) and dry(x, z, 20) and clear_of_rocks(x, z) and terrain.slope(x, z) < 0.6
                and spaced(points, x, z, 7) and spaced(placed, x, z, 5))

    out = []
    pines = scatter(rng, 150, area, lambda x, z, p: tree_spot(x, z, p) and (terrain.height(x, z) > 6 or rng.random() < 0.3))
    placed += pines
    for i, (x, z) in enumerate(pines):
        out.append(tree_object(f"Pine {i + 1:03d}", "Pine.gltf", (x, terrain.height(x, z) - 0.1, z),
                               rng.uniform(0, 360), rng.uniform(0.8, 1.35)))
    leafy = scatter(rng, 70, area, lambda x, z, p: tree_spot(x, z, p) and terrain.height(x, z) < 12)
    placed += leafy
    for i, (x, z) in enumerate(leafy):
        out.append(tree_object(f"Broadleaf {i + 1:03d}", "Broadleaf.gltf", (x, terrain.height(x, z) - 0.1, z),
                               rng.uniform(0, 360), rng.uniform(0.8, 1.25)))
    stones = scatter(rng, 60, area, lambda x, z, p: clear_of_path(x, z, 5) and dry(x, z, 16) and spaced(p, x, z, 6)
                     and spaced(placed, x, z, 3))
    for i, (x, z) in enumerate(stones):
        s = rng.uniform(0.3, 1.3)
        out.append(mesh_object(f"Stone {i + 1:03d}", "Rock.gltf" if i % 3 else "Boulder.gltf",
                               (x, terrain.height(x, z) - 0.1 * s, z), rng.uniform(0, 360),
                               [s * rng.uniform(0.8, 1.3), s, s * rng.uniform(0.8, 1.3)]))
    # bushes gather near trees and along the shore
    bushes = scatter(rng, 110, area, lambda x, z, p: clear_of_path(x, z, 4) and dry(x, z, 15) and spaced(p, x, z, 3)
                     and (not spaced(placed, x, z, 9) or rng.random() < 0.25))
    for i, (x, z) in enumerate(bushes):
        out.append(mesh_object(f"Bush {i + 1:03d}", "Bush.gltf", (x, terrain.height(x, z) - 0.15, z),
                               rng.uniform(0, 360), rng.uniform(0.6, 1.3)))
    # grass is thickest where the bird starts and the camera looks
    near = (-45.0, 45.0, -130.0, -40.0)
    tufts = scatter(rng, 320, near, lambda x, z, p: not (abs(x) < 1.2 and -104 < z < -60) and dry(x, z, 14)
                    and spaced(p, x, z, 1.4))
    tufts += scatter(rng, 220, area, lambda x, z, p: dry(x, z, 14) and terrain.height(x, z) < 10 and spaced(p, x, z, 4))
    for i, (x, z) in enumerate(tufts):
        out.append(mesh_object(f"Grass {i + 1:03d}", "GrassTuft.gltf", (x, terrain.height(x, z) - 0.02, z),
                               rng.uniform(0, 360), rng.uniform(1.2, 2.2), shadows=False))
    print(f"Playground scenery: {len(pines)} pines, {len(leafy)} broadleaves, {len(stones)} stones, "
          f"{len(bushes)} bushes, {len(tufts)} grass tufts")
    return out


# --- the Splash scene --------------------------------------------------------------------------

SPLASH_ADDED = {"Sky", "Sun", "Main Camera", "Backdrop", "Scenery", "Ambience", "Perch", "Drift"}
# The title's slow camera move: from the left of the perched bird, rising, across to its right in
# SPLASH_DRIFT_SECONDS of game time (the splash shows for 10), always aimed over the valley.
SPLASH_DRIFT = [[-7.0, 2.1, -9.0], [-3.0, 2.5, -7.5], [1.5, 2.9, -6.5], [5.5, 3.3, -6.0]]
SPLASH_DRIFT_AIM = [0.0, 6.0, 70.0]
SPLASH_DRIFT_SECONDS = 11.0


def splash_heights(res, size, west):
    """Rolling hills that rise behind the title, a hollow for a pond at the left; `west` is the
    grid's first column in world x."""
    heights = []
    for gz in range(res):
        for gx in range(res):
            x = west + gx / (res - 1) * size
            z = gz / (res - 1) * size - 40.0
            rise = max(0.0, z - 20.0) / (size - 60.0)
            hills = 4.0 * math.sin(x * 0.045 + 1.3) * math.cos(z * 0.05) + 2.5 * math.sin(x * 0.11 + z * 0.07)
            h = rise * 26.0 + (2.0 + hills) * min(1.0, max(0.0, (z - 5.0) / 25.0))
            pond = math.exp(-((x + 14.0) ** 2 + (z - 24.0) ** 2) / 60.0)
            heights.append(round(max(-1.5, h - 3.0 * pond), 2))
    return heights


def splash():
    doc = load("Splash")
    objects = without(doc["objects"], SPLASH_ADDED)
    res, size = 33, 240.0
    # Half a cell off centre, so the camera at x = 0 stands mid-cell: a cell edge right under it
    # would run straight up the screen and show the meadow's two nearest faces as a rectangle.
    west = -size / 2 - size / (res - 1) / 2
    data = {"resolution": res, "size": [size, size], "heights": splash_heights(res, size, west)}
    terrain = Terrain([west, 0, -40.0], data)
    rng = random.Random(77)
    backdrop = []
    for i, (x, z) in enumerate(scatter(rng, 70, (-110, 110, 12, 190), lambda x, z, p: spaced(p, x, z, 6)
                                       and not (abs(x + 14) < 8 and abs(z - 24) < 8))):
        model = "Pine.gltf" if (z > 50 or rng.random() < 0.5) else "Broadleaf.gltf"
        backdrop.append(mesh_object(f"Tree {i + 1:03d}", model, (x, terrain.height(x, z) - 0.1, z),
                                    rng.uniform(0, 360), rng.uniform(0.9, 1.5)))
    for i, (x, z) in enumerate(scatter(rng, 18, (-30, 30, 6, 40), lambda x, z, p: spaced(p, x, z, 4))):
        backdrop.append(mesh_object(f"Bush {i + 1:03d}", "Bush.gltf", (x, terrain.height(x, z) - 0.1, z),
                                    rng.uniform(0, 360), rng.uniform(0.7, 1.2)))
    for i, (x, z) in enumerate(scatter(rng, 140, (-22, 22, 0, 26), lambda x, z, p: spaced(p, x, z, 1.0)
                                       and not (-6.5 < x < -0.5 and 2 < z < 8))):
        backdrop.append(mesh_object(f"Grass {i + 1:03d}", "GrassTuft.gltf", (x, terrain.height(x, z), z),
                                    rng.uniform(0, 360), rng.uniform(1.0, 1.6), shadows=False))
    backdrop.append(mesh_object("Stone 1", "Boulder.gltf", (-3.6, terrain.height(-3.6, 5) - 0.2, 5), 30,
                                [1.2, 1.0, 1.1], flat=False))
    backdrop.append(mesh_object("Stone 2", "Rock.gltf", (-5.6, terrain.height(-5.6, 4) - 0.1, 4), 80, 0.6))
    perch_top = terrain.height(-3.6, 5) - 0.2 + 1.0 * 1.05
    perch = {"name": "Perch", "comment": "the bird on its rock, looking over the valley",
             "transform": {"position": [-3.55, r2(perch_top - 0.08), 5.0], "rotation": [0, 125, 0],
                           "scale": [1.2, 1.2, 1.2]},
             "children": [dict(p, components=[dict(c) for c in p["components"]]) for p in bird_parts()]}
    # its own animator in the standing state: BirdWings folds the wings as on the bird you play
    perch["components"] = [{"type": "Animator", "fields": {"controller": "Bird"}},
                           {"type": "BirdWings", "fields": {"FoldSpan": WING_FIELDS["FoldSpan"]}}]
    camera = {"name": "Main Camera", "comment": "a still view over the valley behind the title",
              "transform": {"position": [0, 1.7, -6], "rotation": [-3, 0, 0]},
              "components": [{"type": "Camera", "fields": {"fieldOfView": 55}}, {"type": "CameraBrain"}]}
    sky = {"name": "Sky", "components": [{"type": "RenderSettings", "fields": {
        "skyTopColor": [0.20, 0.36, 0.70], "skyHorizonColor": [0.95, 0.78, 0.60],
        "fogColor": [0.86, 0.74, 0.64], "fogStart": 40, "fogEnd": 260, "ambientColor": [0.38, 0.34, 0.36]}}]}
    sun = {"name": "Sun", "comment": "a low evening sun from the left, behind the hills",
           "transform": {"position": [0, 50, 0], "rotation": [22, 120, 0]},
           "components": [{"type": "Light", "fields": {"color": [1.0, 0.82, 0.62], "intensity": 1.1, "shadows": True}}]}
    ground = {"name": "Backdrop", "comment": "the valley: rolling hills rising behind the title, a pond at the left",
              "transform": {"position": [west, 0, -40.0], "rotation": [0, 0, 0]},
              "components": [{"type": "TerrainCollider", "fields": {"terrainData": data}}],
              "children": []}
    pond = {"name": "Pond", "transform": {"position": [-14.0 - west, 0.7, 64.0], "rotation": [0, 0, 0]},
            "components": [{"type": "Water", "fields": {"sizeX": 16, "sizeZ": 16, "color": [0.16, 0.30, 0.40],
                                                        "alpha": 0.85}}]}
    ground["children"] = [pond]
    scenery = {"name": "Scenery", "comment": "placed by tools/decorate_scenes.py", "children": backdrop}
    ambience = {"name": "Ambience", "comment": "the title's soft music bed",
                "components": [{"type": "AudioSource", "fields": {"clip": "AmbientSplash", "loop": True, "volume": 0.6}}]}
    objects += [sky, sun, camera, ground, scenery, ambience, perch, splash_drift()]
    doc["objects"] = objects
    save("Splash", doc)


def splash_drift():
    """A virtual camera carried along a track over the valley at a steady pace; the Main Camera's
    brain takes it as the live shot. The menu keeps the still view (it does not copy this root)."""
    length = sum(math.dist(a, b) for a, b in zip(SPLASH_DRIFT, SPLASH_DRIFT[1:]))
    return {"name": "Drift", "comment": "the title's slow camera drift across the valley",
            "components": [{"type": "SplineTrack", "fields": {"m_Waypoints": SPLASH_DRIFT}}],
            "children": [
                {"name": "Cart", "components": [{"type": "TrackCart", "fields": {
                    "m_Path": {"ref": "/Drift", "component": "SplineTrack"},
                    "m_Speed": round(length / SPLASH_DRIFT_SECONDS, 3)}}]},
                {"name": "Aim", "transform": {"position": SPLASH_DRIFT_AIM, "rotation": [0, 0, 0]}},
                {"name": "Shot", "components": [{"type": "VirtualCamera", "fields": {
                    "m_Priority": 10, "m_Follow": {"ref": "/Drift/Cart"}, "m_LookAt": {"ref": "/Drift/Aim"},
                    "m_FollowOffset": [0, 0, 0], "m_BindingMode": "World", "m_FieldOfView": 55}}]}]}


# --- the gameplay levels -----------------------------------------------------------------------
# Gameplay and Environment are written by tools/scenes/gen_gameplay.py and
# tools/environment/gen_environment.py; run this script after them.

def gameplay():
    doc = load("Gameplay")
    dress_player(find(doc["objects"], "Player"))
    dress_tracks(doc["objects"])
    tune_camera_rig(doc["objects"])
    save("Gameplay", doc)


def environment():
    doc = load("Environment")
    objects = without(doc["objects"], {"Sky"})
    terrain = find(objects, "Terrain")["components"][0]["fields"]["terrainData"]
    terrain["treePrototypes"] = ["Pine.gltf", "Broadleaf.gltf"]
    find(objects, "Sun")["components"] = [
        {"type": "Light", "fields": {"color": [1.0, 0.94, 0.82], "intensity": 1.15, "shadows": True}}]
    water = find(find(objects, "Lake")["children"], "Water")
    water["transform"]["scale"] = [1, 1, 1]
    water["components"] = [{"type": "Water", "fields": {"sizeX": 154, "sizeZ": 154,
                                                        "color": [0.10, 0.30, 0.38], "alpha": 0.8}}]
    meadow = find(objects, "Meadow")
    meadow["components"] = without(meadow["components"], {"MeshRenderer"}, "type")
    for rock in find(objects, "Rocks")["children"]:
        rock["components"] = without(rock["components"], {"MeshRenderer"}, "type")
        # The rock object is scaled to its collider: the model sits on the collider's floor.
        rock["children"] = [{"name": "Model", "transform": {"position": [0, -0.5, 0], "rotation": [0, 0, 0],
                                                            "scale": [0.5, 0.6, 0.5]},
                             "components": [{"type": "MeshRenderer", "fields": {"mesh": "Boulder.gltf"}}]}]
    doc["objects"] = without(objects, {"TreeCanopies"}) + [sky_settings(fog_start=150, fog_end=800),
                                                            tree_canopies(find(objects, "Terrain"))]
    save("Environment", doc)


def tree_canopies(terrain_object):
    """One collider on the canopy layer for every tree of the terrain, where the renderer draws it,
    under a root that makes the layer felt by the camera only."""
    data = terrain_object["components"][0]["fields"]["terrainData"]
    origin = terrain_object["transform"]["position"]
    top = max(data["heights"])
    children = []
    for i, tree in enumerate(data["trees"]):
        x, y, z = tree["position"]
        kind = data["treePrototypes"][tree.get("prototype", 0)]
        width, height = tree.get("widthScale", 1.0), tree.get("heightScale", 1.0)
        place = [r2(origin[0] + x * data["size"][0]), r2(origin[1] + y * top), r2(origin[2] + z * data["size"][1])]
        children.append({"name": f"~Canopy {i + 1:03d}", "layer": CANOPY_LAYER,
                         "transform": {"position": place, "rotation": [0, 0, 0], "scale": [width, height, width]},
                         "components": canopy(kind)})
    return {"name": "TreeCanopies", "comment": "what the camera keeps out of around the terrain's trees",
            "components": [{"type": "PhysicsLayers", "fields": {"queryOnlyLayers": [CANOPY_LAYER]}}],
            "children": children}


# --- the main menu -----------------------------------------------------------------------------
# The menu stands over the Splash scene's valley: the same sky, light, camera, backdrop and perched
# bird, with the screens' backgrounds turned to a light tint. MainMenu is written by
# tools/scenes/gen_menu.py; run this script after it.

MENU_ADDED = SPLASH_ADDED - {"Ambience", "Drift"}
MENU_TINT = 0.35


def menu():
    splash_objects = load("Splash")["objects"]
    doc = load("MainMenu")
    objects = without(doc["objects"], MENU_ADDED)
    canvas = find(objects, "Canvas")
    for screen in ("MainMenu", "LevelSelection"):
        background = find(find(canvas["children"], screen)["children"], "Background")
        for component in background["components"]:
            if component["type"] == "Image":
                component.setdefault("fields", {})["colorAlpha"] = MENU_TINT
    doc["objects"] = objects + [o for o in splash_objects if o["name"] in MENU_ADDED]
    save("MainMenu", doc)


def main():
    playground()
    splash()
    gameplay()
    environment()
    menu()
    return 0


if __name__ == "__main__":
    sys.exit(main())
