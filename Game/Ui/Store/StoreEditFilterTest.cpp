/*
 * Sends key messages to a real edit field with the filter on top and checks which characters
 * arrive.
 */
#include "Game/Ui/Store/StoreEditFilter.h"

#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/FrameInput.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class StoreEditFilterTest : public CtlTest {};

TEST_F(StoreEditFilterTest, AngleBracketsNeverReachTheField) {
    const FrameId parent = MakeParent({0, 0}, {400, 300});
    const FrameId edit = Make(parent, CtlEditProc, 0, 1, {10, 10}, {200, 24});
    FrameSubclass(edit, StoreEditFilterProc, 0);
    // Seven keys go in, and the three brackets are dropped wherever they stand, which leaves
    // "2bx5" in the original order.
    for (char16_t c : std::u16string(u"2<b>x>5")) {
        FrameKeyRec rec = {c, 0, 0};
        FrameSendSys(edit, FRAME_MSG_KEY, &rec, nullptr);
    }
    char16_t text[32] = {};
    CtlEditGetText(edit, text, 32);
    EXPECT_EQ(std::u16string(text), u"2bx5");
}

}  // namespace
