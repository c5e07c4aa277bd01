/*
 * Lays footprints by calling a foot's trigger callbacks by hand and then inspects the mesh
 * renderers that TrackPrints shows for them. Each test calls Load first, which builds a small
 * scene from JSON with the wanted tilt and pool size and fills the fixture's pointers; Step and
 * Prints depend on those pointers. Time moves only through world.Frames, at 60 frames to the
 * second, so ages and fades are counted in frames.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/math/Vec3.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Transform.h"
#include "player/StepTrigger.h"
#include "player/StepsManager.h"
#include "player/TrackPrints.h"
#include "tests/player/PlayerWorld.h"

namespace {

using engine::Vector3;

// A walker facing +z on ground (layer 0) whose top is tilted `tilt` degrees about x, its track
// template carrying TrackPrints: prints live 3 s, fading over the last 2.
class PrintsTest : public ::testing::Test {
protected:
    PlayerWorld world;
    StepsManager* manager = nullptr;
    StepTrigger* foot = nullptr;
    engine::Collider* ground = nullptr;

    void Load(float tilt = 0.0f, int pool = 24)
    {
        // The ground box is 1 high and centred at y = -0.5, so untilted its top lies at y = 0. The
        // foot starts at 0.3 + 0.05 = 0.35 above that, at x = 0.1.
        ASSERT_TRUE(world.Load("Prints", R"({"objects": [
          {"name": "Ground", "transform": {"position": [0, -0.5, 0], "rotation": [)" + std::to_string(tilt) + R"(, 0, 0]},
           "components": [{"type": "BoxCollider", "fields": {"size": [10, 1, 10]}}]},
          {"name": "Tracks", "active": false, "components": [
            {"type": "ParticleSystem", "fields": {"playOnAwake": false, "rateOverTime": 0, "startLifetime": 3}},
            {"type": "TrackPrints", "fields": {"Alpha": 0.6, "FadeTime": 2, "PrintScale": 1.5, "Pool": )" +
                                   std::to_string(pool) + R"(}}]},
          {"name": "Walker", "transform": {"position": [0, 0.3, 0]}, "components": [{"type": "StepsManager", "fields": {
             "Tracks": {"ref": "/Tracks", "component": "ParticleSystem"}, "GroundLayer": 1}}],
           "children": [{"name": "Foot", "transform": {"position": [0.1, 0.05, 0]}, "components": [{"type": "StepTrigger"}]}]}
        ]})")) << world.lastError;
        world.Frames(1);
        world.physics->SyncTransforms();
        // Looked up afresh on each call, because the tilt test loads two scenes in one fixture.
        manager = world.Find("/Walker")->GetComponent<StepsManager>();
        foot = world.Find("/Walker/Foot")->GetComponent<StepTrigger>();
        ground = world.Find("/Ground")->GetComponent<engine::Collider>();
    }

    // One step of the foot, then the frame that lays its print.
    void Step()
    {
        // Leaving comes before entering, so each call acts as a foot lifted and put down again,
        // whatever the previous step left behind.
        foot->OnTriggerExit(*ground);
        foot->OnTriggerEnter(*ground);
        world.Frames(1);
    }

    // Goes through the manager's Tracks reference, so it reads the prints of the system the
    // manager really uses.
    TrackPrints& Prints() const { return *manager->Tracks->GetComponent<TrackPrints>(); }
};

TEST_F(PrintsTest, AStepLaysOneFlatPrintOnTheGroundWithItsToesForwardAndNoParticleLeft)
{
    for (float tilt : {0.0f, 20.0f}) {
        SCOPED_TRACE("ground tilted " + std::to_string(tilt));
        Load(tilt);
        Step();
        EXPECT_EQ(0, manager->Tracks->particleCount());  // nothing left for the renderer's squares
        EXPECT_EQ(1, Prints().visibleCount());
        const engine::MeshRenderer* print = Prints().printAt(0);
        ASSERT_NE(print, nullptr);
        EXPECT_EQ("Footprint.gltf", print->mesh);
        EXPECT_FALSE(print->castShadows);
        EXPECT_FLOAT_EQ(0.6f, print->colorAlpha);

        const engine::Transform& placed = print->transform();
        const engine::Transform& surface = ground->transform();
        EXPECT_NEAR(0.1f, placed.position().x, 1e-4f);
        EXPECT_NEAR(0.0f, placed.position().z, 1e-4f);
        // On the surface under the foot, a few millimetres up; its face (-z) along the ground's
        // normal, its toes (+y) up the slope ahead, flat on the ground.
        const Vector3 normal = surface.up();
        // The distance along the normal divided by the normal's vertical part gives the height
        // straight up from the tilted surface, so one expected value serves both tilts. At 20
        // degrees the divisor is cos 20, about 0.94. The local point (0, 0.5, 0) is the centre of
        // the box's top face.
        EXPECT_NEAR(0.0085f, engine::Vec3::Dot(placed.position() - surface.TransformPoint(Vector3(0, 0.5f, 0)), normal) /
                                 engine::Vec3::Dot(Vector3(0, 1, 0), normal),
                    2e-3f);
        EXPECT_GT(engine::Vec3::Dot(-placed.forward(), normal), 0.999f);
        EXPECT_NEAR(0.0f, engine::Vec3::Dot(placed.up(), normal), 1e-3f);
        // Toes lying along a 20 degree slope still have a z of about 0.94, so 0.9 accepts both
        // tilts but rejects a print turned sideways.
        EXPECT_GT(placed.up().z, 0.9f);
        EXPECT_NEAR(1.5f, placed.lossyScale().x, 1e-5f);
    }
}

TEST_F(PrintsTest, APrintHoldsItsAlphaThenFadesOutBeforeItsLifetimeEnds)
{
    Load();
    Step();
    const engine::MeshRenderer* print = Prints().printAt(0);
    ASSERT_NE(print, nullptr);
    // With a 3 s life and a 2 s fade, alpha holds at 0.6 up to 1 s and then falls in a line: at 2
    // s half the fade is left, 0.6 * 1 / 2 = 0.3, and at 2.5 s a quarter, 0.15.
    const struct {
        float seconds;  // since the step
        float alpha;
    } cases[] = {{0.5f, 0.6f}, {1.0f, 0.6f}, {2.0f, 0.3f}, {2.5f, 0.15f}, {3.0f, 0.0f}, {5.0f, 0.0f}};
    // Step has already run one frame, so the first case, due at frame 30, runs 29 more.
    int frames = 1;
    for (const auto& c : cases) {
        const int until = static_cast<int>(c.seconds * 60.0f + 0.5f);
        world.Frames(until - frames);
        frames = until;
        // A print that is switched off counts as alpha 0, whatever value its colour still holds.
        EXPECT_NEAR(c.alpha, print->enabled() ? print->colorAlpha : 0.0f, 0.01f) << c.seconds << " s";
    }
    EXPECT_EQ(0, Prints().visibleCount());
}

TEST_F(PrintsTest, AFullPoolLaysTheOldestPrintAgain)
{
    Load(0.0f, 2);
    for (float z : {0.0f, 1.0f, 2.0f}) {
        world.Find("/Walker")->transform().setPosition(Vector3(0.0f, 0.3f, z));
        Step();
        // Three rounds of 14 frames take 0.7 s, far less than the 3 s life, so a print can be
        // missing below only because the pool of 2 reused it.
        world.Frames(13);  // past the step lock-out
    }
    EXPECT_EQ(2, Prints().visibleCount());
    // Index 0 is the newest print: the step at z = 2 took over the print from z = 0, leaving z = 1
    // as the older one.
    EXPECT_NEAR(2.0f, Prints().printAt(0)->transform().position().z, 1e-4f);
    EXPECT_NEAR(1.0f, Prints().printAt(1)->transform().position().z, 1e-4f);
}

}  // namespace
