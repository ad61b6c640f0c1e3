// The multi-line edit box as a control: Enter, the caret's moves line by
// line at a remembered x, Home and End, paging, the wheel's notches, the
// scroll bar's page, range and position, clicks on a line, and a new text.
#include "Engine/Controls/CtlEdit.h"

#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlEditMulti.h"
#include "Engine/Controls/CtlScroll.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Text/TextTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class CtlEditMultiTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_parent = MakeParent({0, 0}, {600, 400}, true);
    }

    // A multi-line edit showing about `lines` lines.
    FrameId Edit(float lines, uint32_t styles = 0) {
        const FrameId edit =
            Make(m_parent, CtlEditProc, CTL_EDIT_STYLE_MULTILINE | styles, m_nextCode++, {50, 50}, {240, 100});
        m_fh = CtlFontHeight(edit);
        // The client area is the frame less its insets of 4 on each side.
        FrameSetRect(edit, {50, 50}, {240, m_fh * lines + 8});
        FrameSetFocus(edit);
        Pass();
        return edit;
    }
    static std::u16string Text(FrameId edit) {
        char16_t buffer[1024];
        CtlEditGetText(edit, buffer, 1024);
        return buffer;
    }
    static uint32_t Cursor(FrameId edit) { return CtlEditGetVisualState(edit).cursor; }
    static FrameId Bar(FrameId edit) { return FrameGetChild(edit, CTL_EDIT_CHILD_SCROLL_BAR); }
    void Wheel(FrameId edit, float delta) {
        FrameMouseRec rec = {};
        static_assert(sizeof(delta) == sizeof(rec.button));
        std::memcpy(&rec.button, &delta, sizeof(delta));
        FrameSendSys(edit, FRAME_MSG_WHEEL, &rec, nullptr);
        Pass();
    }
    // Ten numbered lines, each ended by a line feed but the last.
    static std::u16string TenLines() {
        std::u16string text;
        for (int i = 0; i < 10; ++i)
            text += (i ? u"\nline " : u"line ") + std::u16string(1, char16_t(u'0' + i));
        return text;
    }

    TextTestContext m_textContext;
    FrameId m_parent = 0;
    float m_fh = 0;
};

TEST_F(CtlEditMultiTest, EnterBreaksTheLineAndNotifies) {
    const FrameId edit = Edit(4);
    Key(edit, KEY_A);  // no character: keys alone type nothing
    CtlEditSetText(edit, u"ab");
    CtlEditSetSelection(edit, 1, 1);
    TakeNotices();
    Key(edit, KEY_ENTER);
    EXPECT_EQ(Text(edit), u"a\nb");
    EXPECT_EQ(Cursor(edit), 2u);
    const std::vector<std::string> notices = TakeNotices();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].substr(0, 2), "7:");   // changed
    EXPECT_EQ(notices[1].substr(0, 3), "10:");  // Enter

    // Without line feeds only the notification remains.
    const FrameId flat = Edit(4, CTL_EDIT_STYLE_NO_NEWLINE);
    CtlEditSetText(flat, u"ab");
    TakeNotices();
    Key(flat, KEY_PAD_ENTER);
    EXPECT_EQ(Text(flat), u"ab");
    const std::vector<std::string> only = TakeNotices();
    ASSERT_EQ(only.size(), 1u);
    EXPECT_EQ(only[0].substr(0, 3), "10:");
}

TEST_F(CtlEditMultiTest, SettingTheTextPutsTheCaretAtTheStart) {
    const FrameId edit = Edit(4);
    CtlEditSetText(edit, u"one\ntwo");
    EXPECT_EQ(Cursor(edit), 0u);
    const FrameId single = Make(m_parent, CtlEditProc, 0, m_nextCode++, {300, 300}, {100, 20});
    CtlEditSetText(single, u"one");
    EXPECT_EQ(Cursor(single), 3u);
}

