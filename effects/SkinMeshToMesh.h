#pragma once
// A level-building tool: bakes the pose a posed (animated) mesh renderer shows now into a new
// static object "SkinMeshToMesh" at this object's position and rotation, with the same mesh and
// material, and then removes itself. The engine's renderer carries its mesh, so `mesh` and
// `meshfilter` both name the renderer created.

#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class SkinMeshToMesh : public engine::Component {
public:
    engine::Ref<engine::MeshRenderer> skinmesh;    // the renderer to bake
    engine::Ref<engine::MeshRenderer> mesh;        // the renderer created
    engine::Ref<engine::MeshRenderer> meshfilter;  // the same renderer, as the holder of the mesh

    void Convert();

    static void describe(engine::TypeBuilder<SkinMeshToMesh>& type);
};
