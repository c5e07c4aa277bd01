/*
 * Slots hold unique pointers, which cannot be copied, so copying clones each entry and equality
 * compares the entries themselves.
 */
#include "save/WeaponCategoriesData.h"

#include <algorithm>

#include "save/RecordSlots.h"

// Clamping comes before the cast, since -1 as size_t would be an enormous length.
WeaponCategoriesData::WeaponCategoriesData(int32_t size) : Weapon(static_cast<size_t>(std::max(size, 0))) {}

WeaponCategoriesData::WeaponCategoriesData(const WeaponCategoriesData& other) : Weapon(CloneSlots(other.Weapon)) {}

WeaponCategoriesData& WeaponCategoriesData::operator=(const WeaponCategoriesData& other) {
    if (this != &other) Weapon = CloneSlots(other.Weapon);
    return *this;
}

bool WeaponCategoriesData::operator==(const WeaponCategoriesData& other) const {
    return SlotsEqual(Weapon, other.Weapon);
}
