#pragma once
// One part of a character's motion in one of its animator's states: while the state plays, the part
// (a bone object of the model) turns by Pose degrees from where it rests, and on top of that swings
// by Swing degrees to either side, Rate times a second from the state's start (shifted by Phase of a
// swing). Angles are Euler degrees in the part's parent frame, added to the part's resting angles.
// Scale, when not 1, multiplies the part's resting scale in full (a folded wing drawn in that
// opens to its whole span).
// Scene files write it as
//   {"State": "Wave", "Part": {"ref": "/Ranger/Model/RightUpperArm"}, "Pose": [0, 0, 150],
//    "Swing": [0, 0, 12], "Rate": 1.6}
// (every key but State and Part optional).

#include <string>

#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/registry/FieldCodec.h"

namespace engine {
class Transform;
}

struct Gesture {
    std::string State;
    engine::Ref<engine::Transform> Part;
    engine::Vector3 Pose{0.0f};   // degrees
    engine::Vector3 Swing{0.0f};  // degrees, the swing's reach to either side
    float Rate = 0.0f;            // swings per second of the state's time
    float Phase = 0.0f;           // share of a swing it starts at, 0..1
    engine::Vector3 Scale{1.0f};  // times the resting scale, per axis
};

namespace engine {
template <>
struct FieldCodec<Gesture> {
    static bool Read(const nlohmann::json& value, Gesture& out, LoadContext& context);
};
}  // namespace engine
