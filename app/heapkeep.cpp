#include "app/heapkeep.h"

#include <cstdlib>   // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace HeapKeep {

void Apply()
{
#if defined(__GLIBC__)
    // Blocks up to 32 MiB come from the heap, and up to 64 MiB of free heap
    // stays mapped. Setting either also stops the library from moving its
    // own thresholds.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

} // namespace HeapKeep
