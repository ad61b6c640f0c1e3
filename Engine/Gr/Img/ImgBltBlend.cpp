// Blend kernels onto uncompressed destinations: same-format blends and
// A8R8G8B8 sources over every uncompressed format, and A8R8G8B8 writes of
// the alpha or the colours alone. Each pixel is widened to
// A8R8G8B8, blended in 16 levels of source alpha with the larger alpha kept,
// and narrowed back.
#include "Engine/Gr/Img/ImgBltBlendUtil.h"
#include "Engine/Gr/Img/ImgBltFamily.h"

namespace {

template <class D, class S>
void BltBlend(uint8_t* dest, const uint32_t* destPalette, const uint8_t* destLookup, ptrdiff_t destPitch,
              const uint8_t* source, const uint32_t* sourcePalette, ptrdiff_t sourcePitch, Coord2u dims) {
    const uint32_t width = dims.x;
    ImgBltForRows(dest, destPitch, source, sourcePitch, dims.y, [=](uint8_t* d, const uint8_t* s) {
        for (size_t x = 0; x < width; ++x) {
            uint8_t* at = d + x * D::kBytes;
            D::Write(at, ImgBltBlendOver(S::Read(s + x * S::kBytes, sourcePalette), D::Read(at, destPalette)),
                     destLookup);
        }
    });
}

// 32-bit words whose top byte acts as alpha (X8R8G8B8 included).
void BltBlendWords(uint8_t* dest, const uint32_t*, const uint8_t*, ptrdiff_t destPitch, const uint8_t* source,
                   const uint32_t*, ptrdiff_t sourcePitch, Coord2u dims) {
    const uint32_t width = dims.x;
    ImgBltForRows(dest, destPitch, source, sourcePitch, dims.y, [=](uint8_t* d, const uint8_t* s) {
        for (size_t x = 0; x < width; ++x)
            ImgPixStore32(d + 4 * x, ImgBltBlendOver(ImgPixLoad32(s + 4 * x), ImgPixLoad32(d + 4 * x)));
    });
}

// One-bit alpha: the source pixel where its alpha bit is set.
void BltBlend1555(uint8_t* dest, const uint32_t*, const uint8_t*, ptrdiff_t destPitch, const uint8_t* source,
                  const uint32_t*, ptrdiff_t sourcePitch, Coord2u dims) {
    const uint32_t width = dims.x;
    ImgBltForRows(dest, destPitch, source, sourcePitch, dims.y, [=](uint8_t* d, const uint8_t* s) {
        for (size_t x = 0; x < width; ++x) {
            if (s[2 * x + 1] & 0x80) {
                d[2 * x] = s[2 * x];
                d[2 * x + 1] = s[2 * x + 1];
            }
        }
    });
}

// Palette entries: the source's where it is at least half opaque, else the
// destination's, mapped back through the destination palette's lookup.
void BltBlendP8(uint8_t* dest, const uint32_t* destPalette, const uint8_t* destLookup, ptrdiff_t destPitch,
                const uint8_t* source, const uint32_t* sourcePalette, ptrdiff_t sourcePitch, Coord2u dims) {
    const uint32_t width = dims.x;
    ImgBltForRows(dest, destPitch, source, sourcePitch, dims.y, [=](uint8_t* d, const uint8_t* s) {
        for (size_t x = 0; x < width; ++x) {
            const uint32_t sourceColor = sourcePalette[s[x]];
            const uint32_t color = ImgPixA(sourceColor) >= 128 ? sourceColor : destPalette[d[x]];
            d[x] = ImgPixPaletteIndex(color, destLookup);
        }
    });
}

// A8R8G8B8 onto itself writing one part: the alpha alone (the colours
// kept), the colours alone (the alpha kept), the colours blended by the
// source's alpha with the alpha kept, or the larger alpha with the colours
// kept (the alpha part of a blend).
template <uint32_t Flags>
void BltArgbPart(uint8_t* dest, const uint32_t*, const uint8_t*, ptrdiff_t destPitch, const uint8_t* source,
                 const uint32_t*, ptrdiff_t sourcePitch, Coord2u dims) {
    const uint32_t width = dims.x;
    ImgBltForRows(dest, destPitch, source, sourcePitch, dims.y, [=](uint8_t* d, const uint8_t* s) {
        for (size_t x = 0; x < width; ++x) {
            const uint32_t sp = ImgPixLoad32(s + 4 * x), dp = ImgPixLoad32(d + 4 * x);
            uint32_t out;
            if constexpr (Flags == GR_BLT_PRESERVE_DEST_RGB)
                out = (dp & 0x00FFFFFFu) | (sp & 0xFF000000u);
            else if constexpr (Flags == GR_BLT_PRESERVE_DEST_ALPHA)
                out = (sp & 0x00FFFFFFu) | (dp & 0xFF000000u);
            else if constexpr (Flags == (GR_BLT_BLEND | GR_BLT_PRESERVE_DEST_ALPHA))
                out = ImgBltBlendRgb(ImgBltBlendWeight(ImgPixA(sp)), sp, dp, ImgPixA(dp));
            else
                out = (dp & 0x00FFFFFFu) | (ImgBltMax(ImgPixA(sp), ImgPixA(dp)) << 24);
            ImgPixStore32(d + 4 * x, out);
        }
    });
}

}  // namespace

