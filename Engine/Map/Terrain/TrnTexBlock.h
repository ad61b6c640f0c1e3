// The terrain's block encoders: the textures of a chunk are made on the
// client straight into block-compressed form, with fixed-point arithmetic
// and no endpoint search. The light map encodes intensity blocks as DXT5
// blocks; the low-detail blend composites up to three DXT3 tile layers into
// one DXT1 block and reduces DXT1 blocks for the smaller levels.
//
// Colour arithmetic works on the unexpanded 5-6-5 components (blue and red
// 0..31, green 0..63). Every encoded DXT1 block has c0 >= c1.
#pragma once

#include <cstdint>

constexpr uint32_t TRN_DXT1_BLOCK_BYTES = 8;
constexpr uint32_t TRN_DXT3_BLOCK_BYTES = 16;

// Encodes a 4 x 4 block of 8-bit intensities (rows stride bytes apart) as a
// 16-byte DXT5 block whose alpha is 255 - intensity and whose colour pair is
// colorWord (every pixel uses colour 0), and writes the block's 2 x 2
// reduction (truncated means of its quadrants) to half (rows stride apart;
// half may point into the source block).
void TrnEncodeAlphaBlock(const uint8_t* source, uint32_t stride, uint32_t colorWord, uint8_t out[16],
                         uint8_t* half);

// Composites three DXT3 blocks (base under middle under top) into one DXT1
// block, blending only the layers that show.
void TrnComposeColorBlock(const uint8_t* base, const uint8_t* middle, const uint8_t* top, uint8_t out[8]);

// Blends the colour of blocks[0] (taken as opaque) with each later DXT3
// block by its alpha, in order, and encodes the result as a DXT1 block.
void TrnBlendColorBlocks(const uint8_t* const blocks[], uint32_t count, uint8_t out[8]);

// The DXT1 blocks at topLeft, +1, +stride and +stride + 1 (stride in
// blocks) form an 8 x 8 area; out gets its 2 x 2 box-filtered reduction.
void TrnColorBlockMip(const uint8_t* topLeft, uint32_t strideBlocks, uint8_t out[8]);

// A 4 x 4 block of 5-6-5 pixels, row-major, encoded as one DXT1 block.
struct TrnColor565 {
    uint8_t r, g, b;
};
void TrnEncodeColorPixels(const TrnColor565 pixels[16], uint8_t out[8]);
// The four-colour palette of a DXT1 colour block in 5-6-5 units.
void TrnDecodeColorPalette(const uint8_t block[8], TrnColor565 palette[4]);
