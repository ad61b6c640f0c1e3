// The DXT block codec: encodes 16 A8R8G8B8 pixels into one block of the
// block-compressed formats and decodes a block back into pixels.
//
// A block is a sequence of 8-byte halves, all little-endian:
// - colour half: 16-bit end points c0 and c1 (R5G6B5), then a 32-bit index
//   word, pixel i's 2-bit index in bits 2i and 2i + 1;
// - explicit alpha half: sixteen 4-bit alphas, pixel i at bits 4(i mod 8) of
//   word i / 8;
// - interpolated alpha half: bytes a0 and a1, then 48 bits of 3-bit indices,
//   pixel i at bits 3i to 3i + 2.
// Pixels are in rows from the top, four per row from the left.
#pragma once

#include <cstdint>

// alphaEnc: how alpha is coded in front of the colour half.
enum : uint32_t {
    IMG_DXT_ALPHA_NONE = 0,    // opaque colour half only (encoding only)
    IMG_DXT_ALPHA_1BIT = 1,    // colour half only, alpha from its transparency (DXT1)
    IMG_DXT_ALPHA_EXPLICIT = 2,
    IMG_DXT_ALPHA_INTERP = 3,
};

// colorMode: what is done to the colour around the alpha.
enum : uint32_t {
    IMG_DXT_COLOR_PLAIN = 0,
    IMG_DXT_COLOR_PREMULTIPLIED = 1,
    IMG_DXT_COLOR_BRIGHTNESS = 2,  // alpha half carries a brightness factor; opaque
    IMG_DXT_COLOR_NONE = 3,        // alpha half only
};

// Writes the block's halves as 32-bit words (2 or 4) and their count. The
// pixels are changed in place (factor, quantised alpha, premultiplied colour).
void ImgDxtEncodeBlock(uint32_t out[4], uint32_t* resultCount, uint32_t pixels[16], uint32_t alphaEnc,
                       uint32_t colorMode);
void ImgDxtDecodeBlock(uint32_t pixels[16], const void* block, uint32_t alphaEnc, uint32_t colorMode);

// The colour encoder alone; pixels whose alpha is below alphaThreshold are
// transparent and force the three-colour mode.
void ImgDxtEncodeColor(uint16_t endpoints[2], uint32_t* indexWord, const uint32_t pixels[16],
                       uint32_t alphaThreshold);

void ImgDxtEncodeExplicitAlpha(uint32_t half[2], const uint32_t pixels[16]);
void ImgDxtDecodeExplicitAlpha(uint32_t pixels[16], const void* half);
void ImgDxtEncodeInterpAlpha(uint32_t half[2], const uint32_t pixels[16]);
void ImgDxtDecodeInterpAlpha(uint32_t pixels[16], const void* half);

// The eight alpha values of an interpolated alpha half's end points. Inline:
// block decoding builds one table per block.
inline void ImgDxtInterpAlphaTable(uint32_t table[8], uint32_t a0, uint32_t a1) {
    table[0] = a0;
    table[1] = a1;
    if (a0 > a1) {
        for (uint32_t k = 2; k < 8; ++k)
            table[k] = ((8 - k) * a0 + (k - 1) * a1 + 3) / 7;
    } else {
        for (uint32_t k = 2; k < 6; ++k)
            table[k] = ((6 - k) * a0 + (k - 1) * a1 + 2) / 5;
        table[6] = 0;
        table[7] = 255;
    }
}
// The 16 3-bit indices of an interpolated alpha half.
void ImgDxtInterpAlphaIndices(uint8_t indices[16], const void* half);
// The 16 alpha values (0..255) of an interpolated alpha half.
void ImgDxtInterpAlphas(uint32_t alphas[16], const uint8_t* half);

// A colour half whose 16 pixels decode to one colour near the given one (its
// alpha ignored); with dxt1 the three-colour mode may be used.
void ImgDxtEncodeSolidColor(uint32_t half[2], uint32_t argb, bool dxt1);
// An interpolated alpha half of one value; asserts "alpha <= 0xff".
void ImgDxtEncodeSolidAlpha(uint32_t half[2], uint32_t alpha);

// The four A8R8G8B8 colours of a colour half's end points; with c0 <= c1 the
// last is the midpoint with alpha 0. Other entries get opaqueAlpha.
void ImgDxtColorPalette(uint32_t colors[4], uint32_t endpoints, uint32_t opaqueAlpha);
