// The gold edit as a frame: typed parts, spinners, the parent's requests
// and a maximum that follows the gold.
#include "Game/Ui/Game/GmGoldEdit.h"

#include <gtest/gtest.h>

#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Game/Item/ItemCli.h"
#include "Game/Ui/Controls/UiCtlSpinner.h"
#include "Game/Ui/Game/GmGold.h"
#include "Game/Ui/Game/GmGoldEditValue.h"

namespace {

// Read by kFake whenever an edit works out its limit. Assigning them changes nothing in an
// existing edit until a gold message is broadcast.
uint32_t s_carried = 0, s_storage = 0;
const GmGoldSource kFake = {[] { return s_carried; }, [] { return s_storage; }};

void* W(uint32_t v) {
    return reinterpret_cast<void*>(uintptr_t(v));
}

class GmGoldEditFrameTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_carried = s_storage = 0;
        GmGoldSetSource(&kFake);
        m_parent = MakeParent({0, 0}, {400, 100});
    }
    void TearDown() override {
        FrameDestroy(m_parent);
        Pass();
        GmGoldSetSource(nullptr);
        CtlTest::TearDown();
    }
    // The maximum has to go first: it starts at 0, and a value sent before it would be clamped to
    // 0. A maximum of 0 here sends no message. Notices from the setup are thrown away, so tests
    // see only their own.
    FrameId Edit(uint32_t style, uint32_t maximum, uint32_t value) {
        const FrameId edit = Make(m_parent, GmGoldEditProc, style, m_nextCode++, {0, 0}, {300, 30});
        if (maximum)
            FrameSend(edit, GOLD_EDIT_MSG_SET_MAXIMUM, W(maximum), nullptr);
        FrameSend(edit, GOLD_EDIT_MSG_SET_VALUE, W(value), nullptr);
        TakeNotices();
        return edit;
    }
    static uint32_t Get(FrameId edit, uint32_t msg) {
        // Starts as something other than 0, so a request that is not answered cannot pass for an
        // amount of 0.
        uint32_t v = 0xDEAD;
        FrameSend(edit, msg, nullptr, &v);
        return v;
    }
    static std::u16string Box(FrameId edit, uint32_t code) {
        char16_t text[16] = {};
        CtlEditGetText(FrameGetChild(edit, code), text, 16);
        return text;
    }
    // Setting the text and then sending the change notification from the box takes the same path
    // through OnNotify as typing.
    static void Type(FrameId edit, uint32_t code, const char16_t* text) {
        const FrameId box = FrameGetChild(edit, code);
        CtlEditSetText(box, text);
        FrameNotify(box, CTL_EDIT_NOTIFY_CHANGED, 0, nullptr);
    }
    FrameId m_parent = 0;
};

TEST_F(GmGoldEditFrameTest, TypedPlatinumKeepsTheGoldOrBothBoxesShowTheOldValueAgain) {
    FrameId edit = Edit(0, 100000, 345);
    EXPECT_EQ(Box(edit, GOLD_EDIT_CODE_PLATINUM), u"0");
    EXPECT_EQ(Box(edit, GOLD_EDIT_CODE_GOLD), u"345");
    // 12 replaces the platinum and the 345 gold stays: 12 * 1000 + 345 = 12345, within the maximum
    // of 100000.
    Type(edit, GOLD_EDIT_CODE_PLATINUM, u"12");
    EXPECT_EQ(Get(edit, GOLD_EDIT_MSG_GET_VALUE), 12345u);
    EXPECT_EQ(TakeNotices().back(), std::to_string(GOLD_EDIT_NOTIFY_VALUE) + ":12345");

    // The same entry under a maximum of 10000: 12345 is too much, so it is dropped whole instead
    // of being cut to 10000.
    edit = Edit(0, 10000, 345);
    Type(edit, GOLD_EDIT_CODE_PLATINUM, u"12");
    EXPECT_EQ(Get(edit, GOLD_EDIT_MSG_GET_VALUE), 345u);
    EXPECT_EQ(Box(edit, GOLD_EDIT_CODE_PLATINUM), u"0");
    EXPECT_EQ(Box(edit, GOLD_EDIT_CODE_GOLD), u"345");
    EXPECT_TRUE(TakeNotices().empty());
}

