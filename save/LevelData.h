#pragma once
// One level of an episode: the scene that plays it and whether it is unlocked.

#include <string>

class LevelData {
public:
    std::string LevelSceneName;
    bool Unlock;

    LevelData(std::string sceneName, bool isUnlock);
    bool operator==(const LevelData&) const = default;
};
