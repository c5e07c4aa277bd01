#pragma once
// A level-building tool: gives every drawn mesh under its object a collider of the same triangles,
// or strips the colliders off again. Either operation removes this component when done, so a level
// is not changed twice.

#include <string>

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
struct MeshData;
template <class T>
class TypeBuilder;
}  // namespace engine

class GenerateColliders : public engine::Component {
public:
    // Adds a mesh collider to each object of the hierarchy that has a MeshRenderer and no collider.
    void GanerateColliders();
    // Destroys every collider of the hierarchy at once.
    void RemoveColliders();

    static void describe(engine::TypeBuilder<GenerateColliders>& type);

private:
    void AddCollidersUnder(engine::GameObject& object);
    void RemoveCollidersUnder(engine::GameObject& object);
    // The triangles a MeshRenderer's `mesh` names (a primitive or a model file); false with an
    // error line naming the object when they cannot be had.
    bool MeshOf(const std::string& name, const engine::GameObject& object, engine::MeshData& out);
};
