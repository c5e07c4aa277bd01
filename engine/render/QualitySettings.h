#pragma once
// The device's quality level, 0 (fastest) .. 5 (best); what each level means is up to the
// components that read it (the terrain detail table, the shadow maps' size in SunShadows, the
// shadow filter here). The front-end sets it from the command line.

#include "engine/core/EngineSystem.h"

namespace engine {

class QualitySettings : public EngineSystem {
public:
    static constexpr int kDefaultLevel = 3;

    int GetQualityLevel() const { return level_; }
    void SetQualityLevel(int level) { level_ = level; }

    // The level of `engine`'s QualitySettings, or kDefaultLevel when it has none.
    static int LevelOf(const Engine& engine);
    // Shadow-map lookups per lit pixel at a level (levels outside 0..5 are clamped): each one is a
    // 2 x 2 filtered comparison; 4 soften an edge over about 3 texels (ShaderSources::kShadowLookup).
    static int ShadowTapsFor(int level);

private:
    int level_ = kDefaultLevel;
};

}  // namespace engine
