#pragma once
// Base of components that must exist once for the whole run and are made on demand: Instance finds
// the one in the loaded scenes or creates it on a new object that survives scene loads. Once an
// instance of T has been destroyed, Instance returns none for the rest of the run.
//
// The lock is re-entrant on its own thread: T may read Instance while it wakes (inside the creation
// below), and then finds itself, the object being made.

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>  // std::recursive_mutex
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance(engine::Engine& engine);

    void OnDestroy() override { applicationIsQuitting = true; }

    // The class's namespace-qualified name, as the messages print it.
    static std::string FullTypeName();

private:
    inline static engine::Ref<T> _instance;
    inline static std::recursive_mutex _lock;
    inline static bool applicationIsQuitting = false;
};

template <class T>
std::string Singleton<T>::FullTypeName()
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                 std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(typeid(T).name());
}

template <class T>
T* Singleton<T>::Instance(engine::Engine& engine)
{
    if (applicationIsQuitting) {
        engine.debug.LogWarning("[Singleton] Instance '" + FullTypeName() +
                                "' already destroyed on application quit. Won't create again - returning null.");
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> guard(_lock);
    if (_instance)
        return _instance.get();
    std::vector<T*> found;
    engine.FindObjectsOfType(found);
    _instance = found.empty() ? nullptr : found.front();
    if (found.size() > 1) {
        engine.debug.LogError(
            "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopenning the "
            "scene might fix it.");
        return _instance.get();
    }
    if (found.empty()) {
        engine::GameObject& holder = engine.CreateGameObject("~" + FullTypeName());
        _instance = &holder.AddComponent<T>();
        engine.DontDestroyOnLoad(holder);
        engine.debug.Log("[Singleton] An instance of " + FullTypeName() + " is needed in the scene, so '" +
                         holder.name() + " (GameObject)' was created with DontDestroyOnLoad.");
    } else {
        engine.debug.Log("[Singleton] Using instance already created: " + _instance->gameObject().name());
    }
    return _instance.get();
}