TEST_F(CtlEditMultiTest, UpThenDownReturnsToTheSameColumn) {
    const FrameId edit = Edit(6);
    CtlEditSetText(edit, u"abcdefgh\nab\nabcdefgh");
    Pass();
    for (int i = 0; i < 5; ++i)
        Key(edit, KEY_RIGHT);  // column 5 of the first line
    Pass();                    // the paint after the move remembers its x
    Key(edit, KEY_DOWN);
    Pass();
    EXPECT_EQ(Cursor(edit), 11u);  // the short line's end
    Key(edit, KEY_DOWN);
    Pass();
    EXPECT_EQ(Cursor(edit), 17u);  // column 5 again
    Key(edit, KEY_UP);
    Pass();
    EXPECT_EQ(Cursor(edit), 11u);
    Key(edit, KEY_UP);
    Pass();
    EXPECT_EQ(Cursor(edit), 5u);
    // Down on the last line goes to the remembered x within it; at the very
    // end it does nothing.
    Key(edit, KEY_DOWN, FRAME_MOD_CTRL);
    Key(edit, KEY_END, FRAME_MOD_CTRL);
    Pass();
    EXPECT_EQ(Cursor(edit), 20u);
    Key(edit, KEY_DOWN);
    Pass();
    EXPECT_EQ(Cursor(edit), 20u);
}

TEST_F(CtlEditMultiTest, EndKeepsToTheRightEdgeAndHomeToTheLeft) {
    const FrameId edit = Edit(6);
    CtlEditSetText(edit, u"abc\nabcdefgh\nab");
    Pass();
    Key(edit, KEY_END);
    Pass();
    EXPECT_EQ(Cursor(edit), 3u);  // before the line feed
    Key(edit, KEY_DOWN);
    Pass();
    EXPECT_EQ(Cursor(edit), 12u);  // the longer line's end
    Key(edit, KEY_DOWN);
    Pass();
    EXPECT_EQ(Cursor(edit), 15u);
    Key(edit, KEY_HOME);
    Pass();
    EXPECT_EQ(Cursor(edit), 13u);
    Key(edit, KEY_UP);
    Pass();
    EXPECT_EQ(Cursor(edit), 4u);  // the left edge
    // Shift keeps the anchor.
    Key(edit, KEY_END, FRAME_MOD_SHIFT);
    EXPECT_EQ(CtlEditGetVisualState(edit).selection, 4u);
    EXPECT_EQ(Cursor(edit), 12u);
}

TEST_F(CtlEditMultiTest, TextThatFitsShowsEveryLineOnTheScrollBar) {
    const FrameId edit = Edit(6);
    CtlEditSetText(edit, u"a\nb\nc");
    Pass();
    EXPECT_EQ(CtlScrollGetPage(Bar(edit)), 3u);
    EXPECT_EQ(CtlScrollGetRange(Bar(edit)).min, 0);
    EXPECT_EQ(CtlScrollGetRange(Bar(edit)).max, 2);
    EXPECT_EQ(CtlScrollGetPos(Bar(edit)), 0);
}

TEST_F(CtlEditMultiTest, WheelNotchesScrollOneLine) {
    const FrameId edit = Edit(3.5f);
    CtlEditSetText(edit, TenLines().c_str());
    Pass();
    ASSERT_EQ(CtlScrollGetPage(Bar(edit)), 1u);  // more lines than fit
    EXPECT_GT(CtlScrollGetRange(Bar(edit)).max, 0);
    EXPECT_EQ(CtlScrollGetPos(Bar(edit)), 0);
    Wheel(edit, -120);  // one notch down: one line
    EXPECT_EQ(CtlScrollGetPos(Bar(edit)), 1);
    Wheel(edit, -60);  // half a notch: nothing yet
    EXPECT_EQ(CtlScrollGetPos(Bar(edit)), 1);
    Wheel(edit, -60);  // the other half
    EXPECT_EQ(CtlScrollGetPos(Bar(edit)), 2);
    Wheel(edit, -60);
    Wheel(edit, 60);  // a reversal forgets the half
    Wheel(edit, -60);
    EXPECT_EQ(CtlScrollGetPos(Bar(edit)), 2);
    Wheel(edit, -360);  // three notches in one message: still one line
    EXPECT_EQ(CtlScrollGetPos(Bar(edit)), 3);
    Wheel(edit, 120);
    EXPECT_EQ(CtlScrollGetPos(Bar(edit)), 2);
    EXPECT_EQ(Cursor(edit), 0u) << "the view moves, the caret does not";
}

