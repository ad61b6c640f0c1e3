// Blend kernels onto block-compressed destinations. Each destination block
// is decoded, blended pixel by pixel and encoded again; between DXT formats,
// source blocks that are fully opaque are copied and fully transparent ones
// skipped without touching the codec.
#include "Engine/Gr/Img/ImgBltBlendUtil.h"
#include "Engine/Gr/Img/ImgBltDxtUtil.h"
#include "Engine/Gr/Img/ImgBltFamily.h"

namespace {

// These are whole flag values, compared with == below and not tested bit by bit. A kernel
// instantiated with one more flag set would match neither and run as a plain blend.
constexpr uint32_t BLT_BLEND_KEEP_ALPHA = GR_BLT_BLEND | GR_BLT_PRESERVE_DEST_ALPHA;
constexpr uint32_t BLT_BLEND_KEEP_RGB = GR_BLT_BLEND | GR_BLT_PRESERVE_DEST_RGB;

// Takes the larger alpha unless the destination's is preserved, so a blend does not make a pixel
// more transparent: source 0x40 over destination 0x80 leaves 0x80.
uint32_t BltBlendAlpha(uint32_t flags, uint32_t sourceAlpha, uint32_t destAlpha) {
    return flags == BLT_BLEND_KEEP_ALPHA ? destAlpha : ImgBltMax(sourceAlpha, destAlpha);
}

// --- Uncompressed source ----------------------------------------------------

template <uint32_t DestFormat, class S, uint32_t Flags>
void BltBlendOntoBlocks(uint8_t* dest, const uint32_t*, const uint8_t*, ptrdiff_t destPitch,
                        const uint8_t* source, const uint32_t*, ptrdiff_t sourcePitch, Coord2u dims) {
    const uint32_t blockBytes = ImgFmtGetBlockBytes(DestFormat);
    // destPitch spans a row of blocks but sourcePitch a row of pixels, so the source advances four
    // pitches per step. dest has to point at the corner of a block.
    for (uint32_t y0 = 0; y0 < dims.y; y0 += 4, dest += destPitch, source += 4 * sourcePitch) {
        uint8_t* block = dest;
        for (uint32_t x0 = 0; x0 < dims.x; x0 += 4, block += blockBytes) {
            uint32_t pixels[16];
            // All 16 pixels are decoded even where the rectangle ends inside the block, because
            // the encoder stores whole blocks and the pixels outside have to be given back.
            ImgBltDxtDecodePair(pixels, block, DestFormat);
            // With 6 x 5 pixels, the last block column blends only i = 0 and 1 and the last block
            // row only j = 0. This also keeps the reads inside the source rectangle.
            for (uint32_t j = 0; j < 4 && y0 + j < dims.y; ++j) {
                for (uint32_t i = 0; i < 4 && x0 + i < dims.x; ++i) {
                    // S gets a null palette, so a paletted format cannot be used here.
                    const uint32_t s = S::Read(source + j * sourcePitch + (x0 + i) * S::kBytes, nullptr);
                    uint32_t& d = pixels[4 * j + i];
                    // The old alpha and colour of d are read before d is replaced. Source alpha
                    // 128 gives weight (15 x 128 + 128) / 255 = 8 of 15.
                    d = ImgBltBlendRgb(ImgBltBlendWeight(ImgPixA(s)), s, d,
                                       BltBlendAlpha(Flags, ImgPixA(s), ImgPixA(d)));
                }
            }
            ImgBltDxtEncodeStore(block, pixels, DestFormat, blockBytes / 4);
        }
    }
}

// --- DXT source -------------------------------------------------------------

enum BltUniform { BLT_MIXED, BLT_OPAQUE, BLT_CLEAR };

// These formats store a 4-bit alpha per pixel in the first 8 bytes, not two endpoints with
// indices.
bool BltIsExplicit(uint32_t format) {
    return format == GR_FORMAT_DXT2 || format == GR_FORMAT_DXT3;
}
// The stored colours are already multiplied by alpha, so a blend has to add them without weighting
// them again.
bool BltIsPremultiplied(uint32_t format) {
    return format == GR_FORMAT_DXT2 || format == GR_FORMAT_DXT4;
}

// Classifies a block from its stored bits, without decoding it. BLT_MIXED is the fallback answer:
// it only sends the block down the slower per-pixel path.
BltUniform BltSourceUniform(const uint8_t* s, uint32_t format) {
    if (format == GR_FORMAT_DXT1) {
        // The endpoint order selects the DXT1 mode: first above second means four colours and no
        // transparent index.
        if (ImgBltRead16(s) > ImgBltRead16(s + 2))
            return BLT_OPAQUE;
        // Sixteen 2-bit indices of 3 fill the word with ones. A three-colour block that happens
        // not to use index 3 still counts as mixed.
        return ImgBltRead32(s + 4) == 0xFFFFFFFFu ? BLT_CLEAR : BLT_MIXED;
    }
    if (BltIsExplicit(format)) {
        uint64_t bits;
        memcpy(&bits, s, 8);
        return bits == ~uint64_t(0) ? BLT_OPAQUE : bits ? BLT_MIXED : BLT_CLEAR;
    }
    // A uniform alpha between the two ends, such as 60, still needs real blending and so counts as
    // mixed.
    const int uniform = ImgBltDxtInterpUniform(s);
    return uniform == 255 ? BLT_OPAQUE : uniform == 0 ? BLT_CLEAR : BLT_MIXED;
}

// Handles the copy and skip cases; false when the block must be blended.
template <uint32_t DestFormat, uint32_t SourceFormat, uint32_t Flags>
bool BltBlendShortcut(uint8_t* d, const uint8_t* s) {
    const uint32_t destBytes = ImgFmtGetBlockBytes(DestFormat);
    // True here only ever means skip. An opaque source block is not copied, since that would
    // overwrite the transparent pixels the destination has to keep.
    if (DestFormat == GR_FORMAT_DXT1 && SourceFormat == GR_FORMAT_DXT1 && Flags == BLT_BLEND_KEEP_ALPHA) {
        // Only a three-colour block has transparent pixels (index 3); one
        // that is transparent everywhere changes nothing.
        return ImgBltRead16(s) <= ImgBltRead16(s + 2) && ImgBltRead32(s + 4) == 0xFFFFFFFFu;
    }
    switch (BltSourceUniform(s, SourceFormat)) {
        case BLT_CLEAR:
            return true;
        case BLT_MIXED:
            return false;
        case BLT_OPAQUE:
            break;
    }
    // An alpha half of all 255 is already the larger alpha everywhere, so copying it matches the
    // per-pixel maximum. Both blocks must start with an alpha half of the same layout, as in DXT5
    // onto DXT5, the one pair registered with this flag.
    if (Flags == BLT_BLEND_KEEP_RGB) {
        memcpy(d, s, 8);  // the source's alpha half over the kept colour half
        return true;
    }
    if (DestFormat == GR_FORMAT_DXT1 && SourceFormat != GR_FORMAT_DXT1) {
        // Only the colour half moves; under the preserve-alpha flag only onto
        // an opaque destination block.
        if (Flags == BLT_BLEND_KEEP_ALPHA && !(ImgBltRead16(d) > ImgBltRead16(d + 2)))
            return false;
        memcpy(d, s + 8, 8);
        return true;
    }
    // A whole-block copy would also replace the destination's alpha, so
    // under the preserve-alpha flag an opaque block is blended like any other.
    if (Flags == BLT_BLEND_KEEP_ALPHA)
        return false;
    // The pairs that get here have equal block sizes and layouts. DXT2 may go into DXT3 whole
    // because at alpha 255 premultiplied and straight colours are the same.
    memcpy(d, s, destBytes);
    return true;
}

// Blends one block in place when the shortcut declines it. It is not told the rectangle's size, so
// in an edge block all 16 pixels are blended, unlike in BltBlendOntoBlocks.
template <uint32_t DestFormat, uint32_t SourceFormat, uint32_t Flags>
void BltBlendBlock(uint8_t* d, const uint8_t* s) {
    if (BltBlendShortcut<DestFormat, SourceFormat, Flags>(d, s))
        return;
    uint32_t alphaEnc, colorMode;
    ImgDxtGetCodecParams(SourceFormat, &alphaEnc, &colorMode);
    uint32_t sourcePixels[16];
    // Only alphaEnc is taken from the format's parameters. The premultiplied branch below adds
    // source colours unweighted, so colours divided by alpha would come out too bright there.
    ImgDxtDecodeBlock(sourcePixels, s, alphaEnc, IMG_DXT_COLOR_PLAIN);  // premultiplied colours as stored
    uint32_t pixels[16];
    ImgBltDxtDecodePair(pixels, d, DestFormat);
    // Index 3 of a DXT1 source is transparent in the three-colour mode only.
    const bool sourceHasClear = SourceFormat == GR_FORMAT_DXT1 && ImgBltRead16(s) <= ImgBltRead16(s + 2);
    // Bytes 4 to 7 are the indices only in a DXT1 block. For 16-byte sources they belong to the
    // alpha half and the value goes unused.
    const uint32_t sourceIndices = ImgBltRead32(s + 4);
    for (int i = 0; i < 16; ++i) {
        const uint32_t sp = sourcePixels[i];
        uint32_t& dp = pixels[i];
        if (SourceFormat == GR_FORMAT_DXT1) {
            // Pixel i has its index in bits 2i and 2i + 1: in 0x0000000C only pixel 1 has index 3.
            // Such a pixel keeps the decoded destination.
            if (sourceHasClear && ((sourceIndices >> (2 * i)) & 3) == 3)
                continue;
            dp = Flags == BLT_BLEND_KEEP_ALPHA ? (sp & 0xFFFFFF) | (dp & 0xFF000000u) : sp | 0xFF000000u;
            continue;
        }
        const uint32_t as = ImgPixA(sp), ad = ImgPixA(dp);
        if (Flags == BLT_BLEND_KEEP_RGB) {
            dp = (dp & 0xFFFFFF) | ImgBltMax(as, ad) << 24;
            continue;
        }
        // A 4-bit alpha n decodes to 17n, so the division returns n exactly: 136 gives 8. An 8-bit
        // alpha is rounded to the 16 levels instead: 8 gives weight 0 and 9 gives 1.
        const uint32_t w = BltIsExplicit(SourceFormat) ? as / 17 : ImgBltBlendWeight(as);
        const uint32_t alpha = BltBlendAlpha(Flags, as, ad);
        if (BltIsPremultiplied(SourceFormat)) {
            uint32_t out = alpha << 24;
            for (uint32_t shift = 0; shift < 24; shift += 8) {
                // With w = 8, a stored 200 over a destination 255 gives 200 + 119 = 319. Without
                // the clamp the extra bit would carry into the next channel.
                const uint32_t c = ((sp >> shift) & 0xFF) + g_alphaBlendTable[15 - w][(dp >> shift) & 0xFF];
                out |= (c > 255 ? 255 : c) << shift;
            }
            dp = out;
        } else {
            dp = ImgBltBlendRgb(w, sp, dp, alpha);
        }
    }
    ImgBltDxtEncodeStore(d, pixels, DestFormat, ImgFmtGetBlockBytes(DestFormat) / 4);
}

// Block sizes are passed for each side because they can differ: an 8-byte DXT1 destination may
// take 16-byte source blocks.
template <uint32_t DestFormat, uint32_t SourceFormat, uint32_t Flags>
void BltBlendDxt(uint8_t* dest, const uint32_t*, const uint8_t*, ptrdiff_t destPitch, const uint8_t* source,
                 const uint32_t*, ptrdiff_t sourcePitch, Coord2u dims) {
    ImgBltDxtForBlocks(dest, destPitch, ImgFmtGetBlockBytes(DestFormat), source, sourcePitch,
                       ImgFmtGetBlockBytes(SourceFormat), dims,
                       BltBlendBlock<DestFormat, SourceFormat, Flags>);
}

// There is no kernel here for BLT_BLEND_KEEP_RGB: BltBlendOntoBlocks does not look at that flag
// and would change the colours.
template <uint32_t DestFormat>
void BltAddOntoBlocks(ImgBltAddFn add) {
    add(DestFormat, GR_FORMAT_A8R8G8B8, GR_BLT_BLEND,
        BltBlendOntoBlocks<DestFormat, ImgPixA8R8G8B8, GR_BLT_BLEND>);
    add(DestFormat, GR_FORMAT_A8R8G8B8, BLT_BLEND_KEEP_ALPHA,
        BltBlendOntoBlocks<DestFormat, ImgPixA8R8G8B8, BLT_BLEND_KEEP_ALPHA>);
}

}  // namespace

