#pragma once
// The level builder's overlay, toggled with F1: the drawn frame's figures (frame time, game and
// renderer CPU time, draw calls), the object tree of every loaded scene and of the persistent one
// ("DontDestroyOnLoad"; inactive objects greyed), and the selected object's components with their
// fields as the registry describes them, read back through FieldText. Read-only: it never writes
// engine state.

#include <string>

#include "engine/core/Ref.h"

namespace engine {

class Engine;
class GameObject;
class Scene;
struct FrameStats;

class Inspector {
public:
    void Toggle() { visible_ = !visible_; }
    bool visible() const { return visible_; }
    // The object whose components are listed; null when none is (or it was destroyed).
    GameObject* selected() const { return selected_.get(); }
    void Select(GameObject* object) { selected_ = object; }

    // Between ImGui::NewFrame and ImGui::Render; nothing while hidden.
    void Draw(Engine& engine, const FrameStats& stats);

private:
    void DrawFigures(const FrameStats& stats);
    void DrawScene(const char* label, const Scene& scene);
    void DrawTree(GameObject& object);
    void DrawSelected(const Engine& engine, const GameObject& object);

    bool visible_ = false;
    Ref<GameObject> selected_;
    std::string text_;  // reused for every field, so a steady frame allocates nothing
};

}  // namespace engine
