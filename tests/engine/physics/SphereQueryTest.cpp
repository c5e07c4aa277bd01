/*
 * Checks sphere sweeps and sphere overlap tests against boxes, triggers and terrain. Each test
 * places colliders through the fixture and queries the world without running a step; Box syncs the
 * transforms itself, while the terrain test calls the sync after setting its data. Sweep distances
 * are those travelled by the sphere's centre, so a head-on hit is expected at the gap to the face
 * less the radius.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace engine {
namespace {

constexpr std::uint32_t Layer(int layer)
{
    return 1u << layer;
}

using SphereQueries = testing::PhysicsFixture;

// A swept sphere stops where its surface meets a face, not its centre: a ray would go further.
TEST_F(SphereQueries, ASweptSphereStopsItsRadiusShortOfWhatItMeets)
{
    // A wall 1 m thick whose near face stands at z = 9.5; a trigger in front of it at z = 5.
    BoxCollider& wall = Box("Wall", {0, 0, 10}, {4, 4, 1});
    wall.gameObject().setLayer(3);
    Box("Mist", {0, 0, 5}, {4, 4, 1}, true);
    struct Case {
        const char* name;
        Vector3 origin;
        float radius;
        std::uint32_t mask;
        QueryTriggerInteraction triggers;
        bool hits;
        float distance;  // of the centre
    };
    // Head on, 9.5 - 0.5 = 9.0 and 9.5 - 2 = 7.5. At x = 2.3 the centre passes 0.3 beside the
    // wall's edge at x = 2, so the sphere touches it sqrt(0.25 - 0.09) = 0.4 before the face, at
    // 9.1; at x = 2.6 the gap of 0.6 exceeds the radius. The trigger's near face is at 4.5, giving
    // 4.0. From z = -5 the centre would need 14 m, but the sweep is 12 m long.
    const Case cases[] = {
        {"head on", {0, 0, 0}, 0.5f, PhysicsWorld::kAllLayers, QueryTriggerInteraction::Ignore, true, 9.0f},
        {"a fat sphere", {0, 0, 0}, 2.0f, PhysicsWorld::kAllLayers, QueryTriggerInteraction::Ignore, true, 7.5f},
        {"grazing the edge the ray misses", {2.3f, 0, 0}, 0.5f, PhysicsWorld::kAllLayers,
         QueryTriggerInteraction::Ignore, true, 9.1f},
        {"clear of the edge", {2.6f, 0, 0}, 0.5f, PhysicsWorld::kAllLayers, QueryTriggerInteraction::Ignore, false, 0},
        {"the trigger when asked", {0, 0, 0}, 0.5f, PhysicsWorld::kAllLayers, QueryTriggerInteraction::Collide, true, 4.0f},
        {"another layer only", {0, 0, 0}, 0.5f, Layer(4), QueryTriggerInteraction::Ignore, false, 0},
        {"out of reach", {0, 0, -5}, 0.5f, PhysicsWorld::kAllLayers, QueryTriggerInteraction::Ignore, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        const bool hits = world->SphereCast(c.origin, c.radius, {0, 0, 1}, 12.0f, c.mask, c.triggers, hit);
        ASSERT_EQ(c.hits, hits);
        if (!hits)
            continue;
        EXPECT_NEAR(c.distance, hit.distance, 0.05f);
        // The grazed edge comes closest to this limit: its normal has z = -0.4 / 0.5 = -0.8.
        EXPECT_LT(hit.normal.z, -0.7f) << "the normal faces back along the sweep";
    }
    EXPECT_FALSE(world->Raycast({2.3f, 0, 0}, {0, 0, 1}, 12.0f)) << "the ray passes beside the wall";
}

// However deep inside a shape the sweep begins, that shape is left out and the next is found.
TEST_F(SphereQueries, ASweepThatBeginsInsideAShapeSeesOnlyWhatLiesBeyondIt)
{
    Box("Block", {0, 0, 0}, {4, 4, 4});
    BoxCollider& wall = Box("Wall", {0, 0, 10}, {4, 4, 1});
    // The block ends at z = 2. The first three centres lie inside it; at 2.2 the centre is
    // outside, but the radius of 0.35 still reaches back to 1.85.
    for (float start : {0.0f, 1.0f, 1.9f, 2.2f}) {
        SCOPED_TRACE(start);
        RaycastHit hit;
        ASSERT_TRUE(world->SphereCast({0, 0, start}, 0.35f, {0, 0, 1}, 20.0f, PhysicsWorld::kAllLayers,
                                      QueryTriggerInteraction::Ignore, hit));
        EXPECT_EQ(&wall, hit.collider);
        EXPECT_NEAR(9.5f - 0.35f - start, hit.distance, 0.05f);
        EXPECT_FALSE(world->SphereCast({0, 0, start}, 0.35f, {0, 0, -1}, 20.0f, PhysicsWorld::kAllLayers,
                                       QueryTriggerInteraction::Ignore, hit))
            << "the block it starts in (or touches) is not met on the way out";
    }
}

TEST_F(SphereQueries, ASweepOverTerrainStopsAboveTheRise)
{
    // Flat ground at y = 0 rising to 4 m along +x over 8 m.
    GameObject& ground = Object("Ground", {0, 0, 0});
    auto& terrain = ground.AddComponent<TerrainCollider>();
    TerrainData data;
    // Three samples a side, 4 m apart: flat up to x = 4, then climbing at 45 degrees to 4 m at x =
    // 8. The sphere at height 2.5 touches that slope with its centre near x = 5.8, about 5.3 m
    // from its start.
    data.SetHeights(3, 8, 8, {0, 0, 4, 0, 0, 4, 0, 0, 4});
    terrain.SetTerrainData(data);
    world->SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(world->SphereCast({0.5f, 2.5f, 4}, 0.5f, {1, 0, 0}, 10.0f, PhysicsWorld::kAllLayers,
                                  QueryTriggerInteraction::Ignore, hit));
    EXPECT_EQ(&terrain, hit.collider);
    EXPECT_GT(hit.distance, 3.0f);
    EXPECT_LT(hit.distance, 6.0f);
    // The sphere's lowest point is at 4.5, above the 4 m top.
    EXPECT_FALSE(world->SphereCast({0.5f, 5.0f, 4}, 0.5f, {1, 0, 0}, 7.0f, PhysicsWorld::kAllLayers,
                                   QueryTriggerInteraction::Ignore, hit))
        << "above the top of the slope";
}

TEST_F(SphereQueries, CheckSphereTellsWhetherAPlaceIsInsideOrTouchesACollider)
{
    Box("Block", {0, 0, 0}, {2, 2, 2});
    BoxCollider& trigger = Box("Mist", {10, 0, 0}, {2, 2, 2}, true);
    trigger.gameObject().setLayer(6);
    struct Case {
        const char* name;
        Vector3 centre;
        float radius;
        std::uint32_t mask;
        QueryTriggerInteraction triggers;
        bool inside;
    };
    // The block's face is at x = 1: the sphere at 1.3 reaches back to 0.8 and touches, the one at
    // 1.6 only to 1.1.
    const Case cases[] = {
        {"deep inside", {0, 0, 0}, 0.1f, PhysicsWorld::kAllLayers, QueryTriggerInteraction::Ignore, true},
        {"touching a face", {1.3f, 0, 0}, 0.5f, PhysicsWorld::kAllLayers, QueryTriggerInteraction::Ignore, true},
        {"just clear", {1.6f, 0, 0}, 0.5f, PhysicsWorld::kAllLayers, QueryTriggerInteraction::Ignore, false},
        {"in the trigger, triggers ignored", {10, 0, 0}, 0.1f, PhysicsWorld::kAllLayers,
         QueryTriggerInteraction::Ignore, false},
        {"in the trigger, triggers asked for", {10, 0, 0}, 0.1f, Layer(6), QueryTriggerInteraction::Collide, true},
        {"the block's layer left out", {0, 0, 0}, 0.1f, Layer(6), QueryTriggerInteraction::Collide, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.inside, world->CheckSphere(c.centre, c.radius, c.mask, c.triggers));
    }
}

}  // namespace
}  // namespace engine
