#pragma once
// Base of everything a Ref<T> can point at: game objects and components. Each object is allocated
// with a small anchor block in front of it; a Ref holds the anchor, so it reads null once the object
// is gone, even when the Ref outlives the Engine that made the object (class-wide Instance fields do).
// Objects are always made with new (make_unique), never on the stack.

#include <cstddef>
#include <string>

#include "engine/core/ObjectAnchor.h"

namespace engine {

class Object {
public:
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // The object's anchor; found (and pointed at this object) on first use, after construction.
    ObjectAnchor* anchor() const;

    static void* operator new(std::size_t size);
    static void operator delete(void* memory) noexcept;

    Object() = default;
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

private:
    // Room for the anchor in front of the object, keeping the object's alignment.
    static constexpr std::size_t kAnchorSpace = alignof(std::max_align_t) * ((sizeof(ObjectAnchor) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t));

    std::string name_;
    mutable ObjectAnchor* anchor_ = nullptr;
};

}  // namespace engine
