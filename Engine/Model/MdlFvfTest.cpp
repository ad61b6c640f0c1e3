// The model vertex format word, its renderer mapping and interleaving.
#include "Engine/Model/MdlFvf.h"

#include "Engine/Gr/GrFvf.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks format words, vertex sizes and interleaved bytes of small inputs against values worked
// out by hand.
TEST(MdlFvfTest, BuildGivesTheModelAndRendererFormats) {
    uint32_t format = 0, size = 0;
    MdlFvfBuild(true, false, false, false, 2, 1, &format, &size);
    EXPECT_EQ(format, 0x35u);
    EXPECT_EQ(MdlFvfToRenderer(format), 0x305u);
    // Position 12, normal 12 and two texture sets of 8 each.
    EXPECT_EQ(size, 40u);
    MdlFvfBuild(true, false, false, true, 2, 1, &format, &size);
    EXPECT_EQ(format, 0x37u);
    // Three groups switch on the group bit 0x2 although it is not forced.
    MdlFvfBuild(true, true, true, false, 1, 3, &format, &size);
    EXPECT_EQ(format, 0x3017u);
    EXPECT_EQ(MdlFvfToRenderer(format), 0x137u);
    EXPECT_EQ(size, GrFvfStride(0x137));
}

TEST(MdlFvfTest, InterleaveWritesEveryStreamAndGroupNumbers) {
    uint32_t format = 0, stride = 0;
    MdlFvfBuild(true, false, false, true, 1, 2, &format, &stride);
    const uint32_t gr = MdlFvfToRenderer(format);
    const float pos[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const float nrm[9] = {0, 0, 1, 0, 1, 0, 1, 0, 0};
    const float uv[6] = {0.25f, 0.5f, 1, 2, 3, 4};
    const float* sets[1] = {uv};
    const uint16_t perGroup[2] = {1, 5};  // more than the vertices: stops at the end
    // The filler makes bytes that no stream wrote stand out, where zeros could pass for group 0.
    std::vector<uint8_t> out(stride * 3, 0xEE);
    MdlFvfInterleave(out.data(), gr, stride, 3, pos, nrm, nullptr, nullptr, sets, 2, perGroup);
    float f;
    uint32_t group;
    // The stride is 36: position at 0, group at 12, normal at 16, texture set at 28. This is the
    // third vertex's z.
    memcpy(&f, &out[stride * 2 + 8], 4);
    EXPECT_EQ(f, 9.0f);
    memcpy(&group, &out[12], 4);
    EXPECT_EQ(group, 0u);
    // Group 0 takes one vertex and group 1 the remaining two of its five.
    memcpy(&group, &out[stride * 2 + 12], 4);
    EXPECT_EQ(group, 1u);
    memcpy(&f, &out[stride + 16 + 4], 4);
    EXPECT_EQ(f, 1.0f);  // second vertex's normal y
    memcpy(&f, &out[stride + 28 + 4], 4);
    EXPECT_EQ(f, 2.0f);  // second vertex's v
    EXPECT_TRUE(MdlFvfTexCoordsMatch(gr, stride, &out[0], &out[0]));
    // The first coordinates, 0.25 and 1, already differ by far more than 1/256.
    EXPECT_FALSE(MdlFvfTexCoordsMatch(gr, stride, &out[0], &out[stride]));
}

}  // namespace
