// The customization page: handles over the placeable windows, check boxes
// for the listed windows that exist, undo back to the states of the page's
// opening, reset to the defaults, and no handle left once it closes.
#include "Game/Ui/Controls/UiDlgCustomize.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Controls/UiPrefTestUtil.h"
#include "Game/Ui/Controls/UiCtlPlaceHandle.h"

#include <gtest/gtest.h>

namespace {

TEST(DlgCustomize, SamePlaceRoundsTheEdges) {
    const UiTestWindowState a = {3, 10.2f, 20.4f, 30, 40};
    // Each edge here is off by less than one unit but rounds alike: 10.2 and 9.6 both give 10, 30
    // and 30.4 give 30, and 40 and 39.5 give 40, so a half goes up.
    EXPECT_TRUE(UiTestSamePlace(a, {3, 9.6f, 20, 30.4f, 39.5f}));
    EXPECT_FALSE(UiTestSamePlace(a, {1, 10.2f, 20.4f, 30, 40})) << "flags differ";
    // One edge that rounds to another unit, 11 against 10, is enough to make a different place.
    EXPECT_FALSE(UiTestSamePlace(a, {3, 11, 20.4f, 30, 40}));
}

// The game view's windows: A placeable and listed, B placeable but not
// listed, C listed but not placeable, D placeable and listed without a frame.
const uint32_t kCodes[] = {10, 11, 12, 13};
// Parallel to kCodes and kPrefs: index i describes one window in all three arrays, and
// GameViewProc passes their common length as 4.
const uint32_t kFlags[] = {0, UI_CUSTOMIZE_WINDOW_NOT_LISTED, UI_CUSTOMIZE_WINDOW_NOT_PLACEABLE, 0};
const uint32_t kPrefs[] = {3, 4, 5, 6};
// Four windows take the handle codes 100 to 103, clear of the window codes 10 to 13 under the same
// parent.
constexpr uint32_t kFirstHandle = 100;
FrameId s_gameView = 0;

// Answers the page's broadcast with pointers to the static arrays above, which outlive the page.
// The view's id comes from s_gameView because a plain function has no access to the fixture.
int32_t GameViewProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == UI_MSG_CUSTOMIZE_COLLECT && out)
        *static_cast<UiCustomizeWindowList*>(out) = {s_gameView, 4, kCodes, kFlags, kPrefs, kFirstHandle};
    return FrameCallBase(hdr, data, out);
}

class DlgCustomizeTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        UiTestPrefStart();
        s_gameView = FrameCreate(0, 0, 500, GameViewProc, 0, nullptr);
        FrameSetRect(s_gameView, {0, 0}, {1000, 700});
        // The collect message is broadcast, so the view has to register for it to take part.
        FrameRegisterMsg(s_gameView, UI_MSG_CUSTOMIZE_COLLECT);
        // Stops at 3 on purpose: D, code 13, keeps its preference but gets no frame, which the
        // handle and check box tests rely on.
        for (uint32_t i = 0; i < 3; ++i) {
            const FrameId window = FrameCreate(s_gameView, 0, kCodes[i], nullptr, 0, nullptr);
            FrameSetRect(window, {100.0f + 200 * i, 100}, {150, 100});
        }
        m_page = MakeParent({0, 0}, {600, 400});
        Pass();
    }
    // Both frame trees go before the preferences they work on are stopped, and the base fixture,
    // set up first, is torn down last.
    void TearDown() override {
        FrameDestroy(s_gameView);
        FrameDestroy(m_page);
        s_gameView = 0;
        UiTestPrefStop();
        CtlTest::TearDown();
    }
    FrameId Open() {
        const FrameId page = FrameCreate(m_page, 0, 1, DlgCustomizeProc, 0, nullptr);
        m_texts.Pump();
        Pass();
        return page;
    }
    // Counts the handle codes that exist under the game view, whether or not the window itself has
    // a frame.
    static uint32_t Handles() {
        uint32_t n = 0;
        for (uint32_t code = kFirstHandle; code < kFirstHandle + 4; ++code)
            n += FrameGetChild(s_gameView, code) != 0;
        return n;
    }
    TestDefaultArchive m_archive;
    CtlTestTexts m_texts;
    FrameId m_page = 0;
};

