#include "app/InputMapper.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "app/WorldPointer.h"
#include "engine/core/Engine.h"
#include "engine/dialogs/ModalDialogs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

namespace {

constexpr float kAxisStep = 0.01f;   // stick and key axes are fed in these steps
constexpr float kLookStep = 0.001f;  // look axes likewise
constexpr float kMaxLook = 10.0f;    // one frame's look, at most

float Quantise(float value, float step)
{
    return std::round(value / step) * step + 0.0f;  // + 0: no "-0" in a recording
}

// The engine's name of a key: SDL's name in lower case ("left shift", "e", "space").
std::string_view KeyName(SDL_Keycode code, char (&buffer)[32])
{
    const char* name = SDL_GetKeyName(code);
    std::size_t length = 0;
    for (; name[length] && length + 1 < sizeof buffer; ++length)
        buffer[length] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[length])));
    return std::string_view(buffer, length);
}

}  // namespace

void InputMapper::Handle(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: HandleKey(event.key, event.type == SDL_KEYDOWN); break;
    case SDL_MOUSEMOTION:
        engine_.desktop.AddMouseMotion(engine::Vector2(event.motion.xrel, event.motion.yrel));
        if (captured_)
            mouseMotion_ += engine::Vector2(event.motion.xrel, event.motion.yrel);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: HandleMouseButton(event.button, event.type == SDL_MOUSEBUTTONDOWN); break;
    case SDL_WINDOWEVENT: HandleWindow(event.window); break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: HandleController(event); break;
    default: break;
    }
}

void InputMapper::BeforeFrame()
{
    // The preference is read again now and then, so that a change made in a menu counts at once.
    if (engine_.time.frameCount - invertLookReadAt_ >= kPreferenceFrames || invertLookReadAt_ < 0) {
        invertLook_ = engine_.preferences().GetInt(kInvertLookKey) != 0;
        invertLookReadAt_ = engine_.time.frameCount;
    }
    engine::DesktopInput& desktop = engine_.desktop;
    desktop.Latch();
    // A component that asks for a confined, hidden cursor gets the mouse captured; Esc still frees it.
    const bool confine = desktop.cursorConfined && desktop.cursorHidden;
    if (confine != confineRequested_)
        captured_ = confine;
    confineRequested_ = confine;

    ApplyControls();
    if (pendingFocus_ >= 0) {
        action_.kind = ScriptAction::Kind::Focus;
        action_.flag = pendingFocus_ == 1;
        Apply(action_);
        pendingFocus_ = -1;
    }
    ApplyPointer();
    if (recorder_)
        recorder_->Flush();
}

bool InputMapper::Record(const std::string& path, std::string_view scene, std::uint64_t seed, std::string& error)
{
    recorder_ = std::make_unique<InputRecorder>();
    if (!recorder_->Open(path, scene, seed, error)) {
        recorder_.reset();
        return false;
    }
    return true;
}

void InputMapper::StopRecording()
{
    if (recorder_)
        recorder_->Close(engine_.time.frameCount);
    recorder_.reset();
}

InputMapper::InputMapper(engine::Engine& engine) : engine_(engine), actions_(engine)
{
    action_.name.reserve(64);
    // In a window, gamepads: SDL then reports the ones plugged in now, and later ones, as added.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
            padsStarted_ = true;
        else
            engine_.debug.LogWarning(std::string("Gamepads cannot be used: ") + SDL_GetError());
    }
}

