/*
 * Flies one crow along a straight track and checks how the bird's distance changes the cart's
 * speed, the kill button and the game's time scale. The fixture loads the level, then each test
 * places the bird beside the crow and runs a frame, so the crow reacts to a sequence of distances.
 * What it does at a given distance also depends on whether it already holds the button and the
 * slow motion. The later tests end that hold by a kill or by hiding the crow, overlay it with an
 * ad's pause, or check a crow that has no hold.
 */
#include <gtest/gtest.h>

#include <string>

#include "ads/PauseOnShow.h"
#include "creatures/CrowFlight.h"
#include "engine/camera/TrackCart.h"
#include "engine/scene/Transform.h"
#include "tests/creatures/CreaturesWorld.h"

namespace {

// A crow on a straight 200 m track along +x, a bird the test places beside it (offset along z, so
// the distance is exactly the offset), and the kill button, hidden at first.
struct CrowFixture : ::testing::Test {
    CreaturesWorld world;

    // A fatal failure here keeps the test body from running on a level that did not load. The bird
    // starts about 51 m away, well out of range, and one frame lets the components start.
    void SetUp() override
    {
        ASSERT_TRUE(world.Load("Crows", R"({"objects": [
          {"name": "Log", "components": [{"type": "DebugLogger"}]},
          {"name": "Manager", "components": [{"type": "Kest::GameManager", "fields": {"Player": {"ref": "/Bird"}}}]},
          {"name": "Bird", "transform": {"position": [0, 0, 50]}, "components": [{"type": "Animator"}]},
          {"name": "Track", "components": [{"type": "SplineTrack", "fields": {"m_Waypoints": [[0, 10, 0], [200, 10, 0]]}}]},
          {"name": "Crow", "components": [
            {"type": "CrowFlight", "fields": {"crow": {"ref": "/Crow", "component": "TrackCart"}, "speed": 1,
             "killButton": {"ref": "/Kill", "component": "Button"},
             "on_Kill": [{"target": "/Log", "call": "Log", "arg": "crow down"}]}},
            {"type": "TrackCart", "fields": {"m_Path": {"ref": "/Track", "component": "SplineTrack"}}},
            {"type": "Animator"}]},
          {"name": "Kill", "active": false, "components": [{"type": "Button"}]}]})"))
            << world.lastError;
        world.Frames(1);
    }

    // Puts the bird `metres` beside the crow and runs one frame.
    void BirdAt(float metres)
    {
        // Read afresh on each call because the crow keeps moving. Even if it flies on before
        // measuring, at 4 units per second it gains about 0.07 m in a frame, which turns 1.9 m
        // into roughly 1.901 m and stays in the same range.
        const engine::Vector3 crow = world.Find("/Crow")->transform().position();
        world.Find("/Bird")->transform().setPosition(crow + engine::Vector3(0.0f, 0.0f, metres));
        world.Frames(1);
    }
    engine::TrackCart& cart() const { return *world.Find("/Crow")->GetComponent<engine::TrackCart>(); }
    bool buttonShown() const { return world.Find("/Kill")->activeSelf(); }
    float timeScale() const { return world.engine.time.timeScale; }
};

TEST_F(CrowFixture, CruisesPlusItsOwnSpeedAlongTheTrack)
{
    const float start = cart().m_Position;
    world.Frames(60);
    // Cart speed 2 (cruising) plus the configured 1 unit per second.
    EXPECT_NEAR(cart().m_Position - start, 3.0f, 0.1f);
    // The position advanced by 3 while the cart's own speed stays 2, so the configured speed is
    // added separately and does not show up in m_Speed.
    EXPECT_FLOAT_EQ(cart().m_Speed, 2.0f);
}

