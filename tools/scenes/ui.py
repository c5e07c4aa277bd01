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

def label(name, t, r, size=24):
    return obj(name, [r, text(t, size)])

def button(name, r, caption, onclick, color=(0.22,0.45,0.30), interactable=True, size=28, extra=None, children=None):
    b = {"type": "Button", "fields": {"onClick": onclick}}
    if not interactable: b["fields"]["interactable"] = False
    kids = [label("Label", caption, fill(), size)] if caption is not None else []
    return obj(name, [r, image(color), b] + (extra or []), (children or []) + kids if caption is not None else children)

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
