#include "platform/remote/heaptuning.h"

#include <cstdlib> // defines __GLIBC__ on the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Platform {

void keepFreedMemoryForRequests() {
#if defined(__GLIBC__)
    // Setting one threshold fixes the other at its default, so both are set: blocks up to 32 MiB come from
    // the heap (a large answer included), and up to 64 MiB of free heap is kept.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

} // namespace Platform
