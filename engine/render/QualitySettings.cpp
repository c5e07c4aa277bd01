/*
 * Turns an engine or a bare level number into quality choices.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

int QualitySettings::LevelOf(const Engine& engine)
{
    const QualitySettings* settings = engine.GetSystem<QualitySettings>();
    return settings ? settings->GetQualityLevel() : kDefaultLevel;
}

int QualitySettings::ShadowTapsFor(int level)
{
    // Levels 0 to 2 give 1 and 3 to 5 give 4; 9 counts as 5.
    return std::clamp(level, 0, 5) <= 2 ? 1 : 4;
}

}  // namespace engine
