#pragma once
// A callback that takes nothing and returns nothing: a target component and one of its member
// functions, e.g. Callback::To<&Ticker::TickUpdate>(this). Two callbacks are equal when both parts
// are equal. Calling one whose target is gone does nothing.

#include <memory>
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

    void operator()() const
    {
        if (Object* target = target_ ? target_->target : nullptr)
            invoke_(*static_cast<Component*>(target));
    }
    bool operator==(const Callback& other) const { return target_ == other.target_ && method_ == other.method_; }

    const std::shared_ptr<ObjectAnchor>& target() const { return target_; }
    Invoker invoker() const { return invoke_; }

private:
    Callback(Component* target, Method method, Invoker invoke)
        : target_(target ? static_cast<const Object*>(target)->anchor() : nullptr), method_(method), invoke_(invoke)
    {
    }

    std::shared_ptr<ObjectAnchor> target_;
    Method method_;
    Invoker invoke_;
};

}  // namespace engine
