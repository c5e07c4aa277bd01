"""The story told in the Gameplay scene: every level opens with a short briefing by a character
(the ranger or the old eagle) under a close-up camera, and at the lake the bird glides onto a marked
perch while the old eagle talks. gen_gameplay.py calls `tell(objects)` once its objects are built,
and puts `dialogue_box()` on the HUD.

A level's briefing starts from its activity's start event; everything else that event did (the
focus shot on the goal, a timer, HUD counters) waits for the briefing's end, so the player hears
what to do before the level runs. The continue control is /HUD/Dialogue/Continue.
"""

import math

from ui import beside_left, box, button, call, image, key_hint, obj, ref, shortcut

import terrain

HUD = "/HUD"
MANAGER = "/DialogueManager"

# Per level: the speaker, where it stands from the bird's start (x, z metres), and the sentences.
BRIEFINGS = {
    0: ("Ranger", (2.5, 3.5), [
        "Welcome, young hunter. I keep watch over this valley.",
        "A rabbit feeds on the meadow ahead of you.",
        "Stay low, come in fast and strike!"]),
    1: ("Ranger", (-2.5, 3.0), [
        "Last night's storm tore your nest apart.",
        "Five sticks lie scattered near the old nest.",
        "Pick each one up with the action button and bring it back."]),
    2: ("OldEagle", (2.5, 2.5), [
        "Your egg rolled away in the storm. It lies by the meadow.",
        "Tap it again and again to crack it, before the gauge drains."]),
    3: ("OldEagle", (-2.5, 3.5), [
        "Crows are gathering over the lake.",
        "First, land on the marked stone beside me and look.",
        "Now chase them away from the water!"]),
    4: ("Ranger", (-3.0, 3.0), [
        "I set up five rings along the field for you.",
        "Pass every ring before the clock runs out. Go!"]),
}

NAMES = {"Ranger": "Ranger Moss", "OldEagle": "Old Aquila"}
# Parts of each model, named after the humanoid bones they stand for: (bone, position[, rotation]).
PARTS = {
    "Ranger": [("Hips", (0, 0, 0)), ("Head", (0.0, 1.62, 0.0)), ("LeftHand", (-0.30, 0.95, 0.05)),
               ("RightHand", (0.30, 0.95, 0.05))],
    "OldEagle": [("Hips", (0, 0, 0)), ("Head", (0.0, 0.98, 0.16)), ("Tail", (0.0, 0.46, -0.15)),
                 ("LeftHand", (-0.15, 0.80, 0.06), (0, 280, 20)), ("RightHand", (0.15, 0.80, 0.06), (0, 80, 340))],
}
# The old eagle's wings rest folded along its body, as the bird's do on the ground (swept back
# 80 degrees, hanging 20 degrees down).
# Where the close-up camera aims on each speaker, metres above its feet.
AIM_HEIGHT = {"Ranger": 1.2, "OldEagle": 0.7}
ACTIONS = {"Ranger": ["Idle", "Talk", "Wave", "Point"], "OldEagle": ["Idle", "Talk", "Spread"]}
# The action each sentence starts, in turn.
SENTENCE_ACTIONS = {"Ranger": ["Wave", "Point", "Talk"], "OldEagle": ["Talk", "Spread", "Talk"]}


def dialogue_box():
    """The HUD's dialogue box: the speaker's name, the typed sentence and the continue control,
    faded in and out by the tweens "IsOpen" and "IsClose"."""
    return obj("Dialogue", [box(0, -130, 940, 200, 0.5, 1.0), image((0.06, 0.08, 0.07), 0.88),
                            {"type": "CanvasGroup", "fields": {"alpha": 0}},
                            {"type": "TweenAnimation", "fields": {"id": "IsOpen", "duration": 0.3, "endValueFloat": 1,
                                                                   "autoPlay": False, "ignoreTimeScale": True}},
                            {"type": "TweenAnimation", "fields": {"id": "IsClose", "duration": 0.3, "endValueFloat": 0,
                                                                   "autoPlay": False, "ignoreTimeScale": True}}], [
        obj("Name", [box(-330, -70, 240, 40), {"type": "RichText", "fields": {"text": "", "fontSize": 28}}]),
        obj("Line", [box(-40, 10, 820, 90), {"type": "RichText", "fields": {"text": "", "fontSize": 28}}]),
        button("Continue", box(380, 65, 150, 50), "Next", [call(MANAGER, "DisplayNextSentence")],
               color=(0.25, 0.45, 0.30), size=26, extra=[shortcut("Next")],
               children=[key_hint("Enter", beside_left(130), control="Next")])])


def manager():
    return obj("DialogueManager", [{"type": "Kest::DialogueManager", "fields": {
        "nameText": ref(HUD + "/Dialogue/Name"), "dialogueText": ref(HUD + "/Dialogue/Line"),
        "DialogueBox": ref(HUD + "/Dialogue", "TweenAnimation")}}])


def node(name, position, components=None, children=None, rotation=(0, 0, 0)):
    o = {"name": name, "transform": {"position": [round(v, 2) for v in position], "rotation": list(rotation)},
         "components": components or []}
    if children:
        o["children"] = children
    return o


