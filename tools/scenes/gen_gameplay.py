#!/usr/bin/env python3
"""Writes content/scenes/Gameplay.scene.json: the HUD, the game manager, the activity manager with
one activity per level (0-4), the bird and camera rig of the Playground, and the loader that adds
the Environment scene. Levels are wired from activities, relays and props only.

    python3 tools/scenes/gen_gameplay.py [output]
"""

import copy
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "tools", "environment"))
import terrain  # noqa: E402
import creatures  # noqa: E402
import cutscenes  # noqa: E402
import effects  # noqa: E402
import story  # noqa: E402
import sounds  # noqa: E402
import bests  # noqa: E402
from ui import beside_left, beside_right, below, box, button, call, fill, focus_scope, hint_of, image, key_hint, label, obj, rect, ref, shortcut, text  # noqa: E402
import ads_placements  # noqa: E402
sys.path.insert(0, os.path.join(ROOT, "tools"))
from make_props import HOOP_RADIUS, HOOP_TUBE  # noqa: E402
import pause  # noqa: E402

HUD = "/HUD"
UI = "/HUD"  # the UIManager's object
TRIGGER_LAYER = 2  # ignored by the bird's ground and forward probes


def at(x, z, up=0.0):
    return [x, round(terrain.surface(x, z) + up, 2), z]


def placed(name, position, components=None, children=None, active=True, scale=None, rotation=(0, 0, 0), layer=None):
    node = {"name": name, "transform": {"position": position, "rotation": list(rotation)}}
    if scale:
        node["transform"]["scale"] = list(scale)
    if layer is not None:
        node["layer"] = layer
    if not active:
        node["active"] = False
    node["components"] = components or []
    if children:
        node["children"] = children
    return node


def local(name, position, components=None, children=None, active=True, scale=None):
    return placed(name, list(position), components, children, active, scale)


def mesh(kind, color, alpha=1.0):
    return {"type": "MeshRenderer", "fields": {"mesh": kind, "color": list(color), "colorAlpha": alpha}}


def trigger(radius, enter, tags=("Player",)):
    return [{"type": "SphereCollider", "fields": {"isTrigger": True, "radius": radius}},
            {"type": "Kest::TriggerEvents", "fields": {"TriggerTags": list(tags), "OnTriggerEnterEvent": enter}}]


MARKER_BEAM = 32.0  # metres: how high a guide marker's beam rises over the ground


def marker(name, base):
    """A guide marker standing on the ground (or the water) at `base`: a gold ring laid around the
    goal and a soft beam of light rising from it, seen from afar over the trees and faint enough to
    see through, which fades away as the camera comes near; nothing of it hangs over the bird's head."""
    return local(name, base, [
        {"type": "MeshRenderer", "fields": {"mesh": "MarkerRing.gltf", "colorAlpha": 0.65, "castShadows": False}},
        {"type": "LineRenderer", "fields": {
            "positions": [[0, 0, 0], [0, MARKER_BEAM, 0]], "useWorldSpace": False,
            "startWidth": 1.4, "endWidth": 2.6, "startColor": [1.0, 0.84, 0.36], "endColor": [1.0, 0.93, 0.66],
            "startAlpha": 0.6, "endAlpha": 0.0, "texture": "MarkerBeam.png"}},
        {"type": "MarkerBeam", "fields": {"FadeNear": 6, "FadeFar": 22}}])


def focus_shot(level, eye, goal, on_end=()):
    """A camera focus shot on the level's goal from `eye`, held 2 s with 1 s blends; `on_end` runs as
    the shot hands control back. The shot's camera sits on a child object: the shot switches that
    object on and off."""
    path = "/Level%d/Focus" % level
    return local("Focus", eye, [{"type": "Kest::CameraFocus", "fields": {
        "FocusTimer": 2.0, "BlendModeStart": {"style": "EaseInOut", "time": 1.0},
        "BlendModeEnd": {"style": "EaseInOut", "time": 1.0}, "DisableAtEnd": False,
        "VirtualCameraFocus": ref(path + "/Camera", "VirtualCamera"),
        "On_VirtualCameraFocus_End": list(on_end)}}], [
        local("Camera", [0, 0, 0], [{"type": "VirtualCamera", "fields": {
            "m_Priority": 0, "m_LookAt": ref(path + "/Goal"), "m_FieldOfView": 50}}]),
        local("Goal", [goal[i] - eye[i] for i in range(3)])])


