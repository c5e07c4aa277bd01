/*
 * Turns a height grid into flat-shaded triangles, whole or cut into chunks at several coarseness
 * levels. StepOf and CellsPerSide fix which samples become vertices, AddCells emits two coloured
 * triangles per cell, and AddBorder hangs walls under a chunk's edge. ChunkErrors measures how far
 * a coarser surface strays, using SurfaceHeight, which must split cells along the same diagonal as
 * AddCells. The functions share no state; invalid data gives empty results.
 */
#include "engine/render/TerrainMesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A small repeatable wobble per cell, so neighbouring faces do not look painted with one brush.
float CellNoise(int x, int z)
{
    // Unsigned arithmetic wraps, so large coordinates do not overflow. The low 16 bits map to 0..1
    // with both ends included; cell (0, 0) gives 0.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(z) * 19349663u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

// The three vertices are not shared with neighbours, since flat shading needs one normal and
// colour per face. The normal is turned upward whatever the winding, while the indices keep the
// order given. Texture coordinates advance by 1 every 4 metres.
void AddTriangle(MeshData& mesh, Vector3 a, Vector3 b, Vector3 c, float low, float high, float variation)
{
    Vector3 normal = glm::normalize(glm::cross(b - a, c - a));
    if (normal.y < 0.0f)
        normal = -normal;
    const float height = (a.y + b.y + c.y) / 3.0f;
    const Vector3 colour = TerrainMesh::GroundColor(height, low, high, normal.y, variation);
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const Vector3& p : {a, b, c})
        mesh.vertices.push_back({p, normal, colour, Vector2(p.x, p.z) * 0.25f});
    for (std::uint32_t i = 0; i < 3; ++i)
        mesh.indices.push_back(base + i);
}

// A wall `depth` metres deep under the edge a-b, both sides, lit as level ground.
void AddSkirt(MeshData& mesh, Vector3 a, Vector3 b, float depth, Vector3 colour)
{
    const Vector3 down(0.0f, depth, 0.0f);
    const Vector3 corners[4] = {a, b, b - down, a - down};
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const Vector3& p : corners)
        mesh.vertices.push_back({p, Vector3(0.0f, 1.0f, 0.0f), colour, Vector2(p.x, p.z) * 0.25f});
    // Two triangles, then the same two wound the other way, so the wall shows from either side
    // even with back faces culled.
    for (std::uint32_t index : {0u, 1u, 2u, 0u, 2u, 3u, 0u, 2u, 1u, 0u, 3u, 2u})
        mesh.indices.push_back(base + index);
}

}  // namespace

MeshData TerrainMesh::Build(const TerrainData& data, int maximumLod)
{
    MeshData mesh;
    if (!data.IsValid())
        return mesh;
    const int step = StepOf(data.resolution, maximumLod);
    const int cells = CellsPerSide(data.resolution, step);
    // Taken over the whole grid, because GroundColor places a height between these two extremes.
    const auto [low, high] = std::minmax_element(data.heights.begin(), data.heights.end());
    AddCells(data, step, {0, cells, 0, cells, *low, *high}, mesh);
    return mesh;
}

std::vector<MeshData> TerrainMesh::BuildChunks(const TerrainData& data, int maximumLod, int chunkCells, int coarser,
                                               float skirt)
{
    std::vector<MeshData> chunks;
    if (!data.IsValid() || chunkCells < 1 || coarser < 0 || coarser > CoarserLevels(data.resolution, maximumLod, chunkCells))
        return chunks;
    const int step = StepOf(data.resolution, maximumLod) << coarser;
    // Cells widen by 2^k while their number per chunk shrinks by the same factor: 32 cells of step
    // 1 and 8 cells of step 4 both span 32 samples.
    const int perChunk = chunkCells >> coarser;
    const int cells = CellsPerSide(data.resolution, step);
    // The extremes come from the grid, not the chunk; otherwise neighbouring chunks would colour
    // the same height differently and the seams would show.
    const auto [low, high] = std::minmax_element(data.heights.begin(), data.heights.end());
    for (int z = 0; z < cells; z += perChunk) {
        for (int x = 0; x < cells; x += perChunk) {
            const CellRange range{x, std::min(x + perChunk, cells), z, std::min(z + perChunk, cells), *low, *high};
            chunks.emplace_back();
            AddCells(data, step, range, chunks.back());
            if (skirt > 0.0f)
                AddBorder(data, step, range, skirt, chunks.back());
        }
    }
    return chunks;
}

