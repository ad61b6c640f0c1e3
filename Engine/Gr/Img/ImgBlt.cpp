// The blitter's argument checks, kernel choice and mip-aware level walk.
#include "Engine/Gr/Img/ImgBlt.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Math.h"
#include "Base/Rtl/Mem.h"
#include "Engine/Gr/Img/ImgCalc.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgMip.h"
#include "Engine/Gr/Img/ImgPal.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t BLT_MAX_LEVELS = 33;  // the longest chain of 32-bit sides

// A power of two that is not 0 (the sides of an image).
bool BltIsPow2(uint32_t v) {
    return v && MathIsPow2(v);
}

// Returns false so that a check can log and refuse in one return statement.
bool BltFail(const char* what) {
    LogWrite(LOG_ERROR, "ImgBlt: %s", what);
    return false;
}

// One side of a blit: the format's block geometry and the per-level pitches.
struct BltSide {
    // Sides in pixels, their base-2 logarithms, and the bytes of one block: 4 bits per pixel in 4
    // x 4 blocks gives 4 x 4 x 4 / 8 = 8.
    uint32_t blockW, blockH, logW, logH, bytesPerBlock;
    uint32_t pitches[BLT_MAX_LEVELS];
    // Points either at the caller's array or at this object's own pitches, so a BltSide must not
    // be copied after Init: the copy would still point into the first object. An entry is the byte
    // step from one row of blocks to the next.
    const uint32_t* pitch;

    void Init(uint32_t format, uint32_t width, uint32_t levels, const uint32_t* given) {
        const Coord2u block = ImgFmtGetBlockDims(format);
        blockW = block.x;
        blockH = block.y;
        // The logarithms turn pixel positions into block positions by shifting, which relies on
        // block sides being powers of two, as do the alignment masks in ImgBlt.
        logW = MathHighBitPos(blockW);
        logH = MathHighBitPos(blockH);
        bytesPerBlock = ImgFmtGetBitCount(format) * blockW * blockH / 8;
        pitch = given;
        if (!pitch) {
            ImgCalcLevelPitches(format, width, levels, pitches);
            pitch = pitches;
        }
    }
};

// Owns the call's temporary buffer and palette lookup.
struct BltResources {
    // Both start null, so a call refused halfway through Prepare frees just what it had obtained.
    // A copy of this object would free the same memory again.
    uint8_t* buffer = nullptr;
    uint8_t* lookup = nullptr;
    ~BltResources() {
        if (lookup)
            ImgPalFreeInverse(lookup);
        if (buffer)
            MemFree(buffer);
    }
};

// What one call sets up once for all its levels: the kernels, both sides'
// geometry and pitches, the conversion buffer and the destination palette's
// lookup. Prepare refuses a missing level or a pair without a kernel route.
struct BltCall {
    // A null passTwo means that passOne writes straight to the destination; otherwise passOne
    // fills the buffer and passTwo reads it.
    const ImgBltKernel* passOne = nullptr;
    const ImgBltKernel* passTwo = nullptr;
    BltSide dest;
    BltSide source;
    BltResources res;

    bool Prepare(uint8_t* const destBits[], const uint32_t* destPalette, uint32_t destFormat,
                 uint32_t destWidth, const uint32_t* destPitches, const uint8_t* const sourceBits[],
                 const uint32_t* sourcePalette, uint32_t sourceFormat, uint32_t sourceWidth,
                 const uint32_t* sourcePitches, uint32_t levels, uint32_t bltFlags, Coord2u bufferDims);
};

// Clears the caller's palette pointer for a format that has no palette. Later code relies on this:
// a non-null destPalette means that a lookup is needed, and two unpaletted images compare as
// having the same palette.
bool BltCheckPalettes(uint32_t destFormat, const uint32_t** destPalette, uint32_t sourceFormat,
                      const uint32_t** sourcePalette) {
    if (ImgFmtClassify(destFormat) & IMG_FMT_PALETTED) {
        if (!*destPalette)
            return BltFail("paletted destination without a palette");
    } else {
        *destPalette = nullptr;
    }
    if (ImgFmtClassify(sourceFormat) & IMG_FMT_PALETTED) {
        if (!*sourcePalette)
            return BltFail("paletted source without a palette");
    } else {
        *sourcePalette = nullptr;
    }
    return true;
}

