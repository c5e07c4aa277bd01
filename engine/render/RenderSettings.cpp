/*
 * Registers the fields of a scene's air by name with the type builder.
 */
#include "engine/render/RenderSettings.h"

#include "engine/registry/TypeBuilder.h"

namespace engine {

void RenderSettings::describe(TypeBuilder<RenderSettings>& type)
{
    // The string is separate from the member pointer, so renaming a member leaves its registered
    // name as it was.
    type.field("skyTopColor", &RenderSettings::skyTopColor)
        .field("skyHorizonColor", &RenderSettings::skyHorizonColor)
        .field("fogColor", &RenderSettings::fogColor)
        .field("fogStart", &RenderSettings::fogStart)
        .field("fogEnd", &RenderSettings::fogEnd)
        .field("ambientColor", &RenderSettings::ambientColor)
        .field("cloudCover", &RenderSettings::cloudCover);
}

}  // namespace engine
