#pragma once
// The selected character (an index) in the save record.

#include <cstdint>

class CharacterData {
public:
    int32_t CurrentCharacter;

    explicit CharacterData(int32_t currentcharacter);
    bool operator==(const CharacterData&) const = default;
};
