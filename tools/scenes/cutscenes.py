"""The cutscenes of the Gameplay scene and their timelines. gen_gameplay.py calls `add(objects)`
once its objects are built; that adds the cutscene manager, the HUD's skip button
(/HUD/SkipCutscene), the bird's timeline handler and two cutscenes, and writes their timelines to
content/timelines/ (the timelines name objects of this scene, so they are made together):

- Level 0 opens with "Level0Opening" (10 s, can be skipped): a high shot over the valley, the
  ranger waving, then the bird takes off and glides (its model's BirdPose animator in "Glide") 12 m ahead, to the approach of the meadow, under
  a low shot; it lands clear of the rabbit's run radius, so the hunt begins with the rabbit at rest.
  It runs where the level's focus shot on the meadow ran; the focus shot follows at its end.
- Level 2 closes with "Level2Hatch" (6 s, can be skipped, the level's last): the chick comes out
  of the cracked shell and stays; at its end the activity completes. Skipping it opens the complete panel
  without the ad notice.
"""

import json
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

def level0_opening(objects):
    L = "/Level0"
    level = find(objects, L)
    start = find(objects, L + "/Start")["transform"]["position"]
    sx, sz = start[0], start[2]
    meadow = ground(sx + 0.5, sz + 35.0, 0.5)
    landing = ground(sx + 0.5, sz + GLIDE)
    if creatures.rabbit_clearance(landing[0], landing[2]) < 0.5:
        raise SystemExit("cutscenes.py: level 0's opening lands the bird where the rabbit runs from it")
    path = L + "/Opening"
    cameras = [
        shot_camera("High", ground(sx - 22.0, sz - 14.0, 26.0), path + "/Timeline/Meadow", fov=55),
        shot_camera("Low", ground(sx + 6.0, sz + 20.0, 1.6), "/Player/Model", fov=45)]
    extra = [node("Meadow", meadow)]
    if replace_call(level, call(L + "/Focus", "Focus"), call(path + "/Play", "Play")) != 1:
        raise SystemExit("cutscenes.py: level 0's start no longer calls its focus shot")
    # The bird is hidden while the cutscene plays, so the guidance path waits for its end.
    guidance = take_calls(level, "FindPath")
    level["children"].append(cutscene(path, "Level0Opening", cameras, extra, True, False,
                                      [call(L + "/Focus", "Focus")] + guidance))
    up = ground(sx + 0.2, sz + GLIDE / 2, 5.0)
    tracks = [
        {"kind": "Activation", "stream": "Cutscene", "binding": ".", "spans": [[0, 10]], "after": "Inactive"},
        {"kind": "Animation", "stream": "Player", "keys": [
            {"at": 0, "position": start}, {"at": 5, "position": start}, {"at": 7, "position": up, "euler": [-10, 0, 0]},
            {"at": 9.5, "position": landing}],
         # the model's own animator (BirdPose): spread and lying along the flight from the take-off
         # until it flares to land
         "states": [{"at": 0, "state": "Rest", "fade": 0}, {"at": 5.0, "state": "Glide", "fade": 0.4},
                    {"at": 9.2, "state": "Rest", "fade": 0.3}]},
        {"kind": "Camera", "stream": "Camera", "shots": [
            {"start": 0, "end": 5, "camera": "Cameras/High", "blend": {"style": "EaseInOut", "time": 1.5}},
            {"start": 5, "end": 10, "camera": "Cameras/Low", "blend": {"style": "EaseInOut", "time": 1.5}}]}]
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
