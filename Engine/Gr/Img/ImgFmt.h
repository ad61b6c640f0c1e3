// Pixel formats: the one numbering of pixel layouts shared by the image
// library, the renderer core and the graphics back-ends, with the per-format
// bit counts, block sizes, channel masks, names and class flags.
#pragma once

#include "Engine/Gr/Img/ImgTypes.h"

#include <cstdint>

enum GrFormat : uint32_t {
    GR_FORMAT_A8R8G8B8 = 0,
    GR_FORMAT_X8R8G8B8 = 1,
    GR_FORMAT_A4R4G4B4 = 2,
    GR_FORMAT_A1R5G5B5 = 3,
    GR_FORMAT_R8G8B8 = 4,
    GR_FORMAT_R5G6B5 = 5,
    GR_FORMAT_X1R5G5B5 = 6,
    GR_FORMAT_R32F = 7,
    GR_FORMAT_A8L8 = 8,
    GR_FORMAT_A4L4 = 9,
    GR_FORMAT_I8 = 10,
    GR_FORMAT_L8 = 11,
    GR_FORMAT_A8 = 12,
    GR_FORMAT_P8 = 13,
    GR_FORMAT_V8U8 = 14,
    GR_FORMAT_DXT1 = 15,
    GR_FORMAT_DXT2 = 16,
    GR_FORMAT_DXT3 = 17,
    GR_FORMAT_DXT4 = 18,
    GR_FORMAT_DXT5 = 19,
    GR_FORMAT_DXTA = 20,
    GR_FORMAT_DXTL = 21,
    GR_FORMAT_DXTN = 22,
    GR_FORMAT_DEPTH24_STENCIL8 = 23,
    GR_FORMAT_A8B8G8R8 = 24,
    GR_FORMAT_B8G8R8 = 25,
    GR_FORMAT_G8R8_SIGNED = 26,
    GR_FORMATS = 27,  // the number of formats; also "no format"
};

// Class flags of ImgFmtClassify.
enum : uint32_t {
    IMG_FMT_COMPRESSED = 0x1,
    IMG_FMT_PACKED_COLOR = 0x2,
    IMG_FMT_PACKED_LUMINANCE = 0x4,
    IMG_FMT_PALETTED = 0x8,
    IMG_FMT_COLOR = 0x10,
    IMG_FMT_ALPHA = 0x20,
    IMG_FMT_ALPHA_1BIT = 0x40,
    IMG_FMT_ALPHA_NBIT = 0x80,
    IMG_FMT_LUMINANCE = 0x100,
    IMG_FMT_NORMAL_MAP = 0x200,
    IMG_FMT_SIGNED = 0x400,
    IMG_FMT_SWAP_RB = 0x800,
};

constexpr uint32_t DXT_BLOCK_CX = 4;
constexpr uint32_t DXT_BLOCK_CY = 4;

// Channel bit masks as image file headers give them.
struct ImgFmtMasks {
    uint32_t blue;
    uint32_t green;
    uint32_t red;
    uint32_t alpha;
};

// Every query asserts "format < GR_FORMATS".
uint32_t ImgFmtClassify(uint32_t format);
uint32_t ImgFmtGetBitCount(uint32_t format);
uint32_t ImgFmtGetAlphaBitCount(uint32_t format);
Coord2u ImgFmtGetBlockDims(uint32_t format);
const char16_t* ImgFmtGetName(uint32_t format);
void ImgFmtGetMasks(uint32_t format, ImgFmtMasks* masks);

// The lowest packed colour (or, with luminance, packed luminance) format whose
// masks equal the given ones exactly; GR_FORMATS when there is none.
uint32_t ImgFmtFindByMasks(const ImgFmtMasks& masks, bool luminance);

// Bytes of one block of a block-compressed format (8 or 16).
inline uint32_t ImgFmtGetBlockBytes(uint32_t format) {
    return ImgFmtGetBitCount(format) * DXT_BLOCK_CX * DXT_BLOCK_CY / 8;
}
