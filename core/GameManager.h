#pragma once
// The hub of a gameplay scene: runs the initialisation list once at start, then the per-frame and
// per-physics-step lists, and offers small operations that scene events call.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/event/Callback.h"
#include "engine/event/CallbackList.h"
#include "engine/scene/Component.h"

namespace engine {
class Animator;
class Engine;
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Kest {

class GameManager : public engine::Component {
public:
    using m_InitAll = engine::Callback;
    using TickUpdate = engine::Callback;
    using FixedTickUpdate = engine::Callback;

    engine::CallbackList m_InitAllBehavior;  // run once, at start, in registration order
    engine::CallbackList m_TickUpdate;       // run every frame
    engine::CallbackList m_FixedTickUpdate;  // run every physics step
    engine::Ref<engine::Animator> Player;    // the bird's root animator; its object carries the bird
    engine::Ref<engine::Component> Controller;  // the input component on Player's object (found at start)
    engine::Ref<engine::GameObject> deadRabbit;
    engine::Ref<engine::GameObject> deadFox;
    std::vector<engine::Ref<engine::GameObject>> stick;
    engine::Ref<engine::Text> hintText;

    // The entry (target, its own TickUpdate) that an IUpdateOptimizer puts on m_TickUpdate or
    // m_FixedTickUpdate. It calls TickUpdate directly rather than through the virtual table.
    template <class T>
    static TickUpdate TickOf(T* target)
    {
        return TickUpdate::Make<T>(target, &T::TickUpdate,
                                   [](engine::Component& c) { static_cast<T&>(c).T::TickUpdate(); });
    }

    // The stored manager, or (none stored, or destroyed) the first one in the loaded scenes.
    static GameManager* Instance(engine::Engine& engine);

    void InitAllBehavior();
    void SetControlls(bool value);
    void SetPlayerPosition(engine::Transform& t);
    void TimeScale(float time);
    void TimelinecanvasStatus(bool status);
    void changeHintText(const std::string& str);
    // Reports `str` as a screen name to the analytics facade, then writes it to the debug log
    // (also when the facade is missing or fails).
    void GoogleAnalytic(const std::string& str);
    // An interstitial request to the ads facade; "Ads Error" when it is missing or fails.
    void ShowAdds();
    // A rewarded request to the ads facade; "Ads Error" when it is missing or fails.
    void RewardedAds();

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    static void describe(engine::TypeBuilder<GameManager>& type);

private:
    static engine::Ref<GameManager> s_Instance;
};

}  // namespace Kest
