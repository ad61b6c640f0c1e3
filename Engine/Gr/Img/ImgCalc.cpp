// Mip level counts, sizes and pitches.
#include "Engine/Gr/Img/ImgCalc.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Math.h"
#include "Engine/Gr/Img/ImgFmt.h"

namespace {

// MathNextMultiplePow2 in 64 bits.
uint64_t CalcRoundUp(uint64_t value, uint32_t multiple) {
    ASSERT(multiple);
    ASSERT(MathIsPow2(multiple));
    // The mask is widened to 64 bits before it is inverted; a 32-bit mask would clear the upper
    // half of value. With 5 and 4: (5 + 3) & ~3 = 8.
    return (value + multiple - 1) & ~uint64_t(multiple - 1);
}

}  // namespace

uint32_t ImgCalcLevelCount(Coord2u dims) {
    ASSERT(dims.x);
    ASSERT(dims.y);
    const uint32_t m = dims.x > dims.y ? dims.x : dims.y;
    const uint32_t h = MathHighBitPos(m);
    // 256 has its high bit at 8, giving 9 levels. 6 has it at 2 and bit 1 set, giving 4 levels: 6,
    // 3, 1, 1.
    uint32_t count = h + 1;
    // Round m to the nearer power of two; 1.5 times a power of two rounds up.
    if (!MathIsPow2(m) && h > 0 && (m & (1u << (h - 1))))
        ++count;
    return count;
}

uint64_t ImgCalcLevelSize(uint32_t bitCount, Coord2u blockSize, Coord2u dims, uint32_t level) {
    const uint64_t w = CalcRoundUp(ImgCalcLevelDim(dims.x, level), blockSize.x);
    const uint64_t h = CalcRoundUp(ImgCalcLevelDim(dims.y, level), blockSize.y);
    // Multiply before dividing: a 4 x 4 block at 4 bits per pixel is 16 * 4 / 8 = 8 bytes.
    return w * h * bitCount / 8;
}

uint64_t ImgCalcFormatLevelSize(uint32_t format, Coord2u dims, uint32_t level) {
    return ImgCalcLevelSize(ImgFmtGetBitCount(format), ImgFmtGetBlockDims(format), dims, level);
}

void ImgCalcLevelPitches(uint32_t format, uint32_t width, uint32_t levels, uint32_t pitches[]) {
    const uint32_t bitCount = ImgFmtGetBitCount(format);
    const Coord2u block = ImgFmtGetBlockDims(format);
    for (uint32_t i = 0; i < levels; ++i) {
        const uint64_t w = CalcRoundUp(ImgCalcLevelDim(width, i), block.x);
        // Width 10 in 4 x 4 blocks at 4 bits is 12 * 4 * 4 / 8 = 24 bytes.
        pitches[i] = uint32_t(w * block.y * bitCount / 8);
    }
}
