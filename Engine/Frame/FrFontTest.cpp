/*
 * Checks font lookup, fallback, scaling and flushing through the public functions, mostly with
 * file-less definitions whose registered height is reported directly. The font state is shared by
 * the whole process, so the fixture resets it before and after each test, and a test registers its
 * definitions before it looks anything up. Tests that ask for a font handle close it themselves.
 */
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Gr/Font/FntFont.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class FrameFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One UI unit per pixel, whatever earlier tests left.
        FrameSetFontHooks(nullptr);
        FrameApplyScreenSize(1024, 768, 1);
        FrameFontReset();
    }
    // Also closes the cached fonts and drops the definitions, so tests outside this fixture do not
    // inherit them.
    void TearDown() override { FrameFontReset(); }

    // Built-in-font definitions (no files) of the given pixel heights, one
    // per style, for a set and step.
    static void Register(uint32_t set, uint32_t step, std::initializer_list<int32_t> heights,
                         uint32_t flags = 0) {
        uint32_t style = 0;
        for (int32_t height : heights) {
            const int32_t extents[2] = {18, height};
            // A height of 0 registers nothing but still uses up a style number. Style 1 gets an
            // offset of -1, so a fallback to it can be recognised.
            if (height)
                FrameFontRegister(set, step, style, flags, extents, 0, nullptr, nullptr, style == 1 ? -1 : 0);
            ++style;
        }
    }

    // Asks for no font, so there is no handle to close.
    static float Height(uint32_t style) {
        float height = 0;
        FrameFontGet(style, nullptr, &height, nullptr, nullptr);
        return height;
    }
};

TEST_F(FrameFontTest, WithoutDefinitionsEveryStyleGetsTheBuiltinFontAt14) {
    HGrFont font = nullptr;
    // The offset starts at 1 to show that the lookup really writes the 0.
    float height = 0, offset = 1;
    FrameFontGet(3, &font, &height, nullptr, &offset);
    ASSERT_TRUE(font);
    // The built-in font's own cell is 21 high; the height reported is the fixed 14 of the cache
    // entry.
    EXPECT_EQ(GrFontGetMetrics(font).cellHeight, 21u);
    EXPECT_FLOAT_EQ(height, 14 * FrameGetUiScale());
    EXPECT_FLOAT_EQ(offset, 0);
    GrFontClose(font);
}

TEST_F(FrameFontTest, LanguageWithoutASetUsesSetZero) {
    Register(0, 0, {14, 16});
    Register(1, 0, {20, 22});
    FrameFontSetLanguage(1);
    EXPECT_FLOAT_EQ(Height(0), 20);
    // Set 6 lies beyond the two registered sets.
    FrameFontSetLanguage(6);
    EXPECT_FLOAT_EQ(Height(0), 14);
}

TEST_F(FrameFontTest, StepsBeyondTheLastScaleBy15PercentEach) {
    Register(0, 0, {20});
    Register(0, 1, {40});
    FrameFontSetUiSize(1);
    EXPECT_FLOAT_EQ(Height(0), 40);
    // One step past the last: 40 * 1.15 = 46. The next gives 40 * 1.3 = 52.
    FrameFontSetUiSize(2);
    EXPECT_FLOAT_EQ(Height(0), 46);
    FrameFontSetUiSize(3);
    EXPECT_FLOAT_EQ(Height(0), 52);
    FrameFontSetUiSize(-4);
    EXPECT_FLOAT_EQ(Height(0), 20);  // a negative step counts as 0
}

TEST_F(FrameFontTest, StyleAboveTheTableFallsBackAndSharesTheFont) {
    Register(0, 0, {14, 16, 0}, 0x40);
    HGrFont high = nullptr, low = nullptr;
    uint32_t flags = 0;
    float offset = 0;
    // Style 7 is looked up first, so the fallback itself has to make the entry for style 1.
    FrameFontGet(7, &high, nullptr, &flags, &offset);
    FrameFontGet(1, &low, nullptr, nullptr, nullptr);
    // The two handles are duplicates, so the objects behind them are compared.
    EXPECT_EQ(HandleLookup(HandleRecOf(high), GR_KEY_FONT), HandleLookup(HandleRecOf(low), GR_KEY_FONT));
    EXPECT_EQ(flags, 0x40u);
    EXPECT_FLOAT_EQ(offset, -1);
    EXPECT_FLOAT_EQ(Height(7), 16);
    // A second look does not scale the shared entry again.
    FrameFontSetUiSize(1);
    // 16 * 1.15 = 18.4, cut to 18. Scaling that again would give 20.
    EXPECT_FLOAT_EQ(Height(7), 18);
    EXPECT_FLOAT_EQ(Height(1), 18);
    EXPECT_FLOAT_EQ(Height(7), 18);
    GrFontClose(high);
    GrFontClose(low);
}

