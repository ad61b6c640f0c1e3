// The split dialogs: typed counts read with the base their prefix gives
// and kept below the stack, the spinner inside 1..stack, a stack that
// shrinks or goes while the dialog is open, the chosen record, and the
// gold dialog's OK, disabled while the amount is 0.
#include "Game/Ui/Game/Hud/GmSplit.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Text/Text.h"
#include "Game/Item/ItemCli.h"
#include "Game/Ui/Controls/UiCtlSpinner.h"
#include "Game/Ui/Game/GmGold.h"
#include "Game/Ui/Game/GmGoldEdit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives both dialogs through real frames, with a made-up stack and purse in place of the game's.
// The item dialog reads its quantity through a source that returns s_stack at the time of the
// call, so a test changes the stack by assigning s_stack and then broadcasting a change. Typing
// and spinning are played as notifications from the dialog's children. What the owner hears lands
// in s_chosen, which SetUp empties before a test.
constexpr uint32_t kItem = 411;
uint32_t s_stack = 20;
std::vector<GmItemSplitChosen> s_chosen;

// The owner reads the chosen record while it is being told.
int32_t OwnerProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_NOTIFY) {
        const auto* n = static_cast<const FrameNotifyRec*>(data);
        // Code 40 is what OpenItemSplit gives its dialog. The gold dialog is opened as 41 because
        // its notification 7 carries an amount, which must not be cast to a record pointer here.
        if (n && n->notifyId == GM_SPLIT_NOTIFY_CHOSEN && n->childCode == 40 && n->param)
            s_chosen.push_back(*reinterpret_cast<const GmItemSplitChosen*>(n->param));
    }
    return FrameCallBase(hdr, data, out);
}

TEST(GmItemSplitParseTest, TheBaseComesFromThePrefixAndTooManyKeepTheValue) {
    struct Case {
        const char16_t* text;
        uint32_t current, result;
    };
    // The maximum is 20 throughout. "-1" wraps to a huge unsigned number, so like "99" it is above
    // 20 and keeps the current value. Reading stops at the first character that does not fit: "7x"
    // gives 7, and "0x" has no digits after its prefix and gives 0.
    const Case cases[] = {
        {u"0x10", 1, 16},  {u"010", 1, 8},         {u"99", 5, 5},  {u"20", 5, 20},        {u"abc", 5, 0},
        {u"", 5, 0},       {u" 7", 1, 7},          {u"-1", 3, 3},  {u"99999999999", 3, 3}, {u"7x", 1, 7},
        {u"0x", 4, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GmItemSplitParse(c.text, c.current, 20), c.result)
            << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
}

class GmSplitTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_stack = 20;
        // The lambda captures nothing, so it can be passed as a plain function pointer. Other
        // items count as 0.
        GmItemSplitSetQuantitySource([](uint32_t item) { return item == kItem ? s_stack : 0u; });
        s_chosen.clear();
        m_parent = Make(0, OwnerProc, 0, 1, {0, 0}, {800, 600});
    }
    void TearDown() override {
        // The source is global and would outlive the fixture, so it goes back to the item client's
        // here.
        GmItemSplitSetQuantitySource(nullptr);
        CtlTest::TearDown();
    }
    FrameId OpenItemSplit() {
        // The record is a local passed by address, so the pointer is good only until this function
        // returns.
        const GmItemSplitCreate create = {kItem, TextEncodeId(1), TextEncodeId(1)};
        const FrameId dialog =
            FrameCreate(m_parent, 0, 40, GmItemSplitProc, reinterpret_cast<uintptr_t>(&create), nullptr);
        Pass();
        return dialog;
    }
    // What the edit tells its parent as the player types.
    static void Type(FrameId dialog, const char16_t* text) {
        const FrameId edit = FrameGetChild(dialog, GM_ITEM_SPLIT_CODE_EDIT);
        CtlEditSetText(edit, text);
        FrameNotify(edit, CTL_EDIT_NOTIFY_CHANGED, 0, nullptr);
    }
    static void Spin(FrameId dialog, uint32_t notifyId, int times) {
        for (int i = 0; i < times; ++i)
            FrameNotify(FrameGetChild(dialog, GM_ITEM_SPLIT_CODE_SPINNER), notifyId, 0, nullptr);
    }
    // Change s_stack first: the dialog looks the quantity up when this message reaches it.
    static void Changed(uint32_t item) {
        uint32_t data[1] = {item};
        FrameBroadcast(ITEM_MSG_CHANGED, data, nullptr);
    }
    FrameId m_parent = 0;
};

