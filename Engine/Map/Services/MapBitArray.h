// The map's two-dimensional bit array: its columns are cut into blocks of 32
// bits chained one behind the other, each block holding one 32-bit word for
// every row. The agents keep visibility radii of agent pairs in one and walk
// its blocks in column order with BitArray2dNextBlock.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct BitArray2dBlock {
    std::vector<uint32_t> words;  // one per row
    std::unique_ptr<BitArray2dBlock> next;
};

// The array is its own first block.
struct BitArray2d : BitArray2dBlock {};

// rows words in each of blocks blocks, all zero (at least one block).
void BitArray2dInit(BitArray2d* array, uint32_t rows, uint32_t blocks);
// Adds a block behind the last, of the first block's word count, zeroed.
void BitArray2dAddBlock(BitArray2d* array);
// Grows every block by one zeroed row.
void BitArray2dAddRow(BitArray2d* array);
// Moves the cursor (null: before the first block) to the next block and
// answers its words, or null past the last block (the cursor is then null
// again, so a further call starts over).
uint32_t* BitArray2dNextBlock(BitArray2d* array, BitArray2dBlock** cursor);
