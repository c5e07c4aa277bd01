"""The chaser of the Gameplay scene, for creatures.py: a fledgling that walks after the bird in
level 3 while it waits on the shore for the crows. It is a small copy of the bird (the same
controller, animator and parts, in a young eagle's feathers: Fledgling.gltf) driven by Kest::AIController over the navigation mesh instead of
the player's input; its agent is the child "Agent".

creatures.level3_pieces calls chaser_objects(level, start) and adds what it returns to the level.
"""

import os
import sys

import terrain

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from decorate_scenes import posed_figure  # noqa: E402

NAME = "Fledgling"
SCALE = 0.6
OFFSET = (-3.0, -2.0)  # metres (x, z) from the level start: behind the bird, clear of the crows
GROUND = 513  # layers 0 and 9: the terrain and the rocks, as for the bird


def chaser_objects(level, start):
    """The fledgling under `level` (its scene path, e.g. "/Level3"), placed by the level's (x, z) start."""
    path = level + "/" + NAME
    x, z = start[0] + OFFSET[0], start[1] + OFFSET[1]
    y = round(terrain.surface(x, z) + 0.1, 2)
    bank, wing_fields, bank_fields = posed_figure(path + "/Model", "Fledgling.gltf")
    model = {"name": "Model", "transform": {"position": [0, 0, 0], "rotation": [0, 0, 0]},
             "components": [{"type": "Animator"},
                            {"type": "BirdWings", "fields": dict({"animator": {"ref": path, "component": "Animator"}},
                                                                 **wing_fields)},
                            {"type": "BirdBank", "fields": dict(bank_fields)}],
             "children": [bank]}
    agent = {"name": "Agent", "comment": "plans the fledgling's way; Kest::AIController keeps it on the body",
             "transform": {"position": [0, 0, 0], "rotation": [0, 0, 0]},
             "components": [{"type": "NavMeshAgent", "fields": {"speed": 3, "radius": 0.3, "height": 0.6}}]}
    return [{"name": NAME, "layer": 8,
             "comment": "follows the bird over the navigation mesh and stops 2.5 m from it",
             "transform": {"position": [x, y, z], "rotation": [0, 0, 0], "scale": [SCALE, SCALE, SCALE]},
             "components": [
                 {"type": "Rigidbody", "fields": {"mass": 0.5, "constraints": "FreezeRotation"}},
                 {"type": "CapsuleCollider", "fields": {"center": [0, 0.65, 0], "radius": 0.25, "height": 0.9}},
                 {"type": "Animator", "fields": {"controller": "Bird"}},
                 {"type": "Kest::CharacterController", "fields": {
                     "m_Character": {"ref": path + "/Model", "component": "Animator"},
                     "m_Grounder": {"ref": "/Assets/BirdGrounder"}, "GroundMask": GROUND,
                     "m_GroundCheckDistance": 0.6, "m_GroundCheckDistanceOffset": 0.1}},
                 {"type": "Kest::AIController", "fields": {"StoppingDistance": 2.5}}],
             "children": [model, agent]}]
