"""The best results of the levels that keep one, for gen_gameplay.py: a LevelResult under
/Level0, /Level3 and /Level4 ("Best") that starts with the level's run, counts the strike
button's presses (the hunts) and offers the result when the level is won. Level 4 times its run
from the clock's start to the last ring. A skipped or failed level records nothing: only the
win's own event calls Record.

gen_gameplay.py calls `add(objects)` once the levels and the HUD are built.
"""

from ui import call, obj

import sounds

ATTACK = "/HUD/Controls/Attack"


def best(level):
    return "/Level%d/Best" % level


def add(objects):
    for level in (0, 3, 4):
        root = sounds._find(objects, "/Level%d" % level)
        root.setdefault("children", []).append(obj("Best", [{"type": "LevelResult", "fields": {"Level": level}}]))
    # The hunts run from the level's start; a strike counts before the prey it hits can end the run.
    for level in (0, 3):
        fields = sounds._component(sounds._find(objects, "/Level%d" % level), "Kest::Activity")["fields"]
        fields["OnInit"].append(call(best(level), "Begin"))
    strikes = sounds._component(sounds._find(objects, ATTACK), "Button")["fields"]["onClick"]
    strikes[:0] = [call(best(0), "Strike"), call(best(3), "Strike")]
    rabbit = sounds._component(sounds._find(objects, "/Level0/Rabbit"), "aiMovement")["fields"]
    rabbit["ON_DEATH"].insert(0, call(best(0), "Record"))
    crows = [c for c in sounds._find(objects, "/Level3/Crows")["children"] if c["name"].startswith("Crow")]
    sounds._component(crows[-1], "CrowFlight")["fields"]["on_Kill"].insert(0, call(best(3), "Record"))
    # The race runs from the clock's start (as the shot hands control back) to the last ring.
    shot = sounds._component(sounds._find(objects, "/Level4/Focus"), "Kest::CameraFocus")["fields"]
    shot["On_VirtualCameraFocus_End"].append(call(best(4), "Begin"))
    rings = sounds._find(objects, "/Level4/Rings")["children"]
    sounds._component(rings[-1], "Kest::TriggerEvents")["fields"]["OnTriggerEnterEvent"].insert(0, call(best(4), "Record"))
