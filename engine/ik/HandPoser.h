#pragma once
// State of a hand pose source: while enabled with a pose root, the hand's fingers take the pose of
// the bones under poseRoot. No posing happens in the engine; the front-end's pose step reads it.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {

class Transform;
template <class T>
class TypeBuilder;

class HandPoser : public Component {
public:
    Ref<Transform> poseRoot;  // root of the bones whose pose is copied; none: no pose

    static void describe(TypeBuilder<HandPoser>& type);
};

}  // namespace engine
