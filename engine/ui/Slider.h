#pragma once
// A slider: value in [minValue, maxValue]; setting it clamps and fires onValueChanged.

#include <string>

#include "engine/event/SceneEvent.h"
#include "engine/math/MathTypes.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class Slider : public Component {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool interactable = true;
    SceneEvent onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);

private:
    float value_ = 0.0f;

public:
    Slider() { MarkKind(kKindSlider); }
    static void describe(TypeBuilder<Slider>& type);
};

template <>
struct ComponentKindOf<Slider> {
    static constexpr std::uint32_t bit = kKindSlider;
};

}  // namespace engine
