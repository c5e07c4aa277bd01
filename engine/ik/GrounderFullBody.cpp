/*
 * Exposes the grounding weight to the type registry under a field name.
 */
#include "engine/ik/GrounderFullBody.h"

#include "engine/registry/TypeBuilder.h"

namespace engine {

void GrounderFullBody::describe(TypeBuilder<GrounderFullBody>& type)
{
    type.field("weight", &GrounderFullBody::weight);
}

}  // namespace engine
