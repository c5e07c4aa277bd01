#pragma once
// The egg-cracking gauge. Every tap adds 5 to the gauge and plays the egg's current crack stage;
// every frame the gauge drains (0.1 above 30, 0.3 above 80); each full gauge (maxValue) empties it
// and moves to the next stage; the tap after the third full gauge completes the egg. Counted per
// frame and per tap, not scaled by time.

#include "engine/core/Ref.h"
#include "engine/event/SceneEvent.h"
#include "engine/scene/Component.h"

namespace engine {
class Animator;
class Slider;
template <class T>
class TypeBuilder;
}  // namespace engine

class sliderController : public engine::Component {
public:
    engine::Ref<engine::Slider> slider;       // the egg gauge; its range must reach at least 100
    float update = 0.0f;                      // gauge value kept by code
    engine::Ref<engine::GameObject> Egg;      // the egg, with an animator
    engine::Ref<engine::Animator> eggAnim;    // the egg's animator, taken at start
    float maxValue = 100.0f;                  // gauge value that completes a crack stage
    int crack = 1;                            // current crack stage, 1 to 4
    engine::SceneEvent On_Complete;           // the egg is fully cracked

    // One tap on the egg.
    void UpdateSlider();
    // One drain step.
    void decreaseSlider();
    // Empties the gauge and cuts the egg to "Crack2".
    void State2Update();

    void Start() override;
    void Update() override;

    static void describe(engine::TypeBuilder<sliderController>& type);

private:
    void ShowGauge();
    float GaugeValue() const;
};
