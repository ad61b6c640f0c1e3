// The renderer's image operations beside reading and writing: rectangle
// blits, flips, mip building in any format, and the OTEX expansion entry.
#include "Engine/Gr/Img/GrImage.h"

#include "Engine/Gr/Img/ImgCalc.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Only for formats of four bytes a texel. Texel (x, y) is at index y * width + x, with the width
// of the level asked for, not that of level 0.
uint32_t* Texels(ImgLevelTable bits, uint32_t level = 0) {
    return reinterpret_cast<uint32_t*>(bits[level]);
}

TEST(GrImageOps, BltRectPlacesTheRectangleOnEveryLevel) {
    ImgLevelTable dest = GrImageAlloc(GR_FORMAT_A8R8G8B8, {16, 16}, 0, nullptr);
    ImgLevelTable source = GrImageAlloc(GR_FORMAT_A8R8G8B8, {8, 8}, 0, nullptr);
    // A 16 x 16 chain has five levels (16, 8, 4, 2, 1). They are cleared so that a texel outside
    // the rectangle can be told from a copied one.
    for (uint32_t level = 0; level < 5; ++level)
        memset(dest[level], 0, 4 * ImgCalcLevelDim(16, level) * ImgCalcLevelDim(16, level));
    for (uint32_t level = 0; level < 4; ++level)
        std::fill_n(Texels(source, level), ImgCalcLevelDim(8, level) * ImgCalcLevelDim(8, level),
                    0xFF112233u);
    const uint32_t rect[4] = {0, 0, 8, 8};
    ASSERT_EQ(GrImageBltRect(dest, nullptr, GR_FORMAT_A8R8G8B8, {8, 8}, {16, 16}, source, nullptr,
                             GR_FORMAT_A8R8G8B8, rect, {8, 8}, 0, 0),
              1u);
    EXPECT_EQ(Texels(dest)[8 * 16 + 8], 0xFF112233u);
    EXPECT_EQ(Texels(dest)[7 * 16 + 7], 0u);
    // Position and width halve with the level: (8, 8) in a 16-wide level becomes (4, 4) in an
    // 8-wide one.
    EXPECT_EQ(Texels(dest, 1)[4 * 8 + 4], 0xFF112233u);
    GrImageFree(dest);
    GrImageFree(source);
}

TEST(GrImageOps, FlipMirrorsByTheFlagBits) {
    struct Case {
        uint32_t flags;
        uint32_t cornerTexel;  // the texel that lands at (0, 0)
    };
    // Texel i holds its own index, so the corner names its origin: the end of the first row is 3,
    // the start of the last row 12, the opposite corner 15.
    const Case kCases[] = {{0, 0}, {1, 3}, {2, 12}, {3, 15}};
    for (const Case& c : kCases) {
        ImgLevelTable bits = GrImageAlloc(GR_FORMAT_A8R8G8B8, {4, 4}, 1, nullptr);
        for (uint32_t i = 0; i < 16; ++i)
            Texels(bits)[i] = i;
        GrImageFlip(bits, GR_FORMAT_A8R8G8B8, {4, 4}, 1, c.flags);
        EXPECT_EQ(Texels(bits)[0], c.cornerTexel) << c.flags;
        GrImageFree(bits);
    }
}

TEST(GrImageOps, BuildMipsOfABlockFormatGoesThroughColours) {
    ImgLevelTable bits = GrImageAlloc(GR_FORMAT_DXT3, {256, 256}, 0, nullptr);
    // Opaque white blocks: alpha nibbles 0xF, both colours 0xFFFF.
    for (uint32_t i = 0; i < 64 * 64; ++i) {
        // 256 / 4 gives 64 blocks a side, 16 bytes each.
        uint8_t* block = bits[0] + 16 * i;
        memset(block, 0xFF, 12);
        // Zero indices make every texel pick the first end point.
        memset(block + 12, 0, 4);
    }
    // Cleared so that white in the last level can only come from the mip building.
    for (uint32_t level = 1; level < 9; ++level)
        memset(bits[level], 0, size_t(ImgCalcFormatLevelSize(GR_FORMAT_DXT3, {256, 256}, level)));
    GrImageBuildMips(bits, nullptr, GR_FORMAT_DXT3, {256, 256}, 1, 0, 0.0f);
    uint32_t texel[1];
    uint8_t* to[1] = {reinterpret_cast<uint8_t*>(texel)};
    // bits + 8 presents the 1 x 1 last level as level 0 of an image of its own.
    GrImageBlt(to, nullptr, GR_FORMAT_A8R8G8B8, bits + 8, nullptr, GR_FORMAT_DXT3, {1, 1}, 1, 0);
    EXPECT_EQ(texel[0], 0xFFFFFFFFu);
    GrImageFree(bits);
}

TEST(GrImageOps, ExpandOtexTakesOnlyOtexContent) {
    TArray<uint8_t> out;
    EXPECT_EQ(GrImageExpandOtex(3, "OTE", &out), 0u);
    EXPECT_EQ(GrImageExpandOtex(8, "DDS xxxx", &out), 0u);
    EXPECT_EQ(GrImageExpandOtex(8, "OTEXjunk", &out), 0u);  // OTEX, but not decodable
}

}  // namespace
