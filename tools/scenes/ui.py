"""Small builders for widget objects of scene files: RectTransform layouts in reference pixels of a
1280 x 720 canvas, images, labels, buttons and scene-event calls."""

import json

def rect(amin=(0.5,0.5), amax=None, omin=(-50,-20), omax=(50,20)):
    amax = amax or amin
    return {"type": "RectTransform", "fields": {"anchorMin": list(amin), "anchorMax": list(amax),
            "offsetMin": list(omin), "offsetMax": list(omax)}}

def fill():
    return rect((0,0),(1,1),(0,0),(0,0))

def box(cx, cy, w, h, ax=0.5, ay=0.5):
    """A w x h widget centred (cx, cy) reference pixels from the anchor point (ax, ay)."""
    return rect((ax,ay),(ax,ay),(cx-w/2, cy-h/2),(cx+w/2, cy+h/2))

def obj(name, comps=None, children=None, active=True, tag=None, position=None):
    o = {"name": name}
    if tag: o["tag"] = tag
    if not active: o["active"] = False
    if position is not None:
        o["transform"] = {"position": list(position), "rotation": [0,0,0], "scale": [1,1,1]}
    o["components"] = comps or []
    if children: o["children"] = children
    return o

def image(color, alpha=1.0, sprite=None):
    f = {"color": list(color), "colorAlpha": alpha}
    if sprite: f["sprite"] = sprite
    return {"type": "Image", "fields": f}

def text(t, size=24):
    return {"type": "Text", "fields": {"text": t, "fontSize": size}}

text_ = text

def label(name, t, r, size=24):
    return obj(name, [r, text(t, size)])

def button(name, r, caption, onclick, color=(0.22,0.45,0.30), interactable=True, size=28, extra=None, children=None):
    b = {"type": "Button", "fields": {"onClick": onclick}}
    if not interactable: b["fields"]["interactable"] = False
    kids = [label("Label", caption, fill(), size)] if caption is not None else []
    return obj(name, [r, image(color), b] + (extra or []), (children or []) + kids if caption is not None else children)

def shortcut(control):
    """The window's key map presses the button that carries this: "Next", "Skip", "Attack",
    "Action", "Hint", "SkipLevel" or "Pause" (app/KeyMap)."""
    return {"type": "ButtonShortcut", "fields": {"control": control}}

def hint_of(control, fmt="{}", device=None):
    """The window writes the label's text from its key map: the key or gamepad button of `control`
    (a key map control, "Move" or "Look") for the device used last, or for `device` ("Keyboard",
    "Gamepad"); `fmt` places it ("hold {}")."""
    f = {"control": control}
    if fmt != "{}": f["format"] = fmt
    if device: f["device"] = device
    return {"type": "KeyHint", "fields": f}


def key_hint(text, r, size=18, control=None, fmt="{}"):
    """A small label beside a button naming its keys. It lets clicks through, so that it never
    takes a press meant for what lies under it. With `control`, the window keeps its text naming
    that control's key (or gamepad button); `text` is what it shows until then (and headless)."""
    comps = [r, {"type": "CanvasGroup", "fields": {"alpha": 0.85, "blocksRaycasts": False}}, text_(text, size)]
    if control: comps.append(hint_of(control, fmt))
    return obj("KeyHint", comps)

def beside_left(w=150, h=28, gap=10):
    """A w x h box left of its parent's rectangle, centred on it vertically."""
    return rect((0, 0.5), (0, 0.5), (-gap - w, -h / 2), (-gap, h / 2))

def beside_right(w=150, h=28, gap=10):
    """A w x h box right of its parent's rectangle, centred on it vertically."""
    return rect((1, 0.5), (1, 0.5), (gap, -h / 2), (gap + w, h / 2))

def above(w=200, h=28, gap=6):
    """A w x h box above its parent's rectangle, centred on it horizontally."""
    return rect((0.5, 0), (0.5, 0), (-w / 2, -gap - h), (w / 2, -gap))

def below(w=160, h=28, gap=4):
    """A w x h box below its parent's rectangle, centred on it horizontally."""
    return rect((0.5, 1), (0.5, 1), (-w / 2, gap), (w / 2, gap + h))

def focus_scope(first=None, back=None):
    """A screen whose buttons the keyboard and gamepad focus moves between; `first` and `back` are
    the paths of the button the focus starts on and of the one Esc or B presses."""
    f = {}
    if first: f["firstSelected"] = ref(first, "Button")
    if back: f["backButton"] = ref(back, "Button")
    return {"type": "FocusScope", "fields": f}

def call(target, op, arg=None, component=None):
    c = {"target": target, "call": op}
    if arg is not None: c["arg"] = arg
    if component: c["component"] = component
    return c

def ref(path, component=None):
    r = {"ref": path}
    if component: r["component"] = component
    return r

def write(path, comment, objects):
    with open(path, "w") as f:
        json.dump({"comment": comment, "objects": objects}, f, indent=1)
        f.write("\n")
