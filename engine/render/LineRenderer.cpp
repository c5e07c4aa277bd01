/*
 * Replaces a line's points in bulk and registers its fields by name.
 */
#include "engine/render/LineRenderer.h"

#include "engine/registry/TypeBuilder.h"

namespace engine {

void LineRenderer::SetPositions(const Vector3* points, int count)
{
    // A zero or negative count empties the line. The points must not lie inside positions itself,
    // since assign overwrites that storage while reading them.
    positions.assign(points, points + (count > 0 ? count : 0));
}

void LineRenderer::describe(TypeBuilder<LineRenderer>& type)
{
    type.field("positions", &LineRenderer::positions)
        .field("useWorldSpace", &LineRenderer::useWorldSpace)
        .field("startWidth", &LineRenderer::startWidth)
        .field("endWidth", &LineRenderer::endWidth)
        .field("startColor", &LineRenderer::startColor)
        .field("startAlpha", &LineRenderer::startAlpha)
        .field("endColor", &LineRenderer::endColor)
        .field("endAlpha", &LineRenderer::endAlpha)
        .field("textureMode", &LineRenderer::textureMode)
        .field("texture", &LineRenderer::texture);
}

}  // namespace engine
