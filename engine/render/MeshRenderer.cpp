/*
 * Registers the component's mesh, material and shadow fields and its alpha setter with the type
 * builder under string names; the named float properties are not registered.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/registry/TypeBuilder.h"

namespace engine {

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& type)
{
    type.field("mesh", &MeshRenderer::mesh)
        .field("color", &MeshRenderer::color)
        .field("colorAlpha", &MeshRenderer::colorAlpha)
        .field("texture", &MeshRenderer::texture)
        .field("castShadows", &MeshRenderer::castShadows)
        .field("receiveShadows", &MeshRenderer::receiveShadows);
    type.operation("SetColorAlpha", &MeshRenderer::SetColorAlpha);
}

}  // namespace engine