// Preserving both parts would leave nothing to write, and preserving a part needs a destination
// format that has it.
bool BltCheckFlags(uint32_t destFormat, uint32_t bltFlags) {
    if ((bltFlags & GR_BLT_PRESERVE_DEST_RGB) && (bltFlags & GR_BLT_PRESERVE_DEST_ALPHA))
        return BltFail("both preserve flags");
    if ((bltFlags & GR_BLT_PRESERVE_DEST_RGB) && !(ImgFmtClassify(destFormat) & IMG_FMT_COLOR))
        return BltFail("preserving the colour of a format without colour");
    if ((bltFlags & GR_BLT_PRESERVE_DEST_ALPHA) && !(ImgFmtClassify(destFormat) & IMG_FMT_ALPHA))
        return BltFail("preserving the alpha of a format without alpha");
    return true;
}

// Runs first in both entry points, so the format queries that follow get numbers below GR_FORMATS.
bool BltCheckFormats(uint32_t destFormat, uint32_t sourceFormat) {
    if (destFormat >= GR_FORMATS || sourceFormat >= GR_FORMATS)
        return BltFail("unknown pixel format");
    return true;
}

// Allocates the A8R8G8B8 buffer of a two-pass blit of width x height pixels.
bool BltAllocBuffer(BltResources* res, uint32_t width, uint32_t height) {
    // Multiplied in 64 bits: 65536 x 65536 x 4 is 2^34, which 32-bit arithmetic would wrap to 0
    // and let past the limit.
    const uint64_t bytes = uint64_t(width) * height * 4;
    if (bytes > MAX_ALLOC)
        return BltFail("rectangle too large for the conversion buffer");
    res->buffer = static_cast<uint8_t*>(MEM_ALLOC(size_t(bytes) ? size_t(bytes) : 4, 0));
    return true;
}

bool BltCall::Prepare(uint8_t* const destBits[], const uint32_t* destPalette, uint32_t destFormat,
                      uint32_t destWidth, const uint32_t* destPitches, const uint8_t* const sourceBits[],
                      const uint32_t* sourcePalette, uint32_t sourceFormat, uint32_t sourceWidth,
                      const uint32_t* sourcePitches, uint32_t levels, uint32_t bltFlags, Coord2u bufferDims) {
    // All refusals in Prepare come before the first kernel runs, so a refused call leaves the
    // destination untouched.
    for (uint32_t level = 0; level < levels; ++level) {
        if (!destBits[level] || !sourceBits[level])
            return BltFail("missing level");
    }
    // Palettes are compared by address. Two arrays with equal entries at different addresses count
    // as different and send a plain P8 copy through colours.
    if (!ImgBltSelectKernels(destFormat, sourceFormat, bltFlags, destPalette == sourcePalette, &passOne,
                             &passTwo))
        return false;
    // One buffer of level-0 size serves every level, since lower levels need no more pixels. With
    // no levels, which ImgBltLevels accepts, the route is still checked but nothing is allocated.
    if (passTwo && levels && !BltAllocBuffer(&res, bufferDims.x, bufferDims.y))
        return false;
    dest.Init(destFormat, destWidth, levels, destPitches);
    source.Init(sourceFormat, sourceWidth, levels, sourcePitches);
    // The lookup takes colours back to indices of the destination palette; it is built once here
    // and shared by all levels.
    if (destPalette && levels)
        res.lookup = ImgPalCreateInverse(destPalette);
    return true;
}

// Runs the chosen kernel or kernels over one rectangle.
void BltRun(const ImgBltKernel* passOne, const ImgBltKernel* passTwo, uint8_t* buffer, uint8_t* dest,
            const uint32_t* destPalette, const uint8_t* lookup, ptrdiff_t destPitch, const uint8_t* source,
            const uint32_t* sourcePalette, ptrdiff_t sourcePitch, Coord2u size) {
    if (!passTwo) {
        passOne->Blt(dest, destPalette, lookup, destPitch, source, sourcePalette, sourcePitch, size);
        return;
    }
    // The buffer is packed afresh for each rectangle. It holds plain A8R8G8B8, so the source
    // palette goes to the first pass alone, and the destination palette and lookup to the second.
    const ptrdiff_t bufferPitch = ptrdiff_t(size.x) * 4;
    passOne->Blt(buffer, nullptr, nullptr, bufferPitch, source, sourcePalette, sourcePitch, size);
    passTwo->Blt(dest, destPalette, lookup, destPitch, buffer, nullptr, bufferPitch, size);
}

