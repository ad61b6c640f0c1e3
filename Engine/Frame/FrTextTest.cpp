/*
 * Checks the layout itself without any frames: where lines break, how many fit, where they are
 * placed, and how styles and effect flags resolve. Most tests lay text out at a width derived from
 * a measurement and compare the line records that come back. Two tests feed earlier results, pens
 * or line records, into a layout and require the same outcome as a fresh fit. Fonts, styles and
 * the UI scale are process-wide, so the fixture resets them around the tests.
 */
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

namespace {

// With no font definitions every style draws in the built-in font at 14
// units: a character without a glyph (every ideograph) is a space of 4.
class FrameTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One UI unit per pixel, whatever earlier tests left.
        FrameSetFontHooks(nullptr);
        // Scale 1 makes snapping round to whole units, which the expected positions below rely on.
        FrameApplyScreenSize(1024, 768, 1);
        FrameFontReset();
        FrameTextStyleReset();
    }
    // Clears what a test registered, so that no style or font leaks into the next one.
    void TearDown() override {
        FrameFontReset();
        FrameTextStyleReset();
    }

    // The width of a text in the font that style 0 gives here, with a limit too large to cut it.
    // Tests build box widths from it instead of fixed numbers.
    static float Measure(const std::u16string& text) {
        HGrFont font = nullptr;
        float height = 0;
        FrameFontGet(0, &font, &height, nullptr, nullptr);
        float width = 0;
        uint32_t chars = 0;
        GrFontMeasure(font, text.c_str(), uint32_t(text.size()), 1e9f, height, 0, &chars, &width);
        GrFontClose(font);
        return width;
    }

    // The lines of a layout as the strings they draw, and each one's consumed count.
    static std::vector<std::pair<std::u16string, uint32_t>> Lines(const std::u16string& text, float width,
                                                                  uint32_t options = 0,
                                                                  float* pen = nullptr) {
        TArray<FrameTextLine> lines;
        uint32_t chars = 0;
        // The fields are flags, bounds, consumed count, line records and pen. The pen flag is set
        // only when a pen is given, as the layout ignores the pointer without it.
        FrameTextLayoutParams params = {
            FRAME_TEXT_PARAM_LINES | FRAME_TEXT_PARAM_CHARS | (pen ? FRAME_TEXT_PARAM_PEN : 0u), nullptr,
            &chars, &lines, pen};
        // 1000 units leave room for some sixty lines, so the height does not cut these short
        // texts.
        const float rect[4] = {0, 0, width, 1000};
        FrameTextLayout(0, text.c_str(), uint32_t(text.size()), rect, options, 0, 0, 0, &params, nullptr);
        std::vector<std::pair<std::u16string, uint32_t>> out;
        uint32_t total = 0;
        for (const FrameTextLine& line : lines) {
            out.push_back({std::u16string(line.start, line.charsDrawn), line.charsConsumed});
            total += line.charsConsumed;
        }
        // The reported count must equal the sum over the lines, white space and line feeds
        // included.
        EXPECT_EQ(chars, total);
        return out;
    }
    using L = std::vector<std::pair<std::u16string, uint32_t>>;
};

TEST_F(FrameTextTest, LatinWrapsAtWhiteSpaceAndDropsTheSpace) {
    // Eight characters fit, up to "be". The search goes back to the space at 5, so "alpha" is
    // drawn and 6 are consumed, and "beta" moves down whole.
    const float width = Measure(u"alpha be");
    EXPECT_EQ(Lines(u"alpha beta", width), (L{{u"alpha", 6}, {u"beta", 4}}));
}

