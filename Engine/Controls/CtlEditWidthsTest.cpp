#include "Engine/Controls/CtlEditWidths.h"

#include "Engine/Controls/CtlEditMulti.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/FrameFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CtlEditWidthsTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_frame = Make(MakeParent({0, 0}, {600, 300}), nullptr, 0, m_nextCode++, {10, 10}, {400, 24});
    }
    // Every width the cache gives is the one a fresh measure gives.
    void ExpectFresh(CtlEditWidths& widths, const std::u16string& text) {
        widths.Use(m_frame, text);
        for (uint32_t count = 0; count <= text.size() + 1; ++count)
            ASSERT_EQ(widths.Prefix(count), CtlEditMeasurePrefix(m_frame, text, std::min<uint32_t>(count, text.size())))
                << "count " << count;
    }
    FrameId m_frame = 0;
};

TEST_F(CtlEditWidthsTest, WidthsFollowTextChanges) {
    CtlEditWidths widths;
    // Each step changes the text another way: a letter replaced in the
    // middle, one deleted, one typed, the text replaced and shortened,
    // emptied. Short texts: every prefix's width is kept between steps.
    const std::u16string steps[] = {u"Wavy", u"WAvy", u"WAy", u"WAyy", u"iW", u"", u"Wavy"};
    for (const std::u16string& text : steps) {
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        ExpectFresh(widths, text);
        ExpectFresh(widths, text);  // the second time from the kept widths
    }
}

// A long text changed anywhere is measured again only from a start before
// the change; every width is still the one a fresh measure gives.
TEST_F(CtlEditWidthsTest, ChangesInALongTextKeepEveryWidthFresh) {
    CtlEditWidths widths;
    const std::u16string base = u"Hello, Wavy World: AVATAR To you, Tom. TTTToooo \"j'y vais\" 1111 AVAVAV";
    std::vector<std::u16string> steps = {base};
    std::u16string text = base;
    for (size_t at : {40u, 3u, 60u, 0u, 25u}) {
        text.insert(text.begin() + long(at), u'W');  // typed
        steps.push_back(text);
        text.erase(text.begin() + long(at + 1));  // the unit after it deleted
        steps.push_back(text);
    }
    text += u" AV";  // typed at the end
    steps.push_back(text);
    steps.push_back(text.substr(0, 30));  // cut
    for (const std::u16string& step : steps) {
        SCOPED_TRACE(std::string(step.begin(), step.end()));
        ExpectFresh(widths, step);
    }
}

// Many edits of a longer text (typing, deleting, pasting, replacing a
// selection) anywhere in it, at UI scales where a unit is a pixel and where
// it is not: every width stays exactly a fresh measure's, however often the
// kept part after a change was moved rather than measured.
TEST_F(CtlEditWidthsTest, ManyEditsOfALongTextKeepEveryWidthExact) {
    const std::u16string pieces[] = {u"AV", u"To", u"W", u"y", u"\"j'y\"", u" ", u"1111", u"TTTT", u"ooo", u"Wavy"};
    for (const float scale : {1.0f, 1.37f}) {
        SCOPED_TRACE(scale);
        FrameApplyScreenSize(1024, 768, scale);
        CtlEditWidths widths;
        std::u16string text;
        for (int i = 0; i < 60; ++i)
            text += pieces[(i * 7) % 10];
        uint32_t seed = 12345;
        auto next = [&](uint32_t bound) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 8) % bound;
        };
        for (int step = 0; step < 120; ++step) {
            const size_t at = next(uint32_t(text.size()) + 1);
            const size_t cut = std::min<size_t>(next(4), text.size() - at);
            text.replace(at, cut, pieces[next(10)].substr(0, next(3) + (cut ? 0 : 1)));
            widths.Use(m_frame, text);
            if (step % 10 == 0) {
                ExpectFresh(widths, text);
            } else {
                // The last width alone, from the kept pens.
                ASSERT_EQ(widths.Prefix(uint32_t(text.size())), CtlEditMeasurePrefix(m_frame, text, uint32_t(text.size())))
                    << "step " << step;
            }
        }
        ExpectFresh(widths, text);
    }
    FrameApplyScreenSize(1024, 768, 1);
}