def activity(level, start, hint, on_init, children, ends=(), cash=100):
    """A level's activity. However the level ends (complete, skip, fail), the skip button goes and
    the calls `ends` stop the level's own pieces, so nothing of it runs on behind the result panel."""
    path = "/Level%d" % level
    end = [call(HUD + "/Skip", "SetActive", False)] + list(ends)
    fields = {"PlayerInitPosition": ref(path + "/Start"), "Cash": cash, "OnInitDelayTimer": 0.5,
              "OnInit": [call(UI, "ChangeHint", hint)] + on_init,
              "OnComplete": end, "OnFailed": copy.deepcopy(end)}
    return placed("Level%d" % level, [0, 0, 0], [{"type": "Kest::Activity", "fields": fields}],
                  [placed("Start", at(*start))] + children)


# --- the levels --------------------------------------------------------------------------------

def level0():
    start = creatures.LEVEL0_START
    return activity(0, start, "Hunt the rabbit on the meadow ahead.", [call("/Level0/Focus", "Focus")], [
        focus_shot(0, at(432.0, 414.0, 6.0), at(439.5, 453.0, 0.5)),
        marker("Marker", at(439.5, 453.0))] + creatures.level0_pieces(0))


def level3():
    c = terrain.LAKE_CENTRE
    start = (c[0], c[1] - 120.0)
    shore = (c[0], c[1] - 60.0)  # the marker's spot, on the land or the water, whichever is higher
    shore_top = round(max(terrain.surface(*shore), terrain.WATER_LEVEL), 2)
    return activity(3, start, "Strike the crows circling over the shore: wait on their circle ahead.", [call("/Level3/Focus", "Focus")], [
        focus_shot(3, at(c[0] - 10, c[1] - 130, 8.0), [c[0], terrain.WATER_LEVEL + 6, c[1]]),
        marker("Marker", [shore[0], shore_top, shore[1]])] + creatures.level3_pieces(3, start))


NEST = (440.0, 448.5)
NEST_REACH = 4.5   # metres: the nest's delivery volume
STICK_REACH = 2.5  # metres: a stick's pick-up volume
# Around the meadow, 11-15 m from the nest in turn on every side: no spot lies in a stick's volume and
# the nest's at once, so each stick is fetched and carried back.
STICKS = [(449.0, 441.0), (430.0, 455.0), (441.0, 461.0), (428.5, 443.0), (452.0, 456.0)]


