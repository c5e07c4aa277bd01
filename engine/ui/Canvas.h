#pragma once
// The root of a screen: widgets below it are laid out against the window. Offsets of the widgets'
// RectTransforms are in reference pixels; one reference pixel is min(window width / reference width,
// window height / reference height) window pixels, so a screen keeps its layout at any window size.
// Canvases draw in sortingOrder (higher on top), then in scene order.

#include "engine/math/MathTypes.h"
#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

template <class T>
class TypeBuilder;

class Canvas : public Component {
public:
    Vector2 referenceResolution{1280.0f, 720.0f};  // reference pixels
    int sortingOrder = 0;

    // Window pixels per reference pixel for a window of `screenSize` pixels.
    float ScaleFor(Vector2 screenSize) const;

    Canvas() { MarkKind(kKindCanvas); }
    static void describe(TypeBuilder<Canvas>& type);
};

template <>
struct ComponentKindOf<Canvas> {
    static constexpr std::uint32_t bit = kKindCanvas;
};

}  // namespace engine
