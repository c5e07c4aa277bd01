/*
 * Registers the light's colour, intensity and shadow switch with the type registry under fixed
 * names.
 */
#include "engine/render/Light.h"

#include "engine/registry/TypeBuilder.h"

namespace engine {

void Light::describe(TypeBuilder<Light>& type)
{
    type.field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("shadows", &Light::shadows);
}

}  // namespace engine
