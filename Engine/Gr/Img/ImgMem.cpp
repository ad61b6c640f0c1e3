// Image memory blocks: allocation, level-count changes and validation.
#include "Engine/Gr/Img/ImgMem.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Math.h"
#include "Base/Rtl/Mem.h"
#include "Engine/Gr/Img/ImgCalc.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <cstring>

namespace {

constexpr uint64_t MEM_PTR_BYTES = sizeof(uint8_t*);
// A cube block opens with one table pointer for each face; the faces follow, each with its own
// level table and data.
constexpr uint64_t MEM_CUBE_HEADER = IMG_CUBE_FACES * sizeof(uint8_t**);

// Rounds up to a multiple of 4, so 5 becomes 8 and 8 stays 8. Allocation, layout and validation
// all have to pad each level this way, or their offsets would disagree.
uint64_t MemPad4(uint64_t bytes) {
    return (bytes + 3) & ~uint64_t(3);
}

void MemCheckBlock(Coord2u blockSize) {
    ASSERT(blockSize.x && MathIsPow2(blockSize.x));
    ASSERT(blockSize.y && MathIsPow2(blockSize.y));
}

// A count of 0, or one beyond the full chain, means the full chain: where that is 5 levels, 0 and
// 9 both give 5 and 3 stays 3. The result is never 0, which the code that indexes levels - 1
// depends on.
uint32_t MemClampLevels(Coord2u dims, uint32_t levels) {
    const uint32_t full = ImgCalcLevelCount(dims);
    const uint32_t result = (levels && levels <= full) ? levels : full;
    ASSERT(result);
    return result;
}

// Spare entries leave room for the null that ends the table and let ImgMemSetLevelCountBits add
// levels later without moving the block.
uint32_t MemLevelSlots(uint32_t levels) {
    const uint32_t slots = levels + IMG_SPARE_LEVEL_SLOTS;
    return slots > IMG_MIN_LEVEL_SLOTS ? slots : IMG_MIN_LEVEL_SLOTS;
}

uint64_t MemTotal(const ImgMemLayout& layout) {
    return layout.tableBytes + layout.paletteBytes + layout.dataBytes;
}

// Points the table entries at the levels, smallest first from dataOffset, and
// clears the spare entries.
void MemFillTable(uint8_t* block, uint32_t bitCount, Coord2u blockSize, Coord2u dims, uint32_t levels,
                  uint32_t levelSlots, uint64_t dataOffset) {
    auto table = reinterpret_cast<uint8_t**>(block);
    uint64_t offset = dataOffset;
    // Runs from the last level down to level 0. For 4 x 4 pixels of 32 bits with 3 levels, level 2
    // lies at dataOffset, level 1 at + 4 and level 0 at + 20. Larger levels can thus be added or
    // dropped at the end while the small ones stay in place.
    for (uint32_t i = levels; i-- > 0;) {
        table[i] = block + offset;
        offset += MemPad4(ImgCalcLevelSize(bitCount, blockSize, dims, i));
    }
    // The nulls are part of the format: the level count is found by scanning for the first one,
    // and validation insists on them.
    for (uint32_t i = levels; i < levelSlots; ++i)
        table[i] = nullptr;
}

// Size of one cube face, without a palette because cubes have none. Level data is padded only to 4
// bytes, so with 8-byte pointers a sum of 84 becomes 88.
uint64_t MemFaceBytes(const ImgMemLayout& layout) {
    // Faces follow each other; keep each face's pointer table aligned.
    return (layout.tableBytes + layout.dataBytes + MEM_PTR_BYTES - 1) & ~(MEM_PTR_BYTES - 1);
}

// The table tests of validation for one face or plain block of `size` bytes.
// On success stores the layout that the table describes.
bool MemValidateTable(const uint8_t* block, uint64_t size, uint32_t bitCount, Coord2u blockSize, Coord2u dims,
                      uint32_t levels, bool hasPalette, ImgMemLayout* layoutOut) {
    // Ensures that the table entries for all levels plus one null lie inside the block before any
    // of them is read.
    if (size <= MEM_PTR_BYTES * levels + MEM_PTR_BYTES)
        return false;
    auto table = reinterpret_cast<uint8_t* const*>(block);
    const uint64_t paletteBytes = hasPalette ? IMG_PALETTE_BYTES : 0;
    // The smallest level starts right behind the table and palette, so its distance from the block
    // start reveals the slot count. With 8-byte pointers and no palette, a distance of 128 means
    // 16 slots.
    const uint8_t* smallest = table[levels - 1];
    if (smallest < block + paletteBytes)
        return false;
    const uint64_t slotBytes = uint64_t(smallest - block) - paletteBytes;
    if (slotBytes % MEM_PTR_BYTES)
        return false;
    const uint64_t slots = slotBytes / MEM_PTR_BYTES;
    // There must be a slot left for the null, which ImgMemCalcLayout also asserts, and the count
    // must survive the cast to 32 bits.
    if (slots <= levels || slots > 0xFFFFFFFFu)
        return false;
    const ImgMemLayout layout = ImgMemCalcLayout(bitCount, blockSize, dims, levels, uint32_t(slots), hasPalette);
    // Has to come before the loop over the spare entries: the slot count was read from the block
    // itself, and this bounds the table by the real size.
    if (MemTotal(layout) > size)
        return false;
    uint64_t offset = layout.tableBytes + layout.paletteBytes;
    // Repeats the walk of MemFillTable; a level anywhere but at its exact place fails.
    for (uint32_t i = levels; i-- > 0;) {
        if (table[i] != block + offset)
            return false;
        offset += MemPad4(ImgCalcLevelSize(bitCount, blockSize, dims, i));
    }
    for (uint64_t i = levels; i < slots; ++i) {
        if (table[i])
            return false;
    }
    *layoutOut = layout;
    return true;
}

}  // namespace

