/*
 * Calls Grounded on a character placed over blocks of known height and checks the result and the
 * height or tilt it gets. Each offset is turned with the character and probed downward, the
 * surfaces found are averaged with the character's own height, and the character is moved toward
 * that average. Grounded changes the transform it is given, so a start position has to be set
 * again before each independent call. The blocks sit on different layers, which lets the mask
 * decide what is found.
 */
#include <gtest/gtest.h>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "player/Grounder.h"
#include "tests/player/PlayerWorld.h"

namespace {

using engine::Quat;
using engine::Vector3;

// A probe over two blocks: "High" with its top at y = 1 under x < 0, "Low" on layer 3 with its top
// at y = 0.4 under x > 0; nothing under z > 5. The character stands at `start`.
class GrounderTest : public ::testing::Test {
protected:
    PlayerWorld world;
    Kest::Grounder* grounder = nullptr;
    engine::Transform* character = nullptr;

    void SetUp() override
    {
        // With PositionSpeed at 100000 the character covers the whole way to its target height in
        // one call, so the averages can be compared directly. The test of the approach itself
        // lowers the speed.
        ASSERT_TRUE(world.Load("Probe", R"({"objects": [
          {"name": "High", "transform": {"position": [-5, 0.5, 0]},
           "components": [{"type": "BoxCollider", "fields": {"size": [10, 1, 10]}}]},
          {"name": "Low", "layer": 3, "transform": {"position": [5, -0.1, 0]},
           "components": [{"type": "BoxCollider", "fields": {"size": [10, 1, 10]}}]},
          {"name": "Probe", "components": [{"type": "Kest::Grounder", "fields": {"PositionSpeed": 100000}}]},
          {"name": "Character"}
        ]})")) << world.lastError;
        world.Frames(1);
        // The probes need the colliders in their scene positions, and the tests call Grounded
        // without running another frame.
        world.physics->SyncTransforms();
        grounder = world.Find("/Probe")->GetComponent<Kest::Grounder>();
        character = &world.Find("/Character")->transform();
    }
};

// A probe that misses counts as the character's own height, so it dampens the move instead of
// dropping out of the average. With a start of 0.8, one hit at 1 and one miss, that is (0.8 + 1 +
// 0.8) / 3, about 0.867. If every probe misses, or there are none, the height stays as it was and
// the result is false.
TEST_F(GrounderTest, HeightIsAveragedOverTheOffsetsAndTheCharactersOwnHeight)
{
    struct Case {
        const char* name;
        std::vector<Vector3> offsets;
        Vector3 start;
        std::uint32_t mask;
        bool grounded;
        float height;
    };
    const std::uint32_t both = 1u | (1u << 3);
    // The reach below is 0.3. From 0.6 a probe gets down to 0.3 and finds Low at 0.4, but from 0.8
    // it ends at 0.5 and misses it. High's top at 1 is above both starts, so probes must begin
    // above the character.
    const Case cases[] = {
        // (p.y + 1) / 2 with one offset
        {"one hit", {{-1, 0, 0}}, {0, 0.8f, 0}, both, true, (0.8f + 1.0f) / 2.0f},
        // one hit at 1, one miss beyond the blocks: (2 p.y + h) / 3
        {"hit and miss", {{-1, 0, 0}, {-1, 0, 8}}, {0, 0.8f, 0}, both, true, (2 * 0.8f + 1.0f) / 3.0f},
        {"two surfaces", {{-1, 0, 0}, {1, 0, 0}}, {0, 0.6f, 0}, both, true, (0.6f + 1.0f + 0.4f) / 3.0f},
        {"layer not in the mask", {{-1, 0, 0}, {1, 0, 0}}, {0, 0.6f, 0}, 1u, true, (2 * 0.6f + 1.0f) / 3.0f},
        {"out of reach below", {{1, 0, 0}}, {0, 0.8f, 0}, both, false, 0.8f},  // the ray reaches 0.5
        {"nothing under", {{0, 0, 8}}, {0, 0.8f, 0}, both, false, 0.8f},
        {"no offsets", {}, {0, 0.8f, 0}, both, false, 0.8f},
    };
    for (const Case& c : cases) {
        grounder->GroundCheckOffset = c.offsets;
        character->setPosition(c.start);
        EXPECT_EQ(c.grounded, grounder->Grounded(*character, 0.5f, 0.3f, c.mask, nullptr)) << c.name;
        EXPECT_NEAR(c.height, character->position().y, 1e-4f) << c.name;
        EXPECT_FLOAT_EQ(0.0f, character->position().x) << c.name;
    }
}

TEST_F(GrounderTest, OffsetsTurnWithTheCharacter)
{
    // The offset (0, 0, 1) becomes (-1, 0, 0) after the turn. Mask 1 leaves out Low, so a turn the
    // wrong way would find nothing.
    grounder->GroundCheckOffset = {{0, 0, 1}};
    character->setPosition(Vector3(0, 0.8f, 0));
    character->setRotation(Quat::Euler(0, -90, 0));  // forward is now -x, over "High"
    EXPECT_TRUE(grounder->Grounded(*character, 0.5f, 0.3f, 1u, nullptr));
    EXPECT_NEAR(0.9f, character->position().y, 1e-4f);
}

TEST_F(GrounderTest, HeightApproachesAtThePositionSpeed)
{
    grounder->GroundCheckOffset = {{-1, 0, 0}};
    grounder->PositionSpeed = 15.0f;
    character->setPosition(Vector3(0, 0.8f, 0));
    ASSERT_TRUE(grounder->Grounded(*character, 0.5f, 0.3f, 1u, nullptr));
    // An exponential approach over one frame: 1 - exp(-0.25) is about 0.221, so the height goes
    // from 0.8 to about 0.822 on its way to 0.9.
    const float t = 1.0f - std::exp(-15.0f / 60.0f);
    EXPECT_NEAR(0.8f + (0.9f - 0.8f) * t, character->position().y, 1e-5f);
}

TEST_F(GrounderTest, HandleRotationTiltsTowardTheGroundNormal)
{
    // A slope of 20 degrees about z under the character.
    engine::GameObject& slope = world.engine.CreateGameObject("Slope");
    slope.setLayer(5);
    slope.transform().SetPositionAndRotation(Vector3(0, -10, 20), Quat::Euler(0, 0, 20));
    slope.AddComponent<engine::BoxCollider>().size = Vector3(10, 1, 10);
    // The slope was created after the sync in SetUp, so it needs one of its own before a probe can
    // hit it.
    world.physics->SyncTransforms();

    // Both offsets lie along the slope's axis, so they meet it at the same height, about -9.47,
    // within reach of the start at -9.5.
    grounder->GroundCheckOffset = {{0, 0, 0.5f}, {0, 0, -0.5f}};
    grounder->HandleRotation = true;
    grounder->RotationSpeed = 3.0f;
    character->SetPositionAndRotation(Vector3(0, -9.5f, 20), Quat::identity);
    ASSERT_TRUE(grounder->Grounded(*character, 0.5f, 0.5f, 1u << 5, nullptr));
    // The rotation moved dt * RotationSpeed of the way toward the slope's 20 degrees.
    EXPECT_NEAR(20.0f * 3.0f / 60.0f, engine::Vec3::Angle(engine::Vec3::up, character->up()), 0.01f);
}

}  // namespace
