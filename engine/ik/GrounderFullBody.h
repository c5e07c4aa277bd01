#pragma once
// State of a character's foot grounding. The solver itself is not part of the engine; the game
// switches grounding with the component's enabled flag and fades it with `weight`.

#include "engine/scene/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class GrounderFullBody : public Component {
public:
    float weight = 1.0f;  // 0 (no grounding) .. 1 (full)

    static void describe(TypeBuilder<GrounderFullBody>& type);
};

}  // namespace engine
