#pragma once
// Counts heap allocations of the benchmark process (operator new is replaced in AllocationCounter.cpp).

#include <atomic>
#include <cstdint>

class AllocationCounter {
public:
    static std::uint64_t count() { return allocations.load(std::memory_order_relaxed); }
    inline static std::atomic<std::uint64_t> allocations{0};
};
