#pragma once
// Counts heap allocations of the benchmark process at the malloc level: malloc, calloc, realloc and
// the aligned forms are replaced in AllocationCounter.cpp (operator new goes through malloc), so
// allocations made by libraries in C (Bullet, SQLite) count too.

#include <atomic>
#include <cstdint>
#include <string>

class AllocationCounter {
public:
    static std::uint64_t count() { return allocations.load(std::memory_order_relaxed); }
    // "<what>: <per> per <unit>" as a plain decimal number, for a benchmark's label.
    static std::string PerUnit(std::uint64_t since, double units, const char* unit);

    inline static std::atomic<std::uint64_t> allocations{0};
};
