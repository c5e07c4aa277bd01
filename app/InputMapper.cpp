#include "app/InputMapper.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "app/WorldPointer.h"
#include "core/GameManager.h"
#include "core/IControlSwitch.h"
#include "engine/core/Engine.h"
#include "engine/dialogs/ModalDialogs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "save/GameOptions.h"

namespace {

constexpr float kAxisStep = 0.01f;   // stick and key axes are fed in these steps
constexpr float kLookStep = 0.001f;  // look axes likewise
constexpr float kMaxLook = 10.0f;    // one frame's look, at most
constexpr float kStickNavigation = 0.5f;  // of the left stick's travel: a push that moves the focus
constexpr double kFrameSeconds = 1.0 / 60.0;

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
        if (event.motion.which != SDL_TOUCH_MOUSEID && (event.motion.xrel != 0 || event.motion.yrel != 0))
            UseDevice(engine::DesktopInput::Device::Keyboard);
        engine_.desktop.AddMouseMotion(engine::Vector2(event.motion.xrel, event.motion.yrel));
        if (captured_)
            mouseMotion_ += engine::Vector2(event.motion.xrel, event.motion.yrel);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: HandleMouseButton(event.button, event.type == SDL_MOUSEBUTTONDOWN); break;
    case SDL_WINDOWEVENT: HandleWindow(event.window); break;
    case SDL_FINGERDOWN: UseDevice(engine::DesktopInput::Device::Touch); break;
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
    FollowOptions();
    engine::DesktopInput& desktop = engine_.desktop;
    desktop.Latch();
    // A component that asks for a confined, hidden cursor gets the mouse captured; Esc still frees it.
    const bool confine = desktop.cursorConfined && desktop.cursorHidden;
    if (confine != confineRequested_)
        captured_ = confine;
    confineRequested_ = confine;
    FollowControl();

