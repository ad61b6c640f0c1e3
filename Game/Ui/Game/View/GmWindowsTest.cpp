// The in-game window registry: opening, raising and rebuilding a window,
// the labelled stand-in, the mobile inventory rule, windows opened during a
// cinematic, pinning, and what survives closing all.
#include "Game/Ui/Game/View/GmWindows.h"

#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Controls/UiCtlDlg.h"
#include "Game/Ui/Game/View/GmView.h"
#include "Game/Ui/Game/View/GmViewTestUtil.h"
#include "Game/Pref/PrInt.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

namespace {

// The parameter ParamProc was last created with. It belongs to the whole test program, not to one
// test, so read it only after a creation that is known to have passed data.
uintptr_t s_lastParam = 0;

// Window procedure that records its creation parameter and hands every message to its base. The
// data of FRAME_MSG_CREATE points at the parameter and is not the parameter itself, hence the read
// through a uintptr_t pointer.
int32_t ParamProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_CREATE && data)
        s_lastParam = *static_cast<const uintptr_t*>(data);
    return FrameCallBase(hdr, data, out);
}

using GmWindowsTest = GmViewTest;

TEST_F(GmWindowsTest, ToggleOpensTheStandInAndClosesIt) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    MakeView();
    TakeLog("");
    const FrameId friends = DialogToggle(m_view, GM_WINDOW_FRIENDS, 0);
    ASSERT_TRUE(friends);
    // A row's child code is its number plus 19, here 13 + 19 = 32.
    EXPECT_EQ(FrameGetChildCode(friends), GM_WINDOW_FRIENDS + 19);
    EXPECT_TRUE(FrameHasClass(friends, GmWindowStandInProc));
    EXPECT_TRUE(FrameHasClass(friends, UiCtlDlgProc));
    // The caption is its decoded text (the kit has none for it yet), never
    // the coded words.
    EXPECT_EQ(texts.Title(friends), texts.Decode(TextEncodeId(GmWindowGetDef(GM_WINDOW_FRIENDS).titleText)));
    EXPECT_EQ(TakeLog("Window: Friends opened").size(), 1u);
    // In the middle of the view, at its plain size.
    FrameRectPass();
    // Valid only after the rectangle pass above. The expected centre is that of a 1280 x 720 view,
    // so the 360 x 220 window spans 460 to 820 across and 250 to 470 down.
    const MathRect outer = FrameGetOuterRect(friends);
    EXPECT_FLOAT_EQ(outer.x1 - outer.x0, 360.0f);
    EXPECT_FLOAT_EQ(outer.y1 - outer.y0, 220.0f);
    EXPECT_FLOAT_EQ((outer.x0 + outer.x1) / 2, 640.0f);
    EXPECT_FLOAT_EQ((outer.y0 + outer.y1) / 2, 360.0f);
    // The toggle returns the window's frame when it opens and 0 when it closes, so a caller can
    // tell the two apart without a lookup.
    EXPECT_EQ(DialogToggle(m_view, GM_WINDOW_FRIENDS, 0), 0u);
    EXPECT_FALSE(DialogGetFrame(m_view, GM_WINDOW_FRIENDS));
    EXPECT_EQ(TakeLog("Window: Friends closed").size(), 1u);
}

// Asking again with parameter 0 keeps the open window and its state. A nonzero parameter destroys
// the frame and creates a new one, so a FrameId held from before is no longer valid.
TEST_F(GmWindowsTest, ParameterZeroRaisesAndAnotherRebuilds) {
    GmViewRegisterWindowProc(GM_WINDOW_MAP, ParamProc);
    MakeView();
    const FrameId first = DialogShow(m_view, GM_WINDOW_MAP, true, 0);
    EXPECT_EQ(DialogShow(m_view, GM_WINDOW_MAP, true, 0), first) << "raised, kept";
    const FrameId second = DialogShow(m_view, GM_WINDOW_MAP, true, 7);
    EXPECT_NE(second, first);
    EXPECT_FALSE(FrameIsValid(first));
    EXPECT_EQ(s_lastParam, 7u);
    EXPECT_TRUE(FrameHasClass(second, ParamProc));
    GmViewRegisterWindowProc(GM_WINDOW_MAP, nullptr);
}

TEST_F(GmWindowsTest, OnAPhoneTheInventoryComesWithAllBags) {
    s_world.mobilePlatform = true;
    MakeView();
    DialogShow(m_view, GM_WINDOW_INVENTORY, true, 0);
    EXPECT_TRUE(DialogGetFrame(m_view, GM_WINDOW_ALL_BAGS));
    DialogShow(m_view, GM_WINDOW_INVENTORY, false, 0);
    EXPECT_FALSE(DialogGetFrame(m_view, GM_WINDOW_ALL_BAGS));
    EXPECT_FALSE(DialogGetFrame(m_view, GM_WINDOW_INVENTORY));
    // The platform is changed under the same view on purpose: the rule is read each time the
    // inventory opens, not once when the view is made.
    s_world.mobilePlatform = false;
    DialogShow(m_view, GM_WINDOW_INVENTORY, true, 0);
    EXPECT_FALSE(DialogGetFrame(m_view, GM_WINDOW_ALL_BAGS)) << "not on a desktop";
}

// The window is created at once but stays hidden while the cinematic reason holds, so a valid
// FrameId from DialogShow does not mean that the player sees the window.
TEST_F(GmWindowsTest, AWindowOpenedDuringACinematicShowsWhenItEnds) {
    MakeView(GM_VIEW_CREATE_CINEMATIC);
    const FrameId quest = DialogShow(m_view, 40, true, 0);
    ASSERT_TRUE(quest);
    EXPECT_FALSE(FrameIsShown(quest));
    // Passing true lifts the cinematic reason here; the quest window, row 40, then shows without
    // being opened again.
    GmViewSetHiddenAll(m_view, GM_VIEW_HIDE_CINEMATIC, true);
    EXPECT_TRUE(FrameIsShown(quest));
}

