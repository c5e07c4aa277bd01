/*
 * Turns a scene's layer lists into switches on the physics world. The codec checks each pair while
 * loading, Awake switches the listed collisions off and OnDestroy switches them on again, both
 * through Apply. The lists are read afresh each time, so an entry removed in between stays
 * ignored.
 */
#include "engine/physics/PhysicsLayers.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/registry/LoadContext.h"
#include "engine/registry/TypeBuilder.h"

namespace engine {

void PhysicsLayers::Awake()
{
    Apply(true);
}

void PhysicsLayers::OnDestroy()
{
    Apply(false);
}

void PhysicsLayers::Apply(bool ignore) const
{
    PhysicsWorld* physics = engine().GetSystem<PhysicsWorld>();
    if (!physics)
        return;
    for (const LayerPair& pair : ignoreCollisions)
        physics->IgnoreLayerCollision(pair.a, pair.b, ignore);
    for (int layer : queryOnlyLayers) {
        if (layer < 0 || layer > 31) {
            // Warned about on Awake only, so a bad layer is not reported again on destruction.
            if (ignore)
                engine().debug.LogWarning(gameObject().path() + ": PhysicsLayers: there is no layer " +
                                          std::to_string(layer) + " (layers run from 0 to 31)");
            continue;
        }
        // Covers the layer itself too: with 12 listed, two shapes on layer 12 also pass through
        // each other.
        for (int other = 0; other < 32; ++other)
            physics->IgnoreLayerCollision(layer, other, ignore);
    }
}

bool FieldCodec<LayerPair>::Read(const nlohmann::json& value, LayerPair& out, LoadContext& context)
{
    if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() || !value[1].is_number_integer())
        return context.Fail("a layer pair is a list of two whole numbers like [8, 10], got " + value.dump());
    const int a = value[0].get<int>();
    const int b = value[1].get<int>();
    if (a < 0 || a > 31 || b < 0 || b > 31)
        return context.Fail("layers run from 0 to 31, got " + value.dump());
    // Written only once both checks have passed.
    out = {a, b};
    return true;
}

void PhysicsLayers::describe(TypeBuilder<PhysicsLayers>& type)
{
    type.field("ignoreCollisions", &PhysicsLayers::ignoreCollisions).field("queryOnlyLayers", &PhysicsLayers::queryOnlyLayers);
}

}  // namespace engine
