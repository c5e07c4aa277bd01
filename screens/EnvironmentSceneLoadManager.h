#pragma once
// Adds the level's environment scene to the gameplay scene (an additive load), waits until a game
// manager is among the loaded objects, then starts the activity sequence.

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "missions/ActivityManager.h"

namespace engine {
class Engine;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Kest {

class EnvironmentSceneLoadManager : public engine::Component {
public:
    std::string SceneName;                        // the environment scene to add
    engine::Ref<engine::GameObject> Loading;      // shown while it loads
    std::shared_ptr<engine::AsyncOperation> operation;
    engine::Ref<ActivityManager> activityManager;  // taken at start

    // The registered loader; when none is registered (or it was destroyed), the first one found.
    static EnvironmentSceneLoadManager* Instance(engine::Engine& engine);

    void Init();
    void LoadScene(const std::string& str);
    void InitActivityManager();

    void Awake() override;
    void Start() override;

    static void describe(engine::TypeBuilder<EnvironmentSceneLoadManager>& type);

private:
    engine::Routine LoadEnvironment(std::string scene);

    static engine::Ref<EnvironmentSceneLoadManager> s_Instance;
};

}  // namespace Kest
