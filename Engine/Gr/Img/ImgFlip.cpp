// Level flips: pixel swaps for uncompressed formats, block swaps with index
// field mirroring for block formats, and the buffered fallback.
#include "Engine/Gr/Img/ImgFlip.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Mem.h"
#include "Engine/Gr/Img/ImgBlt.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <algorithm>
#include <cstring>

namespace {

// Block layouts: which halves a block has and where.
enum FlipKind : uint32_t {
    FLIP_DXT1 = 0,      // colour half
    FLIP_EXPLICIT = 1,  // explicit alpha half, colour half
    FLIP_INTERP = 2,    // interpolated alpha half, colour half
    FLIP_DXTA = 3,      // interpolated alpha half
};

FlipKind FlipBlockKind(uint32_t format) {
    switch (format) {
        case GR_FORMAT_DXT1:
            return FLIP_DXT1;
        case GR_FORMAT_DXT2:
        case GR_FORMAT_DXT3:
            return FLIP_EXPLICIT;
        case GR_FORMAT_DXT4:
        case GR_FORMAT_DXT5:
        case GR_FORMAT_DXTL:
        case GR_FORMAT_DXTN:
            return FLIP_INTERP;  // DXTN shares the DXT5 block layout
        case GR_FORMAT_DXTA:
            return FLIP_DXTA;
        default:
            FATAL("No valid case for switch variable 'format'");
    }
}

// Moves 16 fields of `width` bits held in `bytes` bytes at p: the field of
// pixel i goes to pixel map[i].
void FlipFields(uint8_t* p, uint32_t bytes, uint32_t width, const uint8_t map[16]) {
    uint64_t in = 0, out = 0;
    memcpy(&in, p, bytes);
    const uint64_t mask = (uint64_t(1) << width) - 1;
    for (uint32_t i = 0; i < 16; ++i)
        out |= ((in >> (width * i)) & mask) << (width * map[i]);
    memcpy(p, &out, bytes);
}

void FlipBlockFields(uint8_t* block, FlipKind kind, const uint8_t map[16]) {
    switch (kind) {
        case FLIP_DXT1:
            FlipFields(block + 4, 4, 2, map);
            break;
        case FLIP_EXPLICIT:
            FlipFields(block, 8, 4, map);
            FlipFields(block + 12, 4, 2, map);
            break;
        case FLIP_INTERP:
            FlipFields(block + 2, 6, 3, map);
            FlipFields(block + 12, 4, 2, map);
            break;
        case FLIP_DXTA:
            FlipFields(block + 2, 6, 3, map);
            break;
    }
}

// The pixel map of a whole block mirrored.
void FlipBlockMap(uint8_t map[16], uint32_t flipX, uint32_t flipY) {
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x)
            map[4 * y + x] = uint8_t(4 * (flipY ? 3 - y : y) + (flipX ? 3 - x : x));
}

// Swaps every unit (pixel or block) at (j, r) with its mirror image, mirroring
// each moved unit with `mirror` (which may be null). Units are `unit` bytes,
// rows `pitch` bytes apart.
template <class Mirror>
void FlipUnits(uint8_t* bits, uint32_t columns, uint32_t rows, uint32_t pitch, uint32_t unit, uint32_t flipX,
               uint32_t flipY, Mirror mirror) {
    uint8_t temp[16];
    for (uint32_t r = 0; r < rows; ++r) {
        const uint32_t tr = flipY ? rows - 1 - r : r;
        for (uint32_t j = 0; j < columns; ++j) {
            const uint32_t tj = flipX ? columns - 1 - j : j;
            const uint64_t here = uint64_t(r) * columns + j, there = uint64_t(tr) * columns + tj;
            if (there < here)
                continue;  // done from the other side
            uint8_t* a = bits + size_t(r) * pitch + size_t(j) * unit;
            uint8_t* b = bits + size_t(tr) * pitch + size_t(tj) * unit;
            if (a != b) {
                memcpy(temp, a, unit);
                memcpy(a, b, unit);
                memcpy(b, temp, unit);
                mirror(b);
            }
            mirror(a);
        }
    }
}