// Computes the three parts of a block in their order: pointer table, optional palette, level data.
// levelSlots has to exceed levels so that at least one null entry ends the table.
ImgMemLayout ImgMemCalcLayout(uint32_t bitCount, Coord2u blockSize, Coord2u dims, uint32_t levels,
                              uint32_t levelSlots, bool hasPalette) {
    ASSERT(levelSlots > levels);
    ImgMemLayout layout;
    layout.tableBytes = MEM_PTR_BYTES * levelSlots;
    layout.paletteBytes = hasPalette ? IMG_PALETTE_BYTES : 0;
    layout.dataBytes = 0;
    for (uint32_t i = 0; i < levels; ++i)
        layout.dataBytes += MemPad4(ImgCalcLevelSize(bitCount, blockSize, dims, i));
    return layout;
}

// Makes one allocation that holds everything, so the returned table is also the pointer to pass to
// ImgMemFree, and the palette must not be freed by itself. A non-null paletteOut is what asks for
// palette room. Only the table is filled in here; pixels and palette are left to the caller.
ImgLevelTable ImgMemAllocLevels(uint32_t bitCount, Coord2u blockSize, Coord2u dims, uint32_t levels,
                                uint32_t** paletteOut) {
    MemCheckBlock(blockSize);
    levels = MemClampLevels(dims, levels);
    const uint32_t slots = MemLevelSlots(levels);
    const ImgMemLayout layout = ImgMemCalcLayout(bitCount, blockSize, dims, levels, slots, paletteOut != nullptr);
    auto* block = static_cast<uint8_t*>(MEM_ALLOC(MemTotal(layout), 0));
    MemFillTable(block, bitCount, blockSize, dims, levels, slots, layout.tableBytes + layout.paletteBytes);
    if (paletteOut)
        *paletteOut = reinterpret_cast<uint32_t*>(block + layout.tableBytes);
    return reinterpret_cast<ImgLevelTable>(block);
}

ImgLevelTable ImgMemAlloc(uint32_t format, Coord2u dims, uint32_t levels, uint32_t** paletteOut) {
    const bool paletted = (ImgFmtClassify(format) & IMG_FMT_PALETTED) != 0;
    // A format without a palette reports null to the caller and reserves no room for one.
    if (paletteOut && !paletted) {
        *paletteOut = nullptr;
        paletteOut = nullptr;
    }
    return ImgMemAllocLevels(ImgFmtGetBitCount(format), ImgFmtGetBlockDims(format), dims, levels, paletteOut);
}

