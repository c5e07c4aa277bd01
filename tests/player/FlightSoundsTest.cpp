/*
 * Moves a flyer by hand and checks the volume, pitch and one-shots that come out of its wind and
 * splash components. No velocity is set anywhere: Move shifts the transform and runs a frame, so
 * speed exists only as distance covered per frame. The splash test depends on that order, since it
 * calls OnTriggerEnter right after Move and expects the loudness to match the frames just run.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "player/WaterSplashSound.h"
#include "player/WindAtSpeed.h"
#include "tests/player/PlayerWorld.h"

namespace {

using engine::Vector3;

// A flyer moved by hand at a chosen speed, with the wind and the splash on it, and a water
// trigger (layer 4) that the test reports as entered.
class FlightSoundsTest : public ::testing::Test {
protected:
    PlayerWorld world;
    engine::GameObject* flyer = nullptr;
    engine::AudioSource* wind = nullptr;
    WaterSplashSound* splash = nullptr;
    engine::Collider* water = nullptr;

    void SetUp() override
    {
        // WaterMask 16 is 1 << 4, the layer of Lake. Lake lies 50 below the flyer's path, and the
        // tests report the contact themselves.
        ASSERT_TRUE(world.Load("Sounds", R"({"objects": [
          {"name": "Flyer", "components": [
            {"type": "AudioSource", "fields": {"playOnAwake": false}},
            {"type": "WaterSplashSound", "fields": {"WaterMask": 16}}],
           "children": [{"name": "Wind", "components": [
            {"type": "AudioSource", "fields": {"clip": "WindLoop", "loop": true, "volume": 0}},
            {"type": "WindAtSpeed", "fields": {"SilentSpeed": 4, "FullSpeed": 44, "MaxVolume": 0.8}}]}]},
          {"name": "Lake", "layer": 4, "transform": {"position": [0, -50, 0]},
           "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}}]}
        ]})")) << world.lastError;
        flyer = world.Find("/Flyer");
        wind = world.Find("/Flyer/Wind")->GetComponent<engine::AudioSource>();
        splash = flyer->GetComponent<WaterSplashSound>();
        water = world.Find("/Lake")->GetComponent<engine::Collider>();
    }

    void Move(float speed, int frames)
    {
        for (int i = 0; i < frames; ++i) {
            // A frame stands for 1/60 s, so 24 m/s is a shift of 0.4 per frame.
            flyer->transform().Translate(Vector3(0, 0, speed / 60.0f));
            world.Frames(1);
        }
    }
};

TEST_F(FlightSoundsTest, TheWindIsSilentAtRestAndSwellsWithSpeed)
{
    Move(0.0f, 30);
    EXPECT_FLOAT_EQ(0.0f, wind->volume);
    // The loop keeps running at rest; the silence comes from the volume alone.
    EXPECT_TRUE(wind->isPlaying());
    // (24 - 4) / (44 - 4) = 0.5, squared is 0.25, and 0.25 * 0.8 gives the expected 0.2.
    Move(24.0f, 180);
    const float cruise = wind->volume;
    EXPECT_NEAR(0.2f, cruise, 0.02f);  // halfway through the range: a quarter of the most
    // 60 is beyond FullSpeed, so the volume has to stop at MaxVolume.
    Move(60.0f, 180);
    EXPECT_NEAR(0.8f, wind->volume, 0.01f);
    EXPECT_GT(wind->pitch, 1.3f);
}

TEST_F(FlightSoundsTest, EnteringWaterFastSplashesLouderTheFasterItCame)
{
    auto* audio = flyer->GetComponent<engine::AudioSource>();
    Move(1.0f, 5);
    splash->OnTriggerEnter(*water);
    EXPECT_EQ(0, audio->oneShotCount());  // wading in makes no splash
    Move(7.5f, 5);
    splash->OnTriggerEnter(*water);
    ASSERT_EQ(1, audio->oneShotCount());
    EXPECT_EQ("WaterSplash", audio->lastOneShot().clip);
    EXPECT_NEAR(0.5f, audio->lastOneShot().volumeScale, 0.01f);
    // No frame has run since the last splash, so the speed is still 7.5 and only the layer
    // differs.
    water->gameObject().setLayer(0);
    splash->OnTriggerEnter(*water);
    EXPECT_EQ(1, audio->oneShotCount());  // dry ground is no water
}

}  // namespace
