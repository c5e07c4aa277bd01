#pragma once
// One sentence of a conversation: its text, the action the speaker starts when it shows, and the
// scene event fired then. Scene files write it as
//   {"sentences": "Follow me.", "Actions": {"ref": "/Ranger/Wave"}, "TriggerEvents": [ ...calls... ]}
// (every key optional).

#include <string>

#include "engine/core/Ref.h"
#include "engine/event/SceneEvent.h"
#include "engine/registry/FieldCodec.h"

namespace Kest {

class ActionTrigger;

struct Dialogue {
    std::string sentences;  // the one sentence shown, despite the plural
    engine::Ref<ActionTrigger> Actions;
    engine::SceneEvent TriggerEvents;
};

}  // namespace Kest

namespace engine {
template <>
struct FieldCodec<Kest::Dialogue> {
    static bool Read(const nlohmann::json& value, Kest::Dialogue& out, LoadContext& context);
};
}  // namespace engine
