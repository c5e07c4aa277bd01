#pragma once
// State of a full-body biped rig's hand effectors: which transform each hand reaches for, and how
// strongly it takes that transform's position and rotation. No solving happens in the engine.
//
// Scene files write an effector as {"target": {"ref": "/Props/Handle"}, "positionWeight": 1,
// "rotationWeight": 0}; every key is optional.

#include "engine/core/Ref.h"
#include "engine/registry/FieldCodec.h"
#include "engine/scene/Component.h"

namespace engine {

class Transform;
template <class T>
class TypeBuilder;

class FullBodyBipedIK : public Component {
public:
    struct Effector {
        Ref<Transform> target;       // none: the hand follows the animation
        float positionWeight = 0.0f;  // 0..1
        float rotationWeight = 0.0f;  // 0..1
    };

    Effector leftHandEffector;
    Effector rightHandEffector;

    static void describe(TypeBuilder<FullBodyBipedIK>& type);
};

template <>
struct FieldCodec<FullBodyBipedIK::Effector> {
    static bool Read(const nlohmann::json& value, FullBodyBipedIK::Effector& out, LoadContext& context);
};

}  // namespace engine
