/*
 * Advances the tweens held in one list and prunes that list after the pass. A tween enters through
 * Register, which sets its listed_ flag. Animate moves those that want frames, then Compact drops
 * the rest and clears the flag of those that still exist, so they can register again.
 */
#include "engine/tween/TweenSystem.h"

#include "engine/core/Engine.h"
#include "engine/tween/TweenAnimation.h"

namespace engine {

void TweenSystem::Animate(Engine& engine, float dt)
{
    const float realDt = engine.time.unscaledDeltaTime;
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copied: a completion event may register another tween and grow the list.
        Ref<TweenAnimation> tween = tweens_[i];
        if (tween && tween->wantsFrames())
            tween->Advance(dt, realDt);
    }
    Compact();
}

void TweenSystem::Register(TweenAnimation& tween)
{
    if (tween.listed_)
        return;
    tween.listed_ = true;
    tweens_.emplace_back(tween);
}

void TweenSystem::Compact()
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        TweenAnimation* tween = tweens_[i].get();
        if (tween && tween->wantsFrames()) {
            // Entries already in place are skipped, as moving a reference onto itself could empty
            // it.
            if (kept != i)
                tweens_[kept] = std::move(tweens_[i]);
            ++kept;
        } else if (tween) {
            tween->listed_ = false;
        }
    }
    tweens_.erase(tweens_.begin() + static_cast<std::ptrdiff_t>(kept), tweens_.end());
}

}  // namespace engine
