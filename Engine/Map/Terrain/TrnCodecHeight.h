// The height code of the stripped terrain payload. Per chunk (chunks in
// row-major order): a head of two offsets and widths, a canonical Huffman
// table, then 64 blocks of 4 x 4 integer coefficients of a two-level
// sum-and-difference transform; the DC value of a block has its own fixed
// width, the others are Huffman symbols (symbol - 512, or an escape followed
// by a fixed-width value). Each chunk ends on a byte boundary.
//
// The expansion decodes it once per map; the content kit encodes it.
#pragma once

#include <cstdint>
#include <vector>

// Decodes every chunk of a dimsX x dimsY terrain (multiples of 32) and
// appends dimsX * dimsY little-endian floats to out, chunk-major (each
// chunk's 32 rows of 32). On success *cursor moves past the bytes used; on
// failure (the data ends inside a chunk, or a Huffman table is invalid) it
// returns false and out may hold part of the heights.
bool TrnHeightDecode(uint32_t dimsX, uint32_t dimsY, const uint8_t** cursor, const uint8_t* end,
                     std::vector<uint8_t>* out);

// The inverse transform of one block: c row-major (c[4i + j] row i, column
// j), out likewise.
void TrnHeightInverseBlock(const int32_t c[16], int32_t out[16]);
// The encoder's forward transform, rounding to integers.
void TrnHeightForwardBlock(const int32_t heights[16], int32_t c[16]);

// Encodes heights (chunk-major, rounded to the nearest integer and clamped
// to -16384..16383, so that every coefficient fits the code's 16-bit
// fields) and appends the code.
void TrnHeightEncode(uint32_t dimsX, uint32_t dimsY, const float* heights, std::vector<uint8_t>* out);
