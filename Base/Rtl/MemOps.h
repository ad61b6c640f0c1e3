// Memory primitives: comparison, copies and fills.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Compares bytes as unsigned values: -1, 0 or 1.
int MemCompare(const void* a, const void* b, size_t bytes);
inline void MemCopy(void* dst, const void* src, size_t bytes) {
    if (bytes)
        memcpy(dst, src, bytes);
}
inline void MemSet(void* dst, int value, size_t bytes) {
    if (bytes)
        memset(dst, value, bytes);
}
inline void MemZero(void* dst, size_t bytes) {
    MemSet(dst, 0, bytes);
}
// Copies count 32-bit words in ascending order (so an overlapping copy to a
// lower address is safe).
void MemCopyWords(uint32_t dst[], const uint32_t src[], size_t count);
