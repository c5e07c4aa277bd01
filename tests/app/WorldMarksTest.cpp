#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "effects/EffectsComponents.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/TestWorld.h"

namespace {

// What the levels put in the landscape to go to: every guide marker stands on the ground (or the
// lake) under it, with a beam that rises high enough to be seen from afar; every ring of the timed
// level is an upright hoop planted on the ground across the way to the next ring, whose volume
// takes the bird anywhere in its opening, running along the ground as well as flying. The level
// pieces are read from the Gameplay scene's file, the ground is the Environment scene loaded with
// its colliders. (Here beside the game, since the Environment carries the effects' components.)

using engine::Vector3;
using nlohmann::json;

constexpr std::uint32_t kGroundAndWater = (1u << 0) | (1u << 4);

struct Piece {
    std::string path;
    Vector3 position{0.0f};
    engine::Quaternion rotation = engine::Quat::identity;
    const json* node = nullptr;
};

json ReadJson(const std::string& path)
{
    std::ifstream in(path);
    return json::parse(in);
}

Vector3 ToVector(const json& v)
{
    return Vector3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
}

// Every object under `objects` with its world placement (the levels' pieces are not scaled).
void Collect(const json& objects, const Piece& parent, std::vector<Piece>& out)
{
    for (const json& object : objects) {
        Piece piece{parent.path + "/" + object.value("name", ""), parent.position, parent.rotation, &object};
        const json transform = object.value("transform", json::object());
        if (transform.contains("position"))
            piece.position += parent.rotation * ToVector(transform["position"]);
        if (transform.contains("rotation"))
            piece.rotation = parent.rotation * engine::Quat::Euler(ToVector(transform["rotation"]));
        out.push_back(piece);
        if (object.contains("children"))
            Collect(object["children"], piece, out);
    }
}

const json* ComponentOf(const json& node, const std::string& type)
{
    if (!node.contains("components"))
        return nullptr;
    for (const json& component : node["components"]) {
        if (component.value("type", "") == type)
            return &component;
    }
    return nullptr;
}

json FieldsOf(const json& node, const std::string& type)
{
    const json* component = ComponentOf(node, type);
    return component ? component->value("fields", json::object()) : json::object();
}

// Distance from `point` to the segment a-b.
float SegmentDistance(const Vector3& point, const Vector3& a, const Vector3& b)
{
    const Vector3 along = b - a;
    const float length2 = engine::Vec3::Dot(along, along);
    const float t = length2 > 0.0f ? std::clamp(engine::Vec3::Dot(point - a, along) / length2, 0.0f, 1.0f) : 0.0f;
    return engine::Vec3::Distance(point, a + along * t);
}

class WorldMarks : public ::testing::Test {
protected:
    TestWorld world;
    engine::PhysicsWorld* physics = nullptr;
    json gameplay;
    std::vector<Piece> pieces;  // point into `gameplay`

    void SetUp() override
    {
        EffectsComponents::Register(world.engine.registry);
        world.engine.AddSystem<engine::NavigationSystem>();
        physics = &world.engine.AddSystem<engine::PhysicsWorld>();
        world.engine.contentRoot = QM_CONTENT;
        std::string error;
        ASSERT_TRUE(world.engine.scenes.LoadSceneNow("Environment", engine::LoadSceneMode::Single, error)) << error;
        world.Frames(1);
        physics->SyncTransforms();
        gameplay = ReadJson(std::string(QM_CONTENT) + "/scenes/Gameplay.scene.json");
        Collect(gameplay["objects"], Piece{}, pieces);
    }

    // Height of the ground or the water straight under `at` (from 5 m above it); NaN when none.
    float SurfaceUnder(const Vector3& at) const
    {
        engine::RaycastHit hit;
        if (!physics->Raycast(at + Vector3(0.0f, 5.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), 20.0f, kGroundAndWater,
                              engine::QueryTriggerInteraction::Collide, hit))
            return std::nanf("");
        return hit.point.y;
    }

