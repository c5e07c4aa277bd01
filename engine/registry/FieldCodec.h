#pragma once
// How a scene-file value becomes a field of a component. FieldCodec<T>::Read checks the JSON value's
// type and reports faults through LoadContext::Fail. Game types add their own specialisation next
// to their declaration (e.g. a float pair written as [min, max]).
//
//   bool, int, float, string        true, 3, 2.5, "text"
//   Vector2 / Vector3               [x, y] / [x, y, z]
//   Quaternion                      [x, y, z] Euler degrees
//   enums with EnumNames<T>         "Name" or its number
//   Ref<GameObject|Transform|C>     {"ref": "/Path", "component": "Type"} or null
//   std::vector<T>                  [ ... ]
//   SceneEvent                      [{"target": "/Path", "component": "Type", "call": "Op", "arg": v}]

#include <nlohmann/json.hpp>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/event/SceneEvent.h"
#include "engine/math/MathTypes.h"
#include "engine/math/Quat.h"
#include "engine/registry/LoadContext.h"

namespace engine {

class Component;
class GameObject;
class Transform;

// Specialise with `static constexpr std::pair<const char*, T> values[] = {...};` to read an enum by name.
template <class T>
struct EnumNames;

template <class T, class = void>
struct HasEnumNames : std::false_type {};
template <class T>
struct HasEnumNames<T, std::void_t<decltype(EnumNames<T>::values)>> : std::true_type {};

template <class T, class = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static bool Read(const nlohmann::json& value, bool& out, LoadContext& context);
};
template <>
struct FieldCodec<int> {
    static bool Read(const nlohmann::json& value, int& out, LoadContext& context);
};
template <>
struct FieldCodec<float> {
    static bool Read(const nlohmann::json& value, float& out, LoadContext& context);
};
template <>
struct FieldCodec<std::string> {
    static bool Read(const nlohmann::json& value, std::string& out, LoadContext& context);
};
template <>
struct FieldCodec<Vector2> {
    static bool Read(const nlohmann::json& value, Vector2& out, LoadContext& context);
};
template <>
struct FieldCodec<Vector3> {
    static bool Read(const nlohmann::json& value, Vector3& out, LoadContext& context);
};
template <>
struct FieldCodec<Quaternion> {
    static bool Read(const nlohmann::json& value, Quaternion& out, LoadContext& context);
};
template <>
struct FieldCodec<SceneEvent> {
    static bool Read(const nlohmann::json& value, SceneEvent& out, LoadContext& context);
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T> && HasEnumNames<T>::value>> {
    static bool Read(const nlohmann::json& value, T& out, LoadContext& context)
    {
        if (value.is_number_integer()) {
            for (const auto& [name, v] : EnumNames<T>::values) {
                if (static_cast<long long>(v) == value.get<long long>()) {
                    out = v;
                    return true;
                }
            }
            return context.Fail("no such value " + value.dump());
        }
        if (!value.is_string())
            return context.Fail("expected a name, got " + std::string(value.type_name()));
        for (const auto& [name, v] : EnumNames<T>::values) {
            if (value.get<std::string>() == name) {
                out = v;
                return true;
            }
        }
        return context.Fail("no such value \"" + value.get<std::string>() + "\"");
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Read(const nlohmann::json& value, std::vector<T>& out, LoadContext& context)
    {
        if (!value.is_array())
            return context.Fail("expected a list, got " + std::string(value.type_name()));
        out.clear();
        out.resize(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!FieldCodec<T>::Read(value[i], out[i], context))
                return false;
        }
        return true;
    }
};

// Finds the object (or its component) a {"ref": ...} value names; used by Ref fields and event args.
struct RefTarget {
    // Returns false (after Fail) when the value is malformed; `path` empty means null.
    static bool Parse(const nlohmann::json& value, std::string& path, std::string& component, LoadContext& context);
    // The object itself, its transform, or the first component of `type` that the cast accepts.
    static Object* Find(GameObject& object, const std::string& component, Object* (*cast)(Object*),
                        LoadContext& context);
};

template <class T>
struct FieldCodec<Ref<T>> {
    static bool Read(const nlohmann::json& value, Ref<T>& out, LoadContext& context)
    {
        std::string path;
        std::string component;
        if (!RefTarget::Parse(value, path, component, context))
            return false;
        out = nullptr;
        if (path.empty())
            return true;
        context.Defer([&out, path, component](LoadContext& ctx) {
            GameObject* object = ctx.Resolve(path);
            if (!object)
                return ctx.Fail("reference to no object \"" + path + "\"");
            Object* found = RefTarget::Find(*object, component, &Cast, ctx);
            if (!found)
                return ctx.Fail("\"" + path + "\" has no matching component" +
                                (component.empty() ? std::string() : " \"" + component + "\""));
            out = Ref<T>(static_cast<T*>(found));
            return true;
        });
        return true;
    }
    static Object* Cast(Object* object) { return dynamic_cast<T*>(object); }
};

}  // namespace engine
