/*
 * Watches one animator float and fires on its upward crossings. With a threshold of 0.5, the
 * readings 0.4, 0.6, 0.7, 0.5, 0.6 fire twice, since equality counts as not above.
 */
#include "effects/ParameterRiseEvent.h"

#include "engine/registry/TypeBuilder.h"

void ParameterRiseEvent::Update()
{
    const engine::Animator* animator = Animator.get();
    if (!animator)
        return;
    const bool above = animator->GetFloat(Parameter) > Threshold;
    if (above && !above_)
        OnRise.Invoke(*this);
    above_ = above;
}

void ParameterRiseEvent::describe(engine::TypeBuilder<ParameterRiseEvent>& type)
{
    type.field("Animator", &ParameterRiseEvent::Animator)
        .field("Parameter", &ParameterRiseEvent::Parameter)
        .field("Threshold", &ParameterRiseEvent::Threshold)
        .field("OnRise", &ParameterRiseEvent::OnRise);
}