def level1():
    """Build the nest: five sticks lie around the meadow, one at a time, each under a guide ring;
    each is picked up with the action button when the bird reaches it, then carried to the nest
    and delivered with the action button. The pick of stick i attaches the holder that opens stick
    i + 1 to the nest's delivery button."""
    L = "/Level1"
    for x, z in STICKS:
        if math.hypot(x - NEST[0], z - NEST[1]) <= NEST_REACH + STICK_REACH + 1.0:
            raise SystemExit("gen_gameplay.py: a stick at (%s, %s) can be picked up from the nest's volume" % (x, z))
    sticks = []
    for i, (x, z) in enumerate(STICKS):
        s = "%s/Sticks/Stick%d" % (L, i)
        pick = [call("/InstaceManager", "stick", i), call(s + "/Model", "SetActive", False),
                call(s, "SetActive", False), call(L + "/Nest/Drop", "SetActive", True)]
        if i + 1 < len(STICKS):
            pick.append(call(L + "/Nest/Drop", "AddConditionalEvent", ref("%s/Chain/Open%d" % (L, i + 1))))
        else:
            pick.append(call(L + "/Nest/Drop", "RemoveConditionalEvent"))
        # The button relay sits on the volume's own object: leaving the volume hides the button.
        sticks.append(placed("Stick%d" % i, at(x, z, 0.5), trigger(STICK_REACH, [call(s, "AssignEvents")]) + [
                                 {"type": "Kest::ButtonEventsAssign", "fields": {"OnButtonClick": pick}}],
                             [local("Model", [0, -0.4, 0], [mesh("cylinder", (0.45, 0.30, 0.16))], scale=(0.08, 0.6, 0.08)),
                              marker("Marker", [0, -0.5, 0])],
                             active=(i == 0), layer=TRIGGER_LAYER))
    chain = [local("Open%d" % i, [0, 0, 0], [{"type": "ConditionalTriggerEvents", "fields": {
        "OnTriggerEvent": [call("%s/Sticks/Stick%d" % (L, i), "SetActive", True)]}}]) for i in range(1, len(STICKS))]
    placed_sticks = [local("Placed%d" % i, [0.3 * (i - 2), 0.25, 0.2 * (i % 2)],
                           [mesh("cylinder", (0.45, 0.30, 0.16))], active=False, scale=(0.08, 0.5, 0.08)) for i in range(5)]
    stages = [local("Stage%d" % i, [0, 0.1 + 0.1 * i, 0], [mesh("cylinder", (0.50, 0.36, 0.20))],
                    active=False, scale=(1.2 + 0.15 * i, 0.1, 1.2 + 0.15 * i)) for i in range(4)]
    nest_fields = {"nestMesh": [ref(L + "/Nest/Model/Stage%d" % i) for i in range(4)],
                   "sticks": [ref(L + "/Nest/Model/Placed%d" % i) for i in range(5)],
                   "checkpointCount": ref(HUD + "/Sticks/Text"),
                   "On_Complete": [call(L + "/Nest/Marker", "SetActive", False),
                                   call(L + "/Sticks", "SetActive", False), call(L, "ActivityComplete", 0.0)]}
    deliver = [call(L + "/Nest/Drop", "SetActive", False), call(L + "/Nest", "nestMeshOn")]
    nest_node = placed("Nest", at(*NEST), [{"type": "nest", "fields": nest_fields}], [
        local("Model", [0, 0, 0], children=placed_sticks + stages),
        local("Drop", [0, 0.5, 0], trigger(NEST_REACH, [call(L + "/Nest/Drop", "AssignEvents")]) + [
            {"type": "Kest::ButtonEventsAssign", "fields": {"OnButtonClick": deliver}}], active=False),
        marker("Marker", [0, 0, 0])])
    nest_node["children"][1]["layer"] = TRIGGER_LAYER
    start = (440.0, 436.0)
    return activity(1, start, "Build a nest: pick up each stick with the action button and bring it to the nest.",
                    [call(HUD + "/Sticks", "SetActive", True), call("/Level1/Focus", "Focus")], [
                        focus_shot(1, at(434.0, 432.0, 5.0), at(*NEST, 0.5)),
                        local("Sticks", [0, 0, 0], children=sticks), local("Chain", [0, 0, 0], children=chain),
                        nest_node],
                    ends=[call(L + "/Sticks", "SetActive", False), call(L + "/Nest/Drop", "SetActive", False),
                          call(HUD + "/Sticks", "SetActive", False), call(HUD + "/Controls/Action", "SetActive", False)])


EGG = (430.0, 447.0)


def level2():
    """Crack the egg: reach it, then tap it through its stages before the gauge drains."""
    L = "/Level2"
    reach = [call(L + "/Rest", "SetActive", False), call(L + "/Egg", "SetActive", True),
             call(HUD + "/EggGauge", "SetActive", True),
             call(L + "/Reach", "SetActive", False), call(UI, "ChangeHint", "Tap the egg again and again to crack it.")]
    egg = placed("Egg", at(*EGG, 0.6), [
        {"type": "SphereCollider", "fields": {"radius": 0.5}},
        {"type": "Animator", "fields": {"controller": "Egg"}},
        {"type": "OnMouseDownEvents", "fields": {"OnClick": [call(L + "/Egg", "UpdateSlider")]}},
        {"type": "sliderController", "fields": {
            "slider": ref(HUD + "/EggGauge/Bar"), "Egg": ref(L + "/Egg"),
            "On_Complete": [call(L + "/Egg", "SetActive", False), call(HUD + "/EggGauge", "SetActive", False),
                            call(L + "/Shell", "SetActive", True), call(L, "ActivityComplete", 0.0)]}},
        mesh("sphere", (0.93, 0.90, 0.80))], active=False, scale=(0.7, 0.9, 0.7))
    start = (430.0, 434.0)
    return activity(2, start, "Find the egg by the meadow and crack it.", [call("/Level2/Focus", "Focus")], [
        focus_shot(2, at(425.0, 436.0, 4.0), at(*EGG, 0.6)),
        placed("Reach", at(*EGG, 0.5), trigger(4.0, reach), layer=TRIGGER_LAYER),
        placed("Rest", at(*EGG, 0.6), [mesh("sphere", (0.93, 0.90, 0.80))], scale=(0.7, 0.9, 0.7)),
        egg,
        placed("Shell", at(*EGG, 0.2), [mesh("sphere", (0.85, 0.82, 0.70))], active=False, scale=(0.8, 0.3, 0.8)),
        marker("Marker", at(*EGG))],
        ends=[call(L + "/Egg", "SetActive", False), call(L + "/Reach", "SetActive", False),
              call(HUD + "/EggGauge", "SetActive", False)])


