"""The cutscenes of the Gameplay scene and their timelines. gen_gameplay.py calls `add(objects)`
once its objects are built; that adds the cutscene manager, the HUD's skip button
(/HUD/SkipCutscene), the bird's timeline handler and two cutscenes, and writes their timelines to
content/timelines/ (the timelines name objects of this scene, so they are made together):

- Level 0 opens with "Level0Opening" (10 s, can be skipped): close on the bird standing, then it
  takes off, glides (its model's BirdPose animator in "Glide") out to the left, circles once, banked
  into the turn, and lands 12 m ahead, on the approach of the meadow, under a camera that chases it;
  it lands clear of the rabbit's run radius, so the hunt begins with the rabbit at rest.
  It runs where the level's focus shot on the meadow ran; the focus shot follows at its end.
- Level 2 closes with "Level2Hatch" (6 s, can be skipped, the level's last): the chick comes out
  of the cracked shell and stays; at its end the activity completes. Skipping it opens the complete panel
  without the ad notice.
"""

import json
import math
import os

from ui import above, box, button, call, key_hint, ref, shortcut

import creatures
import terrain

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
HUD = "/HUD"
MANAGER = "/TimelineManager"
SHOT_PRIORITY = 40  # above the free-look cameras and the dialogue's focus camera
GLIDE = 12.0  # metres: how far ahead of level 0's start the opening lands the bird


def node(name, position, components=None, children=None, active=True, rotation=(0, 0, 0), scale=None):
    o = {"name": name, "transform": {"position": [round(v, 2) for v in position], "rotation": list(rotation)}}
    if scale:
        o["transform"]["scale"] = list(scale)
    if not active:
        o["active"] = False
    o["components"] = components or []
    if children:
        o["children"] = children
    return o


def ground(x, z, up=0.0):
    return [x, round(terrain.surface(x, z) + up, 2), z]


def shot_camera(name, position, look_at, fov=50):
    """A cutscene shot: off until its track makes it live."""
    return node(name, position, [{"type": "VirtualCamera", "fields": {
        "m_Priority": SHOT_PRIORITY, "m_LookAt": ref(look_at), "m_FieldOfView": fov}}], active=False)


def cutscene(path, asset, cameras, extra, skip_able, last, on_end, beside=()):
    """<path>/Play starts the cutscene whose director sits on <path>/Timeline (inactive until it
    plays; its activation track hides it again at the end). `beside` objects stay after the end."""
    timeline = path + "/Timeline"
    name = path.rsplit("/", 1)[1]
    return node(name, (0, 0, 0), children=[
        node("Play", (0, 0, 0), [{"type": "Kest::TimelineController", "fields": {
            "playableDirector": ref(timeline, "PlayableDirector")}}]),
        node("Timeline", (0, 0, 0), [
            {"type": "PlayableDirector", "fields": {"playableAsset": asset}},
            {"type": "Kest::TimelineEvents", "fields": {
                "SkipAble": skip_able, "LastTimeline": last, "Cameras": ref(timeline + "/Cameras"),
                # The hint banner and the level's skip button stay off the picture while it plays.
                "OnTimelineStart": [call("/HUD", "ShowBanner", False)],
                "OnTimelineEnd": [call("/HUD", "ShowBanner", True)] + list(on_end)}},
            # While it plays (its object active), a game without a banner style shows the smart banner.
            {"type": "TimelineAdsController"}],
             [node("Cameras", (0, 0, 0), children=cameras, active=False)] + extra, active=False)] + list(beside))


def find(objects, path):
    names = path.strip("/").split("/")
    level = objects
    found = None
    for n in names:
        found = next(o for o in level if o["name"] == n)
        level = found.get("children", [])
    return found


def replace_call(tree, old, new):
    """Replaces the call `old` (target and operation) wherever an event of `tree` makes it, and
    returns how many it replaced."""
    count = 0
    if isinstance(tree, dict):
        if tree.get("target") == old["target"] and tree.get("call") == old["call"]:
            tree.clear()
            tree.update(new)
            return 1
        for value in tree.values():
            count += replace_call(value, old, new)
    elif isinstance(tree, list):
        for value in tree:
            count += replace_call(value, old, new)
    return count