// A start coordinate in blocks with the exact fraction f / d of a block that
// halving the levels leaves over.
struct BltStart {
    // The exact start is whole + f / d. Starting at block 5, successive halvings give 2 + 1/2, 1 +
    // 1/4 and 0 + 5/8.
    uint32_t whole;
    uint32_t f = 0;
    uint32_t d = 1;

    // Rounds the start up to the first block lying wholly inside the rectangle.
    uint32_t FirstWhole() const { return whole + (f ? 1 : 0); }
    // The distance from the exact start to FirstWhole, in units of 1 / d: for 1 + 1/4 it is 3,
    // meaning three quarters of a block.
    uint32_t Remainder() const { return f ? d - f : 0; }
    void Halve() {
        // An odd whole leaves half a block behind: (whole + f / d) / 2 has the fraction (f + d) /
        // 2d. An even whole only doubles the denominator, and an exact even start keeps d at 1.
        if (whole & 1) {
            f += d;
            d *= 2;
        } else if (f) {
            d *= 2;
        }
        whole >>= 1;
    }
};

// Whether the source and destination starts still meet at the same
// sub-block offset on one axis.
bool BltAligned(const BltStart& s, const BltStart& d, uint32_t sourceBlock, uint32_t destBlock,
                uint32_t sourceLog, uint32_t destLog) {
    // Both fractions are brought to the common denominator p, so they compare exactly in integers.
    // This first test asks whether the two starts have the same sub-pixel part. Single-pixel
    // formats starting at 3 and 2 fail at level 1, where the starts are 1.5 and 1.
    const uint64_t p = uint64_t(s.d) * d.d;
    if ((uint64_t(s.f) * sourceBlock * d.d) % p != (uint64_t(d.f) * destBlock * s.d) % p)
        return false;
    // Block formats must also agree when measured in the smaller of the two blocks. Two 4 x 4
    // formats starting at blocks 1 and 2 stand at pixels 2 and 4 on level 1: both are whole
    // pixels, yet the blocks no longer coincide.
    if (sourceBlock > 1 || destBlock > 1) {
        const uint32_t m = sourceLog > destLog ? sourceLog - destLog : 0;
        const uint32_t n = destLog > sourceLog ? destLog - sourceLog : 0;
        if (((uint64_t(s.f) * d.d) << m) % p != ((uint64_t(d.f) * s.d) << n) % p)
            return false;
    }
    return true;
}

// The first whole blocks of source and destination that correspond, on one
// axis, when the two block sizes differ.
void BltAlignStarts(const BltStart& d, const BltStart& s, uint32_t destLog, uint32_t sourceLog, uint32_t* dx,
                    uint32_t* sx) {
    // Rounding up skips a different distance on each side when the block sizes differ, so the side
    // with smaller blocks skips further to meet the other. With 4-pixel destination blocks
    // starting at half a block and single source pixels starting exactly, sx grows by (1 << 2) / 2
    // = 2. BltAligned must have held: it makes the division exact and the difference non-negative.
    // Equal block sizes need no change.
    const uint64_t rd = d.Remainder(), rs = s.Remainder();
    const uint64_t den = uint64_t(s.d) * d.d;
    if (destLog > sourceLog) {
        const uint32_t k = destLog - sourceLog;
        *sx += uint32_t((((s.d * rd) << k) - d.d * rs) / den);
    } else if (sourceLog > destLog) {
        const uint32_t k = sourceLog - destLog;
        *dx += uint32_t((((d.d * rs) << k) - s.d * rd) / den);
    }
}

// Drops empty bands, which ImgBltRefilterRect would assert on. At level 0 all four bands are
// empty, so its need for a level above is met too.
void BltRefilterLevel(uint8_t* const destBits[], uint32_t destFormat, Coord2u destDims, const BltSide& dest,
                      ImgRect rect, uint32_t level) {
    if (rect.x1 > rect.x0 && rect.y1 > rect.y0) {
        ImgBltRefilterRect(destBits, destFormat, destDims, dest.pitch, Coord2u{dest.blockW, dest.blockH},
                           dest.bytesPerBlock, rect, level);
    }
}

}  // namespace

