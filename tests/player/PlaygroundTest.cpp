#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/math/Vec3.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/MeshRenderer.h"
#include "player/StepsManager.h"
#include "player/TrackPrints.h"
#include "tests/player/PlayerWorld.h"
#include "tests/support/RegisteredOnly.h"

namespace {

using engine::Vec3;
using engine::Vector3;

// The authored Playground, driven through the touch controls as a player would. Components of
// folders this test program does not link (the camera manager, the fly-through camera) are left
// out of the copy it loads; the free-look cameras then read the look axes themselves, and a stand-in
// rig names the brain on "Main Camera" as the camera manager does.
class PlaygroundTest : public ::testing::Test {
protected:
    PlayerWorld world;
    Kest::CharacterController* bird = nullptr;
    engine::Transform* player = nullptr;

    void SetUp() override
    {
        std::ifstream in(std::string(QM_CONTENT) + "/scenes/Playground.scene.json");
        ASSERT_TRUE(in) << "no Playground scene";
        nlohmann::json scene = nlohmann::json::parse(in);
        KeepRegisteredComponents(world.engine.registry, scene["objects"]);
        scene["objects"].push_back(nlohmann::json::parse(PlayerWorld::Rig("/Main Camera", "TestRig")));
        ASSERT_TRUE(world.Load("Playground", scene.dump())) << world.lastError;
        bird = world.Find("/Player")->GetComponent<Kest::CharacterController>();
        player = &world.Find("/Player")->transform();
        world.Frames(1);
    }

    // Runs `frames` frames of 1/60 s and returns the mean horizontal speed over them, m/s.
    float Run(int frames)
    {
        const Vector3 from = player->position();
        world.Frames(frames);
        Vector3 moved = player->position() - from;
        moved.y = 0.0f;
        return Vec3::Magnitude(moved) * 60.0f / static_cast<float>(frames);
    }
    float Speed() const { return Vec3::Magnitude(bird->m_Rigidbody->velocity()); }
    float GroundUnder() const { return GroundAt(player->position()); }
    float GroundAt(const Vector3& at) const
    {
        const engine::GameObject* terrain = world.Find("/Terrain");
        const auto& data = terrain->GetComponent<engine::TerrainCollider>()->terrainData;
        const Vector3 local = at - terrain->transform().position();
        return data.SampleHeight(local.x, local.z);
    }
};

TEST_F(PlaygroundTest, TheBirdWalksRunsJumpsFliesAndLands)
{
    auto& input = world.engine.input;
    world.Frames(30);
    ASSERT_TRUE(bird->m_IsGrounded);
    EXPECT_NEAR(0.0f, player->position().y, 0.05f);

    // Walking input is half the stick: 2 m/s of root motion; the Run toggle doubles it to 5 m/s.
    input.SetAxis("Vertical", 1.0f);
    Run(30);
    EXPECT_NEAR(2.0f, Run(60), 0.1f);
    input.PressButton("Run");
    Run(30);
    EXPECT_NEAR(5.0f, Run(60), 0.1f);

    // A running jump: 12 m/s up under twice the gravity, about 3.5 m high, and back on the ground.
    input.PressButton("Jump");
    float top = player->position().y;
    for (int i = 0; i < 90; ++i) {
        world.Frames(1);
        top = std::max(top, player->position().y);
    }
    EXPECT_GT(top, 3.0f);
    EXPECT_LT(top, 3.8f);
    EXPECT_TRUE(bird->m_IsGrounded);

    // Stop, walk mode again, then take off from a jump.
    input.SetAxis("Vertical", 0.0f);
    input.PressButton("Run");
    world.Frames(30);
    input.PressButton("Jump");
    world.Frames(10);
    input.PressKey("E");
    world.Frames(20);
    ASSERT_TRUE(bird->Fly);
    EXPECT_GT(player->position().y, 1.5f);

    // Look down so the camera sits low and looks up, then cruise: the bird climbs along the view at
    // 20 m/s times its own forward input (the half stick, shortened by the climb's pitch).
    input.SetAxis("Mouse Y", -1.0f);
    world.Frames(40);
    input.SetAxis("Mouse Y", 0.0f);
    input.SetAxis("Vertical", 1.0f);
    world.Frames(60);
    const float before = player->position().y;
    Run(60);
    EXPECT_GT(player->position().y, before + 1.5f);
    EXPECT_LE(bird->m_FlyAmount, 0.5f);
    EXPECT_NEAR(20.0f * bird->m_FlyAmount, Speed(), 0.05f);
    EXPECT_GT(Speed(), 8.0f);

    // Level the camera and boost at full input: 60 m/s.
    input.SetAxis("Mouse Y", 1.0f);
    world.Frames(30);
    input.SetAxis("Mouse Y", 0.0f);
    input.PressButton("Run");
    world.Frames(15);
    EXPECT_NEAR(60.0f, Speed(), 1.0f);
    EXPECT_NEAR(60.0f, Run(30), 3.0f);
    EXPECT_GT(player->position().y - GroundUnder(), 5.0f);

    // Let go (the bird stops and hangs), leave flight and fall until the probe finds the ground.
    input.SetAxis("Vertical", 0.0f);
    world.Frames(30);
    EXPECT_NEAR(0.0f, Speed(), 0.01f);
    input.PressKey("E");
    world.Frames(1);
    EXPECT_FALSE(bird->Fly);
    int frames = 0;
    while (!bird->m_IsGrounded && frames < 300) {
        world.Frames(1);
        ++frames;
    }
    ASSERT_TRUE(bird->m_IsGrounded) << "still falling at " << player->position().y;
    world.Frames(60);
    EXPECT_TRUE(bird->m_IsGrounded);
    EXPECT_NEAR(GroundUnder(), player->position().y, 0.1f);
    EXPECT_NEAR(0.0f, Speed(), 0.01f);
}

// The walking bird leaves flat prints on the ground behind it, which are gone a few seconds after
// it stops.
TEST_F(PlaygroundTest, TheWalkingBirdLeavesFlatPrintsThatAreGoneSecondsAfterItStops)
{
    world.engine.input.SetAxis("Vertical", 1.0f);
    world.Frames(120);
    world.engine.input.SetAxis("Vertical", 0.0f);
    world.Frames(6);
    const auto* steps = world.Find("/Player")->GetComponent<StepsManager>();
    ASSERT_TRUE(steps->Tracks);
    const auto* prints = steps->Tracks->GetComponent<TrackPrints>();
    ASSERT_NE(prints, nullptr);
    EXPECT_GE(prints->visibleCount(), 2);
    const engine::MeshRenderer* newest = prints->printAt(0);
    ASSERT_NE(newest, nullptr);
    const Vector3 at = newest->transform().position();
    EXPECT_LT(Vec3::Distance(at, player->position()), 1.5f) << "the newest print is not at the bird's feet";
    EXPECT_NEAR(GroundAt(at), at.y, 0.03f);
    EXPECT_GT(-newest->transform().forward().y, 0.9f) << "the print does not lie on the ground";

    world.Frames(5 * 60);
    EXPECT_EQ(0, prints->visibleCount());
}

}  // namespace
