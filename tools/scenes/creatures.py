"""The creatures of the Gameplay scene and the guidance path, for gen_gameplay.py: the rabbit of
level 0, the crows, the fox and the deer of level 3, the shared attack button of the HUD, the dead
bodies the game manager shows, and the path manager that leads to each level's live target.

gen_gameplay.py calls: level0_pieces, level3_pieces (inside its level functions), attack_button
(in the HUD's controls), dead_bodies and path_manager (scene roots), game_manager_fields and
add_guidance (on the finished object list).
"""

import math

import chaser
import terrain
from ui import beside_left, box, button, call, key_hint, ref, shortcut

HUD = "/HUD"
ATTACK = HUD + "/Controls/Attack"
PATH_MANAGER = "/PathManager"

# The rabbit wanders in the meadow box x 440-445, z 440-447 and flees to (432, 22.6, 466) while
# the bird is within 10 m of it (aiMovement's wander box and run radius, left at their defaults).
RABBIT_HOME = (442.0, 443.0)
RABBIT_WANDER = (440.0, 445.0, 440.0, 447.0)  # x0, x1, z0, z1
RABBIT_RUN_RADIUS = 10.0  # metres
# Level 0 starts on the line of the rabbit's flight, so a straight walk ends by it.
LEVEL0_START = (432.0, 420.0)
CROWS = 3
CROW_CIRCLE = 6.0  # metres: radius of the crows' flight circle
CROW_AHEAD = 12.0  # metres ahead of the level 3 start: where the circle crosses the bird's line


def model(name, scale=None, position=(0, 0, 0)):
    node = {"name": "Model", "transform": {"position": list(position), "rotation": [0, 0, 0]},
            "components": [{"type": "MeshRenderer", "fields": {"mesh": name + ".gltf"}}]}
    if scale:
        node["transform"]["scale"] = list(scale)
    return node


def node(name, position, components, children=None, active=True):
    out = {"name": name, "transform": {"position": list(position), "rotation": [0, 0, 0]}, "components": components}
    if not active:
        out["active"] = False
    if children:
        out["children"] = children
    return out


def at(x, z, up=0.0):
    return [x, round(terrain.surface(x, z) + up, 2), z]


def agent(speed, stopping=0.3):
    return {"type": "NavMeshAgent", "fields": {"speed": speed, "stoppingDistance": stopping, "radius": 0.3,
                                               "height": 0.5}}


# --- level 0: hunt the rabbit ------------------------------------------------------------------

def rabbit_clearance(x, z):
    """Metres from (x, z) to the nearest point the rabbit wanders to, less its run radius: above 0,
    a bird standing there does not startle it."""
    x0, x1, z0, z1 = RABBIT_WANDER
    dx = max(x0 - x, 0.0, x - x1)
    dz = max(z0 - z, 0.0, z - z1)
    return math.hypot(dx, dz) - RABBIT_RUN_RADIUS


def level0_pieces(level):
    """The rabbit, a guidance target on it; its death completes the level."""
    L = "/Level%d" % level
    rabbit = node("Rabbit", at(*RABBIT_HOME), [
        agent(3.5),
        {"type": "Animator", "fields": {"controller": "Rabbit"}},
        {"type": "aiMovement", "fields": {"attackButton": ref(ATTACK, "Button"), "rabbit": ref(L + "/Rabbit"),
                                          "ON_DEATH": [call(L, "ActivityComplete", 1.0)]}},
        {"type": "PathTarget"}], [model("Rabbit")])
    return [rabbit]


# --- level 3: strike the crows -----------------------------------------------------------------

def crow_track(start):
    """A looped circle, 1.2 m above the ground where it crosses the bird's line ahead of the start."""
    cx, cz = start[0] + CROW_CIRCLE, start[1] + CROW_AHEAD
    y = round(terrain.surface(start[0], cz) + 1.2, 2)
    points = []
    for i in range(12):
        a = math.pi + 2 * math.pi * i / 12  # begins at the crossing point, west of the centre
        points.append([round(CROW_CIRCLE * math.cos(a), 3), 0.0, round(CROW_CIRCLE * math.sin(a), 3)])
    return node("Track", [cx, y, cz], [{"type": "SplineTrack", "fields": {"m_Waypoints": points, "m_Looped": True}}])


def crows(level):
    """Three crows take the circle in turn: a strike downs one and sends up the next; the third
    completes the level."""
    L = "/Level%d" % level
    out = []
    length = 2 * math.pi * CROW_CIRCLE
    for i in range(CROWS):
        path = "%s/Crows/Crow%d" % (L, i)
        kill = [call(path, "SetActive", False)]
        if i + 1 < CROWS:
            kill += [call("%s/Crows/Crow%d" % (L, i + 1), "SetActive", True),
                     call("/HUD", "ChangeHint", "Crow down! Another one is circling.")]
        else:
            kill += [call(L, "ActivityComplete", 1.0)]
        out.append(node("Crow%d" % i, [0, 0, 0], [
            {"type": "TrackCart", "fields": {"m_Path": ref(L + "/Crows/Track", "SplineTrack"),
                                             "m_Position": round(length * (0.5 + 0.25 * i), 2), "m_Speed": 2}},
            {"type": "CrowFlight", "fields": {"crow": ref(path, "TrackCart"), "speed": 0,
                                              "killButton": ref(ATTACK, "Button"), "on_Kill": kill}},
            {"type": "Animator", "fields": {"controller": "Crow"}},
            {"type": "PathTarget"}], [model("Crow", (1.4, 1.4, 1.4))], active=(i == 0)))
    return out


