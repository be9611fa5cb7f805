/*
 * Replaces the program's global operator new and delete so that a live AllocationLimit can refuse
 * large requests. The forms of new defined here go through Allocate, which checks the size against
 * s_limit before calling malloc; the forms of delete call free to match. The limit object only
 * sets, clears and reads the shared atomics.
 */
#include "AllocationLimit.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
// 0: no limit.
std::atomic<std::size_t> s_limit{0};
std::atomic<long> s_refused{0};
std::atomic<std::size_t> s_largestRefused{0};

// A request of exactly the limit still passes.
void* Allocate(std::size_t size)
{
    std::size_t const limit = s_limit.load(std::memory_order_relaxed);
    if (limit != 0 && size > limit)
    {
        s_refused.fetch_add(1, std::memory_order_relaxed);
        std::size_t largest = s_largestRefused.load(std::memory_order_relaxed);
        // A failed exchange reloads `largest`, so the loop ends once this size is stored or
        // another thread has stored one at least as large.
        while (size > largest && !s_largestRefused.compare_exchange_weak(largest, size))
        {
        }
        throw std::bad_alloc();
    }
    for (;;)
    {
        // malloc(0) may return null, which would look like a failure, so one byte is asked for.
        if (void* const p = std::malloc(size == 0 ? 1 : size))
            return p;
        std::new_handler const handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}
} // namespace

namespace allocation_limit
{

AllocationLimit::AllocationLimit(std::size_t bytes)
{
    // The counts are cleared before the limit goes live, so no refusal under it is wiped.
    s_refused = 0;
    s_largestRefused = 0;
    s_limit = bytes;
}

AllocationLimit::~AllocationLimit()
{
    s_limit = 0;
}

long AllocationLimit::Refused() const
{
    return s_refused;
}

std::size_t AllocationLimit::LargestRefused() const
{
    return s_largestRefused;
}

} // namespace allocation_limit

void* operator new(std::size_t size)
{
    return Allocate(size);
}

void* operator new[](std::size_t size)
{
    return Allocate(size);
}

void* operator new(std::size_t size, std::nothrow_t const&) noexcept
{
    try
    {
        return Allocate(size);
    }
    catch (std::bad_alloc const&)
    {
        // Callers of this form expect null, not an exception; a refusal has been counted by then.
        return nullptr;
    }
}

void* operator new[](std::size_t size, std::nothrow_t const&) noexcept
{
    try
    {
        return Allocate(size);
    }
    catch (std::bad_alloc const&)
    {
        return nullptr;
    }
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::nothrow_t const&) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::nothrow_t const&) noexcept
{
    std::free(p);
}
