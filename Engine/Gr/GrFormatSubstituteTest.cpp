// Substitute pixel formats: every format's candidate list.
#include "Engine/Gr/GrFormatSubstitute.h"

#include "Engine/Gr/Img/ImgFmt.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Walks GrFormatGetSubstitute for each format in a table and compares the whole candidate
// sequence, order included, with the expected list. For each row, n = 0 must give the format back;
// n then counts up from 1 until GR_FORMATS ends the walk. Single calls at the end pin one known
// position and the first n past the end of two lists.
TEST(GrFormatSubstitute, EveryFormatsCandidates) {
    enum : uint32_t {
        ARGB = GR_FORMAT_A8R8G8B8, XRGB = GR_FORMAT_X8R8G8B8, A4 = GR_FORMAT_A4R4G4B4, A1 = GR_FORMAT_A1R5G5B5,
        RGB = GR_FORMAT_R8G8B8, R565 = GR_FORMAT_R5G6B5, X1 = GR_FORMAT_X1R5G5B5, AL = GR_FORMAT_A8L8,
        ABGR = GR_FORMAT_A8B8G8R8, BGR = GR_FORMAT_B8G8R8,
    };
    struct Case {
        uint32_t format;
        std::vector<uint32_t> candidates;
    };
    // The nine entries an unsigned format gets when it has no alpha and no rule of its own
    // applies.
    const std::vector<uint32_t> wide = {R565, X1, A1, A4, RGB, XRGB, ARGB, BGR, ABGR};
    const std::vector<uint32_t> alphaOnly = {A4, ARGB, ABGR};
    // A list may contain the row's own format, because some rules do not skip it: A8L8 starts with
    // AL, B8G8R8 has BGR in the wide list and A8B8G8R8 ends with ABGR.
    const Case kCases[] = {
        {GR_FORMAT_A8R8G8B8, {A4, ABGR}},
        {GR_FORMAT_X8R8G8B8, {R565, X1, A1, A4, RGB, ARGB, BGR, ABGR}},
        {GR_FORMAT_A4R4G4B4, {ARGB, ABGR}},
        {GR_FORMAT_A1R5G5B5, {A4, ARGB, ABGR}},
        {GR_FORMAT_R8G8B8, {ARGB, R565, X1, A1, A4, BGR, ABGR}},
        {GR_FORMAT_R5G6B5, {X1, A1, A4, RGB, XRGB, ARGB, BGR, ABGR}},
        {GR_FORMAT_X1R5G5B5, {A1, R565, A4, RGB, XRGB, ARGB, BGR, ABGR}},
        {GR_FORMAT_R32F, wide},
        {GR_FORMAT_A8L8, {AL, A4, ARGB, ABGR}},
        {GR_FORMAT_A4L4, {AL, A4, ARGB, ABGR}},
        {GR_FORMAT_I8, {AL, A4, ARGB, ABGR}},
        {GR_FORMAT_L8, {AL, R565, X1, A1, A4, RGB, XRGB, ARGB, BGR, ABGR}},
        {GR_FORMAT_A8, alphaOnly},
        {GR_FORMAT_P8, {A1, A4, ARGB, ABGR}},
        {GR_FORMAT_V8U8, {GR_FORMAT_G8R8_SIGNED}},
        {GR_FORMAT_DXT1, {GR_FORMAT_DXT3, A1, A4, ARGB, ABGR}},
        {GR_FORMAT_DXT2, alphaOnly},
        {GR_FORMAT_DXT3, alphaOnly},
        {GR_FORMAT_DXT4, alphaOnly},
        {GR_FORMAT_DXT5, alphaOnly},
        {GR_FORMAT_DXTA, {GR_FORMAT_DXT5, A4, ARGB, ABGR}},
        {GR_FORMAT_DXTL, wide},
        {GR_FORMAT_DEPTH24_STENCIL8, wide},
        {GR_FORMAT_DXTN, {R565, X1, A1, A4, RGB, XRGB, ARGB, ABGR}},
        {GR_FORMAT_A8B8G8R8, {A4, ARGB, ABGR}},
        {GR_FORMAT_B8G8R8, wide},
        {GR_FORMAT_G8R8_SIGNED, {}},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(GrFormatGetSubstitute(c.format, 0), c.format);
        std::vector<uint32_t> got;
        for (uint32_t n = 1; GrFormatGetSubstitute(c.format, n) != GR_FORMATS; ++n)
            got.push_back(GrFormatGetSubstitute(c.format, n));
        EXPECT_EQ(got, c.candidates) << "format " << c.format;
    }
    EXPECT_EQ(GrFormatGetSubstitute(GR_FORMAT_DXT1, 1), uint32_t(GR_FORMAT_DXT3));
    // DXT1 has five candidates, so n = 6 is the first past the end.
    EXPECT_EQ(GrFormatGetSubstitute(GR_FORMAT_DXT1, 6), uint32_t(GR_FORMATS));
    EXPECT_EQ(GrFormatGetSubstitute(GR_FORMAT_V8U8, 2), uint32_t(GR_FORMATS));
}

}  // namespace
