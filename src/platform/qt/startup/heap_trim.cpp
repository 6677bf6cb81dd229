#include "platform/qt/startup/heap_trim.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kalvenor {

namespace {

// The GUI thread, the session bus warm-up and the sound and display threads: two
// heaps serve them without waiting on each other in practice.
constexpr int kHeapArenas = 2;

}  // namespace

void limitHeapArenas()
{
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, kHeapArenas);
#endif
}

void returnFreeHeapMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace kalvenor
