// The software drawing compared pixel by pixel on small windows.
#include "Game/Download/Window/DnDlg.h"
#include "Game/Download/Window/DnDlgText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/Rtl/StrTestUtil.h"

namespace {

// A picture as rows of characters, one per pixel, from a palette.
std::string Picture(const CDnDlgWindow& window, const std::string& palette, const uint32_t* colours) {
    std::string out;
    const std::vector<uint8_t>& bits = window.Bits();
    for (uint32_t y = 0; y < window.PixelHeight(); ++y) {
        for (uint32_t x = 0; x < window.PixelWidth(); ++x) {
            const uint8_t* p = &bits[(y * window.PixelWidth() + x) * 3];
            const uint32_t rgb = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
            char c = '?';
            for (size_t i = 0; i < palette.size(); ++i)
                if (colours[i] == rgb)
                    c = palette[i];
            out += c;
        }
        out += '\n';
    }
    return out;
}

TEST(DnDlgDrawTest, BlendRoundsToNearest) {
    EXPECT_EQ(DnBlend(255, 255, 0), 255);
    EXPECT_EQ(DnBlend(255, 0, 17), 17);
    EXPECT_EQ(DnBlend(200, 128, 100), 150);  // (25600 + 12700 + 128) / 255
}

TEST(DnDlgDrawTest, PanelBorderAndBarsScaleToThePixelSize) {
    // Design 8 × 4 drawn at 16 × 8: every rectangle doubles.
    CDnDlgWindow window(8, 4, 16, 8);
    CDnDlgWindow* w = &window;
    w->AddControls({DnPanel(0, {0, 0, 8, 4}, 0xFF0000FF), DnBorder(0, {0, 0, 4, 4}, 0xFFFF0000),
                    DnBar(9, {4, 0, 8, 2}, 0xFF00FF00), DnPanel(0, {4, 2, 8, 4}, 0x80FFFFFF)});
    w->SetValue(9, 2048);  // half
    w->Paint();
    const uint32_t colours[] = {0x0000FF, 0xFF0000, 0x00FF00, 0x8080FF};
    const std::string expected =
        "rrrrrrrrggggbbbb\n"
        "rrrrrrrrggggbbbb\n"
        "rrbbbbrrggggbbbb\n"
        "rrbbbbrrggggbbbb\n"
        "rrbbbbrrwwwwwwww\n"
        "rrbbbbrrwwwwwwww\n"
        "rrrrrrrrwwwwwwww\n"
        "rrrrrrrrwwwwwwww\n";
    EXPECT_EQ(Picture(window, "brgw", colours), expected);
}

TEST(DnDlgDrawTest, ButtonHasLightAndDarkEdgesAndTheDefaultFrame) {
    CDnDlgWindow window(6, 5, 6, 5);
    window.AddControls({DnButton(1, {0, 0, 6, 5}, 0xFF808080, 0xFF000000, true, u"")});
    DnControl* button = window.FindId(1);
    button->flags &= ~DN_CTL_TAB_STOP;  // the frame without the focus rectangle
    window.Focus(false, false);
    window.Paint();
    const uint32_t colours[] = {0x000000, 0x808080, 0xC0C0C0, 0x404040};
    // Light top and left, dark bottom and right (drawn last at the corners),
    // inside the 1-pixel black default frame.
    EXPECT_EQ(Picture(window, "kfLD", colours),
              "kkkkkk\n"
              "kLLLDk\n"
              "kLffDk\n"
              "kLDDDk\n"
              "kkkkkk\n");
    // Pressed: every edge is dark.
    window.Input({DN_INPUT_KEY_DOWN, DN_KEY_ENTER, false, 0, 0});
    window.Paint();
    EXPECT_EQ(Picture(window, "kfLD", colours),
              "kkkkkk\n"
              "kDDDDk\n"
              "kDffDk\n"
              "kDDDDk\n"
              "kkkkkk\n");
}

TEST(DnDlgDrawTest, PercentBarClampsAndFillsWithRounding) {
    CDnDlgWindow window(14, 6, 14, 6);
    window.AddControls({DnPercentBar(4, {0, 0, 14, 6}, 0xFFFFFFFF, 0x00000000)});  // text invisible
    window.SetValue(4, 130);                                                       // shown as 100
    window.Paint();
    const uint32_t colours[] = {0x000000, 0xFFFFFF};
    for (char c : Picture(window, ".#", colours))
        EXPECT_TRUE(c == '#' || c == '\n');
    window.SetValue(4, 50);  // (50 · 10 + 50) / 100 = 5 pixels of 10
    window.Paint();
    EXPECT_EQ(Picture(window, ".#", colours),
              "##############\n"
              "##############\n"
              "#######.....##\n"
              "#######.....##\n"
              "##############\n"
              "##############\n");
}

// A wrapped line that starts in its rectangle is drawn whole, descenders
// and all; a single line is cut at the rectangle's bottom.
TEST(DnDlgDrawTest, WrappedTextKeepsItsDescenders) {
    for (uint32_t flags : {0u, uint32_t(DN_TEXT_WRAP)}) {
        CDnDlgWindow window(60, 40, 60, 40);
        window.AddControls({DnText(0, {0, 0, 60, 12}, 0xFFFFFFFF, flags, u"gyp")});
        window.Paint();
        unsigned below = 0;
        for (uint32_t y = 12; y < 40; ++y)
            for (uint32_t x = 0; x < 60; ++x)
                below += window.Bits()[(y * 60 + x) * 3] != 0;
        if (flags)
            EXPECT_GT(below, 5u);
        else
            EXPECT_EQ(below, 0u);
    }
}

// Wrapped lines break at blanks; a word wider than the line (a path) at
// its last separator, else after the last character that fits.
TEST(DnDlgDrawTest, WrappedTextBreaksLongWords) {
    const uint32_t flags = DN_TEXT_WRAP | DN_TEXT_BOLD;
    const auto width = [flags](const char16_t text[]) { return DnTextWidth(text, flags); };
    struct Case {
        std::u16string text;
        uint32_t width;
        std::vector<std::u16string> lines;
    };
    const Case kCases[] = {
        {u"one two three", width(u"one two"), {u"one two", u"three"}},
        {u"/home/player/Hm.dat", width(u"/home/player/Hm"), {u"/home/player/", u"Hm.dat"}},
        {u"file C:\\Games\\Hm.dat", width(u"C:\\Games\\H"), {u"file", u"C:\\Games\\", u"Hm.dat"}},
        {u"ABCDEFGHIJ", width(u"ABCD"), {u"ABCD", u"EFGH", u"IJ"}},
        {u"/AAAAAAAA", width(u"AAAA"), {u"/AAA", u"AAAA", u"A"}},
        {u"W", 1, {u"W"}},
        {u"a\n\nb", 100, {u"a", u"", u"b"}},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(DnTextLines(c.text, c.width, flags), c.lines) << TestNarrow(c.text);
        for (const std::u16string& line : DnTextLines(c.text, c.width, flags)) {
            // A single character stands on its line even when wider.
            if (line.size() > 1) {
                EXPECT_LE(DnTextWidth(line, flags), c.width) << TestNarrow(line);
            }
        }
    }
    EXPECT_EQ(DnTextLines(u"one two", 1, DN_TEXT_BOLD), std::vector<std::u16string>{u"one two"});
}

TEST(DnDlgDrawTest, TextStaysInsideItsRectangleAndAligns) {
    CDnDlgWindow window(60, 30, 60, 30);
    window.AddControls({DnText(0, {10, 5, 30, 25}, 0xFFFFFFFF, DN_TEXT_RIGHT, u"HHHHHHHH")});
    window.Paint();
    const std::vector<uint8_t>& bits = window.Bits();
    unsigned inside = 0;
    for (uint32_t y = 0; y < 30; ++y)
        for (uint32_t x = 0; x < 60; ++x) {
            const bool lit = bits[(y * 60 + x) * 3] != 0;
            const bool within = x >= 10 && x < 30 && y >= 5 && y < 25;
            if (lit) {
                EXPECT_TRUE(within) << x << "," << y;
                inside += within;
            }
        }
    EXPECT_GT(inside, 20u);
    // Widths add up; the sizes are character heights 15, 18, 22 and 36,
    // in cells a fifth taller.
    EXPECT_EQ(DnTextWidth(u"H", 0) * 2, DnTextWidth(u"HH", 0));
    EXPECT_NEAR(double(DnTextWidth(u"HHHH", DN_TEXT_SIZE_36)) / DnTextWidth(u"HHHH", 0), 36.0 / 15, 0.25);
    EXPECT_EQ(DnTextLineHeight(0), 19u);
    EXPECT_EQ(DnTextLineHeight(DN_TEXT_SIZE_18), 22u);
    EXPECT_EQ(DnTextLineHeight(DN_TEXT_SIZE_22), 27u);
    EXPECT_EQ(DnTextLineHeight(DN_TEXT_SIZE_36), 44u);
    EXPECT_EQ(DnTextLineHeight(0, 1.5f), 29u);
}

}  // namespace
