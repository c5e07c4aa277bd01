#pragma once
// The completion event of one kind of native dialog: components subscribe one of their member
// functions taking the dialog's result. A subscriber whose object is gone is skipped; Remove takes
// out the entry with the same target and method. Invoke calls the subscribers as they stood when
// it began, so one may unsubscribe from inside its own call.

#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {

template <class Result>
class DialogEvent {
public:
    template <class T>
    void Add(T* target, void (T::*method)(Result))
    {
        static_assert(std::is_base_of_v<Component, T>, "dialog events call components");
        listeners_.push_back({Ref<Component>(target), static_cast<Method>(method)});
    }
    template <class T>
    void Remove(T* target, void (T::*method)(Result))
    {
        const Method base = static_cast<Method>(method);
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
            if (it->target.get() == target && it->method == base) {
                listeners_.erase(it);
                return;
            }
        }
    }
    void Invoke(Result result) const
    {
        const std::vector<Listener> listeners = listeners_;
        for (const Listener& listener : listeners) {
            if (Component* target = listener.target.get())
                (target->*listener.method)(result);
        }
    }
    int size() const { return static_cast<int>(listeners_.size()); }

private:
    using Method = void (Component::*)(Result);
    struct Listener {
        Ref<Component> target;
        Method method;
    };
    std::vector<Listener> listeners_;
};

}  // namespace engine
