// Block-format kernels: encoders from uncompressed pixels (4 x 4 gather with
// edge repetition), decoders into uncompressed formats, transcoders between
// DXT formats that rearrange halves instead of re-encoding, and the kernels
// that write only one part (alpha or colour) of destination blocks.
#include "Base/Rtl/Assert.h"
#include "Engine/Gr/Img/ImgBltDxtUtil.h"
#include "Engine/Gr/Img/ImgBltFamily.h"
#include "Engine/Gr/Img/ImgBltPixel.h"
#include "Engine/Gr/Img/ImgDxt.h"
#include "Engine/Gr/Img/ImgDxtLevel.h"

#include <cstring>

namespace {

// --- Decoders -------------------------------------------------------------

template <uint32_t Format>
void BltDecodeArgb(uint8_t* dest, const uint32_t*, const uint8_t*, ptrdiff_t destPitch, const uint8_t* source,
                   const uint32_t*, ptrdiff_t sourcePitch, Coord2u dims) {
    // The level decoder gets the rectangle in pixels and walks the blocks itself. It produces
    // A8R8G8B8 words directly, so no pixel writer is needed as it is in BltDecode.
    ImgDxtDecodeLevel(reinterpret_cast<uint32_t*>(dest), size_t(destPitch), source, size_t(sourcePitch),
                      Format, dims);
}

// Decodes one block at a time into sixteen A8R8G8B8 pixels and stores them through D::Write. A 6 x
// 3 rectangle takes two blocks: the first writes 4 columns, the second 2, both 3 rows.
template <class D, uint32_t Format>
void BltDecode(uint8_t* dest, const uint32_t*, const uint8_t*, ptrdiff_t destPitch, const uint8_t* source,
               const uint32_t*, ptrdiff_t sourcePitch, Coord2u dims) {
    const uint32_t blockBytes = ImgFmtGetBlockBytes(Format);
    // A destination pitch spans one row of pixels but a source pitch spans one row of blocks, so
    // the destination advances four pitches for each source pitch.
    for (uint32_t y0 = 0; y0 < dims.y; y0 += 4, dest += 4 * destPitch, source += sourcePitch) {
        const uint32_t rows = dims.y - y0 < 4 ? dims.y - y0 : 4;
        const uint8_t* block = source;
        for (uint32_t x0 = 0; x0 < dims.x; x0 += 4, block += blockBytes) {
            // The whole block is decoded even at the right and bottom edges. The loops below copy
            // only rows x cols of it, which keeps the writes inside the rectangle.
            uint32_t pixels[16];
            ImgBltDxtDecode(pixels, block, Format);
            const uint32_t cols = dims.x - x0 < 4 ? dims.x - x0 : 4;
            for (uint32_t j = 0; j < rows; ++j) {
                uint8_t* row = dest + j * destPitch + size_t(x0) * D::kBytes;
                for (uint32_t i = 0; i < cols; ++i)
                    D::Write(row + i * D::kBytes, pixels[4 * j + i], nullptr);
            }
        }
    }
}

// --- Encoders -------------------------------------------------------------

template <uint32_t Format>
void BltEncodeArgb(uint8_t* dest, const uint32_t*, const uint8_t*, ptrdiff_t destPitch, const uint8_t* source,
                   const uint32_t*, ptrdiff_t sourcePitch, Coord2u dims) {
    // Here the destination pitch is the one that spans a row of blocks, while the source pitch
    // spans a row of A8R8G8B8 pixels.
    ImgDxtEncodeLevel(dest, size_t(destPitch), reinterpret_cast<const uint32_t*>(source), size_t(sourcePitch),
                      Format, dims);
}

// Encodes straight from the 16-bit pixels, without an A8R8G8B8 surface in between. The gather
// widens each pixel through its reader and fills positions past the edge before the encoder sees
// the block.
void BltDxt5FromArgb4444(uint8_t* dest, const uint32_t*, const uint8_t*, ptrdiff_t destPitch,
                         const uint8_t* source, const uint32_t*, ptrdiff_t sourcePitch, Coord2u dims) {
    ImgBltDxtGather<ImgPixA4R4G4B4>(dest, destPitch, 16, source, sourcePitch, dims, nullptr,
                                    [](uint8_t* block, uint32_t pixels[16], const uint32_t*) {
                                        // Four words are the full 16-byte block, the alpha half
                                        // followed by the colour half.
                                        ImgBltDxtEncodeStore(block, pixels, GR_FORMAT_DXT5, 4);
                                    });
}

// DXT3 or DXT5 with the destination's colour kept: only the alpha half.
template <uint32_t Format>
void BltAlphaFromArgb(uint8_t* dest, const uint32_t*, const uint8_t*, ptrdiff_t destPitch,
                      const uint8_t* source, const uint32_t*, ptrdiff_t sourcePitch, Coord2u dims) {
    // The destination still advances 16 bytes per block, although only the first 8 of them are
    // written.
    ImgBltDxtGather<ImgPixA8R8G8B8>(dest, destPitch, 16, source, sourcePitch, dims, nullptr,
                                    [](uint8_t* block, uint32_t pixels[16], const uint32_t*) {
                                        // The encoder produces all four words, but storing two
                                        // copies only the alpha half. Bytes 8 to 15 of the
                                        // destination block, its colour, are never touched.
                                        ImgBltDxtEncodeStore(block, pixels, Format, 2);
                                    });
}

// DXT1 keeping the destination's colour (alphas from the source) or its
// alpha (colours from the source).
template <bool KeepColor>
void BltDxt1Preserve(uint8_t* dest, const uint32_t*, const uint8_t*, ptrdiff_t destPitch,
                     const uint8_t* source, const uint32_t*, ptrdiff_t sourcePitch, Coord2u dims) {
    // With source 0x40112233 and destination 0xFF405060, keeping the colour gives 0x40405060 and
    // keeping the alpha gives 0xFF112233.
    auto combine = [](uint32_t sourcePixel, uint32_t destPixel) {
        return KeepColor ? (destPixel & 0xFFFFFF) | (sourcePixel & 0xFF000000u)
                         : (sourcePixel & 0xFFFFFF) | (destPixel & 0xFF000000u);
    };
    // DXT1 has no separate alpha half to overwrite: transparency lives in the end point order and
    // the indices. The old block is therefore decoded, merged pixel by pixel and encoded again,
    // and the decode must come before the store because both use the same 8 bytes.
    ImgBltDxtGatherCombined<ImgPixA8R8G8B8>(
        dest, destPitch, GR_FORMAT_DXT1, source, sourcePitch, dims, combine,
        [](uint8_t* block, uint32_t pixels[16]) { ImgBltDxtEncodeStore(block, pixels, GR_FORMAT_DXT1, 2); });
}

// --- Transcoders ------------------------------------------------------------

bool BltDxt1Opaque(const uint8_t* colorHalf) {
    // The order of the two 16-bit end points selects the DXT1 mode. First greater than second
    // means four colours and no transparency; otherwise, equal end points included, index 3 means
    // transparent.
    return ImgBltRead16(colorHalf) > ImgBltRead16(colorHalf + 2);
}

// The explicit alpha half of 16 alphas, each (15 a + 128) / 255.
void BltExplicitFromAlphas(uint8_t* half, const uint32_t alphas[16]) {
    // Pixel i goes to bits 4i to 4i + 3, so pixel 0 is the lowest nibble. The sum rounds to the
    // nearest step: alpha 128 gives 2048 / 255 = 8, and alpha 255 gives 3953 / 255 = 15, so a
    // nibble cannot overflow into its neighbour.
    uint64_t bits = 0;
    for (int i = 0; i < 16; ++i)
        bits |= uint64_t((15 * alphas[i] + 128) / 255) << (4 * i);
    // The integer is stored in host byte order, so the nibble layout relies on a little-endian
    // machine.
    memcpy(half, &bits, 8);
}

// Only the alpha half is built here; the colour half is the source block, byte for byte.
void BltDxt3FromDxt1(uint8_t* d, const uint8_t* s) {
    // All nibbles start at 15, opaque. A block in four-colour mode has no transparent pixel and
    // keeps this value.
    uint64_t bits = ~uint64_t(0);
    if (!BltDxt1Opaque(s)) {
        const uint32_t indices = ImgBltRead32(s + 4);
        for (int i = 0; i < 16; ++i) {
            // Indices are 2 bits wide and alphas 4, so pixel 5 is tested at bits 10 and 11 and
            // cleared at bits 20 to 23.
            if (((indices >> (2 * i)) & 3) == 3)
                bits &= ~(uint64_t(0xF) << (4 * i));
        }
    }
    memcpy(d, &bits, 8);
    memcpy(d + 8, s, 8);
}

void BltDxt5FromDxt1(uint8_t* d, const uint8_t* s) {
    if (BltDxt1Opaque(s)) {
        // Both alpha end points become 255 and all indices 7. Since the first end point is not
        // greater than the second, index 7 stands for the constant 255, so the block is opaque
        // without running the encoder.
        memset(d, 0xFF, 8);
    } else {
        const uint32_t indices = ImgBltRead32(s + 4);
        // These pixels exist only to carry alpha to the encoder: 0 for index 3, 255 for the
        // others, with the colour bits left at zero.
        uint32_t pixels[16];
        for (int i = 0; i < 16; ++i)
            pixels[i] = ((indices >> (2 * i)) & 3) == 3 ? 0 : 0xFF000000u;
        uint32_t half[2];
        ImgDxtEncodeInterpAlpha(half, pixels);
        memcpy(d, half, 8);
    }
    memcpy(d + 8, s, 8);
}

void BltDxt1FromDxt3(uint8_t* d, const uint8_t* s) {
    // Both shortcuts below compare against patterns that read the same in any byte order: all ones
    // is alpha 15 at each pixel, all zeros is alpha 0.
    uint64_t bits;
    memcpy(&bits, s, 8);
    if (bits == ~uint64_t(0)) {
        memcpy(d, s + 8, 8);
    } else if (!bits) {
        // Repeating one end point makes the two equal, which selects the mode with transparency,
        // and indices of all ones then make the sixteen pixels transparent. An end point of 0x1234
        // is written as 0x12341234.
        const uint32_t c0 = ImgBltRead16(s + 8);
        ImgBltWrite32(d, c0 | c0 << 16);
        ImgBltWrite32(d + 4, 0xFFFFFFFFu);
    } else {
        // A mix of alphas cannot be expressed by moving halves, so the block is decoded and
        // encoded with 1-bit alpha. The result is two words, the size of a DXT1 block.
        uint32_t pixels[16];
        ImgDxtDecodeBlock(pixels, s, IMG_DXT_ALPHA_EXPLICIT, IMG_DXT_COLOR_PLAIN);
        ImgBltDxtEncodeRaw(d, pixels, IMG_DXT_ALPHA_1BIT, IMG_DXT_COLOR_PLAIN, 2);
    }
}

// Alpha is expanded to 8 bits and rounded to 4, while the colour half moves unchanged. Alpha 100
// becomes 1628 / 255 = 6, which reads back as 6 * 17 = 102.
void BltDxt3FromDxt5(uint8_t* d, const uint8_t* s) {
    uint32_t alphas[16];
    ImgDxtInterpAlphas(alphas, s);
    BltExplicitFromAlphas(d, alphas);
    memcpy(d + 8, s + 8, 8);
}

void BltDxt1FromDxtl(uint8_t* d, const uint8_t* s) {
    // The test also answers -1 for uniform halves in a form it does not recognise. Those take the
    // default branch, which decodes the block and so does not depend on the shortcut.
    switch (ImgBltDxtInterpUniform(s)) {
        case 255:
            memcpy(d, s + 8, 8);
            return;
        case 0:
            // The end points are 1 and 0, in four-colour order, and each 2-bit index is 1. All
            // pixels thus select the second end point, opaque black, which is what any colour
            // scaled by alpha 0 becomes.
            ImgBltWrite32(d, 1);
            ImgBltWrite32(d + 4, 0x55555555u);
            return;
        default: {
            uint32_t pixels[16];
            ImgDxtDecodeBlock(pixels, s, IMG_DXT_ALPHA_INTERP, IMG_DXT_COLOR_PLAIN);
            // DXT1 output stores no alpha here, so the encoder is asked for premultiplied colours.
            // The shortcuts above are the two ends of this: factor 1 keeps the colour, factor 0
            // gives black.
            ImgBltDxtEncodeRaw(d, pixels, IMG_DXT_ALPHA_NONE, IMG_DXT_COLOR_PREMULTIPLIED, 2);
        }
    }
}

void BltDxt5FromDxta(uint8_t* d, const uint8_t* s) {
    memcpy(d, s, 8);
    // The low half, 0xFFFF, is the first end point and 0xFFFE the second. With all indices 0 each
    // pixel takes the first, which is white, the colour DXTA decodes to.
    ImgBltWrite32(d + 8, 0xFFFEFFFFu);
    ImgBltWrite32(d + 12, 0);
}

// Reads and writes 8 bytes only, so it serves 16-byte sources and 8-byte DXTA blocks alike; the
// stride comes from BltTranscode. The destination's colour half stays as it was.
void BltAlphaHalfCopy(uint8_t* d, const uint8_t* s) {
    memcpy(d, s, 8);
}

void BltDxt3AlphaFromDxta(uint8_t* d, const uint8_t* s) {
    uint32_t alphas[16];
    ImgDxtInterpAlphas(alphas, s);
    BltExplicitFromAlphas(d, alphas);
}

// DXT1 onto DXT1 keeping the destination's colour: the source's
// transparency over the destination's colours. Blocks whose transparency
// already agrees stay as they are; any other block is decoded, takes the
// source's alphas and is encoded again, so that its colours survive (setting
// only the indices would collapse a block to one of its end points).
void BltDxt1TransparencyFromDxt1(uint8_t* d, const uint8_t* s) {
    const uint32_t s0 = ImgBltRead16(s), s1 = ImgBltRead16(s + 2), sidx = ImgBltRead32(s + 4);
    const uint32_t d0 = ImgBltRead16(d), d1 = ImgBltRead16(d + 2), didx = ImgBltRead32(d + 4);
    // Both blocks are in four-colour mode, so neither has a transparent pixel.
    if (s0 > s1 && d0 > d1)
        return;
    // Both blocks are fully transparent. The comparisons are strict, so a transparent block with
    // equal end points goes the long way through the encoder.
    if (s0 < s1 && sidx == 0xFFFFFFFFu && d0 < d1 && didx == sidx)
        return;
    uint32_t sourcePixels[16], pixels[16];
    ImgDxtDecodeBlock(sourcePixels, s, IMG_DXT_ALPHA_1BIT, IMG_DXT_COLOR_PLAIN);
    // The destination is decoded completely before the encoder's result overwrites it in place.
    ImgDxtDecodeBlock(pixels, d, IMG_DXT_ALPHA_1BIT, IMG_DXT_COLOR_PLAIN);
    for (int i = 0; i < 16; ++i)
        pixels[i] = (pixels[i] & 0xFFFFFF) | (sourcePixels[i] & 0xFF000000u);
    ImgBltDxtEncodeRaw(d, pixels, IMG_DXT_ALPHA_1BIT, IMG_DXT_COLOR_PLAIN, 2);
}

// Turns a one-block function into a kernel with the ImgBltFn signature. DestBytes and SourceBytes
// are the block strides and must match the formats of the key it is registered under. Block counts
// round up, so a width of 6 pixels processes two whole blocks.
template <void (*Block)(uint8_t*, const uint8_t*), uint32_t DestBytes, uint32_t SourceBytes>
void BltTranscode(uint8_t* dest, const uint32_t*, const uint8_t*, ptrdiff_t destPitch, const uint8_t* source,
                  const uint32_t*, ptrdiff_t sourcePitch, Coord2u dims) {
    ImgBltDxtForBlocks(dest, destPitch, DestBytes, source, sourcePitch, SourceBytes, dims, Block);
}

}  // namespace

