#pragma once
// Ref<T>: a weak handle to an engine object. Reads as null once the object has been destroyed.
// This is the only way game code keeps hold of another object across frames.

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : anchor_(object ? AnchorOf(object) : nullptr) {}
    Ref(T& object) : anchor_(AnchorOf(&object)) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : anchor_(other.anchor())
    {
    }

    T* get() const
    {
        static_assert(std::is_base_of_v<Object, T>, "Ref points at engine objects only");
        // A Ref<T> is only ever made from a T, so the downcast is exact.
        Object* target = anchor_ ? anchor_->target : nullptr;
        return static_cast<T*>(target);
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool IsNull() const { return get() == nullptr; }
    void Reset() { anchor_.reset(); }

    // Same object (or both null / destroyed).
    template <class U>
    bool operator==(const Ref<U>& other) const
    {
        return static_cast<const void*>(RawTarget()) == static_cast<const void*>(other.RawTarget()) ||
               (anchor_ == other.anchor() && anchor_ != nullptr);
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    // The other type's Ref when this object is one, else a null Ref.
    template <class U>
    Ref<U> As() const
    {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    const std::shared_ptr<ObjectAnchor>& anchor() const { return anchor_; }
    const Object* RawTarget() const { return anchor_ ? anchor_->target : nullptr; }

private:
    static std::shared_ptr<ObjectAnchor> AnchorOf(T* object)
    {
        return static_cast<const Object*>(object)->anchor();
    }

    std::shared_ptr<ObjectAnchor> anchor_;
};

}  // namespace engine
