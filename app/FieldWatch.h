#pragma once
// A --watch of one described field: "/Path/To/Object:Component.field" prints, every watched frame,
// "<frame> <game-time> WATCH <watch> <value>" with the value as the inspector shows it (the
// component's describe lists the field), or "... WATCH <watch> missing" while the object or the
// component is not there. The component is named as scene files name it ("Camera",
// "Kest::CharacterController"), or without the game's namespace ("CharacterController").
//
// The path ends at the first single colon ("::" belongs to a component's name); the field is what
// follows the component's last dot.

#include <cstdio>
#include <string>
#include <string_view>

namespace engine {
class ComponentRegistry;
class ComponentType;
class Engine;
}  // namespace engine

class FieldWatch {
public:
    std::string text;       // the watch as given
    std::string path;       // scene path of the object
    std::string component;  // as given
    std::string field;

    // Splits `watch`; false when it names no field (a plain placement watch) or is malformed, with
    // `error` set in the second case.
    static bool Parse(std::string_view watch, FieldWatch& out, std::string& error);
    // The registered type the watch names and whether it describes the field; false with `error`.
    bool Resolve(const engine::ComponentRegistry& registry, std::string& error);
    // One watch line for this frame.
    void Print(const engine::Engine& engine, std::FILE* out, std::string& scratch) const;

private:
    const engine::ComponentType* type_ = nullptr;
    int view_ = -1;  // index into the type's field views
};
