/*
 * Binds the pose root reference to its registered field name.
 */
#include "engine/ik/HandPoser.h"

#include "engine/registry/TypeBuilder.h"

namespace engine {

void HandPoser::describe(TypeBuilder<HandPoser>& type)
{
    type.field("poseRoot", &HandPoser::poseRoot);
}

}  // namespace engine
