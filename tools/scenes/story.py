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
# Parts of each model, named after the humanoid bones they stand for:
# (bone, position, rotation, [child parts]), positions in the parent part's frame. The ranger's arms
# hang a little out from the coat; the old eagle's wings rest folded along its body, as the bird's do
# on the ground (swept back 80 degrees, hanging 20 degrees down).
PARTS = {
    "Ranger": [("Hips", (0, 0, 0)), ("Head", (0.0, 1.62, 0.0)),
               ("LeftUpperArm", (-0.235, 1.40, 0.02), (0, 0, -7), [
                   ("LeftLowerArm", (0, -0.26, 0), (0, 0, 0), [("LeftHand", (0, -0.22, 0))])]),
               ("RightUpperArm", (0.235, 1.40, 0.02), (0, 0, 7), [
                   ("RightLowerArm", (0, -0.26, 0), (0, 0, 0), [("RightHand", (0, -0.22, 0))])])],
    "OldEagle": [("Hips", (0, 0, 0)), ("Head", (0.0, 0.98, 0.16)), ("Tail", (0.0, 0.46, -0.15)),
                 ("LeftShoulder", (-0.15, 0.80, 0.06), (0, 280, 20), [("LeftHand", (0, 0, 0), (285, 0, 0))]),
                 ("RightShoulder", (0.15, 0.80, 0.06), (0, 80, 340), [("RightHand", (0, 0, 0), (285, 0, 0))])],
}
# The old eagle's folded wings turn on edge against its body and draw their tips in (to this share
# of their span), as the bird's own do (BirdWings' fold); the shoulders are bones without a mesh.
WITHOUT_MESH = {"LeftShoulder", "RightShoulder"}
SCALES = {("OldEagle", "LeftHand"): (0.6, 1, 1), ("OldEagle", "RightHand"): (0.6, 1, 1)}
ACTIONS = {"Ranger": ["Idle", "Talk", "Wave", "Point"], "OldEagle": ["Idle", "Talk", "Look", "Spread"]}
# The action each sentence starts, in turn.
SENTENCE_ACTIONS = {"Ranger": ["Wave", "Point", "Talk"], "OldEagle": ["Look", "Spread", "Talk"]}
# How each action moves the parts (CharacterGestures): (state, part, pose, swing, swings a second,
# phase[, scale]); angles in degrees, added to the part's resting ones. For an arm hanging down, +z swings
# the right arm out and up to its side (-z the left), -x swings it forward.
GESTURES = {
    "Ranger": [
        # Idle: breathing, the head looking slowly about.
        ("Idle", "Head", (0, 0, 0), (2, 10, 0), 0.2, 0.0),
        ("Idle", "LeftUpperArm", (0, 0, 0), (3, 0, 0), 0.33, 0.5),
        ("Idle", "RightUpperArm", (0, 0, 0), (3, 0, 0), 0.33, 0.0),
        # Talk: the right forearm up and beating with the words, the head nodding.
        ("Talk", "RightUpperArm", (-25, 0, 4), (0, 0, 0), 0.0, 0.0),
        ("Talk", "RightLowerArm", (-70, 0, 0), (12, 0, 6), 1.1, 0.0),
        ("Talk", "LeftLowerArm", (-20, 0, 0), (0, 0, 0), 0.0, 0.0),
        ("Talk", "Head", (3, 0, 0), (4, 6, 0), 1.3, 0.0),
        # Wave: the right arm raised beside the head, the forearm and hand waving to and fro.
        ("Wave", "RightUpperArm", (12, 0, 150), (0, 0, 6), 0.85, 0.0),
        ("Wave", "RightLowerArm", (0, 0, 10), (0, 0, 28), 1.7, 0.0),
        ("Wave", "RightHand", (0, 0, 0), (0, 0, 15), 1.7, 0.15),
        ("Wave", "Head", (-4, 0, -5), (0, 4, 0), 0.4, 0.0),
        # Point: the right arm straight out to the side and a little forward, the head turned
        # after it, toward where the bird should go.
        ("Point", "RightUpperArm", (-25, 0, 80), (0, 0, 3), 0.5, 0.0),
        ("Point", "RightLowerArm", (-6, 0, 0), (0, 0, 0), 0.0, 0.0),
        ("Point", "Head", (0, 30, 0), (0, 4, 0), 0.3, 0.0),
    ],
    "OldEagle": [
        # Idle: the head turning slowly one way and the other, the tail shifting.
        ("Idle", "Head", (0, 0, 0), (3, 30, 0), 0.18, 0.0),
        ("Idle", "Tail", (0, 0, 0), (0, 6, 0), 0.3, 0.0),
        # Look: the head turns far round to the water and back.
        ("Look", "Head", (-5, 0, 0), (4, 55, 0), 0.3, 0.0),
        # Talk: the head bobbing with the calls, the wings lifting a little.
        ("Talk", "Head", (-6, 0, 0), (8, 8, 0), 1.8, 0.0),
        ("Talk", "LeftShoulder", (0, 0, -8), (0, 0, 5), 0.9, 0.0),
        ("Talk", "RightShoulder", (0, 0, 8), (0, 0, -5), 0.9, 0.0),
        # Spread: the wings open out to their whole span and up, still on edge so that their
        # feathers face ahead (a display), and beat slowly; the head lifts.
        ("Spread", "LeftShoulder", (0, 80, -50), (0, 0, 10), 0.8, 0.0),
        ("Spread", "RightShoulder", (0, -80, 50), (0, 0, -10), 0.8, 0.0),
        ("Spread", "LeftHand", (0, 0, 0), (0, 0, 0), 0.0, 0.0, (1 / 0.6, 1, 1)),
        ("Spread", "RightHand", (0, 0, 0), (0, 0, 0), 0.0, 0.0, (1 / 0.6, 1, 1)),
        ("Spread", "Head", (-12, 0, 0), (0, 10, 0), 0.5, 0.0),
    ],
}

