// The strike's look: while a prey or crow holds the game slowed, the picture desaturates and its
// edges darken, easing in and out on real time, and a low sound marks each slow-down.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "effects/EffectsComponents.h"
#include "effects/RadialBlur.h"
#include "effects/StrikeLook.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/ScreenMaterial.h"
#include "engine/scene/GameObject.h"
#include "tests/support/TestWorld.h"

namespace {

// The strike's grading pass, a radial blur with its material, a sound source and the look; two
// would-be holders of the game's speed.
struct StrikeWorld {
    TestWorld world;
    StrikeLook* look = nullptr;
    engine::AudioSource* audio = nullptr;
    // Prey and window are bare objects. They serve only as the identities under which a slow-down
    // or a pause is held and released.
    engine::GameObject* prey = nullptr;
    engine::GameObject* window = nullptr;
    // Has to be declared after `world`, since members are initialised in the order of declaration
    // and this reference is taken from it.
    engine::TimeControl& time = world.engine.timeControl;

    StrikeWorld()
    {
        EffectsComponents::Register(world.engine.registry);
        // The expected numbers in the tests come from this text: 0.8 is the grading's share at
        // full weight and 0.5 the vignette's.
        EXPECT_TRUE(world.Load("Strike", R"({"objects": [
          {"name": "Prey"}, {"name": "Window"},
          {"name": "StrikeGrading", "components": [{"type": "ScreenMaterial", "fields": {"shader": "ColorGrading", "pipelinePass": true}}]},
          {"name": "BlurMaterial", "components": [{"type": "ScreenMaterial", "fields": {"shader": "RadialBlur", "pipelinePass": true}}]},
          {"name": "Look", "components": [
            {"type": "RadialBlur", "fields": {"URP": true, "blurAMount": 0,
                                              "blurMaterial": {"ref": "/BlurMaterial", "component": "ScreenMaterial"}}},
            {"type": "AudioSource", "fields": {"playOnAwake": false}},
            {"type": "StrikeLook", "fields": {"Grading": {"ref": "/StrikeGrading", "component": "ScreenMaterial"},
               "Blur": {"ref": "/Look", "component": "RadialBlur"}, "Audio": {"ref": "/Look", "component": "AudioSource"},
               "Desaturation": 0.8, "Vignette": 0.5, "Smoothing": 0.15}}]}
        ]})")) << world.lastError;
        look = world.Find("/Look")->GetComponent<StrikeLook>();
        audio = world.Find("/Look")->GetComponent<engine::AudioSource>();
        prey = world.Find("/Prey");
        window = world.Find("/Window");
        world.Frames(1);
    }

    // Frames of 1/60 s of real time for `seconds`.
    void Play(double seconds) { world.Frames(static_cast<int>(std::lround(seconds * 60.0))); }
    float Material(const char* path, const char* property) const
    {
        return world.Find(path)->GetComponent<engine::ScreenMaterial>()->GetFloat(property);
    }
};

// Joins the fixture and the world, so each TEST_F starts with a newly loaded scene and can use the
// world's members directly.
struct StrikeLookTest : ::testing::Test, StrikeWorld {};

TEST_F(StrikeLookTest, SlowMotionEasesTheLookInOnRealTimeAndTheReturnEasesItOut)
{
    time.SlowDown(*prey, 0.3f);
    Play(0.1);
    EXPECT_GT(look->weight, 0.05f) << "it starts at once";
    // The upper bound rules out a jump: after 0.1 s of real time the look is under way but not
    // complete.
    EXPECT_LT(look->weight, 0.8f) << "and eases in";
    Play(0.9);
    EXPECT_GT(look->weight, 0.97f) << "full within a second of real time, though game time runs at 0.3";
    // The grading must match the current weight almost exactly, while the vignette below is given
    // more room because it arrives through the blur one frame later.
    EXPECT_NEAR(Material("/StrikeGrading", "_Contribution"), 0.8f * look->weight, 1e-5f);
    EXPECT_NEAR(Material("/BlurMaterial", "_Vignette"), 0.5f * look->weight, 0.01f) << "the blur writes it a frame on";
    EXPECT_EQ(world.Find("/StrikeGrading")->GetComponent<engine::ScreenMaterial>()->GetTexture("_LUT"), "LutStrike.png");

    time.Release(*prey);
    Play(0.1);
    EXPECT_LT(look->weight, 0.95f);
    // The two bounds after 0.1 s check the way out as they did the way in: it has begun, but the
    // look has not dropped away at once.
    EXPECT_GT(look->weight, 0.2f) << "it eases out";
    Play(0.9);
    EXPECT_LT(look->weight, 0.03f);
    EXPECT_LT(Material("/StrikeGrading", "_Contribution"), 0.03f);
}

