#pragma once
// A terrain's height grid, shared by its collider and (later) its renderer. The grid has
// `resolution` × `resolution` samples spread evenly over `width` metres along x and `length`
// metres along z from the terrain's origin corner; heights are metres above that origin.
// Each grid cell is two triangles split along the diagonal from (x + 1, z) to (x, z + 1).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/physics/TerrainDetail.h"
#include "engine/registry/FieldCodec.h"

namespace engine {

// One tree standing on a terrain. Its place is normalised: x and z in 0..1 of the terrain's width
// and length, y in 0..1 of its height (size().y); world position = position × size() + the
// terrain's position. Scene files write [x, y, z] or {"position": [x, y, z], "prototype": 0,
// "widthScale": 1, "heightScale": 1, "rotation": 0}.
struct TreeInstance {
    Vector3 position{0.0f};
    int prototypeIndex = 0;    // which tree model
    float widthScale = 1.0f;
    float heightScale = 1.0f;
    float rotation = 0.0f;     // degrees about the vertical axis
    bool operator==(const TreeInstance&) const = default;
};

template <>
struct FieldCodec<TreeInstance> {
    static bool Read(const nlohmann::json& value, TreeInstance& out, LoadContext& context);
};

class TerrainData {
public:
    int resolution = 0;          // samples per side; 2 or more to have a surface
    float width = 0.0f;          // metres along x
    float length = 0.0f;         // metres along z
    std::vector<float> heights;  // metres, heights[z * resolution + x]
    // Grows with every SetHeights, so colliders know to rebuild.
    std::uint64_t revision = 0;
    // What the renderer draws of it in detail (quality settings write it).
    TerrainDetail detail;

    // A grid with a surface: resolution >= 2, positive sizes, resolution² heights.
    bool IsValid() const;
    // The sample at grid (x, z), clamped to the grid.
    float GetHeight(int x, int z) const;
    // The surface height at (x, z) metres from the origin corner, on the same triangles the
    // collider uses; clamped to the grid. 0 for an invalid grid.
    float SampleHeight(float x, float z) const;
    // Replaces the grid.
    void SetHeights(int newResolution, float newWidth, float newLength, std::vector<float> newHeights);

    // --- trees ---
    // (width, the highest sample or 0, length), metres: what normalised tree places scale by.
    Vector3 size() const;
    // The models trees are drawn with, by prototypeIndex (names as a MeshRenderer's mesh, e.g.
    // "Pine.gltf"); a tree whose index has no entry is not drawn.
    std::vector<std::string> treePrototypes;
    const std::vector<TreeInstance>& GetTreeInstances() const { return trees_; }
    // Replaces every tree at once, in the given order (a blast keeps the trees it spared).
    void SetTreeInstances(std::vector<TreeInstance> trees) { trees_ = std::move(trees); }
    int treeInstanceCount() const { return static_cast<int>(trees_.size()); }
    // World position of `tree` on a terrain of `terrainSize` (its size(), read once per pass over
    // the trees: it scans the grid) whose origin corner is at `terrainPosition`.
    static Vector3 TreeWorldPosition(const TreeInstance& tree, const Vector3& terrainSize, const Vector3& terrainPosition)
    {
        return tree.position * terrainSize + terrainPosition;
    }

    // A level grid at `height` metres.
    static TerrainData Flat(int resolution, float width, float length, float height = 0.0f);
    // A grid whose samples are heightAt(x metres, z metres).
    template <class HeightAt>
    static TerrainData FromFunction(int resolution, float width, float length, HeightAt&& heightAt);

private:
    std::vector<TreeInstance> trees_;
};

template <class HeightAt>
TerrainData TerrainData::FromFunction(int resolution, float width, float length, HeightAt&& heightAt)
{
    TerrainData data = Flat(resolution, width, length);
    if (resolution < 2)
        return data;
    const float dx = width / static_cast<float>(resolution - 1);
    const float dz = length / static_cast<float>(resolution - 1);
    for (int z = 0; z < resolution; ++z) {
        for (int x = 0; x < resolution; ++x)
            data.heights[static_cast<std::size_t>(z * resolution + x)] =
                heightAt(static_cast<float>(x) * dx, static_cast<float>(z) * dz);
    }
    return data;
}

}  // namespace engine
