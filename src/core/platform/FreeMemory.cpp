#include "platform/FreeMemory.h"

// Any C library header names the library (__GLIBC__ comes with <features.h>); without one the
// checks below see nothing defined and the call compiles to nothing.
#include <cstdlib>

#if defined(__APPLE__)
#include <malloc/malloc.h>
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

void returnFreeMemoryToSystem() {
#if defined(__APPLE__)
    malloc_zone_pressure_relief(nullptr, 0);
#elif defined(__GLIBC__)
    malloc_trim(0);
#endif
}
