// The game's auto-complete and IME windows answer their controls' queries
// with the game's pieces, and the suggestion colours follow the state.
#include "Game/Ui/Controls/UiCtlAutoComplete.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEditAutoComplete.h"
#include "Engine/Controls/CtlIme.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Game/Ui/Controls/UiCtlEditBox.h"
#include "Game/Ui/Controls/UiCtlSkins.h"

#include <gtest/gtest.h>

namespace {

// Checks the colour choice by direct calls, then creates real frames and sends them the queries
// their controls use. The replies show which procedures and sizes are handed out, and class checks
// show that the game classes were pushed during creation.
TEST(UiCtlAutoComplete, ItemColours) {
    EXPECT_EQ(UiCtlAutoCompleteItemColor(false, true), CTL_COLOR_TEXT_DISABLED);
    EXPECT_EQ(UiCtlAutoCompleteItemColor(true, true), CTL_COLOR_TEXT_HOT);
    EXPECT_EQ(UiCtlAutoCompleteItemColor(true, false), CTL_COLOR_TEXT);
}

class UiCtlAutoCompleteFrameTest : public CtlTest {
protected:
    TestDefaultArchive m_archive;
};

TEST_F(UiCtlAutoCompleteFrameTest, TheGamePiecesAreGivenToTheControls) {
    const FrameId parent = MakeParent({0, 0}, {400, 300});
    const FrameId edit = Make(parent, UiCtlAutoCompleteProc, 0, 1, {10, 10}, {200, 24});
    // The edit box class isn't named in the Make call; it is there only because the create message
    // pushed it.
    EXPECT_TRUE(FrameHasClass(edit, UiCtlEditBoxProc));
    // Starts zeroed, so a query left unanswered fails the comparisons below. The same holds for
    // the other reply buffers.
    CtlEditAutoCompleteMetrics metrics = {};
    FrameSend(edit, CTL_EDIT_AC_MSG_GET_LIST_METRICS, nullptr, &metrics);
    EXPECT_EQ(metrics.listProc, UiCtlAutoCompleteListProc);
    EXPECT_EQ(metrics.itemProc, UiCtlAutoCompleteItemProc);
    EXPECT_FLOAT_EQ(metrics.maxHeight, 100);

    const FrameId cand = Make(parent, UiCtlImeCandProc, 0, 2, {10, 50}, {200, 100});
    EXPECT_TRUE(FrameHasClass(cand, UiCtlBorderProc));
    CtlImeCandParts parts = {};
    FrameSend(cand, CTL_IME_MSG_GET_PARTS, nullptr, &parts);
    EXPECT_EQ(parts.nextProc, UiCtlImeNextPageProc);
    EXPECT_EQ(parts.scrollProc, UiCtlScrollBarProc);
    EXPECT_FLOAT_EQ(parts.numberWidthVertical, 24);
    const FrameId reading = Make(parent, UiCtlImeReadingProc, 0, 3, {10, 160}, {200, 30});
    EXPECT_TRUE(FrameHasClass(reading, UiCtlBorderProc));

    const FrameId next = Make(parent, UiCtlImeNextPageProc, 0, 4, {250, 10}, {32, 32});
    float insets[4] = {};
    FrameSendSys(next, FRAME_MSG_GET_INSETS, nullptr, insets);
    // The button isn't pushed, so its plain inset of 4 comes back without the shift of 2.
    EXPECT_FLOAT_EQ(insets[0], 4);
    CtlBtnMetrics btn = {};
    FrameSend(next, CTL_BTN_MSG_GET_METRICS, nullptr, &btn);
    // The gap of 8 is the IME button's own answer. UiCtlBtnProc, its base, would answer 4, so this
    // also shows that the query is caught before it reaches the base.
    EXPECT_FLOAT_EQ(btn.boxGap, 8);
    Pass();
}

}  // namespace
