"""The options screen (an `OptionsScreen` root), the same in MainMenu and Gameplay: two pages,
"General" (quality, window, vsync, the three volumes, the render scale) and "Controls" (look speeds, inverted look,
a key and a gamepad button for every action). Each value sits between a "<" and a ">" button, or
on a button that switches it; a binding button waits for the next key or gamepad button. Laid
out on a 1280 x 720 canvas: a 1040 x 660 window over a dimmed screen."""

from ui import box, button, call, fill, focus_scope, hint_of, image, label, obj, ref, text

# The actions a player may bind, in GameOptions::Action's order, with the name shown for each.
ACTIONS = [("Forward", "Forward"), ("Back", "Back"), ("Left", "Left"), ("Right", "Right"),
           ("Jump", "Jump"), ("Run", "Run / boost"), ("Fly", "Fly"), ("Attack", "Strike"),
           ("Action", "Action"), ("Next", "Dialogue next"), ("Skip", "Skip cutscene"), ("Hint", "Hint"),
           ("SkipLevel", "Skip level")]

ROW_COLOUR = (0.16, 0.19, 0.22)
STEP_COLOUR = (0.25, 0.35, 0.55)
WINDOW_W, WINDOW_H = 1040, 660
# Rows of the pages, in reference pixels from the window's centre; every part keeps 10 px or more
# from the next, 8 window pixels at the smallest window (the options' part of HudModesTest checks
# it at three window sizes).
GENERAL_TOP, GENERAL_STEP = -170, 64
CONTROLS_TOP, CONTROLS_STEP, CONTROLS_H = -178, 46, 36
BINDINGS_TOP, BINDING_STEP = -9, 40
BINDING_ROWS = 7  # a column's rows; the second column ends with "Standard keys"


def row_label(name, caption, y, h=48):
    return obj(name, [box(-300, y, 360, h), {"type": "Text", "fields": {"text": caption, "fontSize": 26,
                                                                         "alignment": "MiddleLeft"}}])


def stepper(root, page, name, caption, y, op, bar=False, h=48):
    """A row "caption  <  value  >"; `op` takes the steps (-1, +1). With `bar`, a slider shows the
    value beside its text."""
    path = root + "/Panel/Window/Pages/" + page + "/" + name
    kids = [row_label("Caption", caption, 0, h),
            button("Down", box(40, 0, 56, h), "<", [call(root, op, -1)], color=STEP_COLOUR, size=28),
            button("Up", box(420, 0, 56, h), ">", [call(root, op, 1)], color=STEP_COLOUR, size=28)]
    if bar:
        kids.append(obj("Value", [box(140, 0, 110, h), text("100 %", 26)]))
        kids.append(obj("Bar", [box(300, 0, 160, 14), {"type": "Slider", "fields": {"maxValue": 1}}]))
    else:
        kids.append(obj("Value", [box(230, 0, 300, h), text("", 26)]))
    return obj(name, [box(0, y, 960, h)], kids), path


def switch(root, page, name, caption, y, op, h=48):
    """A row "caption  [value]": the button switches the option and shows its value."""
    path = root + "/Panel/Window/Pages/" + page + "/" + name
    return obj(name, [box(0, y, 960, h)], [
        row_label("Caption", caption, 0, h),
        button("Switch", box(230, 0, 436, h), "", [call(root, op)], color=ROW_COLOUR, size=26)]), path


def binding_row(root, index, action, caption):
    """One action's row: its name, its key and its gamepad button (each a button that waits for a
    new one), two columns of BINDING_ROWS rows."""
    column, row = divmod(index, BINDING_ROWS)
    x = -250 + 500 * column
    y = BINDINGS_TOP + BINDING_STEP * row
    keys = button("Key", box(x + 40, y, 170, 30), "", [call(root, "Rebind", action)], color=ROW_COLOUR, size=20)
    keys["children"][0]["components"].append(hint_of(action, device="Keyboard"))
    pad = button("Pad", box(x + 185, y, 110, 30), "", [call(root, "Rebind", action)], color=ROW_COLOUR, size=20)
    pad["children"][0]["components"].append(hint_of(action, device="Gamepad"))
    return obj(action, [fill()], [
        obj("Caption", [box(x - 145, y, 190, 30), {"type": "Text", "fields": {"text": caption, "fontSize": 21,
                                                                             "alignment": "MiddleLeft"}}]),
        keys, pad])