RINGS = [(450.0, 432.0), (450.0, 442.0), (450.0, 452.0), (450.0, 462.0), (450.0, 472.0)]
RING_REACH = 2.5                    # metres: the radius of a ring's volume
HOOP_CENTRE = HOOP_RADIUS - HOOP_TUBE  # metres over the ground: the opening's foot on the ground


def level4():
    """Beat the clock: pass the rings in order before the 30 s timer runs out. The clock shows its
    full time with "Get ready" while the focus shot holds the bird, and starts as control comes
    back."""
    L = "/Level4"
    rings = []
    for i, (x, z) in enumerate(RINGS):
        r = "%s/Rings/Ring%d" % (L, i)
        passed = [call(HUD + "/Rings/Text", "updatecount"), call(r, "SetActive", False)]
        if i + 1 < len(RINGS):
            passed.append(call("%s/Rings/Ring%d" % (L, i + 1), "SetActive", True))
        else:
            passed += [call(L + "/Timer", "StartTimer", False), call(HUD + "/Rings", "SetActive", False),
                       call(L, "ActivityComplete", 0.0)]
        # The ring's volume fills the hoop's opening, whose foot stands on the ground: the bird
        # counts the ring running through it as well as flying.
        rings.append(placed("Ring%d" % i, at(x, z, HOOP_CENTRE), trigger(RING_REACH, passed),
                            [local("Hoop", [0, 0, 0], [{"type": "MeshRenderer", "fields": {"mesh": "Hoop.gltf"}}])],
                            active=(i == 0), layer=TRIGGER_LAYER))
    timer = placed("Timer", [0, 0, 0], [{"type": "Timer", "fields": {
        "TotalTime": 30, "timeText": ref(HUD + "/Clock/Text"),
        "OnTimerEndEvents": [call(L + "/Rings", "SetActive", False), call(HUD + "/Rings", "SetActive", False),
                             call(L, "ActivityFailed")]}}])
    start = (450.0, 422.0)
    go = [call(HUD + "/Ready", "SetActive", False), call(L + "/Timer", "StartTimer", True)]
    return activity(4, start, "Beat the clock: pass every ring before the time runs out.",
                    [call("/Level4/Focus", "Focus"), call(HUD + "/Rings", "SetActive", True),
                     call(HUD + "/Clock", "SetActive", True), call(HUD + "/Ready", "SetActive", True)], [
                        focus_shot(4, at(444.0, 418.0, 5.0), at(*RINGS[0], HOOP_CENTRE), on_end=go),
                        timer, local("Rings", [0, 0, 0], children=rings)],
                    # Switching the shot off as well keeps a level ended during it from starting the clock.
                    ends=[call(L + "/Timer", "StartTimer", False), call(L + "/Rings", "SetActive", False),
                          call(HUD + "/Rings", "SetActive", False), call(L + "/Focus", "SetActive", False),
                          call(HUD + "/Ready", "SetActive", False)])


# --- the HUD ---------------------------------------------------------------------------------------

PANEL_W, PANEL_H = 640, 420  # a result panel; its parts keep 20 px or more apart (HudLayoutTest)


