// The growth rule and block handling shared by every TArray instance.
#include "Base/Rtl/TArray.h"

unsigned ArrayGrowCapacity(unsigned needed, unsigned capacity, unsigned* chunk) {
    ASSERT(chunk);
    ASSERT(*chunk);
    const unsigned k = *chunk;
    if (!capacity)
        return needed;
    const uint64_t twice = uint64_t(capacity) * 2;
    if (needed >= twice && needed >= k)
        return needed;
    if (needed < k)
        return twice > needed ? unsigned(twice) : needed;
    // From here the chunk is reached but the array would not double.
    if (uint64_t(needed) >= uint64_t(capacity) + k) {
        const uint64_t rounded = (uint64_t(needed) + k - 1) / k * k;
        ASSERT(rounded <= 0xFFFFFFFFu);
        return unsigned(rounded);
    }
    // A large array grows a chunk at a time; doubling the chunk once the array
    // holds 16 of them keeps the number of reallocations logarithmic.
    if (uint64_t(needed) >= uint64_t(k) * 16) {
        ASSERT(k <= 0x7FFFFFFFu);
        *chunk = k * 2;
    }
    const uint64_t grown = uint64_t(capacity) + *chunk;
    ASSERT(grown <= 0xFFFFFFFFu);
    return unsigned(grown);
}

void* ArrayRealloc(void* oldBlock, size_t bytes) {
    if (!bytes)
        return nullptr;
    if (oldBlock) {
        if (void* same = MEM_REALLOC(oldBlock, bytes, MEM_FLAG_INPLACE))
            return same;
    }
    return MEM_ALLOC(bytes, 0);
}
