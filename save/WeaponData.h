#pragma once
// The current weapon of each kind (indices) and the weapon categories with their unlock flags.

#include <cstdint>
#include <memory>
#include <vector>

#include "save/WeaponCategoriesData.h"

class WeaponData {
public:
    int32_t CurrentLightWeapon = 0;
    int32_t CurrentHeavyWeapon = 0;
    int32_t CurrentRangedWeapon = 0;
    std::vector<std::unique_ptr<WeaponCategoriesData>> m_Weapons;

    // The default weapons: 2 categories of 5 entries, entry 0 of each unlocked, all named "Weapon".
    WeaponData();
    WeaponData(const WeaponData& other);
    WeaponData& operator=(const WeaponData& other);
    WeaponData(WeaponData&&) noexcept = default;
    WeaponData& operator=(WeaponData&&) noexcept = default;
    bool operator==(const WeaponData& other) const;
};
