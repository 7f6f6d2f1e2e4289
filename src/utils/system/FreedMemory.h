#pragma once
// Hands the heap's freed pages back to the system: after a long sheet or a
// large cache is let go of, the allocator would keep them for this process.

#ifdef __GLIBC__
#include <malloc.h>
#endif

inline void GiveBackFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
