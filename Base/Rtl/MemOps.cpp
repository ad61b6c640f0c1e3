// Memory primitives.
#include "Base/Rtl/MemOps.h"

// memcmp promises only the sign of its result, so it is narrowed to -1, 0 or 1.
int MemCompare(const void* a, const void* b, size_t bytes) {
    int result = memcmp(a, b, bytes);
    return result < 0 ? -1 : result > 0 ? 1 : 0;
}

// count is in words, not bytes.
void MemCopyWords(uint32_t dst[], const uint32_t src[], size_t count) {
    for (size_t i = 0; i < count; ++i)
        dst[i] = src[i];
}