def take_calls(tree, operation):
    """Removes every call of `operation` from the events of `tree` and returns them in order."""
    taken = []
    if isinstance(tree, dict):
        for value in tree.values():
            taken += take_calls(value, operation)
    elif isinstance(tree, list):
        for value in list(tree):
            if isinstance(value, dict) and value.get("call") == operation and "target" in value:
                tree.remove(value)
                taken.append(value)
            else:
                taken += take_calls(value, operation)
    return taken


# --- level 0: the opening ----------------------------------------------------------------------

# The bird's flight in the opening, after it stands for a moment under the close shot: it takes off
# at TAKE_OFF, climbs away to the left, circles once round to the right way and glides down onto
# the approach (x and z metres from its start, height above the ground there), seconds into the
# cutscene. A smooth curve through these is sampled every KEY_STEP seconds.
TAKE_OFF = 2.2
FLIGHT = [(2.2, 0.0, 0.0, 0.0), (3.0, -0.3, 1.5, 1.2), (4.0, -1.8, 4.0, 3.0), (5.2, -5.0, 6.0, 4.5),
          (6.3, -7.0, 3.5, 5.0), (7.3, -5.0, 1.0, 4.5), (8.2, -1.5, 3.5, 3.2), (9.0, 0.2, 8.5, 1.5),
          (9.5, 0.5, GLIDE, 0.0)]
KEY_STEP = 0.1
BANK_PER_TURN = 0.35  # degrees of roll per degree a second of turning
MAX_BANK = 35.0
SIGHT = (0, 0.7, 0.1)  # where the shots aim on the bird, metres in its model