TEST_F(CrowFixture, ApproachStrikeRangeAndBackOut)
{
    // The distances step inward through cruising, approach and strike range. The last one, 2.5 m,
    // is outside strike range but close enough for the crow to let go.
    BirdAt(10.0f);
    EXPECT_FLOAT_EQ(cart().m_Speed, 2.0f);
    BirdAt(4.9f);
    EXPECT_FLOAT_EQ(cart().m_Speed, 3.0f);
    EXPECT_FALSE(buttonShown());
    BirdAt(1.9f);
    EXPECT_TRUE(buttonShown());
    EXPECT_FLOAT_EQ(timeScale(), 0.3f);
    // The crow keeps flying in slow motion.
    const float before = cart().m_Position;
    BirdAt(1.9f);
    EXPECT_GT(cart().m_Position, before);
    BirdAt(2.5f);
    EXPECT_FALSE(buttonShown());
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
}

TEST_F(CrowFixture, LeavingPastThreeMetresInOneFrameKeepsTheSlowMotion)
{
    BirdAt(1.9f);
    // Letting go happens in a band just outside strike range. Jumping from 1.9 m to 3.5 m skips
    // that band, so the hold lasts until a frame finds the bird inside it, here at 2.9 m.
    BirdAt(3.5f);
    EXPECT_TRUE(buttonShown());
    EXPECT_FLOAT_EQ(timeScale(), 0.3f);
    BirdAt(2.9f);
    EXPECT_FALSE(buttonShown());
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
}

TEST_F(CrowFixture, KillFiresTheEventThenRestoresNormalSpeed)
{
    BirdAt(1.5f);
    // No frame runs after the call, so the event, the hidden button and the normal speed all come
    // from onKill itself.
    world.Find("/Crow")->GetComponent<CrowFlight>()->onKill();
    EXPECT_EQ(world.log->Count("crow down"), 1);
    EXPECT_FALSE(buttonShown());
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
}

TEST_F(CrowFixture, ACrowInRangeDoesNotUndoAnAdsPause)
{
    BirdAt(1.5f);
    engine::GameObject& ad = world.engine.CreateGameObject("Ad");
    // Inactive before the component is added, so that the ad is shown by the single
    // SetActive(true) below.
    ad.SetActive(false);
    ad.AddComponent<PauseOnShow>();
    ad.SetActive(true);
    // The crow updates in strike range on all these frames, and its slow motion must not replace
    // the pause's zero.
    for (int frame = 0; frame < 10; ++frame)
        BirdAt(1.5f);
    EXPECT_EQ(timeScale(), 0.0f);
    ad.SetActive(false);
    EXPECT_FLOAT_EQ(timeScale(), 0.3f);
    // The physics step shrinks with the time scale: 0.02 times 0.3 is 0.006, which keeps 50 steps
    // per real second.
    EXPECT_FLOAT_EQ(world.engine.time.fixedDeltaTime, 0.006f);
    BirdAt(2.5f);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(world.engine.time.fixedDeltaTime, 0.02f);
}

TEST_F(CrowFixture, ACrowHiddenWhileItHoldsTheBirdInRangeTakesItsButtonAndSlowMotionAlong)
{
    BirdAt(1.5f);
    ASSERT_TRUE(buttonShown());
    // Checked without another frame, so the release has to come from the deactivation and not from
    // a later update.
    world.Find("/Crow")->SetActive(false);
    EXPECT_FALSE(buttonShown());
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(world.engine.time.fixedDeltaTime, 0.02f);
}

// The strike button is shared: a crow that never showed it neither takes its press nor hides it.
TEST_F(CrowFixture, ACrowThatDoesNotHoldTheButtonLeavesItAlone)
{
    // At this distance a crow with a hold would hide the button and restore the speed, so this is
    // where a missing ownership check would show. The button and time scale are then set by hand,
    // as if someone else held them.
    BirdAt(2.5f);
    world.Find("/Kill")->SetActive(true);
    world.engine.time.timeScale = 0.3f;
    BirdAt(2.5f);
    EXPECT_TRUE(buttonShown());
    EXPECT_FLOAT_EQ(timeScale(), 0.3f);
    world.Find("/Crow")->GetComponent<CrowFlight>()->onKill();
    EXPECT_EQ(world.log->Count("crow down"), 0);
    world.Find("/Crow")->SetActive(false);
    EXPECT_TRUE(buttonShown()) << "hidden, it leaves the button to the one that showed it";
}

}  // namespace
