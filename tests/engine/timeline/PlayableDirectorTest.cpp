/*
 * Plays JSON timelines through a PlayableDirector in a small test world and checks what they do to
 * the scene. A test writes a timeline, loads a cutscene that uses it, starts the director and
 * advances the world by frames of 1/60 s, so that frame counts stand for positions on the
 * timeline. The effects are read from the objects the tracks act on: the walker's animator and
 * transform, the camera brain and its shots, and the prop that appears on the signal. The last
 * part feeds in faulty timelines, which must yield one error line and leave the director inert.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/Animator.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/engine/timeline/TimelineWorld.h"

namespace {

// A 12 s cutscene: the director's own hierarchy shown throughout and hidden at the end, the walker
// walking along keys and then waving, a wide shot then a close one, and a signal at 3 s.
const char* const kOpening = R"({"duration": 12, "tracks": [
  {"kind": "Activation", "stream": "Cutscene", "binding": ".", "spans": [[0, 12]], "after": "Inactive"},
  {"kind": "Animation", "stream": "Player", "binding": "/Walker",
   "states": [{"at": 0, "state": "Walk", "fade": 0}, {"at": 6, "state": "Wave", "fade": 0.2}],
   "keys": [{"at": 0, "position": [0, 0, 0]}, {"at": 4, "position": [8, 0, 0], "euler": [0, 90, 0]}]},
  {"kind": "Camera", "stream": "Camera", "binding": "/Main Camera", "shots": [
    {"start": 0, "end": 6, "camera": "Wide", "blend": {"style": "Cut"}},
    {"start": 6, "end": 12, "camera": "Close", "blend": {"style": "Linear", "time": 1}}]},
  {"kind": "Signal", "stream": "Signals", "binding": "Signals", "markers": [{"at": 3, "signal": "Call"}]}]})";

engine::Animator& WalkerOf(const TimelineWorld& world)
{
    return *world.Find("/Walker")->GetComponent<engine::Animator>();
}

engine::CameraBrain& BrainOf(const TimelineWorld& world)
{
    return *world.Find("/Main Camera")->GetComponent<engine::CameraBrain>();
}

TEST(PlayableDirector, PlaysEveryTrackInGameTimeAndEndsWithTheAfterStates)
{
    TimelineWorld world;
    world.WriteTimeline("Opening", kOpening);
    ASSERT_TRUE(world.LoadCutscene("Opening")) << world.lastError;
    engine::PlayableDirector& director = world.Director();
    EXPECT_DOUBLE_EQ(director.duration(), 12.0);

    director.Play();
    world.Frames(1);
    EXPECT_TRUE(world.Active("/Cutscene/Wide"));
    EXPECT_FALSE(world.Active("/Cutscene/Close"));
    EXPECT_EQ(BrainOf(world).ActiveVirtualCamera(), world.Find("/Cutscene/Wide")->GetComponent<engine::VirtualCamera>());
    EXPECT_TRUE(WalkerOf(world).GetCurrentStateInfo().IsName("Walk"));

    // A game-time director moves with the scaled clock, so 30 frames at scale 0 leave it at the
    // one frame, 1/60 s, it had played.
    world.engine.time.timeScale = 0.0f;
    world.Frames(30);
    EXPECT_NEAR(director.time(), 1.0 / 60.0, 1e-6) << "a paused game holds a game-time director";
    world.engine.time.timeScale = 1.0f;

    // With the first frame this makes 120 played frames, or 2 s. The walker's keys run from x 0 at
    // 0 s to x 8 at 4 s, so it stands at 4.
    world.Frames(119);  // 2 s
    EXPECT_NEAR(world.Find("/Walker")->transform().position().x, 4.0f, 0.01f) << "halfway along the keys";
    EXPECT_FALSE(world.Active("/Prop"));
    // 181 played frames are about 3.02 s, just past the marker.
    world.Frames(61);  // past the signal at 3 s
    EXPECT_TRUE(world.Active("/Prop"));

    // 371 played frames are about 6.18 s: the second shot began at 6 s and its linear blend of 1 s
    // is still running, so ActiveBlend can be read.
    world.Frames(190);  // past 6 s
    EXPECT_FALSE(world.Active("/Cutscene/Wide"));
    EXPECT_TRUE(world.Active("/Cutscene/Close"));
    EXPECT_EQ(BrainOf(world).ActiveBlend(),
              engine::CameraBlendDefinition(engine::CameraBlendDefinition::Style::Linear, 1.0f));
    // 401 played frames are about 6.68 s, after the 0.2 s fade into Wave that began at 6 s.
    world.Frames(30);
    EXPECT_TRUE(WalkerOf(world).GetCurrentStateInfo().IsName("Wave"));
    EXPECT_TRUE(director.isPlaying());

    // Six more seconds bring the count to 761 played frames, about 12.7 s, past the end at 12 s.
    // The director then stops by itself and its time returns to 0.
    world.Frames(6 * 60);
    EXPECT_FALSE(director.isPlaying());
    EXPECT_DOUBLE_EQ(director.time(), 0.0);
    EXPECT_FALSE(world.Find("/Cutscene")->activeSelf()) << "the activation track hides its own hierarchy at the end";
    // activeSelf is read because Close lies inside the hidden cutscene and would count as inactive
    // in the hierarchy in any case.
    EXPECT_FALSE(world.Find("/Cutscene/Close")->activeSelf()) << "the last shot is turned off";
    // While shots play, the camera track puts their blends into the brain's default blend, so the
    // earlier value has to be put back at the end.
    EXPECT_EQ(BrainOf(world).m_DefaultBlend,
              engine::CameraBlendDefinition(engine::CameraBlendDefinition::Style::EaseInOut, 2.0f))
        << "the brain's own default blend is back";
    EXPECT_TRUE(world.log->lines.empty());
}

TEST(PlayableDirector, SetTimeJumpsToTheStateOfTheNewTimeAndPlaysTheRest)
{
    TimelineWorld world;
    world.WriteTimeline("Opening", kOpening);
    ASSERT_TRUE(world.LoadCutscene("Opening")) << world.lastError;
    engine::PlayableDirector& director = world.Director();
    director.Play();
    world.Frames(60);

    // Jumps from about 1 s over the signal at 3 s, the last key at 4 s and the change of shot and
    // state at 6 s. States, shots and positions follow the new time; signals between the two times
    // are left out.
    director.SetTime(11.9);
    EXPECT_DOUBLE_EQ(director.time(), 11.9);
    world.Frames(1);
    EXPECT_TRUE(world.Active("/Cutscene/Close")) << "the shot of the new time is live at once";
    EXPECT_TRUE(WalkerOf(world).GetCurrentStateInfo().IsName("Wave")) << "a jump switches states without a fade";
    EXPECT_FALSE(world.Active("/Prop")) << "a signal jumped over does not fire";
    EXPECT_FLOAT_EQ(world.Find("/Walker")->transform().position().x, 8.0f);

    // Five frames since the jump make about 11.98 s, still short of 12; the three after them reach
    // about 12.03 s and end the cutscene.
    world.Frames(4);
    EXPECT_TRUE(director.isPlaying()) << "the last 0.1 s still plays";
    EXPECT_TRUE(world.Find("/Cutscene")->activeSelf());
    world.Frames(3);
    EXPECT_FALSE(director.isPlaying());
    EXPECT_FALSE(world.Find("/Cutscene")->activeSelf());
}

TEST(PlayableDirector, OutputsAreReadInOrderAndRebindOnlyToWhatFitsTheTrack)
{
    TimelineWorld world;
    world.WriteTimeline("Opening", kOpening);
    ASSERT_TRUE(world.LoadCutscene("Opening")) << world.lastError;
    engine::GameObject& stand = world.engine.CreateGameObject("Stand-in");
    auto& standIn = stand.AddComponent<engine::Animator>();
    standIn.controller = "Walker";
    engine::PlayableDirector& director = world.Director();

    // One output for each track, in the order of the JSON: 0 Cutscene, 1 Player, 2 Camera, 3
    // Signals.
    ASSERT_EQ(director.outputCount(), 4);
    EXPECT_EQ(director.outputStream(1), "Player");
    EXPECT_EQ(director.outputKind(2), engine::TimelineTrackKind::Camera);
    EXPECT_EQ(director.GetGenericBinding(1), &WalkerOf(world)) << "the authored binding";

    EXPECT_FALSE(director.SetGenericBinding(1, world.Find("/Prop"))) << "an object without an animator";
    EXPECT_EQ(director.GetGenericBinding(1), &WalkerOf(world));
    ASSERT_EQ(world.log->lines.size(), 1u);
    EXPECT_NE(world.log->lines[0].text.find("output \"Player\""), std::string::npos) << world.log->lines[0].text;

    EXPECT_TRUE(director.SetGenericBinding(1, &stand));
    EXPECT_EQ(director.GetGenericBinding(1), &standIn) << "an object stands for its animator";
    director.Play();
    world.Frames(60);
    // 1 s into a walk of 8 units in 4 s gives x 2.
    EXPECT_NEAR(stand.transform().position().x, 2.0f, 0.05f);
    EXPECT_FLOAT_EQ(world.Find("/Walker")->transform().position().x, 0.0f) << "the authored walker is left alone";
}

TEST(PlayableDirector, HidingItsObjectStopsItWhereItIs)
{
    TimelineWorld world;
    world.WriteTimeline("Opening", kOpening);
    ASSERT_TRUE(world.LoadCutscene("Opening")) << world.lastError;
    engine::PlayableDirector& director = world.Director();
    director.Play();
    world.Frames(30);
    // The effect must be there at once: no frame runs between hiding the object and the checks
    // that follow.
    world.Find("/Cutscene")->SetActive(false);
    EXPECT_FALSE(director.isPlaying());
    EXPECT_EQ(BrainOf(world).m_DefaultBlend,
              engine::CameraBlendDefinition(engine::CameraBlendDefinition::Style::EaseInOut, 2.0f));
    EXPECT_FALSE(world.Find("/Cutscene/Wide")->activeSelf()) << "the live shot is switched off";
    world.Find("/Cutscene")->SetActive(true);
    world.Frames(1);
    EXPECT_EQ(BrainOf(world).ActiveVirtualCamera(), world.Find("/Gameplay Camera")->GetComponent<engine::VirtualCamera>())
        << "shown again, the stopped cutscene's shot does not hold the view";
    // 4 s would carry a running director past the signal at 3 s, even from the start.
    world.Frames(240);
    EXPECT_FALSE(world.Active("/Prop")) << "a stopped director fires no more signals";
}

// Two camera tracks on one brain: the second saves the blend the first one set, so the brain's own
// blend comes back only when they are put back in the reverse order of their saving.
TEST(PlayableDirector, TwoCameraTracksOnOneBrainGiveItsOwnBlendBack)
{
    TimelineWorld world;
    world.WriteTimeline("Two", R"({"duration": 3, "tracks": [
      {"kind": "Camera", "stream": "Camera", "binding": "/Main Camera", "shots": [
        {"start": 0, "end": 3, "camera": "Wide", "blend": {"style": "Linear", "time": 1}}]},
      {"kind": "Camera", "stream": "Inserts", "binding": "/Main Camera", "shots": [
        {"start": 1, "end": 3, "camera": "Close", "blend": {"style": "Cut"}}]}]})");
    ASSERT_TRUE(world.LoadCutscene("Two")) << world.lastError;
    const engine::CameraBlendDefinition own = BrainOf(world).m_DefaultBlend;
    // 90 frames are 1.5 s, when both shots are live and each track has saved a blend: the first
    // the brain's own, the second the first track's Linear. Giving them back in the order of
    // saving would leave Linear behind. 200 frames pass the end at 3 s, so there Stop meets a
    // director that has already finished. Both rounds use one world, so the second also starts
    // from what the first gave back.
    for (bool stopHalfway : {true, false}) {
        world.Director().Play();
        world.Frames(stopHalfway ? 90 : 200);
        world.Director().Stop();
        EXPECT_EQ(BrainOf(world).m_DefaultBlend, own) << (stopHalfway ? "stopped halfway" : "played to the end");
    }
}

struct BadTimeline {
    const char* name;
    std::string json;
    std::string place;  // what the one error line must name after the file
};

// `inner` inside `depth` lists, e.g. [[[1]]].
std::string Nested(int depth, const std::string& inner = "1")
{
    return std::string(static_cast<std::size_t>(depth), '[') + inner + std::string(static_cast<std::size_t>(depth), ']');
}

class PlayableDirectorBadAsset : public ::testing::TestWithParam<BadTimeline> {};

TEST_P(PlayableDirectorBadAsset, WritesOneErrorNamingFileAndPlaceAndStaysInert)
{
    TimelineWorld world;
    world.WriteTimeline("Bad", GetParam().json);
    // Loading still succeeds with a bad timeline, so the fault has to be seen on the director and
    // in the log.
    ASSERT_TRUE(world.LoadCutscene("Bad")) << "a bad timeline does not stop the scene: " << world.lastError;
    engine::PlayableDirector& director = world.Director();
    // Playing and running frames must neither start anything nor repeat the error, as exactly one
    // line is expected below.
    director.Play();
    world.Frames(5);

    EXPECT_FALSE(director.isPlaying());
    EXPECT_TRUE(director.inert());
    EXPECT_EQ(director.outputCount(), 0);
    EXPECT_EQ(director.duration(), 0.0);
    ASSERT_EQ(world.log->lines.size(), 1u);
    const std::string& line = world.log->lines[0].text;
    EXPECT_NE(line.find("timelines/Bad.timeline.json: " + GetParam().place), std::string::npos) << line;
}

// The place is a path into the JSON counted from 0, so MissingObject puts a valid track first and
// expects tracks[1]. 1e300 fits a double but not a float, whose largest value is about 3.4e38. The
// deep cases put 100000 nested lists in three different spots; a parser that calls itself for each
// level could run out of stack there, so the depth is refused for the document as a whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayableDirectorBadAsset,
    ::testing::Values(
        BadTimeline{"NotJson", "{\"duration\": 3,", "(document): not valid JSON"},
        BadTimeline{"NoDuration", R"({"tracks": []})", "duration:"},
        BadTimeline{"UnknownKind", R"({"duration": 3, "tracks": [{"kind": "Audio", "stream": "Music"}]})",
                    "tracks[0].kind: unknown track kind \"Audio\""},
        BadTimeline{"TimeOutsideTheTimeline",
                    R"({"duration": 3, "tracks": [{"kind": "Signal", "stream": "S", "markers": [{"at": 4, "signal": "Call"}]}]})",
                    "tracks[0].markers[0].at: outside"},
        BadTimeline{"KeysOutOfOrder",
                    R"({"duration": 3, "tracks": [{"kind": "Animation", "stream": "Player", "keys": [{"at": 2}, {"at": 1}]}]})",
                    "tracks[0].keys[1]: out of time order"},
        BadTimeline{"PositionBeyondAFloat",
                    R"({"duration": 3, "tracks": [{"kind": "Animation", "stream": "Player", "keys": [{"at": 0, "position": [1e300, 0, 0]}]}]})",
                    "tracks[0].keys[0].position: expected [x, y, z]"},
        BadTimeline{"ListOfAnotherKind",
                    R"({"duration": 3, "tracks": [{"kind": "Activation", "stream": "A", "shots": []}]})",
                    "tracks[0]: \"shots\" does not belong on a Activation track"},
        BadTimeline{"MissingObject",
                    R"({"duration": 3, "tracks": [{"kind": "Activation", "stream": "A", "binding": "."},
                                                  {"kind": "Activation", "stream": "B", "binding": "/Nowhere"}]})",
                    "tracks[1].binding: no object \"/Nowhere\""},
        BadTimeline{"ShotWithoutCamera",
                    R"({"duration": 3, "tracks": [{"kind": "Camera", "stream": "Camera", "shots": [
                        {"start": 0, "end": 3, "camera": "Signals"}]}]})",
                    "tracks[0].shots[0].camera: \"Signals\" has no virtual camera"},
        BadTimeline{"ShotWithAnEmptyCameraPath",
                    R"({"duration": 3, "tracks": [{"kind": "Camera", "stream": "Camera", "shots": [
                        {"start": 0, "end": 3, "camera": ""}]}]})",
                    "tracks[0].shots[0].camera: expected the path of a virtual camera, got an empty text"},
        BadTimeline{"TracksNestedDeep", R"({"duration": 3, "tracks": )" + Nested(100000) + "}",
                    "(document): nested deeper than"},
        BadTimeline{"DurationNestedDeep", R"({"duration": )" + Nested(100000) + R"(, "tracks": []})",
                    "(document): nested deeper than"},
        BadTimeline{"SpanNestedDeep",
                    R"({"duration": 3, "tracks": [{"kind": "Activation", "stream": "A", "spans": [)" +
                        Nested(100000) + "]}]}",
                    "(document): nested deeper than"},
        BadTimeline{"BindingWithoutAnimator",
                    R"({"duration": 3, "tracks": [{"kind": "Animation", "stream": "Player", "binding": "/Prop"}]})",
                    "tracks[0].binding: \"/Prop\" has no Animator"}),
    [](const ::testing::TestParamInfo<BadTimeline>& info) { return std::string(info.param.name); });

}  // namespace
