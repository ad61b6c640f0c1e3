/*
 * Checks level arithmetic, block layout, resizing, validation and fatal parameter errors on images
 * whose byte sizes can be worked out by hand. Layout tests turn level pointers into distances from
 * the block start and compare them with a pointer table of 12 or 25 entries. Resize tests mark
 * each level with its own byte value, change the level count and look for the marks under the new
 * indices. The tests share no blocks: each one allocates and frees its own, and after a resize it
 * goes on with the returned pointer alone.
 */
#include "Engine/Gr/Img/ImgMem.h"

#include "Base/Rtl/Mem.h"
#include "Engine/Gr/Img/ImgCalc.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr uint64_t kPtr = sizeof(uint8_t*);

// Distance in bytes from the block start, so expected values hold wherever the heap places the
// block.
uint64_t Offset(ImgLevelTable block, uint32_t level) {
    return uint64_t(block[level] - reinterpret_cast<uint8_t*>(block));
}

TEST(ImgCalc, LevelCounts) {
    struct Case {
        Coord2u dims;
        uint32_t levels;
    };
    // The larger side alone decides, rounded to the nearest power of two with the halfway point
    // going up: 5 counts as 4 and gives 3 levels, 6 counts as 8 and gives 4. Likewise 320 counts
    // as 256 (9 levels) and 384 as 512 (10 levels).
    const Case cases[] = {{{1, 1}, 1},     {{256, 256}, 9}, {{256, 1}, 9},   {{3, 3}, 3},     {{5, 5}, 3},
                          {{6, 6}, 4},     {{320, 200}, 9}, {{384, 100}, 10}, {{1, 4096}, 13}, {{4095, 1}, 13},
                          {{65535, 3}, 17}};
    for (const Case& c : cases)
        EXPECT_EQ(ImgCalcLevelCount(c.dims), c.levels) << c.dims.x << "x" << c.dims.y;
}

TEST(ImgCalc, LevelSizesRoundToBlocksAndDoNotWrap) {
    // 16x8 is 4 by 2 blocks of 8 bytes, hence 64. Level 3 is 2x1 pixels and still takes one whole
    // block.
    EXPECT_EQ(ImgCalcFormatLevelSize(GR_FORMAT_DXT1, {16, 8}, 0), 64u);
    EXPECT_EQ(ImgCalcFormatLevelSize(GR_FORMAT_DXT1, {16, 8}, 3), 8u);
    for (uint32_t level = 0; level < 3; ++level)
        EXPECT_EQ(ImgCalcFormatLevelSize(GR_FORMAT_DXT1, {3, 3}, level), 8u);
    EXPECT_EQ(ImgCalcFormatLevelSize(GR_FORMAT_A8R8G8B8, {65535, 65535}, 0), 4ull * 65535 * 65535);
    // 16384 by 16384 blocks of 16 bytes come to exactly 2^32, which 32-bit arithmetic would turn
    // into 0.
    EXPECT_EQ(ImgCalcFormatLevelSize(GR_FORMAT_DXT5, {65535, 65535}, 0), 65536ull * 65536);
    uint32_t pitches[3];
    // Width 9 needs 3 blocks of 16 bytes; widths 4 and 2 need one each.
    ImgCalcLevelPitches(GR_FORMAT_DXT5, 9, 3, pitches);
    EXPECT_EQ(pitches[0], 48u);
    EXPECT_EQ(pitches[1], 16u);
    EXPECT_EQ(pitches[2], 16u);
    ImgCalcLevelPitches(GR_FORMAT_R8G8B8, 5, 2, pitches);
    // Pitches are not padded: 5 pixels of 3 bytes give 15, and the next level's 2 pixels give 6.
    EXPECT_EQ(pitches[0], 15u);
    EXPECT_EQ(pitches[1], 6u);
}

TEST(ImgMem, PalettedLayout) {
    uint32_t* palette = nullptr;
    ImgLevelTable block = ImgMemAlloc(GR_FORMAT_P8, {4, 4}, 1, &palette);
    const auto* base = reinterpret_cast<uint8_t*>(block);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(palette) - base, int64_t(12 * kPtr));
    EXPECT_EQ(Offset(block, 0), 12 * kPtr + 1024);
    for (uint32_t i = 1; i < 12; ++i)
        EXPECT_EQ(block[i], nullptr);
    EXPECT_GE(MemSize(block), 12 * kPtr + 1024 + 16);
    EXPECT_EQ(ImgMemValidate(block, GR_FORMAT_P8, {4, 4}, 1, true), 1u);
    // The allocator may hand out up to a few dozen bytes more than asked, so the wrong size checked is
    // one whose data could not fit in any such rounding.
    EXPECT_EQ(ImgMemValidate(block, GR_FORMAT_P8, {16, 16}, 1, true), 0u);
    ImgMemFree(block);
}

