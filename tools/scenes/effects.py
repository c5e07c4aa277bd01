"""Post effects of the gameplay levels. gen_environment.py adds environment_objects() to the
Environment scene (the valley's colour grading and its terrain detail by quality level);
gen_gameplay.py adds gameplay_objects() to Gameplay, and tools/decorate_scenes.py to the Playground:
the cues of speed (a radial blur burst when the bird reaches boost speed and a lasting blur while
it boosts, the lenses widening, wind streaks past the camera). gen_gameplay.py also adds
strike_objects(): while a prey or a crow holds the game slowed, the picture drains of colour
(a grading pass of its own toward LutStrike), its edges darken (the blur's vignette), a low sound
plays, and a camera frames the bird beside its prey."""

from ui import call, ref

GRADING = "/ValleyGrading"
BLUR = "/BoostBlur"
STRIKE = "/Strike"


def screen_material(name, shader):
    return {"name": name, "components": [
        {"type": "ScreenMaterial", "fields": {"shader": shader, "pipelinePass": True}}]}


def root(name, components, children):
    return {"name": name, "transform": {"position": [0, 0, 0], "rotation": [0, 0, 0]},
            "components": components, "children": children}


def environment_objects():
    grading = {"type": "ColorGrading", "fields": {
        "URP": True, "LUT": "LutValley.png", "Contribution": 0.85,
        "LutMaterial": ref(GRADING + "/LutMaterial", "ScreenMaterial")}}
    return [root("ValleyGrading", [grading, {"type": "TerrainQualitySettings"}],
                 [screen_material("LutMaterial", "ColorGrading")])]


LENSES = ["/CameraRig/FreeLook Ground", "/CameraRig/FreeLook Wide"]


def gameplay_objects():
    blur = {"type": "RadialBlur", "fields": {
        "URP": True, "blurAMount": 0.0, "samples": 10,
        "blurMaterial": ref(BLUR + "/BlurMaterial", "ScreenMaterial")}}
    boost = {"type": "ParameterRiseEvent", "fields": {
        "Animator": ref("/Player", "Animator"), "Parameter": "FlyForward", "Threshold": 0.5,
        "OnRise": [call(BLUR, "Blur", component="RadialBlur")]}}
    cues = {"type": "SpeedCues", "fields": {
        "Body": ref("/Player", "Rigidbody"), "Cameras": [ref(lens, "FreeLookCamera") for lens in LENSES],
        "Blur": ref(BLUR, "RadialBlur"), "CruiseSpeed": 20, "BoostSpeed": 60, "BoostWidening": 15,
        "BoostBlur": 0.08, "Smoothing": 0.18}}
    streaks = {"type": "WindStreaks", "fields": {
        "Body": ref("/Player", "Rigidbody"), "Camera": ref("/Main Camera"), "Count": 40, "Rate": 60,
        "CruiseSpeed": 20, "BoostSpeed": 60}}
    return [root("BoostBlur", [blur, boost, cues, streaks], [screen_material("BlurMaterial", "RadialBlur")])]


def strike_objects():
    look = {"type": "StrikeLook", "fields": {
        "Grading": ref(STRIKE + "/Grading", "ScreenMaterial"), "LUT": "LutStrike.png",
        "Blur": ref(BLUR, "RadialBlur"), "Audio": ref("/Audio/Effects", "AudioSource"), "StrikeClip": "StrikeLow",
        "FullAtScale": 0.3, "Desaturation": 0.75, "Vignette": 0.55, "Smoothing": 0.15}}
    camera = {"type": "StrikeCamera", "fields": {
        "m_Follow": ref("/Player"), "m_FieldOfView": 50, "SteerBy": [ref(lens, "FreeLookCamera") for lens in LENSES],
        "Brain": ref("/Main Camera", "CameraBrain"), "Priority": 15,
        "BlendIn": {"style": "EaseInOut", "time": 0.25}, "BlendOut": {"style": "EaseInOut", "time": 0.6},
        "Back": 2.0, "Side": 3.2, "Height": 1.1, "Shift": 0.5, "Smoothing": 0.2}}
    return [root("Strike", [look], [screen_material("Grading", "ColorGrading"),
                                    root("Camera", [camera], [])])]
