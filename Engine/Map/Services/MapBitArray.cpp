// The two-dimensional bit array (see MapBitArray.h).
#include "Engine/Map/Services/MapBitArray.h"

// Builds and grows a chain of equally sized word blocks, the array itself being the first, and
// steps a cursor through it.
void BitArray2dInit(BitArray2d* array, uint32_t rows, uint32_t blocks) {
    array->words.assign(rows, 0);
    array->next.reset();
    for (uint32_t b = 1; b < blocks; ++b)
        BitArray2dAddBlock(array);
}

void BitArray2dAddBlock(BitArray2d* array) {
    BitArray2dBlock* last = array;
    while (last->next)
        last = last->next.get();
    last->next = std::make_unique<BitArray2dBlock>();
    last->next->words.assign(array->words.size(), 0);
}

// Growing may move the words, so pointers from BitArray2dNextBlock must not be used after this
// call.
void BitArray2dAddRow(BitArray2d* array) {
    for (BitArray2dBlock* b = array; b; b = b->next.get())
        b->words.push_back(0);
}

// With two blocks, calls starting from a null cursor give the first block's words, the second's,
// null, then the first's again.
uint32_t* BitArray2dNextBlock(BitArray2d* array, BitArray2dBlock** cursor) {
    *cursor = *cursor ? (*cursor)->next.get() : array;
    return *cursor ? (*cursor)->words.data() : nullptr;
}
