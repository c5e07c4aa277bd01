#pragma once
// The player's coin balance in the save record.

#include <cstdint>

class PlayerData {
public:
    int32_t PlayerCoins;

    explicit PlayerData(int32_t Coins);
    bool operator==(const PlayerData&) const = default;
};
