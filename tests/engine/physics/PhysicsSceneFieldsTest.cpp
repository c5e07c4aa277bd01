/*
 * Checks that physics components get their fields from scene JSON and that bad values make the
 * load fail with a useful message. Each test passes a JSON array of components to Build, which
 * wraps it in a scene with one object and runs the scene loader. The result is either a built
 * scene to inspect, or null with the reason in the shared error string.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/scene/SceneLoader.h"

namespace engine {
namespace {

class PhysicsSceneFields : public ::testing::Test {
protected:
    // The component types have to be in the registry before a scene that names them is built.
    PhysicsSceneFields() { PhysicsComponents::Register(e.registry); }

    // The argument is a complete JSON array, brackets included, because it is pasted in as the
    // value of "components".
    std::unique_ptr<BuiltScene> Build(const std::string& components)
    {
        return SceneLoader(e).BuildFromText("Physics", "Physics.scene.json",
                                            R"({"objects": [{"name": "Thing", "components": )" + components + "}]}",
                                            error);
    }

    Engine e;
    std::string error;
};

TEST_F(PhysicsSceneFields, ComponentsReadTheirFields)
{
    auto scene = Build(R"([
        {"type": "Rigidbody", "fields": {"mass": 3, "useGravity": false, "maxAngularVelocity": 1,
                                         "constraints": ["FreezePositionY", "FreezeRotation"]}},
        {"type": "CapsuleCollider", "fields": {"isTrigger": true, "radius": 0.25, "height": 1.5, "direction": 2}},
        {"type": "MeshCollider", "fields": {"vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "indices": [0, 2, 1]}},
        {"type": "TerrainCollider", "fields": {"terrainData": {"resolution": 2, "size": [10, 20],
                                                               "heights": [0, 1, 2, 3]}}}])");
    ASSERT_TRUE(scene) << error;
    const GameObject& thing = *scene->roots[0];
    // These references point into objects of the built scene, so `scene` has to outlive them.
    const auto& body = *thing.GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(3.0f, body.mass);
    EXPECT_FALSE(body.useGravity);
    // A list of flag names is combined into one value with bitwise or.
    EXPECT_EQ(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation, body.constraints);
    const auto& capsule = *thing.GetComponent<CapsuleCollider>();
    EXPECT_TRUE(capsule.isTrigger);
    EXPECT_EQ(2, capsule.direction);
    EXPECT_EQ(3u, thing.GetComponent<MeshCollider>()->vertices.size());
    const TerrainData& terrain = thing.GetComponent<TerrainCollider>()->terrainData;
    EXPECT_TRUE(terrain.IsValid());
    EXPECT_FLOAT_EQ(20.0f, terrain.length);
    // Resolution 2 means 2 x 2 heights, so (1, 1) is the last of the four, 3.
    EXPECT_FLOAT_EQ(3.0f, terrain.GetHeight(1, 1));

    // Constraints may also be given as a number, and names may come in another order; these forms
    // are checked for loading, not for the resulting value.
    for (const char* form : {"116", "[\"FreezeRotation\", \"FreezePositionY\"]"}) {
        ASSERT_TRUE(Build(std::string(R"([{"type": "Rigidbody", "fields": {"constraints": )") + form + "}}]"))
            << error;
    }
}

TEST_F(PhysicsSceneFields, FaultyValuesFailTheLoad)
{
    // Pairs a faulty component with a part of the message it must cause. Resolution 3, for
    // instance, needs 3 * 3 = 9 heights, and a misspelt key such as "height" is an error rather
    // than being ignored.
    const std::pair<const char*, const char*> faults[] = {
        {R"({"type": "Rigidbody", "fields": {"constraints": "FreezeUp"}})", "no such flag \"FreezeUp\""},
        {R"({"type": "Rigidbody", "fields": {"constraints": 1}})", "no such flags 1"},
        {R"({"type": "TerrainCollider", "fields": {"terrainData": {"resolution": 3, "size": [1, 1], "heights": [0]}}})",
         "needs 9 heights, got 1"},
        {R"({"type": "TerrainCollider", "fields": {"terrainData": {"resolution": 1, "size": [1, 1]}}})",
         "terrain resolution 1 is not in [2, 4097]"},
        {R"({"type": "TerrainCollider", "fields": {"terrainData": {"size": [1, 1]}}})", "needs a \"resolution\""},
        {R"({"type": "TerrainCollider", "fields": {"terrainData": {"resolution": 2, "size": [1, 1], "height": 2}}})",
         "unknown terrain key \"height\""},
    };
    for (const auto& [component, message] : faults) {
        // Cleared so that a message left from the previous case cannot satisfy the checks below.
        error.clear();
        EXPECT_FALSE(Build(std::string("[") + component + "]")) << component;
        EXPECT_NE(std::string::npos, error.find(message)) << error;
        // The message must also name the scene file, so that an author can find the fault.
        EXPECT_NE(std::string::npos, error.find("Physics.scene.json")) << error;
    }
}

}  // namespace
}  // namespace engine