InputMapper::~InputMapper()
{
    StopRecording();
    for (SDL_GameController* pad : pads_)
        SDL_GameControllerClose(pad);
    if (padsStarted_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// --- events ---

void InputMapper::HandleKey(const SDL_KeyboardEvent& key, bool down)
{
    char buffer[32];
    engine_.desktop.SetKeyHeld(KeyName(key.keysym.sym, buffer), down);
    if (key.repeat)
        return;
    if (down && key.keysym.scancode == SDL_SCANCODE_ESCAPE)
        captured_ = false;
    SetRole(key.keysym.scancode, down);
}

void InputMapper::HandleMouseButton(const SDL_MouseButtonEvent& button, bool down)
{
    const int index = button.button == SDL_BUTTON_LEFT ? 0 : button.button == SDL_BUTTON_RIGHT ? 1 : 2;
    engine_.desktop.SetMouseButtonHeld(index, down);
    if (button.button != SDL_BUTTON_LEFT)
        return;
    if (down && ImGui::GetCurrentContext() && ImGui::GetIO().WantCaptureMouse)
        return;  // the inspector's window took it
    if (SDL_Window* window = SDL_GetWindowFromID(button.windowID)) {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window, &width, &height);
        if (width > 0 && height > 0)
            windowSize_ = engine::Vector2(static_cast<float>(width), static_cast<float>(height));
    }
    if (pointerCount_ == static_cast<int>(pointerEvents_.size()))
        return;  // more clicks between two frames than anyone makes: the rest are dropped
    // Captured, the cursor is hidden: a click aims at the middle of the view.
    PointerEvent& event = pointerEvents_[static_cast<std::size_t>(pointerCount_++)];
    event.down = down;
    event.captured = captured_;
    event.point = captured_ ? windowSize_ * 0.5f : engine::Vector2(button.x, button.y);
}

void InputMapper::HandleWindow(const SDL_WindowEvent& window)
{
    switch (window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
        LoseFocus();
        pendingFocus_ = 0;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: pendingFocus_ = 1; break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        windowSize_ = engine::Vector2(static_cast<float>(window.data1), static_cast<float>(window.data2));
        break;
    case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
    default: break;
    }
}

void InputMapper::HandleController(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
            pads_.push_back(pad);
            const char* name = SDL_GameControllerName(pad);
            engine_.debug.Log(std::string("Gamepad connected: ") + (name ? name : "unnamed"));
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = std::find_if(pads_.begin(), pads_.end(), [&](SDL_GameController* pad) {
            return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == event.cdevice.which;
        });
        if (it != pads_.end()) {
            SDL_GameControllerClose(*it);
            pads_.erase(it);
            engine_.debug.Log("Gamepad disconnected");
        }
        if (pads_.empty()) {
            leftStick_ = rightStick_ = engine::Vector2(0.0f);
            jump_.pad = run_.pad = fly_.pad = false;
        }
        break;
    }
    case SDL_CONTROLLERAXISMOTION: {
        const float value = StickValue(event.caxis.value);
        switch (event.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: leftStick_.x = value; break;
        case SDL_CONTROLLER_AXIS_LEFTY: leftStick_.y = value; break;
        case SDL_CONTROLLER_AXIS_RIGHTX: rightStick_.x = value; break;
        case SDL_CONTROLLER_AXIS_RIGHTY: rightStick_.y = value; break;
        default: break;
        }
        break;
    }
    default: SetPadButton(event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN); break;
    }
}

void InputMapper::SetRole(SDL_Scancode code, bool down)
{
    switch (code) {
    case SDL_SCANCODE_W:
    case SDL_SCANCODE_UP: forward_ = down; break;
    case SDL_SCANCODE_S:
    case SDL_SCANCODE_DOWN: back_ = down; break;
    case SDL_SCANCODE_A:
    case SDL_SCANCODE_LEFT: left_ = down; break;
    case SDL_SCANCODE_D:
    case SDL_SCANCODE_RIGHT: right_ = down; break;
    case SDL_SCANCODE_SPACE: SetControl(jump_.key, jump_.keyWentDown, down); break;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: SetControl(run_.key, run_.keyWentDown, down); break;
    case SDL_SCANCODE_E: SetControl(fly_.key, fly_.keyWentDown, down); break;
    default: break;
    }
}

void InputMapper::SetPadButton(std::uint8_t button, bool down)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: SetControl(jump_.pad, jump_.padWentDown, down); break;
    case SDL_CONTROLLER_BUTTON_B: SetControl(run_.pad, run_.padWentDown, down); break;
    case SDL_CONTROLLER_BUTTON_Y: SetControl(fly_.pad, fly_.padWentDown, down); break;
    default: break;
    }
}

void InputMapper::SetControl(bool& source, bool& wentDown, bool down)
{
    if (down && !source)
        wentDown = true;
    source = down;
}

void InputMapper::LoseFocus()
{
    // Keys released while another window has focus never reach us: let go of everything now.
    captured_ = false;
    engine_.desktop.ReleaseAll();
    left_ = right_ = forward_ = back_ = false;
    for (Control* control : {&jump_, &run_, &fly_}) {
        control->key = false;
        control->keyWentDown = false;
    }
    mouseMotion_ = engine::Vector2(0.0f);
    pointerCount_ = 0;
    pointer_.Cancel();
}

// --- applying a frame's input ---

