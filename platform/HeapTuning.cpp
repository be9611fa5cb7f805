#include "platform/HeapTuning.h"

#include <cstdlib> // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#endif

namespace Platform
{

void KeepFreedMemoryForReuse()
{
#if defined(__GLIBC__)
    // Up to this much freed memory at the top of the heap stays in the process.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    // Blocks below this come from the heap and are reused; fixing it also stops glibc moving
    // both thresholds on its own.
    mallopt(M_MMAP_THRESHOLD, 16 << 20);
#endif
}

void GrowTheHeapInLargePages(std::size_t bytes)
{
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
    std::uintptr_t const large = std::uintptr_t{2} << 20;
    // From the heap's top, which the block moves up; freed, it stays there as the top's free
    // space (KeepFreedMemoryForReuse keeps that much).
    void* const block = std::malloc(bytes);
    if (!block)
        return;
    std::uintptr_t const start =
        (reinterpret_cast<std::uintptr_t>(block) + large - 1) & ~(large - 1);
    std::uintptr_t const end = reinterpret_cast<std::uintptr_t>(sbrk(0)) & ~std::uintptr_t{4095};
    if (start < end)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    std::free(block);
#else
    (void)bytes;
#endif
}

} // namespace Platform