TEST_F(FrameTextTest, LongWordIsCutUnlessAnIndentMovesItDown) {
    // The half unit keeps a rounding difference from pushing out the last letter.
    const float width = Measure(u"abcde") + 0.5f;
    const L cut = Lines(u"abcdefghij", width);
    ASSERT_GE(cut.size(), 2u);
    EXPECT_EQ(cut[0], (std::pair<std::u16string, uint32_t>{u"abcde", 5}));
    // Half the width is taken by the indent, so the word does not fit in the rest of the first
    // line.
    float pen[2] = {width / 2, 0};
    const L moved = Lines(u"abcdefghij", width, 0, pen);
    ASSERT_GE(moved.size(), 2u);
    // The first line stays in the result with nothing drawn or consumed, and the word is then cut
    // in the full width of the second.
    EXPECT_EQ(moved[0], (std::pair<std::u16string, uint32_t>{u"", 0}));
    EXPECT_EQ(moved[1].first, u"abcde");
}

// The breaks come from walking back to an allowed place. In the last case 14 units hold three
// characters, but a break after the bracket is refused, so the line ends after two and the bracket
// opens the next.
TEST_F(FrameTextTest, IdeographsBreakAnywhereButNotBeforeClosersOrAfterOpeners) {
    // Each ideograph is 4 units wide here; 18 units hold four.
    EXPECT_EQ(Lines(u"\u4e00\u4e8c\u4e09\u56db\u4e94\u516d", 18),
              (L{{u"\u4e00\u4e8c\u4e09\u56db", 4}, {u"\u4e94\u516d", 2}}));
    // An ideographic full stop never begins a line: its ideograph goes with it.
    EXPECT_EQ(Lines(u"\u4e00\u4e8c\u4e09\u56db\u3002", 18),
              (L{{u"\u4e00\u4e8c\u4e09", 3}, {u"\u56db\u3002", 2}}));
    // A prolonged sound mark either.
    EXPECT_EQ(Lines(u"\u30ab\u30ab\u30ab\u30ab\u30fc", 18),
              (L{{u"\u30ab\u30ab\u30ab", 3}, {u"\u30ab\u30fc", 2}}));
    // An opening bracket never ends a line.
    EXPECT_EQ(Lines(u"\u4e00\u4e8c\u300c\u4e09\u56db\u4e94", 14),
              (L{{u"\u4e00\u4e8c", 2}, {u"\u300c\u4e09\u56db", 3}, {u"\u4e94", 1}}));
}

