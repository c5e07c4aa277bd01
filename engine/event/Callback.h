#pragma once
// A callback that takes nothing and returns nothing: a target component and one of its member
// functions, e.g. Callback::To<&Ticker::TickUpdate>(this). Two callbacks are equal when both parts
// are equal. Calling one whose target is gone does nothing.

#include <type_traits>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {

class Callback {
public:
    using Method = void (Component::*)();
    using Invoker = void (*)(Component&);  // calls the method directly, without a member-pointer decode

    template <auto M, class T>
    static Callback To(T* target)
    {
        static_assert(std::is_base_of_v<Component, T>, "callbacks target components");
        return Callback(target, static_cast<Method>(static_cast<void (T::*)()>(M)),
                        [](Component& c) { (static_cast<T&>(c).*M)(); });
    }

    // A callback whose invoker the caller supplies, e.g. one that calls the method non-virtually.
    // `invoke` must call `method` on its argument.
    template <class T>
    static Callback Make(T* target, void (T::*method)(), Invoker invoke)
    {
        static_assert(std::is_base_of_v<Component, T>, "callbacks target components");
        return Callback(target, static_cast<Method>(method), invoke);
    }

    void operator()() const
    {
        if (Component* target = target_.get())
            invoke_(*target);
    }
    bool operator==(const Callback& other) const
    {
        return target_.anchor() == other.target_.anchor() && method_ == other.method_;
    }

    ObjectAnchor* target() const { return target_.anchor(); }
    Invoker invoker() const { return invoke_; }

private:
    Callback(Component* target, Method method, Invoker invoke)
        : target_(target), method_(method), invoke_(invoke)
    {
    }

    Ref<Component> target_;
    Method method_;
    Invoker invoke_;
};

}  // namespace engine
