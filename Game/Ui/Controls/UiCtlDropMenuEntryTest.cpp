// The drop-menu entry: children by what the create parameter holds, colours
// and the icon's hot state as the pointer and the enabled state change, the
// release that chooses it, and its line layout.
#include "Game/Ui/Controls/UiCtlDropMenuEntry.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Drives entry frames by messages and checks what their children and parent receive. A stub icon
// writes what it is sent into two file-level variables, which the fixture resets before each of
// its tests. Text colour is read back from the text child, and choices are seen as notices
// collected by the base fixture. The colour function is also tested alone, without frames.
std::vector<uintptr_t> s_iconHot;
uintptr_t s_iconParam = 0;

// A 16 x 16 icon that records its hot messages and create parameter.
int32_t IconProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE:
        s_iconParam = data ? *static_cast<uintptr_t*>(data) : 0;
        return 0;
    case UI_CTL_DROP_MENU_ENTRY_ICON_MSG_HOT:
        // The pointer argument is itself the value, 0 or 1, so it is stored without being
        // followed.
        s_iconHot.push_back(reinterpret_cast<uintptr_t>(data));
        return 1;
    case FRAME_MSG_MEASURE:
        if (auto* rec = static_cast<FrameMeasureRec*>(data); rec && rec->desired)
            rec->desired[0] = 16, rec->desired[1] = 16;
        return 1;
    default:
        return FrameCallBase(hdr, data, out);
    }
}

// Covers all four combinations; the two disabled ones must agree whether hovered or not.
TEST(UiCtlDropMenuEntry, TextColourByState) {
    EXPECT_EQ(UiCtlDropMenuEntryTextColor(true, false), CTL_COLOR_TEXT);
    EXPECT_EQ(UiCtlDropMenuEntryTextColor(true, true), CTL_COLOR_TEXT_HOT);
    EXPECT_EQ(UiCtlDropMenuEntryTextColor(false, true), CTL_COLOR_TEXT_DISABLED);
    EXPECT_EQ(UiCtlDropMenuEntryTextColor(false, false), CTL_COLOR_TEXT_DISABLED);
}

// Builds entries in a 400 by 300 parent. The coded text and the create parameter are members, so
// the addresses handed to the frame outlast MakeEntry; the next call overwrites both.
class UiCtlDropMenuEntryFrameTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_iconHot.clear();
        s_iconParam = 0;
        m_parent = MakeParent({0, 0}, {400, 300});
    }
    FrameId MakeEntry(bool icon, bool text, MathVec2 size = {200, 24}) {
        m_coded = m_texts.Coded(u"Invite to party");
        // 77 is just a recognisable value to look for in s_iconParam.
        m_param = {nullptr, icon ? IconProc : nullptr, 77, text ? m_coded.c_str() : nullptr};
        return Make(m_parent, UiCtlDropMenuEntryProc, 0, m_nextCode++, {10, 10}, size,
                    reinterpret_cast<uintptr_t>(&m_param));
    }
    uint32_t TextColor(FrameId entry) {
        uint32_t color = 0;
        FrameSend(FrameGetChild(entry, UI_CTL_DROP_MENU_ENTRY_CODE_TEXT), CTLTEXT_MSG_GET_COLOR, nullptr, &color);
        return color;
    }
    // Does both halves of a pointer move, the state bit first and then the message. The entry
    // reads the bit when the message comes, so the other order would refresh it with the old
    // state.
    void Hover(FrameId entry, bool over) {
        const uint32_t bit = FRAME_STATE_MOUSE_OVER;
        FrameChangeState(entry, over ? bit : 0u, over ? 0u : bit, 0);
        FrameSendSys(entry, FRAME_MSG_MOUSE_OVER, reinterpret_cast<void*>(uintptr_t(over)), nullptr);
    }
    TestDefaultArchive m_archive;
    CtlTestTexts m_texts;
    std::u16string m_coded;
    UiCtlDropMenuEntryParam m_param = {};
    FrameId m_parent = 0;
};

TEST_F(UiCtlDropMenuEntryFrameTest, ChildrenFollowTheCreateParameter) {
    struct Case {
        bool icon, text;
    };
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        const FrameId entry = MakeEntry(c.icon, c.text);
        EXPECT_EQ(FrameGetChild(entry, UI_CTL_DROP_MENU_ENTRY_CODE_ICON) != 0, c.icon);
        EXPECT_EQ(FrameGetChild(entry, UI_CTL_DROP_MENU_ENTRY_CODE_TEXT) != 0, c.text);
        EXPECT_TRUE(FrameGetMouseFlags(entry) & FRAME_MOUSE_HOVER);
        FrameDestroy(entry);
    }
    // Left by the rounds that had an icon. The fixture starts it at 0, so 77 shows that the
    // parameter reached the icon's create.
    EXPECT_EQ(s_iconParam, 77u);
    // A zero create parameter must stop at the assertion. The death test runs the statement in a
    // child process, so this one carries on.
    EXPECT_DEATH(Make(m_parent, UiCtlDropMenuEntryProc, 0, 99, {0, 0}, {10, 10}, 0), "msg.createParam");
}

