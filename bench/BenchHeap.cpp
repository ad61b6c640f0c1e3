// Linked into every benchmark program: the heap keeps the memory it frees,
// as the client's does from its first line (OsHeapKeepFreedMemory), before
// anything is measured. Without it a benchmark that makes and frees many
// objects (frames, Mesa's scene memory) measures the system's page faults
// instead of the code, and no longer compares like with like with the
// client or with a peer in a program that set it.
#include "Base/Os/OsHeap.h"

namespace {

const bool s_heapKept = (OsHeapKeepFreedMemory(), true);

}  // namespace
