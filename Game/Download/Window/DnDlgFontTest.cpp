// Fonts per line height: the default height is the built-in font itself,
// other heights are resampled from the glyph records, and text in a window
// at the display's scale grows with it in smooth glyphs, not in blocks.
#include "Game/Download/Window/DnDlgFont.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "Engine/Gr/Font/FntBuiltin.h"
#include "Engine/Gr/Font/FntGlyph.h"
#include "Game/Download/Window/DnDlg.h"
#include "Game/Download/Window/DnDlgText.h"

namespace {

TEST(DnDlgFontTest, ResampleAveragesWhenShrinkingAndInterpolatesWhenGrowing) {
    struct Case {
        std::vector<uint8_t> from;
        uint32_t w, h, nw, nh;
        std::vector<uint8_t> to;
    };
    const Case kCases[] = {
        {{0, 255, 255, 0}, 2, 2, 2, 2, {0, 255, 255, 0}},         // same size: unchanged
        {{0, 255, 255, 0}, 2, 2, 1, 1, {128}},                    // the area's mean
        {{0, 0, 255, 255, 255, 255}, 3, 2, 2, 1, {128, 213}},     // partly covered pixels by their part
        {{200}, 1, 1, 3, 2, {200, 200, 200, 200, 200, 200}},      // flat stays flat
        {{0, 255}, 2, 1, 4, 1, {0, 64, 191, 255}},                // between the centres
        {{}, 0, 0, 2, 2, {0, 0, 0, 0}},                           // nothing to read
    };
    for (const Case& c : kCases)
        EXPECT_EQ(DnFontResample(c.from, c.w, c.h, c.nw, c.nh), c.to) << c.w << "x" << c.h << " to " << c.nw;
}

// At the default height the glyphs are the built-in font's records.
TEST(DnDlgFontTest, DefaultHeightIsTheBuiltInFont) {
    const CDnFont& font = CDnFont::Get(DN_FONT_SMALL_CELL, false);
    size_t offset = 0;
    for (uint32_t ch = FNT_BUILTIN_FIRST; ch < u'I'; ++ch) {
        const size_t bytes = FntGlyphMeasure(kFntBuiltinGlyphs + offset, kFntBuiltinGlyphBytes - offset);
        ASSERT_GT(bytes, 0u);
        FntGlyphHeader header{};
        std::vector<uint8_t> coverage;
        ASSERT_TRUE(FntGlyphDecode(kFntBuiltinGlyphs + offset, bytes, &header, &coverage));
        offset += bytes;
        if (ch == u'H') {
            const CDnFont::Glyph* g = font.GlyphOf(u'H');
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(g->coverage, coverage);
            EXPECT_EQ(g->top, header.top);
            EXPECT_EQ(font.Advance(u'H'), header.width + 1);
        }
    }
    EXPECT_EQ(&CDnFont::Get(DN_FONT_SMALL_CELL, false), &font);  // made once
    EXPECT_EQ(CDnFont::Get(DN_FONT_SMALL_CELL, true).Advance(u'H'), font.Advance(u'H') + 1);
    EXPECT_EQ(font.GlyphOf(0x4E00), font.GlyphOf(u'?'));
}

TEST(DnDlgFontTest, HeightsScaleTheTextAndStayBounded) {
    const CDnFont& base = CDnFont::Get(21, false);
    for (uint32_t cell : {16u, 26u, 32u, 42u, 63u}) {
        const CDnFont& font = CDnFont::Get(cell, false);
        EXPECT_EQ(font.CellHeight(), cell);
        const double ratio = double(font.Width(u"Hollowmere Sunmarch")) / base.Width(u"Hollowmere Sunmarch");
        EXPECT_NEAR(ratio, cell / 21.0, 0.12 * cell / 21.0) << cell;
        // Every glyph fits its cell.
        for (char16_t ch = u'!'; ch < 0x100; ++ch) {
            if (const CDnFont::Glyph* g = font.GlyphOf(ch)) {
                EXPECT_LE(g->top + g->height, cell + 1) << cell << " " << int(ch);
            }
        }
    }
    EXPECT_EQ(CDnFont::Get(0, false).CellHeight(), DN_FONT_MIN_CELL);
    EXPECT_EQ(CDnFont::Get(100000, false).CellHeight(), DN_FONT_MAX_CELL);
}

// The rows and columns with ink, and the coverage levels drawn.
struct Ink {
    int32_t left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    std::set<uint8_t> levels;
};
Ink InkOf(const CDnDlgWindow& window) {
    Ink ink;
    const std::vector<uint8_t>& bits = window.Bits();
    for (uint32_t y = 0; y < window.PixelHeight(); ++y)
        for (uint32_t x = 0; x < window.PixelWidth(); ++x)
            if (const uint8_t v = bits[(size_t(y) * window.PixelWidth() + x) * 3]) {
                ink.left = std::min(ink.left, int32_t(x));
                ink.right = std::max(ink.right, int32_t(x));
                ink.top = std::min(ink.top, int32_t(y));
                ink.bottom = std::max(ink.bottom, int32_t(y));
                ink.levels.insert(v);
            }
    return ink;
}

// A window at 1.5 times draws its text half as large again, in glyphs of
// their own: a picture that is not the smaller one with its pixels doubled
// up.
TEST(DnDlgFontTest, TextGrowsWithTheWindowsScale) {
    CDnDlgWindow small(100, 40, 100, 40), large(100, 40, 150, 60);
    for (CDnDlgWindow* w : {&small, &large}) {
        w->AddControls({DnText(0, {2, 2, 98, 38}, 0xFFFFFFFF, 0, u"Hg")});
        w->Paint();
    }
    const Ink a = InkOf(small), b = InkOf(large);
    ASSERT_GE(a.right, 0);
    ASSERT_GE(b.right, 0);
    const double widthRatio = double(b.right - b.left + 1) / (a.right - a.left + 1);
    const double heightRatio = double(b.bottom - b.top + 1) / (a.bottom - a.top + 1);
    EXPECT_NEAR(widthRatio, 1.5, 0.15);
    EXPECT_NEAR(heightRatio, 1.5, 0.15);
    EXPECT_NEAR(double(b.left), 1.5 * a.left, 1.0);  // from the rectangle's left edge, scaled
    // Edges are smoothed with levels of their own, not only the smaller
    // picture's.
    size_t fresh = 0;
    for (uint8_t level : b.levels)
        fresh += !a.levels.count(level);
    EXPECT_GT(fresh, 4u);
    // The check box and its label grow too.
    CDnDlgWindow box(100, 40, 150, 60);
    box.AddControls({DnCheckBox(1, {0, 0, 100, 40}, 0xFF000000, 0, false, u"")});
    box.Paint();
    EXPECT_GE(InkOf(box).bottom - InkOf(box).top + 1, 19);
}

}  // namespace
