// Downloaded terrain textures into terrain tile files.
#include "Engine/Map/Map.h"

#include "Engine/Gr/Img/GrImage.h"
#include "Engine/Gr/Img/ImgCalc.h"
#include "Engine/Gr/Img/ImgDds.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgMem.h"

#include "Base/Rtl/ByteOrder.h"
#include "Base/Services/Riff.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Makes one-level DDS files in memory and passes them to MapConvertTerrainTile. A square 256 DXT3
// image must come back as image, container and trailer; a wrong shape, a wrong format and bytes
// that are no image must be refused.
std::vector<uint8_t> Dds(uint32_t format, Coord2u dims) {
    ImgLevelTable bits = ImgMemAlloc(format, dims, 1, nullptr);
    memset(bits[0], 0x5A, size_t(ImgCalcFormatLevelSize(format, dims, 0)));
    TArray<uint8_t> out;
    EXPECT_TRUE(ImgDdsWrite(bits, nullptr, format, dims, 1, &out));
    // ImgDdsWrite has put the file into out by now, so the level memory can go.
    ImgMemFree(bits);
    return std::vector<uint8_t>(out.begin(), out.end());
}

TEST(MapTerrainTile, Dxt3Of256IsWrittenWithItsChainContainerAndTrailer) {
    const std::vector<uint8_t> dds = Dds(GR_FORMAT_DXT3, {256, 256});
    TArray<uint8_t> out;
    ASSERT_TRUE(MapConvertTerrainTile(uint32_t(dds.size()), dds.data(), &out));
    ASSERT_GT(out.Count(), 12u);
    // The last 12 bytes are three fields of 4: the offset of the container, a zero and the tag.
    const uint8_t* trailer = out.end() - 12;
    EXPECT_EQ(memcmp(trailer + 8, "XTTO", 4), 0);
    EXPECT_EQ(ByteGetLe32(trailer + 4), 0u);
    const uint32_t offset = ByteGetLe32(trailer);
    ASSERT_LT(offset, out.Count() - 12);
    EXPECT_EQ(RiffGetType(out.Ptr() + offset, out.Count() - 12 - offset), uint32_t(RIFF_TYPE_TERRAIN_TILE));
    uint32_t format = 0, levels = 0;
    Coord2u dims{0, 0};
    // The image fills the bytes before the container, so the container's offset is also the
    // image's size.
    ASSERT_TRUE(GrImageReadMemory(offset, out.Ptr(), nullptr, nullptr, &format, &dims, &levels));
    EXPECT_EQ(format, uint32_t(GR_FORMAT_DXT3));
    EXPECT_EQ(dims.x, 256u);
    // The input had one level; halving 256 down to 1 gives 9.
    EXPECT_EQ(levels, 9u);
}

TEST(MapTerrainTile, OtherImagesGiveNoOutput) {
    const std::vector<std::vector<uint8_t>> kBad = {Dds(GR_FORMAT_DXT3, {256, 128}), Dds(GR_FORMAT_DXT1, {256, 256}),
                                                    {1, 2, 3, 4}};
    for (size_t i = 0; i < kBad.size(); ++i) {
        TArray<uint8_t> out;
        // A leftover byte shows that a refusal also empties the output.
        out.Add(uint8_t(7));
        EXPECT_FALSE(MapConvertTerrainTile(uint32_t(kBad[i].size()), kBad[i].data(), &out)) << i;
        EXPECT_EQ(out.Count(), 0u) << i;
    }
}

}  // namespace
