/*
 * Builds the new-game record and gives the whole tree value semantics, cloning nested records and
 * slots through the RecordSlots helpers. A field added to the record must also be added to the
 * copy constructor and to operator==, which list the fields by hand.
 */
#include "save/GameData.h"

#include <string>

#include "save/RecordSlots.h"

namespace {
constexpr int kDefaultLevels = 10;
}  // namespace

GameData::GameData()
    : m_PlayerData(std::make_unique<PlayerData>(0)),
      m_CharacterData(std::make_unique<CharacterData>(0)),
      m_WeaponData(std::make_unique<WeaponData>()) {
    auto episode = std::make_unique<EpisodeData>(kDefaultLevels, true);
    for (int i = 0; i < kDefaultLevels; ++i) {
        // The constructor already made the ten empty slots, so they are filled by index. Names
        // count from 1 and indexes from 0: CurrentLevel 3 is "Level4".
        episode->m_LevelData[static_cast<size_t>(i)] = std::make_unique<LevelData>("Level" + std::to_string(i + 1), i == 0);
    }
    m_EpisodeData.push_back(std::move(episode));
}

GameData::GameData(const GameData& other)
    : m_PlayerData(CloneRecord(other.m_PlayerData)),
      m_CharacterData(CloneRecord(other.m_CharacterData)),
      m_WeaponData(CloneRecord(other.m_WeaponData)),
      CurrentEpisode(other.CurrentEpisode),
      CurrentLevel(other.CurrentLevel),
      m_EpisodeData(CloneSlots(other.m_EpisodeData)) {}

GameData& GameData::operator=(const GameData& other) {
    // The temporary is a complete copy before anything here is released, so a failed allocation
    // changes nothing.
    if (this != &other) *this = GameData(other);
    return *this;
}

bool GameData::operator==(const GameData& other) const {
    return RecordsEqual(m_PlayerData, other.m_PlayerData) && RecordsEqual(m_CharacterData, other.m_CharacterData) &&
           RecordsEqual(m_WeaponData, other.m_WeaponData) && CurrentEpisode == other.CurrentEpisode &&
           CurrentLevel == other.CurrentLevel && SlotsEqual(m_EpisodeData, other.m_EpisodeData);
}