def character(kind, path, position, facing):
    """A speaker standing at `position` turned `facing` degrees, with its actions as children."""
    parts = [node("Model", (0, 0, 0), children=[
        node(part[0], part[1], [{"type": "MeshRenderer", "fields": {"mesh": "%s.gltf#%s" % (kind, part[0])}}],
             rotation=part[2] if len(part) > 2 else (0, 0, 0))
        for part in PARTS[kind]])]
    actions = [node(a, (0, 0, 0), [{"type": "Kest::ActionTrigger", "fields": {
        "ActionToPerform": a, "Behavior": ref(path)}}]) for a in ACTIONS[kind]]
    return node(kind, position, [
        {"type": "Animator", "fields": {"controller": kind}},
        {"type": "Kest::HumanoidBehavior", "fields": {"CharacterName": NAMES[kind],
                                                        "DefaultAction": ref(path + "/Actions/Idle")}}],
        children=parts + [node("Actions", (0, 0, 0), children=actions), node("Aim", (0, AIM_HEIGHT[kind], 0))],
        rotation=(0, facing, 0))


def heading(frm, to):
    return round(math.degrees(math.atan2(to[0] - frm[0], to[2] - frm[2])) % 360, 1)


def briefing(level, activity, start):
    kind, offset, sentences = BRIEFINGS[level]
    L = "/Level%d" % level
    story = L + "/Story"
    speaker_at = [start[0] + offset[0], terrain.surface(start[0] + offset[0], start[2] + offset[1]),
                  start[2] + offset[1]]
    speaker = character(kind, story + "/" + kind, speaker_at, heading(speaker_at, start))
    # The close-up: beside the bird, a little above its eyes, looking at the speaker's head.
    eye = [start[0] - offset[0] * 0.2, start[1] + 1.4, start[2] - 1.0]
    # It aims below the head, so the face sits in the upper half of the picture, above the box.
    aim = story + "/" + kind + "/Aim"
    camera = node("Camera", eye, [{"type": "VirtualCamera", "fields": {"m_Priority": 0, "m_LookAt": ref(aim)}}])
    camera["active"] = False  # live only while the briefing runs
    lines = []
    for i, text in enumerate(sentences):
        action = SENTENCE_ACTIONS[kind][i % len(SENTENCE_ACTIONS[kind])]
        lines.append({"sentences": text, "Actions": ref("%s/%s/Actions/%s" % (story, kind, action))})
    # A level that ends while its briefing runs takes the briefing away: the box, so that no
    # continue press can reach its end (and start the level's steps behind the result panel), and
    # the speaker's close-up.
    fields = activity["components"][0]["fields"]
    for ending in ("OnComplete", "OnFailed"):
        fields.setdefault(ending, []).extend([call(HUD + "/Dialogue", "SetActive", False),
                                              call(story + "/Talk", "SetActive", False)])
    # What the level's start event did besides the hint waits for the end of the briefing.
    start_event = activity["components"][0]["fields"]["OnInit"]
    later = [c for c in start_event if c.get("call") != "ChangeHint"]
    start_event[:] = [c for c in start_event if c.get("call") == "ChangeHint"] + [call(story + "/Talk", "TriggerDialogue")]
    talk = node("Talk", (0, 0, 0), [{"type": "Kest::DialogueTrigger", "fields": {"dialogues": {
        "Human": ref(story + "/" + kind), "Focus": ref(story + "/Talk/Camera", "VirtualCamera"),
        "BlendModeStart": {"style": "EaseInOut", "time": 1.0}, "BlendModeEnd": {"style": "EaseInOut", "time": 1.0},
        "dialogue": lines, "DialogueEndEvent": later}}}], children=[camera])
    kids = [speaker, talk]
    if level == 3:
        kids.append(perch(story, start, talk))
    activity.setdefault("children", []).append(node("Story", (0, 0, 0), children=kids))


def perch(story, start, talk):
    """The old perch stone by the lake, its top marked: the second sentence of the briefing glides
    the bird onto the mark (an action the bird performs, IsPlayer) and turns it to face the lake;
    the end of the briefing lets it go. The stone is sunk level with the ground, so the bird's
    body stands on the terrain while it glides."""
    at = [start[0], terrain.surface(start[0], start[2] + 2.5), start[2] + 2.5]
    post = node("Post", at, [], [
        node("Stone", (0, 0.0, 0), [{"type": "MeshRenderer", "fields": {"mesh": "cylinder", "color": [0.36, 0.35, 0.33]}}]),
        node("Mark", (0, 0.07, 0), [{"type": "MeshRenderer", "fields": {"mesh": "cylinder", "color": [0.95, 0.85, 0.2]}}]),
        node("Seat", (0, 0.05, 0))])
    post["children"][0]["transform"]["scale"] = [1.1, 0.06, 1.1]
    post["children"][1]["transform"]["scale"] = [0.7, 0.02, 0.7]
    land = node("Land", (0, 0, 0), [{"type": "Kest::ActionTrigger", "fields": {
        "IsPlayer": True, "ActionToPerform": "Perch", "TeleportPosition": ref(story + "/Perch/Post/Seat"),
        "Lerp": True, "LerpSpeed": 2, "PositionLerpTimer": 2}}])
    fields = talk["components"][0]["fields"]["dialogues"]
    fields["dialogue"][1]["Actions"] = ref(story + "/Perch/Land")
    fields["DialogueEndEvent"].insert(0, call(story + "/Perch/Land", "StopAction"))
    return node("Perch", (0, 0, 0), children=[post, land])


def tell(objects):
    """Adds the dialogue manager, gives the bird its HumanoidBehavior and a briefing to each level."""
    by_name = {o["name"]: o for o in objects}
    by_name["Player"]["components"].append({"type": "Kest::HumanoidBehavior", "fields": {"CharacterName": "Quill"}})
    for level in BRIEFINGS:
        activity = by_name["Level%d" % level]
        start = activity["children"][0]["transform"]["position"]
        briefing(level, activity, start)
    objects.append(manager())
