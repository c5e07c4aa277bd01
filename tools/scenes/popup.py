"""The menu's rating prompt and no-connection notice: one root object with PopupView, which asks
for a rating 3 s after the menu starts (from the second start after installation on) and tells
the player once per run when the internet cannot be reached.

gen_menu.py adds `roots()` to the scene's root objects, and `quiet_while_shown()` to the menu's
loading screen: the prompt belongs to the menu, so a level or scene chosen before it came (the
loading screen shows, then the next scene replaces the menu) switches it off, and it never opens
over the loading screen or the game.
"""
from ui import call, obj

POPUP = "/Popup"


def roots():
    return [obj(POPUP[1:], [{"type": "PopupView"}])]


def quiet_while_shown():
    """A component for a loading screen: switches the prompt off whenever the screen shows."""
    return {"type": "EventTriggers", "fields": {"OnEnableEvent": [call(POPUP, "SetActive", False)]}}
