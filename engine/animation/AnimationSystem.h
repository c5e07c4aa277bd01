#pragma once
// Step 6 of the frame for animators: evaluates every enabled Animator once, in the order they were
// enabled. Also owns the state-behaviour registry and the cache of parsed controller files, shared
// by every animator that names the same asset.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/BehaviourRegistry.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

namespace engine {

class Animator;
class Engine;

class AnimationSystem : public EngineSystem {
public:
    // State-behaviour classes that controller files may name; fill before controllers are loaded.
    BehaviourRegistry behaviours;

    // The controller "<contentRoot>/animators/<name>.controller.json", read and compiled on first use
    // and cached, faults included: a bad file gives the same null and `error` every time without
    // being read again.
    std::shared_ptr<const AnimatorController> LoadController(Engine& engine, std::string_view name, std::string& error);
    // Forgets cached controllers (animators keep the ones they hold).
    void ClearCache() { cache_.clear(); }

    // Evaluates each animator with the frame's scaled time `dt` (seconds). Animators enabled during
    // the pass wait for the next frame.
    void Animate(Engine& engine, float dt) override;

private:
    friend class Animator;

    struct CacheEntry {
        std::shared_ptr<const AnimatorController> controller;  // null when the file was bad
        std::string error;
    };

    // Called by Animator::OnEnable / OnDisable.
    void Register(Animator& animator);
    void Unregister(Animator& animator);

    std::vector<Ref<Animator>> animators_;  // cleared slots are compacted after a pass
    bool animating_ = false;
    bool dirty_ = false;
    std::map<std::string, CacheEntry, std::less<>> cache_;
};

}  // namespace engine
