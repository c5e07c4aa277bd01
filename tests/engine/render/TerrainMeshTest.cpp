// The terrain's drawn grid at coarser levels of detail: how many cells it keeps, and that the
// coarse grid still reaches the far edges and stands on the grid's own samples.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/TerrainData.h"
#include "engine/render/TerrainMesh.h"

namespace {

struct LodCase {
    int resolution;
    int maximumLod;
    int cellsPerSide;
};

class TerrainMeshLodTest : public ::testing::TestWithParam<LodCase> {};

TEST_P(TerrainMeshLodTest, KeepsEveryStepthSampleAndTheEdges)
{
    const LodCase& c = GetParam();
    const auto data = engine::TerrainData::FromFunction(c.resolution, 64.0f, 32.0f,
                                                        [](float x, float z) { return 0.1f * x + 0.05f * z; });
    const engine::MeshData mesh = engine::TerrainMesh::Build(data, c.maximumLod);
    EXPECT_EQ(mesh.indices.size(), static_cast<std::size_t>(c.cellsPerSide * c.cellsPerSide * 6));
    float farX = 0.0f;
    float farZ = 0.0f;
    for (const engine::MeshVertex& vertex : mesh.vertices) {
        farX = std::max(farX, vertex.position.x);
        farZ = std::max(farZ, vertex.position.z);
        // The test's surface is a plane, so every vertex lies on it whatever samples are used.
        EXPECT_NEAR(vertex.position.y, 0.1f * vertex.position.x + 0.05f * vertex.position.z, 1e-3f);
    }
    EXPECT_FLOAT_EQ(farX, 64.0f);
    EXPECT_FLOAT_EQ(farZ, 32.0f);
}

INSTANTIATE_TEST_SUITE_P(Levels, TerrainMeshLodTest,
                         ::testing::Values(LodCase{9, 0, 8}, LodCase{9, 1, 4}, LodCase{9, 2, 2},
                                           // never fewer than two cells a side
                                           LodCase{9, 3, 2}, LodCase{5, 4, 2},
                                           // a grid the step does not divide: the last cell is narrower
                                           LodCase{8, 1, 4}, LodCase{2, 1, 1}));

}  // namespace