TEST_F(GmSplitTest, TypedCountsAndTheSpinnerStayWithinTheStack) {
    const FrameId dialog = OpenItemSplit();
    const FrameId ok = FrameGetChild(dialog, GM_ITEM_SPLIT_CODE_OK);
    EXPECT_EQ(GmItemSplitGetValue(dialog), 1u);
    EXPECT_TRUE(FrameIsEnabled(ok));
    // The edit takes digits only, so a typed "0x10" arrives as "010".
    Type(dialog, u"0x10");
    EXPECT_EQ(GmItemSplitGetValue(dialog), 8u);
    Type(dialog, u"99");
    EXPECT_EQ(GmItemSplitGetValue(dialog), 8u) << "more than the stack keeps the value";
    // Ten steps from the 8 typed above give 18; the next ten would reach 28 and stop at the
    // stack's 20.
    Spin(dialog, UI_SPINNER_NOTIFY_UP, 10);
    EXPECT_EQ(GmItemSplitGetValue(dialog), 18u);
    Spin(dialog, UI_SPINNER_NOTIFY_UP, 10);
    EXPECT_EQ(GmItemSplitGetValue(dialog), 20u);
    // No digit survives the edit's filter, so the count is 0 and OK goes off. Typing can reach 0,
    // while the spinner stops at 1.
    Type(dialog, u"nothing");
    EXPECT_EQ(GmItemSplitGetValue(dialog), 0u);
    EXPECT_FALSE(FrameIsEnabled(ok));
    Type(dialog, u"2");
    Spin(dialog, UI_SPINNER_NOTIFY_DOWN, 5);
    EXPECT_EQ(GmItemSplitGetValue(dialog), 1u) << "never below one";
    EXPECT_TRUE(FrameIsEnabled(ok));
}

TEST_F(GmSplitTest, AShrinkingStackLowersTheValueAndAGoneItemClosesSilently) {
    const FrameId dialog = OpenItemSplit();
    Type(dialog, u"15");
    s_stack = 9;
    Changed(kItem + 1);
    EXPECT_EQ(GmItemSplitGetValue(dialog), 15u) << "another item's change";
    Changed(kItem);
    EXPECT_EQ(GmItemSplitGetValue(dialog), 9u);
    // The taken item's id is the second word of this message. The dialog is already destroyed when
    // the broadcast returns.
    uint32_t taken[4] = {1, kItem, 0, 3};
    FrameBroadcast(ITEM_MSG_ITEM_TAKEN, taken, nullptr);
    EXPECT_FALSE(FrameIsValid(dialog));
    EXPECT_TRUE(s_chosen.empty()) << "the owner hears nothing";
}

TEST_F(GmSplitTest, OkTellsTheOwnerTheItemAndCountAndMaxTakesTheStack) {
    const FrameId dialog = OpenItemSplit();
    // The dialog just holds these two words for its owner and hands them back unchanged.
    const uint32_t slot[2] = {2, 5};
    FrameSend(dialog, GM_ITEM_SPLIT_MSG_SET_SLOT, const_cast<uint32_t*>(slot), nullptr);
    uint32_t back[2] = {};
    FrameSend(dialog, GM_ITEM_SPLIT_MSG_GET_SLOT, nullptr, back);
    EXPECT_EQ(back[0], 2u);
    EXPECT_EQ(back[1], 5u);
    CtlBtnClick(FrameGetChild(dialog, GM_ITEM_SPLIT_CODE_MAX));
    EXPECT_EQ(GmItemSplitGetValue(dialog), 20u);
    // Typing after Max shows that OK reports the latest count, 6, and not the 20 that Max set.
    Type(dialog, u"6");
    CtlBtnClick(FrameGetChild(dialog, GM_ITEM_SPLIT_CODE_OK));
    EXPECT_EQ(s_chosen.size(), 1u);
    // EXPECT_EQ does not stop the test, so this guard keeps an empty list from being indexed.
    if (!s_chosen.empty()) {
        EXPECT_EQ(s_chosen[0].item, kItem);
        EXPECT_EQ(s_chosen[0].count, 6u);
    }
    EXPECT_FALSE(FrameIsValid(dialog));
}

TEST_F(GmSplitTest, TheGoldOkStaysDisabledAtZero) {
    // Static, because the source is handed over by address and stays in use until the null at the
    // end of the test.
    static const GmGoldSource gold = {[] { return 1200u; }, [] { return 0u; }};
    GmGoldSetSource(&gold);
    const GmGoldSplitCreate create = {TextEncodeId(1), TextEncodeId(1)};
    const FrameId dialog = FrameCreate(m_parent, 0, 41, GmGoldSplitProc, reinterpret_cast<uintptr_t>(&create), nullptr);
    Pass();
    const FrameId ok = FrameGetChild(dialog, GM_GOLD_SPLIT_CODE_OK);
    const FrameId edit = FrameGetChild(dialog, GM_GOLD_SPLIT_CODE_EDIT);
    EXPECT_FALSE(FrameIsEnabled(ok));
    // A notice that repeats 0 must leave OK off; the 250 below turns it on and the next 0 turns it
    // off again.
    FrameNotify(edit, GOLD_EDIT_NOTIFY_VALUE, 0, nullptr);
    EXPECT_FALSE(FrameIsEnabled(ok));
    FrameNotify(edit, GOLD_EDIT_NOTIFY_VALUE, 250, nullptr);
    EXPECT_TRUE(FrameIsEnabled(ok));
    FrameNotify(edit, GOLD_EDIT_NOTIFY_VALUE, 0, nullptr);
    EXPECT_FALSE(FrameIsEnabled(ok));
    FrameNotify(edit, GOLD_EDIT_NOTIFY_BELOW_MINIMUM, 0, nullptr);
    EXPECT_FALSE(FrameIsValid(dialog)) << "nothing left to split";
    GmGoldSetSource(nullptr);
}

}  // namespace