void InputMapper::ApplyControls()
{
    const bool keys = engine_.desktop.directReaders <= 0;
    auto pair = [&](bool plus, bool minus) { return keys ? (plus ? 1.0f : 0.0f) - (minus ? 1.0f : 0.0f) : 0.0f; };
    const float h = std::clamp(pair(right_, left_) + leftStick_.x, -1.0f, 1.0f);
    const float v = std::clamp(pair(forward_, back_) - leftStick_.y, -1.0f, 1.0f);
    ApplyAxis("Horizontal", Quantise(h, kAxisStep), applied_.horizontal);
    ApplyAxis("Vertical", Quantise(v, kAxisStep), applied_.vertical);

    const engine::Vector2 mouse = keys ? mouseMotion_ * mouseLookPerPixel : engine::Vector2(0.0f);
    // Mouse and stick y grow downward, and so does the look axis ("Mouse Y" > 0 swings the camera
    // up its orbit, looking down): pushed up, they look up, and a flying bird climbs. Inverted
    // look turns that round.
    const float pitch = (mouse.y + rightStick_.y) * (invertLook_ ? -1.0f : 1.0f);
    const float lookX = Quantise(std::clamp(mouse.x + rightStick_.x, -kMaxLook, kMaxLook), kLookStep);
    const float lookY = Quantise(std::clamp(pitch, -kMaxLook, kMaxLook), kLookStep);
    mouseMotion_ = engine::Vector2(0.0f);
    if (lookX != applied_.lookX || lookY != applied_.lookY) {
        action_.kind = ScriptAction::Kind::Look;
        action_.x = applied_.lookX = lookX;
        action_.y = applied_.lookY = lookY;
        Apply(action_);
    }

    ApplyButton("Jump", jump_, keys, applied_.jump);
    ApplyButton("Run", run_, keys, applied_.run);
    if (fly_.wentDown(keys)) {
        action_.kind = ScriptAction::Kind::Key;
        action_.name = "E";
        Apply(action_);
    }
    fly_.keyWentDown = fly_.padWentDown = false;
}

void InputMapper::ApplyButton(const char* name, Control& control, bool keys, bool& applied)
{
    const bool held = control.held(keys);
    action_.name = name;
    if (held != applied) {
        action_.kind = ScriptAction::Kind::Hold;
        action_.flag = applied = held;
        Apply(action_);
    } else if (control.wentDown(keys)) {
        // Down and up again (or up and down again) between two frames: still one press.
        action_.kind = ScriptAction::Kind::Press;
        Apply(action_);
    }
    control.keyWentDown = control.padWentDown = false;
}

void InputMapper::ApplyAxis(const char* name, float value, float& applied)
{
    if (value == applied)
        return;
    action_.kind = ScriptAction::Kind::Axis;
    action_.name = name;
    action_.x = applied = value;
    Apply(action_);
}

void InputMapper::ApplyPointer()
{
    const int count = pointerCount_;
    pointerCount_ = 0;
    const auto* dialogs = engine_.GetSystem<engine::ModalDialogs>();
    if (dialogs && dialogs->current()) {
        pointer_.Cancel();
        return;  // a dialog is modal: its own buttons take the click (DialogPainter)
    }
    for (int i = 0; i < count; ++i) {
        const PointerEvent& event = pointerEvents_[static_cast<std::size_t>(i)];
        if (!event.down) {
            if (const engine::Button* pressed = pointer_.Up(engine_, event.point, windowSize_))
                RecordClick(pressed->gameObject().path());
        } else if (event.captured || !pointer_.Down(engine_, event.point, windowSize_)) {
            captured_ = true;  // a click in the world takes the mouse back
            WorldPointer::Touch(engine_, event.point, windowSize_);
        }
    }
}

void InputMapper::RecordClick(const std::string& path)
{
    action_.kind = ScriptAction::Kind::Click;
    action_.name = path;
    if (recorder_)
        recorder_->Write(action_, engine_.time.frameCount + 1);
}

void InputMapper::AnswerDialog(const std::string& label)
{
    action_.kind = ScriptAction::Kind::Answer;
    action_.name = label;
    Apply(action_);
}

void InputMapper::ApplyScript(const ScriptAction& action)
{
    Apply(action);
}

void InputMapper::Apply(const ScriptAction& action)
{
    actions_.SetScreen(windowSize_);
    actions_.Apply(action);
    if (recorder_)
        recorder_->Write(action, engine_.time.frameCount + 1);
}

float InputMapper::StickValue(std::int16_t raw) const
{
    const float value = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
    const float magnitude = std::abs(value);
    if (magnitude <= stickDeadZone)
        return 0.0f;
    return std::copysign((magnitude - stickDeadZone) / (1.0f - stickDeadZone), value);
}
