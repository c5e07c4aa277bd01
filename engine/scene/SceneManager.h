#pragma once
// Scene loading by name. Loads run over several frames, one stage per frame at the end of the frame
// (read the file, build and check it, then apply), so a loading bar can follow `progress`.
// Single loads replace every loaded scene except the persistent one; additive loads add.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/AsyncOperation.h"

namespace engine {

class Engine;
class Scene;
struct BuiltScene;

enum class LoadSceneMode { Single, Additive };

class SceneManager {
public:
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string name, LoadSceneMode mode = LoadSceneMode::Single);
    // The same, applied as soon as it is built (a few frames).
    void LoadScene(std::string name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
    // Builds and wakes at once (start-up and tests). False with `error` when the file is faulty.
    bool LoadSceneNow(std::string_view name, LoadSceneMode mode, std::string& error);
    Scene* GetSceneByName(std::string_view name) const;
    bool loading() const { return !pending_.empty(); }

    // Step 8 of the frame: moves every pending load on by one stage.
    void Advance();

    explicit SceneManager(Engine& engine);
    ~SceneManager();

private:
    struct Pending {
        std::string name;
        LoadSceneMode mode = LoadSceneMode::Single;
        bool unload = false;
        int stage = 0;
        std::shared_ptr<AsyncOperation> operation;
        std::unique_ptr<BuiltScene> built;
    };

    std::shared_ptr<AsyncOperation> Queue(Pending pending);
    bool Step(Pending& pending);
    void Apply(BuiltScene& built, LoadSceneMode mode);

    Engine& engine_;
    std::vector<Pending> pending_;
};

}  // namespace engine
