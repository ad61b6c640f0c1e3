// Copy and plain conversion kernels: copies of every format (block formats
// by whole blocks), decoders of the uncompressed formats into A8R8G8B8,
// encoders from A8R8G8B8, and a few direct pairs. None reads the destination.
#include "Engine/Gr/Img/ImgBltFamily.h"
#include "Engine/Gr/Img/ImgBltPixel.h"

#include <cstring>

namespace {

// A copy of `unit` bytes per pixel, or per 4 x 4 block when blockBytes.
template <uint32_t Unit, bool Blocks>
void BltCopy(uint8_t* dest, const uint32_t*, const uint8_t*, ptrdiff_t destPitch, const uint8_t* source,
             const uint32_t*, ptrdiff_t sourcePitch, Coord2u dims) {
    // Counts are in copy units. Block counts round up, so 2 x 2 pixels still copy one whole block,
    // and a pitch then spans a row of blocks.
    const uint32_t columns = Blocks ? ImgBltBlocks(dims.x) : dims.x;
    const uint32_t rows = Blocks ? ImgBltBlocks(dims.y) : dims.y;
    // Widened before multiplying, so the byte counts here and in the single memcpy below are not
    // computed in 32 bits.
    const size_t rowBytes = size_t(columns) * Unit;
    // One memcpy is allowed only when both sides are packed. Equal pitches are not enough: with
    // 8-byte rows at pitch 12 it would overwrite the 4 bytes between rows. A negative pitch does
    // not match either and goes row by row.
    if (destPitch == ptrdiff_t(rowBytes) && sourcePitch == ptrdiff_t(rowBytes)) {
        memcpy(dest, source, rowBytes * rows);
        return;
    }
    ImgBltForRows(dest, destPitch, source, sourcePitch, rows,
                  [rowBytes](uint8_t* d, const uint8_t* s) { memcpy(d, s, rowBytes); });
}

// Converts pixel by pixel through a 32-bit A8R8G8B8 value: S::Read widens, D::Write narrows. The
// palette and the lookup are handed on for every format, but matter to paletted ones: the palette
// to a P8 source, the lookup to a P8 destination.
template <class D, class S>
void BltConvert(uint8_t* dest, const uint32_t*, const uint8_t* destLookup, ptrdiff_t destPitch,
                const uint8_t* source, const uint32_t* sourcePalette, ptrdiff_t sourcePitch, Coord2u dims) {
    const uint32_t width = dims.x;
    ImgBltForRows(dest, destPitch, source, sourcePitch, dims.y, [=](uint8_t* d, const uint8_t* s) {
        // x is a size_t so that the byte offsets are not computed in 32 bits.
        for (size_t x = 0; x < width; ++x)
            D::Write(d + x * D::kBytes, S::Read(s + x * S::kBytes, sourcePalette), destLookup);
    });
}

// The two word-sized conversions the upload path runs most, as plain loops
// that the compiler vectorises (the rows of a blit never overlap).
void BltArgbFrom565(uint8_t* dest, const uint32_t*, const uint8_t*, ptrdiff_t destPitch,
                    const uint8_t* source, const uint32_t*, ptrdiff_t sourcePitch, Coord2u dims) {
    const uint32_t width = dims.x;
    ImgBltForRows(dest, destPitch, source, sourcePitch, dims.y, [=](uint8_t* d, const uint8_t* s) {
        for (size_t x = 0; x < width; ++x) {
            const uint32_t v = ImgPixLoad16(s + 2 * x);
            // Red needs no mask, because v holds only 16 bits.
            const uint32_t r = v >> 11, g = (v >> 5) & 0x3F, b = v & 0x1F;
            // The top bits of each channel are repeated below it, so that 0 stays 0 and the
            // maximum becomes exactly 255. A 5-bit 16 widens to 128 + 4 = 132, a 6-bit 16 to 64 +
            // 1 = 65. The format has no alpha, so it is set to 255.
            ImgPixStore32(d + 4 * x, 0xFF000000u | ((r << 3) | (r >> 2)) << 16 | ((g << 2) | (g >> 4)) << 8 |
                                         ((b << 3) | (b >> 2)));
        }
    });
}

// q5(v) = (31 v + 159) >> 8 and q6(v) = (63 v + 191) >> 8, equal to the
// narrowing tables for every input.
void Blt565FromArgb(uint8_t* dest, const uint32_t*, const uint8_t*, ptrdiff_t destPitch,
                    const uint8_t* source, const uint32_t*, ptrdiff_t sourcePitch, Coord2u dims) {
    const uint32_t width = dims.x;
    ImgBltForRows(dest, destPitch, source, sourcePitch, dims.y, [=](uint8_t* d, const uint8_t* s) {
        for (size_t x = 0; x < width; ++x) {
            const uint32_t v = ImgPixLoad32(s + 4 * x);
            // Blue 3 gives 252 >> 8 = 0 and blue 4 gives 283 >> 8 = 1. An input of 255 gives 8064
            // >> 8 = 31, so the result fits its 5 bits and needs no mask before packing.
            const uint32_t r = (31 * ((v >> 16) & 0xFF) + 159) >> 8;
            // Green has 6 bits and its own constants: 255 gives 16256 >> 8 = 63.
            const uint32_t g = (63 * ((v >> 8) & 0xFF) + 191) >> 8;
            const uint32_t b = (31 * (v & 0xFF) + 159) >> 8;
            // The source alpha is dropped.
            ImgPixStore16(d + 2 * x, r << 11 | g << 5 | b);
        }
    });
}

// Exchanges the two bytes of each pixel without converting them, so signed values keep their
// meaning: bytes 0x80 0x7F become 0x7F 0x80.
void BltSwapBytePairs(uint8_t* dest, const uint32_t*, const uint8_t*, ptrdiff_t destPitch,
                      const uint8_t* source, const uint32_t*, ptrdiff_t sourcePitch, Coord2u dims) {
    const uint32_t width = dims.x;
    ImgBltForRows(dest, destPitch, source, sourcePitch, dims.y, [=](uint8_t* d, const uint8_t* s) {
        for (size_t x = 0; x < width; ++x) {
            // Saved first, so the pixel would come out right even if d and s were the same row.
            const uint8_t b0 = s[2 * x];
            d[2 * x] = s[2 * x + 1];
            d[2 * x + 1] = b0;
        }
    });
}

}  // namespace

