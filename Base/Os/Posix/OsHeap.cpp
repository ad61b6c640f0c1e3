#include "Base/Os/OsHeap.h"

#include <malloc.h>

void OsHeapKeepFreedMemory() {
    // 32 MiB is the largest mmap threshold glibc accepts on 64-bit systems;
    // setting either value also stops glibc from moving them itself.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
}