    const Piece* Find(const std::string& path) const
    {
        for (const Piece& piece : pieces) {
            if (piece.path == path)
                return &piece;
        }
        return nullptr;
    }
};

TEST_F(WorldMarks, EveryMarkerStandsOnTheSurfaceUnderItWithABeamSeenFromAfar)
{
    int levelsMarked[4] = {};
    for (const Piece& piece : pieces) {
        if (piece.node->value("name", "") != "Marker")
            continue;
        SCOPED_TRACE(piece.path);
        for (int level = 0; level < 4; ++level)
            levelsMarked[level] += piece.path.rfind("/Level" + std::to_string(level) + "/", 0) == 0;
        EXPECT_NEAR(SurfaceUnder(piece.position), piece.position.y, 0.15f) << "the marker's foot is off the ground";
        const json beam = FieldsOf(*piece.node, "LineRenderer");
        ASSERT_TRUE(beam.contains("positions"));
        const json& points = beam["positions"];
        ASSERT_GE(points.size(), 2u);
        const Vector3 foot = piece.rotation * ToVector(points.front());
        const Vector3 top = piece.rotation * ToVector(points.back());
        EXPECT_NEAR(0.0f, foot.y, 0.05f);
        EXPECT_GE(top.y - foot.y, 20.0f);
        EXPECT_LT(beam.value("startAlpha", 1.0f), 1.0f) << "the beam hides what stands behind it";
    }
    for (int level = 0; level < 4; ++level)
        EXPECT_GT(levelsMarked[level], 0) << "level " << level << " has no marker";
}

TEST_F(WorldMarks, EveryRingIsAnUprightHoopOnTheGroundWhoseVolumeTakesTheBirdAnywhereInItsOpening)
{
    // The hoop's size from its model: the ring's outer radius across x, the tube's thickness along z.
    const json model = ReadJson(std::string(QM_CONTENT) + "/models/Hoop.gltf");
    Vector3 low(1e9f);
    Vector3 high(-1e9f);
    for (const json& accessor : model["accessors"]) {
        if (accessor.contains("min") && accessor["min"].size() == 3) {
            low = glm::min(low, ToVector(accessor["min"]));
            high = glm::max(high, ToVector(accessor["max"]));
        }
    }
    const float tube = high.z - low.z;
    const float inner = high.x - tube;  // radius of the opening
    ASSERT_GT(inner, 1.0f);

    const Piece* player = Find("/Player");
    ASSERT_NE(player, nullptr);
    const json capsule = FieldsOf(*player->node, "CapsuleCollider");
    const float birdRadius = capsule.value("radius", 0.5f);
    const float reachUp = capsule.value("height", 2.0f) / 2.0f - birdRadius;  // from the capsule's middle
    const float middle = ToVector(capsule.value("center", json::array({0, 0, 0}))).y;  // over the bird's feet

    for (int i = 0;; ++i) {
        const Piece* ring = Find("/Level4/Rings/Ring" + std::to_string(i));
        if (!ring) {
            EXPECT_GE(i, 2) << "too few rings";
            break;
        }
        SCOPED_TRACE(ring->path);
        const Piece* hoop = Find(ring->path + "/Hoop");
        ASSERT_NE(hoop, nullptr);
        EXPECT_EQ("Hoop.gltf", FieldsOf(*hoop->node, "MeshRenderer").value("mesh", ""));
        const Vector3 facing = hoop->rotation * engine::Vec3::forward;
        EXPECT_NEAR(0.0f, facing.y, 0.01f) << "the hoop leans";
        if (const Piece* next = Find("/Level4/Rings/Ring" + std::to_string(i + 1))) {
            const Vector3 way = engine::Vec3::Normalized(next->position - ring->position);
            EXPECT_GT(std::abs(engine::Vec3::Dot(way, facing)), 0.99f) << "the hoop stands across the way";
        }
        const float ground = SurfaceUnder(hoop->position);
        EXPECT_NEAR(ground, hoop->position.y - inner, 0.15f) << "the opening's foot is off the ground";

        const json volume = FieldsOf(*ring->node, "SphereCollider");
        ASSERT_TRUE(volume.value("isTrigger", false));
        const Vector3 centre = ring->position + ring->rotation * ToVector(volume.value("center", json::array({0, 0, 0})));
        const float reach = volume.value("radius", 0.5f) + birdRadius;
        // The bird's capsule middle at the foot, the top, the sides and the middle of the opening.
        const Vector3 across = hoop->rotation * engine::Vec3::right;
        const struct {
            const char* where;
            Vector3 middle;
        } birds[] = {
            {"running through", Vector3(hoop->position.x, ground + middle, hoop->position.z)},
            {"under the top", hoop->position + Vector3(0.0f, inner - reachUp - birdRadius, 0.0f)},
            {"by the left side", hoop->position - across * (inner - birdRadius)},
            {"by the right side", hoop->position + across * (inner - birdRadius)},
            {"in the middle", hoop->position},
        };
        for (const auto& bird : birds) {
            const Vector3 up(0.0f, reachUp, 0.0f);
            EXPECT_LT(SegmentDistance(centre, bird.middle - up, bird.middle + up), reach) << bird.where;
        }
    }
}

}  // namespace