def prey_with_waypoints(level, name, kind, centre, controller, fields, agent_field, speed):
    L = "/Level%d" % level
    points = [(centre[0] + 8 * math.cos(a), centre[1] + 8 * math.sin(a)) for a in (0.3, 1.9, 3.6, 5.0)]
    fields = dict(fields)
    fields[agent_field] = ref("%s/%s" % (L, name), "NavMeshAgent")
    fields["AttackButton"] = ref(ATTACK, "Button")
    fields["movements"] = [ref("%s/%s Waypoints/W%d" % (L, name, i)) for i in range(len(points))]
    animal = node(name, at(*centre), [agent(speed), {"type": "Animator", "fields": {"controller": controller}},
                                      {"type": kind, "fields": fields}], [model(name)])
    waypoints = node(name + " Waypoints", [0, 0, 0], [],
                     [node("W%d" % i, at(x, z), []) for i, (x, z) in enumerate(points)])
    return [animal, waypoints]


def level3_pieces(level, start):
    """The crows over the shore ahead of the start; a fox and a deer off to the side to hunt for
    a bonus; the fledgling that follows the bird while it waits."""
    L = "/Level%d" % level
    bonus = [call("/HUD", "ChangeHint", "A fine catch! Now the crows."), call("/HUD", "AddCash", 50)]
    fox = prey_with_waypoints(level, "Fox", "FoxAi", (start[0] - 24.0, start[1] + 6.0), "Fox",
                              {"on_Death": bonus}, "foxAgent", 4.0)
    deer = prey_with_waypoints(level, "Deer", "AiController", (start[0] + 26.0, start[1] - 4.0), "Animal",
                               {"on_Death": bonus}, "Agent", 4.5)
    return [node("Crows", [0, 0, 0], [], [crow_track(start)] + crows(level))] + fox + deer + chaser.chaser_objects(L, start)


# --- shared pieces -------------------------------------------------------------------------------

def attack_button():
    """The strike button of the HUD's controls: hidden until a prey holds the bird in striking range;
    every prey's strike is wired to it, and only the one in range takes it."""
    strikes = [call("/Level0/Rabbit", "OnClick"), call("/Level3/Fox", "onClick"), call("/Level3/Deer", "onClick")]
    strikes += [call("/Level3/Crows/Crow%d" % i, "onKill") for i in range(CROWS)]
    b = button("Attack", box(-300, -420, 170, 170, 1.0, 1.0), "Attack", strikes, color=(0.70, 0.20, 0.15), size=32,
               extra=[shortcut("Attack")], children=[key_hint("F", beside_left(150), control="Attack")])
    b["active"] = False
    return b


def dead_bodies():
    return node("DeadBodies", [0, 0, 0], [], [
        node("Rabbit", [0, 0, 0], [], [model("RabbitDead")], active=False),
        node("Fox", [0, 0, 0], [], [model("FoxDead")], active=False)])


def game_manager_fields(fields):
    fields["deadRabbit"] = ref("/DeadBodies/Rabbit")
    fields["deadFox"] = ref("/DeadBodies/Fox")


def path_manager():
    """The guidance ribbon: 0.8 m wide, 0.3 m above the route, a trail of sparks along it."""
    return node("PathManager", [0, 0, 0], [{"type": "PathManager", "fields": {
        "pathOffset": 0.3, "pathWidth": 0.8, "pathTime": 2.0, "pathAlpha": 0.5, "followSpeed": 5.0,
        "GradientColor": {"startColor": [1.0, 0.85, 0.25], "startAlpha": 1.0, "endColor": [1.0, 0.45, 0.1],
                          "endAlpha": 0.6},
        "textreMode": "Stretch", "hasFollowTrail": True, "followObject": ref(PATH_MANAGER + "/Trail")}}], [
        node("Trail", [0, 0, 0], [], [node("Sparks", [0, 0, 0], [{"type": "ParticleSystem", "fields": {
            "playOnAwake": False}}])], active=False)])


# Where the path leads in the levels built elsewhere: the object that marks each level's goal.
GUIDANCE_TARGETS = {1: ["Nest"], 2: ["Marker"], 4: ["Rings/Ring%d" % i for i in range(5)]}


def _child(root, path):
    for name in path.split("/"):
        root = next(c for c in root.get("children", []) if c["name"] == name)
    return root


def add_guidance(objects):
    """Every level asks for the path when it starts, and the hint button asks again; the levels
    built elsewhere get their targets marked."""
    by_name = {o["name"]: o for o in objects}
    for level in range(5):
        root = by_name["Level%d" % level]
        for path in GUIDANCE_TARGETS.get(level, []):
            _child(root, path)["components"].append({"type": "PathTarget"})
        fields = root["components"][0]["fields"]
        fields["OnInit"].append(call(PATH_MANAGER, "FindPath"))
    info = next(c for c in by_name["HUD"]["children"] if c["name"] == "Info")
    info["components"][2]["fields"]["onClick"].append(call(PATH_MANAGER, "FindPath"))
