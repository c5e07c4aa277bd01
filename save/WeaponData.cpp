/*
 * Builds the default weapon set and gives it value semantics: a copy shares no category or entry
 * with its source, and equality covers the three indices and everything below the categories.
 */
#include "save/WeaponData.h"

#include "save/RecordSlots.h"

namespace {
constexpr int kCategories = 2;
constexpr int kEntriesPerCategory = 5;
}  // namespace

WeaponData::WeaponData() {
    m_Weapons.reserve(kCategories);
    for (int c = 0; c < kCategories; ++c) {
        auto category = std::make_unique<WeaponCategoriesData>(kEntriesPerCategory);
        for (int e = 0; e < kEntriesPerCategory; ++e) {
            // Only entry 0 passes true, so each category starts with one unlocked entry and four
            // locked ones.
            category->Weapon[static_cast<size_t>(e)] = std::make_unique<WeaponSelectionData>(e == 0);
        }
        m_Weapons.push_back(std::move(category));
    }
}

WeaponData::WeaponData(const WeaponData& other)
    : CurrentLightWeapon(other.CurrentLightWeapon),
      CurrentHeavyWeapon(other.CurrentHeavyWeapon),
      CurrentRangedWeapon(other.CurrentRangedWeapon),
      m_Weapons(CloneSlots(other.m_Weapons)) {}

WeaponData& WeaponData::operator=(const WeaponData& other) {
    // The copy is built first and then moved in; if cloning throws, the old weapons remain whole.
    if (this != &other) *this = WeaponData(other);
    return *this;
}

bool WeaponData::operator==(const WeaponData& other) const {
    return CurrentLightWeapon == other.CurrentLightWeapon && CurrentHeavyWeapon == other.CurrentHeavyWeapon &&
           CurrentRangedWeapon == other.CurrentRangedWeapon && SlotsEqual(m_Weapons, other.m_Weapons);
}