bool ImgBltSelectKernels(uint32_t destFormat, uint32_t sourceFormat, uint32_t bltFlags, bool palettesSame,
                         const ImgBltKernel** passOne, const ImgBltKernel** passTwo) {
    *passOne = nullptr;
    *passTwo = nullptr;
    // Skips the direct kernel only for an unblended same-format copy between different palettes,
    // where copying indices would change the colours. A blend may still go direct, because the P8
    // blend kernel reads both palettes.
    if (destFormat != sourceFormat || (bltFlags & GR_BLT_BLEND) || palettesSame) {
        if (const ImgBltKernel* direct = ImgBltFindKernel({destFormat, sourceFormat, bltFlags})) {
            *passOne = direct;
            return true;
        }
    }
    *passOne = ImgBltFindKernel({GR_FORMAT_A8R8G8B8, sourceFormat, 0});
    *passTwo = ImgBltFindKernel({destFormat, GR_FORMAT_A8R8G8B8, bltFlags});
    // The first pass converts with flags 0 and the second carries bltFlags, since only the second
    // sees the destination's pixels. If either is absent both outputs are cleared, so no half
    // route is returned.
    if (!*passOne || !*passTwo) {
        LogWrite(LOG_ERROR, "ImgBlt: no kernel route from format %u to format %u with flags %u", sourceFormat,
                 destFormat, bltFlags);
        *passOne = *passTwo = nullptr;
        return false;
    }
    return true;
}

// Level - 1 must already hold its final pixels under the rectangle, as it is the only input to the
// filter.
void ImgBltRefilterRect(uint8_t* const destBits[], uint32_t destFormat, Coord2u destDims,
                        const uint32_t* destPitches, Coord2u blockSize, uint32_t bytesPerBlock, ImgRect rect,
                        uint32_t level) {
    ASSERT(BltIsPow2(destDims.x));
    ASSERT(BltIsPow2(destDims.y));
    ASSERT(rect.x1 > rect.x0);
    ASSERT(rect.y1 > rect.y0);
    ASSERT(level);
    // A two-level table: block (x0, y0) of this level is made from the blocks starting at (2 x0, 2
    // y0) above, hence the doubled offset. With 8-byte blocks, x0 = 3 starts 48 bytes into the
    // upper row.
    uint8_t* table[2] = {
        destBits[level - 1] +
            (size_t(bytesPerBlock) * rect.x0 + size_t(destPitches[level - 1]) * rect.y0) * 2,
        destBits[level] + size_t(bytesPerBlock) * rect.x0 + size_t(destPitches[level]) * rect.y0,
    };
    // The size in pixels of the upper level, twice the target rectangle.
    Coord2u dims{(rect.x1 - rect.x0) * blockSize.x * 2, (rect.y1 - rect.y0) * blockSize.y * 2};
    // A level can be narrower than one block, which makes the block-based size too large. For an
    // 8-pixel side at level 2, one 4-pixel block gives 8, but level 1 has only 4 pixels, so 4 is
    // used. The shift is done in 64 bits to keep high bits.
    if ((uint64_t(dims.x) << (level - 1)) > destDims.x)
        dims.x = ImgCalcLevelDim(destDims.x, level - 1);
    if ((uint64_t(dims.y) << (level - 1)) > destDims.y)
        dims.y = ImgCalcLevelDim(destDims.y, level - 1);
    // The pitches are advanced to level - 1 so that entry 0 belongs to the table's first level.
    ImgMipRefilter(table, destFormat, dims, destPitches + level - 1);
}