def catmull_rom(points, t):
    """The point at time t of a Catmull-Rom curve through (time, x, y, z) points."""
    i = max(1, next((k for k in range(1, len(points)) if points[k][0] >= t), len(points) - 1))
    p0, p1, p2 = points[max(i - 2, 0)], points[i - 1], points[i]
    p3 = points[min(i + 1, len(points) - 1)]
    u = (t - p1[0]) / (p2[0] - p1[0])
    u2, u3 = u * u, u * u * u
    return [0.5 * ((2 * p1[k]) + (-p0[k] + p2[k]) * u + (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * u2 +
                   (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * u3) for k in (1, 2, 3)]


def flight_keys(start):
    """Transform keys of the bird's flight: positions on the curve over the ground, headed along it,
    banked into its turns and pitched with its climb; level and headed +z where it lands."""
    sx, sz = start[0], start[2]
    times = [TAKE_OFF + KEY_STEP * i for i in range(int(round((FLIGHT[-1][0] - TAKE_OFF) / KEY_STEP)) + 1)]
    places = []
    for t in times:
        x, z, h = catmull_rom(FLIGHT, t)
        places.append(ground(round(sx + x, 3), round(sz + z, 3), h))
    yaws, keys = [], []
    for i, t in enumerate(times):
        a, b = places[max(i - 1, 0)], places[min(i + 1, len(places) - 1)]
        yaws.append(math.degrees(math.atan2(b[0] - a[0], b[2] - a[2])))
    for i in range(1, len(yaws)):  # unwrapped, so turning rates are plain differences
        while yaws[i] - yaws[i - 1] > 180:
            yaws[i] -= 360
        while yaws[i] - yaws[i - 1] < -180:
            yaws[i] += 360
    for i, t in enumerate(times):
        a, b = places[max(i - 1, 0)], places[min(i + 1, len(places) - 1)]
        span = KEY_STEP * (min(i + 1, len(places) - 1) - max(i - 1, 0))
        turn = (yaws[min(i + 1, len(yaws) - 1)] - yaws[max(i - 1, 0)]) / span
        level = math.hypot(b[0] - a[0], b[2] - a[2])
        climb = math.degrees(math.atan2(b[1] - a[1], level)) if level > 1e-6 else 0.0
        bank = max(-MAX_BANK, min(MAX_BANK, -BANK_PER_TURN * turn))
        euler = [round(-climb * 0.5, 1), round(yaws[i] % 360, 1), round(bank, 1)]
        if i in (0, len(times) - 1):
            euler = [0, 0, 0]  # standing as it takes off and as it lands
        keys.append({"at": round(t, 2), "position": places[i], "euler": euler})
    return keys


def level0_opening(objects):
    L = "/Level0"
    level = find(objects, L)
    start = find(objects, L + "/Start")["transform"]["position"]
    sx, sz = start[0], start[2]
    landing = ground(sx + 0.5, sz + GLIDE)
    keys = flight_keys(start)
    for key in keys:
        if creatures.rabbit_clearance(key["position"][0], key["position"][2]) < 0.5:
            raise SystemExit("cutscenes.py: level 0's opening flies the bird where the rabbit runs from it")
    if keys[-1]["position"] != landing:
        raise SystemExit("cutscenes.py: level 0's opening no longer lands the bird on the approach")
    path = L + "/Opening"
    sight = "/Player/Model/CutsceneSight"
    # The close shot: in front of the bird and to its left at its head's height, drifting a little
    # closer while it stands; the chase: behind the bird, turning with it, a little late.
    close = shot_camera("Close", ground(sx - 1.9, sz + 2.2, 0.75), sight, fov=36)
    close["components"].append({"type": "Animator"})  # its track moves it
    chase = shot_camera("Chase", ground(sx, sz - 4.0, 1.5), sight, fov=50)
    chase["components"][0]["fields"].update({"m_Follow": ref(sight), "m_FollowOffset": [0, 0.9, -4.2],
                                               "m_BindingMode": "LockToTarget", "m_Damping": 0.45})
    if replace_call(level, call(L + "/Focus", "Focus"), call(path + "/Play", "Play")) != 1:
        raise SystemExit("cutscenes.py: level 0's start no longer calls its focus shot")
    # The bird is hidden while the cutscene plays, so the guidance path waits for its end.
    guidance = take_calls(level, "FindPath")
    level["children"].append(cutscene(path, "Level0Opening", [close, chase], [], True, False,
                                      [call(L + "/Focus", "Focus")] + guidance))
    model = find(objects, "/Player/Model")
    model.setdefault("children", []).append(node("CutsceneSight", SIGHT))
    tracks = [
        {"kind": "Activation", "stream": "Cutscene", "binding": ".", "spans": [[0, 10]], "after": "Inactive"},
        {"kind": "Animation", "stream": "Player", "keys": [{"at": 0, "position": start}] + keys,
         # the model's own animator (BirdPose): spread and lying along the flight from the take-off
         # until it flares to land
         "states": [{"at": 0, "state": "Rest", "fade": 0}, {"at": TAKE_OFF, "state": "Glide", "fade": 0.4},
                    {"at": 9.2, "state": "Rest", "fade": 0.3}]},
        {"kind": "Animation", "stream": "CloseDrift", "binding": path + "/Timeline/Cameras/Close", "keys": [
            {"at": 0, "position": ground(sx - 1.9, sz + 2.2, 0.75)},
            {"at": TAKE_OFF + 0.3, "position": ground(sx - 1.5, sz + 1.9, 0.9)}]},
        {"kind": "Camera", "stream": "Camera", "shots": [
            # Cuts: from the briefing straight onto the bird, and to the chase as it leaves the
            # ground (a blend between shots from opposite sides would swing away from it).
            {"start": 0, "end": TAKE_OFF + 0.3, "camera": "Cameras/Close", "blend": {"style": "Cut"}},
            {"start": TAKE_OFF + 0.3, "end": 10, "camera": "Cameras/Chase", "blend": {"style": "Cut"}}]}]
    ranger = L + "/Story/Ranger"
    if has(objects, ranger):
        tracks.append({"kind": "Animation", "stream": "Ranger", "binding": ranger,
                       "states": [{"at": 1.0, "state": "Wave", "fade": 0.2}, {"at": 4.5, "state": "Idle", "fade": 0.3}]})
    return {"duration": 10, "tracks": tracks}


# --- level 2: the closing ----------------------------------------------------------------------

def level2_hatch(objects):
    L = "/Level2"
    level = find(objects, L)
    shell = find(objects, L + "/Shell")["transform"]["position"]
    ex, ez = shell[0], shell[2]
    path = L + "/Hatch"
    chick = node("Chick", [ex, shell[1] - 0.2, ez], [
        {"type": "Animator"},
        {"type": "MeshRenderer", "fields": {"mesh": "sphere", "color": [0.98, 0.85, 0.25]}}],
        active=False, scale=(0.35, 0.35, 0.35))
    cameras = [
        shot_camera("Close", ground(ex - 2.2, ez - 1.6, 0.9), path + "/Chick", fov=40),
        shot_camera("Wide", ground(ex + 4.0, ez + 3.5, 3.0), path + "/Chick", fov=50)]
    signals = node("Signals", (0, 0, 0), [{"type": "SignalReceiver", "fields": {
        "signal": "Hatched", "reaction": [call(HUD, "ChangeHint", "Your chick has hatched!")]}}])
    complete = call(L, "ActivityComplete", 0.0)
    if replace_call(level, complete, call(path + "/Play", "Play")) != 1:
        raise SystemExit("cutscenes.py: level 2's egg no longer completes the activity")
    level["children"].append(cutscene(path, "Level2Hatch", cameras, [signals], True, True, [complete], [chick]))
    rise = [ex, round(shell[1] + 0.25, 2), ez]
    return {"duration": 6, "tracks": [
        {"kind": "Activation", "stream": "Cutscene", "binding": ".", "spans": [[0, 6]], "after": "Inactive"},
        {"kind": "Activation", "stream": "Shell", "binding": L + "/Shell", "spans": [[0, 2.5]], "after": "Inactive"},
        {"kind": "Activation", "stream": "Chick", "binding": path + "/Chick", "spans": [[1.5, 6]], "after": "Active"},
        {"kind": "Animation", "stream": "ChickMoves", "binding": path + "/Chick", "keys": [
            {"at": 1.5, "position": chick["transform"]["position"]}, {"at": 2.5, "position": rise},
            {"at": 4.0, "position": rise, "euler": [0, 120, 0]}]},
        {"kind": "Camera", "stream": "Camera", "shots": [
            {"start": 0, "end": 3.5, "camera": "Cameras/Close", "blend": {"style": "EaseInOut", "time": 1.0}},
            {"start": 3.5, "end": 6, "camera": "Cameras/Wide", "blend": {"style": "EaseInOut", "time": 1.5}}]},
        {"kind": "Signal", "stream": "Signals", "binding": "Signals", "markers": [{"at": 2.5, "signal": "Hatched"}]}]}


# --- the scene-wide parts ----------------------------------------------------------------------

def has(objects, path):
    try:
        find(objects, path)
        return True
    except StopIteration:
        return False


def skip_button():
    b = button("SkipCutscene", box(-120, -60, 200, 56, 1.0, 1.0), "Skip cutscene", [call(MANAGER, "SkipCutscene")],
               color=(0.40, 0.40, 0.40), size=24, extra=[shortcut("Skip")],
               children=[key_hint("hold Tab", above(200), control="Skip", fmt="hold {}")])
    b["active"] = False
    return b


def add(objects):
    timelines = {"Level0Opening": level0_opening(objects), "Level2Hatch": level2_hatch(objects)}
    find(objects, HUD)["children"].append(skip_button())
    player = find(objects, "/Player")
    player["components"].append({"type": "TimelineHandler", "fields": {
        "m_Character": ref("/Player/Model", "Animator")}})
    objects.insert(1, node("TimelineManager", (0, 0, 0), [{"type": "Kest::TimelineManager", "fields": {
        "SkipButton": ref(HUD + "/SkipCutscene", "Button")}}]))
    folder = os.path.join(ROOT, "content", "timelines")
    os.makedirs(folder, exist_ok=True)
    for name, timeline in timelines.items():
        # One track a line, so that a change to a track is a change to its line.
        tracks = ",\n".join("  " + json.dumps(track) for track in timeline["tracks"])
        with open(os.path.join(folder, name + ".timeline.json"), "w") as f:
            f.write('{"duration": %s, "tracks": [\n%s\n]}\n' % (json.dumps(timeline["duration"]), tracks))