    const bool keys = desktop.directReaders <= 0;
    ApplyControls();
    if (pendingFocus_ >= 0) {
        action_.kind = ScriptAction::Kind::Focus;
        action_.flag = pendingFocus_ == 1;
        Apply(action_);
        pendingFocus_ = -1;
    }
    screen_.Update(windowSize_);
    ApplyPointer();
    ApplyScreenControls(keys);
    const auto* options = engine_.GetSystem<GameOptions>();
    hints_.Update(engine_, keyMap_, optionsRevision_, desktop.lastDevice,
                  options ? options->capturing : std::nullopt);
    ApplyAnyPress();
    for (Switch& s : controls_)
        s.keyWentDown = s.padWentDown = false;
    escapedCapture_ = false;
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

InputMapper::InputMapper(engine::Engine& engine)
    : engine_(engine), actions_(engine), screen_(engine), pads_(engine.debug)
{
    action_.name.reserve(64);
    wentDown_.reserve(32);
}

InputMapper::~InputMapper()
{
    StopRecording();
}

// --- events ---

void InputMapper::HandleKey(const SDL_KeyboardEvent& key, bool down)
{
    char buffer[32];
    engine_.desktop.SetKeyHeld(KeyName(key.keysym.sym, buffer), down);
    if (key.repeat)
        return;
    const SDL_Scancode code = key.keysym.scancode;
    if (down)
        NoteWentDown("Key " + KeyMap::KeyName(code));
    if (code == SDL_SCANCODE_UNKNOWN)
        return;
    if (down) {
        UseDevice(engine::DesktopInput::Device::Keyboard);
        if (Capture(code, false))
            return;
    }
    if (down && keyMap_.HasKey(Control::FreeMouse, code)) {
        escapedCapture_ = escapedCapture_ || captured_;
        captured_ = false;
        recapture_ = false;
    }
    for (int i = 0; i < KeyMap::kControls; ++i) {
        if (keyMap_.HasKey(static_cast<Control>(i), code))
            SetSwitch(controls_[static_cast<std::size_t>(i)].key, controls_[static_cast<std::size_t>(i)].keyWentDown, down);
    }
}

void InputMapper::HandleMouseButton(const SDL_MouseButtonEvent& button, bool down)
{
    if (down && button.which != SDL_TOUCH_MOUSEID)
        UseDevice(engine::DesktopInput::Device::Keyboard);
    const int index = button.button == SDL_BUTTON_LEFT ? 0 : button.button == SDL_BUTTON_RIGHT ? 1 : 2;
    engine_.desktop.SetMouseButtonHeld(index, down);
    if (down)
        NoteWentDown("Mouse");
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
    case SDL_CONTROLLERDEVICEADDED: pads_.Added(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (pads_.Removed(event.cdevice.which))
            ReleasePads();  // the focus stays where it is; the keyboard goes on working
        break;
    case SDL_CONTROLLERAXISMOTION: {
        const float value = StickValue(event.caxis.value);
        if (value != 0.0f)
            UseDevice(engine::DesktopInput::Device::Gamepad);
        switch (event.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: leftStick_.x = value; break;
        case SDL_CONTROLLER_AXIS_LEFTY: leftStick_.y = value; break;
        case SDL_CONTROLLER_AXIS_RIGHTX: rightStick_.x = value; break;
        case SDL_CONTROLLER_AXIS_RIGHTY: rightStick_.y = value; break;
        default: break;
        }
        break;
    }
    default: {
        const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
        if (down) {
            NoteWentDown("Gamepad " + KeyMap::PadName(event.cbutton.button));
            UseDevice(engine::DesktopInput::Device::Gamepad);
            if (Capture(event.cbutton.button, true))
                break;
        }
        SetPadButton(event.cbutton.button, down);
        break;
    }
    }
}

bool InputMapper::Capture(int code, bool pad)
{
    auto* options = engine_.GetSystem<GameOptions>();
    if (!options || !options->capturing)
        return false;
    const GameOptions::Action action = *options->capturing;
    options->capturing.reset();
    const bool cancel = pad ? code == SDL_CONTROLLER_BUTTON_START : code == SDL_SCANCODE_ESCAPE;
    if (!cancel && !KeyMap::Bind(*options, action, code, pad))
        engine_.debug.Log(std::string("Options: ") + (pad ? KeyMap::PadName(code) : KeyMap::KeyName(static_cast<SDL_Scancode>(code))) +
                          " cannot be bound");
    return true;
}

void InputMapper::UseDevice(engine::DesktopInput::Device device)
{
    engine_.desktop.lastDevice = device;
}

void InputMapper::SetPadButton(int button, bool down)
{
    for (int i = 0; i < KeyMap::kControls; ++i) {
        if (keyMap_.HasPad(static_cast<Control>(i), button))
            SetSwitch(controls_[static_cast<std::size_t>(i)].pad, controls_[static_cast<std::size_t>(i)].padWentDown, down);
    }
}

void InputMapper::SetSwitch(bool& source, bool& wentDown, bool down)
{
    if (down && !source)
        wentDown = true;
    source = down;
}

void InputMapper::LoseFocus()
{
    // Keys released while another window has focus never reach us: let go of everything now.
    captured_ = false;
    recapture_ = false;
    engine_.desktop.ReleaseAll();
    for (Switch& s : controls_) {
        s.key = false;
        s.keyWentDown = false;
    }
    mouseMotion_ = engine::Vector2(0.0f);
    pointerCount_ = 0;
    pointer_.Cancel();
}

void InputMapper::ReleasePads()
{
    leftStick_ = rightStick_ = engine::Vector2(0.0f);
    stickDirection_ = -1;
    for (Switch& s : controls_) {
        s.pad = false;
        s.padWentDown = false;
    }
}

// --- applying a frame's input ---

void InputMapper::FollowOptions()
{
    const auto* options = engine_.GetSystem<GameOptions>();
    const int revision = options ? options->revision() : 0;
    if (revision == optionsRevision_)
        return;
    optionsRevision_ = revision;
    const GameOptions::Values values = options ? options->values() : GameOptions::Values{};
    keyMap_ = KeyMap::WithOptions(values);
    invertLook_ = values.invertLook;
    mouseSensitivity_ = static_cast<float>(values.mouseSensitivity) / 100.0f;
    stickSensitivity_ = static_cast<float>(values.stickSensitivity) / 100.0f;
    // A key held across the change keeps what it did until it comes up; the new table counts from
    // the next press.
}

void InputMapper::FollowControl()
{
    Kest::GameManager* manager = gameManager_.get();
    if (!manager && (gameManagerSearchAt_ < 0 || engine_.time.frameCount - gameManagerSearchAt_ >= kSearchFrames)) {
        gameManagerSearchAt_ = engine_.time.frameCount;
        manager = engine_.FindObjectOfType<Kest::GameManager>();
        gameManager_ = manager;
    }
    const auto* controls = manager ? dynamic_cast<const Kest::IControlSwitch*>(manager->Controller.get()) : nullptr;
    birdHasControl_ = !controls || controls->GetCanControl();
    // The bird without control, or a screen that wants the pointer (the pause menu): a free mouse.
    const bool free = !birdHasControl_ || engine_.desktop.cursorWanted;
    if (free && captured_) {
        captured_ = false;
        recapture_ = true;
    } else if (!free && recapture_) {
        captured_ = true;
        recapture_ = false;
    }
}

void InputMapper::ApplyControls()
{
    const bool keys = engine_.desktop.directReaders <= 0;
    auto pair = [&](Control plus, Control minus) {
        return (control(plus).held(keys) ? 1.0f : 0.0f) - (control(minus).held(keys) ? 1.0f : 0.0f);
    };
    const float h = std::clamp(pair(Control::Right, Control::Left) + leftStick_.x, -1.0f, 1.0f);
    const float v = std::clamp(pair(Control::Forward, Control::Back) - leftStick_.y, -1.0f, 1.0f);
    ApplyAxis("Horizontal", Quantise(h, kAxisStep), applied_.horizontal);
    ApplyAxis("Vertical", Quantise(v, kAxisStep), applied_.vertical);

    const engine::Vector2 mouse = keys ? mouseMotion_ * (mouseLookPerPixel * mouseSensitivity_) : engine::Vector2(0.0f);
    const engine::Vector2 stick = rightStick_ * stickSensitivity_;
    // Mouse and stick y grow downward, and so does the look axis ("Mouse Y" > 0 swings the camera
    // up its orbit, looking down): pushed up, they look up, and a flying bird climbs. Inverted
    // look turns that round.
    const float pitch = (mouse.y + stick.y) * (invertLook_ ? -1.0f : 1.0f);
    const float lookX = Quantise(std::clamp(mouse.x + stick.x, -kMaxLook, kMaxLook), kLookStep);
    const float lookY = Quantise(std::clamp(pitch, -kMaxLook, kMaxLook), kLookStep);
    mouseMotion_ = engine::Vector2(0.0f);
    if (lookX != applied_.lookX || lookY != applied_.lookY) {
        action_.kind = ScriptAction::Kind::Look;
        action_.x = applied_.lookX = lookX;
        action_.y = applied_.lookY = lookY;
        Apply(action_);
    }

    ApplyButton("Jump", Control::Jump, keys, applied_.jump);
    ApplyButton("Run", Control::Run, keys, applied_.run);
    if (control(Control::Fly).wentDown(keys)) {
        action_.kind = ScriptAction::Kind::Key;
        action_.name = "E";
        Apply(action_);
    }
}

void InputMapper::ApplyButton(const char* name, Control c, bool keys, bool& applied)
{
    const Switch& s = control(c);
    const bool held = s.held(keys);
    action_.name = name;
    if (held != applied) {
        action_.kind = ScriptAction::Kind::Hold;
        action_.flag = applied = held;
        Apply(action_);
    } else if (s.wentDown(keys)) {
        // Down and up again (or up and down again) between two frames: still one press.
        action_.kind = ScriptAction::Kind::Press;
        Apply(action_);
    }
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
        if (event.captured) {
            // The hidden cursor is the bird's aim: a click strikes while the strike button shows.
            if (event.down) {
                const std::string struck = screen_.PressShortcut(KeyMap::ShortcutName(Control::Attack), windowSize_);
                if (!struck.empty())
                    RecordClick(struck);
                else
                    RecordTouch(WorldPointer::TouchAimed(engine_, windowSize_, aimScratch_));
            }
            continue;
        }
        screen_.HideFocus();
        if (!event.down) {
            if (const engine::Button* pressed = pointer_.Up(engine_, event.point, windowSize_))
                RecordClick(pressed->gameObject().path());
        } else if (!pointer_.Down(engine_, event.point, windowSize_)) {
            if (birdHasControl_)
                captured_ = true;  // a click in the world takes the mouse back
            RecordTouch(WorldPointer::Touch(engine_, event.point, windowSize_));
        }
    }
}

