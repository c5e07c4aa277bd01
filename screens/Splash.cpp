/*
 * Loads the main menu once, either from the timed routine or from an early press; the shared
 * operation pointer tells each path that the other has already started the load.
 */
#include "screens/Splash.h"

#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"

void Splash::Skip()
{
    // Started at 5.0, a press at 5.5 is ignored and one at 6.5 loads.
    if (operation || engine().time.time - startedAt_ < kSkipAfterSeconds)
        return;
    operation = engine().scenes.LoadSceneAsync("MainMenu");
}

void Splash::Start()
{
    engine().time.sleepTimeout = -1;  // never sleeps
    startedAt_ = engine().time.time;
    StartRoutine(LoadMenu());
}

void Splash::Update()
{
    if (!operation && (engine().input.AnyDown() || engine().desktop.AnyDown()))
        Skip();
}

engine::Routine Splash::LoadMenu()
{
    co_await engine::WaitForSeconds{kSplashSeconds};
    // Skip may have started the load during the wait.
    if (!operation)
        operation = engine().scenes.LoadSceneAsync("MainMenu");
    while (!operation->isDone)
        co_await engine::NextFrame{};
}

void Splash::describe(engine::TypeBuilder<Splash>& type)
{
    type.operation("Skip", &Splash::Skip);
}
