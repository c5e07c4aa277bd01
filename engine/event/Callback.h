#pragma once
// A callback that takes nothing and returns nothing: a target component and one of its member
// functions. Two callbacks are equal when both parts are equal. Calling one whose target is gone
// does nothing.

#include <memory>
#include <type_traits>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {

class Callback {
public:
    using Method = void (Component::*)();

    template <class T>
    Callback(T* target, void (T::*method)())
        : target_(target ? static_cast<const Object*>(target)->anchor() : nullptr),
          method_(static_cast<Method>(method))
    {
        static_assert(std::is_base_of_v<Component, T>, "callbacks target components");
    }

    void operator()() const
    {
        if (Object* target = target_ ? target_->target : nullptr)
            (static_cast<Component*>(target)->*method_)();
    }
    bool operator==(const Callback& other) const { return target_ == other.target_ && method_ == other.method_; }

private:
    std::shared_ptr<ObjectAnchor> target_;
    Method method_;
};

}  // namespace engine
