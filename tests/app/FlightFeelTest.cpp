// Flight as a player feels it, measured in the Playground as the game builds it (every component,
// the camera manager and its rig), headless, through the touch controls: the bank and the camera's
// trail in a steady turn, the lens at boost, level cruise, and the camera kept out of the trees.
// Each test prints its figures as "flight: <what> <value> <bound>" lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/GameSetup.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/FreeLookCamera.h"
#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vec3.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "player/CharacterController.h"

namespace {

using engine::Mathf;
using engine::Vec3;
using engine::Vector3;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kFramesPerSecond = 60;
// What the camera keeps out of: the ground, the rocks and the tree canopies.
constexpr std::uint32_t kSolid = (1u << 0) | (1u << 9) | (1u << 10);

float HeadingOf(const Vector3& forward)
{
    return std::atan2(forward.x, forward.z) * Mathf::Rad2Deg;
}

void Report(const char* what, float value, const char* bound)
{
    std::printf("flight: %-58s %8.2f  %s\n", what, value, bound);
}

class FlightFeel : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::Transform* bird = nullptr;
    engine::Transform* bank = nullptr;
    Kest::CharacterController* controller = nullptr;
    engine::Transform* view = nullptr;
    engine::Camera* lens = nullptr;
    engine::FreeLookCamera* orbit = nullptr;

    void SetUp() override
    {
        GameSetup::Prepare(engine);
        engine.contentRoot = QM_CONTENT;
        std::string error;
        ASSERT_TRUE(engine.scenes.LoadSceneNow("Playground", engine::LoadSceneMode::Single, error)) << error;
        bird = &engine.FindByPath("/Player")->transform();
        controller = bird->gameObject().GetComponent<Kest::CharacterController>();
        bank = &engine.FindByPath("/Player/Model/Bank")->transform();
        view = &engine.FindByPath("/Main Camera")->transform();
        lens = view->gameObject().GetComponent<engine::Camera>();
        orbit = engine.FindByPath("/CameraRig/FreeLook Ground")->GetComponent<engine::FreeLookCamera>();
        Frames(30);
        TakeOff();
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            engine.Frame(kFrame);
    }
    void Look(float x, float y)
    {
        engine.input.SetAxis("Mouse X", x);
        engine.input.SetAxis("Mouse Y", y);
    }

    // As a player does: a jump, the fly key at its top, then cruise; a climb with the camera low
    // (looking up) to about 13 m, and the look stick pushed back as long, so the view is about
    // level again.
    void TakeOff()
    {
        constexpr int climbFrames = 20;
        constexpr int climbing = 150;
        engine.input.PressButton("Jump");
        Frames(12);
        engine.input.PressKey("E");
        Frames(20);
        ASSERT_TRUE(controller->Fly);
        engine.input.SetAxis("Vertical", 1.0f);
        Look(0, -1);
        Frames(climbFrames);
        Look(0, 0);
        Frames(climbing);
        Look(0, 1);
        Frames(climbFrames);
        Look(0, 0);
        Frames(90);
    }

    // The climb's look input, smoothed and pushed in physics steps, never brings the orbit back to
    // exactly where play starts; put it there, as at the start of play, and let the bird settle.
    void LevelTheOrbit()
    {
        for (const char* path : {"/CameraRig/FreeLook Ground", "/CameraRig/FreeLook Wide"})
            engine.FindByPath(path)->GetComponent<engine::FreeLookCamera>()->m_YAxis.Value = 0.5f;
        Frames(kFramesPerSecond);
    }

    float BirdHeading() const { return HeadingOf(bird->forward()); }
    float ViewHeading() const { return HeadingOf(view->forward()); }
    // Degrees the model is banked, positive with its right wing down.
    float ModelRoll() const { return -std::asin(std::clamp(bank->right().y, -1.0f, 1.0f)) * Mathf::Rad2Deg; }
    float Speed() const { return Vec3::Magnitude(controller->m_Rigidbody->velocity()); }
    float GroundUnder(const Vector3& at) const
    {
        const engine::GameObject* terrain = engine.FindByPath("/Terrain");
        const Vector3 local = at - terrain->transform().position();
        return terrain->GetComponent<engine::TerrainCollider>()->terrainData.SampleHeight(local.x, local.z);
    }
};