// Each key is repeated as the kernel's template arguments and nothing ties the two together. A
// mismatch would still compile and read blocks in the wrong layout.
void ImgBltAddBlendDxtKernels(ImgBltAddFn add) {
    BltAddOntoBlocks<GR_FORMAT_DXT1>(add);
    BltAddOntoBlocks<GR_FORMAT_DXT2>(add);
    BltAddOntoBlocks<GR_FORMAT_DXT3>(add);
    BltAddOntoBlocks<GR_FORMAT_DXT4>(add);
    BltAddOntoBlocks<GR_FORMAT_DXT5>(add);
    BltAddOntoBlocks<GR_FORMAT_DXTA>(add);
    BltAddOntoBlocks<GR_FORMAT_DXTL>(add);
    add(GR_FORMAT_DXT5, GR_FORMAT_A4R4G4B4, GR_BLT_BLEND,
        BltBlendOntoBlocks<GR_FORMAT_DXT5, ImgPixA4R4G4B4, GR_BLT_BLEND>);

    constexpr uint32_t B = GR_BLT_BLEND;
    constexpr uint32_t BA = BLT_BLEND_KEEP_ALPHA;
    add(GR_FORMAT_DXT1, GR_FORMAT_DXT1, B, BltBlendDxt<GR_FORMAT_DXT1, GR_FORMAT_DXT1, B>);
    add(GR_FORMAT_DXT1, GR_FORMAT_DXT1, BA, BltBlendDxt<GR_FORMAT_DXT1, GR_FORMAT_DXT1, BA>);
    add(GR_FORMAT_DXT2, GR_FORMAT_DXT2, B, BltBlendDxt<GR_FORMAT_DXT2, GR_FORMAT_DXT2, B>);
    add(GR_FORMAT_DXT2, GR_FORMAT_DXT2, BA, BltBlendDxt<GR_FORMAT_DXT2, GR_FORMAT_DXT2, BA>);
    add(GR_FORMAT_DXT3, GR_FORMAT_DXT3, B, BltBlendDxt<GR_FORMAT_DXT3, GR_FORMAT_DXT3, B>);
    add(GR_FORMAT_DXT3, GR_FORMAT_DXT3, BA, BltBlendDxt<GR_FORMAT_DXT3, GR_FORMAT_DXT3, BA>);
    add(GR_FORMAT_DXT4, GR_FORMAT_DXT4, B, BltBlendDxt<GR_FORMAT_DXT4, GR_FORMAT_DXT4, B>);
    add(GR_FORMAT_DXT4, GR_FORMAT_DXT4, BA, BltBlendDxt<GR_FORMAT_DXT4, GR_FORMAT_DXT4, BA>);
    add(GR_FORMAT_DXT5, GR_FORMAT_DXT5, B, BltBlendDxt<GR_FORMAT_DXT5, GR_FORMAT_DXT5, B>);
    add(GR_FORMAT_DXT5, GR_FORMAT_DXT5, BA, BltBlendDxt<GR_FORMAT_DXT5, GR_FORMAT_DXT5, BA>);
    add(GR_FORMAT_DXT5, GR_FORMAT_DXT5, BLT_BLEND_KEEP_RGB,
        BltBlendDxt<GR_FORMAT_DXT5, GR_FORMAT_DXT5, BLT_BLEND_KEEP_RGB>);
    add(GR_FORMAT_DXT3, GR_FORMAT_DXT2, B, BltBlendDxt<GR_FORMAT_DXT3, GR_FORMAT_DXT2, B>);
    add(GR_FORMAT_DXT3, GR_FORMAT_DXT2, BA, BltBlendDxt<GR_FORMAT_DXT3, GR_FORMAT_DXT2, BA>);
    add(GR_FORMAT_DXT1, GR_FORMAT_DXT2, B, BltBlendDxt<GR_FORMAT_DXT1, GR_FORMAT_DXT2, B>);
    add(GR_FORMAT_DXT1, GR_FORMAT_DXT3, B, BltBlendDxt<GR_FORMAT_DXT1, GR_FORMAT_DXT3, B>);
    add(GR_FORMAT_DXT1, GR_FORMAT_DXT5, BA, BltBlendDxt<GR_FORMAT_DXT1, GR_FORMAT_DXT5, BA>);
}