bool ImgBlt(uint8_t* const destBits[], const uint32_t* destPalette, uint32_t destFormat, Coord2u destPos,
            Coord2u destDims, const uint32_t* destPitches, const uint8_t* const sourceBits[],
            const uint32_t* sourcePalette, uint32_t sourceFormat, ImgRect sourceRect, Coord2u sourceDims,
            const uint32_t* sourcePitches, uint32_t levels, uint32_t bltFlags, uint32_t* passesOut) {
    if (!BltCheckFormats(destFormat, sourceFormat) ||
        !BltCheckPalettes(destFormat, &destPalette, sourceFormat, &sourcePalette))
        return false;
    if (!BltIsPow2(destDims.x) || !BltIsPow2(destDims.y) || !BltIsPow2(sourceDims.x) ||
        !BltIsPow2(sourceDims.y))
        return BltFail("image sides must be non-zero powers of two");
    // A position equal to the side passes here and is refused later as an empty rectangle. A
    // larger one would wrap the unsigned subtraction that clips the width.
    if (destPos.x > destDims.x || destPos.y > destDims.y)
        return BltFail("destination position outside the image");
    if (sourceRect.x1 < sourceRect.x0 || sourceRect.y1 < sourceRect.y0 || sourceRect.x1 > sourceDims.x ||
        sourceRect.y1 > sourceDims.y)
        return BltFail("source rectangle outside the image");
    if (!BltCheckFlags(destFormat, bltFlags))
        return false;
    const Coord2u destBlock = ImgFmtGetBlockDims(destFormat);
    const Coord2u sourceBlock = ImgFmtGetBlockDims(sourceFormat);
    if ((destDims.x & (destBlock.x - 1)) || (destDims.y & (destBlock.y - 1)) ||
        (sourceDims.x & (sourceBlock.x - 1)) || (sourceDims.y & (sourceBlock.y - 1)))
        return BltFail("image sides must be multiples of the block size");

    // Clipping moves only the far edges: a 64-pixel source placed at 48 in a 64-pixel image leaves
    // 16. The source rectangle itself is not shortened, so its original far edges are what the
    // alignment check below sees.
    const uint32_t width = std::min(sourceRect.x1 - sourceRect.x0, destDims.x - destPos.x);
    const uint32_t height = std::min(sourceRect.y1 - sourceRect.y0, destDims.y - destPos.y);
    const ImgRect destRect{destPos.x, destPos.y, destPos.x + width, destPos.y + height};
    if (!levels)
        return BltFail("no levels");
    if (levels > ImgCalcLevelCount(destDims) || levels > ImgCalcLevelCount(sourceDims))
        return BltFail("more levels than the images have");
    if ((destRect.x0 & (destBlock.x - 1)) || (destRect.y0 & (destBlock.y - 1)) ||
        (destRect.x1 & (destBlock.x - 1)) || (destRect.y1 & (destBlock.y - 1)) ||
        (sourceRect.x0 & (sourceBlock.x - 1)) || (sourceRect.y0 & (sourceBlock.y - 1)) ||
        (sourceRect.x1 & (sourceBlock.x - 1)) || (sourceRect.y1 & (sourceBlock.y - 1)))
        return BltFail("rectangle not aligned to the block size");
    if (!width || !height)
        return BltFail("empty rectangle");
    BltCall call;
    if (!call.Prepare(destBits, destPalette, destFormat, destDims.x, destPitches, sourceBits, sourcePalette,
                      sourceFormat, sourceDims.x, sourcePitches, levels, bltFlags, Coord2u{width, height}))
        return false;
    const BltSide& dest = call.dest;
    const BltSide& source = call.source;

    // From here on positions are in blocks of each side's own format. The alignment check above
    // makes them exact at level 0.
    BltStart dX0{destRect.x0 >> dest.logW}, dY0{destRect.y0 >> dest.logH};
    BltStart sX0{sourceRect.x0 >> source.logW}, sY0{sourceRect.y0 >> source.logH};
    // The far edge is kept twice: rounded down (f) to end the whole blocks, and rounded up (c) to
    // include blocks only partly covered. Destination blocks 5 to 11 become, at level 1, whole
    // blocks 3 to 5 inside touched blocks 2 to 6, ends exclusive.
    uint32_t dX1f = destRect.x1 >> dest.logW, dY1f = destRect.y1 >> dest.logH;
    uint32_t dX1c = dX1f, dY1c = dY1f;
    uint32_t level = 0;
    bool direct = true;
    while (direct) {
        uint32_t dx = dX0.FirstWhole(), dy = dY0.FirstWhole();
        uint32_t sx = sX0.FirstWhole(), sy = sY0.FirstWhole();
        BltAlignStarts(dX0, sX0, dest.logW, source.logW, &dx, &sx);
        BltAlignStarts(dY0, sY0, dest.logH, source.logH, &dy, &sy);
        // Blocks 5 to 7 have no whole block at level 1, as both 2.5 rounded up and 3.5 rounded
        // down give 3. Leaving before level is incremented lets the loop below rebuild this same
        // level.
        if (dx >= dX1f || dy >= dY1f)
            break;  // no interior at this level: rebuild it and the rest
        uint8_t* to = destBits[level] + size_t(dx) * dest.bytesPerBlock + size_t(dy) * dest.pitch[level];
        const uint8_t* from =
            sourceBits[level] + size_t(sx) * source.bytesPerBlock + size_t(sy) * source.pitch[level];
        // Measured in destination blocks, then turned into pixels, the unit the kernels take.
        const Coord2u size{(dX1f - dx) * dest.blockW, (dY1f - dy) * dest.blockH};
        BltRun(call.passOne, call.passTwo, call.res.buffer, to, destPalette, call.res.lookup,
               dest.pitch[level], from, sourcePalette, source.pitch[level], size);
        // The partly covered blocks around the interior are rebuilt from the destination's level
        // above, which mixes in its neighbouring pixels. The top and bottom bands span the full
        // width and the side bands only the rows between, so no block is done twice.
        BltRefilterLevel(destBits, destFormat, destDims, dest, {dX0.whole, dY0.whole, dX1c, dy}, level);
        BltRefilterLevel(destBits, destFormat, destDims, dest, {dX0.whole, dY1f, dX1c, dY1c}, level);
        BltRefilterLevel(destBits, destFormat, destDims, dest, {dX0.whole, dy, dx, dY1f}, level);
        BltRefilterLevel(destBits, destFormat, destDims, dest, {dX1f, dy, dX1c, dY1f}, level);
        // Reaching the end here leaves level equal to levels, and the rebuilding loop below does
        // nothing.
        if (++level == levels)
            break;
        dX0.Halve(), dY0.Halve(), sX0.Halve(), sY0.Halve();
        dX1f >>= 1, dY1f >>= 1;
        dX1c = (dX1c + 1) >> 1, dY1c = (dY1c + 1) >> 1;
        // Once this fails, the remaining levels are all rebuilt, even if a later one would line up
        // again. A level smaller than one destination block also ends up here, since its
        // rounded-down edge has reached 0.
        direct = dX1f > dX0.whole && dY1f > dY0.whole &&
                 BltAligned(sX0, dX0, source.blockW, dest.blockW, source.logW, dest.logW) &&
                 BltAligned(sY0, dY0, source.blockH, dest.blockH, source.logH, dest.logH);
    }
    // Runs from larger to smaller levels because each reads the one before. Near edges round down
    // and far edges round up, so every touched block is covered; the start fractions are no longer
    // needed.
    for (; level < levels; ++level) {
        BltRefilterLevel(destBits, destFormat, destDims, dest, {dX0.whole, dY0.whole, dX1c, dY1c}, level);
        dX0.whole >>= 1, dY0.whole >>= 1;
        dX1c = (dX1c + 1) >> 1, dY1c = (dY1c + 1) >> 1;
    }
    if (passesOut)
        *passesOut = call.passTwo ? 2 : 1;
    return true;
}

