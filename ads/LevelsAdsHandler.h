#pragma once
// On a placement that sits as an item in a list: the item leaves the list when it starts, before
// the first frame is drawn (so the list shows no gap), and goes back to its place, once per life, in the first frame its placement's
// window is active, that is once the placement has apps and has shown one.

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class ScrollRect;
template <class T>
class TypeBuilder;
}  // namespace engine

class CrossPromoController;

class LevelsAdsHandler : public engine::Component {
public:
    engine::Ref<engine::ScrollRect> m_ScrollRect;           // the nearest list above the item
    engine::Ref<CrossPromoController> m_ScrollViewAdd;      // the placement on the item
    int c = 0;                                              // the item's place among its siblings

    void Awake() override;
    void Start() override;

    static void describe(engine::TypeBuilder<LevelsAdsHandler>& type);

private:
    engine::Routine WaitForPlacement();
};
