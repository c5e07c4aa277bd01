/*
 * Creates a separate object that draws the same mesh as a given renderer, then destroys this
 * component. Placement is mixed: position and rotation come from this component's object, scale
 * from the source renderer's object.
 */
#include "effects/SkinMeshToMesh.h"

#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/Transform.h"

void SkinMeshToMesh::Convert()
{
    const engine::MeshRenderer* source = skinmesh.get();
    if (!source) {
        engine().debug.LogError("SkinMeshToMesh: " + gameObject().name() + ": no skinned mesh to bake");
        // The component is removed on failure as well, so Convert has to be set up correctly
        // before it is called.
        engine().DestroyImmediate(*this);
        return;
    }
    const engine::Transform& here = gameObject().transform();
    // The new object is given this object's scene but no parent, which is why a world scale can
    // serve as its local scale.
    engine::GameObject& baked = engine().CreateGameObject("SkinMeshToMesh", &gameObject().scene());
    baked.transform().SetPositionAndRotation(here.position(), here.rotation());
    // The pose's size: the skinned renderer's scale in the world as it stands now.
    baked.transform().localScale = source->gameObject().transform().lossyScale();
    auto& renderer = baked.AddComponent<engine::MeshRenderer>();
    renderer.mesh = source->mesh;
    renderer.color = source->color;
    renderer.colorAlpha = source->colorAlpha;
    renderer.texture = source->texture;
    renderer.castShadows = source->castShadows;
    renderer.receiveShadows = source->receiveShadows;
    renderer.floats = source->floats;
    mesh = &renderer;
    meshfilter = &renderer;
    engine().DestroyImmediate(*this);
}

void SkinMeshToMesh::describe(engine::TypeBuilder<SkinMeshToMesh>& type)
{
    type.field("skinmesh", &SkinMeshToMesh::skinmesh)
        .field("mesh", &SkinMeshToMesh::mesh)
        .field("meshfilter", &SkinMeshToMesh::meshfilter);
    type.operation("Convert", &SkinMeshToMesh::Convert);
}
