#pragma once
// Ref<T>: a weak handle to an engine object. Reads as null once the object has been destroyed.
// This is the only way game code keeps hold of another object across frames. Main thread only.

#include <cstddef>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : anchor_(object ? AnchorOf(object) : nullptr) { ObjectAnchor::Retain(anchor_); }
    Ref(T& object) : anchor_(AnchorOf(&object)) { ObjectAnchor::Retain(anchor_); }
    Ref(const Ref& other) : anchor_(other.anchor_) { ObjectAnchor::Retain(anchor_); }
    Ref(Ref&& other) noexcept : anchor_(std::exchange(other.anchor_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : anchor_(other.anchor())
    {
        ObjectAnchor::Retain(anchor_);
    }
    Ref& operator=(Ref other) noexcept
    {
        std::swap(anchor_, other.anchor_);
        return *this;
    }
    ~Ref() { ObjectAnchor::Release(anchor_); }

    T* get() const
    {
        static_assert(std::is_base_of_v<Object, T>, "Ref points at engine objects only");
        // A Ref<T> is only ever made from a T, so the downcast is exact.
        return static_cast<T*>(anchor_ ? anchor_->target : nullptr);
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool IsNull() const { return get() == nullptr; }
    void Reset() { *this = Ref(); }

    // Same object (or both null / destroyed).
    template <class U>
    bool operator==(const Ref<U>& other) const
    {
        return RawTarget() == other.RawTarget();
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    // The other type's Ref when this object is one, else a null Ref.
    template <class U>
    Ref<U> As() const
    {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    ObjectAnchor* anchor() const { return anchor_; }
    const Object* RawTarget() const { return anchor_ ? anchor_->target : nullptr; }

private:
    static ObjectAnchor* AnchorOf(T* object) { return static_cast<const Object*>(object)->anchor(); }

    ObjectAnchor* anchor_ = nullptr;
};

}  // namespace engine
