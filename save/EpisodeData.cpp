/*
 * Gives an episode value semantics although its levels are held by unique_ptr: copying clones the
 * slots, and comparing goes through them. A negative TotalLevel is stored as given but creates no
 * slots.
 */
#include "save/EpisodeData.h"

#include <algorithm>

#include "save/RecordSlots.h"

EpisodeData::EpisodeData(int32_t TotalLevel, bool isUnlock)
    : EpisodeTotalLevel(TotalLevel), Unlock(isUnlock), m_LevelData(static_cast<size_t>(std::max(TotalLevel, 0))) {}

EpisodeData::EpisodeData(const EpisodeData& other)
    : EpisodeTotalLevel(other.EpisodeTotalLevel), Unlock(other.Unlock), m_LevelData(CloneSlots(other.m_LevelData)) {}

EpisodeData& EpisodeData::operator=(const EpisodeData& other) {
    // The clone is finished before the move assignment, so a failed allocation leaves this episode
    // unchanged.
    if (this != &other) *this = EpisodeData(other);
    return *this;
}

bool EpisodeData::operator==(const EpisodeData& other) const {
    return EpisodeTotalLevel == other.EpisodeTotalLevel && Unlock == other.Unlock &&
           SlotsEqual(m_LevelData, other.m_LevelData);
}
