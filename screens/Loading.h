#pragma once
// The level-start loading screen: shows the ad notice, asks for an interstitial after 1 s of game
// time, then shows the loading notice for 2.5 s of real time and loads the scene.

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class Loading : public engine::Component {
public:
    static constexpr double kAdNoticeSeconds = 1.0;  // game time
    static constexpr double kLoadingSeconds = 2.5;   // real time

    engine::Ref<engine::GameObject> AdText;       // shown while the ad is requested
    engine::Ref<engine::GameObject> LoadingText;  // shown once it has been
    std::shared_ptr<engine::AsyncOperation> operation;
    engine::Ref<engine::GameObject> LoadingPanel;

    void playLevel(int levelNumber);
    void SceneLoad(const std::string& scene);
    void ShowAdds();

    static void describe(engine::TypeBuilder<Loading>& type);

private:
    engine::Routine LevelStart(std::string scene);
};