void InputMapper::ApplyScreenControls(bool keys)
{
    auto fired = [&](Control c) { return control(c).wentDown(keys); };
    int direction = StickNavigation();
    const Control moves[] = {Control::NavUp, Control::NavDown, Control::NavLeft, Control::NavRight};
    for (int i = 0; i < 4; ++i) {
        if (fired(moves[i]))
            direction = i;
    }
    if (screen_.dialogOpen()) {
        if (direction >= 0)
            screen_.Move(static_cast<ScreenControls::Direction>(direction), windowSize_);
        if (fired(Control::Confirm)) {
            if (const std::string* label = screen_.FocusedDialogLabel())
                AnswerDialog(std::string(*label));
        }
        holdFrames_.fill(0);
        return;  // modal: nothing else takes the keys
    }
    bool confirmed = false;
    bool cancelled = false;
    if (screen_.navigating()) {
        if (direction >= 0)
            screen_.Move(static_cast<ScreenControls::Direction>(direction), windowSize_);
        if (fired(Control::Confirm)) {
            RecordClick(screen_.Confirm(windowSize_));
            confirmed = true;
        }
        if (fired(Control::Cancel)) {
            const std::string back = screen_.Cancel(windowSize_);
            RecordClick(back);
            cancelled = !back.empty();
        }
    }
    // Esc or Start pauses where no back button took it (in play, behind the complete panel); on the
    // pause menu Start (and its back button, Esc) goes on.
    if (fired(Control::Pause) && !cancelled) {
        const std::string paused = screen_.PressShortcut(KeyMap::ShortcutName(Control::Pause), windowSize_);
        RecordClick(paused);
        if (!paused.empty() && escapedCapture_)
            recapture_ = true;  // the mouse Esc freed comes back with the game
    }
    for (const Control c : {Control::Next, Control::Attack, Control::Action, Control::Hint}) {
        if (!fired(c) || (confirmed && c == Control::Next))
            continue;
        const std::string pressed = screen_.PressShortcut(KeyMap::ShortcutName(c), windowSize_);
        RecordClick(pressed);
        // With no strike button on screen, a strike is the aimed touch, as a captured click is: a
        // player without a pointer taps what the camera looks at (level 2's egg).
        if (pressed.empty() && c == Control::Attack && birdHasControl_)
            RecordTouch(WorldPointer::TouchAimed(engine_, windowSize_, aimScratch_));
    }
    ApplyHold(Control::Skip, keys);
    ApplyHold(Control::SkipLevel, keys);
}