TEST_F(DlgCustomizeTest, HandlesCheckBoxesUndoAndClose) {
    const FrameId page = Open();
    EXPECT_EQ(Handles(), 3u) << "A, B and D: C is not placeable";
    // The check boxes are children of the view's content frame, not of the page, and their codes
    // are preference ids rather than window codes.
    const FrameId list = CtlViewGetContentFrame(FrameGetChild(page, DLG_CUSTOMIZE_CODE_LIST));
    ASSERT_NE(list, 0u);
    EXPECT_NE(FrameGetChild(list, kPrefs[0]), 0u);
    EXPECT_EQ(FrameGetChild(list, kPrefs[1]), 0u) << "not listed";
    EXPECT_NE(FrameGetChild(list, kPrefs[2]), 0u) << "listed though not placeable";
    EXPECT_EQ(FrameGetChild(list, kPrefs[3]), 0u) << "no frame, no check box";
    const FrameId undo = FrameGetChild(page, DLG_CUSTOMIZE_CODE_UNDO);
    EXPECT_FALSE(FrameIsEnabled(undo));

    // Taken after opening and before any move, so these are the states undo has to bring back. The
    // second belongs to D, whose state lives in the preferences alone.
    UiTestWindowState opened[2];
    UiTestPrefGetWindow(kPrefs[0], &opened[0]);
    UiTestPrefGetWindow(kPrefs[3], &opened[1]);
    UiTestWindowState moved = opened[0];
    // Both edges shift by the same 37, which keeps the width and is far beyond what rounding
    // hides.
    moved.x1 += 37, moved.x2 += 37;
    UiTestPrefSetWindow(kPrefs[0], moved);
    moved = opened[1];
    moved.y1 -= 12, moved.y2 -= 12;
    UiTestPrefSetWindow(kPrefs[3], moved);
    // No pass runs between the change and this check, so the button has to follow the preference
    // change directly.
    EXPECT_TRUE(FrameIsEnabled(undo));
    CtlBtnClick(undo);
    UiTestWindowState now;
    UiTestPrefGetWindow(kPrefs[0], &now);
    EXPECT_TRUE(UiTestSamePlace(now, opened[0]));
    UiTestPrefGetWindow(kPrefs[3], &now);
    EXPECT_TRUE(UiTestSamePlace(now, opened[1]));
    EXPECT_FALSE(FrameIsEnabled(undo));

    // A check box shows or hides its window.
    const bool visible = UiTestPrefIsWindowVisible(kPrefs[0]);
    CtlBtnClick(FrameGetChild(list, kPrefs[0]));
    EXPECT_NE(UiTestPrefIsWindowVisible(kPrefs[0]), visible);

    // The handles are children of the game view, so destroying the page does not take them along
    // by parentage; the page has to have them removed.
    FrameDestroy(page);
    EXPECT_EQ(Handles(), 0u) << "closing the page removes every handle";
}

TEST_F(DlgCustomizeTest, ResetPutsEveryWindowBackToItsDefault) {
    UiTestWindowState moved;
    UiTestPrefGetWindow(kPrefs[0], &moved);
    // Moved before the page opens, so the opening state differs from the default and reset and
    // undo lead to different places.
    moved.x1 += 50, moved.x2 += 50, moved.flags &= ~2u;
    UiTestPrefSetWindow(kPrefs[0], moved);
    const FrameId page = Open();
    const FrameId reset = FrameGetChild(page, DLG_CUSTOMIZE_CODE_RESET);
    EXPECT_TRUE(FrameIsEnabled(reset));
    CtlBtnClick(reset);
    for (uint32_t pref : kPrefs) {
        // C is not placeable, so its state is left out of the check.
        if (pref != kPrefs[2]) {
            EXPECT_TRUE(UiTestPrefIsWindowDefault(pref)) << pref;
        }
    }
    EXPECT_FALSE(FrameIsEnabled(reset));
    EXPECT_TRUE(FrameIsEnabled(FrameGetChild(page, DLG_CUSTOMIZE_CODE_UNDO))) << "undo brings the move back";
    FrameDestroy(page);
}

}  // namespace