void FlipLevel(uint8_t* bits, uint32_t format, Coord2u dims, uint32_t pitch, uint32_t flipX, uint32_t flipY) {
    if (ImgFmtClassify(format) & IMG_FMT_COMPRESSED) {
        const FlipKind kind = FlipBlockKind(format);
        uint8_t map[16];
        FlipBlockMap(map, flipX, flipY);
        FlipUnits(bits, dims.x / 4, (dims.y + 3) / 4, pitch, ImgFmtGetBlockBytes(format), flipX, flipY,
                  [&](uint8_t* block) { FlipBlockFields(block, kind, map); });
        return;
    }
    if (!flipX) {
        // Whole rows trade places.
        const size_t rowBytes = size_t(dims.x) * ImgFmtGetBitCount(format) / 8;
        uint8_t temp[256];
        for (uint32_t y = 0; y < dims.y / 2; ++y) {
            uint8_t* a = bits + size_t(y) * pitch;
            uint8_t* b = bits + size_t(dims.y - 1 - y) * pitch;
            for (size_t done = 0; done < rowBytes; done += sizeof(temp)) {
                const size_t n = std::min(sizeof(temp), rowBytes - done);
                memcpy(temp, a + done, n);
                memcpy(a + done, b + done, n);
                memcpy(b + done, temp, n);
            }
        }
        return;
    }
    FlipUnits(bits, dims.x, dims.y, pitch, ImgFmtGetBitCount(format) / 8, flipX, flipY, [](uint8_t*) {});
}

Coord2u FlipHalve(Coord2u dims) {
    return {dims.x > 1 ? dims.x / 2 : 1, dims.y > 1 ? dims.y / 2 : 1};
}

}  // namespace

void ImgFlipSubBlock(uint8_t* block, uint32_t format, Coord2u dims, uint32_t flipX, uint32_t flipY) {
    ASSERT(dims.x);
    ASSERT(dims.y);
    ASSERT(dims.x <= DXT_BLOCK_CX);
    ASSERT(dims.y <= DXT_BLOCK_CY);
    const FlipKind kind = FlipBlockKind(format);
    if (!(flipX && dims.x > 1) && !(flipY && dims.y > 1))
        return;
    uint8_t map[16];
    for (uint32_t y = 0; y < 4; ++y) {
        for (uint32_t x = 0; x < 4; ++x) {
            const bool inside = x < dims.x && y < dims.y;
            const uint32_t tx = inside && flipX ? dims.x - 1 - x : x;
            const uint32_t ty = inside && flipY ? dims.y - 1 - y : y;
            map[4 * y + x] = uint8_t(4 * ty + tx);
        }
    }
    FlipBlockFields(block, kind, map);
}

void ImgFlipImage(uint8_t* const levels[], uint32_t format, uint32_t width, uint32_t height,
                  uint32_t levelCount, uint32_t flipX, uint32_t flipY) {
    if (!flipX && !flipY)
        return;
    ASSERT(format < GR_FORMATS);
    const Coord2u block = ImgFmtGetBlockDims(format);
    const bool compressed = ImgFmtClassify(format) & IMG_FMT_COMPRESSED;
    if (compressed)
        FlipBlockKind(format);  // a block format without a layout stops here
    const uint32_t bits = ImgFmtGetBitCount(format);
    Coord2u dims{width, height};
    uint32_t level = 0;

    // Whole levels.
    for (; level < levelCount; ++level, dims = FlipHalve(dims)) {
        if (dims.x % block.x || (flipY && dims.y % block.y))
            break;
        const uint32_t pitch = (dims.x + block.x - 1) / block.x * block.x * bits * block.y / 8;
        FlipLevel(levels[level], format, dims, pitch, flipX, flipY);
    }
    if (!compressed)
        return;

    // Levels inside one block (up to a whole block, so that 4 x 2 levels under
    // a vertical flip are taken here too).
    for (; level < levelCount && dims.x <= block.x && dims.y <= block.y; ++level, dims = FlipHalve(dims))
        ImgFlipSubBlock(levels[level], format, dims, flipX, flipY);
    if (level >= levelCount)
        return;

    // The rest through A8R8G8B8 pixels.
    auto* buffer = static_cast<uint8_t*>(MEM_ALLOC(size_t(dims.x) * dims.y * 4, 0));
    for (; level < levelCount; ++level, dims = FlipHalve(dims)) {
        uint8_t* argb[1] = {buffer};
        const uint8_t* source[1] = {levels[level]};
        bool ok = ImgBltLevels(argb, nullptr, GR_FORMAT_A8R8G8B8, nullptr, source, nullptr, format, nullptr,
                               dims, 1, 0, nullptr);
        ASSERT(ok);
        FlipLevel(buffer, GR_FORMAT_A8R8G8B8, dims, dims.x * 4, flipX, flipY);
        uint8_t* dest[1] = {levels[level]};
        const uint8_t* flipped[1] = {buffer};
        ok = ImgBltLevels(dest, nullptr, format, nullptr, flipped, nullptr, GR_FORMAT_A8R8G8B8, nullptr, dims,
                          1, 0, nullptr);
        ASSERT(ok);
    }
    MemFree(buffer);
}
