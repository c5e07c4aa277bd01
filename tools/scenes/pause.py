"""Gameplay's desktop pieces: the pause menu (`/Pause`, a `PauseMenu` over a dimmed screen, with
the options screen `/Options` it opens), the HUD's pause button (`/HUD/Pause`, pressed by Esc and
the gamepad's Start) and the HUD's key hints (`/HUD/KeyHints`: the keys of moving, looking,
jumping, running, flying and pausing, shown instead of the touch controls until touch input comes;
the window writes their keys from the player's bindings, for the device used last)."""

import options
from ui import box, button, call, fill, focus_scope, hint_of, image, label, obj, ref, shortcut, text

PAUSE = "/Pause"
OPTIONS = "/Options"

# The HUD's hint strip, left to right: (control, what it does).
HINTS = [("Move", "Move"), ("Look", "Look"), ("Jump", "Jump"), ("Run", "Run"), ("Fly", "Fly"), ("Pause", "Pause")]


def pause_button(hud):
    """A small button in the HUD's top right corner; Esc and Start press it (ButtonShortcut "Pause"),
    as the key hints' last row says."""
    return button("Pause", box(-50, 46, 60, 52, 1.0, 0.0), "II", [call(PAUSE, "Pause")], color=(0.22, 0.26, 0.32),
                  size=26, extra=[shortcut("Pause")])


def key_hints():
    """The column of key hints at the bottom left, where the touch pad would be: each row a key
    (written by the window) beside what it does. Inside the HUD's controls group, so it fades
    with them when the game takes the bird's control."""
    default = {"Move": "W A S D", "Look": "Mouse", "Jump": "Space", "Run": "Shift", "Fly": "E", "Pause": "Esc"}
    rows = []
    for i, (control, caption) in enumerate(HINTS):
        y = 20 + 38 * i
        rows.append(obj(control, [box(0, y, 260, 34, 0.5, 0.0)], [
            obj("Key", [box(-55, 0, 130, 32), image((0, 0, 0), 0.5), text(default[control], 19), hint_of(control)]),
            obj("Caption", [box(75, 0, 110, 32), {"type": "Text", "fields": {
                "text": caption, "fontSize": 19, "alignment": "MiddleLeft"}}])]))
    # Clicks go through: nothing here is pressed.
    height = 38 * len(HINTS) + 4
    return obj("KeyHints", [box(160, -30 - height / 2, 260, height, 0.0, 1.0), {"type": "CanvasGroup", "fields": {
        "alpha": 0.9, "blocksRaycasts": False}}], rows)


def pause_root():
    """The pause menu's canvas, over the HUD and under the options screen."""
    panel = PAUSE + "/Panel/Window"
    buttons = [("Resume", "Resume", "Resume"), ("Restart", "Restart level", "RestartLevel"),
               ("Options", "Options", "OpenOptions"), ("Menu", "Main menu", "MainMenu")]
    kids = [label("Title", "Paused", box(0, -170, 400, 60), 46)]
    for i, (name, caption, op) in enumerate(buttons):
        extra = [shortcut("Pause")] if name == "Resume" else []
        colour = (0.22, 0.45, 0.30) if name == "Resume" else (0.30, 0.35, 0.45)
        kids.append(button(name, box(0, -80 + 78 * i, 340, 64), caption, [call(PAUSE, op)], color=colour, size=30,
                           extra=extra))
    kids.append(obj("Hint", [box(0, 214, 420, 28), {"type": "CanvasGroup", "fields": {"alpha": 0.7}},
                             text("Esc: back to the game", 18), hint_of("Pause", "{}: back to the game")]))
    window = obj("Window", [box(0, 0, 460, 480), image((0.08, 0.10, 0.12), 0.97)], kids)
    return obj("Pause", [{"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "sortingOrder": 10}},
                         {"type": "PauseMenu", "fields": {"Panel": ref(PAUSE + "/Panel"),
                                                         "Options": ref(OPTIONS, "OptionsScreen")}}], [
        obj("Panel", [fill(), image((0, 0, 0), 0.55),
                      focus_scope(first=panel + "/Resume", back=panel + "/Resume")], [window], active=False)])


def gameplay_roots():
    """The pause menu and its options screen, as scene roots."""
    return [pause_root(), options.screen(OPTIONS, [call(PAUSE, "ShowMenu")])]
