#pragma once
// One weapon category: an array of entries, each slot owned and possibly empty (null).

#include <cstdint>
#include <memory>
#include <vector>

#include "save/WeaponSelectionData.h"

class WeaponCategoriesData {
public:
    std::vector<std::unique_ptr<WeaponSelectionData>> Weapon;

    // Creates `size` empty slots (none for a negative size); WeaponData fills them.
    explicit WeaponCategoriesData(int32_t size);
    WeaponCategoriesData(const WeaponCategoriesData& other);
    WeaponCategoriesData& operator=(const WeaponCategoriesData& other);
    WeaponCategoriesData(WeaponCategoriesData&&) noexcept = default;
    WeaponCategoriesData& operator=(WeaponCategoriesData&&) noexcept = default;
    bool operator==(const WeaponCategoriesData& other) const;
};