// Uses plain TEST with a suite name of its own, because GoogleTest does not let TEST and TEST_F
// share one. Each row holds the game's speed in some way and gives the weight the look should
// settle at.
TEST(StrikeLook, OnlySlowMotionBringsTheLookAndAPauseOverItKeepsIt)
{
    struct Case {
        const char* name;
        std::function<void(engine::TimeControl&, engine::GameObject&, engine::GameObject&)> hold;
        float weight;
    };
    // A speed of 0.3 gives the full look and normal speed gives none, with an even scale between
    // them: 0.65 gives (1 - 0.65) / (1 - 0.3) = 0.5.
    const Case cases[] = {
        {"nothing held", [](engine::TimeControl&, engine::GameObject&, engine::GameObject&) {}, 0.0f},
        {"striking range", [](engine::TimeControl& t, engine::GameObject& p, engine::GameObject&) { t.SlowDown(p, 0.3f); }, 1.0f},
        {"half as slow, half the look",
         [](engine::TimeControl& t, engine::GameObject& p, engine::GameObject&) { t.SlowDown(p, 0.65f); }, 0.5f},
        {"a pause alone is no strike",
         [](engine::TimeControl& t, engine::GameObject&, engine::GameObject& w) { t.Pause(w); }, 0.0f},
        {"a pause over a strike keeps it",
         [](engine::TimeControl& t, engine::GameObject& p, engine::GameObject& w) {
             // Both holds are in force together. The look must follow the slow-down under the
             // pause, though a pause alone gives no look at all.
             t.SlowDown(p, 0.3f);
             t.Pause(w);
         },
         1.0f},
        {"a slower speed of the game's own is no strike",
         [](engine::TimeControl& t, engine::GameObject&, engine::GameObject&) { t.SetSpeed(0.3f); }, 0.0f},
    };
    for (const Case& c : cases) {
        // A new world for each row, so a hold left by one case cannot carry over into the next.
        StrikeWorld w;
        c.hold(w.time, *w.prey, *w.window);
        // Long enough for the easing to settle, so the comparison is with the final weight and not
        // a point on the way.
        w.Play(1.5);
        EXPECT_NEAR(w.look->weight, c.weight, 0.02f) << c.name;
        EXPECT_NEAR(w.Material("/BlurMaterial", "_Vignette"), 0.5f * c.weight, 0.02f) << c.name;
    }
}

TEST_F(StrikeLookTest, TheLowSoundPlaysOnceEachTimeTheGameSlows)
{
    for (int frame = 0; frame < 30; ++frame) {
        // Thirty asks from the same holder count as one slow-down: the sound belongs to the moment
        // the game slows, not to the call.
        time.SlowDown(*prey, 0.3f);  // a prey in range asks every frame
        world.Frames(1);
    }
    EXPECT_EQ(audio->oneShotCount(), 1);
    EXPECT_EQ(audio->lastOneShot().clip, "StrikeLow");
    // A single release undoes all the asks made in the loop. The second sound below depends on
    // this, since the game must have left slow motion before it can enter it again.
    time.Release(*prey);
    Play(0.5);
    EXPECT_EQ(audio->oneShotCount(), 1) << "nothing as it runs again";
    // Asked once this time and then left for half a second, so the hold lasts without being
    // renewed and still gives one sound.
    time.SlowDown(*prey, 0.3f);
    Play(0.5);
    EXPECT_EQ(audio->oneShotCount(), 2) << "the next strike has its own";
}

}  // namespace