TEST_F(UiCtlDropMenuEntryFrameTest, PointerAndEnabledStateColourTheTextAndLightTheIcon) {
    const FrameId entry = MakeEntry(true, true);
    EXPECT_EQ(TextColor(entry), CTL_COLOR_TEXT);
    // Creation alone has to send a hot message, with value 0.
    ASSERT_FALSE(s_iconHot.empty());
    EXPECT_EQ(s_iconHot.back(), 0u);
    Hover(entry, true);
    EXPECT_EQ(TextColor(entry), CTL_COLOR_TEXT_HOT);
    EXPECT_EQ(s_iconHot.back(), 1u);
    Pass();  // draws the highlight without trouble
    // The pointer is still over the entry here, so the checks show disabled overriding hover, not
    // hover ending.
    FrameEnable(entry, false);
    EXPECT_EQ(TextColor(entry), CTL_COLOR_TEXT_DISABLED);
    EXPECT_EQ(s_iconHot.back(), 0u);  // a disabled entry is never hot
    FrameEnable(entry, true);
    Hover(entry, false);
    EXPECT_EQ(TextColor(entry), CTL_COLOR_TEXT);
    EXPECT_EQ(s_iconHot.back(), 0u);
}

TEST_F(UiCtlDropMenuEntryFrameTest, OnlyALeftReleaseOverTheEntryChoosesIt) {
    const FrameId entry = MakeEntry(false, true);
    // Discards earlier notices so that those below come from the releases alone.
    TakeNotices();
    MouseUp(entry, 5, 5, /*over=*/false);
    MouseUp(entry, 5, 5, /*over=*/true, /*button=*/2);
    EXPECT_TRUE(TakeNotices().empty());
    MouseUp(entry, 5, 5, /*over=*/true);
    const std::vector<std::string> notices = TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    // The notify id, 7 for a chosen entry, then its param, 0.
    EXPECT_EQ(notices[0], "7:0");
}

TEST_F(UiCtlDropMenuEntryFrameTest, IconAtTheLeftThenTheTextAcrossTheRest) {
    const FrameId entry = MakeEntry(true, true, {200, 24});
    m_texts.Pump();
    Pass();
    const MathRect client = FrameGetClientRect(entry);
    EXPECT_FLOAT_EQ(client.y0, FrameGetOuterRect(entry).y0 + 2);  // insets 0, 2, 0, 2
    EXPECT_FLOAT_EQ(client.y1, FrameGetOuterRect(entry).y1 - 2);
    const MathRect icon = FrameGetOuterRect(FrameGetChild(entry, UI_CTL_DROP_MENU_ENTRY_CODE_ICON));
    const MathRect text = FrameGetOuterRect(FrameGetChild(entry, UI_CTL_DROP_MENU_ENTRY_CODE_TEXT));
    // Offsets from the client's left edge: margin 2, icon up to 2 + 16 = 18, then the gap of 4
    // puts the text at 22. The client is 20 high, which leaves 2 above and below the icon.
    EXPECT_FLOAT_EQ(icon.x0, client.x0 + 2);
    EXPECT_FLOAT_EQ(icon.x1, client.x0 + 18);
    EXPECT_FLOAT_EQ(icon.y0 - client.y0, client.y1 - icon.y1);  // centred on the line
    EXPECT_FLOAT_EQ(text.x0, client.x0 + 22);
    EXPECT_FLOAT_EQ(text.x1, client.x1 - 2);

    // Measured: margins 2 + icon 16 + gap 4 + text + margin 2.
    const MathVec2 textSize = FrameMeasure(FrameGetChild(entry, UI_CTL_DROP_MENU_ENTRY_CODE_TEXT), {1000, 1000});
    // With a zero text width the sum below would hold even if measuring left the text out.
    ASSERT_GT(textSize.x, 0);
    float desired[2] = {};
    FrameMeasureRec rec = {1000, 1000, desired};
    FrameSendSys(entry, FRAME_MSG_MEASURE, &rec, nullptr);
    EXPECT_FLOAT_EQ(desired[0], 2 + 16 + 4 + textSize.x + 2);
    EXPECT_FLOAT_EQ(desired[1], std::max(16.0f, textSize.y));
}

}  // namespace
