#pragma once
// Handed to a component class's `describe` to list its scene fields and scene-callable operations:
//
//   void Timer::describe(engine::TypeBuilder<Timer>& type)
//   {
//       type.field("Duration", &Timer::Duration, {0.001f, 4096.0f});  // seconds
//       type.operation("Restart", &Timer::Restart);
//   }
//
// A number field given with {min, max} is checked at load: a value outside that closed range fails
// the load with "out of range <min> to <max>: <value>". Every count or size a scene can set (a
// buffer capacity, a number of items to make) is declared this way, so its bound is written in
// one place, next to the field.

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/registry/ComponentType.h"
#include "engine/registry/FieldCodec.h"
#include "engine/registry/FieldText.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace detail {

template <class A>
using Bare = std::remove_cv_t<std::remove_reference_t<A>>;

template <class A>
constexpr ArgKind ArgKindOf()
{
    using B = Bare<A>;
    if constexpr (std::is_same_v<B, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_same_v<B, float> || std::is_same_v<B, double>)
        return ArgKind::Float;
    else if constexpr (std::is_integral_v<B> || std::is_enum_v<B>)
        return ArgKind::Int;
    else if constexpr (std::is_same_v<B, std::string> || std::is_same_v<B, std::string_view>)
        return ArgKind::String;
    else
        return ArgKind::Object;
}

// Turns the event's object argument into what the operation takes: a GameObject, a Transform,
// a component pointer or a Ref. Null when the object is gone or has no such part.
template <class P>
P* ObjectArgAs(const EventArg& arg)
{
    Object* object = arg.objectValue.get();
    if (!object)
        return nullptr;
    if (auto* exact = dynamic_cast<P*>(object))
        return exact;
    GameObject* owner = dynamic_cast<GameObject*>(object);
    if (!owner) {
        if (auto* component = dynamic_cast<Component*>(object))
            owner = &component->gameObject();
    }
    if (!owner)
        return nullptr;
    if constexpr (std::is_same_v<P, GameObject>)
        return owner;
    else if constexpr (std::is_same_v<P, Transform>)
        return &owner->transform();
    else
        return owner->GetComponent<P>();
}

template <class A>
decltype(auto) ConvertArg(const EventArg& arg)
{
    using B = Bare<A>;
    if constexpr (std::is_same_v<B, bool>)
        return arg.boolValue;
    else if constexpr (std::is_same_v<B, float> || std::is_same_v<B, double>)
        return static_cast<B>(arg.floatValue);
    else if constexpr (std::is_integral_v<B> || std::is_enum_v<B>)
        return static_cast<B>(arg.intValue);
    else if constexpr (std::is_same_v<B, std::string> || std::is_same_v<B, std::string_view>)
        return B(arg.stringValue);
    else if constexpr (std::is_pointer_v<B>)
        return ObjectArgAs<std::remove_pointer_t<B>>(arg);
    else if constexpr (std::is_reference_v<A>)
        return static_cast<B*>(ObjectArgAs<B>(arg));  // checked for null by the caller
    else
        return B(ObjectArgAs<typename B::element_type>(arg));  // a Ref<T>
}

template <class A>
struct IsObjectReference
    : std::bool_constant<std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>> &&
                         std::is_base_of_v<Object, Bare<A>>> {};

}  // namespace detail

// The closed range a number field accepts from a scene file.
template <class F>
struct FieldBounds {
    F min;
    F max;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& type) : type_(type) {}

    template <class F>
    TypeBuilder& field(const char* name, F T::*member)
    {
        type_.fields[name] = [member](Component& component, const nlohmann::json& value, LoadContext& context) {
            return FieldCodec<F>::Read(value, static_cast<T&>(component).*member, context);
        };
        type_.fieldViews.push_back({name, [member](const Component& component, std::string& out) {
                                        FieldText<F>::Append(static_cast<const T&>(component).*member, out);
                                    }});
        return *this;
    }

    template <class F>
    TypeBuilder& field(const char* name, F T::*member, FieldBounds<F> bounds)
    {
        static_assert(std::is_arithmetic_v<F>, "bounds are for number fields");
        type_.fields[name] = [member, bounds](Component& component, const nlohmann::json& value, LoadContext& context) {
            F read{};
            if (!FieldCodec<F>::Read(value, read, context))
                return false;
            if (read < bounds.min || read > bounds.max)
                return context.Fail("out of range " + nlohmann::json(bounds.min).dump() + " to " +
                                    nlohmann::json(bounds.max).dump() + ": " + value.dump());
            static_cast<T&>(component).*member = read;
            return true;
        };
        type_.fieldViews.push_back({name, [member](const Component& component, std::string& out) {
                                        FieldText<F>::Append(static_cast<const T&>(component).*member, out);
                                    }});
        return *this;
    }

    template <class R>
    TypeBuilder& operation(const char* name, R (T::*method)())
    {
        type_.operations[name] = {ArgKind::None,
                                  [method](Component& c, const EventArg&) { (static_cast<T&>(c).*method)(); }};
        return *this;
    }

    template <class R, class A>
    TypeBuilder& operation(const char* name, R (T::*method)(A))
    {
        type_.operations[name] = {detail::ArgKindOf<A>(), [method](Component& c, const EventArg& arg) {
                                      T& self = static_cast<T&>(c);
                                      if constexpr (detail::IsObjectReference<A>::value) {
                                          auto* target = detail::ConvertArg<A>(arg);
                                          if (target)
                                              (self.*method)(*target);
                                      } else {
                                          (self.*method)(detail::ConvertArg<A>(arg));
                                      }
                                  }};
        return *this;
    }

private:
    ComponentType& type_;
};

}  // namespace engine