TEST(ImgMem, LevelsSmallestFirstEachOnFourBytes) {
    // Starts as a non-null dummy so that the null check below proves the allocator wrote to it.
    uint32_t* palette = reinterpret_cast<uint32_t*>(1);
    // Level count 0 gives the full chain of three: 4x2 (32 bytes), 2x1 (8 bytes) and 1x1 (4
    // bytes), stored in reverse.
    ImgLevelTable block = ImgMemAlloc(GR_FORMAT_A8R8G8B8, {4, 2}, 0, &palette);
    EXPECT_EQ(palette, nullptr);
    EXPECT_EQ(Offset(block, 2), 12 * kPtr);
    EXPECT_EQ(Offset(block, 1), 12 * kPtr + 4);
    EXPECT_EQ(Offset(block, 0), 12 * kPtr + 12);
    EXPECT_EQ(block[3], nullptr);
    ImgMemFree(block);

    // Nine levels are cut to the chain of three. The two 1x1 levels hold 3 bytes each and are
    // padded to 4, which puts level 0 at 8 past the table.
    block = ImgMemAlloc(GR_FORMAT_R8G8B8, {3, 1}, 9, nullptr);  // 3 bytes per pixel: pads
    EXPECT_EQ(Offset(block, 2), 12 * kPtr);
    EXPECT_EQ(Offset(block, 1), 12 * kPtr + 4);
    EXPECT_EQ(Offset(block, 0), 12 * kPtr + 8);
    EXPECT_EQ(ImgMemValidate(block, GR_FORMAT_R8G8B8, {3, 1}, 0, false), 1u);
    ImgMemFree(block);
}

TEST(ImgMem, SlotsLeaveFiveSpareEntries) {
    // A side of 2^19 has 20 levels, so the table gets 20 + 5 = 25 slots. The 4x4 image below has 3
    // levels, and 3 + 5 = 8 is raised to the minimum of 12.
    ImgLevelTable block = ImgMemAlloc(GR_FORMAT_A8, {1u << 19, 1}, 0, nullptr);
    EXPECT_EQ(Offset(block, 19), 25 * kPtr);
    ImgMemFree(block);
    block = ImgMemAlloc(GR_FORMAT_A8, {4, 4}, 0, nullptr);
    EXPECT_EQ(Offset(block, 2), 12 * kPtr);
    ImgMemFree(block);
}

// Marks level i with the byte 0x10 + i, so a level can be recognised after its index changes.
void FillLevels(ImgLevelTable block, uint32_t format, Coord2u dims, uint32_t levels) {
    for (uint32_t i = 0; i < levels; ++i)
        memset(block[i], int(0x10 + i), ImgCalcFormatLevelSize(format, dims, i));
}

TEST(ImgMem, RemovingTheLargestLevelKeepsTheOthers) {
    ImgLevelTable block = ImgMemAlloc(GR_FORMAT_A8R8G8B8, {4, 4}, 3, nullptr);
    FillLevels(block, GR_FORMAT_A8R8G8B8, {4, 4}, 3);
    // The old 2x2 level becomes level 0, so its 16 bytes must read 0x11, and the old 1x1 level
    // follows with 0x12. The entry left over at index 2 has to become null for validation to pass.
    block = ImgMemSetLevelCount(block, GR_FORMAT_A8R8G8B8, {2, 2}, 2);
    EXPECT_EQ(block[2], nullptr);
    EXPECT_EQ(ImgMemValidate(block, GR_FORMAT_A8R8G8B8, {2, 2}, 2, false), 1u);
    for (uint32_t i = 0; i < 16; ++i)
        EXPECT_EQ(block[0][i], 0x11);
    EXPECT_EQ(block[1][0], 0x12);
    ImgMemFree(block);
}

TEST(ImgMem, AddingALargestLevelMovesOldLevelsDownOne) {
    // 7 levels fill the 12 slots so that an eighth level needs a new block.
    const Coord2u dims = {64, 64};
    ImgLevelTable block = ImgMemAlloc(GR_FORMAT_A8R8G8B8, dims, 7, nullptr);
    FillLevels(block, GR_FORMAT_A8R8G8B8, dims, 7);
    block = ImgMemSetLevelCount(block, GR_FORMAT_A8R8G8B8, {128, 128}, 8);
    EXPECT_EQ(ImgMemValidate(block, GR_FORMAT_A8R8G8B8, {128, 128}, 8, false), 1u);
    for (uint32_t k = 0; k < 7; ++k)
        EXPECT_EQ(block[k + 1][0], 0x10 + k) << k;

    // With spare slots the table stays and the kept levels keep their bytes.
    ImgLevelTable small = ImgMemAlloc(GR_FORMAT_A8R8G8B8, {2, 2}, 2, nullptr);
    FillLevels(small, GR_FORMAT_A8R8G8B8, {2, 2}, 2);
    small = ImgMemSetLevelCount(small, GR_FORMAT_A8R8G8B8, {4, 4}, 3);
    EXPECT_EQ(ImgMemValidate(small, GR_FORMAT_A8R8G8B8, {4, 4}, 3, false), 1u);
    EXPECT_EQ(small[1][0], 0x10);
    EXPECT_EQ(small[2][0], 0x11);
    ImgMemFree(small);
    ImgMemFree(block);
}

