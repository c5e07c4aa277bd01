#pragma once
// Plays a character's animation state machine. (State machine, parameters and root motion are
// filled in with the animation layer; for now it is the component that scenes reference.)

#include <string>

#include "engine/scene/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class Animator : public Component {
public:
    std::string controller;  // animator controller asset name in content/animators
    bool applyRootMotion = false;

    static void describe(TypeBuilder<Animator>& type);
};

}  // namespace engine
