/*
 * Runs a contest between taps and drain: UpdateSlider raises the gauge, Update drains it and then
 * checks for a full one, and crack selects what the next tap does. The working value lives in
 * update, while the drain thresholds read what the slider shows, so without a slider nothing
 * drains.
 */
#include "missions/sliderController.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/ui/Slider.h"

void sliderController::UpdateSlider()
{
    engine::Animator* animator = eggAnim.get();
    switch (crack) {
    case 1:
        if (animator)
            animator->Play("Crack1");
        break;
    case 2:
        if (animator)
            animator->CrossFade("Crack2", 0.0f);
        break;
    case 3:
        if (animator)
            animator->CrossFade("Crack3", 0.0f);
        break;
    // Taps at this stage add nothing to the gauge, so they no longer advance crack; each one fires
    // the event.
    case 4:
        On_Complete.Invoke();
        return;
    default:
        return;
    }
    update += 5.0f;
    ShowGauge();
}

void sliderController::decreaseSlider()
{
    if (GaugeValue() > 30.0f) {
        update -= 0.1f;
        ShowGauge();
    }
    // Reads the slider again after the first step: 90 goes to 89.9 and then 89.7, while 80.05
    // drops to 79.95 and skips this step.
    if (GaugeValue() > 80.0f) {
        update -= 0.2f;
        ShowGauge();
    }
}

void sliderController::State2Update()
{
    update = 0.0f;
    if (engine::Animator* animator = eggAnim.get())
        animator->CrossFade("Crack2", 0.0f);
    engine().debug.Log("State 2");
}

void sliderController::Start()
{
    if (engine::GameObject* egg = Egg.get())
        eggAnim = egg->GetComponent<engine::Animator>();
}

void sliderController::Update()
{
    // Draining before the test means a gauge tapped to exactly 100 falls to 99.7 and is not yet
    // full.
    decreaseSlider();
    if (update >= maxValue) {
        update = 0.0f;
        ++crack;
        engine().debug.Log("Crak");
    }
}

void sliderController::ShowGauge()
{
    if (engine::Slider* gauge = slider.get())
        gauge->SetValue(update);
}

// What the slider shows (clamped to its range); 0 without a slider.
float sliderController::GaugeValue() const
{
    const engine::Slider* gauge = slider.get();
    return gauge ? gauge->value() : 0.0f;
}

void sliderController::describe(engine::TypeBuilder<sliderController>& type)
{
    type.field("slider", &sliderController::slider)
        .field("Egg", &sliderController::Egg)
        .field("maxValue", &sliderController::maxValue)
        .field("crack", &sliderController::crack)
        .field("On_Complete", &sliderController::On_Complete);
    type.operation("UpdateSlider", &sliderController::UpdateSlider)
        .operation("decreaseSlider", &sliderController::decreaseSlider)
        .operation("State2Update", &sliderController::State2Update);
}
