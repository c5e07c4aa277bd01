/*
 * Checks ray queries against box, sphere, capsule, mesh and terrain colliders: what is hit, where,
 * and which layer, distance and trigger settings rule a collider out. Tests place objects through
 * the physics fixture, then bring the physics world up to date with SyncTransforms or a fixed
 * step, and cast mostly straight down from above. Queries see the world as of that last update, so
 * a moved transform or a resized shape does not show until then.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/log/Debug.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine {
namespace {

const Vector3 kDown{0, -1, 0};
// Turns a layer number into its mask bit, so Layer(3) is 8 and masks can be joined with |. The
// number must be 0 to 31, as a wider shift is undefined.
constexpr std::uint32_t Layer(int layer)
{
    return 1u << layer;
}

using Raycast = testing::PhysicsFixture;

TEST_F(Raycast, ReportsPointNormalDistanceAndColliderOfTheFace)
{
    struct Case {
        const char* name;
        Vector3 scale;
        Vector3 size;
        Vector3 center;
        float top;  // expected hit height
    };
    // The scale applies to the centre offset as well as to the size. In the last case the centre
    // rises to 1 * 2 = 2 and half the height is 0.5 * 2 = 1, so the top is at 3.
    const Case cases[] = {
        {"unit box", {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, 0.5f},
        {"scaled object", {2, 2, 2}, {1, 1, 1}, {0, 0, 0}, 1.0f},
        {"tall box", {1, 1, 1}, {1, 3, 1}, {0, 0, 0}, 1.5f},
        {"shifted centre, scaled", {1, 2, 1}, {1, 1, 1}, {0, 1, 0}, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& object = Object("Block", {0, 0, 0});
        object.transform().localScale = c.scale;
        auto& box = object.AddComponent<BoxCollider>();
        box.size = c.size;
        box.center = c.center;
        // Scale, size and centre were set after the components were created, and no step runs
        // here, so the sync has to carry them over.
        world->SyncTransforms();
        RaycastHit hit;
        // Cast off centre, so that the hit point is seen to keep the ray's own x rather than the
        // box's.
        ASSERT_TRUE(world->Raycast({0.1f, 10, 0.2f}, kDown, 100, PhysicsWorld::kAllLayers,
                                   QueryTriggerInteraction::UseGlobal, hit));
        EXPECT_NEAR(c.top, hit.point.y, 1e-3f);
        EXPECT_NEAR(0.1f, hit.point.x, 1e-4f);
        EXPECT_NEAR(10.0f - c.top, hit.distance, 1e-3f);
        EXPECT_NEAR(1.0f, hit.normal.y, 1e-4f);
        EXPECT_EQ(&box, hit.collider);
        EXPECT_EQ(&object.transform(), hit.transform());
        EXPECT_EQ(nullptr, hit.rigidbody());
        // Each case puts its block at the origin, so the old one has to go at once or it could be
        // hit instead.
        e.DestroyImmediate(object);
    }
}

TEST_F(Raycast, LayerMaskDistanceAndTriggersChooseWhatIsHit)
{
    // Along the ray from y = 10 down: a trigger at 8 (layer 0), a block at 6 (layer 3), a block at
    // 2 (layer 5).
    BoxCollider& trigger = Box("Trigger", {0, 8, 0}, {1, 1, 1}, true);
    BoxCollider& near = Box("Near", {0, 6, 0}, {1, 1, 1});
    BoxCollider& far = Box("Far", {0, 2, 0}, {1, 1, 1});
    // The layers change after Box has synced and nothing syncs again, so the queries below rely on
    // a layer change taking effect by itself.
    near.gameObject().setLayer(3);
    far.gameObject().setLayer(5);

    struct Case {
        const char* name;
        float maxDistance;
        std::uint32_t mask;
        QueryTriggerInteraction triggers;
        const Collider* expected;
    };
    // The top of the near block is at 6.5, which is 3.5 from the ray's start: a length of 3 misses
    // it and 3.6 reaches it.
    const Case cases[] = {
        {"everything", 100, PhysicsWorld::kAllLayers, QueryTriggerInteraction::Collide, &trigger},
        {"triggers ignored", 100, PhysicsWorld::kAllLayers, QueryTriggerInteraction::Ignore, &near},
        {"only layer 5", 100, Layer(5), QueryTriggerInteraction::Collide, &far},
        {"layers 3 and 5", 100, Layer(3) | Layer(5), QueryTriggerInteraction::Collide, &near},
        {"empty mask", 100, 0, QueryTriggerInteraction::Collide, nullptr},
        {"too short", 3, Layer(3), QueryTriggerInteraction::Collide, nullptr},
        {"just long enough", 3.6f, Layer(3), QueryTriggerInteraction::Collide, &near},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        const bool found = world->Raycast({0, 10, 0}, kDown, c.maxDistance, c.mask, c.triggers, hit);
        EXPECT_EQ(c.expected != nullptr, found);
        EXPECT_EQ(c.expected, found ? hit.collider : nullptr);
        // The overload without a hit result must give the same answer.
        EXPECT_EQ(found, world->Raycast({0, 10, 0}, kDown, c.maxDistance, c.mask, c.triggers));
    }

    // UseGlobal defers to this flag, so the trigger at 8 is now passed over and the near block is
    // hit.
    world->queriesHitTriggers = false;
    RaycastHit hit;
    ASSERT_TRUE(world->Raycast({0, 10, 0}, kDown * 7.0f, 100, PhysicsWorld::kAllLayers,
                               QueryTriggerInteraction::UseGlobal, hit));
    EXPECT_EQ(&near, hit.collider);  // any direction length works
    // A zero direction finds nothing.
    EXPECT_FALSE(world->Raycast({0, 10, 0}, Vector3(0.0f)));

    std::vector<RaycastHit> hits;
    // Hits come back nearest first. The trigger's top is at 8.5 and the far block's at 2.5, which
    // gives distances of 1.5 and 7.5 from y = 10.
    ASSERT_EQ(3, world->RaycastAll({0, 10, 0}, kDown, hits, 100, PhysicsWorld::kAllLayers,
                                   QueryTriggerInteraction::Collide));
    EXPECT_EQ(&trigger, hits[0].collider);
    EXPECT_EQ(&near, hits[1].collider);
    EXPECT_EQ(&far, hits[2].collider);
    EXPECT_NEAR(1.5f, hits[0].distance, 1e-3f);
    EXPECT_NEAR(7.5f, hits[2].distance, 1e-3f);
    EXPECT_EQ(1, world->RaycastAll({0, 10, 0}, kDown, hits, 100, Layer(5)));
}

TEST_F(Raycast, TerrainHitsMatchTheSampledHeight)
{
    // A 3 x 3 grid over 8 x 8 m whose cells are not planar, so the split of each cell into two
    // triangles shows in the heights.
    GameObject& ground = Object("Ground", {10, 2, -5});
    ground.setLayer(8);
    auto& terrain = ground.AddComponent<TerrainCollider>();
    TerrainData data;
    data.SetHeights(3, 8, 8, {0, 1, 0, 2, 0, 3, 0, 4, 1});
    terrain.SetTerrainData(data);
    world->SyncTransforms();

    // Cells are 4 m wide. The first four spots spread over one cell and so cover both of its
    // triangles, the next three lie in the other cells, and (4, 4) is the vertex they all share.
    const Vector2 spots[] = {{1, 1}, {3, 3}, {3.5f, 0.5f}, {0.5f, 3.5f}, {6, 2}, {5, 7}, {7.9f, 7.9f}, {4, 4}};
    for (const Vector2& spot : spots) {
        SCOPED_TRACE(::testing::PrintToString(std::pair{spot.x, spot.y}));
        RaycastHit hit;
        ASSERT_TRUE(world->Raycast({10 + spot.x, 50, -5 + spot.y}, kDown, 100, Layer(8),
                                   QueryTriggerInteraction::Ignore, hit));
        // SampleHeight works in the terrain's own space, so the object's height of 2 is added.
        EXPECT_NEAR(2 + data.SampleHeight(spot.x, spot.y), hit.point.y, 1e-3f);
        EXPECT_GT(hit.normal.y, 0.0f);
        EXPECT_EQ(&terrain, hit.collider);
    }
    EXPECT_FALSE(world->Raycast({9, 50, 0}, kDown, 100));  // beside the grid
    // x = 8 is column 2 and z = 4 is row 1, so this reads entry 1 * 3 + 2 = 5, which is 3.
    // Swapping the axes would read entry 7, which is 4.
    EXPECT_FLOAT_EQ(3.0f, data.SampleHeight(8, 4));
    EXPECT_FLOAT_EQ(0.0f, data.SampleHeight(-3, -3));  // clamped to the corner
}

TEST_F(Raycast, HitOnABodyNamesTheColliderThatWasHit)
{
    GameObject& bird = Object("Bird", {0, 0, 0});
    auto& head = bird.AddComponent<SphereCollider>();
    // One body carries two shapes. The head is moved out along z so that a ray can pick either
    // shape or pass between them.
    head.center = {0, 0, 3};
    auto& trunk = bird.AddComponent<CapsuleCollider>();
    trunk.direction = 2;  // lying along z
    Rigidbody& body = bird.AddComponent<Rigidbody>();
    body.useGravity = false;
    world->SyncTransforms();

    RaycastHit hit;
    ASSERT_TRUE(world->Raycast({0, 10, 3}, kDown, 100, PhysicsWorld::kAllLayers,
                               QueryTriggerInteraction::UseGlobal, hit));
    EXPECT_EQ(&head, hit.collider);
    EXPECT_EQ(&body, hit.rigidbody());
    // The head's centre is at y = 0, so its top is one radius up, at 0.5.
    EXPECT_NEAR(0.5f, hit.point.y, 1e-3f);
    ASSERT_TRUE(world->Raycast({0, 10, -0.9f}, kDown, 100, PhysicsWorld::kAllLayers,
                               QueryTriggerInteraction::UseGlobal, hit));
    EXPECT_EQ(&trunk, hit.collider);
    EXPECT_FALSE(world->Raycast({0, 10, 1.7f}, kDown));  // the gap between them
}

TEST_F(Raycast, CollidersFollowTheirTransformsAndShapeChanges)
{
    BoxCollider& box = Box("Block", {0, 0, 0}, {1, 1, 1});
    box.transform().setPosition({5, 0, 0});
    EXPECT_TRUE(world->Raycast({0, 10, 0}, kDown));  // not seen before a step or a sync
    // A fixed step picks up moved transforms, just as SyncTransforms does.
    Steps(1);
    EXPECT_FALSE(world->Raycast({0, 10, 0}, kDown));
    EXPECT_TRUE(world->Raycast({5, 10, 0}, kDown));

    box.size = {1, 4, 1};
    world->SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(world->Raycast({5, 10, 0}, kDown, 100, PhysicsWorld::kAllLayers,
                               QueryTriggerInteraction::UseGlobal, hit));
    EXPECT_NEAR(2.0f, hit.point.y, 1e-3f);

    // Unlike a move or a resize, disabling takes effect without a step or a sync.
    box.setEnabled(false);
    EXPECT_FALSE(world->Raycast({5, 10, 0}, kDown));
}

TEST_F(Raycast, MeshColliderHitsItsTrianglesAndReportsAMalformedMesh)
{
    // Shared between the engine, which writes to it, and the test, which reads it.
    auto log = std::make_shared<CapturingSink>();
    e.debug.AddSink(log);
    GameObject& ramp = Object("Ramp", {0, 0, 0});
    auto& mesh = ramp.AddComponent<MeshCollider>();
    // A square 4 x 4 m rising from y = 0 at z = 0 to y = 2 at z = 4.
    mesh.SetMesh({{-2, 0, 0}, {2, 0, 0}, {-2, 2, 4}, {2, 2, 4}}, {0, 2, 1, 1, 2, 3});
    world->SyncTransforms();
    RaycastHit hit;
    // The ramp climbs 2 over 4 m, so at z = 1 the surface is at 0.5.
    ASSERT_TRUE(world->Raycast({0.5f, 10, 1}, kDown, 100, PhysicsWorld::kAllLayers,
                               QueryTriggerInteraction::UseGlobal, hit));
    EXPECT_NEAR(0.5f, hit.point.y, 1e-3f);
    EXPECT_EQ(&mesh, hit.collider);
    EXPECT_TRUE(world->Raycast({0.5f, -10, 1}, {0, 1, 0}));  // two-sided

    // Index 2 points past the two vertices. The ray below went through the old ramp, so its miss
    // shows that the former triangles are gone too, not kept as a fallback.
    mesh.SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2});
    world->SyncTransforms();
    EXPECT_FALSE(world->Raycast({0.5f, 10, 1}, kDown));
    EXPECT_TRUE(log->Contains("MeshCollider on '/Ramp': index 2 is out of range (2 vertices)"));
}

TEST_F(Raycast, NonConvexMeshOnAMovingBodyStaysAStaticCollider)
{
    auto log = std::make_shared<CapturingSink>();
    e.debug.AddSink(log);
    GameObject& raft = Object("Raft", {0, 0, 0});
    auto& mesh = raft.AddComponent<MeshCollider>();
    mesh.SetMesh({{-2, 0, -2}, {2, 0, -2}, {-2, 0, 2}, {2, 0, 2}}, {0, 2, 1, 1, 2, 3});
    raft.AddComponent<Rigidbody>().useGravity = false;
    // Checked before any step: the message is due as soon as the body joins the collider.
    EXPECT_TRUE(log->Contains("A collider on '/Raft' is not convex and cannot move with a non-kinematic "
                              "Rigidbody; it stays a static collider"));
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(world->Raycast({0, 10, 0}, kDown, 100, PhysicsWorld::kAllLayers,
                               QueryTriggerInteraction::UseGlobal, hit));
    EXPECT_EQ(&mesh, hit.collider);

    // Rebuilt while the body stands beside it: the new triangles replace the old ones.
    mesh.SetMesh({{-2, 1, -2}, {2, 1, -2}, {-2, 1, 2}, {2, 1, 2}}, {0, 2, 1, 1, 2, 3});
    // The mesh now lies at y = 1 in its own space; a hit at 0 would mean that the old triangles
    // were still in place.
    Steps(2);
    ASSERT_TRUE(world->Raycast({0, 10, 0}, kDown, 100, PhysicsWorld::kAllLayers,
                               QueryTriggerInteraction::UseGlobal, hit));
    EXPECT_NEAR(1.0f, hit.point.y, 1e-3f);
}

}  // namespace
}  // namespace engine
