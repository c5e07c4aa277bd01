#include "engine/animation/Animator.h"

#include "engine/registry/TypeBuilder.h"

namespace engine {

void Animator::describe(TypeBuilder<Animator>& type)
{
    type.field("controller", &Animator::controller).field("applyRootMotion", &Animator::applyRootMotion);
}

}  // namespace engine