// All faces share one allocation and have equal sizes, so face f starts at the header plus f *
// faceBytes. A face's table points into the middle of the block and must not be given to
// ImgMemFree or ImgMemSetLevelCount by itself; only the returned pointer can be freed.
ImgCubeTable ImgMemAllocCubeLevels(uint32_t bitCount, Coord2u blockSize, Coord2u dims, uint32_t levels) {
    MemCheckBlock(blockSize);
    levels = MemClampLevels(dims, levels);
    const uint32_t slots = MemLevelSlots(levels);
    const ImgMemLayout layout = ImgMemCalcLayout(bitCount, blockSize, dims, levels, slots, false);
    const uint64_t faceBytes = MemFaceBytes(layout);
    auto* block = static_cast<uint8_t*>(MEM_ALLOC(MEM_CUBE_HEADER + IMG_CUBE_FACES * faceBytes, 0));
    auto faces = reinterpret_cast<ImgCubeTable>(block);
    for (uint32_t f = 0; f < IMG_CUBE_FACES; ++f) {
        uint8_t* face = block + MEM_CUBE_HEADER + f * faceBytes;
        faces[f] = reinterpret_cast<uint8_t**>(face);
        MemFillTable(face, bitCount, blockSize, dims, levels, slots, layout.tableBytes);
    }
    return faces;
}

ImgCubeTable ImgMemAllocCube(uint32_t format, Coord2u dims, uint32_t levels) {
    ASSERT(!(ImgFmtClassify(format) & IMG_FMT_PALETTED));
    return ImgMemAllocCubeLevels(ImgFmtGetBitCount(format), ImgFmtGetBlockDims(format), dims, levels);
}

void ImgMemFree(void* block) {
    MemFree(block);
}

// Changes the level count at the large end of the chain and keeps the smallest levels. dims is the
// size of the new level 0: a 4 x 4 chain of 3 levels grown to 5 takes dims 16 x 16, and the old
// level 0 becomes level 2. Added levels hold no defined pixels yet. The result may be a different
// block, in which case the old one has been freed, so callers must continue with the returned
// pointer.
ImgLevelTable ImgMemSetLevelCountBits(ImgLevelTable block, uint32_t bitCount, Coord2u blockSize, Coord2u dims,
                                      uint32_t levels) {
    MemCheckBlock(blockSize);
    levels = MemClampLevels(dims, levels);
    ASSERTMSG(block[0], "prevLevels");
    uint32_t prevLevels = 0;
    while (block[prevLevels])
        ++prevLevels;
    if (levels == prevLevels)
        return block;

    auto* bytes = reinterpret_cast<uint8_t*>(block);
    // Recovers the slot count from where the data starts, as validation does. This holds only for
    // a block without a palette, since palette bytes would be counted as slots.
    const uint64_t slots = uint64_t(block[prevLevels - 1] - bytes) / MEM_PTR_BYTES;
    if (slots >= uint64_t(levels) + 1) {
        const ImgMemLayout layout = ImgMemCalcLayout(bitCount, blockSize, dims, levels, uint32_t(slots), false);
        // The block may only be resized where it stands, because the table holds absolute
        // addresses into it. The small levels keep their offsets, so rewriting the table is enough
        // and no pixels move. If resizing fails, the old block has to be intact for the copy
        // below.
        if (MEM_REALLOC(block, MemTotal(layout), MEM_FLAG_INPLACE)) {
            MemFillTable(bytes, bitCount, blockSize, dims, levels, uint32_t(slots), layout.tableBytes);
            return block;
        }
    }

    ImgLevelTable moved = ImgMemAllocLevels(bitCount, blockSize, dims, levels, nullptr);
    if (levels > prevLevels) {
        // Old levels move up by the difference: from 3 to 5 levels, old 0, 1, 2 become 2, 3, 4.
        for (uint32_t k = 0; k < prevLevels; ++k) {
            const uint32_t to = levels - prevLevels + k;
            memcpy(moved[to], block[k], ImgCalcLevelSize(bitCount, blockSize, dims, to));
        }
    } else {
        // Here the largest levels are dropped: from 5 to 3, new level 0 is old level 2.
        for (uint32_t i = 0; i < levels; ++i)
            memcpy(moved[i], block[i + prevLevels - levels], ImgCalcLevelSize(bitCount, blockSize, dims, i));
    }
    MemFree(block);
    return moved;
}

