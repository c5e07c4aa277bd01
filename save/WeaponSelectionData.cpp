/*
 * Sets just the unlock flag; the name keeps its default, "Weapon".
 */
#include "save/WeaponSelectionData.h"

WeaponSelectionData::WeaponSelectionData(bool isunlock) : unlock(isunlock) {}
