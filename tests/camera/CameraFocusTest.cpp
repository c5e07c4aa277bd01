/*
 * Drives camera focus shots through a small scene and checks what they do to the live camera, its
 * priority, the brain's blend, player control, the HUD and the prop. FocusWorld adds the prop, its
 * shot and a recording HUD to the gameplay rig, and collects the start and end events in order. A
 * typical test builds a world with extra component fields, calls Focus, runs frames until some
 * state is reached, then compares that state or the game time spent. The last tests cover two
 * smaller camera components on a plain CameraWorld.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera/CameraFocus.h"
#include "camera/CameraTargetSetPlayer.h"
#include "camera/CameraUpdateChanger.h"
#include "core/IMissionScreens.h"
#include "engine/camera/VirtualCamera.h"
#include "tests/camera/CameraWorld.h"

namespace {

// The HUD's focus mode as camera shots drive it.
class FocusHud : public engine::Component, public Kest::IMissionScreens {
public:
    // Calls are kept in order, repeats included, so a comparison checks how often the HUD was told
    // as well as what.
    std::vector<bool> focusCalls;
    void MissionComplete(int) override {}
    void MissionFailed() override {}
    void MissionSkip(int) override {}
    void ChangeHint(const std::string&) override {}
    void Focus(bool focus) override { focusCalls.push_back(focus); }
    engine::Button* GetActionButton() override { return nullptr; }
    void Awake() override { Register(*this); }
    static void describe(engine::TypeBuilder<FocusHud>&) {}
};

// The gameplay rig plus a focus shot on /Nest/Shot and a HUD.
class FocusWorld : public CameraWorld {
public:
    // `focusFields` is spliced as raw JSON members into the CameraFocus fields, so it needs its
    // own quotes and inner commas but no leading or trailing comma. The checks are EXPECT because
    // gtest's ASSERT macros return from the function, which a constructor does not allow.
    explicit FocusWorld(const std::string& focusFields = "")
    {
        // The type has to be registered before the scene below refers to it by name.
        engine.registry.Add<FocusHud>("FocusHud");
        EXPECT_TRUE(LoadRig()) << lastError;
        const std::string extra = focusFields.empty() ? "" : ", " + focusFields;
        // Loaded additively so the rig stays. The shot starts at priority 3, distinct from both
        // the 11 and the 0 that the tests expect later.
        EXPECT_TRUE(Load("Shots", R"({"objects": [
          {"name": "HUD", "components": [{"type": "FocusHud"}]},
          {"name": "Nest", "components": [{"type": "Kest::CameraFocus", "fields": {
             "VirtualCameraFocus": {"ref": "/Nest/Shot"}, "BlendModeEnd": {"style": "Linear", "time": 1})" +
                             extra + R"(}}],
           "children": [{"name": "Shot", "components": [{"type": "VirtualCamera", "fields": {"m_Priority": 3}}]}]}]})",
                         engine::LoadSceneMode::Additive))
            << lastError;
        // The listeners capture `this`, so the world must stay where it was built while they can
        // fire.
        focus().On_VirtualCameraFocus_Start.AddListener([this] { events.push_back("start"); });
        focus().On_VirtualCameraFocus_End.AddListener([this] { events.push_back("end"); });
        Frames(1);
    }
    // These accessors dereference what they find without a check, so they hold only while the rig
    // and the Shots scene are loaded.
    Kest::CameraFocus& focus() const { return *Find("/Nest")->GetComponent<Kest::CameraFocus>(); }
    engine::VirtualCamera& shot() const { return *Find("/Nest/Shot")->GetComponent<engine::VirtualCamera>(); }
    FocusHud& hud() const { return *Find("/HUD")->GetComponent<FocusHud>(); }
    engine::CameraBrain& brain() const { return *Find("/MainCamera")->GetComponent<engine::CameraBrain>(); }
    // Runs frames until `done` or `limit` seconds of game time; returns the game time spent.
    template <class Done>
    double RunUntil(Done&& done, double limit = 20.0)
    {
        // The condition is tested before the first frame, so one that already holds costs no time
        // and returns 0. Running into the limit is not reported: callers must check the state
        // themselves afterwards.
        const double begin = engine.time.time;
        while (!done() && engine.time.time - begin < limit)
            Frames(1);
        return engine.time.time - begin;
    }

    std::vector<std::string> events;
};

// Unit of the timing tolerances: 3 frames allow 0.05 s either way.
constexpr double kFrame = 1.0 / 60.0;

TEST(CameraFocus, TheFocusCameraIsNeverLiveBeforeItsShot)
{
    FocusWorld world;
    // A second of frames and nobody asks for the shot: its camera stays off the whole time.
    for (int frame = 0; frame < 60; ++frame) {
        // Checked before each step, so the first pass covers the state the constructor left.
        ASSERT_FALSE(world.Find("/Nest/Shot")->activeSelf()) << "frame " << frame;
        ASSERT_FALSE(world.shot().IsLive()) << "frame " << frame;
        world.Frames(1);
    }
}

TEST(CameraFocus, DefaultShotHoldsFiveSecondsAndATenthWithControlsOffFromCutToEnd)
{
    FocusWorld world;
    world.focus().Focus();
    world.RunUntil([&] { return world.shot().IsLive(); }, 1.0);
    ASSERT_TRUE(world.shot().IsLive());
    // Raised from the scene's 3 for the duration of the shot.
    EXPECT_EQ(world.shot().m_Priority, 11);
    EXPECT_EQ(world.brain().m_DefaultBlend, engine::CameraBlendDefinition(engine::CameraBlendDefinition::Style::EaseInOut, 2.0f));
    EXPECT_FALSE(world.controls().canControl);
    EXPECT_EQ(world.hud().focusCalls, std::vector<bool>{true});

    const double live = world.RunUntil([&] { return !world.shot().IsLive(); });
    // The five second hold plus a tenth; with the tolerance, 5.05 to 5.15 s pass.
    EXPECT_NEAR(live, 5.1, 3 * kFrame);
    // The priority drops to 0 and does not return to the scene's 3.
    EXPECT_EQ(world.shot().m_Priority, 0);
    EXPECT_EQ(world.brain().m_DefaultBlend.m_Style, engine::CameraBlendDefinition::Style::Linear);
    EXPECT_FALSE(world.controls().canControl) << "control comes back with the end event";
    world.RunUntil([&] { return world.events.size() == 2; }, 1.0);
    EXPECT_EQ(world.events, (std::vector<std::string>{"start", "end"}));
    EXPECT_TRUE(world.controls().canControl);
    EXPECT_EQ(world.hud().focusCalls, (std::vector<bool>{true, false}));
    EXPECT_TRUE(world.Find("/Nest")->activeSelf()) << "an automatic end leaves the prop active";
}

// `fields` goes to FocusWorld; the rest is what must be seen while the shot is live, after the end
// event, and in the HUD's calls from start to end.
struct ControlCase {
    const char* fields;
    bool controlDuring;
    bool controlAfter;
    std::vector<bool> hudFocus;
};

class FocusControls : public ::testing::TestWithParam<ControlCase> {};

TEST_P(FocusControls, ControlsFollowOffControlsAndOnControls)
{
    const ControlCase& c = GetParam();
    FocusWorld world(c.fields);
    world.focus().Focus();
    world.RunUntil([&] { return world.shot().IsLive(); }, 1.0);
    EXPECT_EQ(world.controls().canControl, c.controlDuring);
    // Waits for both events, since control is settled with the end event and not when the shot
    // stops being live.
    world.RunUntil([&] { return world.events.size() == 2; });
    EXPECT_EQ(world.controls().canControl, c.controlAfter);
    EXPECT_EQ(world.hud().focusCalls, c.hudFocus);
}

// The HUD's first value follows OffControls and its second is the opposite of OnControls, and it
// is called even when nothing changes. In the third case the bird keeps control during the shot
// and loses it at the end, so the end applies OnControls and does not restore the earlier state.
INSTANTIATE_TEST_SUITE_P(Flags, FocusControls,
                         ::testing::Values(ControlCase{R"("OffControls": false)", true, true, {false, false}},
                                           ControlCase{R"("OnControls": false)", false, false, {true, true}},
                                           ControlCase{R"("OffControls": false, "OnControls": false)", true, false,
                                                       {false, true}}));

TEST(CameraFocus, DelaysComeBetweenTheirSteps)
{
    FocusWorld world(R"("StartDelay": 1, "StartEventDelay": 0.5, "FocusTimer": 2, "EndEventDelay": 0.5)");
    world.focus().Focus();
    // Each wait starts where the previous one stopped, so the four figures are separate stretches:
    // the shot goes live, the start event fires, the shot ends, the end event fires.
    EXPECT_NEAR(world.RunUntil([&] { return world.shot().IsLive(); }), 1.0, 2 * kFrame);
    EXPECT_NEAR(world.RunUntil([&] { return world.events.size() == 1; }), 0.5, 2 * kFrame);
    // FocusTimer's 2 s plus the same tenth as in the default shot.
    EXPECT_NEAR(world.RunUntil([&] { return !world.shot().IsLive(); }), 2.1, 2 * kFrame);
    EXPECT_NEAR(world.RunUntil([&] { return world.events.size() == 2; }), 0.5, 2 * kFrame);
}

TEST(CameraFocus, AManualShotHoldsUntilFocusEndWithTheEndBlendAlreadySet)
{
    FocusWorld world(R"("EndManually": true)");
    world.focus().Focus();
    // A condition that stays false simply runs the full 8 s, well past the 5.1 s at which an
    // automatic shot would have ended.
    world.RunUntil([] { return false; }, 8.0);
    EXPECT_TRUE(world.shot().IsLive());
    EXPECT_EQ(world.events, std::vector<std::string>{"start"});
    // Linear is the scene's BlendModeEnd, here in place while the shot is still live.
    EXPECT_EQ(world.brain().m_DefaultBlend.m_Style, engine::CameraBlendDefinition::Style::Linear);
    EXPECT_FALSE(world.controls().canControl);

    world.focus().FocusEnd();
    // With no EndEventDelay given, two frames are enough for the whole ending.
    world.Frames(2);
    EXPECT_FALSE(world.shot().IsLive());
    EXPECT_EQ(world.events, (std::vector<std::string>{"start", "end"}));
    EXPECT_TRUE(world.controls().canControl);
    EXPECT_FALSE(world.Find("/Nest")->activeSelf()) << "DisableAtEnd deactivates the prop";
}

TEST(CameraFocus, AManualEndKeepsThePropWhenDisableAtEndIsOff)
{
    FocusWorld world(R"("EndManually": true, "DisableAtEnd": false)");
    world.focus().Focus();
    // Again longer than the default hold, so it is FocusEnd that brings the second event.
    world.RunUntil([] { return false; }, 6.0);
    world.focus().FocusEnd();
    world.Frames(2);
    EXPECT_TRUE(world.Find("/Nest")->activeSelf());
    EXPECT_EQ(world.events.size(), 2u);
}

TEST(CameraFocus, FollowAndLookAtPlayerAimTheShotAtTheBird)
{
    FocusWorld world(R"("FollowPlayer": true, "LookAtPlayer": true)");
    world.focus().Focus();
    world.Frames(2);
    // Compares addresses: the shot must hold the bird's own transform, not a copy of its
    // placement.
    EXPECT_EQ(world.shot().m_Follow.get(), &world.bird());
    EXPECT_EQ(world.shot().m_LookAt.get(), &world.bird());
}

TEST(CameraFocus, WithoutAFocusCameraThereIsNoShot)
{
    CameraWorld world;
    ASSERT_TRUE(world.Load("Shots", R"({"objects": [{"name": "Nest", "components": [{"type": "Kest::CameraFocus"}]}]})"))
        << world.lastError;
    world.Find("/Nest")->GetComponent<Kest::CameraFocus>()->Focus();
    // No frame runs after Focus, so the message must already be logged by then, exactly once.
    EXPECT_EQ(world.log->Count("CameraFocus \"Nest\": no VirtualCameraFocus, no shot"), 1);
}

TEST(CameraTargetSetPlayer, AssignsTheBirdModelOnTheFirstFrameAGameManagerExists)
{
    CameraWorld world;
    ASSERT_TRUE(world.Load("Cams", R"({"objects": [
      {"name": "Close", "components": [{"type": "VirtualCamera"}, {"type": "Kest::CameraTargetSetPlayer",
         "fields": {"SetLookAt": false}}]}]})"))
        << world.lastError;
    // Frames without a GameManager leave the target unset; the component has to keep looking until
    // one appears.
    world.Frames(3);
    auto* camera = world.Find("/Close")->GetComponent<engine::VirtualCamera>();
    EXPECT_FALSE(camera->m_Follow);
    ASSERT_TRUE(world.Load("Gameplay", R"({"objects": [
      {"name": "Manager", "components": [{"type": "Kest::GameManager", "fields": {"Player": {"ref": "/Bird"}}}]},
      {"name": "Bird", "components": [{"type": "Animator"}],
       "children": [{"name": "Body", "children": [{"name": "Model", "components": [{"type": "Animator"}]}]}]}]})",
                           engine::LoadSceneMode::Additive))
        << world.lastError;
    world.Frames(1);
    // Both /Bird and the nested Model carry an Animator; the target must be the nested one, not
    // the Player object itself.
    EXPECT_EQ(camera->m_Follow.get(), &world.Find("/Bird/Body/Model")->transform());
    EXPECT_FALSE(camera->m_LookAt) << "SetLookAt off";
}

TEST(CameraUpdateChanger, SetsTheBrainsUpdateMethod)
{
    CameraWorld world;
    ASSERT_TRUE(world.LoadRig()) << world.lastError;
    ASSERT_TRUE(world.Load("More", R"({"objects": [{"name": "Changer", "components": [
      {"type": "Kest::CameraUpdateChanger", "fields": {"m_UpdateMethod": "FixedUpdate"}}]}]})",
                           engine::LoadSceneMode::Additive))
        << world.lastError;
    world.Frames(1);
    world.Find("/Changer")->GetComponent<Kest::CameraUpdateChanger>()->ChangeCameraUpdateMode();
    EXPECT_EQ(world.Find("/MainCamera")->GetComponent<engine::CameraBrain>()->m_UpdateMethod,
              engine::CameraBrain::UpdateMethod::FixedUpdate);
}

}  // namespace