std::vector<float> TerrainMesh::ChunkErrors(const TerrainData& data, int maximumLod, int chunkCells, int coarser)
{
    std::vector<float> errors;
    if (!data.IsValid() || chunkCells < 1 || coarser < 0 || coarser > CoarserLevels(data.resolution, maximumLod, chunkCells))
        return errors;
    const int fine = StepOf(data.resolution, maximumLod);
    const int step = fine << coarser;
    const int span = chunkCells * fine;  // samples a chunk spans
    const int last = data.resolution - 1;
    for (int z0 = 0; z0 < last; z0 += span) {
        for (int x0 = 0; x0 < last; x0 += span) {
            float error = 0.0f;
            // The far edge is included, so samples on a shared border count for both chunks. With
            // `coarser` 0 the tested samples are vertices of the surface, and the error is about
            // zero.
            for (int z = z0; z <= std::min(z0 + span, last); z += fine) {
                for (int x = x0; x <= std::min(x0 + span, last); x += fine)
                    error = std::max(error, std::abs(data.GetHeight(x, z) - SurfaceHeight(data, step, x, z)));
            }
            errors.push_back(error);
        }
    }
    return errors;
}

int TerrainMesh::CoarserLevels(int resolution, int maximumLod, int chunkCells)
{
    // A coarser level keeps the chunks' areas only if its cells tile the grid and the chunk whole.
    constexpr int kMost = 2;
    const int fine = StepOf(resolution, maximumLod);
    int levels = 0;
    // Stops at the first level that fails, so the usable levels run without a hole. With 32-cell
    // chunks at step 1, a resolution of 129 gives 2 levels; 131 gives 1, since 130 divides by 2
    // but not by 4.
    while (levels < kMost && (resolution - 1) % (fine << (levels + 1)) == 0 && chunkCells % (1 << (levels + 1)) == 0 &&
           (resolution - 1) / (fine << (levels + 1)) >= 2)
        ++levels;
    return levels;
}

void TerrainMesh::AddCells(const TerrainData& data, int step, CellRange range, MeshData& mesh)
{
    const int n = data.resolution;
    const float low = range.low;
    const float high = range.high;
    const float dx = data.width / static_cast<float>(n - 1);
    const float dz = data.length / static_cast<float>(n - 1);
    auto at = [&](int x, int z) {
        return Vector3(static_cast<float>(x) * dx, data.GetHeight(x, z), static_cast<float>(z) * dz);
    };
    // Six unshared vertices and six indices per cell: a full chunk of 32 x 32 cells reserves 6144
    // of each.
    const auto count = static_cast<std::size_t>((range.x1 - range.x0) * (range.z1 - range.z0) * 6);
    mesh.vertices.reserve(mesh.vertices.size() + count);
    mesh.indices.reserve(mesh.indices.size() + count);
    for (int cz = range.z0; cz < range.z1; ++cz) {
        const int z = cz * step;
        // Clamped to the last sample, so the surface reaches the terrain's edge even when the step
        // does not divide the grid.
        const int z1 = std::min(z + step, n - 1);
        for (int cx = range.x0; cx < range.x1; ++cx) {
            const int x = cx * step;
            const int x1 = std::min(x + step, n - 1);
            // Split along the diagonal from (x1, z) to (x, z1), as the collider does.
            const float variation = CellNoise(x, z);
            // Both triangles share the cell's noise, keyed by sample position, so a coarser cell
            // starting at the same sample gets the same value. With positive width and length,
            // both are wound so that their cross product points up.
            AddTriangle(mesh, at(x, z), at(x, z1), at(x1, z), low, high, variation);
            AddTriangle(mesh, at(x1, z), at(x, z1), at(x1, z1), low, high, variation);
        }
    }
}

void TerrainMesh::AddBorder(const TerrainData& data, int step, CellRange range, float depth, MeshData& mesh)
{
    const int n = data.resolution;
    const float dx = data.width / static_cast<float>(n - 1);
    const float dz = data.length / static_cast<float>(n - 1);
    auto at = [&](int x, int z) {
        return Vector3(static_cast<float>(x) * dx, data.GetHeight(x, z), static_cast<float>(z) * dz);
    };
    // Cell borders become sample indices. The clamp matches AddCells, so the walls hang from the
    // vertices the surface uses.
    auto sample = [&](int cell) { return std::min(cell * step, n - 1); };
    auto wall = [&](int x0, int z0, int x1, int z1) {
        const Vector3 a = at(x0, z0);
        const Vector3 b = at(x1, z1);
        const Vector3 colour = GroundColor(0.5f * (a.y + b.y), range.low, range.high, 1.0f, 0.5f);
        AddSkirt(mesh, a, b, depth, colour);
    };
    // One wall per cell edge, so the top of the skirt follows the surface along both z borders,
    // then both x borders. The excluded end index of the range is itself the far border line.
    for (int cx = range.x0; cx < range.x1; ++cx) {
        wall(sample(cx), sample(range.z0), sample(cx + 1), sample(range.z0));
        wall(sample(cx), sample(range.z1), sample(cx + 1), sample(range.z1));
    }
    for (int cz = range.z0; cz < range.z1; ++cz) {
        wall(sample(range.x0), sample(cz), sample(range.x0), sample(cz + 1));
        wall(sample(range.x1), sample(cz), sample(range.x1), sample(cz + 1));
    }
}

