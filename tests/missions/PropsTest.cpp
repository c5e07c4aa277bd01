/*
 * Exercises the small mission props one at a time: timer, counters, nest, egg gauge and switches.
 * A scene is written as JSON text and loaded through LoadScene; the test then calls the prop's
 * methods or lets frames pass, and reads labels, active flags and the log. Events are observed
 * through a logger object in the scene: an event list calls its Log with a known text, so counting
 * that text tells how often the event fired. LoadScene has to come first, because the getters
 * dereference the components they look up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera/CameraManager.h"
#include "core/GameManager.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/camera/CameraSystem.h"
#include "engine/math/Vec3.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "missions/ChangeWaterLevel.h"
#include "missions/Checkpoint.h"
#include "missions/Counter.h"
#include "missions/Timer.h"
#include "missions/nest.h"
#include "missions/setActive.h"
#include "missions/sliderController.h"
#include "tests/missions/MissionWorld.h"

namespace {

// Gives an event list with one call, for pasting into a component's fields. The text goes in
// unescaped, so it must hold no quotes or backslashes.
std::string Logs(const std::string& text)
{
    return R"([{"target": "/Log", "call": "Log", "arg": ")" + text + R"("}])";
}

struct PropFixture : ::testing::Test {
    MissionWorld world;
    engine::Engine& e = world.engine;

    // The /Log writer plus `objects` (JSON objects, comma-separated).
    void LoadScene(const std::string& objects)
    {
        ASSERT_TRUE(world.Load("Level", R"({"objects": [{"name": "Log", "components": [{"type": "DebugLogger"}]}, )" +
                                            objects + "]}"))
            << world.lastError;
    }
    // Counts the parents too: an object that is on itself still reads false under one that is off.
    bool active(const std::string& path) const { return world.Find(path)->activeInHierarchy(); }
    const std::string& text(const std::string& path) const { return world.Get<engine::Text>(path).text; }
};

// --- Timer ---

struct TimerFixture : PropFixture {
    // The label and its frame both start off, so a visible label after StartTimer proves that both
    // were switched on.
    void LoadTimer(float total)
    {
        LoadScene(R"({"name": "Clock", "components": [{"type": "Timer", "fields": {"TotalTime": )" +
                  std::to_string(total) + R"(, "timeText": {"ref": "/Frame/Label"}, "OnTimerEndEvents": )" +
                  Logs("time up") + R"(}}]},
          {"name": "Frame", "active": false, "children": [{"name": "Label", "active": false,
             "components": [{"type": "Text"}]}]})");
    }
    Timer& timer() const { return world.Get<Timer>("/Clock"); }
};

TEST_F(TimerFixture, CountsDownThenHidesAndFiresOnce)
{
    LoadTimer(65.0f);
    timer().StartTimer(true);
    EXPECT_TRUE(active("/Frame/Label"));
    world.Frames(1);
    // One frame leaves about 64.98 s; the display adds a second and drops the fraction, so 65.98
    // shows as 01:05.
    EXPECT_EQ(text("/Frame/Label"), "01:05");
    world.Seconds(64.5);
    EXPECT_EQ(text("/Frame/Label"), "00:01");
    EXPECT_EQ(world.log->Count("time up"), 0);
    world.Seconds(1.0);
    EXPECT_EQ(world.log->Count("Time has run out!"), 1);
    EXPECT_EQ(world.log->Count("time up"), 1);
    // activeSelf is read on each of the two, since the label would look hidden through its frame
    // alone.
    EXPECT_FALSE(world.Find("/Frame")->activeSelf());
    EXPECT_FALSE(world.Find("/Frame/Label")->activeSelf());
    EXPECT_FALSE(timer().timerIsRunning);
    EXPECT_FLOAT_EQ(timer().timeRemaining, 65.0f);
    world.Seconds(5.0);
    EXPECT_EQ(world.log->Count("time up"), 1);
}

TEST_F(TimerFixture, StoppingHidesTheDisplayAndFiresNothing)
{
    LoadTimer(10.0f);
    timer().StartTimer(true);
    world.Seconds(4.0);
    timer().StartTimer(false);
    EXPECT_FALSE(active("/Frame/Label"));
    world.Seconds(10.0);
    EXPECT_EQ(world.log->Count("time up"), 0);
    EXPECT_EQ(world.log->Count("Time has run out!"), 0);

    // Restarting runs the full length again, and the game clock drives it.
    timer().StartTimer(true);
    // At half speed the 10 s take 20 s of frames: after 19 s 9.5 have run, after 20.5 s 10.25.
    e.time.timeScale = 0.5f;
    world.Seconds(19.0);
    EXPECT_EQ(world.log->Count("time up"), 0);
    world.Seconds(1.5);
    EXPECT_EQ(world.log->Count("time up"), 1);
}

TEST_F(TimerFixture, DisplayAddsASecondAndPadsMinutesAndSeconds)
{
    LoadTimer(10.0f);
    // Whole seconds are taken after adding one: 9.99 gives 10.99 and 9 gives 10, both 00:10, while
    // 59 gives 60 and so 01:00. Just below zero, -0.01 gives 0.99 and 00:00. Minutes are padded to
    // two digits but not cut, so 5999.5 shows 100:00.
    const std::pair<float, const char*> cases[] = {
        {9.99f, "00:10"}, {9.0f, "00:10"}, {0.5f, "00:01"}, {-0.01f, "00:00"},
        {59.0f, "01:00"}, {64.2f, "01:05"}, {599.0f, "10:00"}, {5999.5f, "100:00"},
    };
    for (const auto& [seconds, expected] : cases) {
        timer().DisplayTime(seconds);
        EXPECT_EQ(text("/Frame/Label"), expected) << seconds;
    }
}

// --- Counters ---

struct Checkpoints : PropFixture, ::testing::WithParamInterface<bool> {};

// With a camera manager a checkpoint also shakes the camera; without one it still counts.
TEST_P(Checkpoints, EachCheckpointCountsAndLogsTheCountAndShakesTheCameraWhenThereIsOne)
{
    const bool withCamera = GetParam();
    // Ends in a comma because the gate object follows it in the list.
    const std::string rig = R"({"name": "Shaker", "components": [{"type": "ImpulseSource"}]},
      {"name": "Rig", "components": [{"type": "Kest::CameraManager", "fields": {"InitFromGameManager": false,
         "DefaultCameraShaker": {"ref": "/Shaker"}}}]},)";
    LoadScene((withCamera ? rig : "") + R"({"name": "Gate", "components": [{"type": "Checkpoint"}]})");
    world.Frames(1);
    auto* cameras = e.GetSystem<engine::CameraSystem>();
    // Both checkpoint calls follow this reading with no frame in between, so the last check looks
    // 0.01 s into the shake.
    const double now = engine::CameraSystem::Clock(e);
    auto& gate = world.Get<Checkpoint>("/Gate");
    gate.checkpoint();
    gate.checkpoint();
    EXPECT_FLOAT_EQ(gate.count, 2.0f);
    EXPECT_EQ(world.log->Count("1"), 1);
    EXPECT_EQ(world.log->Count("2"), 1);
    EXPECT_EQ(engine::Vec3::Magnitude(cameras->ImpulseOffset(now + 0.01)) > 0.0f, withCamera);
}

INSTANTIATE_TEST_SUITE_P(Props, Checkpoints, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "withACameraManager" : "withoutOne"; });

TEST_F(PropFixture, CounterShowsTheCountInDecimal)
{
    LoadScene(R"({"name": "Rings", "components": [{"type": "Counter", "fields": {"checkpointCount": {"ref": "/Label"}}}]},
      {"name": "Label", "components": [{"type": "Text"}]})");
    auto& rings = world.Get<Counter>("/Rings");
    for (int i = 0; i < 12; ++i)
        rings.updatecount();
    EXPECT_EQ(text("/Label"), "12");
}

// --- Nest ---

std::string NestScene(int sticks, int stages, int carried)
{
    // The reference lists and the objects build their names from the same prefix and index, so
    // /Stick0 in a list finds the object Stick0.
    auto list = [](const char* prefix, int count) {
        std::string refs;
        for (int i = 0; i < count; ++i)
            refs += std::string(i ? ", " : "") + R"({"ref": "/)" + prefix + std::to_string(i) + R"("})";
        return "[" + refs + "]";
    };
    std::string objects;
    // Each object brings its own leading comma, because this text is appended after the Nest
    // object.
    auto objectsOf = [&](const char* prefix, int count) {
        for (int i = 0; i < count; ++i)
            objects += std::string(R"(, {"name": ")") + prefix + std::to_string(i) + R"(", "active": false})";
    };
    objectsOf("Stick", sticks);
    objectsOf("Stage", stages);
    objectsOf("Carried", carried);
    return R"({"name": "Manager", "components": [{"type": "Kest::GameManager", "fields": {"stick": )" +
           list("Carried", carried) + R"(}}]},
      {"name": "Label", "components": [{"type": "Text"}]},
      {"name": "Nest", "components": [{"type": "nest", "fields": {"sticks": )" +
           list("Stick", sticks) + R"(, "nestMesh": )" + list("Stage", stages) +
           R"(, "checkpointCount": {"ref": "/Label"}, "On_Complete": )" + Logs("nest built") + "}}]}" + objects;
}

// Four stages appear in three steps: the first after delivery 2, the second after 4, and the last
// two together after 5, along with the completion event.
TEST_F(PropFixture, NestGrowsAfterTheSecondFourthAndFifthStick)
{
    LoadScene(NestScene(5, 4, 5));
    world.Frames(1);
    auto& built = world.Get<nest>("/Nest");
    // After delivery n: which stages are shown, and whether the completion has fired.
    const std::vector<std::vector<bool>> stages = {
        {false, false, false, false}, {true, false, false, false}, {true, false, false, false},
        {true, true, false, false},   {true, true, true, true},
    };
    for (int delivery = 1; delivery <= 5; ++delivery) {
        SCOPED_TRACE("delivery " + std::to_string(delivery));
        // All five are switched on again each time, so the checks below prove that every delivery
        // hides the whole list and not just one stick of it.
        for (int i = 0; i < 5; ++i)
            world.Find("/Carried" + std::to_string(i))->SetActive(true);  // scene events show the carried sticks
        built.nestMeshOn();
        EXPECT_EQ(text("/Label"), std::to_string(delivery));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(active("/Stage" + std::to_string(i)), stages[static_cast<std::size_t>(delivery - 1)][static_cast<std::size_t>(i)]) << "stage " << i;
        for (int i = 0; i < 5; ++i) {
            EXPECT_FALSE(active("/Carried" + std::to_string(i))) << "carried " << i;
            // Entry 0 of the sticks is not shown by any delivery: the first shows Stick1, the
            // fourth Stick4, and the fifth has no further entry to show, leaving 1 to 4 on.
            EXPECT_EQ(active("/Stick" + std::to_string(i)), i >= 1 && i <= delivery && i < 5) << "stick " << i;
        }
        EXPECT_EQ(world.log->Count("nest built"), delivery == 5 ? 1 : 0);
    }
    EXPECT_EQ(world.log->Count("nest needs"), 0);
}

TEST_F(PropFixture, NestWithTooFewEntriesIsReportedAndSkipsWhatItLacks)
{
    LoadScene(NestScene(2, 1, 3));
    world.Frames(1);
    ASSERT_EQ(world.log->lines.size(), 1u);
    EXPECT_EQ(world.log->lines[0].level, engine::LogLevel::Error);
    EXPECT_EQ(world.log->lines[0].text, "/Nest: nest needs 5 sticks and 4 nestMesh stages, has 2 and 1");
    auto& built = world.Get<nest>("/Nest");
    // Seven calls run past the two sticks, the one stage and the fifth delivery. The completion
    // fires once all the same, while the label goes on counting to 7.
    for (int i = 0; i < 7; ++i)
        built.nestMeshOn();
    EXPECT_TRUE(active("/Stick1"));
    EXPECT_TRUE(active("/Stage0"));
    EXPECT_EQ(world.log->Count("nest built"), 1);
    EXPECT_EQ(text("/Label"), "7");
}

// --- Egg ---

struct EggFixture : PropFixture {
    void SetUp() override
    {
        LoadScene(R"({"name": "Gauge", "components": [{"type": "Slider", "fields": {"maxValue": 100}}]},
          {"name": "Egg", "components": [{"type": "Animator"}]},
          {"name": "Cracker", "components": [{"type": "sliderController", "fields": {"slider": {"ref": "/Gauge"},
             "Egg": {"ref": "/Egg"}, "On_Complete": )" + Logs("hatched") + "}}]}");
        // Four bare states without transitions, so a change of state in these tests comes from the
        // component under test. The controller is compiled before the animator receives it as
        // const.
        engine::AnimatorController controller;
        for (const char* state : {"Whole", "Crack1", "Crack2", "Crack3"})
            controller.AddState(state);
        std::string error;
        ASSERT_TRUE(controller.Compile(error)) << error;
        world.Get<engine::Animator>("/Egg").SetController(
            std::make_shared<const engine::AnimatorController>(std::move(controller)));
        world.Frames(1);
    }
    sliderController& egg() const { return world.Get<sliderController>("/Cracker"); }
    float gauge() const { return world.Get<engine::Slider>("/Gauge").value(); }
    std::string_view state() const { return world.Get<engine::Animator>("/Egg").GetCurrentStateInfo().name; }
};

TEST_F(EggFixture, ATapPlaysTheStageAndFillsTheGaugeByFive)
{
    egg().UpdateSlider();
    EXPECT_FLOAT_EQ(egg().update, 5.0f);
    EXPECT_FLOAT_EQ(gauge(), 5.0f);
    world.Frames(1);
    EXPECT_EQ(state(), "Crack1");
}

// Ten frames take 1 off a gauge at 50, or 0.1 a frame, and 3 off one at 90, or 0.3 a frame.
// Exactly 30 does not drain. The 90 stays above 80 throughout, so a single rate applies.
TEST_F(EggFixture, TheGaugeDrainsOnlyAboveThirtyAndFasterAboveEighty)
{
    const struct {
        float start;
        float afterTenFrames;
    } cases[] = {{20.0f, 20.0f}, {30.0f, 30.0f}, {50.0f, 49.0f}, {90.0f, 87.0f}};
    for (const auto& c : cases) {
        egg().update = c.start;
        world.Get<engine::Slider>("/Gauge").SetValue(c.start);
        world.Frames(10);
        EXPECT_NEAR(egg().update, c.afterTenFrames, 1e-3f) << c.start;
    }
}

TEST_F(EggFixture, ThreeFullGaugesThenOneTapHatchTheEgg)
{
    int taps = 0;
    std::vector<std::string> stages;
    // The cap on taps lets the checks below fail, instead of the loop hanging, if the egg stops
    // making progress.
    while (world.log->Count("hatched") == 0 && taps < 200) {
        const int before = egg().crack;
        egg().UpdateSlider();
        ++taps;
        world.Frames(1);
        // Checked after the frame, so that the animator has taken up the new state; the name is
        // copied because state() returns a view.
        if (egg().crack != before)
            stages.push_back(std::string(state()));
    }
    EXPECT_EQ(stages, (std::vector<std::string>{"Crack1", "Crack2", "Crack3"}));
    EXPECT_EQ(world.log->Count("Crak"), 3);
    EXPECT_EQ(world.log->Count("hatched"), 1);
    EXPECT_EQ(egg().crack, 4);
    egg().UpdateSlider();  // stage 4 waits for taps: each one completes again, the gauge stays
    EXPECT_EQ(world.log->Count("hatched"), 2);
}

TEST_F(EggFixture, StateTwoEmptiesTheGaugeAndCutsToCrackTwo)
{
    egg().update = 70.0f;
    egg().State2Update();
    world.Frames(1);
    EXPECT_FLOAT_EQ(egg().update, 0.0f);
    EXPECT_EQ(state(), "Crack2");
    EXPECT_TRUE(world.log->Contains("State 2"));
}

// --- Switches ---

TEST_F(PropFixture, WaterLevelMovesOnlyTheHeight)
{
    // The lake is off the axis in x and z, so the water's world position starts at (3, -2, 7) and
    // a change to either shows up. The lake's height of 0 makes 14.5 the same in world and local
    // terms.
    LoadScene(R"({"name": "Lake", "transform": {"position": [3, 0, 7]}, "children": [
      {"name": "Water", "transform": {"position": [0, -2, 0]}, "components": [{"type": "ChangeWaterLevel"}]}]})");
    world.Get<ChangeWaterLevel>("/Lake/Water").Change();
    const engine::Vector3 at = world.Find("/Lake/Water")->transform().position();
    EXPECT_FLOAT_EQ(at.x, 3.0f);
    EXPECT_FLOAT_EQ(at.y, 14.5f);
    EXPECT_FLOAT_EQ(at.z, 7.0f);
}

// The city starts off and no frame is run, so loading alone must switch it on. The activator on
// Off has no Environment set, which checks that an empty reference is tolerated.
TEST_F(PropFixture, SwitchesTurnTheirObjectsOnAtWakeAndOffOnRequest)
{
    LoadScene(R"({"name": "City", "active": false},
      {"name": "Activator", "components": [{"type": "CityActivator", "fields": {"Environment": {"ref": "/City"}}}]},
      {"name": "Off", "components": [{"type": "setActive", "fields": {"Gameobject": {"ref": "/City"}}},
                                     {"type": "CityActivator"}]})");
    EXPECT_TRUE(active("/City"));
    world.Get<setActive>("/Off").setFalse();
    EXPECT_FALSE(active("/City"));
}

TEST_F(PropFixture, MusicSurvivesSceneLoads)
{
    LoadScene(R"({"name": "Music", "tag": "BGM", "components": [{"type": "AudioSource"}, {"type": "BGM"}]})");
    world.Frames(1);
    ASSERT_TRUE(world.Load("Next", R"({"objects": []})")) << world.lastError;
    engine::GameObject* music = e.FindWithTag("BGM");
    ASSERT_NE(music, nullptr);
    // The same address means the same scene object: the music now belongs to the engine's
    // persistent scene, which the load left in place.
    EXPECT_EQ(&music->scene(), &e.persistentScene());
}

TEST_F(PropFixture, ATouchOnTheColliderFiresOnClick)
{
    LoadScene(R"({"name": "EggShell", "components": [{"type": "SphereCollider"},
        {"type": "OnMouseDownEvents", "fields": {"OnClick": )" + Logs("tapped") + R"(}}]},
      {"name": "NoCollider", "components": [{"type": "OnMouseDownEvents", "fields": {"OnClick": )" + Logs("ghost") + "}}]}");
    // The touch counts just for the object with a collider; without one the event must stay silent
    // although it is wired.
    EXPECT_TRUE(e.TouchCollider(*world.Find("/EggShell")));
    EXPECT_FALSE(e.TouchCollider(*world.Find("/NoCollider")));
    world.Frames(1);
    EXPECT_EQ(world.log->Count("tapped"), 1);
    EXPECT_EQ(world.log->Count("ghost"), 0);
}

}  // namespace
