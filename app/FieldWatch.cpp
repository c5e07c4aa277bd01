/*
 * Turns a watch string into an object path, a component type and a field, then prints that field's
 * current value. Parse fills the four strings, Resolve uses two of them to find the type and the
 * field's index, and Print needs both results. The object is looked up anew for each line, so it
 * may come and go during a run.
 */
#include "app/FieldWatch.h"

#include "engine/core/Engine.h"
#include "engine/registry/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

bool FieldWatch::Parse(std::string_view watch, FieldWatch& out, std::string& error)
{
    std::size_t colon = std::string_view::npos;
    for (std::size_t i = 0; i < watch.size(); ++i) {
        if (watch[i] != ':')
            continue;
        // In "/A::B:Camera.fov" the pair at index 2 is stepped over and the path ends at index 5.
        if (i + 1 < watch.size() && watch[i + 1] == ':') {
            ++i;  // a "::" inside a name
            continue;
        }
        colon = i;
        break;
    }
    // Leaves `error` untouched: HeadlessRunner::PrepareWatches takes an empty `error` to mean a
    // placement watch, so it has to be empty on entry.
    if (colon == std::string_view::npos)
        return false;
    const std::string_view target = watch.substr(colon + 1);
    const std::size_t dot = target.rfind('.');
    if (colon == 0 || dot == std::string_view::npos || dot == 0 || dot + 1 == target.size()) {
        error = std::string(watch) + ": a field is watched as /Path/To/Object:Component.field";
        return false;
    }
    out.text = std::string(watch);
    out.path = std::string(watch.substr(0, colon));
    out.component = std::string(target.substr(0, dot));
    out.field = std::string(target.substr(dot + 1));
    return true;
}

bool FieldWatch::Resolve(const engine::ComponentRegistry& registry, std::string& error)
{
    type_ = registry.Find(component);
    // Tried second, so a type registered under the exact name wins.
    if (!type_)
        type_ = registry.Find("Kest::" + component);
    if (!type_) {
        error = "--watch " + text + ": there is no component type \"" + component + "\"";
        return false;
    }
    for (std::size_t i = 0; i < type_->fieldViews.size(); ++i) {
        if (type_->fieldViews[i].name == field) {
            view_ = static_cast<int>(i);
            return true;
        }
    }
    error = "--watch " + text + ": " + type_->name + " has no field \"" + field + "\" that a scene may set";
    return false;
}

void FieldWatch::Print(const engine::Engine& engine, std::FILE* out, std::string& scratch) const
{
    const engine::GameObject* object = engine.FindByPath(path);
    const engine::Component* found = nullptr;
    // A null object or an unresolved type skips the loop and is reported as missing. The first
    // component of the type wins.
    for (std::size_t i = 0; object && type_ && !found && i < object->components().size(); ++i) {
        const engine::Component* component = object->components()[i].get();
        if (engine.registry.TypeOf(*component) == type_)
            found = component;
    }
    if (!found || view_ < 0) {
        std::fprintf(out, "%ld %.3f WATCH %s missing\n", engine.time.frameCount, engine.time.time, text.c_str());
        return;
    }
    scratch.clear();
    type_->fieldViews[static_cast<std::size_t>(view_)].appendText(*found, scratch);
    std::fprintf(out, "%ld %.3f WATCH %s %s\n", engine.time.frameCount, engine.time.time, text.c_str(), scratch.c_str());
}
