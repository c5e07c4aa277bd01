#pragma once
// Step 6 of the frame for tweens: advances every playing TweenAnimation once, after the animators,
// with the frame's scaled time (or the real frame time for tweens that ignore the time scale).
// Tweens that start playing during the pass (from another tween's completion event) first move
// in the next frame.

#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

namespace engine {

class TweenAnimation;

class TweenSystem : public EngineSystem {
public:
    void Animate(Engine& engine, float dt) override;
    // Tweens on the list: playing, or stopped since the last pass.
    int listedCount() const { return static_cast<int>(tweens_.size()); }

private:
    friend class TweenAnimation;

    // Called by a tween that starts playing while active; a listed tween is not added twice.
    void Register(TweenAnimation& tween);
    void Compact();

    std::vector<Ref<TweenAnimation>> tweens_;
};

}  // namespace engine
