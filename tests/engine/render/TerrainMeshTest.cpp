// The terrain's drawn grid at coarser levels of detail: how many cells it keeps, and that the
// coarse grid still reaches the far edges and stands on the grid's own samples; and the chunks the
// renderer culls one by one, which together must be exactly that grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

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

// The ground a mesh covers: lowest and highest x, then z, in metres.
std::tuple<float, float, float, float> Extent(const engine::MeshData& mesh)
{
    float x0 = 1e9f, x1 = -1e9f, z0 = 1e9f, z1 = -1e9f;
    for (const engine::MeshVertex& v : mesh.vertices) {
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        z0 = std::min(z0, v.position.z);
        z1 = std::max(z1, v.position.z);
    }
    return {x0, x1, z0, z1};
}

struct ChunkCase {
    int resolution;
    int maximumLod;
    int chunkCells;
    std::size_t chunks;
};

class TerrainChunkTest : public ::testing::TestWithParam<ChunkCase> {};

TEST_P(TerrainChunkTest, ChunksHoldExactlyTheWholeGridsTrianglesAndNoMoreThanTheirCells)
{
    const ChunkCase& c = GetParam();
    const float size = 64.0f;
    const auto data = engine::TerrainData::FromFunction(c.resolution, size, size, [](float x, float z) {
        return 3.0f * std::sin(0.3f * x) + 0.1f * z;
    });
    const engine::MeshData whole = engine::TerrainMesh::Build(data, c.maximumLod);
    const std::vector<engine::MeshData> chunks = engine::TerrainMesh::BuildChunks(data, c.maximumLod, c.chunkCells);
    ASSERT_EQ(chunks.size(), c.chunks);
    using Corner = std::tuple<float, float, float, float, float, float>;  // position and colour
    std::vector<Corner> fromChunks;
    const float cell = size / static_cast<float>(c.resolution - 1) *
                       static_cast<float>(engine::TerrainMesh::StepOf(c.resolution, c.maximumLod));
    for (const engine::MeshData& chunk : chunks) {
        ASSERT_FALSE(chunk.empty());
        for (const engine::MeshVertex& v : chunk.vertices)
            fromChunks.emplace_back(v.position.x, v.position.y, v.position.z, v.color.r, v.color.g, v.color.b);
        const auto [lowX, highX, lowZ, highZ] = Extent(chunk);
        EXPECT_LE(highX - lowX, cell * static_cast<float>(c.chunkCells) + 1e-3f);
        EXPECT_LE(highZ - lowZ, cell * static_cast<float>(c.chunkCells) + 1e-3f);
    }
    std::vector<Corner> fromWhole;
    for (const engine::MeshVertex& v : whole.vertices)
        fromWhole.emplace_back(v.position.x, v.position.y, v.position.z, v.color.r, v.color.g, v.color.b);
    std::sort(fromChunks.begin(), fromChunks.end());
    std::sort(fromWhole.begin(), fromWhole.end());
    EXPECT_EQ(fromChunks, fromWhole);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TerrainChunkTest,
                         ::testing::Values(ChunkCase{65, 0, 32, 4}, ChunkCase{65, 0, 20, 16},  // 64 cells: 20+20+20+4
                                           ChunkCase{65, 1, 32, 1}, ChunkCase{9, 0, 32, 1},
                                           // a grid the step does not divide: 4 cells, the last narrower
                                           ChunkCase{8, 1, 3, 4}, ChunkCase{2, 0, 32, 1}));

// Coarser levels of a chunk: which grids have them, the ground each coarse chunk covers, how far
// its surface strays, and the skirt that hides the step between neighbours drawn at two levels.
struct LevelCase {
    int resolution;
    int maximumLod;
    int levels;
};

class TerrainLevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(TerrainLevelTest, CoarserChunksCoverTheSameGroundAsTheFullOnes)
{
    const LevelCase& c = GetParam();
    EXPECT_EQ(engine::TerrainMesh::CoarserLevels(c.resolution, c.maximumLod, 32), c.levels);
    const auto data = engine::TerrainData::FromFunction(c.resolution, 96.0f, 96.0f, [](float x, float z) {
        return 4.0f * std::sin(0.2f * x) * std::cos(0.15f * z);
    });
    const auto full = engine::TerrainMesh::BuildChunks(data, c.maximumLod, 32);
    for (int k = 1; k <= c.levels; ++k) {
        const auto coarse = engine::TerrainMesh::BuildChunks(data, c.maximumLod, 32, k);
        ASSERT_EQ(coarse.size(), full.size()) << "level " << k;
        for (std::size_t i = 0; i < full.size(); ++i) {
            EXPECT_EQ(Extent(coarse[i]), Extent(full[i])) << "level " << k << ", chunk " << i;
            EXPECT_EQ(coarse[i].indices.size() << (2 * k), full[i].indices.size()) << "level " << k << ", chunk " << i;
        }
    }
    EXPECT_TRUE(engine::TerrainMesh::BuildChunks(data, c.maximumLod, 32, c.levels + 1).empty());
}

INSTANTIATE_TEST_SUITE_P(Grids, TerrainLevelTest,
                         ::testing::Values(LevelCase{65, 0, 2}, LevelCase{257, 1, 2}, LevelCase{9, 0, 2},
                                           // too few cells for a second halving
                                           LevelCase{5, 0, 1},
                                           // cells that do not halve evenly: no coarser level
                                           LevelCase{8, 0, 0}, LevelCase{66, 0, 0}));

TEST(TerrainLevels, ErrorIsHowFarTheCoarseSurfaceMissesTheSkippedSamples)
{
    // A flat 64-cell grid (two chunks a side) with one spike 2 m tall on an odd sample of the
    // first chunk: every coarser level skips it, so only that chunk strays, by the spike.
    auto data = engine::TerrainData::FromFunction(65, 64.0f, 64.0f, [](float, float) { return 1.0f; });
    data.heights[static_cast<std::size_t>(5 * 65 + 7)] = 3.0f;
    EXPECT_EQ(engine::TerrainMesh::ChunkErrors(data, 0, 32, 0), std::vector<float>(4, 0.0f));
    for (int k : {1, 2}) {
        const std::vector<float> errors = engine::TerrainMesh::ChunkErrors(data, 0, 32, k);
        ASSERT_EQ(errors.size(), 4u);
        EXPECT_FLOAT_EQ(errors[0], 2.0f) << "level " << k;
        EXPECT_EQ(std::vector<float>(errors.begin() + 1, errors.end()), std::vector<float>(3, 0.0f)) << "level " << k;
    }
}

TEST(TerrainLevels, ASkirtHangsItsDepthBelowEveryBorderEdgeOfTheChunk)
{
    const auto data = engine::TerrainData::FromFunction(65, 64.0f, 64.0f, [](float x, float) { return 0.1f * x; });
    const auto plain = engine::TerrainMesh::BuildChunks(data, 0, 32, 1);
    const auto skirted = engine::TerrainMesh::BuildChunks(data, 0, 32, 1, 1.5f);
    ASSERT_EQ(plain.size(), skirted.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        // 16 cells a side at level 1: 64 border edges, each a wall of two triangles seen both ways.
        EXPECT_EQ(skirted[i].indices.size(), plain[i].indices.size() + 64u * 12u);
        float lowest = 1e9f;
        float lowestGround = 1e9f;
        for (const engine::MeshVertex& v : skirted[i].vertices)
            lowest = std::min(lowest, v.position.y);
        for (const engine::MeshVertex& v : plain[i].vertices)
            lowestGround = std::min(lowestGround, v.position.y);
        EXPECT_FLOAT_EQ(lowest, lowestGround - 1.5f);
    }
}

}  // namespace
