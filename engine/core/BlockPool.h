#pragma once
// Recycles small blocks of memory, so that work repeated on per-step paths allocates nothing once
// the pool has warmed up: coroutine frames of routines (a footstep's lock-out wait) and Bullet's
// small arrays (made for every new contact pair). Blocks are binned by size in 64-byte classes up
// to 1 KiB, and at most 256 freed blocks are kept per class; larger blocks and blocks past that go
// to the heap (and so does every block under AddressSanitizer). One pool per thread: like malloc's own caches it holds freed memory only, never
// game state.

#include <cstddef>

namespace engine {

class BlockPool {
public:
    // `size` bytes (16-byte aligned); give them back with Free and the same size.
    static void* Allocate(std::size_t size);
    static void Free(void* block, std::size_t size) noexcept;
    // The same for callers that cannot pass the size back (a C allocator interface): the size
    // is kept in a 16-byte header in front of the block.
    static void* AllocateSized(std::size_t size);
    static void FreeSized(void* block) noexcept;

private:
    static constexpr std::size_t kClassBytes = 64;
    static constexpr std::size_t kClasses = 16;  // up to 1 KiB
    static constexpr int kKeptPerClass = 256;

    struct FreeBlock {
        FreeBlock* next;
    };
    struct Bins {
        FreeBlock* head[kClasses] = {};
        int count[kClasses] = {};
        ~Bins();
    };

    static std::size_t ClassOf(std::size_t size) { return (size + kClassBytes - 1) / kClassBytes - 1; }
    static Bins* ThreadBins() noexcept;
};

}  // namespace engine
