/*
 * Drives the page control through its public functions and simulated tab clicks, then checks the
 * frames and the notices its parent receives. A strip class stacked above the control supplies
 * fixed metrics and counting tab skins, so the expected positions follow from simple sums. Layout
 * results are read after running Pass.
 */
#include "Engine/Controls/CtlPage.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/FrameRect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

// A skin for the tabs: each tab measures the width the test gave its page.
std::map<int32_t, float> s_tabWidths;
// Count how often each skin is created on a tab, which shows which metrics were in force when the
// tab got its procedure.
int s_loneSkins = 0, s_manySkins = 0;

int32_t TabSkinProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_MEASURE) {
        FrameMeasureRec* rec = static_cast<FrameMeasureRec*>(data);
        // The tab's child code is complemented to find its page's width. A page without an entry
        // would get 0, as the map creates missing entries.
        rec->desired[0] = s_tabWidths[~int32_t(FrameGetChildCode(hdr.frameId))];
        rec->desired[1] = 20;
        return 1;
    }
    if (hdr.msgId == FRAME_MSG_GET_INSETS)
        return 1;  // none: the tab measures its width alone
    return FrameCallBase(hdr, data, out);
}
int32_t LoneSkinProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_CREATE)
        ++s_loneSkins;
    return FrameCallBase(hdr, data, out);
}
int32_t ManySkinProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_CREATE)
        ++s_manySkins;
    return TabSkinProc(hdr, data, out);
}
// A class above the control giving the strip's measures: no spacing, tabs
// 20 high, and other procedures for a lone tab than for several.
float s_spacing = 0;
// Names the page control as its base, so whatever it does not answer reaches CtlPageProc.
int32_t StripProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_CLASS_CREATE) {
        *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlPageProc;
        return 0;
    }
    if (hdr.msgId == CTL_PAGE_MSG_GET_METRICS) {
        // The data pointer's value is the lone flag, not an address.
        const bool lone = reinterpret_cast<uintptr_t>(data) != 0;
        *static_cast<CtlPageMetrics*>(out) = {nullptr, lone ? LoneSkinProc : ManySkinProc, 0, s_spacing, 0, 20, 0};
        return 1;
    }
    return FrameCallBase(hdr, data, out);
}

// A parent that keeps the last forwarded page notification.
CtlPageNotifyRec s_forwarded;
int32_t ForwardedProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_NOTIFY) {
        const FrameNotifyRec* rec = static_cast<const FrameNotifyRec*>(data);
        // Copied here because the record lives on the control's stack and is gone once the
        // notification returns.
        if (rec->notifyId == CTL_PAGE_NOTIFY_PAGE)
            s_forwarded = *reinterpret_cast<const CtlPageNotifyRec*>(rec->param);
    }
    return FrameCallBase(hdr, data, out);
}

int32_t PageProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return FrameCallBase(hdr, data, out);
}

class CtlPageTest : public CtlTest {
protected:
    // The widths, counters and spacing are globals that the procedures read, so each test must
    // start by resetting them.
    void SetUp() override {
        CtlTest::SetUp();
        s_tabWidths.clear();
        s_loneSkins = s_manySkins = 0;
        s_spacing = 0;
        m_parent = MakeParent({0, 0}, {600, 500});
    }
    FrameId Pages(uint32_t styles, MathVec2 size = {200, 150}) {
        return Make(m_parent, StripProc, styles, m_nextCode++, {0, 0}, size);
    }
    FrameId Add(FrameId pages, int32_t code, float tabWidth = 50) {
        // Stored before the page is added, so the skin finds the width whenever the tab is
        // measured.
        s_tabWidths[code] = tabWidth;
        m_labels.push_back(m_texts.Coded(u"Tab"));
        return CtlPageAddPage(pages, m_labels.back().c_str(), 0, code, PageProc, 0);
    }
    FrameId Tab(FrameId pages, int32_t code) { return FrameGetChild(pages, uint32_t(~code)); }

    CtlTestTexts m_texts;
    std::vector<std::u16string> m_labels;
    FrameId m_parent = 0;
};

TEST_F(CtlPageTest, TheFirstPageIsShownQuietlyAndLaterOnesWait) {
    const FrameId pages = Pages(0);
    const FrameId first = Add(pages, 0);
    const FrameId second = Add(pages, 1);
    EXPECT_EQ(CtlPageGetCurrent(pages), 0);
    EXPECT_TRUE(FrameIsShown(first));
    EXPECT_FALSE(FrameIsShown(second));
    EXPECT_EQ(CtlPageGetPageFrame(pages, 1), second);
    EXPECT_EQ(CtlPageGetPageCode(pages, ~1), 1);
    EXPECT_TRUE(CtlBtnIsChecked(Tab(pages, 0)));
    EXPECT_TRUE(TakeNotices().empty());
    // ~1 is -2, a tab code, which trips the assertion in the select message.
    EXPECT_DEATH(CtlPageSelect(pages, ~1), "IsBtnCode");
}

