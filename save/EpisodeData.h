#pragma once
// One episode: its level count, its unlock flag and its levels, each slot owned and possibly empty.

#include <cstdint>
#include <memory>
#include <vector>

#include "save/LevelData.h"

class EpisodeData {
public:
    int32_t EpisodeTotalLevel;
    bool Unlock;
    std::vector<std::unique_ptr<LevelData>> m_LevelData;

    // Creates `TotalLevel` empty level slots (none for a negative count); GameData fills them.
    EpisodeData(int32_t TotalLevel, bool isUnlock);
    EpisodeData(const EpisodeData& other);
    EpisodeData& operator=(const EpisodeData& other);
    EpisodeData(EpisodeData&&) noexcept = default;
    EpisodeData& operator=(EpisodeData&&) noexcept = default;
    bool operator==(const EpisodeData& other) const;
};
