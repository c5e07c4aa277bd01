/*
 * Places each engine object behind its anchor in one allocation and frees that block once the
 * object and its last handle are both gone. operator new builds the anchor, anchor() links it to
 * the object on first request, and operator delete clears the link so handles read null. Whichever
 * of operator delete and Release comes last frees the memory.
 */
#include "engine/core/Object.h"

#include <cstdio>
#include <cstdlib>
#include <new>

namespace engine {

void ObjectAnchor::Release(ObjectAnchor* anchor)
{
    // The count drops even while the object lives; objectMemory then keeps the block for operator
    // delete to free.
    if (!anchor || --anchor->handles > 0 || anchor->objectMemory)
        return;
    anchor->~ObjectAnchor();
    ::operator delete(static_cast<void*>(anchor));
}

void* Object::operator new(std::size_t size)
{
    void* block = ::operator new(kAnchorSpace + size);
    new (block) ObjectAnchor();
    return static_cast<char*>(block) + kAnchorSpace;
}

void Object::operator delete(void* memory) noexcept
{
    if (!memory)
        return;
    // `memory` is the start of the complete object, as a virtual destructor passes it.
    auto* anchor = reinterpret_cast<ObjectAnchor*>(static_cast<char*>(memory) - kAnchorSpace);
    anchor->target = nullptr;
    anchor->objectMemory = false;
    if (anchor->handles == 0) {
        anchor->~ObjectAnchor();
        ::operator delete(static_cast<void*>(anchor));
    }
}

ObjectAnchor* Object::anchor() const
{
    if (anchor_)
        return anchor_;
    // The complete object starts right after its anchor.
    const void* start = dynamic_cast<const void*>(this);
    auto* found = reinterpret_cast<ObjectAnchor*>(const_cast<char*>(static_cast<const char*>(start)) - kAnchorSpace);
    if (found->magic != ObjectAnchor::kMagic) {
        std::fprintf(stderr, "engine: object '%s' was not made with new; it cannot be referenced\n", name_.c_str());
        std::abort();
    }
    found->target = const_cast<Object*>(this);
    anchor_ = found;
    return anchor_;
}

}  // namespace engine
