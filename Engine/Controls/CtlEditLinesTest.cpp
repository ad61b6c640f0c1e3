/*
 * Checks the view of a multi-line edit, CtlEditLines, against made-up lines instead of measured
 * text, so expected cursors and line numbers can be worked out by hand. Layout cuts a string into
 * lines and supplies the function that turns an x into a character count. The tests hand both to
 * the view, ask for a move, and call Update again before they read where the view has gone.
 */
#include "Engine/Controls/CtlEditLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Lines split at line feeds, 10 units high each, one unit per character.
struct Layout {
    std::u16string text;
    std::vector<CtlEditLine> lines;

    explicit Layout(const std::u16string& t) : text(t) {
        uint32_t start = 0;
        float top = 0;
        // Runs one step past the last character, so that the last line, which has no line feed, is
        // closed too; an empty text gives one empty line. Counts include the line feed: "abc", a
        // line feed and "abcdef" become {0, 4} and {4, 6}.
        for (uint32_t i = 0; i <= text.size(); ++i) {
            if (i == text.size() || text[i] == u'\n') {
                const uint32_t end = i < text.size() ? i + 1 : i;
                lines.push_back({start, end - start, top - 10, top});
                top -= 10;
                start = end;
            }
        }
    }
    uint32_t N() const { return uint32_t(text.size() + 1); }
    // A line feed never fits.
    CtlEditLines::FitFunc Fit() const {
        // The returned function keeps a pointer to this Layout, which must outlive it. x must not
        // be negative, because it is converted to an unsigned count.
        return [this](uint32_t start, uint32_t count, float x) {
            uint32_t chars = count;
            if (chars && start + chars <= text.size() && text[start + chars - 1] == u'\n')
                --chars;
            return std::min(chars, uint32_t(std::floor(x)));
        };
    }
};

std::u16string Lines(unsigned count) {
    std::u16string text;
    // The line number is a single digit, so count must not exceed 10. Lines before the last are 6
    // units long, which puts the start of line k at 6 * k.
    for (unsigned i = 0; i < count; ++i)
        text += std::u16string(u"line") + char16_t(u'0' + i) + (i + 1 < count ? u"\n" : u"");
    return text;
}

TEST(CtlEditLines, UpThenDownReturnsToTheSameColumnOnLinesOfDifferentLengths) {
    const Layout layout(u"abcdef\nab\nabcdefgh");
    CtlEditLines view;
    uint32_t cursor = 5;
    view.Update(layout.lines, layout.N(), 100, cursor);
    view.SetRememberedX(5);  // the caret's x after it was placed in line 0
    // The lines start at 0, 7 and 10. At x 5 the short line has 2 characters before its line feed,
    // giving 7 + 2 = 9; the third line is long enough again and gives 10 + 5 = 15.
    const uint32_t expected[] = {9, 15, 9, 5};  // down, down, up, up
    for (unsigned step = 0; step < 4; ++step) {
        cursor = step < 2 ? view.LineDown(cursor, layout.Fit()) : view.LineUp(cursor, layout.Fit());
        EXPECT_EQ(cursor, expected[step]) << "step " << step;
        view.Update(layout.lines, layout.N(), 100, cursor);
    }
}

TEST(CtlEditLines, DownOnTheLastLineMovesWithinItAndAtTheEndDoesNothing) {
    const Layout layout(u"abc\nabcdef");
    CtlEditLines view;
    view.Update(layout.lines, layout.N(), 100, 4);
    view.SetRememberedX(3);
    EXPECT_EQ(view.LineDown(4, layout.Fit()), 7u);
    view.Update(layout.lines, layout.N(), 100, 10);
    EXPECT_EQ(view.LineDown(10, layout.Fit()), 10u);
}

