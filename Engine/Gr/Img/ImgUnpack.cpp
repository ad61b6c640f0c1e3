// Alpha unpacking of A8R8G8B8 and DXT5 levels, and DXT5 alpha sampling.
#include "Engine/Gr/Img/ImgUnpack.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Gr/Img/ImgCalc.h"
#include "Engine/Gr/Img/ImgDxt.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <cmath>
#include <cstring>

namespace {

// The lower half saturates: 127 gives 254, and 128 and above give 255. The upper half tops out at
// 254, since 255 becomes 2 * 127.
uint32_t UnpackValue(uint32_t a, bool lowerHalf) {
    if (lowerHalf)
        return a < 128 ? 2 * a : 255;
    return a >= 128 ? 2 * (a - 128) : 0;
}

void UnpackArgb(uint8_t* bits, Coord2u dims, bool lowerHalf) {
    const size_t count = size_t(dims.x) * dims.y;
    for (size_t i = 0; i < count; ++i)
        bits[4 * i + 3] = uint8_t(UnpackValue(bits[4 * i + 3], lowerHalf));
}

// Sizes round up to whole blocks, so a 5 x 1 level has two. Only the first 8 bytes of a 16-byte
// block, its alpha half, are rewritten; the colour half stays. Encoding again is lossy, because
// the 16 new alphas must fit between two new end points.
void UnpackDxt5(uint8_t* bits, Coord2u dims, bool lowerHalf) {
    const size_t blocks = size_t((dims.x + 3) / 4) * ((dims.y + 3) / 4);
    for (size_t b = 0; b < blocks; ++b) {
        uint8_t* half = bits + 16 * b;
        if (!half[0])
            continue;  // the first end point 0 marks a block left as it is
        uint32_t pixels[16] = {};
        ImgDxtDecodeInterpAlpha(pixels, half);
        for (uint32_t& p : pixels)
            p = UnpackValue(p >> 24, lowerHalf) << 24;
        uint32_t encoded[2];
        ImgDxtEncodeInterpAlpha(encoded, pixels);
        memcpy(half, encoded, 8);
    }
}

}  // namespace

// The format is checked before any level is touched, so an unsupported one changes no pixels.
void ImgUnpackAlpha(ImgLevelTable bits, uint32_t format, Coord2u dims, uint32_t levels, uint32_t lowerHalf) {
    void (*unpack)(uint8_t*, Coord2u, bool) = nullptr;
    if (format == GR_FORMAT_A8R8G8B8)
        unpack = UnpackArgb;
    else if (format == GR_FORMAT_DXT5)
        unpack = UnpackDxt5;
    ASSERT(unpack);
    for (uint32_t level = 0; level < levels; ++level)
        unpack(bits[level], ImgCalcLevelDims(dims, level), lowerHalf != 0);
}

// Takes the nearest pixel at or below the coordinate, without filtering. Scaling by the side less
// one keeps u = 1 on the last column, inside the level.
uint32_t ImgSampleAlpha(const void* bits, uint32_t format, Coord2u dims, float u, float v) {
    ASSERT(bits);
    ASSERT(format == GR_FORMAT_DXT5);
    ASSERT(dims.x && dims.y);
    ASSERT(u >= 0 && u <= 1 && v >= 0 && v <= 1);
    const float fx = u * float(dims.x - 1);
    const float fy = v * float(dims.y - 1);
    const uint32_t x = uint32_t(std::floor(fx));
    const uint32_t y = uint32_t(std::floor(fy));
    // Rows of whole blocks: a width that is not a multiple of 4 still has a
    // block for its last columns.
    const size_t blocksPerRow = (dims.x + 3) / 4;
    const auto* half = static_cast<const uint8_t*>(bits) + 16 * (size_t(y / 4) * blocksPerRow + x / 4);
    uint32_t table[8];
    // The order of the end points selects the table: first greater than second gives six blended
    // values, otherwise four plus the constants 0 and 255.
    ImgDxtInterpAlphaTable(table, half[0], half[1]);
    uint8_t indices[16];
    ImgDxtInterpAlphaIndices(indices, half);
    return table[indices[(y % 4) * 4 + x % 4]];
}