TEST_F(CtlEditMultiTest, AFirstLinePastTheEndShowsTheLastPage) {
    const FrameId edit = Edit(3.5f);
    CtlEditSetText(edit, TenLines().c_str());
    Pass();
    const int32_t last = CtlScrollGetRange(Bar(edit)).max;
    FrameNotify(Bar(edit), CTL_SCROLL_NOTIFY_POSITION, 50, nullptr);
    Pass();
    EXPECT_EQ(CtlScrollGetPos(Bar(edit)), last);
    FrameNotify(Bar(edit), CTL_SCROLL_NOTIFY_POSITION, 2, nullptr);
    Pass();
    EXPECT_EQ(CtlScrollGetPos(Bar(edit)), 2);
    FrameNotify(Bar(edit), CTL_SCROLL_NOTIFY_STEP_BACK, 0, nullptr);
    Pass();
    EXPECT_EQ(CtlScrollGetPos(Bar(edit)), 1);
}

TEST_F(CtlEditMultiTest, PageDownMovesTheCaretAndTheView) {
    const FrameId edit = Edit(3.5f);
    CtlEditSetText(edit, TenLines().c_str());
    Pass();
    Key(edit, KEY_PAGE_DOWN);
    Pass();
    EXPECT_GT(Cursor(edit), 0u);
    EXPECT_GT(CtlScrollGetPos(Bar(edit)), 0);
    const int32_t afterDown = CtlScrollGetPos(Bar(edit));
    Key(edit, KEY_PAGE_UP);
    Pass();
    EXPECT_LT(CtlScrollGetPos(Bar(edit)), afterDown);
    // Down through every line keeps the caret in view: the bar follows.
    CtlEditSetSelection(edit, 0, 0);
    Pass();
    for (int i = 0; i < 9; ++i) {
        Key(edit, KEY_DOWN);
        Pass();
    }
    EXPECT_EQ(Cursor(edit), uint32_t(TenLines().rfind(u'\n') + 1));
    EXPECT_EQ(CtlScrollGetPos(Bar(edit)), CtlScrollGetRange(Bar(edit)).max);
}

TEST_F(CtlEditMultiTest, AClickPlacesTheCaretOnTheLineUnderIt) {
    const FrameId edit = Edit(6);
    CtlEditSetText(edit, u"first\nsecond line\nthird");
    Pass();
    const MathRect client = FrameGetClientRect(edit);
    const float top = client.y1 - client.y0;
    // Left of the second line's text, halfway down its line.
    MouseDown(edit, 0.5f, top - 1.5f * m_fh);
    EXPECT_EQ(Cursor(edit), 6u);
    // Far right on the first line: before its line feed.
    MouseDown(edit, 200, top - 0.5f * m_fh);
    EXPECT_EQ(Cursor(edit), 5u);
    // Below every line: the caret stays.
    MouseDown(edit, 10, 1);
    EXPECT_EQ(Cursor(edit), 5u);
}

TEST_F(CtlEditMultiTest, LinesOfTheLayoutAddUpToTheText) {
    const FrameId edit = Edit(4);
    const std::u16string text = u"one two three four five six seven eight nine ten\n\nend";
    const std::vector<CtlEditLine> lines = CtlEditLayoutLines(edit, text, 0, 60);
    ASSERT_GT(lines.size(), 3u);
    uint32_t next = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].start, next);
        next += lines[i].count;
        EXPECT_LT(lines[i].bottom, lines[i].top);
        if (i) {
            EXPECT_LE(lines[i].top, lines[i - 1].bottom + 0.01f);
        }
    }
    EXPECT_EQ(next, text.size());
    EXPECT_FLOAT_EQ(lines[0].top, 0);
}

}  // namespace
