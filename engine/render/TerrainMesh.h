#pragma once
// Builds the visible surface of a terrain height grid: the collider's triangles, flat-shaded,
// coloured by height and slope (grass, rock on steep faces, snow near the top of high ranges).
// Positions are metres from the grid's origin corner. A coarser level of detail skips samples.
// The renderer draws it in square chunks, so the parts out of view or out of the sun's box are
// left out.

#include <vector>

#include "engine/physics/TerrainData.h"
#include "engine/render/MeshData.h"

namespace engine {

class TerrainMesh {
public:
    // With `maximumLod` n > 0 every 2^n-th sample is used (the grid's own samples at the edges).
    static MeshData Build(const TerrainData& data, int maximumLod = 0);
    // The same triangles cut into chunks of up to chunkCells x chunkCells cells (at the level of
    // detail's step), row by row from the origin corner. With `coarser` k > 0 each chunk covers the
    // same ground with cells 2^k times as wide (k up to CoarserLevels); with `skirt` > 0 each
    // chunk has a wall that many metres deep under its border, so chunks drawn at different
    // levels meet without a gap (the walls are lit as level ground).
    static std::vector<MeshData> BuildChunks(const TerrainData& data, int maximumLod, int chunkCells, int coarser = 0,
                                             float skirt = 0.0f);
    // Per chunk (BuildChunks' order), the most metres the `coarser` level's surface strays from
    // the level of detail's own samples.
    static std::vector<float> ChunkErrors(const TerrainData& data, int maximumLod, int chunkCells, int coarser);
    // How many coarser levels (0 to 2) keep the chunks' ground.
    static int CoarserLevels(int resolution, int maximumLod, int chunkCells);
    // Samples between the vertices Build uses for `maximumLod` on a grid of `resolution`.
    static int StepOf(int resolution, int maximumLod);
    // The colour of ground at `height` metres with a surface normal whose y is `upness` (1 level).
    static Vector3 GroundColor(float height, float low, float high, float upness, float variation);

private:
    struct CellRange {
        int x0, x1, z0, z1;  // cell indices, ends excluded
        float low, high;     // the whole grid's lowest and highest sample, which colours go by
    };
    static void AddCells(const TerrainData& data, int step, CellRange range, MeshData& mesh);
    static void AddBorder(const TerrainData& data, int step, CellRange range, float depth, MeshData& mesh);
    static float SurfaceHeight(const TerrainData& data, int step, int x, int z);
    static int CellsPerSide(int resolution, int step);
};

}  // namespace engine
