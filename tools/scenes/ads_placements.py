#!/usr/bin/env python3
"""The in-house ad placements of the scenes: a canvas with the registry (IH_AdsManager) and its five
placements (the full-screen Big one used as the app-open ad, Native, the two banners and the
last-resort InHouseAd), the companions on the screens that show or hide them, and an Icon
placement that sits as an item of the level list (LevelsAdsHandler keeps it out of the list until
it has an app to show; as an Icon placement it also keeps the descriptor in the data folder).

gen_menu.py and gen_gameplay.py call dress_menu / dress_hud; the Splash scene is hand-kept, so

    python3 tools/scenes/ads_placements.py

puts (or replaces) its "InHouseAds" root there. Every placement asks for "/descriptor.json" on the
cross-promotion server of settings.json; with none configured they stay empty and hidden.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ui import box, button, call, fill, focus_scope, image, label, obj, rect, ref  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
NAME = "InHouseAds"
DESCRIPTOR = "/descriptor.json"
SORTING = 40  # above the screens and the HUD


def placement(base, name, kind, window_rect, picture_rect, play=None, ok=None, close=None, extra_window=None,
              app_name=None, ga="InHouse_Click", backdrop=(0.06, 0.07, 0.09), alpha=0.92, item_rect=None,
              extra=None, show_on_start=False):
    """A placement object `name` under `base` whose window holds a picture and the given buttons."""
    path = base + "/" + name
    kids = [obj("Picture", [picture_rect, image((1, 1, 1))])]
    fields = {"inHouse": kind, "DescriptorUrl": DESCRIPTOR, "GAString": ga,
              "PromoWindow": ref(path + "/Window"), "PromoImage": ref(path + "/Window/Picture")}
    if show_on_start:
        fields["ShowAdOnStart"] = True
    if play:
        kids.append(button("Play", play[0], play[1], [], color=(0.85, 0.45, 0.15), size=play[2]))
        fields["PlayBtn"] = ref(path + "/Window/Play")
    if ok:
        kids.append(button("Ok", ok[0], ok[1], [], color=(0.22, 0.45, 0.30), size=ok[2]))
        fields["OkBtn"] = ref(path + "/Window/Ok")
    if close:
        kids.append(button("Close", close, "x", [call(path, "HideInhouseAd")], color=(0.35, 0.2, 0.2), size=26))
    if app_name:
        kids.append(label("AppName", "", app_name, 30))
        fields["AppName"] = ref(path + "/Window/AppName")
    scope = [focus_scope(first=path + "/Window/Close", back=path + "/Window/Close")] if close else []
    window = obj("Window", [window_rect, image(backdrop, alpha)] + scope + (extra_window or []), kids, active=False)
    return obj(name, [item_rect or fill(), {"type": "CrossPromoController", "fields": fields}] + (extra or []), [window])


def root(base):
    """The canvas with the registry and its five placements; `base` is its scene path."""
    big = placement(base, "Big", "Big", fill(), box(0, -20, 800, 400),
                    play=(box(0, 250, 300, 70), "Play now", 32), close=box(-50, 50, 56, 56, 1.0, 0.0),
                    ga="AppOpen_Click", alpha=0.88)
    # At the left edge, clear of the menu's buttons and of the HUD's result panels (x 320 to 960).
    native = placement(base, "Native", "Native", box(140, -20, 220, 250, 0.0, 0.5), box(0, -30, 200, 100),
                       play=(box(0, 80, 180, 50), "Install", 24), ga="Native_Click")
    # Anchors count from the top-left corner: y 0 is the top edge.
    top = placement(base, "TopBanner", "TopBanner", box(0, 50, 640, 92, 0.5, 0.0), box(-120, 0, 360, 80),
                    play=(box(210, 0, 180, 60), "Play", 26), ga="TopBanner_Click")
    # A strip in the middle of the bottom edge: the screens keep their corner buttons (the level
    # list's back and rate buttons, the cutscene's skip, the bird's controls) clear of it.
    smart = placement(base, "SmartBanner", "SmartBanner", rect((0.5, 1), (0.5, 1), (-300, -96), (300, 0)),
                      box(-140, 0, 300, 84), play=(box(190, 0, 180, 60), "Play", 26), ga="SmartBanner_Click")
    last = placement(base, "InHouseAd", "InhouseAd", fill(), box(0, -30, 720, 360),
                     play=(box(-140, 240, 240, 70), "Play now", 30), ok=(box(140, 240, 240, 70), "Get it", 30),
                     close=box(-50, 50, 56, 56, 1.0, 0.0), extra_window=[{"type": "PauseOnShow"}],
                     ga="InHouseAd_Click", alpha=0.94)
    registry = {"type": "IH_AdsManager", "fields": {
        slot: ref(base + "/" + slot, "CrossPromoController")
        for slot in ("Big", "Native", "TopBanner", "SmartBanner", "InHouseAd")}}
    return obj(NAME, [{"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "sortingOrder": SORTING}},
                      registry], [smart, top, native, last, big])


def dress_level_list(levels, path):
    """The level list `levels` (at scene path `path`): a list whose items are its children, and an
    Icon placement as its last item, in the gap between the screen's title and the level buttons.
    It shows itself as soon as it has an app."""
    levels["components"].append({"type": "ScrollRect", "fields": {"content": ref(path)}})
    item = placement(path, "Promo", "Icon", fill(), box(-160, 0, 180, 90),
                     play=(box(195, 0, 120, 56), "Play", 24), ga="LevelList_Click",
                     item_rect=box(0, -165, 540, 96), extra=[{"type": "LevelsAdsHandler"}], show_on_start=True)
    _child(item, "Window")["children"].insert(1, label("Caption", "More from us", box(30, 0, 180, 60), 22))
    levels.setdefault("children", []).append(item)
    return levels


def _child(parent, name):
    for child in parent.get("children", []):
        if child["name"] == name:
            return child
    raise KeyError(name)


def dress_menu(canvas):
    """The menu canvas ("/Canvas"): the placements, a native ad beside the main menu and no banner
    over the loading screen."""
    _child(canvas, "MainMenu")["components"].append({"type": "NativeAdsController"})
    _child(canvas, "Loading")["components"].append({"type": "HideBanner"})
    canvas.setdefault("children", []).append(root("/Canvas/" + NAME))
    return canvas


def dress_hud(hud):
    """The gameplay HUD ("/HUD"): the placements, and a native ad beside the result panels."""
    for panel in ("MissionComplete", "MissionFailed"):
        _child(hud, panel)["components"].append({"type": "NativeAdsController"})
    _child(hud, "Loading")["components"].append({"type": "HideBanner"})
    hud.setdefault("children", []).append(root("/HUD/" + NAME))
    return hud


def compact(value, indent):
    """JSON with whatever fits in 110 columns on one line, the rest spread over lines."""
    flat = json.dumps(value)
    if len(flat) + indent <= 110 or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 1)
    if isinstance(value, dict):
        items = [pad + json.dumps(k) + ": " + compact(v, indent + 1) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    return "[\n" + ",\n".join(pad + compact(v, indent + 1) for v in value) + "\n" + " " * indent + "]"


def main():
    """Puts the root into the hand-kept Splash scene as text, leaving the rest of the file as it is."""
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "content", "scenes", "Splash.scene.json")
    with open(path) as f:
        text = f.read()
    block = compact(root("/" + NAME), 2)
    start = text.find('"name": "' + NAME + '"')
    if start >= 0:  # a rerun: replace the root written before
        start = text.rindex("{", 0, start)
        _, end = json.JSONDecoder().raw_decode(text, start)
        text = text[:start] + block + text[end:]
    else:
        end = text.rstrip().rindex("]")
        body = text[:end].rstrip()
        text = body + ",\n  " + block + "\n " + text[end:]
    json.loads(text)  # still one JSON document
    with open(path, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
