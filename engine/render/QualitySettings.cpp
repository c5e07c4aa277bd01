/*
 * Reads the quality level from the engine's systems, covering an engine that has none.
 */
#include "engine/render/QualitySettings.h"

#include "engine/core/Engine.h"

namespace engine {

int QualitySettings::LevelOf(const Engine& engine)
{
    const QualitySettings* settings = engine.GetSystem<QualitySettings>();
    return settings ? settings->GetQualityLevel() : kDefaultLevel;
}

}  // namespace engine
