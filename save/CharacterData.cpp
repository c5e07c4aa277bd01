/*
 * Keeps the index exactly as given, with no range check.
 */
#include "save/CharacterData.h"

CharacterData::CharacterData(int32_t currentcharacter) : CurrentCharacter(currentcharacter) {}
