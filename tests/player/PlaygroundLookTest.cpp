/*
 * Reads four scene files as plain JSON, gathers the mesh names from their object trees and looks
 * each one up in the models folder, without running any frames. The wings test instead loads a
 * trimmed Playground into a PlayerWorld and drives the bird through its input, so what it checks
 * builds up frame by frame and the order of presses and waits matters. Both take their data from
 * QM_CONTENT, so a content edit alone can make them fail.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "player/BirdWings.h"
#include "tests/player/PlayerWorld.h"
#include "tests/support/RegisteredOnly.h"

namespace {

// The dressed scenes as the window shows them: every mesh they name exists; and the bird's wings
// and sounds are wired to the real bird.

nlohmann::json ReadJson(const std::filesystem::path& path)
{
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

// Walks the tree depth first; the set folds repeated names into one. A missing component or child
// list is fine, but a MeshRenderer must carry fields.mesh.
void CollectMeshes(const nlohmann::json& objects, std::set<std::string>& out)
{
    for (const auto& object : objects) {
        for (const auto& component : object.value("components", nlohmann::json::array()))
            if (component["type"] == "MeshRenderer")
                out.insert(component["fields"]["mesh"].get<std::string>());
        if (object.contains("children"))
            CollectMeshes(object["children"], out);
    }
}

TEST(PlaygroundLookTest, EveryModelTheScenesNameIsShippedWithThatMesh)
{
    const std::filesystem::path content(QM_CONTENT);
    const std::set<std::string> primitives = {"box", "sphere", "capsule", "cylinder", "cone", "plane"};
    for (const char* scene : {"Playground", "Splash", "Gameplay", "Environment"}) {
        std::set<std::string> meshes;
        CollectMeshes(ReadJson(content / "scenes" / (std::string(scene) + ".scene.json"))["objects"], meshes);
        // An empty set would let the loop below pass without checking anything.
        EXPECT_FALSE(meshes.empty()) << scene;
        for (const std::string& mesh : meshes) {
            if (primitives.count(mesh))
                continue;
            // A name is either a file or file#mesh: "a.gltf#Wing" gives "a.gltf" here and "Wing"
            // below. Without '#', find returns npos, substr keeps the whole name, and the file's
            // existence is the only check.
            const std::string file = mesh.substr(0, mesh.find('#'));
            const std::filesystem::path path = content / "models" / file;
            ASSERT_TRUE(std::filesystem::exists(path)) << scene << " names " << mesh;
            if (mesh.find('#') == std::string::npos)
                continue;
            std::set<std::string> names;
            const nlohmann::json model = ReadJson(path);
            for (const auto& entry : model["meshes"])
                names.insert(entry.value("name", ""));
            EXPECT_TRUE(names.count(mesh.substr(mesh.find('#') + 1))) << scene << " names " << mesh;
        }
    }
}

class PlaygroundWingsTest : public ::testing::Test {
protected:
    PlayerWorld world;

    void SetUp() override
    {
        nlohmann::json scene = ReadJson(std::filesystem::path(QM_CONTENT) / "scenes" / "Playground.scene.json");
        // Must run before dump(), since the world loads the trimmed text.
        KeepRegisteredComponents(world.engine.registry, scene["objects"]);
        ASSERT_TRUE(world.Load("Playground", scene.dump())) << world.lastError;
    }
};

TEST_F(PlaygroundWingsTest, TheBirdsWingsFoldOnTheGroundAndBeatWithSoundOnceItFlies)
{
    auto* wings = world.Find("/Player/Model")->GetComponent<BirdWings>();
    ASSERT_NE(nullptr, wings);
    world.Frames(30);
    EXPECT_EQ(BirdWings::Pose::Folded, wings->pose);

    world.engine.input.PressButton("Jump");
    // Ten frames put the bird in the air before E asks for flight.
    world.Frames(10);
    world.engine.input.PressKey("E");
    world.Frames(90);
    EXPECT_EQ(BirdWings::Pose::Flapping, wings->pose);
    EXPECT_GT(wings->beats, 1);
    const auto* audio = world.Find("/Player/Model")->GetComponent<engine::AudioSource>();
    // One sound per beat: a silent beat or an extra one-shot on this source breaks the equality.
    EXPECT_EQ(wings->beats, audio->oneShotCount());
    EXPECT_NE(world.Find("/Player/Model/Bank/Figure/WingL")->transform().localRotation,
              world.Find("/Player/Model/Bank/Figure/WingR")->transform().localRotation);
    EXPECT_GT(wings->pitch, 30.0f);  // the body leans into the flight
}

}  // namespace
