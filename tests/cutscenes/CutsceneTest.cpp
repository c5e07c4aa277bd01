/*
 * Plays a 12-second cutscene through the fixture level and checks what is handed over to it and
 * what comes back: the bird and its state machine, the character models, the camera brain, the HUD
 * focus and the skip button. Each test loads the level, runs two frames to let it settle, and then
 * usually starts the cutscene through the trigger. The probe's strings show the state at the
 * instant an event fired, while direct lookups show the state between frames. Frame counts stand
 * for time at 60 frames a second, so they are tied to the timeline's length. Beyond the full
 * playthrough, the cases cover skipping, hiding, reloading, destroying, a missing manager and
 * timelines that cannot play.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/ICutsceneState.h"
#include "cutscenes/TimelineEvents.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Transform.h"
#include "tests/cutscenes/CutsceneWorld.h"

namespace {

// The two flags go straight to LoadLevel. Each case sets one of them and clears the other, so two
// runs cover both values of both flags.
struct CutsceneFlags {
    // Becomes the suffix of the generated test's name, so it must be unique in the suite and use
    // only characters GoogleTest accepts there.
    const char* name;
    bool skipAble;
    bool lastTimeline;
};

class CutscenePlayback : public ::testing::TestWithParam<CutsceneFlags> {};

// Order matters here: the start string must already show the bird hidden and the cameras on, and
// the end string must already show both reversed. A handover that came after its event would fail
// even if the final state were right.
TEST_P(CutscenePlayback, HandsTheSceneToTheCutsceneAndBackInOrder)
{
    const CutsceneFlags flags = GetParam();
    CutsceneWorld world;
    ASSERT_TRUE(world.LoadLevel(flags.skipAble, flags.lastTimeline)) << world.lastError;
    world.Frames(2);
    EXPECT_FALSE(world.ActiveSelf("/HUD/Skip")) << "Init hides the skip button";
    engine::Animator& own = world.Get<engine::Animator>("/Player");
    // Kept so the end can be compared with the very same machine. The null check below matters,
    // because otherwise a machine that was never there would pass the later comparison.
    const auto gameplayMachine = own.runtimeController();
    ASSERT_NE(gameplayMachine, nullptr);

    // Both models are fetched before Play because starting moves them to the scene root, where
    // paths such as /Player/Model no longer lead to them. The references stay usable through the
    // move.
    engine::Animator& model = world.animator("/Player/Model");
    engine::Animator& rangerModel = world.animator("/Ranger/Model");
    world.Play();
    const std::string skip = flags.skipAble ? "1" : "0";
    ASSERT_EQ(world.seen().size(), 1u);
    // The last flag is 0 here even in the closing case; it takes the level's value only by the end
    // event, as the second string shows.
    EXPECT_EQ(world.seen()[0], "start player=0 cameras=1 skip=" + skip + " playing=1 last=0");
    EXPECT_EQ(world.hud().calls.back(), "Focus true");
    // The level sets the brain to FixedUpdate, so SmartUpdate here can only come from the
    // cutscene's start, and the end has to put FixedUpdate back.
    EXPECT_EQ(world.Get<engine::CameraBrain>("/MainCamera").m_UpdateMethod, engine::CameraBrain::UpdateMethod::SmartUpdate);
    EXPECT_EQ(own.runtimeController(), nullptr) << "the bird's own state machine is taken away";
    EXPECT_EQ(model.transform().parent(), nullptr) << "the bird's model goes to the scene root";
    EXPECT_EQ(rangerModel.transform().parent(), nullptr) << "and so does the other character's";
    // Output 1 is the Player track, whose asset names the ranger's model. Finding the bird's model
    // here proves that starting the cutscene rebinds it.
    EXPECT_EQ(world.director().GetGenericBinding(1), &model);

    // Six seconds is half of the timeline: 10 m * 6 / 12 gives x = 5, with a tolerance for a frame
    // or so of travel.
    world.Frames(6 * 60);
    EXPECT_NEAR(model.transform().position().x, 5.0f, 0.1f) << "the cutscene moves the bird's model";
    EXPECT_TRUE(model.GetCurrentStateInfo().IsName("Fly"));
    EXPECT_TRUE(rangerModel.GetCurrentStateInfo().IsName("Wave"));
    EXPECT_TRUE(world.ActiveSelf("/Intro/Cameras/Wide"));
    EXPECT_EQ(world.Get<engine::CameraBrain>("/MainCamera").ActiveVirtualCamera(),
              world.Find("/Intro/Cameras/Wide")->GetComponent<engine::VirtualCamera>());

    // The other six seconds, plus two frames so that the end has certainly been crossed and
    // handled.
    world.Frames(6 * 60 + 2);
    ASSERT_EQ(world.seen().size(), 2u);
    EXPECT_EQ(world.seen()[1], std::string("end player=1 cameras=0 skip=0 playing=0 last=") + (flags.lastTimeline ? "1" : "0"));
    EXPECT_EQ(world.hud().calls.back(), "Focus false");
    EXPECT_FALSE(world.ActiveSelf("/Intro")) << "the cutscene hides its own hierarchy at its end";
    EXPECT_EQ(world.Get<engine::CameraBrain>("/MainCamera").m_UpdateMethod, engine::CameraBrain::UpdateMethod::FixedUpdate);
    EXPECT_EQ(own.runtimeController(), gameplayMachine) << "the gameplay state machine is back";
    EXPECT_EQ(model.transform().parent(), &world.Find("/Player")->transform()) << "the model is under the bird again";
    // The model ended at x = 10 while the bird's own object started at 0. The bird must take over
    // that position and the model's local x must return to 0; otherwise the model would be offset
    // from its owner once play resumes.
    EXPECT_NEAR(world.Find("/Player")->transform().position().x, 10.0f, 0.01f)
        << "the bird stands where the cutscene left its model";
    EXPECT_NEAR(model.transform().localPosition->x, 0.0f, 1e-4f);
    EXPECT_EQ(world.Find("/Ranger/Model")->transform().parent(), &world.Find("/Ranger")->transform());
}

INSTANTIATE_TEST_SUITE_P(Cases, CutscenePlayback,
                         ::testing::Values(CutsceneFlags{"SkipAble", true, false},
                                           CutsceneFlags{"NotSkipAbleClosing", false, true}),
                         [](const ::testing::TestParamInfo<CutsceneFlags>& info) { return std::string(info.param.name); });

// Follows the skip from the press to the real end, then checks that neither the skip nor a late
// press leaks into the next playthrough.
TEST(Cutscene, SkipLandsATenthOfASecondBeforeTheEndAndTheEndStillPlays)
{
    CutsceneWorld world;
    ASSERT_TRUE(world.LoadLevel(true, true)) << world.lastError;
    world.Frames(2);
    world.Play();
    world.Frames(60);

    world.manager().SkipCutscene();
    // 12 - 0.1 = 11.9. The jump stops short of the end so that the normal ending still runs.
    EXPECT_DOUBLE_EQ(world.director().time(), 11.9);
    EXPECT_TRUE(world.manager().timelineskiped);
    // Five frames are about 0.083 s, less than the 0.1 s left. The three further frames below
    // bring it to about 0.133 s, which passes the end.
    world.Frames(5);
    EXPECT_TRUE(world.manager().IsTimelinePlaying()) << "the end comes when the last 0.1 s has played, not at the press";
    EXPECT_FALSE(world.ActiveSelf("/Player"));
    world.Frames(3);
    EXPECT_FALSE(world.manager().IsTimelinePlaying());
    EXPECT_TRUE(world.ActiveSelf("/Player"));
    EXPECT_NEAR(world.Find("/Player")->transform().position().x, 10.0f, 0.01f);

    const Kest::ICutsceneState* state = Kest::ICutsceneState::Instance();
    // Checks that the interface's instance is this world's manager before its answers are trusted
    // below.
    ASSERT_EQ(state, &world.manager());
    EXPECT_TRUE(state->TimelineSkipped());
    EXPECT_TRUE(state->LastTimelineEnded()) << "a skipped closing cutscene: the complete panel shows no ad notice";

    world.manager().SkipCutscene();  // a late press, after the end
    world.Play();
    EXPECT_FALSE(world.manager().timelineskiped) << "the next cutscene starts unskipped";
    EXPECT_DOUBLE_EQ(world.director().time(), 0.0) << "and from its start";
}

// Calls PlayerSet without playing, so the bindings seen afterwards come from that call alone.
TEST(Cutscene, PlayerSetRebindsOnlyThePlayerAndCameraOutputs)
{
    CutsceneWorld world;
    ASSERT_TRUE(world.LoadLevel(true, false)) << world.lastError;
    world.Frames(2);
    engine::PlayableDirector& director = world.director();
    // The indexes used below follow the order of the tracks in the timeline file. These checks
    // stop the test if that order changes, instead of letting it compare the wrong outputs.
    ASSERT_EQ(director.outputStream(1), "Player");
    ASSERT_EQ(director.outputStream(2), "Ranger");
    ASSERT_EQ(director.outputStream(3), "Camera");
    world.Get<Kest::TimelineController>("/Trigger").PlayerSet();
    EXPECT_EQ(director.GetGenericBinding(1), &world.Get<engine::Animator>("/Player/Model"));
    EXPECT_EQ(director.GetGenericBinding(2), &world.Get<engine::Animator>("/Ranger/Model")) << "keeps its authored binding";
    EXPECT_EQ(director.GetGenericBinding(3), &world.Get<engine::CameraBrain>("/MainCamera"));
    EXPECT_EQ(director.GetGenericBinding(0), world.Find("/Intro"));
}

TEST(Cutscene, AHandlerWhoseModelIsAlreadyAtTheRootTakesItBackInstead)
{
    CutsceneWorld world;
    ASSERT_TRUE(world.LoadLevel(true, false)) << world.lastError;
    world.Frames(2);
    // Detaches the model by hand, so the handler meets it already at the root. In the usual case,
    // IsTimeLine(true) does the detaching itself.
    world.Find("/Ranger/Model")->transform().SetParent(nullptr, true);
    auto& ranger = world.Get<Kest::TimelineHandler>("/Ranger");
    ranger.IsTimeLine(true);
    EXPECT_EQ(world.Find("/Ranger/Model")->transform().parent(), &world.Find("/Ranger")->transform());
    EXPECT_TRUE(world.ActiveSelf("/Ranger"));
    EXPECT_EQ(world.animator("/Ranger").runtimeController(), nullptr) << "the state machine is still taken";
}

}  // namespace

namespace {

TEST(Cutscene, HidingItMidwayEndsItAndAReloadAfterwardsFindsNoStaleShot)
{
    CutsceneWorld world;
    ASSERT_TRUE(world.LoadLevel(true, false)) << world.lastError;
    world.Frames(2);
    world.Play();
    world.Frames(30);
    // No frame runs between this and the checks, so the end event must fire during the
    // deactivation itself.
    world.Find("/Intro")->SetActive(false);  // the level switched off under the cutscene
    ASSERT_EQ(world.seen().size(), 2u);
    EXPECT_EQ(world.seen()[1], "end player=1 cameras=0 skip=0 playing=0 last=0");
    // The camera brain gets one frame to choose again. /PlayCam has priority 10 against the shot's
    // 50, so it can win only if the shot camera has really been let go.
    world.Frames(1);
    EXPECT_EQ(world.Get<engine::CameraBrain>("/MainCamera").ActiveVirtualCamera(),
              world.Find("/PlayCam")->GetComponent<engine::VirtualCamera>());

    world.Play();
    world.Frames(30);
    // Start, end, and the start of the second playthrough. The reload then comes while that one is
    // still running.
    ASSERT_EQ(world.seen().size(), 3u);
    ASSERT_TRUE(world.LoadLevel(true, false)) << "a reload mid-cutscene: " << world.lastError;
    EXPECT_EQ(world.seen().size(), 0u) << "the new scene's probe";
    world.Frames(3);
    EXPECT_EQ(world.Get<engine::CameraBrain>("/MainCamera").ActiveVirtualCamera(),
              world.Find("/PlayCam")->GetComponent<engine::VirtualCamera>());
}

}  // namespace

namespace {

TEST(Cutscene, WithoutACutsceneManagerTheControllerSaysSoAndNothingPlays)
{
    CutsceneWorld world;
    ASSERT_TRUE(world.LoadLevel(true, false)) << world.lastError;
    world.Frames(2);
    world.engine.DestroyImmediate(*world.Find("/Cutscenes"));
    // Cleared after the manager is gone, so the single line counted below can only come from Play
    // and the frames after it.
    world.log->Clear();
    world.Play();
    world.Frames(2);
    EXPECT_FALSE(world.ActiveSelf("/Intro"));
    EXPECT_TRUE(world.ActiveSelf("/Player"));
    ASSERT_EQ(world.log->lines.size(), 1u);
    EXPECT_EQ(world.log->lines[0].text,
              "TimelineController \"/Trigger\": no TimelineManager in the scene; the cutscene does not play");
}

}  // namespace

namespace {

struct BrokenTimeline {
    const char* name;
    // The full text of the timeline file, which replaces the one the world wrote in its
    // constructor.
    const char* json;
    const char* place;  // what the one error line names after the file
};

class CutsceneThatCannotPlay : public ::testing::TestWithParam<BrokenTimeline> {};

// Nothing is handed to a cutscene that cannot play, and its end (what the level wired to it) still
// comes, so the player is not locked out.
TEST_P(CutsceneThatCannotPlay, EndsAtOnceWithOneErrorAndPlayGoesOn)
{
    CutsceneWorld world;
    // Written before LoadLevel so that the broken text is what gets loaded. The temporary stream
    // closes at the end of the statement, so the file is complete by then.
    std::ofstream(world.folder / "content" / "timelines" / "Intro.timeline.json") << GetParam().json;
    ASSERT_TRUE(world.LoadLevel(true, true)) << world.lastError;
    world.Frames(2);
    world.log->Clear();
    world.Play();
    world.Frames(2);
    ASSERT_EQ(world.seen().size(), 1u);
    // Only an end is recorded, with no start before it. The last flag is still 1, so the level's
    // ending logic gets the same answer as after a cutscene that really played.
    EXPECT_EQ(world.seen()[0], "end player=1 cameras=0 skip=0 playing=0 last=1");
    EXPECT_FALSE(world.ActiveSelf("/Intro"));
    for (const std::string& call : world.hud().calls)
        EXPECT_NE(call, "Focus true");
    EXPECT_NE(world.Get<engine::Animator>("/Player").runtimeController(), nullptr) << "the bird keeps its state machine";
    ASSERT_EQ(world.log->lines.size(), 1u);
    EXPECT_EQ(world.log->lines[0].level, engine::LogLevel::Error);
    EXPECT_NE(world.log->lines[0].text.find("Intro.timeline.json: " + std::string(GetParam().place)), std::string::npos)
        << world.log->lines[0].text;
}

// The first case breaks off in the middle of the JSON, so the error names the document. The second
// parses, but its shot names an object that is not under /Intro, so the error has to give the path
// to that field.
INSTANTIATE_TEST_SUITE_P(
    Cases, CutsceneThatCannotPlay,
    ::testing::Values(BrokenTimeline{"NotJson", R"({"duration": 12, "tracks": [)", "(document): not valid JSON"},
                      BrokenTimeline{"MissingShotCamera",
                                     R"({"duration": 12, "tracks": [{"kind": "Camera", "stream": "Camera",
                                         "shots": [{"start": 0, "end": 12, "camera": "Cameras/Gone"}]}]})",
                                     "tracks[0].shots[0].camera: no object \"Cameras/Gone\""}),
    [](const ::testing::TestParamInfo<BrokenTimeline>& info) { return std::string(info.param.name); });

// A cutscene destroyed while its scene stays (its own object, or its level's) hands the scene back
// as if it had ended; one unloaded with its scene does not call into what is going with it.
TEST(Cutscene, DestroyedMidwayItEndsUnloadedWithItsSceneItDoesNot)
{
    for (bool unload : {false, true}) {
        CutsceneWorld world;
        ASSERT_TRUE(world.LoadLevel(true, false)) << world.lastError;
        world.Frames(2);
        int ends = 0;
        // A separate counter is needed because the probe belongs to the same scene and is gone
        // after the unload. The lambda refers to a local declared after the world, so each branch
        // removes the cutscene before that local goes out of scope.
        world.Get<Kest::TimelineEvents>("/Intro").OnTimelineEnd.AddListener([&ends] { ++ends; });
        world.Play();
        world.Frames(30);
        if (unload) {
            world.engine.UnloadScene(*world.engine.scenes.GetSceneByName("Level"));
            EXPECT_EQ(ends, 0) << "unloaded with its scene";
            continue;
        }
        world.engine.Destroy(*world.Find("/Intro"));
        world.Frames(1);
        EXPECT_EQ(ends, 1) << "destroyed while its scene stays";
        EXPECT_TRUE(world.ActiveSelf("/Player"));
        EXPECT_EQ(world.hud().calls.back(), "Focus false");
        EXPECT_FALSE(world.manager().IsTimelinePlaying());
        EXPECT_FALSE(world.ActiveSelf("/HUD/Skip"));
    }
}

}  // namespace
