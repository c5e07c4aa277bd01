/*
 * Builds the overlay window anew on each draw: figures on top, the object tree in the middle, the
 * selected object below. DrawScene walks a scene's roots and DrawTree recurses through their
 * children, where a click sets selected_; DrawSelected runs afterwards, so a new selection shows
 * in the same draw. Component fields are listed through the type descriptions in the engine's
 * registry, and text_ is the shared scratch buffer for their values.
 */
#include "engine/render/Inspector.h"

#include <imgui.h>

#include "engine/core/Engine.h"
#include "engine/registry/FieldText.h"
#include "engine/render/FrameStats.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace engine {

void Inspector::Draw(Engine& engine, const FrameStats& stats)
{
    if (!visible_)
        return;
    // Position and size apply on first use only, so the user can move and resize the window.
    ImGui::SetNextWindowPos(ImVec2(12.0f, 12.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(440.0f, 640.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.88f);
    // Passing visible_ adds a close button that clears the same flag Toggle flips.
    if (ImGui::Begin("Inspector (F1)", &visible_)) {
        DrawFigures(stats);
        ImGui::Separator();
        if (ImGui::BeginChild("tree", ImVec2(0.0f, ImGui::GetContentRegionAvail().y * 0.45f), true)) {
            for (const auto& scene : engine.loadedScenes())
                DrawScene(scene->name().c_str(), *scene);
            DrawScene("DontDestroyOnLoad", engine.persistentScene());
        }
        // EndChild and End are called whatever their Begin returned, unlike TreePop and EndTable,
        // which are due only after a true result.
        ImGui::EndChild();
        if (const GameObject* object = selected_.get())
            DrawSelected(engine, *object);
        else
            ImGui::TextDisabled("Select an object in the tree to see its components.");
    }
    ImGui::End();
}

void Inspector::DrawFigures(const FrameStats& stats)
{
    // 16.67 ms gives 60 fps; a zero frame time shows 0 instead of dividing by it.
    const float fps = stats.frameMs > 0.0f ? 1000.0f / stats.frameMs : 0.0f;
    ImGui::Text("Frame %.2f ms (%.0f fps)   game %.2f ms   renderer %.2f ms", stats.frameMs, fps, stats.gameMs,
                stats.renderCpuMs);
    ImGui::Text("Draw calls %d   instances %d   triangles %d", stats.drawCalls, stats.instances, stats.triangles);
}

void Inspector::DrawScene(const char* label, const Scene& scene)
{
    // Each scene node uses the same "scene" id, so the scene's address keeps their open states
    // apart.
    ImGui::PushID(&scene);
    if (ImGui::TreeNodeEx("scene", ImGuiTreeNodeFlags_DefaultOpen, "%s (%d)", label, scene.rootCount())) {
        for (int i = 0; i < scene.rootCount(); ++i)
            DrawTree(scene.GetRoot(i));
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void Inspector::DrawTree(GameObject& object)
{
    // Only the arrow or a double click opens a node, which leaves a single click on the row free
    // for selecting.
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (object.childCount() == 0)
        flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected_.get() == &object)
        flags |= ImGuiTreeNodeFlags_Selected;
    const bool inactive = !object.activeInHierarchy();
    if (inactive)
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    const bool open = ImGui::TreeNodeEx(&object, flags, "%s", object.name().c_str());
    // Popped before the children are drawn, so each object's colour depends on its own state.
    if (inactive)
        ImGui::PopStyleColor();
    // Refers to the item drawn last, so it must directly follow the tree node. Clicks that opened
    // or closed the node do not select.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen())
        selected_ = &object;
    if (!open)
        return;
    for (int i = 0; i < object.childCount(); ++i)
        DrawTree(object.GetChild(i));
    // Leaf nodes count as open, so they reach this pop as well.
    ImGui::TreePop();
}

void Inspector::DrawSelected(const Engine& engine, const GameObject& object)
{
    // The appending helpers add to the end of text_, so it is cleared before each value.
    text_.clear();
    detail::AppendPath(object, text_);
    ImGui::TextUnformatted(text_.c_str());
    ImGui::Text("tag %s   layer %d   %s", object.tag().c_str(), object.layer(),
                object.activeInHierarchy() ? "active" : "inactive");
    if (!ImGui::BeginChild("components", ImVec2(0.0f, 0.0f), false)) {
        ImGui::EndChild();
        return;
    }
    const Transform& t = object.transform();
    if (ImGui::CollapsingHeader("Transform", ImGuiTreeNodeFlags_DefaultOpen)) {
        text_.clear();
        FieldText<Vector3>::Append(t.position(), text_);
        ImGui::Text("position  %s", text_.c_str());
        text_.clear();
        FieldText<Vector3>::Append(t.eulerAngles(), text_);
        ImGui::Text("rotation  %s", text_.c_str());
        text_.clear();
        FieldText<Vector3>::Append(t.localScale, text_);
        ImGui::Text("scale     %s", text_.c_str());
    }
    for (const auto& owned : object.components()) {
        const Component& component = *owned;
        // The transform already has its own section above.
        if (&component == &t)
            continue;
        const ComponentType* type = engine.registry.TypeOf(component);
        // Tells apart two components of the same type, whose headers carry the same name.
        ImGui::PushID(&component);
        const char* name = type ? type->name.c_str() : "(unregistered component)";
        const bool open = ImGui::CollapsingHeader(name, ImGuiTreeNodeFlags_DefaultOpen);
        if (!component.enabled()) {
            ImGui::SameLine();
            ImGui::TextDisabled("(disabled)");
        }
        // An unregistered component has no field list, so it shows a header only.
        if (open && type && ImGui::BeginTable("fields", 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingStretchProp)) {
            for (const FieldView& field : type->fieldViews) {
                text_.clear();
                field.appendText(component, text_);
                ImGui::TableNextRow();
                ImGui::TableNextColumn();
                ImGui::TextUnformatted(field.name.c_str());
                ImGui::TableNextColumn();
                // The value goes through "%s" because a percent sign in it would otherwise be read
                // as a format.
                ImGui::TextWrapped("%s", text_.c_str());
            }
            ImGui::EndTable();
        }
        ImGui::PopID();
    }
    ImGui::EndChild();
}

}  // namespace engine
