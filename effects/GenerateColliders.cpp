/*
 * Walks an object's hierarchy and either adds triangle colliders to drawn meshes or removes the
 * colliders. Both operations recurse from this component's own object, parent before children, and
 * then destroy the component. MeshOf turns a renderer's mesh name into triangles for the adding
 * walk.
 */
#include "effects/GenerateColliders.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelReader.h"
#include "engine/render/Primitives.h"

void GenerateColliders::GanerateColliders()
{
    AddCollidersUnder(gameObject());
    // Must stay last: the component is gone after this call, so no member may be touched.
    engine().DestroyImmediate(*this);
}

void GenerateColliders::RemoveColliders()
{
    RemoveCollidersUnder(gameObject());
    engine().DestroyImmediate(*this);
}

void GenerateColliders::AddCollidersUnder(engine::GameObject& object)
{
    const auto* renderer = object.GetComponent<engine::MeshRenderer>();
    engine::MeshData mesh;
    // MeshOf comes last in the test so that objects without a renderer, or with a collider
    // already, load no model and log no error.
    if (renderer && !object.GetComponent<engine::Collider>() && MeshOf(renderer->mesh, object, mesh)) {
        std::vector<engine::Vector3> vertices;
        vertices.reserve(mesh.vertices.size());
        for (const engine::MeshVertex& vertex : mesh.vertices)
            vertices.push_back(vertex.position);
        std::vector<int> indices(mesh.indices.begin(), mesh.indices.end());
        object.AddComponent<engine::MeshCollider>().SetMesh(std::move(vertices), std::move(indices));
        engine().debug.Log("Add MeshCollider To Object Named " + object.name());
    }
    for (int i = 0; i < object.childCount(); ++i)
        AddCollidersUnder(object.GetChild(i));
}

void GenerateColliders::RemoveCollidersUnder(engine::GameObject& object)
{
    // The colliders are gathered into a list first, so destroying them does not disturb the search
    // for them.
    std::vector<engine::Collider*> colliders;
    object.GetComponents(colliders);
    for (engine::Collider* collider : colliders)
        engine().DestroyImmediate(*collider);
    for (int i = 0; i < object.childCount(); ++i)
        RemoveCollidersUnder(object.GetChild(i));
}

bool GenerateColliders::MeshOf(const std::string& name, const engine::GameObject& object, engine::MeshData& out)
{
    if (engine::Primitives::Make(name, out))
        return true;
    // A name such as "rock.obj#Top" splits into file "rock.obj" and mesh "Top". Without '#', find
    // gives npos, substr keeps the whole name, and the model's combined mesh is used.
    const std::size_t hash = name.find('#');
    const std::string file = name.substr(0, hash);
    std::string error = "not a primitive or a model file";
    engine::ModelReader::Model model;
    // A name containing ".." is not read at all and falls through to the error below.
    if (file.find("..") == std::string::npos &&
        engine::ModelReader::Read(engine().contentRoot + "/models/" + file, model, error)) {
        if (hash == std::string::npos) {
            out = std::move(model.whole);
            return true;
        }
        for (auto& named : model.meshes) {
            if (named.name == name.substr(hash + 1)) {
                out = std::move(named.data);
                return true;
            }
        }
        error = "the model has no mesh of that name";
    }
    engine().debug.LogError("GenerateColliders: " + object.name() + ": mesh \"" + name + "\": " + error +
                            "; no collider added");
    return false;
}

void GenerateColliders::describe(engine::TypeBuilder<GenerateColliders>& type)
{
    type.operation("GanerateColliders", &GenerateColliders::GanerateColliders)
        .operation("RemoveColliders", &GenerateColliders::RemoveColliders);
}
