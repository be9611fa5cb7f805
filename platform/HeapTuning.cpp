#include "platform/HeapTuning.h"

#include <cstdlib> // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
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

} // namespace Platform
