#pragma once
// Opacity and touch handling of a group of widgets (state only; drawing reads it).

#include <string>

#include "engine/event/SceneEvent.h"
#include "engine/math/MathTypes.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;          // 0 invisible .. 1 opaque
    bool interactable = true;    // widgets below take input
    bool blocksRaycasts = true;  // the group catches touches
    CanvasGroup() { MarkKind(kKindCanvasGroup); }
    static void describe(TypeBuilder<CanvasGroup>& type);
};

template <>
struct ComponentKindOf<CanvasGroup> {
    static constexpr std::uint32_t bit = kKindCanvasGroup;
};

}  // namespace engine
