#include "engine/ui/RectTransform.h"

#include "engine/registry/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

Rect RectTransform::Resolve(const Rect& parent, float scale) const
{
    const Vector2 size = parent.size();
    Rect rect;
    rect.min = parent.min + anchorMin * size + offsetMin * scale;
    rect.max = parent.min + anchorMax * size + offsetMax * scale;
    return rect;
}

Rect RectTransform::ScreenRect(const GameObject& object, Vector2 screenSize)
{
    // Walk up to the canvas first (the chain is short: a screen is a few levels deep), then resolve
    // downward; no allocation, the chain is held in a small fixed array.
    constexpr int kMaxDepth = 32;
    const RectTransform* chain[kMaxDepth];
    int depth = 0;
    float scale = 1.0f;
    for (const GameObject* at = &object; at; at = at->parent()) {
        if (const auto* canvas = at->GetComponent<Canvas>()) {
            scale = canvas->ScaleFor(screenSize);
            break;
        }
        if (const auto* rect = at->GetComponent<RectTransform>(); rect && depth < kMaxDepth)
            chain[depth++] = rect;
    }
    Rect rect{Vector2(0.0f), screenSize};
    while (depth > 0)
        rect = chain[--depth]->Resolve(rect, scale);
    return rect;
}

void RectTransform::describe(TypeBuilder<RectTransform>& type)
{
    type.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("offsetMin", &RectTransform::offsetMin)
        .field("offsetMax", &RectTransform::offsetMax);
}

}  // namespace engine
