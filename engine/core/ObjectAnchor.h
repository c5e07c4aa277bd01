#pragma once
// The weak-handle block of an engine object. Every Object is allocated with its anchor right in front
// of it (see Object::operator new), so checking a handle touches the same memory as calling the
// object. The block outlives the object while handles to it remain.

#include <cstdint>

namespace engine {

class Object;

struct ObjectAnchor {
    static constexpr std::uint32_t kMagic = 0x514D4F42;  // marks a block made by Object::operator new

    Object* target = nullptr;     // the object, or null once it is gone (or before its first handle)
    std::uint32_t handles = 0;    // Refs and callbacks holding the block; main thread only
    std::uint32_t magic = kMagic;
    bool objectMemory = true;     // the object's storage still follows the block

    // Handle bookkeeping; the block frees itself when the object and the last handle are gone.
    static void Retain(ObjectAnchor* anchor)
    {
        if (anchor)
            ++anchor->handles;
    }
    static void Release(ObjectAnchor* anchor);
};

}  // namespace engine