def screen(root, on_close, sorting=20):
    """The screen as a root canvas at `root` ("/Options"); `on_close` are the calls its Back makes
    after it closes (showing again what opened it)."""
    general, controls = [], []
    paths = {}
    rows = [("Quality", "Picture quality", "Quality", False), ("Master", "Master volume", "MasterVolume", True),
            ("Music", "Music volume", "MusicVolume", True), ("Effects", "Effects volume", "EffectsVolume", True)]
    for name, caption, op, bar in rows:
        node, path = stepper(root, "General", name, caption, 0, op, bar)
        general.append(node)
        paths[name] = path
    for name, caption, op in [("Window", "Display", "Fullscreen"), ("Vsync", "Vertical sync", "Vsync"),
                              ("Scale", "Render scale", "RenderScale")]:
        node, path = switch(root, "General", name, caption, 0, op)
        general.append(node)
        paths[name] = path
    # Order on the page, top to bottom; the render scale's switch (Auto: the world's size follows the
    # frame time; Full: always the window's) is the seventh row, above Back.
    order = ["Quality", "Window", "Vsync", "Master", "Music", "Effects", "Scale"]
    general.sort(key=lambda n: order.index(n["name"]))
    for i, node in enumerate(general):
        node["components"][0] = box(0, GENERAL_TOP + GENERAL_STEP * i, 960, 48)
    for i, (name, caption, op) in enumerate([("Mouse", "Mouse look speed", "MouseSensitivity"),
                                             ("Stick", "Stick look speed", "StickSensitivity")]):
        node, path = stepper(root, "Controls", name, caption, CONTROLS_TOP + CONTROLS_STEP * i, op, h=CONTROLS_H)
        controls.append(node)
        paths[name] = path
    node, path = switch(root, "Controls", "Invert", "Invert look", CONTROLS_TOP + 2 * CONTROLS_STEP, "InvertLook",
                        h=CONTROLS_H)
    controls.append(node)
    paths["Invert"] = path
    heading = []
    for column, x in enumerate((-250, 250)):
        for part, dx, w, caption in (("Action", -145, 190, "Action"), ("Key", 40, 170, "Key"), ("Pad", 185, 110, "Gamepad")):
            heading.append(obj("%s%d" % (part, column), [box(x + dx, 0, w, 24), {"type": "Text", "fields": {
                "text": caption, "fontSize": 18, "alignment": "MiddleLeft" if part == "Action" else "MiddleCenter"}}]))
    controls.append(obj("Heading", [box(0, BINDINGS_TOP - 37, 960, 24), {"type": "CanvasGroup", "fields": {"alpha": 0.7}}], heading))
    controls += [binding_row(root, i, action, caption) for i, (action, caption) in enumerate(ACTIONS)]
    if len(ACTIONS) >= 2 * BINDING_ROWS:
        raise SystemExit("options.py: the bindings leave no room for \"Standard keys\"")
    controls.append(button("Reset", box(250, BINDINGS_TOP + BINDING_STEP * (BINDING_ROWS - 1), 300, 30), "Standard keys",
                           [call(root, "ResetBindings")], color=(0.35, 0.25, 0.22), size=20))

    window = root + "/Panel/Window"
    tabs = []
    for i, (tab, caption) in enumerate([("General", "General"), ("Controls", "Controls")]):
        x = -130 + 260 * i
        # The tab's mark, a bar along its bottom edge, shows which page is up.
        tabs.append(button(tab + "Tab", box(x, -236, 240, 44), caption, [call(root, "ShowPage", i)],
                           color=(0.22, 0.30, 0.40), size=26,
                           children=[obj("Mark", [box(0, -3, 200, 5, 0.5, 1.0), image((0.95, 0.76, 0.16))],
                                         active=i == 0)]))
    win = obj("Window", [box(0, 0, WINDOW_W, WINDOW_H), image((0.08, 0.10, 0.12))], [
        label("Title", "Options", box(0, -300, 600, 48), 40)] + tabs + [
        obj("Pages", [fill()], [obj("General", [fill()], general), obj("Controls", [fill()], controls, active=False)]),
        button("Back", box(0, 292, 220, 52), "Back", [call(root, "Close")], color=(0.30, 0.35, 0.45), size=28)])
    panel = obj("Panel", [fill(), image((0, 0, 0), 0.55),
                          focus_scope(first=window + "/GeneralTab", back=window + "/Back")], [win], active=False)

    def value(name, child="Value"):
        return ref(paths[name] + "/" + child, "Text")

    fields = {
        "Panel": ref(root + "/Panel"),
        "Pages": [ref(window + "/Pages/General"), ref(window + "/Pages/Controls")],
        "TabMarks": [ref(window + "/GeneralTab/Mark"), ref(window + "/ControlsTab/Mark")],
        "QualityText": value("Quality"), "WindowText": value("Window", "Switch/Label"),
        "VsyncText": value("Vsync", "Switch/Label"), "ScaleText": value("Scale", "Switch/Label"),
        "MasterText": value("Master"), "MusicText": value("Music"), "EffectsText": value("Effects"),
        "MasterBar": ref(paths["Master"] + "/Bar", "Slider"), "MusicBar": ref(paths["Music"] + "/Bar", "Slider"),
        "EffectsBar": ref(paths["Effects"] + "/Bar", "Slider"),
        "MouseText": value("Mouse"), "StickText": value("Stick"), "InvertText": value("Invert", "Switch/Label"),
        "OnClose": list(on_close)}
    return obj(root.strip("/"), [{"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "sortingOrder": sorting}},
                      {"type": "OptionsScreen", "fields": fields}], [panel])
