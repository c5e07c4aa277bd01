/*
 * Copies one row of a fixed table into the terrain, picked by the quality level. Start applies it
 * once, then Update compares the current level with the last applied one each frame and reapplies
 * only on a change.
 */
#include "effects/TerrainQualitySettings.h"

#include <array>

#include "engine/core/Engine.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/render/QualitySettings.h"

namespace {

// Tree distance, billboard distance, cross-fade length, full-detail trees, detail object distance
// (metres and counts), height-map pixel error (pixels), height-map max LOD, base-map distance.
constexpr std::array<engine::TerrainDetail, 6> kTerrainQualityRows{{
    {250.0f, 30.0f, 5.0f, 5, 30.0f, 20.0f, 1, 100.0f},
    {500.0f, 50.0f, 10.0f, 10, 40.0f, 10.0f, 1, 250.0f},
    {650.0f, 75.0f, 25.0f, 20, 60.0f, 8.0f, 0, 500.0f},
    {800.0f, 100.0f, 40.0f, 30, 75.0f, 5.0f, 0, 800.0f},
    {1000.0f, 150.0f, 50.0f, 50, 100.0f, 5.0f, 0, 1000.0f},
    {2000.0f, 250.0f, 50.0f, 100, 200.0f, 5.0f, 0, 1000.0f},
}};

}  // namespace

void TerrainQualitySettings::UpdateQuality()
{
    // Stored before the lookup, so a level without a row, or a scene without a terrain, is not
    // tried again every frame.
    appliedLevel_ = engine::QualitySettings::LevelOf(engine());
    const std::optional<engine::TerrainDetail> row = RowFor(appliedLevel_);
    if (!row)
        return;
    // The whole detail struct is replaced, so no authored value in it survives.
    if (auto* terrain = engine().FindObjectOfType<engine::TerrainCollider>())
        terrain->terrainData.detail = *row;
}

std::optional<engine::TerrainDetail> TerrainQualitySettings::RowFor(int level)
{
    // Tested before the cast, since a negative level would turn into a huge index. Level 2 gives
    // the third row, with a tree distance of 650.
    if (level < 0 || level >= static_cast<int>(kTerrainQualityRows.size()))
        return std::nullopt;
    return kTerrainQualityRows[static_cast<std::size_t>(level)];
}

void TerrainQualitySettings::Start()
{
    engine().debug.Log("updating terrain quality");
    UpdateQuality();
}

void TerrainQualitySettings::Update()
{
    if (engine::QualitySettings::LevelOf(engine()) != appliedLevel_) {
        engine().debug.Log("updating terrain quality");
        UpdateQuality();
    }
}

void TerrainQualitySettings::describe(engine::TypeBuilder<TerrainQualitySettings>& type)
{
    type.operation("UpdateQuality", &TerrainQualitySettings::UpdateQuality);
}