TEST_F(FrameFontTest, ScaleFactorFollowsTheUiSizeOnly) {
    Register(0, 0, {20});
    Register(0, 1, {30});
    EXPECT_FLOAT_EQ(FrameFontGetScale(), 1.0f);
    FrameFontSetUiSize(-1);
    EXPECT_FLOAT_EQ(FrameFontGetScale(), 0.9f);
    FrameFontSetUiSize(1);
    EXPECT_FLOAT_EQ(FrameFontGetScale(), 1.5f);
    FrameFontSetTextSize(1);
    // Still 30 / 20: the text size moves the lookup step but not this factor.
    EXPECT_FLOAT_EQ(FrameFontGetScale(), 1.5f);
    FrameFontSetUiSize(2);
    EXPECT_FLOAT_EQ(FrameFontGetScale(), std::trunc(30 * 1.15f) / 20);
    FrameFontSetUiSize(-10);
    // The death check runs in a child process, so the failed assertion does not end the test run.
    EXPECT_DEATH(FrameFontGetScale(), "scale > -10");
}

// The four heights give ratios of 1, 1.25, 1.5 and 2 to step 0.
TEST_F(FrameFontTest, DisplayScaleChoosesTheNearestStep) {
    Register(0, 0, {20});
    Register(0, 1, {25});
    Register(0, 2, {30});
    Register(0, 3, {40});
    FrameFontSetDpiScale(1.0f);
    EXPECT_EQ(FrameFontGetScaleBias(), 0);
    FrameFontSetDpiScale(1.3f);
    EXPECT_EQ(FrameFontGetScaleBias(), 1);
    FrameFontSetDpiScale(1.5f);
    EXPECT_EQ(FrameFontGetScaleBias(), 2);
    // Beyond the largest ratio the last step is the nearest.
    FrameFontSetDpiScale(3.0f);
    EXPECT_EQ(FrameFontGetScaleBias(), 3);
    // The bias alone moves the lookup to step 3, as UI size and text size are both 0.
    EXPECT_FLOAT_EQ(Height(0), 40);
}

TEST_F(FrameFontTest, TextSizeFlushesOnlyOnChange) {
    Register(0, 0, {20});
    HGrFont first = nullptr, second = nullptr;
    FrameFontGet(0, &first, nullptr, nullptr, nullptr);
    FrameFontSetTextSize(0);
    FrameFontGet(0, &second, nullptr, nullptr, nullptr);
    EXPECT_EQ(HandleLookup(HandleRecOf(first), GR_KEY_FONT), HandleLookup(HandleRecOf(second), GR_KEY_FONT));
    GrFontClose(second);
    FrameFontSetUiSize(0);  // always flushes
    FrameFontGet(0, &second, nullptr, nullptr, nullptr);
    // The first handle is still open, so its object is alive and the new font cannot have taken
    // over its address.
    EXPECT_NE(HandleLookup(HandleRecOf(first), GR_KEY_FONT), HandleLookup(HandleRecOf(second), GR_KEY_FONT));
    GrFontClose(first);
    GrFontClose(second);
}

TEST_F(FrameFontTest, GlyphFilesBecomeRangesWithTheirLastCharacterIncluded) {
    const int32_t extents[2] = {12, 16};
    // One real name, one null and one empty, each with a range, to show that skipped names do not
    // shift the pairing.
    const char16_t* files[3] = {u"/nowhere/a.fnt", nullptr, u""};
    const FrameFontRange ranges[3] = {{0x21, 0x7F}, {0xA1, 0xFF}, {0x100, 0x180}};
    FrameFontRegister(0, 0, 0, 0, extents, 3, files, ranges, 0);
    HGrFont font = nullptr;
    FrameFontGet(0, &font, nullptr, nullptr, nullptr);
    // The cell comes from the registered extents, 12 wide and 16 high.
    EXPECT_EQ(GrFontGetMetrics(font).cellHeight, 16u);
    EXPECT_EQ(GrFontGetMetrics(font).maxGlyphWidth, 12u);
    // Empty and null names add no range.
    const CGrFont* object = FntFontFrom(font);
    ASSERT_EQ(object->m_ranges.size(), 1u);
    EXPECT_EQ(object->m_ranges[0].first, 0x21u);
    // The stored end is exclusive: 0x7F + 1 = 0x80.
    EXPECT_EQ(object->m_ranges[0].end, 0x80u);
    GrFontClose(font);
}

}  // namespace
