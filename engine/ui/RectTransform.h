#pragma once
// Where a widget sits on its screen, relative to the rectangle of its parent widget (or of the whole
// window for a widget straight under a Canvas). Anchors are fractions of the parent rectangle, (0, 0)
// its top-left and (1, 1) its bottom-right corner; the offsets, in reference pixels (see Canvas), are
// added to the anchored corners. Equal anchors pin a fixed-size widget to a point of the parent
// (the default: a 100 x 40 box at the parent's centre); anchors (0, 0) and (1, 1) with zero offsets
// fill the parent.

#include "engine/math/MathTypes.h"
#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

template <class T>
class TypeBuilder;
class GameObject;

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 offsetMin{-50.0f, -20.0f};  // reference pixels from the anchorMin corner
    Vector2 offsetMax{50.0f, 20.0f};    // reference pixels from the anchorMax corner

    // This widget's rectangle in window pixels inside `parent`, `scale` window pixels per reference pixel.
    Rect Resolve(const Rect& parent, float scale) const;

    // The window rectangle of `object` in a window of `screenSize` pixels: its RectTransform resolved
    // through every ancestor that has one, up to the nearest Canvas (the whole window). An object
    // without a RectTransform fills its parent.
    static Rect ScreenRect(const GameObject& object, Vector2 screenSize);

    RectTransform() { MarkKind(kKindRectTransform); }
    static void describe(TypeBuilder<RectTransform>& type);
};

template <>
struct ComponentKindOf<RectTransform> {
    static constexpr std::uint32_t bit = kKindRectTransform;
};

}  // namespace engine
