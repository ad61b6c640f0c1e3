// Pixel format tables and queries.
#include "Engine/Gr/Img/ImgFmt.h"

#include "Base/Rtl/Assert.h"

namespace {

struct FormatInfo {
    const char16_t* name;
    uint32_t bitCount;
    uint32_t alphaBits;
    uint32_t flags;
    uint8_t widths[4];  // blue, green, red, alpha, from bit 0 upward
};

const FormatInfo s_formats[GR_FORMATS] = {
    {u"ARGB 8888", 32, 8, 0xB2, {8, 8, 8, 8}},
    {u"XRGB 8888", 32, 0, 0x12, {8, 8, 8, 0}},
    {u"ARGB 4444", 16, 4, 0xB2, {4, 4, 4, 4}},
    {u"ARGB 1555", 16, 1, 0x72, {5, 5, 5, 1}},
    {u"RGB 888", 24, 0, 0x12, {8, 8, 8, 0}},
    {u"RGB 565", 16, 0, 0x12, {5, 6, 5, 0}},
    {u"RGB 555", 16, 0, 0x12, {5, 5, 5, 0}},
    {u"R 32F", 32, 0, 0x100, {0, 0, 32, 0}},
    {u"AL 88", 16, 8, 0x1A4, {0, 0, 8, 8}},
    {u"AL 44", 8, 4, 0x1A4, {0, 0, 4, 4}},
    {u"AL 8", 8, 8, 0x1A4, {0, 0, 8, 0}},
    {u"L 8", 8, 0, 0x104, {0, 0, 8, 0}},
    {u"A 8", 8, 8, 0xA2, {0, 0, 0, 8}},
    {u"P 8", 8, 1, 0x78, {0, 0, 0, 0}},
    {u"VU 88", 16, 0, 0x400, {0, 0, 0, 0}},
    {u"DXT1", 4, 1, 0x71, {0, 0, 0, 0}},
    {u"DXT2", 8, 4, 0xB1, {0, 0, 0, 0}},
    {u"DXT3", 8, 4, 0xB1, {0, 0, 0, 0}},
    {u"DXT4", 8, 4, 0xB1, {0, 0, 0, 0}},
    {u"DXT5", 8, 4, 0xB1, {0, 0, 0, 0}},
    {u"DXTA", 4, 4, 0xA1, {0, 0, 0, 0}},
    {u"DXTL", 8, 0, 0x11, {0, 0, 0, 0}},
    {u"DXTN", 8, 0, 0x201, {0, 0, 0, 0}},
    {u"INTZ", 32, 0, 0x100, {24, 8, 0, 0}},
    {u"ABGR 8888", 32, 8, 0x8B2, {8, 8, 8, 8}},
    {u"BGR 888", 24, 0, 0x812, {8, 8, 8, 0}},
    {u"UV 88", 16, 0, 0x400, {8, 8, 0, 0}},
};

const FormatInfo& FmtInfo(uint32_t format) {
    ASSERT(format < GR_FORMATS);
    return s_formats[format];
}

// A run of `width` ones shifted left by `shift`; widths of 32 or more give no
// mask and the shift is taken modulo 32, as the file headers expect.
uint32_t FmtMask(uint32_t width, uint32_t shift) {
    if (width >= 32)
        return 0;
    return ((1u << width) - 1) << (shift & 31);
}

}  // namespace

uint32_t ImgFmtClassify(uint32_t format) {
    return FmtInfo(format).flags;
}

uint32_t ImgFmtGetBitCount(uint32_t format) {
    return FmtInfo(format).bitCount;
}

uint32_t ImgFmtGetAlphaBitCount(uint32_t format) {
    return FmtInfo(format).alphaBits;
}

Coord2u ImgFmtGetBlockDims(uint32_t format) {
    if (FmtInfo(format).flags & IMG_FMT_COMPRESSED)
        return {DXT_BLOCK_CX, DXT_BLOCK_CY};
    return {1, 1};
}

const char16_t* ImgFmtGetName(uint32_t format) {
    return FmtInfo(format).name;
}

void ImgFmtGetMasks(uint32_t format, ImgFmtMasks* masks) {
    const FormatInfo& info = FmtInfo(format);
    if (format == GR_FORMAT_I8) {
        *masks = {0, 0, 0xFF, 0xFF};
        return;
    }
    if (format == GR_FORMAT_V8U8) {
        *masks = {0, 0xFF00, 0xFF, 0};
        return;
    }
    // Fields from bit 0 upward: blue, green, red, alpha; a swapped format has
    // red in the lowest field. The masks are reported in field order, which is
    // how the file headers describe the swapped formats' unswapped twins.
    const bool swap = (info.flags & IMG_FMT_SWAP_RB) != 0;
    const uint32_t widths[4] = {info.widths[swap ? 2 : 0], info.widths[1], info.widths[swap ? 0 : 2],
                                info.widths[3]};
    uint32_t out[4];
    uint32_t shift = 0;
    for (int i = 0; i < 4; ++i) {
        out[i] = FmtMask(widths[i], shift);
        shift += widths[i];
    }
    *masks = {out[0], out[1], out[2], out[3]};
}

uint32_t ImgFmtFindByMasks(const ImgFmtMasks& masks, bool luminance) {
    const uint32_t wanted = luminance ? IMG_FMT_PACKED_LUMINANCE : IMG_FMT_PACKED_COLOR;
    for (uint32_t format = 0; format < GR_FORMATS; ++format) {
        if (!(s_formats[format].flags & wanted))
            continue;
        ImgFmtMasks m;
        ImgFmtGetMasks(format, &m);
        if (m.blue == masks.blue && m.green == masks.green && m.red == masks.red && m.alpha == masks.alpha)
            return format;
    }
    return GR_FORMATS;
}
