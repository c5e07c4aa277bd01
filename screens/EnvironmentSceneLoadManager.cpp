/*
 * Runs the loading of an extra scene as one routine that spans many frames. Start takes the
 * activity manager and hands SceneName to the routine, which shows the loading object, polls once
 * a frame until the scene is in and a game manager exists, and only then initialises the
 * activities. The static reference lets other code reach the loader.
 */
#include "screens/EnvironmentSceneLoadManager.h"

#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"
#include "missions/ActivityManager.h"

namespace Kest {

engine::Ref<EnvironmentSceneLoadManager> EnvironmentSceneLoadManager::s_Instance;

EnvironmentSceneLoadManager* EnvironmentSceneLoadManager::Instance(engine::Engine& engine)
{
    return engine.FindStored(s_Instance);
}

void EnvironmentSceneLoadManager::Init()
{
    LoadScene(SceneName);
}

void EnvironmentSceneLoadManager::LoadScene(const std::string& str)
{
    StartRoutine(LoadEnvironment(str));
}

void EnvironmentSceneLoadManager::InitActivityManager()
{
    if (ActivityManager* manager = activityManager.get())
        manager->Init();
}

void EnvironmentSceneLoadManager::Awake()
{
    // An existing registration is kept, so a second loader that wakes does not replace the first.
    if (!s_Instance)
        s_Instance = this;
}

void EnvironmentSceneLoadManager::Start()
{
    // Taken before Init, because the routine that Init starts uses it in its last step.
    activityManager = ActivityManager::Instance();
    Init();
}

// The name is taken by value: the routine needs it after the caller's string may be gone.
engine::Routine EnvironmentSceneLoadManager::LoadEnvironment(std::string scene)
{
    engine().timeControl.SetSpeed(1.0f);
    if (Loading)
        Loading->SetActive(true);
    operation = engine().scenes.LoadSceneAsync(scene, engine::LoadSceneMode::Additive);
    while (!operation->isDone)
        co_await engine::NextFrame{};
    // The game manager may sit in either scene; the activities need it to place the player.
    while (!engine().FindObjectOfType<GameManager>())
        co_await engine::NextFrame{};
    if (Loading)
        Loading->SetActive(false);
    InitActivityManager();
}

void EnvironmentSceneLoadManager::describe(engine::TypeBuilder<EnvironmentSceneLoadManager>& type)
{
    type.field("SceneName", &EnvironmentSceneLoadManager::SceneName)
        .field("Loading", &EnvironmentSceneLoadManager::Loading);
    type.operation("Init", &EnvironmentSceneLoadManager::Init)
        .operation("LoadScene", &EnvironmentSceneLoadManager::LoadScene)
        .operation("InitActivityManager", &EnvironmentSceneLoadManager::InitActivityManager);
}

}  // namespace Kest
