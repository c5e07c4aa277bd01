#pragma once
// One weapon entry of a category: its name and whether the player has unlocked it.

#include <string>

class WeaponSelectionData {
public:
    std::string Name = "Weapon";
    bool unlock;

    explicit WeaponSelectionData(bool isunlock);
    bool operator==(const WeaponSelectionData&) const = default;
};
