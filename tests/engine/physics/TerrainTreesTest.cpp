/*
 * Checks how trees on a terrain are placed, stored and loaded. The first tests use a terrain built
 * in code: a normalised tree position becomes a world position, and the tree list is read, edited
 * as a copy and set again. The others load a scene from JSON text through TestWorld. A good scene
 * must yield its trees in the terrain's data, and a bad tree entry must fail the load and leave
 * the reason in lastError.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/TerrainCollider.h"
#include "engine/physics/TerrainData.h"
#include "tests/support/TestWorld.h"

namespace {

// A 100 m × 200 m terrain whose highest sample is 40 m.
engine::TerrainData Hill()
{
    engine::TerrainData data = engine::TerrainData::Flat(3, 100.0f, 200.0f, 10.0f);
    // Three samples a side make nine, so index 4 is the one in the middle. Raising it above the
    // flat 10 m is what makes size().y 40.
    data.heights[4] = 40.0f;
    return data;
}

TEST(TerrainTrees, NormalisedPlacesScaleByTheTerrainsSizeFromItsPosition)
{
    engine::TerrainData data = Hill();
    EXPECT_EQ(data.size(), engine::Vector3(100.0f, 40.0f, 200.0f));
    const engine::TreeInstance tree{engine::Vector3(0.5f, 0.25f, 0.1f)};
    // Each axis is scaled, then moved: 0.5 * 100 - 50 = 0, 0.25 * 40 + 2 = 12 and 0.1 * 200 + 0 =
    // 20.
    EXPECT_EQ(engine::TerrainData::TreeWorldPosition(tree, data.size(), engine::Vector3(-50.0f, 2.0f, 0.0f)),
              engine::Vector3(0.0f, 12.0f, 20.0f));
}

TEST(TerrainTrees, TheListIsReplacedWholeInTheGivenOrder)
{
    engine::TerrainData data = Hill();
    std::vector<engine::TreeInstance> trees(3);
    for (int i = 0; i < 3; ++i)
        trees[static_cast<std::size_t>(i)].position = engine::Vector3(0.1f * static_cast<float>(i), 0.0f, 0.5f);
    data.SetTreeInstances(trees);
    std::vector<engine::TreeInstance> kept = data.GetTreeInstances();
    // One tree is removed by editing a copy and setting it back. Dropping the middle one shows
    // that the outer two keep their order.
    kept.erase(kept.begin() + 1);
    data.SetTreeInstances(kept);
    ASSERT_EQ(data.treeInstanceCount(), 2);
    EXPECT_EQ(data.GetTreeInstances()[0], trees[0]);
    EXPECT_EQ(data.GetTreeInstances()[1], trees[2]);
}

TEST(TerrainTrees, SceneFilesListTreesOnTheTerrain)
{
    TestWorld world;
    // The two entries cover both spellings of a tree: a bare position array, and an object with
    // named keys.
    ASSERT_TRUE(world.Load("Land", R"({"objects": [{"name": "Terrain", "components": [{"type": "TerrainCollider",
      "fields": {"terrainData": {"resolution": 2, "size": [10, 10], "heights": [0, 0, 0, 5],
        "trees": [[0.5, 0, 0.5], {"position": [0.1, 0.2, 0.3], "prototype": 2, "heightScale": 1.5, "rotation": 90}]}}}]}]})"))
        << world.lastError;
    const engine::TerrainData& data = world.Find("/Terrain")->GetComponent<engine::TerrainCollider>()->terrainData;
    ASSERT_EQ(data.treeInstanceCount(), 2);
    // The third value, 1.0, has no key in the scene text, so it must come from the default.
    EXPECT_EQ(data.GetTreeInstances()[1],
              (engine::TreeInstance{engine::Vector3(0.1f, 0.2f, 0.3f), 2, 1.0f, 1.5f, 90.0f}));
}

// The tree is a piece of JSON pasted into the scene's tree list; the error is a part of the
// message expected for it.
struct BadTree {
    const char* tree;
    const char* error;
};

class BadTrees : public ::testing::TestWithParam<BadTree> {};

TEST_P(BadTrees, AreLoadErrorsNamingTheField)
{
    TestWorld world;
    EXPECT_FALSE(world.Load("Land", std::string(R"({"objects": [{"name": "Terrain", "components": [{"type": "TerrainCollider",
      "fields": {"terrainData": {"resolution": 2, "size": [10, 10], "trees": [)") +
                                        GetParam().tree + "]}}}]}]}"));
    // The message must lead the reader to the object, the component and the field, besides giving
    // the reason checked next.
    EXPECT_NE(world.lastError.find("/Terrain: TerrainCollider: terrainData"), std::string::npos) << world.lastError;
    EXPECT_NE(world.lastError.find(GetParam().error), std::string::npos) << world.lastError;
}

// The first two rows leave the range 0 to 1 on either side: 1.5 is above it, -0.1 below.
INSTANTIATE_TEST_SUITE_P(Cases, BadTrees,
                         ::testing::Values(BadTree{"[1.5, 0, 0]", "tree positions are normalised"},
                                           BadTree{"[0.5, -0.1, 0]", "tree positions are normalised"},
                                           BadTree{R"({"prototype": 1})", "a tree needs a \"position\""},
                                           BadTree{R"({"position": [0, 0, 0], "colour": 1})", "unknown tree key \"colour\""},
                                           BadTree{"7", "expected a tree"}));

}  // namespace