// Asks the break rule directly, without fonts or widths.
TEST_F(FrameTextTest, BreakRuleTable) {
    struct Case {
        const char16_t* text;
        // Index of the character that would begin the new line.
        unsigned at;
        bool canBreak;
    };
    // Covers white space, the three pairings of Latin and ideographic neighbours, and vetoes from
    // both tables. A comma after an ideograph is refused although the ideograph alone would allow
    // the break.
    const Case cases[] = {
        {u" a", 0, true},           {u"a b", 1, true},
        {u"ab", 1, false},          {u"a\u4e00", 1, true},
        {u"\u4e00a", 1, true},      {u"\u4e00,", 1, false},
        {u"(\u4e00", 1, false},     {u"\u4e00\u3001", 1, false},
        {u"a\n", 1, true},          {u"\u30ab\u30c3", 1, false},
        {u"\uac00\uac01", 1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrameTextCanBreak(c.text, c.text + c.at), c.canBreak) << int(c.text[0]) << " at " << c.at;
}

TEST_F(FrameTextTest, LineFeedsEndLinesAndAreConsumed) {
    // The line feed is counted in the first line's 3 but is not among the drawn characters.
    EXPECT_EQ(Lines(u"ab\ncd", 1000), (L{{u"ab", 3}, {u"cd", 2}}));
    // Each line feed closes one empty line. No fourth follows, because no text remains after the
    // last.
    EXPECT_EQ(Lines(u"\n\n\n", 1000), (L{{u"", 1}, {u"", 1}, {u"", 1}}));
}

TEST_F(FrameTextTest, SingleLineCutsInsideAWord) {
    const float width = Measure(u"hello wo") + 0.5f;
    // Eight characters fit and are kept, with no way back to the space, and the rest is not
    // carried to a second line.
    EXPECT_EQ(Lines(u"hello world", width, FRAME_TEXT_SINGLE_LINE), (L{{u"hello wo", 8}}));
}

TEST_F(FrameTextTest, LineLimitComesFromTheHeight) {
    TArray<FrameTextLine> lines;
    FrameTextLayoutParams params = {FRAME_TEXT_PARAM_LINES, nullptr, nullptr, &lines, nullptr};
    // Two lines of 14 units with a gap of 2 fit in 30.
    const float rect[4] = {0, 0, 1000, 30};
    // (30 + 2) / (14 + 2) allows two lines, so "c" and "d" are left out.
    FrameTextLayout(0, u"a\nb\nc\nd", 7, rect, 0, 0, 0, 0, &params, nullptr);
    ASSERT_EQ(lines.Count(), 2u);
    // The first line spans 16 to 30 and the second 0 to 14, with the gap of 2 between them.
    EXPECT_FLOAT_EQ(lines[0].y0, 16);
    EXPECT_FLOAT_EQ(lines[0].y1, 30);
    EXPECT_FLOAT_EQ(lines[1].y0, 0);
}

TEST_F(FrameTextTest, AlignmentPlacesEachLine) {
    const float rect[4] = {100, 0, 300, 200};
    const float width = Measure(u"Hi");
    struct Case {
        uint32_t options;
        float x0;
        float y0;
    };
    // In a box from 0 to 200, a line of 14 starts at 200 - 14 = 186 at the top, at 0 at the bottom
    // and at 93 in the middle. Right wins when right and centre are both set.
    const Case cases[] = {
        {0, 100, 186},
        {FRAME_TEXT_RIGHT, 300 - width, 186},
        {FRAME_TEXT_CENTER, 200 - width / 2, 186},
        {FRAME_TEXT_RIGHT | FRAME_TEXT_CENTER, 300 - width, 186},
        {FRAME_TEXT_BOTTOM, 100, 0},
        {FRAME_TEXT_VCENTER, 100, 93},
    };
    for (const Case& c : cases) {
        TArray<FrameTextLine> lines;
        float bounds[4];
        FrameTextLayoutParams params = {FRAME_TEXT_PARAM_LINES | FRAME_TEXT_PARAM_BOUNDS, bounds, nullptr,
                                        &lines, nullptr};
        FrameTextLayout(0, u"Hi", 2, rect, c.options, 0, 0, 0, &params, nullptr);
        ASSERT_EQ(lines.Count(), 1u);
        // The layout snaps x to whole units at this scale, so the expected value is rounded too.
        EXPECT_FLOAT_EQ(lines[0].x0, std::round(c.x0)) << c.options;
        EXPECT_FLOAT_EQ(lines[0].y0, c.y0) << c.options;
        // With a single line the bounds must coincide with that line's own edges.
        EXPECT_FLOAT_EQ(bounds[0], lines[0].x0);
        EXPECT_FLOAT_EQ(bounds[3], lines[0].y1);
    }
}

TEST_F(FrameTextTest, ModelsAreBuiltOnePerLine) {
    TArray<HGrTextModel> models;
    const float rect[4] = {0, 0, 1000, 1000};
    // No params at all: asking for models alone is a valid call.
    FrameTextLayout(0, u"one\ntwo\nthree", 13, rect, 0, 0, 0, 0, nullptr, &models);
    ASSERT_EQ(models.Count(), 3u);
    const CGrTextModel* model = GrTextModelGet(models[0]);
    ASSERT_EQ(model->m_vertices.Count(), 4u);
    EXPECT_FLOAT_EQ(model->m_vertices[2].y, 1000 - 14);  // the first line's bottom
    // The models belong to the caller, who has to close each handle.
    for (HGrTextModel handle : models)
        GrTextModelClose(handle);
    // A layout with neither params nor models would have no result, and the assertion refuses it.
    EXPECT_DEATH(FrameTextLayout(0, u"x", 1, rect, 0, 0, 0, 0, nullptr, nullptr), "params \\|\\| models");
}

// A single line given its pens fits exactly the units a measure fits, at
// every width (on and beside the pen positions), from the start of the
// text and from each place a layout may begin at, at UI scales that make a
// unit a pixel and not.
TEST_F(FrameTextTest, ASingleLineFittedFromItsPensFitsWhatAMeasureFits) {
    const std::u16string text = u"Hello, Wavy World: AVATAR To you, Tom. TTTToooo 1111 AVAV";
    const uint32_t n = uint32_t(text.size());
    struct Fit {
        uint32_t drawn;
        float x0, x1;
    };
    // Lays out the text from a given position as a single line. The pens must start at the same
    // character, and the base is the pen value at which that part begins. No line at all is
    // reported as an empty fit.
    auto fit = [&](uint32_t from, float x0, float x1, const float* pens, float base) {
        TArray<FrameTextLine> lines;
        FrameTextLayoutParams params = {FRAME_TEXT_PARAM_LINES, nullptr, nullptr, &lines, nullptr};
        if (pens) {
            params.flags |= FRAME_TEXT_PARAM_PENS;
            params.pens = pens;
            params.pensBase = base;
        }
        const float rect[4] = {x0, 0, x1, 30};
        FrameTextLayout(0, text.c_str() + from, n - from, rect, FRAME_TEXT_SINGLE_LINE, 0, 0, 0, &params, nullptr);
        return lines.Count() ? Fit{lines[0].charsDrawn, lines[0].x0, lines[0].x1} : Fit{0, 0, 0};
    };
    for (const float scale : {1.0f, 1.37f, 2.5f}) {
        FrameApplyScreenSize(1024, 768, scale);
        std::vector<float> widths(n), starts(n);
        // Pens are measured once for the whole text and then reused for each start, as a caller
        // would do.
        FrameTextMeasurePens(0, text.c_str(), n, 0, 0, 0, false, widths.data(), starts.data());
        uint32_t checked = 0;
        for (uint32_t from = 0; from < n; ++from) {
            // A start that is not zero or more marks a position where no layout may begin. Written
            // as a negation, the test skips a NaN too.
            if (from && !(starts[from] >= 0))
                continue;
            const float base = from ? starts[from] : 0;
            std::vector<float> limits;
            for (uint32_t i = from; i < n; ++i)
                for (float d : {-0.51f, -0.49f, -0.01f, 0.0f, 0.01f, 0.49f, 0.51f})
                    limits.push_back(widths[i] - base + d * scale);
            for (const float limit : limits) {
                const float x0 = 3.25f;  // not on a pixel
                const Fit measured = fit(from, x0, x0 + limit, nullptr, 0);
                // Same rectangle as the measured fit; only the source of the widths differs.
                const Fit known = fit(from, x0, x0 + limit, widths.data() + from, base);
                ASSERT_EQ(known.drawn, measured.drawn) << "scale " << scale << " from " << from << " limit " << limit;
                ASSERT_EQ(known.x0, measured.x0);
                ASSERT_EQ(known.x1, measured.x1);
                ++checked;
            }
        }
        // Guards against a loop that skips nearly everything and passes without comparing.
        EXPECT_GT(checked, 500u);
        // The pens are what the fit comes from: pens of nothing fit everything.
        const std::vector<float> none(n, 0.0f);
        // With pens of zero the whole text fits in 10 units, while measuring fits fewer than 3
        // characters. The pens were therefore used and not silently replaced by a measurement.
        EXPECT_EQ(fit(0, 0, 10, none.data(), 0).drawn, n);
        EXPECT_LT(fit(0, 0, 10, nullptr, 0).drawn, 3u);
    }
    // The scale is shared state, so the loop's last value is undone.
    FrameApplyScreenSize(1024, 768, 1);
}

// Lines a layout gave, handed to a layout of the same text in the same
// width, give the same lines; and they are what the lines come from.
TEST_F(FrameTextTest, KnownLinesLayOutAsTheyWereFitted) {
    // Includes a line feed between words and an empty line, so that lines drawing fewer characters
    // than they consume are handed over too.
    const std::u16string text = u"Hello, Wavy World: AVATAR To you,\nTom. TTTToooo 1111 AVAV abc def ghi\n\njkl";
    auto layout = [&](float width, const TArray<FrameTextLine>* known) {
        TArray<FrameTextLine> lines;
        FrameTextLayoutParams params = {FRAME_TEXT_PARAM_LINES, nullptr, nullptr, &lines, nullptr};
        if (known) {
            params.flags |= FRAME_TEXT_PARAM_KNOWN_LINES;
            // The layout reads the records through this pointer, so the array must live until the
            // call returns.
            params.knownLines = known->Ptr();
            params.knownLineCount = known->Count();
        }
        const float rect[4] = {2.5f, 0, 2.5f + width, 1000};
        FrameTextLayout(0, text.c_str(), uint32_t(text.size()), rect, 0, 0, 0, 0, &params, nullptr);
        return lines;
    };
    // From widths that break between most words to one where only the line feeds end lines.
    for (const float width : {40.0f, 61.5f, 97.0f, 150.25f, 1000.0f}) {
        SCOPED_TRACE(width);
        const TArray<FrameTextLine> fitted = layout(width, nullptr);
        const TArray<FrameTextLine> known = layout(width, &fitted);
        ASSERT_EQ(known.Count(), fitted.Count());
        // Compared exactly: widths are taken from the records and the placement repeats the same
        // arithmetic, so no tolerance is needed.
        for (uint32_t i = 0; i < fitted.Count(); ++i) {
            EXPECT_EQ(known[i].start, fitted[i].start);
            EXPECT_EQ(known[i].charsDrawn, fitted[i].charsDrawn);
            EXPECT_EQ(known[i].charsConsumed, fitted[i].charsConsumed);
            EXPECT_EQ(known[i].x1, fitted[i].x1);
            EXPECT_EQ(known[i].width, fitted[i].width);
        }
    }
    // A narrower layout's lines, handed over, are the ones drawn.
    const TArray<FrameTextLine> narrow = layout(40, nullptr);
    // The width of 1000 would hold far more on the first line, so a short first line proves that
    // the records decide. Text left after the last record is fitted as usual.
    const TArray<FrameTextLine> wide = layout(1000, &narrow);
    ASSERT_GE(wide.Count(), narrow.Count());
    EXPECT_EQ(wide[0].charsDrawn, narrow[0].charsDrawn);
}

TEST_F(FrameTextTest, StylesResolveByIndexAndTag) {
    EXPECT_EQ(FrameTextStyleGet(5).color, 0xFFFFFFFFu);  // nothing registered: the default
    FrameTextStyleRegister(0, 0, 0, 0xFFF0F0F0, u"Body");
    FrameTextStyleRegister(1, 1, 0, 0xFFFFFFFF, u"Emphasis");
    // Registering id 3 directly after 1 also creates an entry for id 2.
    FrameTextStyleRegister(3, 0, 0x42, 0xFFFFEAB8, u"");
    EXPECT_EQ(FrameTextStyleGet(9).flags, 0x42u);        // beyond the table: the last
    EXPECT_EQ(FrameTextStyleGet(2).color, 0xFFFFFFFFu);  // grown but unregistered: walks down to 1
    // Tags match whatever their case.
    EXPECT_EQ(FrameTextStyleFromTag(u"body"), 0);
    EXPECT_EQ(FrameTextStyleFromTag(u"EMPHASIS"), 1);
    EXPECT_EQ(FrameTextStyleFromTag(u""), 3);
    EXPECT_EQ(FrameTextStyleFromTag(u"Header1"), -1);
}

// A value with one effect stays as it is. With several, the first in the fixed order is kept: 0x59
// leaves 0x01, and without that bit 0x58 leaves 0x08.
TEST_F(FrameTextTest, EffectsExcludeEachOtherInOrder) {
    EXPECT_EQ(FrameTextExclusiveFlags(0x42), 0x42u);
    EXPECT_EQ(FrameTextExclusiveFlags(0x59), 0x01u);
    EXPECT_EQ(FrameTextExclusiveFlags(0x58), 0x08u);
    // Of 0x40 and 0x10 the former wins; 0x80 is no effect bit and stays, which makes 0xC0.
    EXPECT_EQ(FrameTextExclusiveFlags(0x50 | 0x80), 0xC0u);
}

}  // namespace