TEST(ImgMem, ValidationAllowsLimitedSlack) {
    const Coord2u dims = {8, 8};
    const uint32_t slots = 12;
    const ImgMemLayout layout = ImgMemCalcLayout(32, {1, 1}, dims, 4, slots, false);
    const uint64_t total = layout.tableBytes + layout.paletteBytes + layout.dataBytes;
    // The middle case stays 32 bytes below the limit, because the allocator may round the size up
    // and a block right at the limit could then fail.
    for (uint64_t extra : {uint64_t(0), IMG_MEM_SLACK - 32, IMG_MEM_SLACK + 1}) {
        auto* bytes = static_cast<uint8_t*>(MEM_ALLOC(total + extra, MEM_FLAG_ZERO));
        auto table = reinterpret_cast<uint8_t**>(bytes);
        uint64_t offset = layout.tableBytes;
        // Places the levels by hand, smallest first: with a 96-byte table, level 3 sits at 96,
        // level 2 at 100, level 1 at 116 and level 0 at 180. Four-byte pixels need no padding
        // between them.
        for (uint32_t i = 4; i-- > 0;) {
            table[i] = bytes + offset;
            offset += ImgCalcFormatLevelSize(GR_FORMAT_A8R8G8B8, dims, i);
        }
        EXPECT_EQ(ImgMemValidate(bytes, GR_FORMAT_A8R8G8B8, dims, 4, false), extra <= IMG_MEM_SLACK ? 1u : 0u)
            << extra;
        table[5] = bytes;  // a spare entry that is not null
        EXPECT_EQ(ImgMemValidate(bytes, GR_FORMAT_A8R8G8B8, dims, 4, false), 0u);
        // Restored so that the shifted level pointer is the one remaining defect in the next
        // check.
        table[5] = nullptr;
        table[1] += 4;
        EXPECT_EQ(ImgMemValidate(bytes, GR_FORMAT_A8R8G8B8, dims, 4, false), 0u);
        MemFree(bytes);
    }
    EXPECT_EQ(ImgMemValidate(nullptr, GR_FORMAT_A8R8G8B8, dims, 4, false), 0u);
    // A block too small for the table.
    void* tiny = MEM_ALLOC(8, MEM_FLAG_ZERO);
    EXPECT_EQ(ImgMemValidate(tiny, GR_FORMAT_A8R8G8B8, dims, 4, false), 0u);
    MemFree(tiny);
}

TEST(ImgMem, CubeBlocks) {
    // The full chain of 16x16 has 5 levels, so entry 4 is the last one set and entry 5 is null.
    ImgCubeTable cube = ImgMemAllocCube(GR_FORMAT_DXT5, {16, 16}, 0);
    EXPECT_EQ(ImgMemValidateCube(cube, GR_FORMAT_DXT5, {16, 16}, 0), 1u);
    EXPECT_EQ(ImgMemValidateCube(cube, GR_FORMAT_DXT5, {16, 16}, 3), 0u);
    for (uint32_t f = 0; f < IMG_CUBE_FACES; ++f) {
        // A face block begins with a pointer table, so its address must suit a pointer.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(cube[f]) % kPtr, 0u);
        EXPECT_NE(cube[f][4], nullptr);
        EXPECT_EQ(cube[f][5], nullptr);
        memset(cube[f][0], 0xAB, 256);  // every face's level 0 is writable
    }
    // Both swapped faces are still well formed by themselves; validation must also reject faces
    // that are out of order.
    std::swap(cube[1], cube[2]);
    EXPECT_EQ(ImgMemValidateCube(cube, GR_FORMAT_DXT5, {16, 16}, 0), 0u);
    ImgMemFree(cube);
}

TEST(ImgMemDeathTest, ParameterFaultsAreFatal) {
    // EXPECT_EXIT runs the statement in a child process and matches the text against its error
    // output, so the fatal exit does not end the test run.
    EXPECT_EXIT(ImgCalcLevelCount({0, 4}), testing::ExitedWithCode(1), "dims.x");
    EXPECT_EXIT(ImgCalcLevelCount({4, 0}), testing::ExitedWithCode(1), "dims.y");
    EXPECT_EXIT(ImgCalcLevelSize(32, {3, 1}, {4, 4}, 0), testing::ExitedWithCode(1), "multiple");
    EXPECT_EXIT(ImgMemAllocCube(GR_FORMAT_P8, {4, 4}, 1), testing::ExitedWithCode(1), "IMG_FMT_PALETTED");
}

}  // namespace
