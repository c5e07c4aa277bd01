#pragma once
// The nest-building mission: each delivered stick shows the next stick in the nest and hides the
// sticks the bird was carrying (the game manager's `stick` list); the nest grows in stages after the
// second, fourth and fifth delivery, and the fifth completes the mission.
//
// It needs four build stages and at least five sticks; at start a shorter list is reported once,
// and the entries it lacks are skipped.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/event/SceneEvent.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

class nest : public engine::Component {
public:
    static constexpr int kSticksToBuild = 5;
    static constexpr int kStages = 4;

    std::vector<engine::Ref<engine::GameObject>> nestMesh;  // the build stages, shown one after another
    std::vector<engine::Ref<engine::GameObject>> sticks;    // sticks in the nest; index = sticks delivered
    engine::SceneEvent On_Complete;                         // the fifth stick is in
    engine::Ref<engine::Text> checkpointCount;              // delivered-stick count display; may be empty
    int counter = 0;                                        // sticks delivered; only rises

    // counter + 1; the label shows it in decimal.
    void count();
    // One stick delivered (see the file comment). Only five deliveries mean anything: the scene
    // stops offering delivery after On_Complete.
    void nestMeshOn();

    void Start() override;

    static void describe(engine::TypeBuilder<nest>& type);

private:
    static void Show(const std::vector<engine::Ref<engine::GameObject>>& list, int index);
    void HideCarriedSticks();
};
