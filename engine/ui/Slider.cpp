/*
 * Keeps the slider's value within its range, reports changes through an event and registers the
 * fields.
 */
#include "engine/ui/Slider.h"

#include "engine/registry/TypeBuilder.h"

namespace engine {

void Slider::SetValue(float v)
{
    const float clamped = v < minValue ? minValue : (v > maxValue ? maxValue : v);
    // Compared after clamping: with a maximum of 1, setting 3 and then 5 fires once.
    if (clamped == value_)
        return;
    value_ = clamped;
    onValueChanged.Invoke(*this);
}

void Slider::describe(TypeBuilder<Slider>& type)
{
    type.field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("interactable", &Slider::interactable)
        .field("onValueChanged", &Slider::onValueChanged);
    type.operation("SetValue", &Slider::SetValue);
}

}  // namespace engine
