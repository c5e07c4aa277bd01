#pragma once
// The full-screen fader: animates the opacity of an overlay canvas group toward 0 (fade out) or
// 1 (fade in) and fires OnFadeEnd when it gets there. A new fade cancels the running one.

#include "core/FadingMode.h"
#include "engine/core/Ref.h"
#include "engine/event/SceneEvent.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class CanvasGroup;
class Engine;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Kest {

class Fading : public engine::Component {
public:
    bool InitFromGameManager = true;  // initialise through the game manager's initialisation list
    engine::Ref<engine::CanvasGroup> Fader;  // the overlay whose opacity is animated
    bool FadeOutOnLoad = false;
    engine::SceneEvent OnFadeEnd;

    // The stored fader, or (none stored, or destroyed) the first one in the loaded scenes.
    static Fading* Instance(engine::Engine& engine);

    void Init();
    // Speed: opacity per second of game time; wait: seconds of game time before the fade moves.
    void DoFading(FadingMode Mode, float Speed, float wait);
    void DoFadingDo();

    void Awake() override;
    void Start() override;

    static void describe(engine::TypeBuilder<Fading>& type);

private:
    engine::Routine FadeRoutine(FadingMode mode, float speed, float wait);

    engine::RoutineHandle fade_;
    static engine::Ref<Fading> s_Instance;
};

}  // namespace Kest