// Registers one kernel per destination, source and flags. The Unit given to BltCopy must be the
// format's size in bytes per pixel, or per block when Blocks is true; nothing checks it against
// the format.
void ImgBltAddCopyKernels(ImgBltAddFn add) {
    // Copies; formats without alpha to blend with also copy under the blend flag.
    for (uint32_t f : {GR_FORMAT_A8R8G8B8, GR_FORMAT_X8R8G8B8, GR_FORMAT_R32F})
        add(f, f, 0, BltCopy<4, false>);
    add(GR_FORMAT_R8G8B8, GR_FORMAT_R8G8B8, 0, BltCopy<3, false>);
    add(GR_FORMAT_R8G8B8, GR_FORMAT_R8G8B8, GR_BLT_BLEND, BltCopy<3, false>);
    for (uint32_t f : {GR_FORMAT_A4R4G4B4, GR_FORMAT_A1R5G5B5, GR_FORMAT_R5G6B5, GR_FORMAT_X1R5G5B5,
                       GR_FORMAT_A8L8, GR_FORMAT_V8U8})
        add(f, f, 0, BltCopy<2, false>);
    // A4R4G4B4, A1R5G5B5 and A8L8 are left out here because they carry alpha, and a plain copy
    // would ignore it.
    for (uint32_t f : {GR_FORMAT_R5G6B5, GR_FORMAT_X1R5G5B5, GR_FORMAT_V8U8})
        add(f, f, GR_BLT_BLEND, BltCopy<2, false>);
    // For P8 this copies the indices and ignores both palettes, so the colours survive only if the
    // two surfaces use the same palette.
    for (uint32_t f : {GR_FORMAT_A4L4, GR_FORMAT_I8, GR_FORMAT_L8, GR_FORMAT_A8, GR_FORMAT_P8})
        add(f, f, 0, BltCopy<1, false>);
    // I8 is not treated like L8, because its value also serves as alpha: 64 decodes to 0x40404040,
    // against 0xFF404040 for L8.
    add(GR_FORMAT_L8, GR_FORMAT_L8, GR_BLT_BLEND, BltCopy<1, false>);
    for (uint32_t f : {GR_FORMAT_DXT1, GR_FORMAT_DXTA})
        add(f, f, 0, BltCopy<8, true>);
    add(GR_FORMAT_DXTA, GR_FORMAT_DXTA, GR_BLT_BLEND, BltCopy<8, true>);
    // These formats have 16-byte blocks, against 8 bytes for the two above.
    for (uint32_t f :
         {GR_FORMAT_DXT2, GR_FORMAT_DXT3, GR_FORMAT_DXT4, GR_FORMAT_DXT5, GR_FORMAT_DXTL, GR_FORMAT_DXTN})
        add(f, f, 0, BltCopy<16, true>);
    add(GR_FORMAT_DXTL, GR_FORMAT_DXTL, GR_BLT_BLEND, BltCopy<16, true>);

    // Decoders into A8R8G8B8.
    constexpr uint32_t ARGB = GR_FORMAT_A8R8G8B8;
    // The template arguments follow the order of the key, destination first. Swapping them would
    // still compile but read and write the wrong pixel sizes.
    add(ARGB, GR_FORMAT_X8R8G8B8, 0, BltConvert<ImgPixA8R8G8B8, ImgPixX8R8G8B8>);
    add(ARGB, GR_FORMAT_A4R4G4B4, 0, BltConvert<ImgPixA8R8G8B8, ImgPixA4R4G4B4>);
    add(ARGB, GR_FORMAT_A1R5G5B5, 0, BltConvert<ImgPixA8R8G8B8, ImgPixA1R5G5B5>);
    add(ARGB, GR_FORMAT_R8G8B8, 0, BltConvert<ImgPixA8R8G8B8, ImgPixR8G8B8>);
    // Uses the dedicated loop in place of BltConvert, as does the opposite direction below.
    add(ARGB, GR_FORMAT_R5G6B5, 0, BltArgbFrom565);
    add(ARGB, GR_FORMAT_X1R5G5B5, 0, BltConvert<ImgPixA8R8G8B8, ImgPixX1R5G5B5>);
    add(ARGB, GR_FORMAT_R32F, 0, BltConvert<ImgPixA8R8G8B8, ImgPixR32F>);
    add(ARGB, GR_FORMAT_A8L8, 0, BltConvert<ImgPixA8R8G8B8, ImgPixA8L8>);
    add(ARGB, GR_FORMAT_A4L4, 0, BltConvert<ImgPixA8R8G8B8, ImgPixA4L4>);
    add(ARGB, GR_FORMAT_I8, 0, BltConvert<ImgPixA8R8G8B8, ImgPixI8>);
    add(ARGB, GR_FORMAT_L8, 0, BltConvert<ImgPixA8R8G8B8, ImgPixL8>);
    add(ARGB, GR_FORMAT_A8, 0, BltConvert<ImgPixA8R8G8B8, ImgPixA8>);
    // The caller has to supply the source palette, which gives each index its colour.
    add(ARGB, GR_FORMAT_P8, 0, BltConvert<ImgPixA8R8G8B8, ImgPixP8>);
    // Signed components are moved into the unsigned range: bytes 0x80 0x7F decode to 0xFF00FFFF.
    add(ARGB, GR_FORMAT_V8U8, 0, BltConvert<ImgPixA8R8G8B8, ImgPixV8U8>);
    add(ARGB, GR_FORMAT_A8B8G8R8, 0, BltConvert<ImgPixA8R8G8B8, ImgPixA8B8G8R8>);

    // Encoders from A8R8G8B8.
    add(GR_FORMAT_X8R8G8B8, ARGB, 0, BltConvert<ImgPixX8R8G8B8, ImgPixA8R8G8B8>);
    add(GR_FORMAT_A4R4G4B4, ARGB, 0, BltConvert<ImgPixA4R4G4B4, ImgPixA8R8G8B8>);
    add(GR_FORMAT_A1R5G5B5, ARGB, 0, BltConvert<ImgPixA1R5G5B5, ImgPixA8R8G8B8>);
    add(GR_FORMAT_R8G8B8, ARGB, 0, BltConvert<ImgPixR8G8B8, ImgPixA8R8G8B8>);
    add(GR_FORMAT_R5G6B5, ARGB, 0, Blt565FromArgb);
    add(GR_FORMAT_X1R5G5B5, ARGB, 0, BltConvert<ImgPixX1R5G5B5, ImgPixA8R8G8B8>);
    add(GR_FORMAT_A8L8, ARGB, 0, BltConvert<ImgPixA8L8, ImgPixA8R8G8B8>);
    add(GR_FORMAT_A4L4, ARGB, 0, BltConvert<ImgPixA4L4, ImgPixA8R8G8B8>);
    add(GR_FORMAT_I8, ARGB, 0, BltConvert<ImgPixI8, ImgPixA8R8G8B8>);
    add(GR_FORMAT_L8, ARGB, 0, BltConvert<ImgPixL8, ImgPixA8R8G8B8>);
    add(GR_FORMAT_A8, ARGB, 0, BltConvert<ImgPixA8, ImgPixA8R8G8B8>);
    // The caller has to supply a lookup built from the destination palette. Colours with alpha
    // below 128 go to its transparent entry, whatever their RGB.
    add(GR_FORMAT_P8, ARGB, 0, BltConvert<ImgPixP8, ImgPixA8R8G8B8>);
    add(GR_FORMAT_V8U8, ARGB, 0, BltConvert<ImgPixV8U8, ImgPixA8R8G8B8>);
    add(GR_FORMAT_A8B8G8R8, ARGB, 0, BltConvert<ImgPixA8B8G8R8, ImgPixA8R8G8B8>);
    // B8G8R8 is registered only as a destination, here and from R8G8B8 below.
    add(GR_FORMAT_B8G8R8, ARGB, 0, BltConvert<ImgPixB8G8R8, ImgPixA8R8G8B8>);

    // Direct pairs.
    add(GR_FORMAT_R8G8B8, GR_FORMAT_P8, 0, BltConvert<ImgPixR8G8B8, ImgPixP8>);
    // An A8 pixel reads as white with its alpha, so 64 enters the encoder as 0x40FFFFFF. These
    // BltConvert pairs still pass through A8R8G8B8 per pixel, but need no intermediate image.
    add(GR_FORMAT_A4R4G4B4, GR_FORMAT_A8, 0, BltConvert<ImgPixA4R4G4B4, ImgPixA8>);
    add(GR_FORMAT_R5G6B5, GR_FORMAT_L8, 0, BltConvert<ImgPixR5G6B5, ImgPixL8>);
    add(GR_FORMAT_A8B8G8R8, GR_FORMAT_P8, 0, BltConvert<ImgPixA8B8G8R8, ImgPixP8>);
    add(GR_FORMAT_A8B8G8R8, GR_FORMAT_A4R4G4B4, 0, BltConvert<ImgPixA8B8G8R8, ImgPixA4R4G4B4>);
    add(GR_FORMAT_B8G8R8, GR_FORMAT_R8G8B8, 0, BltConvert<ImgPixB8G8R8, ImgPixR8G8B8>);
    // Going through A8R8G8B8 would turn the signed components into unsigned ones, so this pair
    // only reorders bytes.
    add(GR_FORMAT_G8R8_SIGNED, GR_FORMAT_V8U8, 0, BltSwapBytePairs);
}
