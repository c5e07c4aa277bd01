/*
 * Turns a square grid of heights into a Bullet heightfield and reads such grids from scene data.
 * CreateShape copies the heights into the shape and records their range, which ShapeOffset then
 * needs to line the centred field up with the object. FillShapeKey reports size and revisions so
 * that the world can notice a changed terrain. The codec checks a grid's dimensions and height
 * count before storing it.
 */
#include "engine/physics/TerrainCollider.h"

#include <algorithm>
#include <string>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include "engine/core/Engine.h"
#include "engine/physics/BulletMath.h"
#include "engine/registry/TypeBuilder.h"

namespace engine {

namespace {

// Bullet's copy of the heights; a base of the shape so it outlives the shape's own destructor.
struct HeightStorage {
    std::vector<float> samples;
};

class OwnedHeightfield : private HeightStorage, public btHeightfieldTerrainShape {
public:
    // Bullet keeps the pointer it is given rather than copying the samples. Bases are initialised
    // in declaration order, so HeightStorage must stay first: `samples` has to be filled before
    // samples.data() is read. The 1 makes y the up axis.
    OwnedHeightfield(int resolution, std::vector<float> heights, float minHeight, float maxHeight)
        : HeightStorage{std::move(heights)},
          btHeightfieldTerrainShape(resolution, resolution, samples.data(), minHeight, maxHeight, 1, false)
    {
    }
};

}  // namespace

void TerrainCollider::SetTerrainData(TerrainData data)
{
    terrainData = std::move(data);
    // FillShapeKey sees the number of heights but not their values, so a new grid of the same size
    // needs an explicit mark.
    MarkShapeDirty();
}

std::unique_ptr<btCollisionShape> TerrainCollider::CreateShape(const Vector3& scale)
{
    const TerrainData& data = terrainData;
    // A terrain that was never given data simply has no shape; only a partly filled or
    // inconsistent one is logged as an error.
    if (data.resolution == 0 && data.heights.empty())
        return nullptr;
    if (!data.IsValid()) {
        engine().debug.LogError("TerrainCollider on '" + gameObject().path() + "': a grid of resolution " +
                                std::to_string(data.resolution) + " and size " + std::to_string(data.width) +
                                " x " + std::to_string(data.length) + " m with " +
                                std::to_string(data.heights.size()) + " heights has no surface");
        return nullptr;
    }
    const auto [low, high] = std::minmax_element(data.heights.begin(), data.heights.end());
    // Kept for ShapeOffset, whose result is right only after the shape has been built from the
    // current heights.
    builtMin_ = *low;
    builtMax_ = *high;
    auto shape = std::make_unique<OwnedHeightfield>(data.resolution, data.heights, builtMin_, builtMax_);
    // There is one cell fewer than samples per side: 3 samples across 10 m make 2 cells of 5 m.
    // Heights are already in metres, so y takes the object's scale alone.
    const float cells = static_cast<float>(data.resolution - 1);
    shape->setLocalScaling(btVector3(data.width / cells * scale.x, scale.y, data.length / cells * scale.z));
    return shape;
}

// A 20 x 10 m terrain with heights from 2 to 6 is shifted by (10, 4, 5) before scaling.
Vector3 TerrainCollider::ShapeOffset(const Vector3& scale) const
{
    // Bullet's field is centred on its bounds; the object's position is the grid's corner.
    return Vector3(0.5f * terrainData.width, 0.5f * (builtMin_ + builtMax_), 0.5f * terrainData.length) * scale;
}

void TerrainCollider::FillShapeKey(ShapeKey& key) const
{
    key.values = {static_cast<float>(terrainData.resolution), terrainData.width, terrainData.length,
                  static_cast<float>(terrainData.heights.size())};
    // The shift keeps the two counters in separate bits, so equal values do not cancel out in the
    // XOR.
    key.revision = revision_ ^ (terrainData.revision << 32);
}

// Scene form: {"resolution": 3, "size": [width, length], "heights": [...]} with resolution² heights
// in metres, row by row along z; without "heights" the grid is flat at 0.
template <>
struct FieldCodec<TerrainData> {
    static bool Read(const nlohmann::json& value, TerrainData& out, LoadContext& context)
    {
        if (!value.is_object())
            return context.Fail("expected {\"resolution\", \"size\", \"heights\"}, got " +
                                std::string(value.type_name()));
        // Unknown keys fail the load, so a misspelt "heights" cannot pass silently as a flat
        // terrain.
        for (const auto& [key, entry] : value.items()) {
            if (key != "resolution" && key != "size" && key != "heights" && key != "trees" &&
                key != "treePrototypes")
                return context.Fail("unknown terrain key \"" + key + "\"");
        }
        int resolution = 0;
        Vector2 size(0.0f);
        if (!value.contains("resolution") || !FieldCodec<int>::Read(value["resolution"], resolution, context))
            return context.failed() ? false : context.Fail("a terrain needs a \"resolution\"");
        if (!value.contains("size") || !FieldCodec<Vector2>::Read(value["size"], size, context))
            return context.failed() ? false : context.Fail("a terrain needs a \"size\" [width, length]");
        // Two samples per side are the least that span a cell.
        if (resolution < 2 || resolution > 4097)
            return context.Fail("terrain resolution " + std::to_string(resolution) + " is not in [2, 4097]");
        // Written as a negated comparison so that NaN is rejected too.
        if (!(size.x > 0.0f) || !(size.y > 0.0f))
            return context.Fail("terrain size must be positive");
        // Widened before multiplying; the largest grid has 4097² = 16,785,409 heights.
        const std::size_t count = static_cast<std::size_t>(resolution) * static_cast<std::size_t>(resolution);
        std::vector<float> heights(count, 0.0f);
        if (value.contains("heights")) {
            if (!FieldCodec<std::vector<float>>::Read(value["heights"], heights, context))
                return false;
            if (heights.size() != count)
                return context.Fail("terrain of resolution " + std::to_string(resolution) + " needs " +
                                    std::to_string(count) + " heights, got " + std::to_string(heights.size()));
        }
        // The first write to `out`, made only once the grid has passed its checks.
        out.SetHeights(resolution, size.x, size.y, std::move(heights));
        std::vector<TreeInstance> trees;
        if (value.contains("trees") && !FieldCodec<std::vector<TreeInstance>>::Read(value["trees"], trees, context))
            return false;
        // Called even without a "trees" key, so the list is then set to empty.
        out.SetTreeInstances(std::move(trees));
        if (value.contains("treePrototypes") &&
            !FieldCodec<std::vector<std::string>>::Read(value["treePrototypes"], out.treePrototypes, context))
            return false;
        return true;
    }
};

void TerrainCollider::describe(TypeBuilder<TerrainCollider>& type)
{
    DescribeBase(type);
    type.field("terrainData", &TerrainCollider::terrainData);
}

}  // namespace engine
