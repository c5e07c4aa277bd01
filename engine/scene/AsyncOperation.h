#pragma once
// Progress of an asynchronous scene load or unload. A load climbs to 0.9 while the scene is read and
// built, holds there while allowSceneActivation is false, and reaches 1 with isDone when applied.

#include <string>

namespace engine {

class AsyncOperation {
public:
    float progress = 0.0f;
    bool isDone = false;
    bool allowSceneActivation = true;
    std::string error;  // set, with isDone, when the load failed

    bool failed() const { return !error.empty(); }
};

}  // namespace engine
