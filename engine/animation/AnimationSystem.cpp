/*
 * Shares compiled controllers by name and runs the per-frame pass over the registered animators.
 * An evaluation calls game code that may enable or disable animators, so during a pass removal
 * only empties a slot, and the list is compacted once the loop is done.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerReader.h"
#include "engine/core/Engine.h"

namespace engine {

std::shared_ptr<const AnimatorController> AnimationSystem::LoadController(Engine& engine, std::string_view name,
                                                                          std::string& error)
{
    auto found = cache_.find(name);
    if (found == cache_.end()) {
        // An entry is stored even when reading failed, which is what makes the error repeatable
        // without another read.
        CacheEntry entry;
        const std::string path = engine.contentRoot + "/animators/" + std::string(name) + ".controller.json";
        entry.controller = AnimatorControllerReader::ReadFile(engine, behaviours, path, std::string(name), entry.error);
        found = cache_.emplace(std::string(name), std::move(entry)).first;
    }
    error = found->second.error;
    return found->second.controller;
}

void AnimationSystem::Animate(Engine&, float dt)
{
    animating_ = true;
    // The count is taken up front so late registrations wait, and indexing survives a reallocation
    // caused by them.
    const std::size_t count = animators_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (Animator* animator = animators_[i].get())
            animator->Evaluate(*this, dt);
    }
    animating_ = false;
    if (dirty_) {
        animators_.erase(std::remove_if(animators_.begin(), animators_.end(), [](const Ref<Animator>& a) { return !a; }),
                         animators_.end());
        dirty_ = false;
    }
}

void AnimationSystem::Register(Animator& animator)
{
    animators_.emplace_back(animator);
}

void AnimationSystem::Unregister(Animator& animator)
{
    for (Ref<Animator>& entry : animators_) {
        if (entry.get() == &animator)
            entry.Reset();
    }
    dirty_ = true;
    // Outside a pass no loop is walking the list, so it can shrink at once.
    if (!animating_) {
        animators_.erase(std::remove_if(animators_.begin(), animators_.end(), [](const Ref<Animator>& a) { return !a; }),
                         animators_.end());
        dirty_ = false;
    }
}

}  // namespace engine