void ImgBltAddBlendKernels(ImgBltAddFn add) {
    constexpr uint32_t ARGB = GR_FORMAT_A8R8G8B8;
    constexpr uint32_t B = GR_BLT_BLEND;
    add(ARGB, ARGB, B, BltBlendWords);
    add(ARGB, ARGB, GR_BLT_PRESERVE_DEST_RGB, BltArgbPart<GR_BLT_PRESERVE_DEST_RGB>);
    add(ARGB, ARGB, GR_BLT_PRESERVE_DEST_ALPHA, BltArgbPart<GR_BLT_PRESERVE_DEST_ALPHA>);
    add(ARGB, ARGB, B | GR_BLT_PRESERVE_DEST_ALPHA, BltArgbPart<B | GR_BLT_PRESERVE_DEST_ALPHA>);
    add(ARGB, ARGB, B | GR_BLT_PRESERVE_DEST_RGB, BltArgbPart<B | GR_BLT_PRESERVE_DEST_RGB>);
    add(GR_FORMAT_X8R8G8B8, GR_FORMAT_X8R8G8B8, B, BltBlendWords);
    add(GR_FORMAT_A4R4G4B4, GR_FORMAT_A4R4G4B4, B, BltBlend<ImgPixA4R4G4B4, ImgPixA4R4G4B4>);
    add(GR_FORMAT_A1R5G5B5, GR_FORMAT_A1R5G5B5, B, BltBlend1555);
    add(GR_FORMAT_A8L8, GR_FORMAT_A8L8, B, BltBlend<ImgPixA8L8, ImgPixA8L8>);
    add(GR_FORMAT_A4L4, GR_FORMAT_A4L4, B, BltBlend<ImgPixA4L4, ImgPixA4L4>);
    add(GR_FORMAT_I8, GR_FORMAT_I8, B, BltBlend<ImgPixI8, ImgPixI8>);
    add(GR_FORMAT_A8, GR_FORMAT_A8, B, BltBlend<ImgPixA8, ImgPixA8>);
    add(GR_FORMAT_P8, GR_FORMAT_P8, B, BltBlendP8);

    // The X8R8G8B8 destination keeps the larger top byte, as the same-format
    // blend does.
    add(GR_FORMAT_X8R8G8B8, ARGB, B, BltBlendWords);
    add(GR_FORMAT_A4R4G4B4, ARGB, B, BltBlend<ImgPixA4R4G4B4, ImgPixA8R8G8B8>);
    add(GR_FORMAT_A1R5G5B5, ARGB, B, BltBlend<ImgPixA1R5G5B5, ImgPixA8R8G8B8>);
    add(GR_FORMAT_R8G8B8, ARGB, B, BltBlend<ImgPixR8G8B8, ImgPixA8R8G8B8>);
    add(GR_FORMAT_R5G6B5, ARGB, B, BltBlend<ImgPixR5G6B5, ImgPixA8R8G8B8>);
    add(GR_FORMAT_X1R5G5B5, ARGB, B, BltBlend<ImgPixX1R5G5B5, ImgPixA8R8G8B8>);
    add(GR_FORMAT_A8L8, ARGB, B, BltBlend<ImgPixA8L8, ImgPixA8R8G8B8>);
    add(GR_FORMAT_A4L4, ARGB, B, BltBlend<ImgPixA4L4, ImgPixA8R8G8B8>);
    add(GR_FORMAT_I8, ARGB, B, BltBlend<ImgPixI8, ImgPixA8R8G8B8>);
    add(GR_FORMAT_L8, ARGB, B, BltBlend<ImgPixL8, ImgPixA8R8G8B8>);
    add(GR_FORMAT_A8, ARGB, B, BltBlend<ImgPixA8, ImgPixA8R8G8B8>);
    add(GR_FORMAT_P8, ARGB, B, BltBlend<ImgPixP8, ImgPixA8R8G8B8>);
}
