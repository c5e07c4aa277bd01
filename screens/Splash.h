#pragma once
// The splash screen of the start scene: keeps the screen awake, waits 10 s of game time, then
// replaces the scene with the main menu.

#include <memory>

#include "engine/routine/Routine.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class Splash : public engine::Component {
public:
    static constexpr double kSplashSeconds = 10.0;  // game time before the menu starts loading

    std::shared_ptr<engine::AsyncOperation> operation;  // the menu load, once started

    void Start() override;

    static void describe(engine::TypeBuilder<Splash>& type);

private:
    engine::Routine LoadMenu();
};