TEST_F(GmWindowsTest, PinningNeedsThePreferenceAndAWindowPreference) {
    // The pin flag needs both conditions. Friends has a window preference, so its result follows
    // the argument; row 7 has none and stays unpinned even with true.
    EXPECT_FALSE(GmWindowClassFlags(GM_WINDOW_FRIENDS, false) & UI_CTL_DLG_PIN);
    EXPECT_TRUE(GmWindowClassFlags(GM_WINDOW_FRIENDS, true) & UI_CTL_DLG_PIN);
    EXPECT_FALSE(GmWindowClassFlags(7, true) & UI_CTL_DLG_PIN) << "the announcement has no window preference";
    EXPECT_EQ(GmWindowClassFlags(GM_WINDOW_FRIENDS, false), 0x59u) << "other flags pass unchanged";
}

// The result of DialogCloseAll tells whether it closed something, not whether windows remain. The
// third call returns false although the trade window is still open.
TEST_F(GmWindowsTest, TradeSurvivesClosingAllAndTheMinionsWhenAsked) {
    MakeView();
    for (uint32_t dialog : {GM_WINDOW_FRIENDS, GM_WINDOW_TRADE, GM_WINDOW_MINIONS})
        DialogShow(m_view, dialog, true, 0);
    EXPECT_TRUE(DialogCloseAll(m_view, true));
    EXPECT_FALSE(DialogGetFrame(m_view, GM_WINDOW_FRIENDS));
    EXPECT_TRUE(DialogGetFrame(m_view, GM_WINDOW_TRADE));
    EXPECT_TRUE(DialogGetFrame(m_view, GM_WINDOW_MINIONS));
    EXPECT_TRUE(DialogCloseAll(m_view, false));
    EXPECT_TRUE(DialogGetFrame(m_view, GM_WINDOW_TRADE));
    EXPECT_FALSE(DialogGetFrame(m_view, GM_WINDOW_MINIONS));
    EXPECT_FALSE(DialogCloseAll(m_view, false)) << "nothing left to close";
}

// A remembered window reopens with the next map's view only when the
// player left it open: closing it by its close button or by closing all
// forgets it, the view's end does not.
TEST_F(GmWindowsTest, AWindowThePlayerClosedStaysClosedOnTheNextMap) {
    // Resets the preferences on both sides of the test. As a destructor does the second reset, it
    // also runs when an ASSERT leaves the test early.
    struct PrefsLoaded {
        PrefsLoaded() {
            PrefResetForTest();
            PrefLoad();
        }
        ~PrefsLoaded() { PrefResetForTest(); }
    } prefs;
    const uint32_t pref = GmWindowGetDef(GM_WINDOW_FRIENDS).windowPref;
    ASSERT_TRUE(GmWindowGetDef(GM_WINDOW_FRIENDS).flags & GM_WINDOW_FLAG_REMEMBER);
    MakeView();
    struct Case {
        const char* how;
        void (*close)(FrameId view, FrameId window);
        bool remembered;
    };
    // Each row closes the window by another route. Three of them clear the remembered visibility;
    // destroying the whole view must leave it set, as that is what reopens the window on the next
    // map.
    const Case cases[] = {
        {"closing all", [](FrameId view, FrameId) { DialogCloseAll(view, true); }, false},
        {"its close button", [](FrameId, FrameId window) { FrameClose(window); }, false},
        {"the registry", [](FrameId view, FrameId) { DialogShow(view, GM_WINDOW_FRIENDS, false, 0); }, false},
        {"the view's end", [](FrameId view, FrameId) { FrameDestroy(view); }, true},
    };
    for (const Case& c : cases) {
        // A case may have destroyed the view, as the last one does, so the rows can stand in any
        // order.
        if (!FrameIsValid(m_view))
            MakeView();
        // Opening marks the window visible again, which gives each case the same start whatever
        // the one before left in the preference.
        const FrameId window = DialogShow(m_view, GM_WINDOW_FRIENDS, true, 0);
        ASSERT_TRUE(window);
        EXPECT_TRUE(PrefIsWindowVisible(pref)) << c.how;
        c.close(m_view, window);
        EXPECT_FALSE(FrameIsValid(window)) << c.how;
        EXPECT_EQ(PrefIsWindowVisible(pref), c.remembered) << c.how;
    }
}

// With the mobile HUD, toggling a row that has a touch page opens the shared touch menu and
// returns that frame; the row's own window is not created. Toggling the same row again closes the
// menu and returns 0.
TEST_F(GmWindowsTest, TheTouchLayoutTogglesPagesOfOneMenu) {
    s_world.mobileHud = true;
    MakeView();
    const FrameId menu = DialogToggle(m_view, GM_WINDOW_MAP, 0);
    ASSERT_TRUE(menu);
    EXPECT_EQ(FrameGetChildCode(menu), GM_VIEW_CODE_TOUCH_MENU);
    EXPECT_FALSE(DialogGetFrame(m_view, GM_WINDOW_MAP));
    EXPECT_EQ(DialogToggle(m_view, GM_WINDOW_MAP, 0), 0u);
    EXPECT_FALSE(FrameGetChild(m_view, GM_VIEW_CODE_TOUCH_MENU));
}

TEST_F(GmWindowsTest, TemplateDialogsMapToRows) {
    // Checks both ends of the range: dialog 0 is row 47, and dialog 6 is row 47 + 6 = 53.
    EXPECT_EQ(TemplatesDialogToRegistry(0), 47u);
    EXPECT_EQ(TemplatesDialogToRegistry(6), 53u);
}

}  // namespace
