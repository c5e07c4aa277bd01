/*
 * Builds, samples and measures a terrain's height grid, and reads the trees placed on it from
 * scene JSON. The heights lie in one row-major array whose length must match resolution, so the
 * samplers test IsValid before they index or divide. Flat fills its grid through SetHeights, which
 * also moves the revision counter.
 */
#include "engine/physics/TerrainData.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool TerrainData::IsValid() const
{
    return resolution >= 2 && width > 0.0f && length > 0.0f &&
           heights.size() == static_cast<std::size_t>(resolution) * static_cast<std::size_t>(resolution);
}

float TerrainData::GetHeight(int x, int z) const
{
    if (!IsValid())
        return 0.0f;
    x = std::clamp(x, 0, resolution - 1);
    z = std::clamp(z, 0, resolution - 1);
    // Rows run along x, so with resolution 3 the sample at x 1, z 2 is entry 2 * 3 + 1 = 7.
    return heights[static_cast<std::size_t>(z * resolution + x)];
}

float TerrainData::SampleHeight(float x, float z) const
{
    if (!IsValid())
        return 0.0f;
    // Resolution counts samples, and there is one cell fewer than samples along a side.
    const float cells = static_cast<float>(resolution - 1);
    const float gx = std::clamp(x / width * cells, 0.0f, cells);
    const float gz = std::clamp(z / length * cells, 0.0f, cells);
    // The far edge belongs to the last cell, so cx + 1 stays on the grid: with resolution 3 and x
    // = width, gx is 2, cx is 1 and fx is 1.
    const int cx = std::min(static_cast<int>(gx), resolution - 2);
    const int cz = std::min(static_cast<int>(gz), resolution - 2);
    const float fx = gx - static_cast<float>(cx);
    const float fz = gz - static_cast<float>(cz);
    const float h00 = GetHeight(cx, cz);
    const float h10 = GetHeight(cx + 1, cz);
    const float h01 = GetHeight(cx, cz + 1);
    const float h11 = GetHeight(cx + 1, cz + 1);
    // Each triangle is a plane through its three corners. Both formulas agree on the diagonal:
    // corners 0, 1, 1, 4 give 1 at fx = fz = 0.5 either way.
    if (fx + fz <= 1.0f)
        return h00 + fx * (h10 - h00) + fz * (h01 - h00);
    return h11 + (1.0f - fx) * (h01 - h11) + (1.0f - fz) * (h10 - h11);
}

void TerrainData::SetHeights(int newResolution, float newWidth, float newLength, std::vector<float> newHeights)
{
    resolution = newResolution;
    width = newWidth;
    length = newLength;
    heights = std::move(newHeights);
    // Writes straight into heights leave this counter as it was.
    ++revision;
}

TerrainData TerrainData::Flat(int resolution, float width, float length, float height)
{
    TerrainData data;
    // A negative resolution cast to size_t would become a huge count; zero gives an empty grid
    // that IsValid rejects.
    const std::size_t count =
        resolution > 0 ? static_cast<std::size_t>(resolution) * static_cast<std::size_t>(resolution) : 0;
    data.SetHeights(resolution, width, length, std::vector<float>(count, height));
    return data;
}

// --- trees ---

Vector3 TerrainData::size() const
{
    // Scans every sample. A grid wholly below its origin gets height 0, never a negative scale.
    const float top = heights.empty() ? 0.0f : *std::max_element(heights.begin(), heights.end());
    return Vector3(width, std::max(top, 0.0f), length);
}

bool FieldCodec<TreeInstance>::Read(const nlohmann::json& value, TreeInstance& out, LoadContext& context)
{
    // Start from the defaults so that keys left out don't keep values from an earlier use of out.
    out = TreeInstance{};
    if (value.is_array()) {
        if (!FieldCodec<Vector3>::Read(value, out.position, context))
            return false;
    } else if (value.is_object()) {
        for (const auto& [key, entry] : value.items()) {
            bool ok = false;
            if (key == "position")
                ok = FieldCodec<Vector3>::Read(entry, out.position, context);
            else if (key == "prototype")
                ok = FieldCodec<int>::Read(entry, out.prototypeIndex, context);
            else if (key == "widthScale")
                ok = FieldCodec<float>::Read(entry, out.widthScale, context);
            else if (key == "heightScale")
                ok = FieldCodec<float>::Read(entry, out.heightScale, context);
            else if (key == "rotation")
                ok = FieldCodec<float>::Read(entry, out.rotation, context);
            else
                return context.Fail("unknown tree key \"" + key + "\"");
            if (!ok)
                return false;
        }
        // Without this check a tree lacking a position would land on the origin corner, the
        // default.
        if (!value.contains("position"))
            return context.Fail("a tree needs a \"position\"");
    } else {
        return context.Fail("expected a tree [x, y, z] or {\"position\": ...}, got " + std::string(value.type_name()));
    }
    const Vector3& p = out.position;
    for (const float c : {p.x, p.y, p.z}) {
        // Written as a negated range so that NaN, which fails both comparisons, is refused too.
        if (!(c >= 0.0f && c <= 1.0f))
            return context.Fail("tree positions are normalised: each of x, y, z in [0, 1]");
    }
    return true;
}

}  // namespace engine
