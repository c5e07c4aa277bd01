/*
 * Registers the water's size, colour and opacity under the names the type builder knows them by.
 */
#include "engine/render/Water.h"

#include "engine/registry/TypeBuilder.h"

namespace engine {

void Water::describe(TypeBuilder<Water>& type)
{
    type.field("sizeX", &Water::sizeX)
        .field("sizeZ", &Water::sizeZ)
        .field("color", &Water::color)
        .field("alpha", &Water::alpha);
}

}  // namespace engine
