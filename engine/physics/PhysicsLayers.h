#pragma once
// A scene's rules of which layers pass through each other: every pair in ignoreCollisions stops
// colliding (solid and trigger contacts alike) while this component lives, as the physics world's
// IgnoreLayerCollision does, and a layer in queryOnlyLayers collides with no layer at all; ray and
// sphere queries still see them. Used for shapes that only the camera should feel, such as tree
// canopies. Destroying the component lets its pairs collide again.
//
// Scene files write the pairs as lists of two layers:
//   {"ignoreCollisions": [[8, 10], [11, 10]], "queryOnlyLayers": [12]}

#include <vector>

#include "engine/registry/FieldCodec.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

struct LayerPair {
    int a = 0;  // layers 0..31
    int b = 0;
};

template <>
struct FieldCodec<LayerPair> {
    static bool Read(const nlohmann::json& value, LayerPair& out, LoadContext& context);
};

class PhysicsLayers : public Component {
public:
    std::vector<LayerPair> ignoreCollisions;
    std::vector<int> queryOnlyLayers;  // 0..31

    void Awake() override;
    void OnDestroy() override;

    static void describe(TypeBuilder<PhysicsLayers>& type);

private:
    void Apply(bool ignore) const;
};

}  // namespace engine
