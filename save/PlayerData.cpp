/*
 * Starts the record with the given balance unchanged, zero and negative values included.
 */
#include "save/PlayerData.h"

PlayerData::PlayerData(int32_t Coins) : PlayerCoins(Coins) {}
