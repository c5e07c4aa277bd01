#pragma once
// Builds the visible surface of a terrain height grid: the collider's triangles, flat-shaded,
// coloured by height and slope (grass, rock on steep faces, snow near the top of high ranges).
// Positions are metres from the grid's origin corner. A coarser level of detail skips samples.

#include "engine/physics/TerrainData.h"
#include "engine/render/MeshData.h"

namespace engine {

class TerrainMesh {
public:
    // With `maximumLod` n > 0 every 2^n-th sample is used (the grid's own samples at the edges).
    static MeshData Build(const TerrainData& data, int maximumLod = 0);
    // Samples between the vertices Build uses for `maximumLod` on a grid of `resolution`.
    static int StepOf(int resolution, int maximumLod);
    // The colour of ground at `height` metres with a surface normal whose y is `upness` (1 level).
    static Vector3 GroundColor(float height, float low, float high, float upness, float variation);
};

}  // namespace engine
