/*
 * Replaces the C allocation functions and the global operator new and delete, so that each
 * allocating call first adds one to a shared counter and then goes on to glibc. The operators use
 * the malloc and free defined here, so a C++ allocation is counted once, in malloc. Frees leave
 * the counter alone: callers take count() before their work and pass it to PerUnit afterwards.
 */
#include "bench/AllocationCounter.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>

// glibc's own entry points, which the replacements below forward to.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace {
void Count()
{
    // Relaxed is enough because the counter orders no other memory.
    AllocationCounter::allocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

std::string AllocationCounter::PerUnit(std::uint64_t since, double units, const char* unit)
{
    char text[96];
    // Zero or negative units divide by 1. With 60 new allocations over 240 units the text ends in
    // 0.2500.
    std::snprintf(text, sizeof text, "allocations per %s: %.4f", unit,
                  static_cast<double>(count() - since) / (units > 0.0 ? units : 1.0));
    return text;
}

extern "C" {

void* malloc(std::size_t size)
{
    Count();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size)
{
    Count();
    return __libc_calloc(count, size);
}

void* realloc(void* p, std::size_t size)
{
    Count();
    return __libc_realloc(p, size);
}

void* memalign(std::size_t alignment, std::size_t size)
{
    Count();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    Count();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size)
{
    Count();
    void* p = __libc_memalign(alignment, size);
    if (!p)
        return 12;  // ENOMEM
    *out = p;
    return 0;
}

void free(void* p)
{
    __libc_free(p);
}

}  // extern "C"

// operator new and delete go through the counted malloc and free.
void* operator new(std::size_t size)
{
    // malloc(0) may return null, so one byte is requested instead and null can only mean failure.
    if (void* p = malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void operator delete(void* p) noexcept
{
    free(p);
}

void operator delete[](void* p) noexcept
{
    free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    free(p);
}
