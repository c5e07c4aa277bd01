/*
 * Drives tween components on small widgets and checks the alpha, scale or position they write
 * after a known number of frames. A test sets a tween's fields, starts it with Restart or by id,
 * and lets the tween system move it as frames of 1/60 s pass. The cases cover game time and real
 * time, addressing tweens by id, completion events, loops, delays, inactive objects, automatic
 * start and setup from a scene file.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/support/TestWorld.h"

namespace {

// A widget with a fade tween and a scale tween sharing one object, as a dialogue box carries its
// "IsOpen" and "IsClose" tweens.
class TweenWorld : public TestWorld {
public:
    TweenWorld() { engine.AddSystem<engine::TweenSystem>(); }

    // Alpha starts at 0, so a fade to 1 without an explicit start value shows its progress
    // directly as the alpha.
    engine::GameObject& Widget()
    {
        engine::GameObject& box = engine.CreateGameObject("Box");
        box.AddComponent<engine::CanvasGroup>().alpha = 0.0f;
        return box;
    }
    // Tests that leave duration unset rely on the component's default; their frame counts fit a
    // duration of 1 s.
    static engine::TweenAnimation& AddTween(engine::GameObject& object, const std::string& id, engine::TweenType type)
    {
        auto& tween = object.AddComponent<engine::TweenAnimation>();
        tween.id = id;
        tween.animationType = type;
        // With linear easing the value is proportional to elapsed time, so the expected numbers
        // can be worked out by hand.
        tween.easeType = engine::Ease::Linear;
        // Nothing moves until a test starts it, so frames are counted from that call.
        tween.autoPlay = false;
        return tween;
    }
    static float Alpha(engine::GameObject& object) { return object.GetComponent<engine::CanvasGroup>()->alpha; }
};

TEST(TweenAnimation, FadeMovesTheGroupAlphaOverItsDurationInGameTime)
{
    TweenWorld world;
    engine::GameObject& box = world.Widget();
    auto& fade = TweenWorld::AddTween(box, "IsOpen", engine::TweenType::Fade);
    fade.endValueFloat = 1.0f;
    fade.duration = 1.0f;
    int completions = 0;
    fade.onComplete.AddListener([&] { ++completions; });
    fade.Restart();
    // 30 of the 60 frames give an alpha of 30 / 60 = 0.5.
    world.Frames(30);
    EXPECT_NEAR(TweenWorld::Alpha(box), 0.5f, 0.02f);
    world.engine.time.timeScale = 0.0f;
    world.Frames(30);
    EXPECT_NEAR(TweenWorld::Alpha(box), 0.5f, 0.02f) << "a paused game holds a game-time tween";
    world.engine.time.timeScale = 1.0f;
    // 30 + 31 = 61 unpaused frames, one more than the 1 s duration needs, so rounding in the
    // summed time cannot leave the tween just short.
    world.Frames(31);
    EXPECT_FLOAT_EQ(TweenWorld::Alpha(box), 1.0f);
    EXPECT_TRUE(fade.isComplete());
    EXPECT_EQ(completions, 1);
}

TEST(TweenAnimation, RealTimeTweenMovesWhileTheGameIsPaused)
{
    TweenWorld world;
    engine::GameObject& box = world.Widget();
    auto& fade = TweenWorld::AddTween(box, "Open", engine::TweenType::Fade);
    fade.endValueFloat = 1.0f;
    // Scaled time stands still in this test, so only unscaled time can bring the tween to its end.
    fade.ignoreTimeScale = true;
    world.engine.time.timeScale = 0.0f;
    fade.Restart();
    world.Frames(61);
    EXPECT_TRUE(fade.isComplete());
}

TEST(TweenAnimation, RestartByIdRestartsOnlyThatIdOnTheObject)
{
    TweenWorld world;
    engine::GameObject& box = world.Widget();
    auto& open = TweenWorld::AddTween(box, "IsOpen", engine::TweenType::Scale);
    // The explicit start value makes the outcome independent of the scale the object has when the
    // tween is restarted.
    open.useFrom = true;
    open.fromValueV3 = engine::Vector3(0.0f);
    open.endValueV3 = engine::Vector3(1.0f);
    auto& close = TweenWorld::AddTween(box, "IsClose", engine::TweenType::Scale);
    close.useFrom = true;
    close.fromValueV3 = engine::Vector3(1.0f);
    close.endValueV3 = engine::Vector3(0.0f);
    engine::GameObject& other = world.Widget();
    auto& elsewhere = TweenWorld::AddTween(other, "IsOpen", engine::TweenType::Fade);

    close.DORestartById("IsOpen");  // any tween of the object stands for all of them
    EXPECT_TRUE(open.isPlaying());
    EXPECT_FALSE(close.isPlaying());
    EXPECT_FALSE(elsewhere.isPlaying()) << "another object's tween with the same id";
    // Checked before any frame passes: the start value is written by the restart itself, not by
    // the next update.
    EXPECT_FLOAT_EQ(box.transform().localScale->x, 0.0f) << "a restart puts the start value back at once";
    world.Frames(61);
    EXPECT_FLOAT_EQ(box.transform().localScale->x, 1.0f);

    // The roles are swapped: the finished tween forwards the call, and the closing tween is
    // halfway from 1 to 0 after 30 frames.
    open.DORestartById("IsClose");
    world.Frames(30);
    EXPECT_NEAR(box.transform().localScale->x, 0.5f, 0.02f);
}

TEST(TweenAnimation, CompleteJumpsRunningTweensToTheirEndAndFiresOnce)
{
    TweenWorld world;
    engine::GameObject& box = world.Widget();
    auto& fade = TweenWorld::AddTween(box, "IsOpen", engine::TweenType::Fade);
    fade.endValueFloat = 1.0f;
    // This tween is never started. It shares the object so that DOComplete has a tween it must
    // skip.
    auto& idle = TweenWorld::AddTween(box, "IsClose", engine::TweenType::Move);
    idle.endValueV3 = engine::Vector3(5.0f, 0.0f, 0.0f);
    int completions = 0;
    fade.onComplete.AddListener([&] { ++completions; });
    int idleCompletions = 0;
    idle.onComplete.AddListener([&] { ++idleCompletions; });
    fade.Restart();
    world.Frames(5);

    // The call is made on the idle tween, yet it completes the running fade, since it reaches the
    // tweens of the whole object. After 5 frames the alpha was only about 0.08, so 1 can only come
    // from the jump.
    idle.DOComplete();
    EXPECT_FLOAT_EQ(TweenWorld::Alpha(box), 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(idleCompletions, 0) << "a tween that is not running is left alone";
    EXPECT_FLOAT_EQ(box.transform().localPosition->x, 0.0f);
    // Completing a finished tween again must not raise onComplete a second time, neither at once
    // nor in the following frames.
    fade.Complete();
    world.Frames(5);
    EXPECT_EQ(completions, 1);
    // Once nothing runs, the system's list is empty; the idle tween is not in it either.
    EXPECT_EQ(world.engine.GetSystem<engine::TweenSystem>()->listedCount(), 0);
}

// One loop lasts 60 frames, and the alpha is read after the given number of frames from the
// restart.
struct LoopCase {
    engine::TweenLoop loopType;
    int loops;
    int frames;
    float expected;  // alpha
};

class TweenLoops : public ::testing::TestWithParam<LoopCase> {};

TEST_P(TweenLoops, LoopsEndWhereTheirKindSays)
{
    const LoopCase c = GetParam();
    TweenWorld world;
    engine::GameObject& box = world.Widget();
    auto& fade = TweenWorld::AddTween(box, "Pulse", engine::TweenType::Fade);
    fade.endValueFloat = 1.0f;
    fade.loops = c.loops;
    fade.loopType = c.loopType;
    fade.Restart();
    world.Frames(c.frames);
    EXPECT_NEAR(TweenWorld::Alpha(box), c.expected, 0.02f);
}

// At 90 frames, 1.5 loops, both kinds show 0.5: Restart is on its way up again and Yoyo on its way
// down. Three yoyo loops end at 180 frames on an upward pass, so the alpha still rests at 1 after
// 200. With -1 the tween goes on without end: 615 frames are 10.25 loops, a quarter into the
// eleventh.
INSTANTIATE_TEST_SUITE_P(Kinds, TweenLoops,
                         ::testing::Values(LoopCase{engine::TweenLoop::Restart, 2, 90, 0.5f},  // half of loop 2
                                           LoopCase{engine::TweenLoop::Yoyo, 2, 90, 0.5f},     // on its way back
                                           LoopCase{engine::TweenLoop::Yoyo, 2, 121, 0.0f},    // even yoyo ends at start
                                           LoopCase{engine::TweenLoop::Yoyo, 3, 200, 1.0f},
                                           LoopCase{engine::TweenLoop::Restart, -1, 615, 0.25f}));

TEST(TweenAnimation, DelayWaitsAfterEveryRestart)
{
    TweenWorld world;
    engine::GameObject& box = world.Widget();
    auto& fade = TweenWorld::AddTween(box, "Open", engine::TweenType::Fade);
    fade.endValueFloat = 1.0f;
    fade.delay = 0.5f;
    fade.Restart();
    // 29 frames are about 0.48 s, still inside the 0.5 s delay.
    world.Frames(29);
    EXPECT_FLOAT_EQ(TweenWorld::Alpha(box), 0.0f);
    // 60 frames make 1 s; less the 0.5 s delay, half of the fade has run.
    world.Frames(31);
    EXPECT_NEAR(TweenWorld::Alpha(box), 0.5f, 0.02f);
    // The restart puts the alpha back to 0, not to the 0.5 it had reached, and the full delay
    // counts again.
    fade.Restart();
    world.Frames(29);
    EXPECT_FLOAT_EQ(TweenWorld::Alpha(box), 0.0f);
}

TEST(TweenAnimation, InactiveObjectHoldsItsTweenUntilActiveAgain)
{
    TweenWorld world;
    engine::GameObject& box = world.Widget();
    auto& fade = TweenWorld::AddTween(box, "Open", engine::TweenType::Fade);
    fade.endValueFloat = 1.0f;
    fade.Restart();
    world.Frames(30);
    // The 60 hidden frames do not count. Afterwards 30 + 31 = 61 active frames complete the fade.
    box.SetActive(false);
    world.Frames(60);
    EXPECT_NEAR(TweenWorld::Alpha(box), 0.5f, 0.02f);
    box.SetActive(true);
    world.Frames(31);
    EXPECT_TRUE(fade.isComplete());
}

TEST(TweenAnimation, AutoPlayStartsAtStartUnlessToldOtherwiseFirst)
{
    TweenWorld world;
    engine::GameObject& box = world.Widget();
    auto& automatic = TweenWorld::AddTween(box, "A", engine::TweenType::Scale);
    automatic.autoPlay = true;
    automatic.endValueV3 = engine::Vector3(2.0f);
    auto& told = TweenWorld::AddTween(box, "B", engine::TweenType::Move);
    told.autoPlay = true;
    told.endValueV3 = engine::Vector3(3.0f);
    // Rewind comes before the first frame, when automatic play would begin, and that explicit call
    // takes precedence over autoPlay.
    told.Rewind();
    world.Frames(1);
    EXPECT_TRUE(automatic.isPlaying());
    EXPECT_FALSE(told.isPlaying());
}

TEST(TweenAnimation, FadeWithoutAGroupOrImageSaysSoOnceAndDoesNothing)
{
    TweenWorld world;
    engine::GameObject& bare = world.engine.CreateGameObject("Bare");
    auto& fade = TweenWorld::AddTween(bare, "Open", engine::TweenType::Fade);
    fade.Restart();
    // The second request fails for the same reason, but the message must still appear only once.
    fade.DORestartById("Open");
    world.Frames(3);
    EXPECT_FALSE(fade.isPlaying());
    EXPECT_EQ(world.log->Count("TweenAnimation \"Bare\" (id \"Open\"): a Fade tween needs a CanvasGroup or an Image on its object"), 1);
}

TEST(TweenAnimation, SceneFileNamesTweensAndTheirOperations)
{
    TweenWorld world;
    ASSERT_TRUE(world.Load("Tweens", R"({"objects": [
      {"name": "Hint", "components": [
        {"type": "CanvasGroup", "fields": {"alpha": 0}},
        {"type": "TweenAnimation", "fields": {"id": "Open", "animationType": "Fade", "endValueFloat": 1,
          "duration": 0.5, "easeType": "InOutSine", "autoPlay": false, "loopType": "Yoyo"}}]},
      {"name": "Button", "components": [{"type": "Button", "fields": {"onClick": [
        {"target": "/Hint", "component": "TweenAnimation", "call": "DORestartById", "arg": "Open"}]}}]}
    ]})")) << world.lastError;
    // A frame passes first, so a tween that ignored "autoPlay": false would already be playing at
    // the check.
    world.Frames(1);
    auto* tween = world.Find("/Hint")->GetComponent<engine::TweenAnimation>();
    EXPECT_FALSE(tween->isPlaying());
    // The press runs the onClick entry from the scene file, which finds the component by type name
    // and passes "Open" as the id.
    world.Find("/Button")->GetComponent<engine::Button>()->Press();
    // 0.5 s is 30 frames. InOutSine changes only the way there, so the end value is still exactly
    // 1.
    world.Frames(31);
    EXPECT_FLOAT_EQ(world.Find("/Hint")->GetComponent<engine::CanvasGroup>()->alpha, 1.0f);
}

}  // namespace
