#pragma once
// The splash screen of the start scene: keeps the screen awake, waits 10 s of game time, then
// replaces the scene with the main menu. From its first second on, any key, mouse button or
// gamepad button (or a Skip call) opens the menu at once; before that a press does nothing, so a
// key still held from the launch does not skip the title.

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
    static constexpr double kSplashSeconds = 10.0;   // game time before the menu starts loading
    static constexpr double kSkipAfterSeconds = 1.0;  // game time before a press may skip it

    std::shared_ptr<engine::AsyncOperation> operation;  // the menu load, once started

    // Starts loading the menu now, unless it is loading already or the first second is not over.
    void Skip();

    void Start() override;
    void Update() override;

    static void describe(engine::TypeBuilder<Splash>& type);

private:
    engine::Routine LoadMenu();

    double startedAt_ = 0.0;  // game time of Start
};