# The briefing's close-up: the speaker, turned to the camera, stands right of the picture's middle
# beside the dialogue box (which takes the lower left), from Top metres above its feet (at TOP_ROW
# pixels of a 720 px picture) down to Bottom (at BOTTOM_ROW, just over the box). The camera stands
# where the bird listens, a little in front of it and off to one side, so the bird itself is behind
# the camera, out of the picture.
TOP_ROW, BOTTOM_ROW = 150.0, 480.0
SPEAKER_ACROSS = 0.70  # share of the picture's width where the speaker stands
FRAME = {"Ranger": (2.02, 0.85), "OldEagle": (1.32, 0.30)}  # (top, bottom), metres above its feet
ASPECT = 16.0 / 9.0
IN_FRONT = 1.0  # metres from the bird toward the speaker that the camera stands, at the least
EYE_ROOM = 0.8  # metres about the bird (its folded span and a margin) kept out of the picture


def dialogue_box():
    """The HUD's dialogue box in the picture's lower left (the speaker stands to its right): the
    speaker's name, the typed sentence and the continue control, faded in and out by the tweens
    "IsOpen" and "IsClose"."""
    return obj("Dialogue", [box(430, -120, 780, 180, 0.0, 1.0), image((0.06, 0.08, 0.07), 0.88),
                            {"type": "CanvasGroup", "fields": {"alpha": 0}},
                            {"type": "TweenAnimation", "fields": {"id": "IsOpen", "duration": 0.3, "endValueFloat": 1,
                                                                   "autoPlay": False, "ignoreTimeScale": True}},
                            {"type": "TweenAnimation", "fields": {"id": "IsClose", "duration": 0.3, "endValueFloat": 0,
                                                                   "autoPlay": False, "ignoreTimeScale": True}}], [
        obj("Name", [box(-250, -62, 240, 40), {"type": "RichText", "fields": {"text": "", "fontSize": 28}}]),
        obj("Line", [box(-10, 2, 720, 80), {"type": "RichText", "fields": {"text": "", "fontSize": 27}}]),
        button("Continue", box(295, 55, 150, 50), "Next", [call(MANAGER, "DisplayNextSentence")],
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


def part_nodes(kind, parts):
    """The model's part objects, each with its mesh, nested as PARTS gives them."""
    out = []
    for part in parts:
        name, position = part[0], part[1]
        rotation = part[2] if len(part) > 2 else (0, 0, 0)
        children = part_nodes(kind, part[3]) if len(part) > 3 else None
        mesh = [] if name in WITHOUT_MESH else [{"type": "MeshRenderer", "fields": {"mesh": "%s.gltf#%s" % (kind, name)}}]
        o = node(name, position, mesh, children, rotation)
        if (kind, name) in SCALES:
            o["transform"]["scale"] = list(SCALES[(kind, name)])
        out.append(o)
    return out


def part_path(parts, name, prefix):
    """The scene path of the part `name` below `prefix`, searched through the nesting of PARTS."""
    for part in parts:
        here = prefix + "/" + part[0]
        if part[0] == name:
            return here
        if len(part) > 3:
            found = part_path(part[3], name, here)
            if found:
                return found
    return None


def gestures(kind, path):
    model = path + "/Model"
    out = []
    for state, part, pose, swing, rate, phase, *scale in GESTURES[kind]:
        g = {"State": state, "Part": ref(part_path(PARTS[kind], part, model)), "Pose": list(pose),
             "Swing": list(swing), "Rate": rate, "Phase": phase}
        if scale:
            g["Scale"] = [round(v, 4) for v in scale[0]]
        out.append(g)
    return out


def character(kind, path, position, facing):
    """A speaker standing at `position` turned `facing` degrees, with its actions as children; its
    parts move with them (CharacterGestures)."""
    actions = [node(a, (0, 0, 0), [{"type": "Kest::ActionTrigger", "fields": {
        "ActionToPerform": a, "Behavior": ref(path)}}]) for a in ACTIONS[kind]]
    return node(kind, position, [
        {"type": "Animator", "fields": {"controller": kind}},
        {"type": "Kest::HumanoidBehavior", "fields": {"CharacterName": NAMES[kind],
                                                        "DefaultAction": ref(path + "/Actions/Idle")}},
        {"type": "CharacterGestures", "fields": {"Gestures": gestures(kind, path), "Sharpness": 9}}],
        children=[node("Model", (0, 0, 0), children=part_nodes(kind, PARTS[kind])),
                  node("Actions", (0, 0, 0), children=actions)],
        rotation=(0, facing, 0))


def turned(v, degrees):
    """The level vector (x, z) turned `degrees` about the vertical (positive: toward +x from +z)."""
    a = math.radians(degrees)
    return (v[0] * math.cos(a) + v[1] * math.sin(a), -v[0] * math.sin(a) + v[1] * math.cos(a))


def close_up(kind, speaker_at, bird_at):
    """The briefing's camera, where it aims, its lens (vertical degrees) and which way the speaker
    turns (to the camera). The camera stands IN_FRONT metres in front of the bird, turned about
    the speaker by the least angle (0, 10, 20 ... degrees either way) that leaves the bird out of
    the picture, at the height of the framed span's middle row, looking level, or from higher up
    where the ground there rises; the lens fits FRAME into the rows TOP_ROW..BOTTOM_ROW."""
    top, bottom = FRAME[kind]
    to_bird = (bird_at[0] - speaker_at[0], bird_at[2] - speaker_at[2])
    apart = math.hypot(*to_bird)
    distance = apart - IN_FRONT
    to_bird = (to_bird[0] / apart, to_bird[1] / apart)
    # The picture is this many metres high per metre away.
    height = (top - bottom) * 720.0 / ((BOTTOM_ROW - TOP_ROW) * distance)
    half = height / 2.0
    lens = round(math.degrees(2.0 * math.atan(half)), 1)
    centre = (top + bottom) / 2 - ((360.0 - (TOP_ROW + BOTTOM_ROW) / 2) / 720.0) * height * distance
    across = math.degrees(math.atan((SPEAKER_ACROSS - 0.5) * 2.0 * half * ASPECT))
    edge = math.degrees(math.atan(half * ASPECT))
    for angle in [sign * a for a in range(0, 61, 10) for sign in (1, -1)]:
        out = turned(to_bird, angle)
        eye = (speaker_at[0] + out[0] * distance, speaker_at[2] + out[1] * distance)
        back = (speaker_at[0] - eye[0], speaker_at[2] - eye[1])
        # The view turns left of the speaker so that it stands right of the middle.
        view = turned((back[0] / distance, back[1] / distance), -across)
        bird = (bird_at[0] - eye[0], bird_at[2] - eye[1])
        off = abs(math.degrees(math.atan2(bird[0] * view[1] - bird[1] * view[0], bird[0] * view[0] + bird[1] * view[1])))
        room = math.degrees(math.asin(min(1.0, EYE_ROOM / max(math.hypot(*bird), EYE_ROOM))))
        if off < edge + room:
            continue  # some of the bird would show
        middle = speaker_at[1] + centre
        y = max(middle, terrain.surface(eye[0], eye[1]) + 0.7)
        aim = (eye[0] + view[0] * distance, middle, eye[1] + view[1] * distance)
        facing = heading(speaker_at, (eye[0], 0, eye[1]))
        return [round(eye[0], 2), round(y, 2), round(eye[1], 2)], [round(v, 2) for v in aim], lens, facing
    raise SystemExit("story.py: no close-up of %s at %s leaves the bird out of the picture" % (kind, speaker_at))


def heading(frm, to):
    return round(math.degrees(math.atan2(to[0] - frm[0], to[2] - frm[2])) % 360, 1)


def briefing(level, activity, start):
    kind, offset, sentences = BRIEFINGS[level]
    L = "/Level%d" % level
    story = L + "/Story"
    speaker_at = [start[0] + offset[0], terrain.surface(start[0] + offset[0], start[2] + offset[1]),
                  start[2] + offset[1]]
    eye, aim, lens, facing = close_up(kind, speaker_at, start)
    speaker = character(kind, story + "/" + kind, speaker_at, facing)
    camera = node("Camera", eye, [{"type": "VirtualCamera", "fields": {"m_Priority": 0, "m_LookAt": ref(story + "/Talk/Aim")}}])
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
        "FiledOfview": lens, "dialogue": lines, "DialogueEndEvent": later}}}], children=[camera, node("Aim", aim)])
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
