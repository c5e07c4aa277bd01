#pragma once
// Chooses the active terrain's detail from the device's quality level when it starts: one row of a
// table per level 0 (fastest) .. 5 (best). Another level leaves the terrain as authored. A level
// changed later (the options screen) is applied in the next frame.

#include <optional>

#include "engine/physics/TerrainDetail.h"
#include "engine/scene/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class TerrainQualitySettings : public engine::Component {
public:
    // Applies the row of the current quality level to the first active terrain.
    void UpdateQuality();

    // The table's row for `level`; none outside 0..5.
    static std::optional<engine::TerrainDetail> RowFor(int level);

    void Start() override;
    void Update() override;

    static void describe(engine::TypeBuilder<TerrainQualitySettings>& type);

private:
    int appliedLevel_ = -1;  // the quality level last applied
};
