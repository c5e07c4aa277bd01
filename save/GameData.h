#pragma once
// The whole save record: coins, character, weapons, the current episode and level, and the table of
// episodes and levels. Each record owns everything below it; any nested record or array slot may be
// null, as in a file written by hand. Copies are deep.

#include <cstdint>
#include <memory>
#include <vector>

#include "save/CharacterData.h"
#include "save/EpisodeData.h"
#include "save/PlayerData.h"
#include "save/WeaponData.h"

class GameData {
public:
    std::unique_ptr<PlayerData> m_PlayerData;
    std::unique_ptr<CharacterData> m_CharacterData;
    std::unique_ptr<WeaponData> m_WeaponData;
    int32_t CurrentEpisode = 0;
    int32_t CurrentLevel = 0;
    std::vector<std::unique_ptr<EpisodeData>> m_EpisodeData;

    // The record of a new game: coins 0, character 0, the default weapons, and one unlocked episode
    // of 10 levels "Level1" to "Level10" of which only "Level1" is unlocked.
    GameData();
    GameData(const GameData& other);
    GameData& operator=(const GameData& other);
    GameData(GameData&&) noexcept = default;
    GameData& operator=(GameData&&) noexcept = default;
    bool operator==(const GameData& other) const;
};