TEST_F(FlightFeel, ASteadyTurnBanksTheModelTheCameraTrailsAndBothComeBackAfter)
{
    // 0.6 of the look stick turns the orbit at 72 degrees a second; the bird follows it round.
    Look(0.6f, 0);
    float roll = 0.0f, trailLeast = 180.0f, trailMost = -180.0f, rate = 0.0f;
    float heading = BirdHeading();
    for (int frame = 0; frame < 3 * kFramesPerSecond; ++frame) {
        Frames(1);
        const float now = BirdHeading();
        if (frame >= kFramesPerSecond) {  // the turn is steady after its first second
            rate = Mathf::DeltaAngle(heading, now) * kFramesPerSecond;
            roll = std::max(roll, ModelRoll());
            const float trail = Mathf::DeltaAngle(ViewHeading(), now);
            trailLeast = std::min(trailLeast, trail);
            trailMost = std::max(trailMost, trail);
        }
        heading = now;
    }
    Look(0, 0);
    Frames(kFramesPerSecond * 6 / 10);
    const float rollAfter = std::fabs(ModelRoll());
    Frames(kFramesPerSecond * 6 / 10);
    const float behindAfter = std::fabs(Mathf::DeltaAngle(ViewHeading(), BirdHeading()));

    Report("turn rate of the body, degrees a second", rate, "(72)");
    Report("model roll in the steady turn, degrees", roll, ">= 25");
    Report("model roll 0.6 s after the turn, degrees", rollAfter, "<= 3");
    Report("camera heading behind the bird's in the turn, least", trailLeast, ">= 5");
    Report("camera heading behind the bird's in the turn, most", trailMost, "<= 20");
    Report("camera off the bird's heading 1.2 s after, degrees", behindAfter, "<= 3");
    EXPECT_NEAR(72.0f, rate, 1.0f);
    EXPECT_GE(roll, 25.0f);
    EXPECT_LE(rollAfter, 3.0f);
    EXPECT_GE(trailLeast, 5.0f);
    EXPECT_LE(trailMost, 20.0f);
    EXPECT_LE(behindAfter, 3.0f);
    EXPECT_NEAR(10.0f, Speed(), 0.5f) << "the turn is presentation: the body keeps its cruise (half input at 20)";
}

TEST_F(FlightFeel, TheLensWidensWithinASecondOfBoostAndIsBackWithinASecondOfItsEnd)
{
    const float cruise = lens->fieldOfView;
    engine.input.PressButton("Run");
    Frames(kFramesPerSecond);
    const float boosting = lens->fieldOfView;
    EXPECT_NEAR(60.0f, Speed(), 0.5f);
    engine.input.PressButton("Run");
    Frames(kFramesPerSecond);
    const float after = lens->fieldOfView;

    Report("field of view at cruise, degrees", cruise, "(60)");
    Report("field of view after 1 s of boost, degrees", boosting, ">= 72");
    Report("field of view 1 s after the boost, degrees", after, "60 +- 1");
    EXPECT_NEAR(60.0f, cruise, 0.01f);
    EXPECT_GE(boosting, 72.0f);
    EXPECT_NEAR(60.0f, after, 1.0f);
}

TEST_F(FlightFeel, LevelCruiseWithoutLookInputHoldsItsHeight)
{
    LevelTheOrbit();
    const float from = bird->position().y;
    float lowest = from, highest = from, above = 1e9f;
    for (int frame = 0; frame < 10 * kFramesPerSecond; ++frame) {
        Frames(1);
        lowest = std::min(lowest, bird->position().y);
        highest = std::max(highest, bird->position().y);
        above = std::min(above, bird->position().y - GroundUnder(bird->position()));
    }
    const float drift = bird->position().y - from;
    Report("height at the start of the cruise, metres", from, "");
    Report("height change over 10 s of cruise, metres", drift, "|x| <= 0.5");
    Report("widest swing of the height over them, metres", highest - lowest, "");
    EXPECT_GT(above, 3.0f) << "clear of the ground, where the low-flight lift would push it up";
    EXPECT_LE(std::fabs(drift), 0.5f);
    EXPECT_LE(highest - lowest, 0.5f);
}

// Level at about 9 m, east-north-east over gentle ground into the Playground's wood, where the
// pines' crowns reach the camera's height, at boost for 3 s.
TEST_F(FlightFeel, ABoostRunThroughTheTreesNeverPutsTheCameraInsideAnything)
{
    const engine::PhysicsWorld* physics = engine.GetSystem<engine::PhysicsWorld>();
    ASSERT_NE(nullptr, physics);
    int inside = 0, underground = 0, pulledIn = 0;
    float nearest = 1e9f;
    auto fly = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            Frames(1);
            const Vector3 at = view->position();
            inside += physics->CheckSphere(at, 0.1f, kSolid, engine::QueryTriggerInteraction::Ignore) ? 1 : 0;
            underground += at.y < GroundUnder(at) + 0.1f ? 1 : 0;
            pulledIn += orbit->Obstructed() ? 1 : 0;
            nearest = std::min(nearest, orbit->ShownDistance());
        }
    };
    Look(0, 0.4f);  // down from the cruise to the crowns' height
    fly(40);
    Look(0, 0);
    fly(40);
    LevelTheOrbit();
    Look(0.5f, 0);  // 60 degrees to the right
    fly(kFramesPerSecond);
    Look(0, 0);
    fly(30);
    const float height = bird->position().y - GroundUnder(bird->position());
    pulledIn = 0;
    nearest = 1e9f;
    engine.input.PressButton("Run");
    fly(3 * kFramesPerSecond);
    Report("height of the run over the ground, metres", height, "");
    Report("frames with the camera inside a collider", static_cast<float>(inside), "0");
    Report("frames with the camera under the ground", static_cast<float>(underground), "0");
    Report("frames of the boost the camera was pulled in by a tree", static_cast<float>(pulledIn), "(> 0: it met trees)");
    Report("nearest the camera came to the bird in the boost, metres", nearest, "");
    EXPECT_EQ(0, inside);
    EXPECT_EQ(0, underground);
    EXPECT_GT(pulledIn, 0) << "the run never came near a tree: it measured nothing";
}

}  // namespace
