#include "engine/core/BlockPool.h"

#include <new>

namespace engine {

namespace {
// Set when this thread's bins are gone (thread exit): later frees go straight to the heap.
thread_local bool binsClosed = false;

// Under AddressSanitizer every block goes to the heap, so a use after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif
}  // namespace

void* BlockPool::Allocate(std::size_t size)
{
    const std::size_t bin = ClassOf(size);
    Bins* bins = bin < kClasses ? ThreadBins() : nullptr;
    if (bins && bins->head[bin]) {
        FreeBlock* block = bins->head[bin];
        bins->head[bin] = block->next;
        --bins->count[bin];
        return block;
    }
    // Round up to the class size, so any frame of the class can reuse the block.
    return ::operator new(bin < kClasses ? (bin + 1) * kClassBytes : size);
}

void BlockPool::Free(void* frame, std::size_t size) noexcept
{
    if (!frame)
        return;
    const std::size_t bin = ClassOf(size);
    Bins* bins = bin < kClasses ? ThreadBins() : nullptr;
    if (!bins || bins->count[bin] >= kKeptPerClass) {
        ::operator delete(frame);
        return;
    }
    auto* block = static_cast<FreeBlock*>(frame);
    block->next = bins->head[bin];
    bins->head[bin] = block;
    ++bins->count[bin];
}

namespace {
constexpr std::size_t kHeader = 16;  // keeps the block after it 16-byte aligned
}

void* BlockPool::AllocateSized(std::size_t size)
{
    auto* block = static_cast<unsigned char*>(Allocate(size + kHeader));
    *reinterpret_cast<std::size_t*>(block) = size + kHeader;
    return block + kHeader;
}

void BlockPool::FreeSized(void* block) noexcept
{
    if (!block)
        return;
    unsigned char* start = static_cast<unsigned char*>(block) - kHeader;
    Free(start, *reinterpret_cast<std::size_t*>(start));
}

BlockPool::Bins* BlockPool::ThreadBins() noexcept
{
    if (!kPooled || binsClosed)
        return nullptr;
    thread_local Bins bins;
    return &bins;
}

BlockPool::Bins::~Bins()
{
    binsClosed = true;
    for (FreeBlock*& head : this->head) {
        while (head) {
            FreeBlock* next = head->next;
            ::operator delete(head);
            head = next;
        }
    }
}

}  // namespace engine