TEST_F(CtlEditWidthsTest, ALargerFontMeasuresAgain) {
    const int32_t small[2] = {18, 14}, large[2] = {18, 28};
    FrameFontRegister(0, 0, 0, 0, small, 0, nullptr, nullptr, 0);
    FrameFontRegister(0, 1, 0, 0, large, 0, nullptr, nullptr, 0);
    CtlEditWidths widths;
    const std::u16string text = u"Caret";
    widths.Use(m_frame, text);
    const float before = widths.Prefix(5);
    FrameFontSetUiSize(1);  // the same text style, a larger font
    ExpectFresh(widths, text);
    EXPECT_GT(widths.Prefix(5), before * 1.5f);
    FrameFontSetUiSize(0);
}

// The kept lines are always those a fresh layout gives: after a change of
// the text, of the width, of the font, and when nothing changed.
TEST_F(CtlEditWidthsTest, KeptLinesFollowTextWidthAndFont) {
    const int32_t small[2] = {18, 14}, large[2] = {18, 28};
    FrameFontRegister(0, 0, 0, 0, small, 0, nullptr, nullptr, 0);
    FrameFontRegister(0, 1, 0, 0, large, 0, nullptr, nullptr, 0);
    struct Step {
        const char16_t* text;
        float x1;
        int32_t uiSize;
    };
    const Step steps[] = {
        {u"one two three four five six", 80, 0}, {u"one two three four five six", 80, 0},
        {u"one two three four five sixty", 80, 0}, {u"one two three four five sixty", 160, 0},
        {u"one two three four five sixty", 160, 1}, {u"one\ntwo", 160, 1}, {u"", 160, 1},
    };
    CtlEditLineLayout layout;
    for (const Step& step : steps) {
        if (step.uiSize != FrameFontGetUiSize())
            FrameFontSetUiSize(step.uiSize);  // (any call flushes the fonts)
        const std::u16string text = step.text;
        SCOPED_TRACE(std::string(text.begin(), text.end()) + " in " + std::to_string(step.x1));
        const std::vector<CtlEditLine> fresh = CtlEditLayoutLines(m_frame, text, 0, step.x1);
        const std::vector<CtlEditLine> kept = layout.Get(m_frame, text, 0, step.x1);
        ASSERT_EQ(kept.size(), fresh.size());
        for (size_t i = 0; i < fresh.size(); ++i) {
            EXPECT_EQ(kept[i].start, fresh[i].start);
            EXPECT_EQ(kept[i].count, fresh[i].count);
            EXPECT_FLOAT_EQ(kept[i].top, fresh[i].top);
            EXPECT_FLOAT_EQ(kept[i].bottom, fresh[i].bottom);
        }
    }
    FrameFontSetUiSize(0);
}

// The caret's kept measure is a fresh one after any change of the
// characters measured or of the font, and when nothing changed.
TEST_F(CtlEditWidthsTest, TheKeptCaretMeasureFollowsCharactersAndFont) {
    const int32_t small[2] = {18, 14}, large[2] = {18, 28};
    FrameFontRegister(0, 0, 0, 0, small, 0, nullptr, nullptr, 0);
    FrameFontRegister(0, 1, 0, 0, large, 0, nullptr, nullptr, 0);
    struct Step {
        const char16_t* text;
        uint32_t start, count;
        int32_t uiSize;
    };
    const Step steps[] = {
        {u"one two\nthree", 8, 3, 0}, {u"one two\nthree", 8, 3, 0}, {u"one two\nthree", 8, 4, 0},
        {u"one two\nthReE", 8, 4, 0}, {u"one two\nthReE", 0, 4, 0},  {u"one two\nthReE", 0, 4, 1},
        {u"one", 0, 9, 1},              {u"one", 3, 1, 1},              {u"", 0, 1, 1},
    };
    CtlEditMeasureMemo memo;
    for (const Step& step : steps) {
        if (step.uiSize != FrameFontGetUiSize())
            FrameFontSetUiSize(step.uiSize);
        const std::u16string text = step.text;
        SCOPED_TRACE(std::string(text.begin(), text.end()) + " " + std::to_string(step.start));
        EXPECT_EQ(memo.Get(m_frame, text, step.start, step.count), CtlEditMeasure(m_frame, text, step.start, step.count));
    }
    FrameFontSetUiSize(0);
}

}  // namespace