ImgLevelTable ImgMemSetLevelCount(ImgLevelTable block, uint32_t format, Coord2u dims, uint32_t levels) {
    ASSERT(!(ImgFmtClassify(format) & IMG_FMT_PALETTED));
    return ImgMemSetLevelCountBits(block, ImgFmtGetBitCount(format), ImgFmtGetBlockDims(format), dims, levels);
}

// Returns 1 when the block looks as ImgMemAllocLevels would have built it for these arguments,
// with any sufficient slot count. The level count is clamped as in allocation, so the caller can
// pass the same value, 0 included. Null gives 0.
uint32_t ImgMemValidateBits(const void* block, uint32_t bitCount, Coord2u blockSize, Coord2u dims,
                            uint32_t levels, bool hasPalette) {
    if (!block)
        return 0;
    MemCheckBlock(blockSize);
    levels = MemClampLevels(dims, levels);
    const uint64_t size = MemSize(block);
    ImgMemLayout layout;
    if (!MemValidateTable(static_cast<const uint8_t*>(block), size, bitCount, blockSize, dims, levels, hasPalette,
                          &layout))
        return 0;
    // The table test has settled that the block is large enough; this refuses one that is larger
    // than its table explains, beyond the permitted slack.
    return size <= MemTotal(layout) + IMG_MEM_SLACK ? 1 : 0;
}

// hasPalette counts only for paletted formats, matching ImgMemAlloc, which reserves no palette for
// others.
uint32_t ImgMemValidate(const void* block, uint32_t format, Coord2u dims, uint32_t levels, bool hasPalette) {
    const bool paletted = (ImgFmtClassify(format) & IMG_FMT_PALETTED) != 0;
    return ImgMemValidateBits(block, ImgFmtGetBitCount(format), ImgFmtGetBlockDims(format), dims, levels,
                              paletted && hasPalette);
}

uint32_t ImgMemValidateCubeBits(const void* block, uint32_t bitCount, Coord2u blockSize, Coord2u dims,
                                uint32_t levels) {
    if (!block)
        return 0;
    MemCheckBlock(blockSize);
    levels = MemClampLevels(dims, levels);
    const uint64_t size = MemSize(block);
    if (size <= MEM_CUBE_HEADER)
        return 0;
    auto bytes = static_cast<const uint8_t*>(block);
    auto faces = static_cast<uint8_t* const*>(block);
    // The first face's table gives the face size; every face must match it.
    const uint8_t* first = bytes + MEM_CUBE_HEADER;
    if (faces[0] != first)
        return 0;
    ImgMemLayout layout;
    // The face size is not known yet, so the first face is checked against all the bytes behind
    // the header; its layout then gives the size of every face.
    if (!MemValidateTable(first, size - MEM_CUBE_HEADER, bitCount, blockSize, dims, levels, false, &layout))
        return 0;
    const uint64_t faceBytes = MemFaceBytes(layout);
    const uint64_t total = MEM_CUBE_HEADER + IMG_CUBE_FACES * faceBytes;
    if (size < total || size > total + IMG_MEM_SLACK)
        return 0;
    // The total was compared with the block size above, so each face lies inside the block. A face
    // must also have the same table size as the first, because one slot count applies to the whole
    // cube.
    for (uint32_t f = 1; f < IMG_CUBE_FACES; ++f) {
        const uint8_t* face = bytes + MEM_CUBE_HEADER + f * faceBytes;
        ImgMemLayout faceLayout;
        if (faces[f] != face ||
            !MemValidateTable(face, faceBytes, bitCount, blockSize, dims, levels, false, &faceLayout) ||
            faceLayout.tableBytes != layout.tableBytes)
            return 0;
    }
    return 1;
}

uint32_t ImgMemValidateCube(const void* block, uint32_t format, Coord2u dims, uint32_t levels) {
    ASSERT(!(ImgFmtClassify(format) & IMG_FMT_PALETTED));
    return ImgMemValidateCubeBits(block, ImgFmtGetBitCount(format), ImgFmtGetBlockDims(format), dims, levels);
}
