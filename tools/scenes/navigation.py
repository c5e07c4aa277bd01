"""The navigation mesh of the Environment scene: one NavMeshSurface over its terrain and rocks,
read from the baked file that tools/navbake writes (content/navmesh/Environment.navmesh) and built
at load when that file is missing or no longer fits the scene. gen_environment.py adds it."""

SURFACE_FIELDS = {
    "layerMask": -1 & ~(1 << 10),  # everything but the tree canopies, which only the camera feels
    "agentRadius": 0.4, "agentHeight": 1.0, "agentMaxClimb": 0.5, "agentMaxSlope": 40,
    "cellSize": 0.5, "cellHeight": 0.1, "tileSize": 64,
    "bakedMesh": "navmesh/Environment.navmesh",
}


def environment_objects():
    return [{"name": "NavMesh",
             "comment": "the walkable ground of the prey, chasers and the guidance path; bake with tools/navbake",
             "transform": {"position": [0, 0, 0], "rotation": [0, 0, 0]},
             "components": [{"type": "NavMeshSurface", "fields": dict(SURFACE_FIELDS)}]}]
