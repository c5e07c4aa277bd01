/*
 * Adds seven component types to the caller's registry, each paired with the string it is
 * registered under. The strings are separate from the C++ type names, so a renamed class keeps
 * loading as long as its string stays the same.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/registry/ComponentRegistry.h"

namespace engine {

void PhysicsComponents::Register(ComponentRegistry& registry)
{
    registry.Add<Rigidbody>("Rigidbody");
    registry.Add<BoxCollider>("BoxCollider");
    registry.Add<SphereCollider>("SphereCollider");
    registry.Add<CapsuleCollider>("CapsuleCollider");
    registry.Add<MeshCollider>("MeshCollider");
    registry.Add<TerrainCollider>("TerrainCollider");
    registry.Add<PhysicsLayers>("PhysicsLayers");
}

}  // namespace engine
