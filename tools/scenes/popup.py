"""The menu's rating prompt and no-connection notice: one root object with PopupView, which asks
for a rating 3 s after the menu starts (from the second start after installation on) and tells
the player once per run when the internet cannot be reached.

gen_menu.py adds `roots()` to the scene's root objects.
"""
from ui import obj


def roots():
    return [obj("Popup", [{"type": "PopupView"}])]
