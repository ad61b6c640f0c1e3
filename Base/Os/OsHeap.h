// How the C library's heap gives memory back to the system.
#pragma once

// Keeps memory the program frees for its own later use instead of handing
// it back to the system at once: the heap's top is trimmed only beyond
// 256 MiB of free space, and only blocks of 32 MiB or more get mappings of
// their own. Mesa's software rasteriser allocates and frees its scene memory
// every frame (and its shader compiler every program); returned to the
// system each time, that memory is faulted in again on the next frame, which
// cost more than the drawing itself. Called once, early, by the client and
// by every benchmark program (bench/BenchHeap.cpp), so both run alike.
void OsHeapKeepFreedMemory();
