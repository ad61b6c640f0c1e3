// The salvage window: its rules (the header, when materials are offered,
// the chance of keeping a component, never below 0) and the window opened
// on its registry row with the view's record: the first choice, materials
// asked about while components exist, a stack that keeps the window and
// the pending salvage, cancelling by button or close box, and the kit
// leaving the inventory.
#include "Game/Ui/Game/Inventory/InvSalvage.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Game/Item/ItemCli.h"
#include "Game/Ui/Game/Inventory/InvRegistryTestUtil.h"
#include "Game/Ui/Game/View/GmWindows.h"

#include <gtest/gtest.h>

namespace {

// Checks the salvage rules on tables of plain numbers, then drives the real window over the fake
// item world. The fixture places a target and a kit, opens the window with a record and presses
// its buttons by sending the notifications they would send. Tests then compare the requests and
// broadcasts that the fake world logged, in order; Take hands over the log and empties it, so each
// comparison covers what happened since the last one.
TEST(InvSalvageRulesTest, HeaderMaterialsAndChance) {
    EXPECT_EQ(InvSalvageHeaderText(2, true), 50580u);
    EXPECT_EQ(InvSalvageHeaderText(2, false), 50580u);
    EXPECT_EQ(InvSalvageHeaderText(1, true), 38527u);
    EXPECT_EQ(InvSalvageHeaderText(1, false), 51162u);

    struct Offer {
        uint32_t flags;
        bool formula;
        uint32_t tool;
        bool offered;
    };
    // Either masked flag alone refuses, as do a missing formula and tool 6; 0x80000 lies outside
    // the mask and passes.
    const Offer offers[] = {
        {0, true, 0, true},       {0x100, true, 0, false}, {0x1000, true, 0, false},
        {0x80000, true, 0, true}, {0, false, 0, false},    {0, true, 6, false},
    };
    for (const Offer& o : offers)
        EXPECT_EQ(InvSalvageOffersMaterials(o.flags, o.formula, o.tool), o.offered) << o.flags << " " << o.tool;

    struct Chance {
        uint32_t tool, a, b, chance;
    };
    // The sum alone counts, so 8 + 8 and 16 + 0 both spend 48 and leave 2. The pair of largest
    // values covers sums that do not fit in 32 bits.
    const Chance chances[] = {
        {0, 0, 0, 50}, {0, 5, 3, 26}, {0, 8, 8, 2}, {0, 16, 0, 2},
        {0, 16, 1, 0},  // past 16 the rule turns negative: 0
        {0, 30, 30, 0}, {0, 0xFFFFFFFF, 0xFFFFFFFF, 0},
        {6, 0, 0, 0},   // a kit that keeps no components
    };
    for (const Chance& c : chances)
        EXPECT_EQ(InvSalvageChance(c.tool, c.a, c.b), c.chance) << c.a << "+" << c.b;
}

class InvSalvageTest : public InvRegistryTest {
protected:
    // The base comes first, and the items are in place before the view is made.
    void SetUp() override {
        InvRegistryTest::SetUp();
        m_world.AddBag(0, 50, 10);
        m_world.Put(0, 0, 70, 2);      // the target
        m_world.Put(0, 1, 90, 29);     // the kit
        // The components are known to the fake client but lie in no bag.
        for (uint32_t item : {80u, 81u})
            m_world.items.items[item].data.type = 2;
        // The formula and a kit of kind 1 make materials available by default; tests that want
        // them withheld change the kit.
        m_world.formulas.insert(70);
        m_world.toolKinds[90] = 1;
        m_world.Listen();
        MakeView();
    }
    // Names and salvages the same item, 70, with kit 90. The record may be a local because the
    // window copies it while being created.
    FrameId Open(uint32_t c0, uint32_t c1, uint32_t c2) {
        const InvSalvageCreate record = {70, {c0, c1, c2}, 70, 90};
        m_window = DialogShow(m_view, GM_WINDOW_SALVAGE, true, uintptr_t(&record));
        Pass();
        return m_window;
    }
    FrameId Choices() { return FrameGetChild(m_window, INV_SALVAGE_CODE_CHOICES); }
    // Sends the click straight to the window, so it arrives even when the button is disabled.
    void Press(uint32_t code) { FrameNotify(FrameGetChild(m_window, code), CTL_BTN_NOTIFY_CLICK, 0, nullptr); }
    void Choose(uint32_t code) { CtlFrameListSelectItem(Choices(), code); }
    FrameId Question() { return FrameGetChild(m_window, INV_SALVAGE_CODE_CONFIRM); }
    FrameId m_window = 0;
};

TEST_F(InvSalvageTest, TheChoicesAreTheComponentsThatExistAndTheMaterials) {
    ASSERT_TRUE(Open(0, 81, 0));
    EXPECT_TRUE(FrameHasClass(m_window, InvSalvageProc));
    EXPECT_FALSE(FrameGetChild(Choices(), 0));
    EXPECT_TRUE(FrameGetChild(Choices(), 1));
    EXPECT_TRUE(FrameGetChild(Choices(), INV_SALVAGE_MATERIALS));
    EXPECT_EQ(InvSalvageGetChoice(m_window), 1u);  // the first component there is
    FrameDestroy(m_window);
    m_world.toolKinds[90] = INV_SALVAGE_TOOL_EXPERT;  // such a kit offers no materials
    Open(80, 0, 0);
    EXPECT_EQ(InvSalvageGetChoice(m_window), 0u);
    EXPECT_FALSE(FrameGetChild(Choices(), INV_SALVAGE_MATERIALS));
    FrameDestroy(m_window);
    FrameDestroy(m_window);
    Open(0, 0, 0);  // nothing this kit can take: only cancel is left
    EXPECT_FALSE(FrameGetChild(Choices(), INV_SALVAGE_MATERIALS));
    EXPECT_FALSE(FrameIsEnabled(FrameGetChild(m_window, INV_SALVAGE_CODE_SALVAGE)));
    // The button is disabled, so this reaches the window's own check for a missing entry: nothing
    // is sent and the window stays.
    Press(INV_SALVAGE_CODE_SALVAGE);
    EXPECT_TRUE(FrameIsValid(m_window));
    // One broadcast from each of the two windows destroyed so far; the third is still open.
    EXPECT_EQ(m_world.Take(), (std::vector<std::string>{"SALVAGE 0 0", "SALVAGE 0 0"}));
    FrameDestroy(m_window);
    m_world.toolKinds[90] = 1;
    Open(0, 0, 0);
    // With no component the selection falls to the materials, now that the kit offers them again.
    EXPECT_EQ(InvSalvageGetChoice(m_window), INV_SALVAGE_MATERIALS);
}

TEST_F(InvSalvageTest, MaterialsWhileComponentsExistAskFirstAndDecliningAsksNothing) {
    Open(80, 0, 0);
    Choose(INV_SALVAGE_MATERIALS);
    EXPECT_EQ(InvSalvageGetChoice(m_window), INV_SALVAGE_MATERIALS);
    Press(INV_SALVAGE_CODE_SALVAGE);
    ASSERT_TRUE(Question());
    // The whole window is disabled while the question is open, and no request has gone out yet.
    EXPECT_FALSE(FrameIsEnabled(m_window));
    EXPECT_TRUE(m_world.Take().empty());
    FrameNotify(Question(), DLG_MSG_NOTIFY_NO, 0, nullptr);
    EXPECT_TRUE(FrameIsEnabled(m_window));
    EXPECT_TRUE(m_world.Take().empty());
    // Declining left the window usable, so the same choice can be asked about again.
    Press(INV_SALVAGE_CODE_SALVAGE);
    FrameNotify(Question(), DLG_MSG_NOTIFY_YES, 0, nullptr);
    EXPECT_FALSE(FrameIsValid(m_window));
    // A whole item's window forgets the pending salvage as it goes.
    EXPECT_EQ(m_world.Take(), (std::vector<std::string>{"salvage materials", "SALVAGE 0 0"}));
}

TEST_F(InvSalvageTest, OnlyMaterialsTakeThemAtOnceAndAComponentIsTakenByItsNumber) {
    Open(0, 0, 0);
    Press(INV_SALVAGE_CODE_SALVAGE);
    EXPECT_FALSE(FrameIsValid(m_window));
    EXPECT_EQ(m_world.Take(), (std::vector<std::string>{"salvage materials", "SALVAGE 0 0"}));
    Open(80, 0, 81);
    // Entry codes keep the component's index, so the second entry of {80, 0, 81} is 2 and the
    // request carries 2.
    Choose(2);
    FrameNotify(Choices(), CTL_FRAMELIST_NOTIFY_SELECTED, 1, nullptr);  // no component there: the choice stays
    EXPECT_EQ(InvSalvageGetChoice(m_window), 2u);
    Press(INV_SALVAGE_CODE_SALVAGE);
    EXPECT_FALSE(FrameIsValid(m_window));
    EXPECT_EQ(m_world.Take(), (std::vector<std::string>{"salvage component 2", "SALVAGE 0 0"}));
}

TEST_F(InvSalvageTest, AStackKeepsTheWindowDisabledAndThePendingSalvage) {
    // Must be set before opening, since the window decides at creation whether it holds a stack.
    m_world.items.items[70].quantity = 2;
    Open(0, 0, 0);
    Press(INV_SALVAGE_CODE_SALVAGE);
    EXPECT_TRUE(FrameIsValid(m_window));
    // It waits disabled for the next answer, as one item of the two is still to be salvaged.
    EXPECT_FALSE(FrameIsEnabled(m_window));
    EXPECT_EQ(m_world.Take(), (std::vector<std::string>{"salvage materials"}));
    DialogShow(m_view, GM_WINDOW_SALVAGE, false, 0);
    EXPECT_TRUE(m_world.Take().empty());  // no forgetting broadcast for a stack
}

TEST_F(InvSalvageTest, CancelByButtonOrCloseBoxAndTheKitLeavingEndIt) {
    Open(80, 0, 0);
    Press(INV_SALVAGE_CODE_CANCEL);
    EXPECT_FALSE(FrameIsValid(m_window));
    EXPECT_EQ(m_world.Take(), (std::vector<std::string>{"salvage cancel", "SALVAGE 0 0"}));
    Open(80, 0, 0);
    // Takes the close message's path instead of the button's and must leave the same log: one
    // cancel, then the clearing broadcast.
    FrameClose(m_window);
    EXPECT_FALSE(FrameIsValid(m_window));
    EXPECT_EQ(m_world.Take(), (std::vector<std::string>{"salvage cancel", "SALVAGE 0 0"}));
    Open(80, 0, 0);
    // The second word is the item. Losing item 80, a component here, does not concern the window;
    // only the kit's number, 90, closes it.
    uint32_t other[4] = {1, 80, 0, 2};
    FrameBroadcast(ITEM_MSG_ITEM_TAKEN, other, nullptr);
    EXPECT_TRUE(FrameIsValid(m_window));
    uint32_t kit[4] = {1, 90, 0, 1};
    FrameBroadcast(ITEM_MSG_ITEM_TAKEN, kit, nullptr);
    EXPECT_FALSE(FrameIsValid(m_window));
    // No cancel request appears, because the loss of the kit counts as an answer.
    EXPECT_EQ(m_world.Take(), (std::vector<std::string>{"SALVAGE 0 0"}));
}

}  // namespace
