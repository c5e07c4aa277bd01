#!/usr/bin/env python3
"""Writes content/scenes/MainMenu.scene.json: the main menu (title, play, sound toggle, links, the
first-run tutorial panel, the game's version in the corner), the level selection with its five level
buttons and the loading screen. The version is the one of project(... VERSION) in the top
CMakeLists.txt: rerun this (then decorate_scenes.py) after changing it.

    python3 tools/scenes/gen_menu.py [output]
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import popup  # noqa: E402
from ui import box, button, call, fill, focus_scope, image, label, obj, rect, ref, write  # noqa: E402
import ads_placements  # noqa: E402
import options  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

MM = "/Canvas/MainMenu"
LS = "/Canvas/LevelSelection"


def game_version():
    with open(os.path.join(ROOT, "CMakeLists.txt")) as f:
        # The release: the first three parts (the fourth is the build number).
        return re.search(r"^project\(Quillmoss VERSION (\d+\.\d+\.\d+)", f.read(), re.M).group(1)


# What each level's mission is, as its tile shows it.
LEVEL_NAMES = ["Hunt the rabbit", "Build the nest", "Crack the egg", "Strike the crows", "Beat the clock"]


def lock_icon():
    """A padlock drawn from plain rectangles: the shackle's two posts and its top, over the body."""
    grey = (0.86, 0.86, 0.88)
    return obj("Lock", [box(0, 52, 60, 60)], [
        obj("PostL", [box(-11, -8, 6, 22), image(grey)]), obj("PostR", [box(11, -8, 6, 22), image(grey)]),
        obj("Top", [box(0, -18, 28, 6), image(grey)]), obj("Body", [box(0, 10, 40, 28), image(grey)]),
        obj("Hole", [box(0, 8, 6, 12), image((0.30, 0.30, 0.32))])])


def level_button(i):
    """A level's tile: its number and mission on both faces; the locked face (child 0) carries a
    padlock, the open one (child 1) the level's best result (written by LevelSelection)."""
    def face(name, col, extra, active):
        return obj(name, [fill(), image(col)], [
            label("Number", "Level %d" % (i + 1), box(0, -62, 180, 40), 30),
            label("Name", LEVEL_NAMES[i], box(0, -14, 176, 56), 22)] + extra, active=active)
    x = (i - 2) * 220
    return obj("Level%d" % i, [box(x, 0, 190, 190), {"type": "Button", "fields": {
        "interactable": False,
        "onClick": [call(LS, "PressButton"), call(LS, "playLevel", i)]}}], [
        face("Locked", (0.30, 0.30, 0.32), [lock_icon()], True),
        face("Unlocked", (0.25, 0.55, 0.32), [label("Best", "", box(0, 56, 180, 36), 20)], False)])


main_menu = obj("MainMenu", [fill(), {"type": "MainMenu", "fields": {
    "PrivacyPolicyLink": "https://quillmoss.example/privacy",
    "DefaultPrivacyPolicy": "https://quillmoss.example/privacy",
    "AlternatePrivacyPolicy": "https://quillmoss.example/privacy-alt",
    "Loading": ref("/Canvas/Loading"), "ButtonSound": "UIClick",
    "SoundOn": ref(MM + "/Sound/SoundOn"), "SoundOff": ref(MM + "/Sound/SoundOff"),
    "tutorailPanel": ref(MM + "/Tutorial"), "PlayButton": ref(MM + "/Play")}},
    {"type": "AudioSource", "fields": {"playOnAwake": False}}, focus_scope(first=MM + "/Play")], [
    obj("Background", [fill(), image((0.47, 0.68, 0.82))]),
    label("Title", "Quillmoss", box(0, 110, 900, 120, 0.5, 0.0), 84),
    label("Subtitle", "a bird of prey's year in the hills", box(0, 190, 900, 40, 0.5, 0.0), 28),
    button("Play", box(0, 0, 320, 96), "Play",
           [call(MM, "PressButton"), call(MM, "GoogleAnalytic", "LevelSelection"),
            call(MM + "/Tutorial", "SetActive", False), call(MM, "SetActive", False),
            call(LS, "SetActive", True)], size=40),
    obj("Sound", [box(-70, 70, 90, 90, 1.0, 0.0)], [
        button("SoundOn", fill(), "Sound\non", [call(MM, "PressButton"), call(MM, "Sound", 0.0),
               call(MM + "/Sound/SoundOn", "SetActive", False), call(MM + "/Sound/SoundOff", "SetActive", True)], size=20),
        button("SoundOff", fill(), "Sound\noff", [call(MM, "PressButton"), call(MM, "Sound", 1.0),
               call(MM + "/Sound/SoundOff", "SetActive", False), call(MM + "/Sound/SoundOn", "SetActive", True)],
               color=(0.45, 0.30, 0.28), size=20)]),
    button("Options", box(-200, 70, 150, 90, 1.0, 0.0), "Options", [call(MM, "PressButton"), call("/Options", "Open")],
           color=(0.30, 0.35, 0.45), size=24),
    # Above the bottom banner's strip (96 pixels high).
    obj("Links", [rect((0.5, 1.0), (0.5, 1.0), (-420, -158), (420, -102))], [
        # The rating and more-games pages come from the ads facade: the game's store page.
        button("RateUs", box(-280, 0, 240, 56), "Rate us", [call(MM, "PressButton"), call(MM, "RateUs")], size=26),
        button("MoreGames", box(0, 0, 240, 56), "More games", [call(MM, "PressButton"), call(MM, "MoreGames")], size=26),
        button("Privacy", box(280, 0, 240, 56), "Privacy policy", [call(MM, "PressButton"), call(MM, "Open_PrivacyPolicy")], size=26)]),
    obj("Version", [box(-80, -20, 140, 28, 1.0, 1.0), {"type": "Text", "fields": {
        "text": "v" + game_version(), "fontSize": 18, "alignment": "LowerRight"}}]),
    obj("Tutorial", [box(0, 122, 760, 130), image((0.10, 0.14, 0.18), 0.85)], [
        label("Text", "Welcome! Press Play, then Level 1, to learn to walk, fly and hunt.", box(0, -28, 720, 60), 26),
        button("Start", box(0, 32, 260, 56), "Start", [call(MM, "PressButton"), call(MM + "/Tutorial", "SetActive", False),
               call(MM, "SetActive", False), call(LS, "SetActive", True)], size=26)], active=False)])

