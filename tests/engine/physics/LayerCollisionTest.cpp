/*
 * Checks that pairs of physics layers can be made to ignore each other, by call or from a scene
 * file. In the fixture tests Drop builds a ball above a trigger and a block, Steps advances the
 * world, and the ball's height and trigger log show whether the two layers met. The scene test
 * uses a TestWorld of its own and sees the pairs appear with one scene and go when another
 * replaces it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/PhysicsLayers.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

using testing::TriggerLog;
using Calls = std::vector<std::string>;

class LayerCollision : public testing::PhysicsFixture {
protected:
    // A ball on layer 8 dropped from 3 m onto a block on layer 10 whose top is at y = 0.5, and a
    // trigger on layer 10 it falls through on the way.
    void Drop()
    {
        // The ball should come to rest at y = 0.75, the block's top at 0.5 plus the radius of
        // 0.25. The trigger spans y = 1.75 to 2.25, so the ball crosses it before landing.
        block = &Box("Block", {0, 0, 0}, {4, 1, 4});
        block->gameObject().setLayer(10);
        BoxCollider& zone = Box("Zone", {0, 2, 0}, {4, 0.5f, 4}, true);
        zone.gameObject().setLayer(10);
        ball = &Ball("Ball", {0, 3, 0}, 0.25f);
        ball->gameObject().setLayer(8);
        log = &ball->gameObject().AddComponent<TriggerLog>();
    }

    BoxCollider* block = nullptr;
    Rigidbody* ball = nullptr;
    TriggerLog* log = nullptr;
};

TEST_F(LayerCollision, IgnoredLayersPassThroughEachOtherButQueriesStillSeeThem)
{
    // The pair is read back in the other order because it has no direction. With nothing in its
    // way the ball falls about 7 m in the 60 steps (1.2 s).
    ASSERT_TRUE(world->IgnoreLayerCollision(8, 10));
    EXPECT_TRUE(world->GetIgnoreLayerCollision(10, 8));
    Drop();
    Steps(60);
    EXPECT_LT(ball->transform().position().y, -1.0f) << "it fell through the block";
    EXPECT_TRUE(log->calls.empty()) << "and met no trigger";
    RaycastHit hit;
    // The ray crosses the trigger first; with triggers ignored, the hit is the block.
    ASSERT_TRUE(world->Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, 1u << 10, QueryTriggerInteraction::Ignore, hit));
    EXPECT_EQ(block, hit.collider);

    EXPECT_FALSE(world->IgnoreLayerCollision(8, 32)) << "no layer 32";
    EXPECT_FALSE(world->GetIgnoreLayerCollision(8, 9)) << "other pairs still collide";
}

TEST_F(LayerCollision, CollidingAgainDropsOrRestoresTouchingPairsAtOnce)
{
    Drop();
    Steps(60);
    ASSERT_NEAR(0.75f, ball->transform().position().y, 0.05f) << "resting on the block";
    EXPECT_EQ((Calls{"enter Zone/Untagged", "exit Zone/Untagged"}), log->calls);

    world->IgnoreLayerCollision(8, 10);
    // 20 steps are 0.4 s, enough to fall about 0.8 m from rest once the contact is let go.
    Steps(20);
    EXPECT_LT(ball->transform().position().y, 0.5f) << "the resting pair was dropped";
    world->IgnoreLayerCollision(8, 10, false);
    ball->transform().setPosition({0, 3, 0});
    ball->setVelocity({0, 0, 0});
    Steps(60);
    EXPECT_NEAR(0.75f, ball->transform().position().y, 0.05f) << "colliding again: it lands on the block";
}

// The scene's table of pairs: read from the scene file, held while the scene is loaded.
TEST(PhysicsLayersScene, ASceneHoldsItsPairsWhileItIsLoadedAndRefusesBadOnes)
{
    TestWorld world;
    world.engine.AddSystem<PhysicsWorld>();
    const PhysicsWorld& physics = *world.engine.GetSystem<PhysicsWorld>();
    ASSERT_TRUE(world.Load("Canopies", R"({"objects": [{"name": "Physics", "components": [
        {"type": "PhysicsLayers", "fields": {"ignoreCollisions": [[8, 10], [3, 3]], "queryOnlyLayers": [12]}}]}]})"))
        << world.lastError;
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(8, 10));
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(3, 3));
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(8, 3));
    for (int layer : {0, 8, 12, 31})
        EXPECT_TRUE(physics.GetIgnoreLayerCollision(12, layer)) << "a query-only layer meets nothing: " << layer;
    ASSERT_TRUE(world.Load("Empty", R"({"objects": []})")) << world.lastError;
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(8, 10)) << "the scene that asked for it is gone";
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(12, 0));

    // A layer past 31, a pair of one, a fraction and a flat list: each must fail the load with an
    // error that names the field.
    for (const char* pairs : {"[[8, 32]]", "[[8]]", "[[8, 1.5]]", "[8, 10]"}) {
        SCOPED_TRACE(pairs);
        EXPECT_FALSE(world.Load("Bad", std::string(R"({"objects": [{"name": "Physics", "components": [
            {"type": "PhysicsLayers", "fields": {"ignoreCollisions": )") + pairs + "}}]}]}"));
        EXPECT_NE(std::string::npos, world.lastError.find("ignoreCollisions")) << world.lastError;
    }
}

}  // namespace
}  // namespace engine
