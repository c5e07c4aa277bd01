#pragma once
// One row of an AnimationEventTriggers table: an animation event name and the scene event it fires.
// Scene files write it as {"EventCallBack": "Land", "OnEventCallBack": [ ...calls... ]}.

#include <string>

#include "engine/event/SceneEvent.h"
#include "engine/registry/FieldCodec.h"

namespace Kest {

struct AnimationEvents {
    std::string EventCallBack;  // animation event name, compared exactly (case-sensitive)
    engine::SceneEvent OnEventCallBack;
};

}  // namespace Kest

namespace engine {
template <>
struct FieldCodec<Kest::AnimationEvents> {
    static bool Read(const nlohmann::json& value, Kest::AnimationEvents& out, LoadContext& context);
};
}  // namespace engine