void InputMapper::ApplyHold(Control c, bool keys)
{
    int& held = holdFrames_[static_cast<std::size_t>(c)];
    if (!control(c).held(keys)) {
        held = 0;
        return;
    }
    // Game frames are 1/60 s: the control fires once, on the frame its hold reaches its time.
    const int frames = static_cast<int>(std::ceil(KeyMap::HoldSeconds(c) / kFrameSeconds - 1e-9));
    if (++held == std::max(frames, 1))
        RecordClick(screen_.PressShortcut(KeyMap::ShortcutName(c), windowSize_));
}

void InputMapper::NoteWentDown(const std::string& name)
{
    if (wentDown_.empty())
        wentDown_ = name;
}

void InputMapper::ApplyAnyPress()
{
    // A key or button that went down and did nothing the touch controls see (Enter on the splash,
    // the gamepad's X with nothing to strike) still counts as "any key": a touch-control key named
    // after it ("Key Enter", "Gamepad X", "Mouse"; no control of the game has such a name), so that
    // the splash opens the menu for it, and a replay sees it as the window did.
    if (!wentDown_.empty() && !pressApplied_) {
        action_.kind = ScriptAction::Kind::Key;
        action_.name = wentDown_;
        Apply(action_);
    }
    wentDown_.clear();
    pressApplied_ = false;
}