TEST_F(CtlPageTest, TabsAndMessagesSelectAndOnlyTheUserIsReported) {
    const FrameId pages = Pages(0);
    Add(pages, 0);
    const FrameId second = Add(pages, 1);
    Pass();
    CtlBtnClick(Tab(pages, 0));  // the current page: nothing
    EXPECT_TRUE(TakeNotices().empty());
    CtlBtnClick(Tab(pages, 1));
    // Notification 7 is the selection notice and 1 the page code; the message-driven selection
    // below must add none.
    EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"7:1"}));
    EXPECT_TRUE(FrameIsShown(second));
    CtlPageSelect(pages, 0);
    EXPECT_EQ(CtlPageGetCurrent(pages), 0);
    EXPECT_TRUE(TakeNotices().empty());
    // A disabled tab stays; its page can still be chosen by message.
    CtlPageEnablePage(pages, 1, false);
    EXPECT_FALSE(CtlPageIsPageEnabled(pages, 1));
    EXPECT_TRUE(FrameIsShown(Tab(pages, 1)));
    CtlPageSelect(pages, 1);
    EXPECT_EQ(CtlPageGetCurrent(pages), 1);
}

TEST_F(CtlPageTest, APagesNotificationReachesTheParentWithItsCode) {
    FrameSubclass(m_parent, ForwardedProc, 0);
    const FrameId pages = Pages(0);
    Add(pages, 0);
    const FrameId page = Add(pages, 4);
    s_forwarded = {};
    // An id at or above FRAME_NOTIFY_EX is needed, as the control forwards no lower ones. Page
    // code 4 differs from the page's position, so the test would notice a mix-up.
    FrameNotify(page, FRAME_NOTIFY_EX + 3, 99, nullptr);
    ASSERT_EQ(m_notices.size(), 1u);
    EXPECT_EQ(m_notices[0].notifyId, CTL_PAGE_NOTIFY_PAGE);
    EXPECT_EQ(s_forwarded.pageCode, 4);
    EXPECT_EQ(s_forwarded.notifyId, FRAME_NOTIFY_EX + 3);
    EXPECT_EQ(s_forwarded.param, 99u);
}

// The first tab starts with the lone skin and is hidden. The second page brings it back and swaps
// its skin, so the page height drops from 150 to 150 - 20 = 130.
TEST_F(CtlPageTest, ALonePageHasNoTabUntilASecondComes) {
    const FrameId pages = Pages(CTL_PAGE_STYLE_HIDE_LONE_TAB);
    const FrameId first = Add(pages, 0);
    Pass();
    EXPECT_FALSE(FrameIsShown(Tab(pages, 0)));
    EXPECT_NEAR(FrameGetOuterRect(first).y1 - FrameGetOuterRect(first).y0, 150, 0.01) << "the whole control";
    EXPECT_EQ(s_loneSkins, 1);
    EXPECT_EQ(s_manySkins, 0);
    Add(pages, 1);
    Pass();
    EXPECT_TRUE(FrameIsShown(Tab(pages, 0)));
    EXPECT_TRUE(FrameIsShown(Tab(pages, 1)));
    // One creation is for the new tab and one for the replaced skin on the older tab.
    EXPECT_EQ(s_manySkins, 2) << "the older tab took the skin of several";
    EXPECT_NEAR(FrameGetOuterRect(first).y1 - FrameGetOuterRect(first).y0, 130, 0.01);
}

// With no spacing the room is 200 and the even share 40. The cap steps down from 100 to 80 to 40,
// where the tabs add up to 180 and fit.
TEST_F(CtlPageTest, WideTabsAreCutDownToFitTheStrip) {
    const FrameId pages = Pages(0, {200, 100});
    const float widths[] = {100, 80, 40, 30, 30};
    for (int32_t i = 0; i < 5; ++i)
        Add(pages, i, widths[i]);
    Pass();
    Pass();
    std::vector<float> placed;
    for (int32_t i = 0; i < 5; ++i) {
        const MathRect r = FrameGetOuterRect(Tab(pages, i));
        placed.push_back(std::round(r.x1 - r.x0));
    }
    EXPECT_EQ(placed, (std::vector<float>{40, 40, 40, 30, 30}));
    // y grows upward, so the top edge is the larger y.
    EXPECT_NEAR(FrameGetOuterRect(Tab(pages, 0)).y1, FrameGetOuterRect(pages).y1, 0.01) << "along the top";
}

// A width of 0 with a spacing of 2 can never fit. The cap search goes to 30, finds no narrower tab
// left and returns 0; without that exit it would loop forever.
TEST_F(CtlPageTest, AStripWithNoRoomStillLaysOut) {
    s_spacing = 2;
    const FrameId pages = Pages(0, {0, 100});
    Add(pages, 0, 30);
    Add(pages, 1, 30);
    Pass();
    Pass();
    EXPECT_TRUE(FrameIsValid(pages));
}

// Two tabs of 60 pass the width of 100, so each tab gets its own row, at y 80, 60 and 40.
TEST_F(CtlPageTest, WrappedTabsAddRowsToTheMeasure) {
    const FrameId pages = Pages(CTL_PAGE_STYLE_WRAP_TABS, {100, 100});
    for (int32_t i = 0; i < 3; ++i)
        Add(pages, i, 60);
    Pass();
    Pass();
    const MathRect a = FrameGetOuterRect(Tab(pages, 0)), c = FrameGetOuterRect(Tab(pages, 2));
    EXPECT_NEAR(a.y0 - c.y0, 40, 0.01) << "three rows of one";
    // The measure reads those positions: (80 - 40) / 20 gives 2 extra rows, or 40, plus 20 for the
    // first row. This is why the layout has to run before it.
    EXPECT_NEAR(FrameMeasure(pages, {0, 0}).y, 60, 0.01) << "three rows of 20 over empty pages";
}

}  // namespace
