#pragma once
// The humanoid bones a character model may name. A model carries a bone as a descendant object of
// its animator's object with the bone's name ("Head", "RightHand", ...); the engine poses no bones,
// so a bone is simply that object's transform, moved by whatever moves the model's parts.

#include <string_view>
#include <utility>

#include "engine/registry/FieldCodec.h"

namespace engine {

class Animator;
class Transform;

enum class HumanBodyBones {
    Hips, Spine, Chest, Neck, Head,
    LeftShoulder, LeftUpperArm, LeftLowerArm, LeftHand,
    RightShoulder, RightUpperArm, RightLowerArm, RightHand,
    LeftUpperLeg, LeftLowerLeg, LeftFoot,
    RightUpperLeg, RightLowerLeg, RightFoot,
};

template <>
struct EnumNames<HumanBodyBones> {
    using B = HumanBodyBones;
    static constexpr std::pair<const char*, B> values[] = {
        {"Hips", B::Hips},
        {"Spine", B::Spine},
        {"Chest", B::Chest},
        {"Neck", B::Neck},
        {"Head", B::Head},
        {"LeftShoulder", B::LeftShoulder},
        {"LeftUpperArm", B::LeftUpperArm},
        {"LeftLowerArm", B::LeftLowerArm},
        {"LeftHand", B::LeftHand},
        {"RightShoulder", B::RightShoulder},
        {"RightUpperArm", B::RightUpperArm},
        {"RightLowerArm", B::RightLowerArm},
        {"RightHand", B::RightHand},
        {"LeftUpperLeg", B::LeftUpperLeg},
        {"LeftLowerLeg", B::LeftLowerLeg},
        {"LeftFoot", B::LeftFoot},
        {"RightUpperLeg", B::RightUpperLeg},
        {"RightLowerLeg", B::RightLowerLeg},
        {"RightFoot", B::RightFoot},
    };
};

class HumanBones {
public:
    // The object name a model gives the bone.
    static std::string_view Name(HumanBodyBones bone);
    // The bone's transform below the animator's object (inactive parts included), searched depth
    // first in child order; null when the model has no part of that name. Walks the tree: callers
    // that follow a bone every frame look it up once and keep a Ref.
    static Transform* Find(const Animator& animator, HumanBodyBones bone);
};

}  // namespace engine
