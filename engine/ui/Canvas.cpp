/*
 * Works out the canvas's window scale and registers its fields.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/registry/TypeBuilder.h"

namespace engine {

float Canvas::ScaleFor(Vector2 screenSize) const
{
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)
        return 1.0f;
    // The tighter axis decides: a 1920 x 720 window over 1280 x 720 gives min(1.5, 1) = 1.
    return std::min(screenSize.x / referenceResolution.x, screenSize.y / referenceResolution.y);
}

void Canvas::describe(TypeBuilder<Canvas>& type)
{
    type.field("referenceResolution", &Canvas::referenceResolution).field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace engine
