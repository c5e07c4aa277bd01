/*
 * Feeds made-up SDL events to an InputMapper and checks what the engine sees after a frame: axes,
 * buttons, keys, mouse capture, clicks, focus events, shortcuts and the recorded script. Events go
 * in through Handle, then BeforeFrame and engine.Frame run in that order, and the assertions read
 * engine.input, the mapper or scene objects. The scenes are written so that a press leaves a
 * trace, either a flag object switched off or a count in a Clickable. The fixtures build world,
 * engine and mapper anew for each test, so state carries over between the steps of a test but not
 * between tests.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "app/InputMapper.h"
#include "core/ITouchTarget.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/registry/TypeBuilder.h"
#include "save/GameOptions.h"
#include "tests/app/SdlEvents.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace sdl_events;

// Counts the mouse presses and focus changes its object receives; it answers touches, so the
// aimed touch (a captured click) finds it too.
class Clickable : public engine::Component, public Kest::ITouchTarget {
public:
    int presses = 0;
    // In order of arrival, false for focus lost and true for focus gained, so one comparison
    // checks both the order and that nothing came twice.
    std::vector<bool> focus;

    bool TakesTouches() const override { return true; }
    void OnMouseDown() override { ++presses; }
    void OnApplicationFocus(bool focused) override { focus.push_back(focused); }
    static void describe(engine::TypeBuilder<Clickable>&) {}
};


// A camera 10 m behind a 2 m box that takes mouse presses, and a button in the window's top-left
// corner that deactivates /Flag.
struct Mapper : ::testing::Test {
    // The order of these members matters: engine refers into world and mapper is built from
    // engine. Destruction runs the other way, so the mapper goes before the engine it refers to.
    TestWorld world;
    engine::Engine& engine = world.engine;
    InputMapper mapper{engine};
    // Looked up once the scene is loaded; the fixture does not own it and must not delete it.
    Clickable* box = nullptr;

    Mapper()
    {
        // The scene below names Clickable as a component type, so the type is registered before
        // the load.
        engine.registry.Add<Clickable>("Clickable");
        engine.AddSystem<engine::PhysicsWorld>();
        // Clicks in the tests rely on this layout. The button covers x 0 to 200 and y 0 to 100, so
        // (100, 50) is its centre. The box's front face is 9 m from the camera, where 1 m is about
        // 69 pixels, so it covers roughly x 571 to 709 and y 291 to 429 around the middle (640,
        // 360); (900, 600) and (1000, 600) miss both.
        const bool loaded = world.Load("Field", R"({"objects": [
          {"name": "Eye", "transform": {"position": [0, 1, -10]}, "components": [{"type": "Camera", "fields": {"fieldOfView": 60}}]},
          {"name": "Box", "transform": {"position": [0, 1, 0]}, "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 2]}},
            {"type": "Clickable"}]},
          {"name": "Flag"},
          {"name": "HUD", "components": [{"type": "Canvas"}], "children": [{"name": "Menu", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "offsetMin": [0, 0], "offsetMax": [200, 100]}},
            {"type": "Button", "fields": {"onClick": [{"target": "/Flag", "call": "SetActive", "arg": false}]}}]}]}]})");
        // ASSERT_TRUE returns from its function and cannot be used in a constructor, so a failed
        // load is reported here and the constructor runs on.
        EXPECT_TRUE(loaded) << world.lastError;
        box = world.Find("/Box")->GetComponent<Clickable>();
        Frames(3);  // a physics step places the box
    }
    // Runs no frame: events sent together fall between the same two frames, and a test calls
    // Frames before it reads the axes.
    void Send(const std::vector<SDL_Event>& events)
    {
        for (const SDL_Event& e : events)
            mapper.Handle(e);
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            // BeforeFrame has to precede Frame, so that events handled since the last frame count
            // in this one.
            mapper.BeforeFrame();
            engine.Frame(1.0 / 60.0);
        }
    }
    float Axis(const char* name) const { return engine.input.GetAxisRaw(name); }
};

// The events are handled together before a single frame; horizontal and vertical are the axis
// values expected after it. The text in what also becomes the test's name.
struct AxisCase {
    const char* what;
    std::vector<SDL_Event> events;
    float horizontal;
    float vertical;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// AxisCase; without it a failure would print the struct's raw bytes.
void PrintTo(const AxisCase& c, std::ostream* out)
{
    *out << c.what;
}

// Mapper already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MapperAxes : public Mapper, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(MapperAxes, KeysAndTheLeftStickFeedTheMovementAxes)
{
    const AxisCase& c = GetParam();
    Send(c.events);
    Frames(1);
    EXPECT_FLOAT_EQ(Axis("Horizontal"), c.horizontal);
    EXPECT_FLOAT_EQ(Axis("Vertical"), c.vertical);
}

// The half-way case agrees with a dead zone of 6553 whose remainder is stretched to 0..1: (19660 -
// 6553) / (32767 - 6553) = 13107 / 26214 = 0.5, while 6000 lies inside it and gives 0. SDL's range
// is lopsided, yet -32768 and 32767 must both come to a full 1.
INSTANTIATE_TEST_SUITE_P(
    DefaultMap, MapperAxes,
    ::testing::Values(
        AxisCase{"W", {Key(SDL_SCANCODE_W, true)}, 0, 1},
        AxisCase{"up arrow and left arrow", {Key(SDL_SCANCODE_UP, true), Key(SDL_SCANCODE_LEFT, true)}, -1, 1},
        AxisCase{"S and D", {Key(SDL_SCANCODE_S, true), Key(SDL_SCANCODE_D, true)}, 1, -1},
        AxisCase{"W and S cancel", {Key(SDL_SCANCODE_W, true), Key(SDL_SCANCODE_S, true)}, 0, 0},
        AxisCase{"W pressed and let go", {Key(SDL_SCANCODE_W, true), Key(SDL_SCANCODE_W, false)}, 0, 0},
        AxisCase{"left stick pushed forward (SDL's y grows down)", {Stick(SDL_CONTROLLER_AXIS_LEFTY, -32768)}, 0, 1},
        AxisCase{"left stick right", {Stick(SDL_CONTROLLER_AXIS_LEFTX, 32767)}, 1, 0},
        AxisCase{"left stick half way past the dead zone", {Stick(SDL_CONTROLLER_AXIS_LEFTX, 19660)}, 0.5f, 0},
        AxisCase{"left stick in its dead zone", {Stick(SDL_CONTROLLER_AXIS_LEFTX, 6000)}, 0, 0},
        AxisCase{"stick and key add up and clamp", {Stick(SDL_CONTROLLER_AXIS_LEFTX, 32767), Key(SDL_SCANCODE_D, true)}, 1, 0}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores here and wants names to be
        // unique, so two texts must still differ after the replacement: "W and S cancel" becomes
        // "W_and_S_cancel". The cast matters because std::isalnum is undefined for negative char
        // values.
        std::string name = info.param.what;
        std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        return name;
    });

TEST_F(Mapper, SpaceOrAJumpsShiftOrBRunsAndEOrYIsTheFlyKey)
{
    struct Case {
        const char* what;
        SDL_Event down;
        SDL_Event up;
        bool key;  // a key of the touch controls rather than a button
        const char* name;
    };
    const Case cases[] = {
        {"Space", Key(SDL_SCANCODE_SPACE, true), Key(SDL_SCANCODE_SPACE, false), false, "Jump"},
        {"gamepad A", Pad(SDL_CONTROLLER_BUTTON_A, true), Pad(SDL_CONTROLLER_BUTTON_A, false), false, "Jump"},
        {"left Shift", Key(SDL_SCANCODE_LSHIFT, true), Key(SDL_SCANCODE_LSHIFT, false), false, "Run"},
        {"right Shift", Key(SDL_SCANCODE_RSHIFT, true), Key(SDL_SCANCODE_RSHIFT, false), false, "Run"},
        {"gamepad B", Pad(SDL_CONTROLLER_BUTTON_B, true), Pad(SDL_CONTROLLER_BUTTON_B, false), false, "Run"},
        {"E", Key(SDL_SCANCODE_E, true), Key(SDL_SCANCODE_E, false), true, "E"},
        {"gamepad Y", Pad(SDL_CONTROLLER_BUTTON_Y, true), Pad(SDL_CONTROLLER_BUTTON_Y, false), true, "E"},
    };
    const engine::TouchControls& input = engine.input;
    // Both queries report the moment of the press, not the hold, which is why the held frames
    // below expect false.
    auto down = [&](const Case& c) { return c.key ? input.GetKeyDown(c.name) : input.GetButtonDown(c.name); };
    // The cases share one mapper, so each must end with its control released; one left down would
    // turn the next case's press for the same action into a hold.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Send({c.down});
        Frames(1);
        EXPECT_TRUE(down(c));
        Send({c.down, c.down});  // held, with the keyboard's repeats: no second press
        Frames(1);
        EXPECT_FALSE(down(c));
        Send({c.up});
        Frames(1);
        EXPECT_FALSE(down(c));
        Send({c.down, c.up});  // a tap between two frames still presses once
        Frames(1);
        EXPECT_TRUE(down(c));
        // A frame without events: the press made by the tap must not last into it.
        Frames(1);
        EXPECT_FALSE(down(c));
    }
}

TEST_F(Mapper, TheMouseLooksOnlyWhileCapturedAndEscFreesIt)
{
    // Motion before any capture must be dropped, not saved up for the moment the mouse is
    // captured.
    Send({Motion(10, -4)});
    Frames(1);
    EXPECT_FALSE(mapper.mouseCaptured());
    EXPECT_FLOAT_EQ(Axis("Mouse X"), 0.0f);

    Send({Click(1000, 600), Click(1000, 600, false)});  // the world, not the button: captures
    Frames(1);
    ASSERT_TRUE(mapper.mouseCaptured());
    // Two motions within one frame add up: x is 6 + 4 = 10 and y is -2 - 2 = -4, which gives -0.2
    // at 0.05 a pixel.
    Send({Motion(6, -2), Motion(4, -2)});
    Frames(1);
    EXPECT_FLOAT_EQ(Axis("Mouse X"), 0.5f);  // 10 pixels at 0.05 a pixel
    EXPECT_FLOAT_EQ(Axis("Mouse Y"), -0.2f);  // up looks up: the look axis grows downward
    Frames(1);
    EXPECT_FLOAT_EQ(Axis("Mouse X"), 0.0f);  // no motion this frame

    Send({Stick(SDL_CONTROLLER_AXIS_RIGHTX, 32767)});
    Frames(1);
    EXPECT_FLOAT_EQ(Axis("Mouse X"), 1.0f);  // the right stick looks too
    // The order matters: the stick is centred so that it adds nothing to the axis, and Esc comes
    // before the motion, so those 10 pixels arrive with the mouse already free.
    Send({Stick(SDL_CONTROLLER_AXIS_RIGHTX, 0), Key(SDL_SCANCODE_ESCAPE, true), Motion(10, 0)});
    Frames(1);
    EXPECT_FALSE(mapper.mouseCaptured());
    EXPECT_FLOAT_EQ(Axis("Mouse X"), 0.0f);
}

TEST_F(Mapper, MouseAndStickUpLookUpUnlessTheOptionsInvertTheLook)
{
    GameOptions& options = engine.AddSystem<GameOptions>(engine);
    options.Load();
    Send({Click(1000, 600), Click(1000, 600, false)});  // captures the mouse
    for (const bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "inverted" : "default");
        options.SetInvertLook(inverted);
        // On the first pass this frame also completes the capture from the click above, before any
        // motion is sent.
        Frames(1);  // a change counts from the next frame
        const float up = inverted ? 1.0f : -1.0f;
        // 20 pixels are chosen to equal a fully pushed stick, -20 * 0.05 = -1, so the one expected
        // value serves both devices.
        Send({Motion(0, -20)});
        Frames(1);
        EXPECT_FLOAT_EQ(Axis("Mouse Y"), up);  // 20 pixels at 0.05 a pixel
        Send({Stick(SDL_CONTROLLER_AXIS_RIGHTY, -32768)});
        Frames(1);
        EXPECT_FLOAT_EQ(Axis("Mouse Y"), up);
        // Centred again, with a frame to take it in, or the stick's look would still be there in
        // the second pass.
        Send({Stick(SDL_CONTROLLER_AXIS_RIGHTY, 0)});
        Frames(1);
    }
}

TEST_F(Mapper, AClickPressesTheButtonUnderItOrDeliversOnMouseDownToTheColliderUnderIt)
{
    // Press and release are sent in separate frames to show that the press alone leaves the flag
    // on.
    Send({Click(100, 50)});
    Frames(1);
    EXPECT_TRUE(world.Find("/Flag")->activeSelf()) << "a button is pressed when the mouse comes up on it";
    Send({Click(100, 50, false)});
    Frames(1);
    EXPECT_FALSE(world.Find("/Flag")->activeSelf());
    EXPECT_FALSE(mapper.mouseCaptured());
    EXPECT_EQ(box->presses, 0);

    Send({Click(900, 600), Click(900, 600, false)});  // beside the box: captures, hits nothing
    Frames(1);
    EXPECT_TRUE(mapper.mouseCaptured());
    EXPECT_EQ(box->presses, 0);

    // Esc has to come first: still captured, the click would aim at the middle anyway and the
    // cursor's position would prove nothing. This click captures the mouse again, which the next
    // step relies on.
    Send({Key(SDL_SCANCODE_ESCAPE, true), Click(640, 360)});  // free again: the box is in the middle
    Frames(1);
    EXPECT_EQ(box->presses, 1);
    // (50, 700) is far from the box, so a second press can come only from aiming at the middle.
    // The count runs on from 1 to 2.
    Send({Click(50, 700)});  // captured now: a click aims at the middle, wherever the hidden cursor is
    Frames(1);
    EXPECT_EQ(box->presses, 2);
}

TEST_F(Mapper, LosingFocusLetsGoOfKeysAndDeliversTheFocusEvents)
{
    Send({Key(SDL_SCANCODE_W, true), Click(1000, 600)});
    Frames(1);
    ASSERT_FLOAT_EQ(Axis("Vertical"), 1.0f);
    // No key-up is sent for W, so the axis can return to 0 only because focus was lost.
    Send({Window(SDL_WINDOWEVENT_FOCUS_LOST)});
    Frames(1);
    EXPECT_FLOAT_EQ(Axis("Vertical"), 0.0f);
    EXPECT_FALSE(mapper.mouseCaptured());
    Send({Window(SDL_WINDOWEVENT_FOCUS_GAINED)});
    Frames(1);
    // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
    // comma inside the braces.
    EXPECT_EQ(box->focus, (std::vector<bool>{false, true}));
}

TEST_F(Mapper, WhileAComponentReadsTheDesktopDirectlyKeysAndMouseLeaveTheTouchControlsAlone)
{
    // Stands in for a component that reads the keyboard itself; the two cursor flags below are its
    // request to hold the mouse, and no click is needed for the capture.
    engine.desktop.directReaders = 1;
    engine.desktop.cursorConfined = engine.desktop.cursorHidden = true;
    Send({Key(SDL_SCANCODE_W, true), Key(SDL_SCANCODE_SPACE, true), Stick(SDL_CONTROLLER_AXIS_LEFTX, 32767)});
    Frames(1);
    EXPECT_TRUE(mapper.mouseCaptured());  // the component's request
    EXPECT_TRUE(engine.desktop.GetKey("w"));
    EXPECT_TRUE(engine.desktop.GetKey("space"));
    EXPECT_FLOAT_EQ(Axis("Vertical"), 0.0f);
    EXPECT_FALSE(engine.input.GetButton("Jump"));
    EXPECT_FLOAT_EQ(Axis("Horizontal"), 1.0f);  // the gamepad still drives the bird

    // No event is sent from here on, so the Vertical of 1 expected below shows that the mapper
    // kept track of W while its keys were withheld from the touch controls.
    engine.desktop.directReaders = 0;
    engine.desktop.cursorConfined = engine.desktop.cursorHidden = false;
    Frames(1);
    EXPECT_FALSE(mapper.mouseCaptured());
    EXPECT_FLOAT_EQ(Axis("Vertical"), 1.0f);  // W is still held
}

TEST_F(Mapper, ClosingTheWindowAsksToQuit)
{
    EXPECT_FALSE(mapper.wantsQuit());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // The request shows straight after Handle, with no frame in between.
    mapper.Handle(quit);
    EXPECT_TRUE(mapper.wantsQuit());
}

// Four on-screen buttons with shortcuts, each turning off its flag; a fifth, hidden, names "Next" too.
struct Shortcuts : ::testing::Test {
    TestWorld world;
    engine::Engine& engine = world.engine;
    InputMapper mapper{engine};

    // Builds the JSON of one button, 100 wide from x and 60 high from y 600, whose click switches
    // off the flag of the same name under /Flags. The arguments go into the text unescaped, so
    // they must not contain quotes or backslashes. With active false the button is in the scene
    // but hidden.
    static std::string ShortcutButton(const char* name, const char* control, int x, bool active = true)
    {
        return std::string(R"({"name": ")") + name + R"(", "active": )" + (active ? "true" : "false") +
               R"(, "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
                 "offsetMin": [)" + std::to_string(x) + R"(, 600], "offsetMax": [)" + std::to_string(x + 100) + R"(, 660]}},
               {"type": "Button", "fields": {"onClick": [{"target": "/Flags/)" + name + R"(", "call": "SetActive", "arg": false}]}},
               {"type": "ButtonShortcut", "fields": {"control": ")" + control + R"("}}]})";
    }
    Shortcuts()
    {
        // The buttons start 200 apart and are 100 wide, so they do not overlap, and y 600 to 660
        // leaves the rest of the window free for clicks into the world. Each button needs a flag
        // of its own name here.
        const bool loaded = world.Load("Hud", R"({"objects": [
          {"name": "Flags", "children": [{"name": "Next"}, {"name": "Skip"}, {"name": "Attack"}, {"name": "Action"}, {"name": "Hidden"}]},
          {"name": "HUD", "components": [{"type": "Canvas"}], "children": [)" +
                                                  ShortcutButton("Next", "Next", 100) + "," + ShortcutButton("Skip", "Skip", 300) + "," +
                                                  ShortcutButton("Attack", "Attack", 500) + "," +
                                                  ShortcutButton("Action", "Action", 700) + "," +
                                                  ShortcutButton("Hidden", "Next", 900, false) + "]}]}");
        EXPECT_TRUE(loaded) << world.lastError;
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            mapper.BeforeFrame();
            engine.Frame(1.0 / 60.0);
        }
    }
    // True once the flag is off, and it stays so across frames; a test must switch the flag on
    // again before it can see another press.
    bool Pressed(const char* flag) { return !world.Find(std::string("/Flags/") + flag)->activeSelf(); }
};

TEST_F(Shortcuts, EachControlPressesItsButtonAndTheSkipOnlyWhenHeldHalfASecond)
{
    const std::string recording = (world.folder / "keys.jsonl").string();
    std::string error;
    // Recording starts before the first press, since the end of the test looks for the clicks of
    // all four visible buttons in the file.
    ASSERT_TRUE(mapper.Record(recording, "Hud", 1, error)) << error;
    struct Case {
        const char* what;
        SDL_Event down;
        SDL_Event up;
        const char* flag;
    };
    const Case cases[] = {
        {"Enter", Key(SDL_SCANCODE_RETURN, true), Key(SDL_SCANCODE_RETURN, false), "Next"},
        {"Space", Key(SDL_SCANCODE_SPACE, true), Key(SDL_SCANCODE_SPACE, false), "Next"},
        {"gamepad A", Pad(SDL_CONTROLLER_BUTTON_A, true), Pad(SDL_CONTROLLER_BUTTON_A, false), "Next"},
        {"F", Key(SDL_SCANCODE_F, true), Key(SDL_SCANCODE_F, false), "Attack"},
        {"gamepad X", Pad(SDL_CONTROLLER_BUTTON_X, true), Pad(SDL_CONTROLLER_BUTTON_X, false), "Attack"},
        {"Q", Key(SDL_SCANCODE_Q, true), Key(SDL_SCANCODE_Q, false), "Action"},
        {"right bumper", Pad(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true), Pad(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false), "Action"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Switched on again because several cases press the same button. Skip and Hidden are left
        // out: no case here may switch them off.
        for (const char* flag : {"Next", "Attack", "Action"})
            world.Find(std::string("/Flags/") + flag)->SetActive(true);
        // Down and up come before the same frame, so a quick tap is enough for these controls,
        // unlike Skip.
        mapper.Handle(c.down);
        mapper.Handle(c.up);
        Frames(1);
        EXPECT_TRUE(Pressed(c.flag));
        EXPECT_FALSE(Pressed("Skip"));
        EXPECT_FALSE(Pressed("Hidden")) << "a hidden button takes no shortcut";
    }
    world.Find("/Flags/Attack")->SetActive(true);
    // Checks that the click which captures the mouse is not also a strike; Attack's flag must
    // survive it.
    mapper.Handle(Click(640, 300));  // into the world: the mouse is captured
    mapper.Handle(Click(640, 300, false));
    Frames(1);
    ASSERT_TRUE(mapper.mouseCaptured());
    EXPECT_FALSE(Pressed("Attack"));
    // (10, 10) is nowhere near the strike button at x 500 to 600, y 600 to 660, so the press comes
    // from the capture and not from the cursor's place.
    mapper.Handle(Click(10, 10));  // captured, a click strikes while the strike button shows
    Frames(1);
    EXPECT_TRUE(Pressed("Attack"));

    for (const SDL_Event& hold : {Key(SDL_SCANCODE_TAB, true), Pad(SDL_CONTROLLER_BUTTON_BACK, true)}) {
        world.Find("/Flags/Skip")->SetActive(true);
        mapper.Handle(hold);
        // At 60 frames a second, 29 frames are 0.483 s and the 30th completes 0.5 s, so the press
        // must fall exactly on that frame.
        Frames(29);
        EXPECT_FALSE(Pressed("Skip")) << "held less than half a second";
        Frames(1);
        EXPECT_TRUE(Pressed("Skip"));
        // Switched on while the control is still down: another 60 frames, a full second, would
        // show a second press if the hold counted again.
        world.Find("/Flags/Skip")->SetActive(true);
        Frames(60);
        EXPECT_FALSE(Pressed("Skip")) << "once per hold";
        // The release has to match the device that is holding, and the frame after it lets the
        // next control start its half second from zero.
        mapper.Handle(hold.type == SDL_KEYDOWN ? Key(SDL_SCANCODE_TAB, false) : Pad(SDL_CONTROLLER_BUTTON_BACK, false));
        Frames(1);
    }
    // The recording is ended before the file is read back, so that the lines looked for are
    // complete.
    mapper.StopRecording();
    std::ifstream in(recording);
    // The parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string recorded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* line : {"\"click\": \"/HUD/Next\"", "\"click\": \"/HUD/Attack\"", "\"click\": \"/HUD/Action\"",
                             "\"click\": \"/HUD/Skip\""})
        EXPECT_NE(recorded.find(line), std::string::npos) << line << " in\n" << recorded;
}

// The aimed touch, the strike key's with no strike button on screen: a camera at the origin looking
// along +z, 1 m boxes that answer touches 10 m ahead (1 m across is 62 pixels there), the player's
// bird and a widget as a case needs them.
struct AimCase {
    const char* what;
    // Target i becomes the object "Ti" in the scene, and touched refers to it by that index.
    std::vector<float> targets;  // x of each target box, 10 m ahead
    // Complete JSON objects without a leading comma, which the test adds itself.
    const char* extra;           // more scene objects, or ""
    // In ascending order, as the test collects them; empty when the strike must touch nothing.
    std::vector<int> touched;    // the targets touched by one strike
};

void PrintTo(const AimCase& c, std::ostream* out)
{
    *out << c.what;
}

class AimedTouch : public ::testing::TestWithParam<AimCase> {};

TEST_P(AimedTouch, TouchesWhatAnswersTouchesAtOrNearestTheMiddleOfTheView)
{
    const AimCase& c = GetParam();
    TestWorld world;
    world.engine.registry.Add<Clickable>("Clickable");
    world.engine.AddSystem<engine::PhysicsWorld>();
    std::string objects = R"({"name": "Eye", "components": [{"type": "Camera", "fields": {"fieldOfView": 60}}]})";
    for (std::size_t i = 0; i < c.targets.size(); ++i)
        objects += R"(, {"name": "T)" + std::to_string(i) + R"(", "transform": {"position": [)" + std::to_string(c.targets[i]) +
                   R"(, 0, 10]}, "components": [{"type": "BoxCollider"}, {"type": "Clickable"}]})";
    if (*c.extra)
        objects += std::string(", ") + c.extra;
    ASSERT_TRUE(world.Load("Aim", R"({"objects": [)" + objects + "]}")) << world.lastError;
    // Declared after world, so it is destroyed first, while the engine it was given still exists.
    InputMapper mapper(world.engine);
    auto frame = [&] {
        mapper.BeforeFrame();
        world.engine.Frame(1.0 / 60.0);
    };
    frame();
    // A tap of the strike key within one frame; with no strike button in these scenes it turns
    // into the aimed touch.
    mapper.Handle(Key(SDL_SCANCODE_F, true));
    mapper.Handle(Key(SDL_SCANCODE_F, false));
    frame();
    std::vector<int> touched;
    for (std::size_t i = 0; i < c.targets.size(); ++i) {
        if (world.Find("/T" + std::to_string(i))->GetComponent<Clickable>()->presses > 0)
            touched.push_back(static_cast<int>(i));
    }
    EXPECT_EQ(touched, c.touched);
}

// A quarter of the 720-pixel height is 180. At 62 pixels a metre, 2 m is 124 and within reach, 4 m
// is 248 and beyond it; 2.5 m and -1.5 m are 155 and 93, so index 1 wins. Bird and Rock stand at
// (0.75, 0, 5), exactly half way to the target at (1.5, 0, 10), and differ in the Player tag,
// which decides whether the touch passes through. The panel's anchors stretch it over the whole
// view.
INSTANTIATE_TEST_SUITE_P(
    Cases, AimedTouch,
    ::testing::Values(
        AimCase{"in the middle", {0.0f}, "", {0}},
        AimCase{"beside the middle, within a quarter of the view's height", {2.0f}, "", {0}},
        AimCase{"too far from the middle", {4.0f}, "", {}},
        AimCase{"of two near the middle, the nearer only", {2.5f, -1.5f}, "", {1}},
        AimCase{"behind the player's bird", {1.5f},
                R"({"name": "Bird", "tag": "Player", "transform": {"position": [0.75, 0, 5]}, "components": [{"type": "BoxCollider"}]})",
                {0}},
        AimCase{"behind something else solid", {1.5f},
                R"({"name": "Rock", "transform": {"position": [0.75, 0, 5]}, "components": [{"type": "BoxCollider"}]})", {}},
        AimCase{"under a widget", {0.0f},
                R"({"name": "HUD", "components": [{"type": "Canvas"}], "children": [{"name": "Panel", "components": [
                    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0]}},
                    {"type": "Image"}]}]})",
                {}}),
    [](const auto& info) {
        std::string name = info.param.what;
        std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        return name;
    });

// A key or button that presses nothing else is still "any key" to the game (the splash's), and a
// recording keeps it; one that did something is not doubled.
TEST_F(Mapper, AKeyOrButtonThatPressesNothingElseIsStillAKeyAndIsRecorded)
{
    const std::string recording = (world.folder / "any.jsonl").string();
    std::string error;
    ASSERT_TRUE(mapper.Record(recording, "Field", 1, error)) << error;
    // This fixture's scene has no shortcut buttons, so Enter has nothing to press here, unlike in
    // Shortcuts.
    for (const SDL_Event& down : {Pad(SDL_CONTROLLER_BUTTON_START, true), Key(SDL_SCANCODE_RETURN, true)}) {
        Send({down});
        Frames(1);
        EXPECT_TRUE(engine.input.AnyDown());
    }
    // The contrasting case: Space already acts as Jump, so it must be recorded as that hold and
    // not a second time as a plain key.
    Send({Key(SDL_SCANCODE_SPACE, true)});  // Jump
    Frames(1);
    mapper.StopRecording();
    std::ifstream in(recording);
    const std::string recorded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(recorded.find("\"key\": \"Gamepad Start\""), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("\"key\": \"Key Enter\""), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("\"hold\": \"Jump\", \"down\": true"), std::string::npos) << recorded;
    // Here npos is the expected result: a "Key Space" line would mean that the one press was
    // written twice.
    EXPECT_EQ(recorded.find("Key Space"), std::string::npos) << recorded;
}

}  // namespace
