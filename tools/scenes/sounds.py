"""The sound of the Gameplay scene, for gen_gameplay.py: a calm music bed that turns down under
the briefings, the meadow's ambience, and one source each for the interface's and the missions'
one-shots and for the dialogue's typed words; then the wiring that plays them: the click on every
HUD button but the bird's own controls, a chime on each mission step (a stick delivered, a ring
passed, a crow struck) and a sting as each result panel opens.

gen_gameplay.py calls `add(objects)` once every other piece is in place (the story's dialogue
manager, the cutscenes' skip button).

Groups: the music bed is in the "Music" group, everything else in "Effects"; the engine's
AudioSettings scales each group by its own volume.
"""

from ui import call, obj, ref

AUDIO = "/Audio"
EFFECTS = AUDIO + "/Effects"
VOICE = AUDIO + "/Voice"
CLICK = "UIClick"
CHIME = "StepChime"


def source(clip=None, volume=1.0, loop=False, group="Effects"):
    fields = {"volume": volume, "group": group}
    if clip:
        fields.update({"clip": clip, "loop": loop})
    else:
        fields["playOnAwake"] = False
    return {"type": "AudioSource", "fields": fields}


def root():
    return obj(AUDIO[1:], [], [
        obj("Music", [source("Music_Valley", 0.35, True, "Music"),
                      {"type": "DialogueDucking", "fields": {"DuckedShare": 0.4, "FadeSeconds": 0.6}}]),
        obj("Ambience", [source("AmbientMeadow", 0.5, True)]),
        obj("Effects", [source(volume=0.8)]),
        obj("Voice", [source(volume=0.5)])])


def play(clip):
    return call(EFFECTS, "PlayOneShot", clip)


def _child(node, path):
    for name in path.strip("/").split("/"):
        node = next(c for c in node.get("children", []) if c["name"] == name)
    return node


def _find(objects, path):
    first, _, rest = path.strip("/").partition("/")
    node = next(o for o in objects if o["name"] == first)
    return _child(node, rest) if rest else node


def _component(node, kind):
    return next(c for c in node["components"] if c["type"] == kind)


def _buttons(node, skip):
    """Every Button component below `node` (itself included), except under the objects named in `skip`."""
    if node["name"] in skip:
        return
    for component in node.get("components", []):
        if component["type"] == "Button":
            yield component
    for child in node.get("children", []):
        yield from _buttons(child, skip)


def add(objects):
    objects.append(root())
    hud = _find(objects, "/HUD")
    for button in _buttons(hud, skip={"Controls", "InHouseAds"}):  # the ads wire their own buttons
        button.setdefault("fields", {}).setdefault("onClick", []).insert(0, play(CLICK))
    # The mission steps.
    deliver = _component(_find(objects, "/Level1/Nest/Drop"), "Kest::ButtonEventsAssign")
    deliver["fields"]["OnButtonClick"].append(play(CHIME))
    for ring in _find(objects, "/Level4/Rings")["children"]:
        _component(ring, "Kest::TriggerEvents")["fields"]["OnTriggerEnterEvent"].append(play(CHIME))
    for crow in _find(objects, "/Level3/Crows")["children"]:
        if crow["name"].startswith("Crow"):
            _component(crow, "CrowFlight")["fields"]["on_Kill"].append(play(CHIME))
    # The result panels.
    for panel, sting in (("MissionComplete", "StingComplete"), ("MissionFailed", "StingFailed")):
        _child(hud, panel)["components"].append(
            {"type": "EventTriggers", "fields": {"OnEnableEvent": [play(sting)]}})
    # Each word the dialogue box types.
    manager = _component(_find(objects, "/DialogueManager"), "Kest::DialogueManager")
    manager["fields"].update({"WordSound": ref(VOICE, "AudioSource"), "WordClip": "DialogueBlip"})
