// Material code conversion of model files.
#include "Engine/Model/MdlMaterial.h"

#include <gtest/gtest.h>

namespace {

TEST(MdlMaterialTest, TexFlagsClearPairsAndOrphans) {
    // A result can depend on several bits at once: 0x1 and 0x4 convert to 0 alone, yet 0x5 gives
    // 0x9, so both the pair and its single bits have rows.
    struct Case {
        uint32_t in, out;
    };
    const Case kCases[] = {
        {0x0003, 0}, {0x0005, 0x9}, {0x0004, 0}, {0x0001, 0}, {0x0809, 0x31},
        {0x0010, 0x200000}, {0x0080, 0x80}, {0x1001, 0x41},
    };
    // One loop runs the whole table, so the hex input is streamed to show which row failed.
    for (const Case& c : kCases)
        EXPECT_EQ(MdlConvertTexFlags(c.in), c.out) << std::hex << c.in;
}

TEST(MdlMaterialTest, BlendOperationShadingAndBlitTables) {
    const MdlBlendFlags blend = MdlConvertBlend(0x06);
    EXPECT_EQ(blend.render, 0xE0000u);
    EXPECT_EQ(blend.layer, 0x2u);
    EXPECT_EQ(MdlConvertBlend(0x09).render, 0xC0u);
    EXPECT_EQ(MdlConvertTexOp(13), 0u);
    EXPECT_EQ(MdlConvertTexOp(12), 6u);
    EXPECT_EQ(MdlConvertTexOp(1), 3u);
    EXPECT_EQ(MdlConvertShading(10), 15u);
    EXPECT_EQ(MdlConvertShading(11), 0u);
    EXPECT_EQ(MdlConvertBlitId(1, 0, false), 6u);
    EXPECT_EQ(MdlConvertBlitId(1, 0, true), 0u);
    EXPECT_EQ(MdlConvertBlitId(6, 0x00, true), 6u);  // slot 5 is for cube textures
    EXPECT_EQ(MdlConvertBlitId(6, 0x80, true), 5u);
    // Bit 0x20 is kept while the low part drops by one, as id 1 becomes 0 above.
    EXPECT_EQ(MdlConvertBlitId(0x22, 0, true), 0x21u);
    EXPECT_EQ(MdlConvertBlitId(7, 0, true), 6u);
    int32_t out;
    EXPECT_TRUE(MdlConvertTexArray(-3, &out));
    EXPECT_EQ(out, -3);
    // The range ends at -3: that value is accepted unchanged and -4 is refused.
    EXPECT_FALSE(MdlConvertTexArray(-4, &out));
    EXPECT_EQ(MdlConvertObstacleType(4), 0u);
}

}  // namespace
