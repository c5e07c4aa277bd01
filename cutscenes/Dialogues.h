#pragma once
// One conversation as a level configures it: the speaker, the sentences in order, the focus camera
// it is shown under (with its field of view and the blends in and out) and the event fired at its
// end. Scene files write it as an object with these keys (all optional but "Human" and "Focus",
// without which the conversation cannot be shown):
//   {"Human": {"ref": "/Ranger"}, "dialogue": [{"sentences": "..."}], "Focus": {"ref": "/Talk/Camera"},
//    "FiledOfview": 22, "BlendModeStart": {"style": "EaseInOut", "time": 2}, "DialogueEndEvent": [...]}

#include <vector>

#include "cutscenes/Dialogue.h"
#include "engine/camera/CameraBlendDefinition.h"
#include "engine/core/Ref.h"
#include "engine/event/SceneEvent.h"
#include "engine/registry/FieldCodec.h"

namespace engine {
class VirtualCameraBase;
}

namespace Kest {

class HumanoidBehavior;

struct Dialogues {
    engine::Ref<HumanoidBehavior> Human;  // the speaker; its CharacterName is shown
    bool AtEndDefaultState = true;        // at the end, the speaker returns to its default action
    std::vector<Dialogue> dialogue;       // the sentences, in order
    engine::SceneEvent DialogueEndEvent;
    engine::Ref<engine::VirtualCameraBase> Focus;  // the conversation's close-up camera
    float FiledOfview = 22.0f;                     // vertical degrees given to Focus
    engine::CameraBlendDefinition BlendModeStart{engine::CameraBlendDefinition::Style::EaseInOut, 2.0f};
    engine::CameraBlendDefinition BlendModeEnd{engine::CameraBlendDefinition::Style::EaseInOut, 2.0f};
};

}  // namespace Kest

namespace engine {
template <>
struct FieldCodec<Kest::Dialogues> {
    static bool Read(const nlohmann::json& value, Kest::Dialogues& out, LoadContext& context);
};
}  // namespace engine
