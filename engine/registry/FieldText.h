#pragma once
// A field's current value as text, for tools that show components as the registry describes them
// (the inspector). FieldText<T>::Append adds the value to `out` without allocating once `out` has
// grown; types the engine does not know show as "(not shown)" until they add a specialisation
// next to their FieldCodec.
//
//   bool, numbers        true, 3, 2.5
//   string               "text"
//   Vector2 / Vector3    (x, y) / (x, y, z)
//   Quaternion           its Euler angles in degrees, as a scene file writes them
//   enums with names     the name
//   Ref<...>             the scene path of the object, "none", or "(destroyed)"
//   std::vector<T>       [a, b, c], the first eight, then "... N in all"
//   SceneEvent           "N calls"

#include <charconv>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/event/SceneEvent.h"
#include "engine/math/MathTypes.h"
#include "engine/math/Quat.h"
#include "engine/registry/FieldCodec.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace detail {

inline void AppendNumber(double value, std::string& out)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    out.append(text, result.ptr);
}

inline void AppendPath(const GameObject& object, std::string& out)
{
    if (const GameObject* parent = object.parent())
        AppendPath(*parent, out);
    out += '/';
    out += object.name();
}

}  // namespace detail

template <class T, class = void>
struct FieldText {
    static void Append(const T&, std::string& out) { out += "(not shown)"; }
};

template <>
struct FieldText<bool> {
    static void Append(bool value, std::string& out) { out += value ? "true" : "false"; }
};

template <class T>
struct FieldText<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static void Append(T value, std::string& out) { detail::AppendNumber(static_cast<double>(value), out); }
};

template <>
struct FieldText<std::string> {
    static void Append(const std::string& value, std::string& out)
    {
        out += '"';
        out += value;
        out += '"';
    }
};

template <>
struct FieldText<Vector2> {
    static void Append(const Vector2& v, std::string& out)
    {
        out += '(';
        detail::AppendNumber(v.x, out);
        out += ", ";
        detail::AppendNumber(v.y, out);
        out += ')';
    }
};

template <>
struct FieldText<Vector3> {
    static void Append(const Vector3& v, std::string& out)
    {
        out += '(';
        detail::AppendNumber(v.x, out);
        out += ", ";
        detail::AppendNumber(v.y, out);
        out += ", ";
        detail::AppendNumber(v.z, out);
        out += ')';
    }
};

template <>
struct FieldText<Quaternion> {
    static void Append(const Quaternion& q, std::string& out) { FieldText<Vector3>::Append(Quat::ToEuler(q), out); }
};

template <class T>
struct FieldText<T, std::enable_if_t<std::is_enum_v<T> && HasEnumNames<T>::value>> {
    static void Append(T value, std::string& out)
    {
        for (const auto& [name, v] : EnumNames<T>::values) {
            if (v == value) {
                out += name;
                return;
            }
        }
        detail::AppendNumber(static_cast<double>(static_cast<long long>(value)), out);
    }
};

template <class T>
struct FieldText<Ref<T>> {
    static void Append(const Ref<T>& ref, std::string& out)
    {
        if (!ref) {
            out += ref.anchor() ? "(destroyed)" : "none";
            return;
        }
        const T* target = ref.get();
        if constexpr (std::is_base_of_v<GameObject, T>)
            detail::AppendPath(*target, out);
        else if constexpr (std::is_base_of_v<Component, T>)
            detail::AppendPath(target->gameObject(), out);
        else
            out += "(object)";
    }
};

template <class T>
struct FieldText<std::vector<T>> {
    static void Append(const std::vector<T>& values, std::string& out)
    {
        constexpr std::size_t kShown = 8;
        out += '[';
        for (std::size_t i = 0; i < values.size() && i < kShown; ++i) {
            if (i > 0)
                out += ", ";
            FieldText<T>::Append(values[i], out);
        }
        if (values.size() > kShown) {
            out += ", ... ";
            detail::AppendNumber(static_cast<double>(values.size()), out);
            out += " in all";
        }
        out += ']';
    }
};

template <>
struct FieldText<SceneEvent> {
    static void Append(const SceneEvent& event, std::string& out)
    {
        detail::AppendNumber(event.GetPersistentEventCount(), out);
        out += event.GetPersistentEventCount() == 1 ? " call" : " calls";
    }
};

}  // namespace engine