level_selection = obj("LevelSelection", [fill(), {"type": "LevelSelection", "fields": {
    "Loading": ref("/Canvas/Loading"), "ButtonSound": "UIClick",
    "levels": [ref(LS + "/Levels/Level%d" % i) for i in range(5)],
    "tutorailPanel": ref(LS + "/Tutorial"),
    "bestTexts": [ref(LS + "/Levels/Level%d/Unlocked/Best" % i, "Text") for i in range(5)],
    "firstLevelHint": ref(LS + "/FirstLevel")}},
    {"type": "AudioSource", "fields": {"playOnAwake": False}}, focus_scope(back=LS + "/Back")], [
    obj("Background", [fill(), image((0.36, 0.58, 0.40))]),
    label("Title", "Choose a level", box(0, 90, 900, 90, 0.5, 0.0), 60),
    ads_placements.dress_level_list(obj("Levels", [box(0, 0, 1120, 220)], [level_button(i) for i in range(5)]),
                                    LS + "/Levels"),
    button("Back", box(110, -60, 180, 64, 0.0, 1.0), "Back", [call(LS, "PressButton"),
           call(LS, "SetActive", False), call(MM, "SetActive", True)], size=26),
    button("RateUs", box(-130, -60, 220, 64, 1.0, 1.0), "Rate us", [call(LS, "PressButton"), call(LS, "RateUs")], size=26),
    obj("Tutorial", [box(0, 200, 760, 80), image((0.10, 0.14, 0.18), 0.85)], [
        label("Text", "Each level you finish opens the next one.", fill(), 26)], active=False),
    # Over the first tile while it is the only open one.
    obj("FirstLevel", [box(-440, -135, 220, 44), image((0.95, 0.80, 0.25), 0.95)], [
        label("Text", "Start with Level 1", fill(), 22)], active=False)],
    active=False)

# The loading screen: LoadingProgress fills the bar with the screen's wait and the scene's load, and
# writes the line under it.
loading = obj("Loading", [fill(), image((0.05, 0.07, 0.09)), popup.quiet_while_shown(),
                          {"type": "LoadingProgress", "fields": {"Fill": ref("/Canvas/Loading/Bar/Fill", "Image"),
                                                                 "Label": ref("/Canvas/Loading/Text", "Text")}}], [
    label("Title", "Quillmoss", box(0, -60, 900, 100), 72),
    obj("Bar", [box(0, 40, 640, 22), image((0.16, 0.20, 0.22))], [
        obj("Fill", [fill(), image((0.36, 0.74, 0.42))])]),
    label("Text", "Loading... 0%", box(0, 90, 600, 50), 30)], active=False)

write(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "content", "scenes", "MainMenu.scene.json"), "The main menu: title, play, sound toggle, links, the first-run tutorial panel, the level "
      "selection with five level buttons (all locked until LevelSelection unlocks them) and the loading screen.",
      [ads_placements.dress_menu(obj("Canvas", [{"type": "Canvas", "fields": {"referenceResolution": [1280, 720]}}],
                                     [main_menu, level_selection, loading])),
       options.screen("/Options", [])] + popup.roots())