// Runs once, while the registry is being built. A key may be added only once across all families,
// since the add function asserts on a repeat, and a change to the keys here must be matched by the
// list in the registry test.
void ImgBltAddDxtKernels(ImgBltAddFn add) {
    constexpr uint32_t ARGB = GR_FORMAT_A8R8G8B8;
    constexpr uint32_t ABGR = GR_FORMAT_A8B8G8R8;

    // Encoders.
    add(GR_FORMAT_DXT1, ARGB, 0, BltEncodeArgb<GR_FORMAT_DXT1>);
    add(GR_FORMAT_DXT2, ARGB, 0, BltEncodeArgb<GR_FORMAT_DXT2>);
    add(GR_FORMAT_DXT3, ARGB, 0, BltEncodeArgb<GR_FORMAT_DXT3>);
    add(GR_FORMAT_DXT4, ARGB, 0, BltEncodeArgb<GR_FORMAT_DXT4>);
    add(GR_FORMAT_DXT5, ARGB, 0, BltEncodeArgb<GR_FORMAT_DXT5>);
    add(GR_FORMAT_DXTA, ARGB, 0, BltEncodeArgb<GR_FORMAT_DXTA>);
    add(GR_FORMAT_DXTL, ARGB, 0, BltEncodeArgb<GR_FORMAT_DXTL>);
    add(GR_FORMAT_DXTN, ARGB, 0, BltEncodeArgb<GR_FORMAT_DXTN>);
    // The one encoder here that reads something other than A8R8G8B8.
    add(GR_FORMAT_DXT5, GR_FORMAT_A4R4G4B4, 0, BltDxt5FromArgb4444);
    add(GR_FORMAT_DXT3, ARGB, GR_BLT_PRESERVE_DEST_RGB, BltAlphaFromArgb<GR_FORMAT_DXT3>);
    add(GR_FORMAT_DXT5, ARGB, GR_BLT_PRESERVE_DEST_RGB, BltAlphaFromArgb<GR_FORMAT_DXT5>);
    // DXT1 needs the decoding merge for both preserve flags, unlike DXT3 and DXT5, whose alpha
    // half can be replaced alone.
    add(GR_FORMAT_DXT1, ARGB, GR_BLT_PRESERVE_DEST_RGB, BltDxt1Preserve<true>);
    add(GR_FORMAT_DXT1, ARGB, GR_BLT_PRESERVE_DEST_ALPHA, BltDxt1Preserve<false>);

    // Decoders.
    add(ARGB, GR_FORMAT_DXT1, 0, BltDecodeArgb<GR_FORMAT_DXT1>);
    add(ARGB, GR_FORMAT_DXT2, 0, BltDecodeArgb<GR_FORMAT_DXT2>);
    add(ARGB, GR_FORMAT_DXT3, 0, BltDecodeArgb<GR_FORMAT_DXT3>);
    add(ARGB, GR_FORMAT_DXT4, 0, BltDecodeArgb<GR_FORMAT_DXT4>);
    add(ARGB, GR_FORMAT_DXT5, 0, BltDecodeArgb<GR_FORMAT_DXT5>);
    add(ARGB, GR_FORMAT_DXTA, 0, BltDecodeArgb<GR_FORMAT_DXTA>);
    add(ARGB, GR_FORMAT_DXTL, 0, BltDecodeArgb<GR_FORMAT_DXTL>);
    add(ARGB, GR_FORMAT_DXTN, 0, BltDecodeArgb<GR_FORMAT_DXTN>);
    add(ABGR, GR_FORMAT_DXT1, 0, BltDecode<ImgPixA8B8G8R8, GR_FORMAT_DXT1>);
    add(ABGR, GR_FORMAT_DXT2, 0, BltDecode<ImgPixA8B8G8R8, GR_FORMAT_DXT2>);
    add(ABGR, GR_FORMAT_DXT3, 0, BltDecode<ImgPixA8B8G8R8, GR_FORMAT_DXT3>);
    add(ABGR, GR_FORMAT_DXT4, 0, BltDecode<ImgPixA8B8G8R8, GR_FORMAT_DXT4>);
    add(ABGR, GR_FORMAT_DXT5, 0, BltDecode<ImgPixA8B8G8R8, GR_FORMAT_DXT5>);
    add(ABGR, GR_FORMAT_DXTL, 0, BltDecode<ImgPixA8B8G8R8, GR_FORMAT_DXTL>);
    // The texture upload path reads DXTN through the DXT5 decoder: red from
    // the colour half, alpha from the alpha half, as its shaders expect.
    add(ABGR, GR_FORMAT_DXTN, 0, BltDecode<ImgPixA8B8G8R8, GR_FORMAT_DXT5>);
    add(ABGR, GR_FORMAT_DXTA, 0, BltDecodeArgb<GR_FORMAT_DXTA>);  // white needs no exchange
    add(GR_FORMAT_B8G8R8, GR_FORMAT_DXT1, 0, BltDecode<ImgPixB8G8R8, GR_FORMAT_DXT1>);
    add(GR_FORMAT_B8G8R8, GR_FORMAT_DXT2, 0, BltDecode<ImgPixB8G8R8, GR_FORMAT_DXT2>);
    add(GR_FORMAT_R5G6B5, GR_FORMAT_DXT1, 0, BltDecode<ImgPixR5G6B5, GR_FORMAT_DXT1>);
    add(GR_FORMAT_R5G6B5, GR_FORMAT_DXTL, 0, BltDecode<ImgPixR5G6B5, GR_FORMAT_DXTL>);
    add(GR_FORMAT_A1R5G5B5, GR_FORMAT_DXT1, 0, BltDecode<ImgPixA1R5G5B5, GR_FORMAT_DXT1>);
    add(GR_FORMAT_A4R4G4B4, GR_FORMAT_DXT2, 0, BltDecode<ImgPixA4R4G4B4, GR_FORMAT_DXT2>);
    add(GR_FORMAT_A4R4G4B4, GR_FORMAT_DXT3, 0, BltDecode<ImgPixA4R4G4B4, GR_FORMAT_DXT3>);
    add(GR_FORMAT_A4R4G4B4, GR_FORMAT_DXT4, 0, BltDecode<ImgPixA4R4G4B4, GR_FORMAT_DXT4>);
    add(GR_FORMAT_A4R4G4B4, GR_FORMAT_DXT5, 0, BltDecode<ImgPixA4R4G4B4, GR_FORMAT_DXT5>);
    add(GR_FORMAT_A4R4G4B4, GR_FORMAT_DXTA, 0, BltDecode<ImgPixA4R4G4B4, GR_FORMAT_DXTA>);
    add(GR_FORMAT_L8, GR_FORMAT_DXT1, 0, BltDecode<ImgPixL8, GR_FORMAT_DXT1>);
    add(GR_FORMAT_A8, GR_FORMAT_DXT1, 0, BltDecode<ImgPixA8, GR_FORMAT_DXT1>);

    // Transcoders.
    add(GR_FORMAT_DXT3, GR_FORMAT_DXT1, 0, BltTranscode<BltDxt3FromDxt1, 16, 8>);
    // The two numbers are the destination and source block sizes in bytes, in that order.
    add(GR_FORMAT_DXT5, GR_FORMAT_DXT1, 0, BltTranscode<BltDxt5FromDxt1, 16, 8>);
    add(GR_FORMAT_DXT1, GR_FORMAT_DXT3, 0, BltTranscode<BltDxt1FromDxt3, 8, 16>);
    add(GR_FORMAT_DXT3, GR_FORMAT_DXT5, 0, BltTranscode<BltDxt3FromDxt5, 16, 16>);
    add(GR_FORMAT_DXT1, GR_FORMAT_DXTL, 0, BltTranscode<BltDxt1FromDxtl, 8, 16>);
    add(GR_FORMAT_DXT5, GR_FORMAT_DXTA, 0, BltTranscode<BltDxt5FromDxta, 16, 8>);

    // Kernels that keep the destination's colour.
    add(GR_FORMAT_DXT3, GR_FORMAT_DXT3, GR_BLT_PRESERVE_DEST_RGB, BltTranscode<BltAlphaHalfCopy, 16, 16>);
    // The same copy serves DXT3 and DXT5 although they code alpha differently, because source and
    // destination share one format in each key.
    add(GR_FORMAT_DXT5, GR_FORMAT_DXT5, GR_BLT_PRESERVE_DEST_RGB, BltTranscode<BltAlphaHalfCopy, 16, 16>);
    add(GR_FORMAT_DXT5, GR_FORMAT_DXTA, GR_BLT_PRESERVE_DEST_RGB, BltTranscode<BltAlphaHalfCopy, 16, 8>);
    // DXTA holds interpolated alpha, which DXT5 takes as it is, but DXT3 needs it converted to
    // explicit 4-bit values.
    add(GR_FORMAT_DXT3, GR_FORMAT_DXTA, GR_BLT_PRESERVE_DEST_RGB, BltTranscode<BltDxt3AlphaFromDxta, 16, 8>);
    add(GR_FORMAT_DXT1, GR_FORMAT_DXT1, GR_BLT_PRESERVE_DEST_RGB,
        BltTranscode<BltDxt1TransparencyFromDxt1, 8, 8>);
}
