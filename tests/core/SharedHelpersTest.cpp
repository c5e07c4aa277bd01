/*
 * Exercises the small helpers shared by the core code: damping, turning and nearest-object maths,
 * a value range, singletons, screen fades and the scene toggles. The maths is called directly,
 * while fades and blends are started in a loaded scene and then stepped with Frames. A frame lasts
 * 1/60 s, so frame counts stand for durations, scaled by timeScale where game time matters. The
 * tests build a new world wherever they need one, because components and log lines belong to it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/FadeCall.h"
#include "core/Fading.h"
#include "core/InstaceManager.h"
#include "core/KestMethods.h"
#include "core/MinMax.h"
#include "core/Singleton.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraSystem.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/core/CoreWorld.h"

using engine::Quat;
using engine::Vector3;
using Kest::KestMethods;

TEST(KestMethods, DampIsAnExponentialApproachClampedToItsEnds)
{
    struct Case {
        float speed, dt, expected;
    };
    // The fraction covered is 1 - exp(-speed * dt), kept between 0 and 1. Speed 1 for one second
    // goes 63% of the way, to about 6.32; speed -1 gives 1 - e, about -1.72, and is held at the
    // start.
    const Case cases[] = {{5, 0, 0}, {1e6f, 1, 10}, {1, 1, 10 * (1 - std::exp(-1.0f))}, {-1, 1, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(KestMethods::Damp(0.0f, 10.0f, c.speed, c.dt), c.expected, 1e-4f) << c.speed << " " << c.dt;
    const Vector3 v = KestMethods::Damp(Vector3(0), Vector3(0, 4, 0), 1e6f, 1.0f);
    EXPECT_FLOAT_EQ(v.y, 4.0f);
    // With no time elapsed the fraction is 0, so the rotation overload must return its first
    // argument.
    const auto q = KestMethods::Damp(Quat::identity, Quat::Euler(0, 90, 0), 3.0f, 0.0f);
    EXPECT_NEAR(Quat::Angle(q, Quat::identity), 0.0f, 1e-3f);
}

TEST(KestMethods, LookAtTurnsAboutTheVerticalOnly)
{
    CoreWorld world;
    engine::Transform& t = world.engine.CreateGameObject("T").transform();
    // Starts with pitch and roll so the test can see that they are cleared, not merely left alone.
    t.setRotation(Quat::Euler(30, 0, 10));
    // The height is ignored: from the origin the flat direction is +x, a yaw of 90. Looking
    // straight at the point would also pitch up by about 79 degrees.
    KestMethods::LookAt({10, 50, 0}, t);  // far above and to the right
    const Vector3 e = t.eulerAngles();
    EXPECT_NEAR(e.x, 0.0f, 1e-3f);
    EXPECT_NEAR(e.z, 0.0f, 1e-3f);
    EXPECT_NEAR(e.y, 90.0f, 1e-3f);

    t.setRotation(Quat::identity);
    // An immediate turn would give a yaw of 270 here, so a result of 0 shows that the damped form
    // was used.
    KestMethods::LookAt({-10, 0, 0}, t, 1.0f, 0.0f);  // no time: no turn
    EXPECT_NEAR(t.eulerAngles().y, 0.0f, 1e-3f);
}

TEST(KestMethods, ClosestKeepsTheEarlierOfEqualDistancesAndEmptyIsNone)
{
    CoreWorld world;
    auto& a = world.engine.CreateGameObject("A").transform();
    auto& b = world.engine.CreateGameObject("B").transform();
    auto& c = world.engine.CreateGameObject("C").transform();
    // A and B are both 2 from the origin and C is 5 away, so only list order can decide between A
    // and B.
    a.setPosition({2, 0, 0});
    b.setPosition({-2, 0, 0});
    c.setPosition({5, 0, 0});
    // C comes first so that a nearer entry has to replace it. The next check swaps A and B, which
    // rules out a fixed preference for either one.
    EXPECT_EQ(KestMethods::GetClosestTranfrom({&c, &a, &b}, Vector3(0)), &a);
    EXPECT_EQ(KestMethods::GetClosestTranfrom({&c, &b, &a}, Vector3(0)), &b);
    EXPECT_EQ(KestMethods::GetClosestTranfrom(std::vector<engine::Transform*>{}, Vector3(0)), nullptr);
    // A true condition selects the first of the two values.
    EXPECT_EQ(KestMethods::BoolCondition(true, 1.5f, 2.5f), 1.5f);
}

TEST(MinMax, RandomValuesStayInRangeAndClampClamps)
{
    engine::Random random(3);
    const MinMax range(2, 5);
    // Both ends are allowed results; 500 draws give a value outside the range a fair chance to
    // appear.
    for (int i = 0; i < 500; ++i) {
        const float v = range.RandomValue(random);
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 5.0f);
    }
    EXPECT_FLOAT_EQ(range.Clamp(9), 5);
    EXPECT_FLOAT_EQ(range.Clamp(-1), 2);
}

namespace {
// The singleton tests use separate types, so Store's refusal to be created again after its
// destruction does not touch the others.
class Store : public Singleton<Store> {
public:
    static void describe(engine::TypeBuilder<Store>&) {}
};
class Ledger : public Singleton<Ledger> {
public:
    static void describe(engine::TypeBuilder<Ledger>&) {}
};
// Reads its own Instance while it wakes, as a singleton that sets itself up from Awake does.
class Registrar : public Singleton<Registrar> {
public:
    // Stays null if Awake never ran, which the comparison with the created object would reveal.
    Registrar* seenInAwake = nullptr;
    // This call comes while the outer Instance is still creating the object, so it has to return
    // the component being woken: creating another would recurse, and waiting for the outer call
    // would never end.
    void Awake() override { seenInAwake = Instance(engine()); }
    static void describe(engine::TypeBuilder<Registrar>&) {}
};
}  // namespace

TEST(Singleton, ATypeThatReadsItsInstanceWhileWakingFindsItselfInsteadOfHanging)
{
    CoreWorld world;
    Registrar* made = Registrar::Instance(world.engine);  // hung here while the lock was not re-entrant
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->seenInAwake, made);
    EXPECT_EQ(Registrar::Instance(world.engine), made);
    std::vector<Registrar*> all;
    // A second object made by the nested call would show up here even if both calls returned the
    // same pointer.
    world.engine.FindObjectsOfType(all, true);
    EXPECT_EQ(all.size(), 1u);
    EXPECT_TRUE(made->gameObject().scene().isPersistent());
}

TEST(Singleton, CreatesOnDemandThenRefusesOnceDestroyed)
{
    CoreWorld world;
    Store* made = Store::Instance(world.engine);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "~" + Store::FullTypeName());
    EXPECT_TRUE(made->gameObject().scene().isPersistent());
    // rfind with position 0 matches only at the beginning, so this tests for a prefix of the
    // latest log line.
    EXPECT_EQ(world.log->lines.back().text.rfind("[Singleton] An instance of ", 0), 0u);
    EXPECT_EQ(Store::Instance(world.engine), made);

    // Destroys at once, so the next call meets a singleton that is already gone without a frame in
    // between.
    world.engine.DestroyImmediate(made->gameObject());
    // Drops the creation message, so that the count below covers only the refused calls.
    world.log->Clear();
    // Asks twice because the refusal lasts and warns on each request; a warning given once would
    // leave the count at 1.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Store::Instance(world.engine), nullptr);
    const std::string warning = "[Singleton] Instance '" + Store::FullTypeName() +
                                "' already destroyed on application quit. Won't create again - returning null.";
    EXPECT_EQ(world.log->Count(warning), 2);
}

TEST(Singleton, FindsOneInTheSceneAndComplainsAboutTwo)
{
    CoreWorld world;
    // Both exist before Instance is first called, so it has to search the scene. It reports the
    // duplicate but still returns the first one found.
    world.engine.CreateGameObject("First").AddComponent<Ledger>();
    world.engine.CreateGameObject("Second").AddComponent<Ledger>();
    EXPECT_EQ(Ledger::Instance(world.engine), world.Find("/First")->GetComponent<Ledger>());
    EXPECT_TRUE(world.log->Contains("[Singleton] Something went really wrong  - there should never be more than 1 "
                                    "singleton! Reopenning the scene might fix it."));
}

namespace {

// Holds a scene with a fader and a hidden overlay, and counts OnFadeEnd so that a fade that ends
// twice, or never, can be told from one that ends once.
struct FadeFixture : ::testing::Test {
    CoreWorld world;
    engine::CanvasGroup* overlay = nullptr;
    Kest::Fading* fader = nullptr;
    int ends = 0;

    // Called by the tests instead of SetUp because the FadeCall fields differ between them. The
    // scene has no game manager, so the fader is told to initialise by itself.
    void Load(const char* fadeCallFields)
    {
        const std::string scene = std::string(R"({"objects": [
          {"name": "Fader", "components": [{"type": "Kest::Fading", "fields": {"InitFromGameManager": false, "Fader": {"ref": "/Overlay"}}},
                                            {"type": "Kest::FadeCall", "fields": )") +
                                  fadeCallFields + R"(}]},
          {"name": "Overlay", "active": false, "components": [{"type": "CanvasGroup"}]}]})";
        ASSERT_TRUE(world.Load("Fade", scene)) << world.lastError;
        overlay = world.Find("/Overlay")->GetComponent<engine::CanvasGroup>();
        fader = Kest::Fading::Instance(world.engine);
        // The listener captures the fixture, which is valid because the world is a member of it
        // and goes away with it.
        fader->OnFadeEnd.AddListener([this] { ++ends; });
    }
};

}  // namespace

TEST_F(FadeFixture, FadeInWithNoWaitReachesFullOpacityAfterOneOverSpeedSeconds)
{
    Load(R"({"Mode": "FadeIn", "Speed": 2, "wait": 0})");
    // The overlay must be shown, transparent and blocking input before any frame has run, so
    // nothing can be clicked in between.
    world.Find("/Fader")->GetComponent<Kest::FadeCall>()->Fade();
    EXPECT_TRUE(overlay->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(overlay->alpha, 0.0f);
    EXPECT_TRUE(overlay->blocksRaycasts);
    world.Frames(25);  // 0.42 s: still on its way
    EXPECT_GT(overlay->alpha, 0.6f);
    EXPECT_LT(overlay->alpha, 1.0f);
    // At speed 2 the fade takes 0.5 s, or 30 frames. The 25 frames before gave about 0.83; these
    // bring the total to 35, after which input is let through again.
    world.Frames(10);
    EXPECT_FLOAT_EQ(overlay->alpha, 1.0f);
    EXPECT_FALSE(overlay->blocksRaycasts);
    // Further frames after the end, to show that the end event is not raised again.
    world.Frames(30);
    EXPECT_EQ(ends, 1);
}

TEST_F(FadeFixture, ASecondFadeInTheSameFrameIsTheOnlyOneLeft)
{
    Load(R"({"Mode": "FadeOut", "Speed": 1, "wait": 0})");
    // Both fades are started directly, so the Speed in the scene plays no part. Alone, this one
    // would need 60 frames to reach opacity 1.
    fader->DoFading(Kest::FadingMode::FadeIn, 1.0f, 0.0f);
    fader->DoFading(Kest::FadingMode::FadeOut, 4.0f, 0.0f);
    // The second fade takes 1/4 s, or 15 frames, so the overlay is clear by now. If the first were
    // still running it would be adding opacity.
    world.Frames(20);
    EXPECT_FLOAT_EQ(overlay->alpha, 0.0f);
    // By 80 frames in total the first fade would have ended too, and the count would be 2.
    world.Frames(60);
    EXPECT_EQ(ends, 1);
}

TEST_F(FadeFixture, AFadeWaitsInGameTime)
{
    Load(R"({"Mode": "FadeOut", "Speed": 1, "wait": 1})");
    // Stopped before the fade is started, so no part of its wait can elapse.
    world.engine.time.timeScale = 0.0f;
    world.Find("/Fader")->GetComponent<Kest::FadeCall>()->Fade();
    world.Frames(120);
    EXPECT_FLOAT_EQ(overlay->alpha, 1.0f);  // paused: the wait never ends
    world.engine.time.timeScale = 1.0f;
    // The wait of 1 s and the fade of 1 s need 120 frames once time runs again; 150 leaves room to
    // spare.
    world.Frames(150);
    EXPECT_FLOAT_EQ(overlay->alpha, 0.0f);
    EXPECT_EQ(ends, 1);
}

TEST(Fading, InitialisesThroughTheGameManagerOrByItself)
{
    struct Case {
        bool initFromManager;
        bool withManager;
        bool expectFade;
    };
    // The fader must be initialised by the manager or by itself, as its flag says. The last row
    // has the flag set but no manager in the scene, so nothing may start the fade.
    const Case cases[] = {{true, true, true}, {false, false, true}, {true, false, false}};
    for (const Case& c : cases) {
        CoreWorld world;
        // The comma belongs to the fragment, so the array stays valid JSON when the manager is
        // left out.
        const std::string manager = c.withManager ? R"({"name": "GM", "components": [{"type": "Kest::GameManager"}]},)" : "";
        const std::string scene = R"({"objects": [)" + manager + R"(
          {"name": "Fader", "components": [{"type": "Kest::Fading", "fields": {"InitFromGameManager": )" +
                                  (c.initFromManager ? "true" : "false") + R"(, "FadeOutOnLoad": true, "Fader": {"ref": "/Overlay"}}}]},
          {"name": "Overlay", "components": [{"type": "CanvasGroup", "fields": {"alpha": 0.5}}]}]})";
        ASSERT_TRUE(world.Load("S", scene)) << world.lastError;
        world.Frames(1);
        // The overlay is loaded at 0.5. A fade-out that has begun sets it to 1, while a fader that
        // was not initialised leaves it as it was.
        const float alpha = world.Find("/Overlay")->GetComponent<engine::CanvasGroup>()->alpha;
        EXPECT_EQ(alpha == 1.0f, c.expectFade) << c.initFromManager << " " << c.withManager;
    }
}

TEST(InstaceManager, TogglesTheGameManagersObjectsAndReportsABadStickIndex)
{
    CoreWorld world;
    // The objects start in the opposite state to the one expected below, so a call that did
    // nothing would be caught.
    ASSERT_TRUE(world.Load("S", R"({"objects": [
      {"name": "GM", "components": [{"type": "Kest::GameManager", "fields": {
         "Player": {"ref": "/Bird"}, "deadRabbit": {"ref": "/Rabbit"}, "deadFox": {"ref": "/Fox"},
         "stick": [{"ref": "/Sticks/S0"}, {"ref": "/Sticks/S1"}]}}]},
      {"name": "Toggles", "components": [{"type": "Kest::InstaceManager", "fields": {"TimelineCavas": {"ref": "/Timeline"}}}]},
      {"name": "Bird", "components": [{"type": "Animator"}]},
      {"name": "Rabbit", "active": false}, {"name": "Fox"}, {"name": "Timeline", "active": false},
      {"name": "Sticks", "children": [{"name": "S0", "active": false}, {"name": "S1"}]}]})"))
        << world.lastError;
    auto* toggles = Kest::InstaceManager::Instance(world.engine);
    ASSERT_NE(toggles, nullptr);
    toggles->setPlayer(false);
    toggles->deadRabbit(true);
    toggles->deadfox(false);
    toggles->stick(0);
    toggles->stickOff(1);
    // Goes through the game manager although the timeline reference is held by the toggles, which
    // covers the path between the two.
    Kest::GameManager::Instance(world.engine)->TimelinecanvasStatus(true);
    EXPECT_FALSE(world.Find("/Bird")->activeSelf());
    EXPECT_TRUE(world.Find("/Rabbit")->activeSelf());
    EXPECT_FALSE(world.Find("/Fox")->activeSelf());
    EXPECT_TRUE(world.Find("/Sticks/S0")->activeSelf());
    EXPECT_FALSE(world.Find("/Sticks/S1")->activeSelf());
    EXPECT_TRUE(world.Find("/Timeline")->activeSelf());

    // The valid indices are 0 and 1. One past the end and one below zero must be logged, not used
    // to index the list.
    toggles->stick(2);
    toggles->stickOff(-1);
    EXPECT_EQ(world.log->Count("No stick at index 2 (the game manager has 2)"), 1);
    EXPECT_EQ(world.log->Count("No stick at index -1 (the game manager has 2)"), 1);
}

TEST(InstaceManager, CameraBlendCutsTheBrainsBlendForOneSecondOfGameTime)
{
    CoreWorld world;
    world.engine.AddSystem<engine::CameraSystem>();
    // The other camera is listed first and has a brain too, so taking the first brain found would
    // fail: the right one comes from the rig.
    ASSERT_TRUE(world.Load("S", R"({"objects": [
      {"name": "Toggles", "components": [{"type": "Kest::InstaceManager"}]},
      {"name": "Other Camera", "components": [{"type": "Camera"}, {"type": "CameraBrain"}]},
      {"name": "Main Camera", "components": [{"type": "Camera"}, {"type": "CameraBrain", "fields": {"m_DefaultBlend": {"style": "Linear", "time": 5}}}]},
      {"name": "Rig", "components": [{"type": "FakeRig", "fields": {"CameraBrain": {"ref": "/Main Camera"}}}]}]})"))
        << world.lastError;
    auto* brain = world.Find("/Main Camera")->GetComponent<engine::CameraBrain>();
    // Half speed separates game time from real time: after the first 90 frames 1.5 s have passed
    // in reality, but only 0.75 s in the game.
    world.engine.time.timeScale = 0.5f;
    Kest::InstaceManager::Instance(world.engine)->CameraBlend();
    // The cut applies at once, before any frame runs.
    EXPECT_FLOAT_EQ(brain->m_DefaultBlend.m_Time, 0.0f);
    world.Frames(90);  // 0.75 s of game time
    EXPECT_FLOAT_EQ(brain->m_DefaultBlend.m_Time, 0.0f);
    // Now 130 frames have run, about 1.08 s of game time, which is just past the one second of the
    // cut.
    world.Frames(40);
    // The time becomes 2, not the 5 loaded from the scene: a fixed value is set afterwards, and
    // only the style survives from before.
    EXPECT_FLOAT_EQ(brain->m_DefaultBlend.m_Time, 2.0f);
    EXPECT_EQ(brain->m_DefaultBlend.m_Style, engine::CameraBlendDefinition::Style::Linear);
}
