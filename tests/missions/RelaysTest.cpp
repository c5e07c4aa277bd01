/*
 * Loads small JSON scenes into a MissionWorld and checks that relay components turn trigger
 * crossings, button presses, clip events, life cycle changes and delays into scene events. A test
 * builds its scene around one trigger volume, loads it, then moves the crosser in or out or calls
 * the relay directly. The wired events write lines to the world's log, and the tests compare those
 * lines or their counts, so the log is the shared record of what fired and in which order. Time
 * passes only when a test steps the world by frames or seconds. The last suite loads miswired
 * scenes and checks the error text instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/math/Quat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "missions/AnimationEventTriggers.h"
#include "missions/ButtonEventsAssign.h"
#include "missions/ButtonInvoker.h"
#include "missions/DelayTriggerEvent.h"
#include "missions/EventTriggersDelay.h"
#include "missions/LookAtTrigger.h"
#include "missions/TriggerEvents.h"
#include "tests/missions/MissionWorld.h"

namespace {

// An event that writes `text` to the debug log through the /Log object.
std::string Logs(const std::string& text)
{
    // The result is a complete event list with one call, ready to stand as a field value. The text
    // is pasted in without escaping, so it must hold no quotes or backslashes.
    return R"([{"target": "/Log", "call": "Log", "arg": ")" + text + R"("}])";
}

// A 4 m trigger box at the origin carrying `relay` (a component JSON), a kinematic crosser tagged
// `tag` waiting 10 m away, the HUD with its action button, and the /Log writer.
std::string VolumeScene(const std::string& relay, const std::string& tag = "Player", const std::string& extra = "")
{
    // The relay text lands inside the component list after the collider, so it may hold several
    // components separated by commas. The extra text follows the last object, so it has to begin
    // with a comma. The box reaches from -2 to 2 on each axis and the crosser's near edge starts
    // at z -9.5, so nothing overlaps at load.
    return R"({"objects": [
      {"name": "Log", "components": [{"type": "DebugLogger"}]},
      {"name": "HUD", "components": [{"type": "FakeHud", "fields": {"ActionButton": {"ref": "/HUD/Action"}}}],
       "children": [{"name": "Action", "active": false, "components": [{"type": "Button"}]}]},
      {"name": "Volume", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [4, 4, 4]}}, )" +
           relay + R"(]},
      {"name": "Crosser", "tag": ")" + tag + R"(", "transform": {"position": [0, 0, -10]},
       "components": [{"type": "Rigidbody", "fields": {"isKinematic": true}},
                      {"type": "SphereCollider", "fields": {"radius": 0.5}}]})" +
           extra + "]}";
}

struct RelayFixture : ::testing::Test {
    MissionWorld world;
    // Bound to a member of the world, so it must stay declared after it.
    engine::Engine& e = world.engine;

    engine::Ref<engine::GameObject> crosser_;  // kept: its path changes while a MakeChildEvent carries it

    // Can be called again within one test. Each successful load looks the crosser up afresh,
    // because the old reference belongs to the previous scene.
    void LoadScene(const std::string& json)
    {
        ASSERT_TRUE(world.Load("Level", json)) << world.lastError;
        crosser_ = world.Find("/Crosser");
    }
    engine::GameObject& crosser() const { return *crosser_; }
    // Writing the position is not enough for a test to see the crossing: the two frames give the
    // engine time to notice the overlap and run the events before the log is read.
    void Enter(const engine::Vector3& at = engine::Vector3(0.0f))
    {
        crosser().transform().setPosition(at);
        world.Frames(2);
    }
    // Returns the crosser to the place where the scene starts it, so Enter can make a fresh
    // crossing afterwards.
    void Leave()
    {
        crosser().transform().setPosition(engine::Vector3(0.0f, 0.0f, -10.0f));
        world.Frames(2);
    }
    // The lines written through /Log (and any other plain log lines), in order.
    std::vector<std::string> lines() const
    {
        // Levels are dropped and no line is filtered out, so comparing the whole list also proves
        // that no unexpected warning or error was logged.
        std::vector<std::string> out;
        for (const auto& line : world.log->lines)
            out.push_back(line.text);
        return out;
    }
    using Lines = std::vector<std::string>;
};

struct TagCase {
    const char* name;
    const char* tags;     // JSON list
    const char* crosser;  // tag of the crossing object
    int fires;            // enter (and exit) events for one crossing
    // GoogleTest finds this by argument lookup and prints the case name in failures instead of the
    // raw bytes of the struct.
    friend void PrintTo(const TagCase& c, std::ostream* os) { *os << c.name; }
};

class TagMatching : public RelayFixture, public ::testing::WithParamInterface<TagCase> {};

// Every tag relay fires once per matching list entry, on enter and on exit, for a real crossing.
TEST_P(TagMatching, FiresOncePerMatchingEntry)
{
    const TagCase& c = GetParam();
    // The three relay types share the same tag and event field names, so one scene text serves
    // them all. The trace names the type in a failure message.
    for (const char* type : {"Kest::TriggerEvents", "LookAtTrigger", "MakeChildEvent"}) {
        SCOPED_TRACE(type);
        // The same world is reused for the three types, so without this the counts of the previous
        // type would be added to the next.
        world.log->Clear();
        LoadScene(VolumeScene(std::string(R"({"type": ")") + type + R"(", "fields": {"TriggerTags": )" + c.tags +
                                  R"(, "OnTriggerEnterEvent": )" + Logs("enter") + R"(, "OnTriggerExitEvent": )" +
                                  Logs("exit") + "}}",
                              c.crosser));
        Enter();
        EXPECT_EQ(world.log->Count("enter"), c.fires);
        Leave();
        EXPECT_EQ(world.log->Count("exit"), c.fires);
    }
}

// A list with Player twice gives 2 for one crossing, so matching does not stop at the first hit.
// An empty list gives 0: it means nobody, not everybody. The lower-case entry also gives 0, as
// tags are compared exactly.
INSTANTIATE_TEST_SUITE_P(Tags, TagMatching,
                         ::testing::Values(TagCase{"ListedTwice", R"(["Player", "Player"])", "Player", 2},
                                           TagCase{"ListedOnceAmongOthers", R"(["Crow", "Player"])", "Player", 1},
                                           TagCase{"NotListed", R"(["Player"])", "Rabbit", 0},
                                           TagCase{"EmptyList", "[]", "Player", 0},
                                           TagCase{"CaseMatters", R"(["player"])", "Player", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The scene wires First as the enter holder, but Attach, on being enabled, puts Second into that
// slot and First into the exit slot. A slot holds one holder, so the later call replaces the wired
// one. Each holder's line has to come after the relay's own line for the same crossing.
TEST_F(RelayFixture, ConditionalHoldersFireAfterTheRelayOnlyWhileAttached)
{
    LoadScene(VolumeScene(R"({"type": "Kest::TriggerEvents", "fields": {"TriggerTags": ["Player"],
        "OnTriggerEnterEvent": )" + Logs("enter") + R"(, "OnTriggerExitEvent": )" + Logs("exit") + R"(,
        "OnEnterConditionalEvents": {"ref": "/First"}}})",
                          "Player", R"(,
      {"name": "First", "components": [{"type": "ConditionalTriggerEvents", "fields": {"OnTriggerEvent": )" +
                              Logs("first") + R"(}}]},
      {"name": "Second", "components": [{"type": "ConditionalTriggerEvents", "fields": {"OnTriggerEvent": )" +
                              Logs("second") + R"(}}]},
      {"name": "Attach", "components": [{"type": "EventTriggers", "fields": {
         "OnEnableEvent": [{"target": "/Volume", "call": "AddOnEnterConditionalEvent", "arg": {"ref": "/Second"}},
                           {"target": "/Volume", "call": "AddOnExitConditionalEvent", "arg": {"ref": "/First"}}],
         "OnDisableEvents": [{"target": "/Volume", "call": "RemoveOnEnterConditionalEvent"}]}}]})"));
    Enter();
    Leave();
    // The scene's attach events replaced the enter holder and filled the exit slot.
    EXPECT_EQ(lines(), (Lines{"enter", "second", "exit", "first"}));

    world.log->Clear();
    world.Find("/Attach")->SetActive(false);  // detaches the enter holder
    // The crosser was outside after Leave, so this is a new crossing. The relay's own event still
    // fires with its enter slot empty.
    Enter();
    EXPECT_EQ(lines(), (Lines{"enter"}));
}

// The argument points at the Log object, which carries no holder, and names no component, so the
// scene still loads and the call itself has to cope. First must survive in the slot. With the
// component named, the same mistake fails the load, as the wiring cases at the end show.
TEST_F(RelayFixture, AnAttachCallWhoseArgumentIsNoHolderLeavesTheSlotAlone)
{
    LoadScene(VolumeScene(R"({"type": "Kest::TriggerEvents", "fields": {"TriggerTags": ["Player"],
        "OnEnterConditionalEvents": {"ref": "/First"}}})",
                          "Player", R"(,
      {"name": "First", "components": [{"type": "ConditionalTriggerEvents", "fields": {"OnTriggerEvent": )" +
                              Logs("first") + R"(}}]},
      {"name": "Attach", "components": [{"type": "EventTriggers", "fields": {
         "OnStartEvent": [{"target": "/Volume", "call": "AddOnEnterConditionalEvent", "arg": {"ref": "/Log"}}]}}]})"));
    Enter();
    EXPECT_EQ(lines(), (Lines{"first"}));
}

TEST_F(RelayFixture, ArmedHudButtonFiresOnceThenHides)
{
    LoadScene(VolumeScene(R"({"type": "Kest::ButtonEventsAssign", "fields": {
        "OnButtonClick": )" + Logs("click") + R"(, "ConditionalEvents": {"ref": "/Holder"}}})",
                          "Player", R"(,
      {"name": "Holder", "components": [{"type": "ConditionalTriggerEvents", "fields": {"OnTriggerEvent": )" +
                              Logs("holder") + "}}]}"));
    auto& relay = world.Get<Kest::ButtonEventsAssign>("/Volume");
    engine::Button& action = world.Get<engine::Button>("/HUD/Action");
    EXPECT_FALSE(action.Press());  // hidden until armed

    // The scene leaves the relay's Button field unset, so arming has to fetch the HUD's action
    // button, and the next check confirms that it is the very same object.
    relay.AssignEvents();
    EXPECT_EQ(relay.Button.get(), &action);
    EXPECT_TRUE(action.gameObject().activeSelf());
    EXPECT_TRUE(action.Press());
    EXPECT_EQ(lines(), (Lines{"click", "holder"}));
    EXPECT_FALSE(action.gameObject().activeSelf());
    // The press itself takes the listener off again. If it stayed, the next arming would make a
    // single press log the click twice.
    EXPECT_EQ(action.onClick.listenerCount(), 0);

    EXPECT_FALSE(action.Press());  // no second press until it is armed again
    relay.AssignEvents();
    relay.AssignEvents();  // arming twice still leaves one listener
    EXPECT_EQ(action.onClick.listenerCount(), 1);
    // The holder is removed after arming and before the press, and its line is still missing, so a
    // change to the slot counts even while the button is armed.
    relay.RemoveConditionalEvent();
    world.log->Clear();
    EXPECT_TRUE(action.Press());
    EXPECT_EQ(lines(), (Lines{"click"}));
}

// Three components share the volume: the trigger relay calls AssignEvents on its own object, which
// arms the button, and the invoker presses it later. No exit event is wired, so the hiding on
// Leave must come from the components themselves.
TEST_F(RelayFixture, LeavingTheVolumeHidesTheArmedButtonAndKeepsItsListener)
{
    LoadScene(VolumeScene(R"({"type": "Kest::TriggerEvents", "fields": {"TriggerTags": ["Player"],
          "OnTriggerEnterEvent": [{"target": "/Volume", "call": "AssignEvents"}]}},
        {"type": "Kest::ButtonEventsAssign", "fields": {"OnButtonClick": )" +
                          Logs("click") + R"(}},
        {"type": "ButtonInvoker", "fields": {"Button": {"ref": "/HUD/Action"}}})"));
    engine::Button& action = world.Get<engine::Button>("/HUD/Action");
    Enter();
    EXPECT_TRUE(action.gameObject().activeSelf());
    Leave();
    EXPECT_FALSE(action.gameObject().activeSelf());
    EXPECT_EQ(action.onClick.listenerCount(), 1);

    // A scene event can still press it, as the player would.
    world.Get<ButtonInvoker>("/Volume").OnClickInvokeButtton();
    // The button object is still inactive here. Press would refuse, as the test above shows, but
    // the invoker runs the click regardless.
    EXPECT_EQ(lines(), (Lines{"click"}));
}

// The panel button is not interactable, and the invoker still runs its click. Calls wired in the
// scene come before listeners added from code.
TEST_F(RelayFixture, ButtonInvokerRunsTheWiredCallsAndTheListeners)
{
    LoadScene(VolumeScene(R"({"type": "ButtonInvoker", "fields": {"Button": {"ref": "/Panel"}}})", "Player", R"(,
      {"name": "Panel", "components": [{"type": "Button", "fields": {"interactable": false, "onClick": )" +
                                                                                                         Logs("wired") +
                                                                                                         "}}]}"));
    engine::Button& button = world.Get<engine::Button>("/Panel");
    // Writes straight to the engine's log rather than through the Log object; lines() collects
    // both, which makes their order comparable.
    button.onClick.AddListener([&] { e.debug.Log("listener"); });
    world.Get<ButtonInvoker>("/Volume").OnClickInvokeButtton();
    EXPECT_EQ(lines(), (Lines{"wired", "listener"}));
}

TEST_F(RelayFixture, AnimationEventsFireTheFirstRowOfTheirName)
{
    LoadScene(VolumeScene(R"({"type": "Kest::AnimationEventTriggers", "fields": {"AnimationCallBacks": [
        {"EventCallBack": "Land", "OnEventCallBack": )" + Logs("land 1") + R"(},
        {"EventCallBack": "Takeoff", "OnEventCallBack": )" + Logs("takeoff") + R"(},
        {"EventCallBack": "Land", "OnEventCallBack": )" + Logs("land 2") + "}]}}"));
    auto& relay = world.Get<Kest::AnimationEventTriggers>("/Volume");
    // Traced: Land picks the first of its two rows, land differs in case and Perch has no row, so
    // both log nothing, then Takeoff fires, and the second Land gives land 1 again. The row with
    // land 2 is never reached.
    for (const char* name : {"Land", "land", "Perch", "Takeoff", "Land"})
        relay.EventTrigger(name);
    EXPECT_EQ(lines(), (Lines{"land 1", "takeoff", "land 1"}));

    // From a clip: an animation event named "EventTrigger" with the row's name as its text.
    world.log->Clear();
    engine::AnimatorController controller;
    engine::AnimationClip clip;
    clip.length = 1.0f;
    engine::AnimationEvent event;
    event.time = 0.5f;
    event.call = "EventTrigger";
    event.stringArg = "Takeoff";
    clip.events.push_back(event);
    controller.AddState("Fly", clip);
    std::string error;
    // Compiling changes the controller, so it has to happen before the move into a shared pointer
    // to const.
    ASSERT_TRUE(controller.Compile(error)) << error;
    // The animator goes on the relay's own object, so that the clip event's call name can reach
    // the relay's EventTrigger.
    auto& animator = relay.gameObject().AddComponent<engine::Animator>();
    animator.SetController(std::make_shared<const engine::AnimatorController>(std::move(controller)));
    // Long enough to pass the event at 0.5 s and short of the clip's end at 1 s, so the event can
    // fire just once whether or not the clip loops.
    world.Seconds(0.75);
    EXPECT_EQ(lines(), (Lines{"takeoff"}));
}

TEST_F(RelayFixture, LookAtTurnsEveryLookerToTheRelaysYawTowardTheCrosser)
{
    // The relay is turned 30 degrees; the lookers start turned elsewhere; the crosser enters 1 m up
    // and to the right, so the full look rotation would pitch as well.
    LoadScene(VolumeScene(R"({"type": "LookAtTrigger", "fields": {"Looker": [{"ref": "/EagleA"}, {"ref": "/EagleB"}],
        "OnTriggerEnterEvent": )" + Logs("enter") + "}}",
                          "Player", R"(,
      {"name": "EagleA", "transform": {"position": [50, 0, 50], "rotation": [0, 200, 0]}},
      {"name": "EagleB", "transform": {"position": [-50, 0, 0], "rotation": [10, 0, 0]}})"));
    world.Find("/Volume")->transform().setEulerAngles(engine::Vector3(0.0f, 30.0f, 0.0f));
    // At 30 frames a second, frame time x 100 is about 3.3, which is past 1, so the turn is
    // completed in one go. The test after this one covers the partial turn.
    world.Frames(1, 1.0 / 30.0);
    crosser().transform().setPosition(engine::Vector3(1.0f, 1.0f, 1.0f));
    world.Frames(2, 1.0 / 30.0);
    ASSERT_EQ(world.log->Count("enter"), 1);
    for (const char* looker : {"/EagleA", "/EagleB"}) {
        const engine::Vector3 euler = world.Find(looker)->transform().eulerAngles();
        EXPECT_NEAR(euler.x, 0.0f, 1e-3f) << looker;
        // The crosser is 1 m along x and 1 m along z from the relay, which is a yaw of 45 degrees.
        // Measured from EagleA's own place it would be 225, so both lookers copy the relay's
        // direction instead of aiming themselves.
        EXPECT_NEAR(euler.y, 45.0f, 1e-3f) << looker;
        EXPECT_NEAR(euler.z, 0.0f, 1e-3f) << looker;
    }
}

TEST_F(RelayFixture, LookAtAboveOneHundredFramesASecondTurnsPartWayFromTheRelay)
{
    LoadScene(VolumeScene(R"({"type": "LookAtTrigger"})", "Player", R"(,
      {"name": "Eagle", "transform": {"rotation": [0, 300, 0]}},
      {"name": "Target", "transform": {"position": [10, 0, 0]}})"));
    auto& relay = world.Get<LookAtTrigger>("/Volume");
    world.Frames(1, 1.0 / 200.0);  // frame time x 100 = 0.5
    // The target lies at yaw 90 from the relay, whose own yaw is 0, and half of that turn is 45.
    // Starting from the eagle's 300 degrees, half the turn would end at 15, so the result shows
    // that the relay's rotation is the starting point.
    relay.LookAt(world.Find("/Target"), world.Find("/Eagle"));
    EXPECT_NEAR(world.Find("/Eagle")->transform().eulerAngles().y, 45.0f, 1e-3f);
    relay.LookAt(nullptr, world.Find("/Eagle"));  // no target: nothing happens
    EXPECT_NEAR(world.Find("/Eagle")->transform().eulerAngles().y, 45.0f, 1e-3f);
}

TEST_F(RelayFixture, MakeChildCarriesTheCrosserUntilItLeaves)
{
    // No tag list is given, so this also relies on the component's default list accepting Player.
    LoadScene(VolumeScene(R"({"type": "MakeChildEvent"})"));
    engine::Transform& volume = world.Find("/Volume")->transform();
    engine::Transform& rider = crosser().transform();  // its path changes while it rides
    rider.setPosition(engine::Vector3(1.0f, 0.5f, 0.0f));
    world.Frames(2);
    ASSERT_EQ(rider.parent(), &volume);
    // Becoming a child must keep the world position: the rider may not jump when it is picked up.
    EXPECT_NEAR(glm::distance(rider.position(), engine::Vector3(1.0f, 0.5f, 0.0f)), 0.0f, 1e-4f);

    volume.setPosition(engine::Vector3(0.0f, 0.0f, 5.0f));  // the volume moves: the rider with it
    // Checked without stepping a frame, because the rider follows through the parent link alone.
    EXPECT_NEAR(glm::distance(rider.position(), engine::Vector3(1.0f, 0.5f, 5.0f)), 0.0f, 1e-4f);

    // Sets a world position while the rider is still a child. It ends 35 m from the volume, now at
    // z 5, so the next frames see it leave, and detaching must again keep the world position.
    rider.setPosition(engine::Vector3(0.0f, 0.0f, 40.0f));
    world.Frames(2);
    EXPECT_EQ(rider.parent(), nullptr);
    EXPECT_NEAR(glm::distance(rider.position(), engine::Vector3(0.0f, 0.0f, 40.0f)), 0.0f, 1e-4f);
}

TEST_F(RelayFixture, LifecycleEventsFireAtWakeEnableStartAndDisable)
{
    LoadScene(VolumeScene(R"({"type": "EventTriggers", "fields": {"OnAwakeEvent": )" + Logs("awake") +
                          R"(, "OnEnableEvent": )" + Logs("enable") + R"(, "OnStartEvent": )" + Logs("start") +
                          R"(, "OnDisableEvents": )" + Logs("disable") + "}}"));
    world.Frames(1);
    engine::GameObject& volume = *world.Find("/Volume");
    // Switching the object off and on repeats disable and enable, but not awake or start, which
    // come once in the life of the component.
    volume.SetActive(false);
    volume.SetActive(true);
    world.Frames(1);
    EXPECT_EQ(lines(), (Lines{"awake", "enable", "start", "disable", "enable"}));
}

TEST_F(RelayFixture, EveryEnablingStartsItsOwnDelayedFiring)
{
    LoadScene(VolumeScene(R"({"type": "EventTriggersDelay", "fields": {"EnableDelay": 1, "OnEnableEvent": )" +
                          Logs("late") + "}}"));
    auto& relay = world.Get<EventTriggersDelay>("/Volume");
    world.Seconds(0.5);
    relay.setEnabled(false);
    relay.setEnabled(true);  // a second wait beside the first: disabling ends no routine
    // The first wait began at load and is due at 1.0 s, the second began at 0.5 s and is due at
    // 1.5 s. The clock now reads 1.1 s, so one has fired; the next step takes it to 1.6 s, past
    // both.
    world.Seconds(0.6);
    EXPECT_EQ(world.log->Count("late"), 1);
    world.Seconds(0.5);
    EXPECT_EQ(world.log->Count("late"), 2);

    // Deactivating the object drops a wait still running.
    world.log->Clear();
    // Going off and on starts one fresh wait of 1 s. It is cut off at 0.5 s, and the 2 s that
    // follow would have been ample for it to fire.
    world.Find("/Volume")->SetActive(false);
    world.Find("/Volume")->SetActive(true);
    world.Seconds(0.5);
    world.Find("/Volume")->SetActive(false);
    world.Seconds(2);
    EXPECT_EQ(world.log->Count("late"), 0);
}

struct DelayFixture : RelayFixture {
    void LoadDelay(bool withLabel)
    {
        // The Countdown object is in the scene either way and starts inactive; the flag decides
        // just whether the relay refers to it.
        LoadScene(VolumeScene(std::string(R"({"type": "DelayTriggerEvent", "fields": {"Events": )") + Logs("fired") +
                                  (withLabel ? R"(, "TimerText": {"ref": "/Countdown"})" : "") + "}}",
                              "Player", R"(, {"name": "Countdown", "active": false, "components": [{"type": "Text"}]})"));
        world.Frames(1);
    }
    DelayTriggerEvent& relay() const { return world.Get<DelayTriggerEvent>("/Volume"); }
    engine::Text& label() const { return world.Get<engine::Text>("/Countdown"); }
};

TEST_F(DelayFixture, CountdownShowsWholeSecondsThenHidesAndFires)
{
    LoadDelay(true);
    e.time.timeScale = 0.5f;
    std::vector<std::string> shown;
    relay().TriggerEvent(3.0f);
    int frames = 0;
    // The frame limit keeps a countdown that never fires from hanging the test. The label is
    // checked before each step, so it must already be visible when TriggerEvent returns.
    while (world.log->Count("fired") == 0 && frames < 1000) {
        EXPECT_TRUE(label().gameObject().activeSelf());
        // Records a text only when it changes, so some 360 frames shrink to four entries.
        if (shown.empty() || shown.back() != label().text)
            shown.push_back(label().text);
        world.Frames(1);
        ++frames;
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "0"}));
    // Half speed turns 3 s into 6 s of frames, about 360. The tolerance of 0.05 s allows three
    // frames either way.
    EXPECT_NEAR(frames / 60.0, 6.0, 0.05);  // 3 s of game time at half speed
    EXPECT_FALSE(label().gameObject().activeSelf());
    EXPECT_EQ(world.log->Count("fired"), 1);
}

struct DelayEdgeCase {
    const char* name;
    bool withLabel;
    float delay;
    int framesUntilFired;  // 0: within the call
    friend void PrintTo(const DelayEdgeCase& c, std::ostream* os) { *os << c.name; }
};

class DelayEdges : public DelayFixture, public ::testing::WithParamInterface<DelayEdgeCase> {};

// If the event fires inside TriggerEvent, the loop body never runs and the count stays 0. The
// final check also catches an event that fires twice.
TEST_P(DelayEdges, FireWhenTheCountdownReachesZero)
{
    const DelayEdgeCase& c = GetParam();
    LoadDelay(c.withLabel);
    relay().TriggerEvent(c.delay);
    int frames = 0;
    while (world.log->Count("fired") == 0 && frames < 600) {
        world.Frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, c.framesUntilFired);
    EXPECT_EQ(world.log->Count("fired"), 1);
}

// A zero delay fires within the call when there is a label, but takes one frame without one. A
// delay of -0.5 with a label climbs to zero and so takes as long as +0.5: 30 frames at 60 a
// second.
INSTANTIATE_TEST_SUITE_P(Delays, DelayEdges,
                         ::testing::Values(DelayEdgeCase{"ZeroWithLabel", true, 0.0f, 0},
                                           DelayEdgeCase{"ZeroWithoutLabel", false, 0.0f, 1},
                                           DelayEdgeCase{"NegativeWithLabelCountsUp", true, -0.5f, 30},
                                           DelayEdgeCase{"HalfSecondWithoutLabel", false, 0.5f, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DelayFixture, OverlappingCallsFireTwice)
{
    LoadDelay(true);
    relay().TriggerEvent(1.0f);
    world.Seconds(0.5);
    // Due at 1.5 s, while the first call is due at 1.0 s; the clock stops at 1.6 s. A second call
    // neither restarts nor cancels the first.
    relay().TriggerEvent(1.0f);
    world.Seconds(1.1);
    EXPECT_EQ(world.log->Count("fired"), 2);
}

// Wiring faults in relays are load errors that name the file, object, component and field.
struct RelayWiringCase {
    const char* name;
    const char* relay;
    // A part of the message, not all of it: object path, component type and field, joined by
    // colons. The wording after that is free to change.
    const char* expected;
    friend void PrintTo(const RelayWiringCase& c, std::ostream* os) { *os << c.name; }
};

class RelayWiring : public RelayFixture, public ::testing::WithParamInterface<RelayWiringCase> {};

TEST_P(RelayWiring, FailsTheLoad)
{
    const RelayWiringCase& c = GetParam();
    // Calls the world's Load directly, because the fixture's helper treats a failed load as a test
    // failure.
    EXPECT_FALSE(world.Load("Level", VolumeScene(c.relay)));
    EXPECT_NE(world.lastError.find(c.expected), std::string::npos) << world.lastError;
    EXPECT_NE(world.lastError.find("Level"), std::string::npos) << world.lastError;
}

// A fault inside an event list is reported under the field that holds the list, whether the
// target, the operation or the argument is wrong. An unknown key within a row is reported as
// field, dot, key.
INSTANTIATE_TEST_SUITE_P(
    Faults, RelayWiring,
    ::testing::Values(
        RelayWiringCase{"ButtonOnAnObjectWithoutOne",
                        R"({"type": "Kest::ButtonEventsAssign", "fields": {"Button": {"ref": "/Log"}}})",
                        "/Volume: Kest::ButtonEventsAssign: Button"},
        RelayWiringCase{"HolderThatIsNotOne",
                        R"({"type": "Kest::TriggerEvents", "fields": {"OnEnterConditionalEvents": {"ref": "/Log"}}})",
                        "/Volume: Kest::TriggerEvents: OnEnterConditionalEvents"},
        RelayWiringCase{"NamedHolderArgumentThatIsNotOne",
                        R"({"type": "Kest::TriggerEvents", "fields": {"OnTriggerEnterEvent": [{"target": "/Volume",
                            "call": "AddOnEnterConditionalEvent",
                            "arg": {"ref": "/Log", "component": "ConditionalTriggerEvents"}}]}})",
                        "/Volume: Kest::TriggerEvents: OnTriggerEnterEvent"},
        RelayWiringCase{"EventToAMissingObject",
                        R"({"type": "Kest::TriggerEvents", "fields": {"OnTriggerExitEvent": [{"target": "/Nobody", "call": "Log"}]}})",
                        "/Volume: Kest::TriggerEvents: OnTriggerExitEvent"},
        RelayWiringCase{"EventToAMissingOperation",
                        R"({"type": "DelayTriggerEvent", "fields": {"Events": [{"target": "/Log", "call": "Shout"}]}})",
                        "/Volume: DelayTriggerEvent: Events"},
        RelayWiringCase{"AnimationRowWithAnUnknownKey",
                        R"({"type": "Kest::AnimationEventTriggers", "fields": {"AnimationCallBacks": [{"Name": "Land"}]}})",
                        "/Volume: Kest::AnimationEventTriggers: AnimationCallBacks.Name"},
        RelayWiringCase{"LookerToNoObject", R"({"type": "LookAtTrigger", "fields": {"Looker": [{"ref": "/Ghost"}]}})",
                        "/Volume: LookAtTrigger: Looker"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
