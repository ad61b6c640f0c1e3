// The selection highlight's hover and selected bits, and the edit box that
// gives up the focus on Enter, Escape and Tab unless its style keeps it.
#include "Game/Ui/Game/Controls/GmCtlSelection.h"

#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"

#include <gtest/gtest.h>

namespace {

class GmCtlSelectionTest : public CtlTest {};

uint32_t State(FrameId highlight) {
    uint32_t state = 0xFF;
    FrameSend(highlight, GM_CTL_SELECTION_MSG_GET_STATE, nullptr, &state);
    return state;
}
void Send(FrameId frame, uint32_t msg, uintptr_t value) {
    FrameSend(frame, msg, reinterpret_cast<void*>(value), nullptr);
}

TEST_F(GmCtlSelectionTest, HoverAndSelectionCombineAndLeavingKeepsTheSelection) {
    const FrameId row = MakeParent({0, 0}, {200, 26});
    const FrameId highlight = Make(row, GmCtlSelectionProc, 0, 0, {0, 0}, {200, 26});
    EXPECT_EQ(FrameGetMouseFlags(highlight), 0u) << "the row takes the mouse";
    EXPECT_EQ(State(highlight), 0u);
    Send(highlight, GM_CTL_SELECTION_MSG_SET_HOVERED, 1);
    Send(highlight, GM_CTL_SELECTION_MSG_SET_SELECTED, 1);
    EXPECT_EQ(State(highlight), GM_CTL_SELECTION_HOVERED | GM_CTL_SELECTION_SELECTED);
    Pass();
    Send(highlight, GM_CTL_SELECTION_MSG_SET_HOVERED, 0);
    EXPECT_EQ(State(highlight), GM_CTL_SELECTION_SELECTED);
    Pass();
    Send(highlight, GM_CTL_SELECTION_MSG_SET_SELECTED, 0);
    EXPECT_EQ(State(highlight), 0u);
    FrameDestroy(row);
}

TEST_F(GmCtlSelectionTest, FocusEditKeepsTheFocusOnlyWhereItsStyleSays) {
    const FrameId parent = MakeParent({0, 0}, {300, 100});
    struct Case {
        uint32_t notifyId;
        bool kept;
    };
    const Case kCases[] = {
        {CTL_EDIT_NOTIFY_ENTER, false},
        {CTL_EDIT_NOTIFY_ESCAPE, true},
        {CTL_EDIT_NOTIFY_TAB, false},
        {CTL_EDIT_NOTIFY_CHANGED, true},
    };
    const FrameId edit = Make(parent, GmCtlFocusEditProc, GM_CTL_FOCUS_EDIT_KEEP_ON_ESCAPE, 5, {0, 0}, {200, 24});
    for (const Case& c : kCases) {
        FrameSetFocus(edit);
        ASSERT_TRUE(FrameIsFocused(edit));
        FrameNotify(edit, c.notifyId, 0, nullptr);
        EXPECT_EQ(FrameIsFocused(edit), c.kept) << c.notifyId;
    }
    TakeNotices();
    FrameDestroy(parent);
}

}  // namespace