// Both images share dimensions, so whole levels match one to one: there are no edges to rebuild,
// and sides need not be powers of two. Zero levels succeeds without writing pixels, unlike in
// ImgBlt.
bool ImgBltLevels(uint8_t* const destBits[], const uint32_t* destPalette, uint32_t destFormat,
                  const uint32_t* destPitches, const uint8_t* const sourceBits[],
                  const uint32_t* sourcePalette, uint32_t sourceFormat, const uint32_t* sourcePitches,
                  Coord2u dims, uint32_t levels, uint32_t bltFlags, uint32_t* passesOut) {
    if (!BltCheckFormats(destFormat, sourceFormat) ||
        !BltCheckPalettes(destFormat, &destPalette, sourceFormat, &sourcePalette) ||
        !BltCheckFlags(destFormat, bltFlags))
        return false;
    if (!dims.x || !dims.y)
        return BltFail("empty image");
    if (levels > ImgCalcLevelCount(dims))
        return BltFail("more levels than the images have");
    BltCall call;
    if (!call.Prepare(destBits, destPalette, destFormat, dims.x, destPitches, sourceBits, sourcePalette,
                      sourceFormat, dims.x, sourcePitches, levels, bltFlags, dims))
        return false;
    for (uint32_t level = 0; level < levels; ++level) {
        // The size is worked out from dims for each level and passed in pixels, without rounding
        // to blocks.
        BltRun(call.passOne, call.passTwo, call.res.buffer, destBits[level], destPalette, call.res.lookup,
               call.dest.pitch[level], sourceBits[level], sourcePalette, call.source.pitch[level],
               ImgCalcLevelDims(dims, level));
    }
    if (passesOut)
        *passesOut = call.passTwo ? 2 : 1;
    return true;
}