def panel(name, title, color, buttons, active=False, body=None, first=None, back=None):
    kids = [label("Title", title, box(0, -150, 560, 64), 48)]
    if body:
        kids.append(label("Body", body, box(0, -78, 560, 40), 26))
    path = HUD + "/" + name + "/"
    scope = focus_scope(path + first if first else None, path + back if back else None)
    return obj(name, [box(0, 0, PANEL_W, PANEL_H), image(color, 0.92), scope], kids + buttons, active=active)


def hud():
    controls = obj("Controls", [fill(), {"type": "CanvasGroup"}], [
        obj("Move", [box(150, -150, 220, 220, 0.0, 1.0), image((1, 1, 1), 0.25)], [label("Label", "Move", fill(), 26)]),
        button("Jump", box(-110, -110, 130, 130, 1.0, 1.0), "Jump", [call(HUD + "/Controls/Jump", "Press")],
               extra=[{"type": "TouchControlButton", "fields": {"Input": "Jump"}}], color=(0.25, 0.35, 0.55)),
        button("Run", box(-260, -90, 110, 110, 1.0, 1.0), "Run", [call(HUD + "/Controls/Run", "Press")],
               extra=[{"type": "TouchControlButton", "fields": {"Input": "Run"}}], color=(0.25, 0.35, 0.55), size=24),
        button("Fly", box(-110, -260, 110, 110, 1.0, 1.0), "Fly", [call(HUD + "/Controls/Fly", "Press")],
               extra=[{"type": "TouchControlButton", "fields": {"Input": "E", "IsKey": True}}],
               color=(0.25, 0.35, 0.55), size=24),
        button("Action", box(-300, -240, 150, 150, 1.0, 1.0), "Action", [], color=(0.75, 0.55, 0.15), size=30,
               extra=[shortcut("Action")], children=[key_hint("Q", beside_left(90), control="Action")]),
        creatures.attack_button(), pause.key_hints()])
    indicators = obj("Indicators", [fill(), {"type": "CanvasGroup"}], [
        obj("Cash", [box(-165, 46, 150, 50, 1.0, 0.0), image((0, 0, 0), 0.4), {"type": "RichText", "fields": {"text": "$0", "fontSize": 28}}])])
    hint = obj("Hint", [box(0, 70, 760, 90, 0.5, 0.0), image((0.08, 0.10, 0.12), 0.85), {"type": "CanvasGroup", "fields": {"alpha": 0}},
                        {"type": "TweenAnimation", "fields": {"id": "Open", "duration": 0.4, "endValueFloat": 1, "autoPlay": False}},
                        {"type": "TweenAnimation", "fields": {"id": "Close", "duration": 0.3, "endValueFloat": 0, "autoPlay": False}}], [
        obj("Text", [box(-30, 0, 660, 80), {"type": "RichText", "fields": {"text": "", "fontSize": 26}}]),
        button("Close", box(-30, 0, 44, 44, 1.0, 0.5), "x", [call(HUD + "/Hint", "DORestartById", "Close"),
               call(HUD + "/Info", "SetActive", True)], color=(0.35, 0.2, 0.2), size=24,
               extra=[shortcut("Hint")], children=[key_hint("H", below(80, 24), control="Hint")])])
    # The hint's control opens the hint from this button and closes it from the banner's "x".
    info = button("Info", box(60, 60, 64, 64, 0.0, 0.0), "?", [call(HUD + "/Hint", "DORestartById", "Open"),
                  call(HUD + "/Info", "SetActive", False)], size=34, color=(0.25, 0.35, 0.55),
                  extra=[shortcut("Hint")], children=[key_hint("H", beside_right(44, gap=6), control="Hint")])
    # Held, as the cutscene's skip: a level is not skipped by a slip of the hand.
    skip = button("Skip", box(-90, 110, 140, 56, 1.0, 0.0), "Skip", [call(UI, "SkipLevel")], color=(0.40, 0.40, 0.40), size=24,
                  extra=[shortcut("SkipLevel")],
                  children=[key_hint("hold K", below(140, 24), control="SkipLevel", fmt="hold {}")])
    complete = panel("MissionComplete", "Mission complete", (0.12, 0.30, 0.18), [
        obj("Reward", [box(0, -78, 560, 40), {"type": "RichText", "fields": {"text": "Reward: <b>100</b>", "fontSize": 28}}]),
        button("Next", box(150, 30, 240, 72), "Next", [call(UI, "Next")], size=32),
        button("Restart", box(-150, 30, 240, 72), "Restart", [call(UI, "Restart")], color=(0.30, 0.35, 0.45), size=32),
        button("RateUs", box(0, 140, 220, 48), "Rate us", [call(UI, "RateUs")], color=(0.30, 0.30, 0.30), size=22)],
        first="Next")
    failed = panel("MissionFailed", "Mission failed", (0.35, 0.12, 0.12), [
        button("Restart", box(150, 50, 240, 72), "Restart", [call(UI, "Restart")], size=32),
        button("Menu", box(-150, 50, 240, 72), "Menu", [call(UI, "LoadScene", "MainMenu")], color=(0.30, 0.35, 0.45), size=32)],
        body="The time ran out. Try again!", first="Restart", back="Menu")
    # Above the result panels, clear of them and of the banner strip along the bottom edge.
    ad = obj("AdIsLoading", [box(0, 105, 360, 50, 0.5, 0.0), image((0, 0, 0), 0.7), text("Ad loading...", 26)], active=False)
    loading = obj("Loading", [fill(), image((0.05, 0.07, 0.09))], [
        label("Title", "Loading", box(0, -60, 600, 80), 56),
        obj("Bar", [box(0, 40, 700, 36), image((0.3, 0.6, 0.35)), {"type": "Slider"}]),
        obj("Text", [box(0, 100, 200, 40), {"type": "RichText", "fields": {"text": "0%", "fontSize": 28}}])], active=False)
    sticks = obj("Sticks", [box(130, 140, 220, 50, 0.0, 0.0), image((0, 0, 0), 0.4)], [
        label("Caption", "Sticks", box(-50, 0, 100, 40), 24),
        obj("Text", [box(60, 0, 80, 40), {"type": "RichText", "fields": {"text": "0", "fontSize": 28}}])], active=False)
    # Without a pointer the strike control taps the egg (the window's aimed touch): the line over
    # the gauge names its key.
    gauge = obj("EggGauge", [box(0, -140, 520, 60, 0.5, 1.0), image((0, 0, 0), 0.4)], [
        label("Caption", "Crack the egg", box(0, -40, 400, 30), 24),
        key_hint("tap the egg, or press F", box(0, -72, 400, 24), control="Attack", fmt="tap the egg, or press {}"),
        obj("Bar", [box(0, 0, 480, 30), image((0.9, 0.85, 0.6)), {"type": "Slider", "fields": {"maxValue": 100}}])], active=False)
    rings = obj("Rings", [box(130, 140, 220, 50, 0.0, 0.0), image((0, 0, 0), 0.4),
                          {"type": "Checkpoint"}], [
        label("Caption", "Rings", box(-50, 0, 100, 40), 24),
        obj("Text", [box(60, 0, 80, 40), {"type": "RichText", "fields": {"text": "0", "fontSize": 28}},
                     {"type": "Counter", "fields": {"checkpointCount": ref(HUD + "/Rings/Text")}}])], active=False)
    rings["components"] = rings["components"][:2]
    clock = obj("Clock", [box(0, 150, 200, 60, 0.5, 0.0), image((0, 0, 0), 0.5)], [
        obj("Text", [fill(), {"type": "RichText", "fields": {"text": "00:30", "fontSize": 36}}])], active=False)
    # Shown while a shot holds the bird before a timed run: the clock waits, and so do the controls.
    ready = obj("Ready", [box(0, 215, 360, 50, 0.5, 0.0), image((0, 0, 0), 0.5)], [
        label("Text", "Get ready...", fill(), 30)], active=False)
    return ads_placements.dress_hud(obj("HUD", [{"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "sortingOrder": 1}},
                       {"type": "Kest::UIManager", "fields": {
                           "ActionButton": ref(HUD + "/Controls/Action"), "ControlsGroup": ref(HUD + "/Controls"),
                           "HUDIndicatorGroup": ref(HUD + "/Indicators"), "HintPanel": ref(HUD + "/Hint", "TweenAnimation"),
                           "InfoButton": ref(HUD + "/Info"), "HintTxt": ref(HUD + "/Hint/Text"),
                           "RewardCoinsTxt": ref(HUD + "/MissionComplete/Reward"),
                           "MissionCompletePanel": ref(HUD + "/MissionComplete"), "MissionFailedPanel": ref(HUD + "/MissionFailed"),
                           "AdIsLoading": ref(HUD + "/AdIsLoading"), "Loading": ref(HUD + "/Loading"),
                           "LoadingSlider": ref(HUD + "/Loading/Bar"), "LoadingText": ref(HUD + "/Loading/Text"),
                           "TouchOnly": [ref(HUD + "/Controls/" + c) for c in ("Move", "Jump", "Run", "Fly")],
                           "KeyHints": ref(HUD + "/Controls/KeyHints"),
                           "Banner": [ref(HUD + "/Hint"), ref(HUD + "/Info"), ref(HUD + "/Skip")]}},
                       {"type": "SaveManager", "fields": {"Cashtxt": [ref(HUD + "/Indicators/Cash")]}}],
               [controls, indicators, sticks, rings, clock, ready, gauge, hint, info, skip,
                pause.pause_button(HUD), story.dialogue_box(), complete, failed, ad, loading]))


# --- the bird and the camera rig of the Playground ---------------------------------------------------

def playground_rig(spawn):
    with open(os.path.join(ROOT, "content", "scenes", "Playground.scene.json")) as f:
        playground = json.load(f)["objects"]
    keep = {o["name"]: copy.deepcopy(o) for o in playground
            if o["name"] in ("CameraManager", "Assets", "Player", "Main Camera", "CameraRig")}
    old = keep["Player"]["transform"]["position"]
    shift = [spawn[i] - old[i] for i in range(3)]
    for name in ("Player", "Main Camera"):
        p = keep[name]["transform"]["position"]
        keep[name]["transform"]["position"] = [round(p[i] + shift[i], 2) for i in range(3)]
    carried = [local("Stick%d" % i, [0, 0.45, 0.3], [mesh("cylinder", (0.45, 0.30, 0.16))], active=False,
                     scale=(0.06, 0.5, 0.06)) for i in range(5)]
    keep["Player"].setdefault("children", []).append(local("Carry", [0, 0, 0], children=carried))
    return keep


def scene():
    spawn = at(439.0, 418.0, 0.1)
    rig = playground_rig(spawn)
    levels = [level0(), level1(), level2(), level3(), level4()]
    objects = [
        placed("GameManager", [0, 0, 0], [{"type": "Kest::GameManager", "fields": {
            "Player": ref("/Player", "Animator"), "hintText": ref(HUD + "/Hint/Text"),
            "stick": [ref("/Player/Carry/Stick%d" % i) for i in range(5)]}}]),
        creatures.dead_bodies(), creatures.path_manager(),
        rig["CameraManager"],
        placed("InstaceManager", [0, 0, 0], [{"type": "Kest::InstaceManager"}]),
        placed("ActivityManager", [0, 0, 0], [{"type": "Kest::ActivityManager", "fields": {
            "InitFromGameManager": False,
            "Activity": [{"LevelIndex": i, "m_Activity": ref("/Level%d" % i)} for i in range(5)]}}]),
        placed("EnvironmentLoader", [0, 0, 0], [{"type": "Kest::EnvironmentSceneLoadManager", "fields": {
            "SceneName": "Environment", "Loading": ref(HUD + "/Loading")}}]),
        rig["Assets"], rig["Player"], rig["Main Camera"], rig["CameraRig"],
    ] + levels + [hud()] + pause.gameplay_roots() + effects.gameplay_objects() + effects.strike_objects()
    creatures.game_manager_fields(objects[0]["components"][0]["fields"])
    creatures.add_guidance(objects)
    story.tell(objects)
    cutscenes.add(objects)
    bests.add(objects)
    sounds.add(objects)
    return {"comment": "The gameplay scene: HUD, managers, the five levels and the bird; the landscape is the "
                       "Environment scene, added when this one starts. Generated by tools/scenes/gen_gameplay.py.",
            "objects": objects}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "content", "scenes", "Gameplay.scene.json")
    with open(out, "w") as f:
        json.dump(scene(), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