TEST_F(GmGoldEditFrameTest, SpinnersStepAndTellTheParentOnlyOfChanges) {
    const FrameId edit = Edit(0, 100000, 500);
    // 500 - 1000 is below zero, so the step is ignored; the value does not fall to 0.
    FrameNotify(FrameGetChild(edit, GOLD_EDIT_CODE_SPIN_PLATINUM), UI_SPINNER_NOTIFY_DOWN, 0, nullptr);
    EXPECT_EQ(Get(edit, GOLD_EDIT_MSG_GET_VALUE), 500u);
    EXPECT_TRUE(TakeNotices().empty());
    // 500 + 1000 - 1 = 1499. Each of the two steps changes the value, which makes two notices.
    FrameNotify(FrameGetChild(edit, GOLD_EDIT_CODE_SPIN_PLATINUM), UI_SPINNER_NOTIFY_UP, 0, nullptr);
    FrameNotify(FrameGetChild(edit, GOLD_EDIT_CODE_SPIN_GOLD), UI_SPINNER_NOTIFY_DOWN, 0, nullptr);
    EXPECT_EQ(Get(edit, GOLD_EDIT_MSG_GET_VALUE), 1499u);
    EXPECT_EQ(Box(edit, GOLD_EDIT_CODE_PLATINUM), u"1");
    EXPECT_EQ(Box(edit, GOLD_EDIT_CODE_GOLD), u"499");
    EXPECT_EQ(TakeNotices().size(), 2u);
}

TEST_F(GmGoldEditFrameTest, ParentRequestsNotifyNobody) {
    const FrameId edit = Edit(0, 1000, 0);
    FrameSend(edit, GOLD_EDIT_MSG_FILL, nullptr, nullptr);
    EXPECT_EQ(Get(edit, GOLD_EDIT_MSG_GET_VALUE), 1000u);
    // The minimum is now above the maximum of 1000 and wins, so the value rises to 2000.
    FrameSend(edit, GOLD_EDIT_MSG_SET_MINIMUM, W(2000), nullptr);
    EXPECT_EQ(Get(edit, GOLD_EDIT_MSG_GET_VALUE), 2000u);
    EXPECT_EQ(Box(edit, GOLD_EDIT_CODE_PLATINUM), u"2");
    EXPECT_TRUE(TakeNotices().empty());
}

TEST_F(GmGoldEditFrameTest, AWithdrawLimitFollowsTheGoldAndTellsWhenNothingCanBeEntered) {
    s_carried = 50000;
    s_storage = 500;
    const FrameId edit = Make(m_parent, GmGoldEditProc, GOLD_EDIT_LIMIT_WITHDRAW, m_nextCode++, {0, 0}, {300, 30});
    // The smaller of the 500 stored and the 50000 the character still has room for.
    EXPECT_EQ(Get(edit, GOLD_EDIT_MSG_GET_MAXIMUM), 500u);
    // Also raises the value from 0 to 100, which matters for the notices below.
    FrameSend(edit, GOLD_EDIT_MSG_SET_MINIMUM, W(100), nullptr);
    TakeNotices();

    // A full character leaves no room, so the maximum drops to 0, below the minimum of 100. The
    // value is held at 100 by that minimum, and for this reason no value notice comes before the
    // other two.
    s_carried = 100000;
    uint32_t record[8] = {1, 100000};
    FrameBroadcast(ITEM_MSG_GOLD, record, nullptr);
    EXPECT_EQ(Get(edit, GOLD_EDIT_MSG_GET_MAXIMUM), 0u);
    const std::vector<std::string> notices = TakeNotices();
    EXPECT_EQ(notices, (std::vector<std::string>{std::to_string(GOLD_EDIT_NOTIFY_MAXIMUM) + ":0",
                                                 std::to_string(GOLD_EDIT_NOTIFY_BELOW_MINIMUM) + ":0"}));
    // Unfollowed, gold changes leave the maximum.
    FrameSend(edit, GOLD_EDIT_MSG_FOLLOW, W(0), nullptr);
    // An edit still following would now find room for all 500 stored, so a maximum of 0 shows that
    // the broadcast no longer reaches it.
    s_carried = 0;
    FrameBroadcast(ITEM_MSG_GOLD, record, nullptr);
    EXPECT_EQ(Get(edit, GOLD_EDIT_MSG_GET_MAXIMUM), 0u);
}

}  // namespace
