/*
 * Builds one level record, moving the by-value name in to avoid a second copy.
 */
#include "save/LevelData.h"

#include <utility>

LevelData::LevelData(std::string sceneName, bool isUnlock) : LevelSceneName(std::move(sceneName)), Unlock(isUnlock) {}