TEST(CtlEditLines, ATextThatFitsShowsEveryLine) {
    const Layout layout(Lines(4));
    CtlEditLines view;
    view.Update(layout.lines, layout.N(), 45, 0);
    // Four lines take 40 of the 45 units. The page is then the number of lines, while the ten-line
    // text below, which does not fit, reports 1.
    EXPECT_EQ(view.ScrollPage(), 4u);
    EXPECT_EQ(view.ScrollRangeMax(), 3u);
    EXPECT_EQ(view.Displayed(), (CtlEditRange{0, layout.N()}));
    EXPECT_FALSE(view.MoveView(CtlEditLines::LINE_FORWARD));
}

TEST(CtlEditLines, HalfAWheelNotchScrollsNothingUntilTheNextHalfInTheSameDirection) {
    const Layout layout(Lines(10));
    CtlEditLines view;
    view.Update(layout.lines, layout.N(), 30, 0);
    EXPECT_EQ(view.EndLine(), 3u);
    EXPECT_FALSE(view.Wheel(-60));
    EXPECT_FALSE(view.Wheel(60));   // a reversal forgets the half notch
    EXPECT_FALSE(view.Wheel(-60));
    EXPECT_TRUE(view.Wheel(-60));   // a whole notch forward: one line
    view.Update(layout.lines, layout.N(), 30, 0);
    EXPECT_EQ(view.FirstLine(), 1u);
    EXPECT_TRUE(view.Wheel(-360));  // three notches in one message: still one line
    view.Update(layout.lines, layout.N(), 30, 0);
    EXPECT_EQ(view.FirstLine(), 2u);
    EXPECT_TRUE(view.Wheel(120));
    view.Update(layout.lines, layout.N(), 30, 0);
    EXPECT_EQ(view.FirstLine(), 1u);
}

TEST(CtlEditLines, ARequestedFirstLinePastTheEndShowsTheLastPage) {
    const Layout layout(Lines(10));
    CtlEditLines view;
    view.Update(layout.lines, layout.N(), 30, 0);
    EXPECT_EQ(view.ScrollPage(), 1u);
    // The last page starts where the tops of the lines from it to the last
    // lie within the height.
    EXPECT_EQ(view.ScrollRangeMax(), 8u);
    view.RequestFirstLine(9);
    view.Update(layout.lines, layout.N(), 30, 0);
    EXPECT_EQ(view.FirstLine(), 8u);
    EXPECT_EQ(view.EndLine(), 10u);
    EXPECT_EQ(view.ScrollPos(), 8u);
    view.RequestFirstLine(4);
    view.Update(layout.lines, layout.N(), 30, 0);
    EXPECT_EQ(view.FirstLine(), 4u);
    EXPECT_EQ(view.Displayed().min, layout.lines[4].start);
}

TEST(CtlEditLines, PagesMoveByTheLinesOnScreen) {
    const Layout layout(Lines(10));
    CtlEditLines view;
    view.Update(layout.lines, layout.N(), 30, 0);
    EXPECT_TRUE(view.MoveView(CtlEditLines::PAGE_FORWARD));
    view.Update(layout.lines, layout.N(), 30, 0);
    EXPECT_EQ(view.FirstLine(), 3u);  // the first line below the old view
    EXPECT_TRUE(view.MoveView(CtlEditLines::PAGE_BACK));
    view.Update(layout.lines, layout.N(), 30, 0);
    EXPECT_EQ(view.FirstLine(), 0u);
}

TEST(CtlEditLines, ACursorLeavingTheViewBringsItsLinesIntoView) {
    const Layout layout(Lines(10));
    CtlEditLines view;
    uint32_t cursor = layout.lines[2].start + 1;
    view.Update(layout.lines, layout.N(), 30, cursor);
    cursor = view.LineDown(cursor, layout.Fit());
    EXPECT_EQ(cursor, layout.lines[3].start);  // remembered x 0: the left edge
    view.Update(layout.lines, layout.N(), 30, cursor);
    EXPECT_EQ(view.FirstLine(), 1u);
    EXPECT_EQ(view.CurrentLineIndex(), 3u);
    cursor = view.LineDown(cursor, layout.Fit());
    EXPECT_EQ(cursor, layout.lines[4].start);
}

}  // namespace
