#pragma once
// What an animator reports about a playing state: handed to state behaviours and returned by
// Animator::GetCurrentStateInfo / GetNextStateInfo. A snapshot; it does not follow later frames.

#include <string_view>

namespace engine {

struct AnimatorStateInfo {
    // The state's name; points into the animator's controller and stays valid while the animator
    // keeps that controller. Empty when no state plays.
    std::string_view name;
    int shortNameHash = 0;        // Animator::StringToHash(name)
    float normalizedTime = 0.0f;  // whole loops plus the fraction of the current one
    float length = 0.0f;          // seconds of one loop at speed 1 (a blend tree: weighted by its children)
    float speed = 1.0f;           // the state's own speed; the animator's multiplier comes on top
    bool loop = false;            // the state's motion repeats (a blend tree: its heaviest child)

    bool IsName(std::string_view stateName) const { return !name.empty() && name == stateName; }
};

}  // namespace engine
