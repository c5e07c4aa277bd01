/*
 * Pins the default tree that a new GameData starts with, the empty slots its array constructors
 * make, and value semantics for records held through pointers. The codec's tests compare against
 * these same defaults, so changing them changes what those tests expect. Copies must duplicate the
 * nodes and equality must follow the pointers, which the last test checks with a changed leaf, an
 * emptied slot and a missing branch.
 */
#include <gtest/gtest.h>

#include <string>

#include "save/GameData.h"

namespace {

TEST(GameData, NewRecordHoldsTheDefaultTree) {
    const GameData data;
    ASSERT_NE(data.m_PlayerData, nullptr);
    EXPECT_EQ(data.m_PlayerData->PlayerCoins, 0);
    ASSERT_NE(data.m_CharacterData, nullptr);
    EXPECT_EQ(data.m_CharacterData->CurrentCharacter, 0);
    EXPECT_EQ(data.CurrentEpisode, 0);
    EXPECT_EQ(data.CurrentLevel, 0);

    ASSERT_EQ(data.m_EpisodeData.size(), 1u);
    const EpisodeData& episode = *data.m_EpisodeData[0];
    EXPECT_EQ(episode.EpisodeTotalLevel, 10);
    EXPECT_TRUE(episode.Unlock);
    ASSERT_EQ(episode.m_LevelData.size(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        ASSERT_NE(episode.m_LevelData[i], nullptr);
        // Slots count from 0 and scene names from 1: slot 0 is "Level1" and slot 9 is "Level10".
        EXPECT_EQ(episode.m_LevelData[i]->LevelSceneName, "Level" + std::to_string(i + 1));
        EXPECT_EQ(episode.m_LevelData[i]->Unlock, i == 0) << i;
    }

    const WeaponData& weapons = *data.m_WeaponData;
    EXPECT_EQ(weapons.CurrentLightWeapon, 0);
    EXPECT_EQ(weapons.CurrentHeavyWeapon, 0);
    EXPECT_EQ(weapons.CurrentRangedWeapon, 0);
    ASSERT_EQ(weapons.m_Weapons.size(), 2u);
    for (const auto& category : weapons.m_Weapons) {
        ASSERT_EQ(category->Weapon.size(), 5u);
        for (size_t e = 0; e < 5; ++e) {
            ASSERT_NE(category->Weapon[e], nullptr);
            EXPECT_EQ(category->Weapon[e]->Name, "Weapon");
            EXPECT_EQ(category->Weapon[e]->unlock, e == 0) << e;
        }
    }
}

TEST(GameData, ArrayConstructorsMakeEmptySlots) {
    EXPECT_EQ(EpisodeData(3, false).m_LevelData.size(), 3u);
    EXPECT_EQ(EpisodeData(3, false).m_LevelData[2], nullptr);
    EXPECT_EQ(WeaponCategoriesData(4).Weapon.size(), 4u);
    EXPECT_EQ(WeaponCategoriesData(4).Weapon[0], nullptr);
    // A negative count gives no slots rather than a huge size.
    EXPECT_TRUE(WeaponCategoriesData(-1).Weapon.empty());
    EXPECT_EQ(LevelData("Cliffs", true).LevelSceneName, "Cliffs");
    EXPECT_EQ(WeaponSelectionData(false).Name, "Weapon");
}

// Copies are deep: changing a leaf of the copy leaves the original alone, and == sees the change.
TEST(GameData, CopiesAreDeepAndEqualityLooksThroughPointers) {
    const GameData original;
    GameData copy = original;
    EXPECT_EQ(copy, original);
    EXPECT_NE(copy.m_EpisodeData[0].get(), original.m_EpisodeData[0].get());

    // Slot 9 starts locked, so setting the flag really changes the copy.
    copy.m_EpisodeData[0]->m_LevelData[9]->Unlock = true;
    EXPECT_FALSE(original.m_EpisodeData[0]->m_LevelData[9]->Unlock);
    EXPECT_NE(copy, original);

    GameData assigned;
    assigned.m_WeaponData->m_Weapons[1]->Weapon[4].reset();
    EXPECT_NE(assigned, original);
    // The assignment must also refill the slot emptied above.
    assigned = original;
    EXPECT_EQ(assigned, original);

    GameData noPlayer;
    noPlayer.m_PlayerData.reset();
    EXPECT_NE(noPlayer, original);
    // Copying has to keep an absent player absent, not create a default one.
    EXPECT_EQ(GameData(noPlayer), noPlayer);
}

}  // namespace