float TerrainMesh::SurfaceHeight(const TerrainData& data, int step, int x, int z)
{
    // The drawn surface of the grid at `step` over sample (x, z): its cell's two triangles, split
    // along the diagonal from (x1, z0) to (x0, z1) as AddCells builds them.
    const int last = data.resolution - 1;
    // A sample on the last row or column starts no cell, so last - 1 stands in. There u or v
    // becomes 1 and the result depends on the edge's own samples alone, as it should.
    const int x0 = std::min(x / step * step, last - 1);
    const int z0 = std::min(z / step * step, last - 1);
    const int x1 = std::min(x0 + step, last);
    const int z1 = std::min(z0 + step, last);
    const float u = static_cast<float>(x - x0) / static_cast<float>(x1 - x0);
    const float v = static_cast<float>(z - z0) / static_cast<float>(z1 - z0);
    const float a = data.GetHeight(x0, z0);
    const float b = data.GetHeight(x0, z1);
    const float c = data.GetHeight(x1, z0);
    const float d = data.GetHeight(x1, z1);
    // On the diagonal itself both formulas agree: u = v = 0.5 gives the mean of b and c either
    // way.
    if (u + v <= 1.0f)
        return a + u * (c - a) + v * (b - a);
    return d + (1.0f - u) * (b - d) + (1.0f - v) * (c - d);
}

// Rounds (resolution - 1) / step up: resolution 6 at step 2 gives 3 cells, covering samples 0-2,
// 2-4 and 4-5.
int TerrainMesh::CellsPerSide(int resolution, int step)
{
    // The last cell is narrower when the step does not divide the grid.
    return (resolution - 2) / step + 1;
}

int TerrainMesh::StepOf(int resolution, int maximumLod)
{
    // Coarser by halves, but never fewer than two cells a side.
    int step = 1;
    // A resolution of 5 with a maximum of 3 stops at step 2, because step 4 would leave a single
    // cell. A negative maximum gives step 1.
    for (int lod = 0; lod < maximumLod && (resolution - 1) / (step * 2) >= 2; ++lod)
        step *= 2;
    return step;
}

// Layers are mixed in order, so later ones cover earlier ones: grass, dryness, earth, rock, then
// snow. Snow comes last but a fully steep face takes at most 40 % of it, so cliffs stay visible.
Vector3 TerrainMesh::GroundColor(float height, float low, float high, float upness, float variation)
{
    const Vector3 lush(0.16f, 0.34f, 0.10f);
    const Vector3 grass(0.24f, 0.42f, 0.14f);
    const Vector3 dry(0.36f, 0.42f, 0.15f);
    const Vector3 earth(0.34f, 0.25f, 0.15f);
    const Vector3 rock(0.38f, 0.36f, 0.33f);
    const Vector3 snow(0.90f, 0.92f, 0.95f);
    // The floor avoids dividing by zero on level terrain, where t is then 0 and neither dryness
    // nor snow appears.
    const float range = std::max(high - low, 1e-3f);
    const float t = (height - low) / range;
    Vector3 colour = glm::mix(lush, grass, 0.45f + 0.35f * variation);
    // Lusher in the hollows, drier toward the tops.
    colour = glm::mix(colour, dry, 0.65f * std::clamp((t - 0.4f) / 0.45f, 0.0f, 1.0f));
    // Earth shows through on slopes past about 22 degrees (where each cell breaks it, a little
    // sooner or later); rock past about 35, fully rock past about 50.
    const float earthy = std::clamp((0.93f - 0.03f * variation - upness) / 0.07f, 0.0f, 1.0f);
    colour = glm::mix(colour, earth * (0.9f + 0.2f * variation), 0.75f * earthy);
    // An upness of 0.73 gives 0.09 / 0.18 = 0.5, so half rock; 0.64 and below gives full rock.
    const float steep = std::clamp((0.82f - upness) / 0.18f, 0.0f, 1.0f);
    colour = glm::mix(colour, rock * (0.9f + 0.2f * variation), steep);
    // Snow caps only ranges tall enough to be mountains.
    if (range > 40.0f && t > 0.8f)
        colour = glm::mix(colour, snow, std::clamp((t - 0.8f) / 0.08f, 0.0f, 1.0f) * (1.0f - 0.6f * steep));
    return colour;
}

}  // namespace engine