void InputMapper::RecordClick(const std::string& path)
{
    if (path.empty())
        return;
    Pressed();
    action_.kind = ScriptAction::Kind::Click;
    action_.name = path;
    if (recorder_)
        recorder_->Write(action_, engine_.time.frameCount + 1);
}

void InputMapper::RecordTouch(const WorldPointer::Hit& touched)
{
    if (!touched.object)
        return;
    Pressed();
    if (!recorder_)
        return;
    // A script's touch finds its object by path: one that names another object first (a twin of
    // the same name) would replay on that one.
    const std::string path = touched.object->path();
    if (engine_.FindByPath(path) != touched.object) {
        engine_.debug.LogWarning("Recording: the touch on " + path + " is not recorded: that path names another object");
        return;
    }
    action_.kind = ScriptAction::Kind::Touch;
    action_.name = path;
    action_.hasPoint = true;
    action_.point = {touched.point.x, touched.point.y, touched.point.z};
    recorder_->Write(action_, engine_.time.frameCount + 1);
    action_.hasPoint = false;
}

void InputMapper::Pressed()
{
    // As the script line it is recorded as does: a pointer went down, whatever pressed it.
    pressApplied_ = true;
    engine_.input.PressPointer();
}

void InputMapper::Apply(const ScriptAction& action)
{
    using Kind = ScriptAction::Kind;
    if (action.kind == Kind::Press || action.kind == Kind::Key || action.kind == Kind::Answer ||
        action.kind == Kind::Click || action.kind == Kind::Touch || (action.kind == Kind::Hold && action.flag))
        pressApplied_ = true;
    actions_.SetScreen(windowSize_);
    actions_.Apply(action);
    if (recorder_)
        recorder_->Write(action, engine_.time.frameCount + 1);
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

float InputMapper::StickValue(std::int16_t raw) const
{
    const float value = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
    const float magnitude = std::abs(value);
    if (magnitude <= stickDeadZone)
        return 0.0f;
    return std::copysign((magnitude - stickDeadZone) / (1.0f - stickDeadZone), value);
}

int InputMapper::StickNavigation()
{
    // 0 up, 1 down, 2 left, 3 right, as ScreenControls::Direction; the larger component decides.
    int direction = -1;
    if (std::max(std::abs(leftStick_.x), std::abs(leftStick_.y)) >= kStickNavigation) {
        if (std::abs(leftStick_.y) >= std::abs(leftStick_.x))
            direction = leftStick_.y < 0.0f ? 0 : 1;
        else
            direction = leftStick_.x < 0.0f ? 2 : 3;
    }
    const bool moved = direction >= 0 && direction != stickDirection_;
    stickDirection_ = direction;
    return moved ? direction : -1;
}
