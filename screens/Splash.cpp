/*
 * On start, turns off the sleep timeout and runs one routine that waits, loads the menu scene and
 * polls the load each frame.
 */
#include "screens/Splash.h"

#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"

void Splash::Start()
{
    engine().time.sleepTimeout = -1;  // never sleeps
    StartRoutine(LoadMenu());
}

engine::Routine Splash::LoadMenu()
{
    co_await engine::WaitForSeconds{kSplashSeconds};
    operation = engine().scenes.LoadSceneAsync("MainMenu");
    while (!operation->isDone)
        co_await engine::NextFrame{};
}

void Splash::describe(engine::TypeBuilder<Splash>&) {}
