// The crafter's page over a fake item client: the limit from gold, skill
// points and materials, what a craft of two hands over, items without a
// usable formula, items of flag 2 without gold, more stacks than a request
// holds, which entries hear of a material picked up, and the element
// pictures of the material rows.
#include "Game/Ui/Game/Vendor/VnPages.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Text/TextTestUtil.h"
#include "Game/Char/CharRelay.h"
#include "Game/Char/CharSheet.h"
#include "Game/Ui/Game/Vendor/VnControls.h"
#include "Game/Ui/Game/Vendor/VnElementCache.h"
#include "Game/Ui/Game/Vendor/VnFrame.h"
#include "Game/Ui/Game/Vendor/VnInventory.h"
#include "Game/Ui/Game/Vendor/VnItem.h"
#include "Game/Ui/Game/Vendor/VnPrice.h"
#include "Game/Ui/Game/Vendor/VnTestUtil.h"
#include "Game/Ui/Game/Vendor/VnUnlockRules.h"

#include <gtest/gtest.h>

namespace {

// One item for each kind of formula: material only, skill points too, the two swapped elements,
// none at all, a row asking for nothing, and one at a time.
constexpr uint32_t kBlade = 10, kCharm = 11, kTorch = 12, kNoFormula = 13, kZeroRow = 14, kOneOff = 15;

// Runs the real page procedure against a fake world. A test fills in gold, stats and materials,
// calls MakePage, then reads limits by message and drives the page through its list, quantity
// chooser and button. Changes made after MakePage are announced by broadcast, as the tests below
// do.
class VnCraftTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_texts = std::make_unique<CtlTestTexts>();
        m_parent = MakeParent({0, 0}, {560, 540});
        Craftable(kBlade, {100, 0, {{5, 10}}});
        Craftable(kCharm, {50, 2, {{7, 1}}});
        Craftable(kTorch, {10, 0, {{38, 1}, {40, 1}}});
        Item(kNoFormula);
        Craftable(kZeroRow, {0, 0, {{5, 0}}});
        Craftable(kOneOff, {100, 0, {{5, 1}}}).data.flags = VN_ITEM_FLAG_CRAFT_ONE;
    }
    void TearDown() override {
        // The frames go before the texts and the base fixture, which were set up ahead of them.
        // The validity check covers a parent that is already gone.
        if (m_parent && FrameIsValid(m_parent))
            FrameDestroy(m_parent);
        m_texts.reset();
        CtlTest::TearDown();
    }
    // Returns a reference to the world's own entry, so callers can go on to add a formula or
    // flags. Without Craftable on top, the item has no formula set here.
    VnFakeItem& Item(uint32_t id) {
        VnFakeItem& item = m_world.items[id];
        item.data.type = 2;
        item.data.value = 10;
        return item;
    }
    VnFakeItem& Craftable(uint32_t id, VnCraftFormula formula) {
        VnFakeItem& item = Item(id);
        item.hasFormula = true;
        item.formula = std::move(formula);
        return item;
    }
    // With carried false the item exists in the world but is not in the carried list, which lets a
    // test announce it later by broadcast.
    void Material(uint32_t id, uint32_t element, uint32_t quantity, bool carried = true) {
        VnFakeItem& item = m_world.items[id];
        item.data.type = VN_ITEM_TYPE_MATERIAL;
        item.data.flags = VN_ITEM_FLAG_STACKABLE;
        item.element = element;
        item.quantity = quantity;
        if (carried)
            m_world.carried.push_back(id);
    }
    FrameId MakePage(std::vector<uint32_t> items = {kBlade, kCharm, kTorch, kNoFormula, kZeroRow, kOneOff}) {
        // Kept in a member because the service passes a bare pointer to the ids; the parameter
        // itself would be gone once this function returns.
        m_items = std::move(items);
        const VendorService service{CHAR_TRANSACTION_CRAFT, 77, 0, 1, 1.0f, uint32_t(m_items.size()), m_items.data()};
        m_page = FrameCreate(m_parent, 0, 0, VnCraftProc, reinterpret_cast<uintptr_t>(&service), nullptr);
        return m_page;
    }
    FrameId Child(uint32_t code) const { return FrameGetChild(m_page, code); }
    FrameId Entry(uint32_t item) const { return CtlFrameListGetItemFrameId(VnCraftGetList(m_page), item); }
    static uint32_t Limit(FrameId entry) {
        // A start value that no test expects, so a message left unanswered cannot pass for a limit
        // of 0.
        uint32_t limit = 0xDEAD;
        FrameSend(entry, VN_CRAFT_ITEM_MSG_GET_LIMIT, nullptr, &limit);
        return limit;
    }
    void Choose(uint32_t item) { CtlFrameListSelectItem(VnCraftGetList(m_page), item); }
    void SetQuantity(uint32_t quantity) {
        const FrameId chooser = FrameGetChild(Child(VN_CRAFT_CODE_DETAIL), VN_CRAFT_ITEM_CODE_QUANTITY);
        // The quantity travels in the pointer argument itself, not in memory it points to.
        FrameSend(chooser, VN_QUANTITY_MSG_SET_VALUE, reinterpret_cast<void*>(uintptr_t(quantity)), nullptr);
    }
    // Sends the click without looking at whether the button is enabled, so tests that depend on
    // that assert it first.
    void Press() { FrameNotify(Child(VN_CRAFT_CODE_CRAFT), CTL_BTN_NOTIFY_CLICK, 0, nullptr); }

    VnFakeWorld m_world;
    std::unique_ptr<CtlTestTexts> m_texts;
    FrameId m_parent = 0;
    FrameId m_page = 0;
    std::vector<uint32_t> m_items;
};

TEST_F(VnCraftTest, ACraftOfTwoHandsOverWholeStacksAndTheGold) {
    m_world.gold = 1000;
    // Three stacks, smallest first: 3 + 4 leaves 13 of the 20 units still to cover, so the 250
    // stack is needed as well and goes over whole.
    Material(60, 5, 3);
    Material(61, 5, 4);
    Material(62, 5, 250);
    MakePage();
    EXPECT_EQ(Limit(Entry(kBlade)), 10u) << "min(10 by gold, 25 by material, cap 10)";
    Choose(kBlade);
    EXPECT_EQ(Limit(Child(VN_CRAFT_CODE_DETAIL)), 10u);
    ASSERT_TRUE(FrameIsEnabled(Child(VN_CRAFT_CODE_CRAFT)));
    SetQuantity(2);
    Press();
    ASSERT_EQ(m_world.requests.size(), 1u);
    const VnFakeRequest& r = m_world.requests[0];
    EXPECT_EQ(r.kind, CHAR_TRANSACTION_CRAFT);
    // Gold is charged for the whole quantity: 2 times 100.
    EXPECT_EQ(r.firstValue, 200u);
    EXPECT_EQ(r.firstItems, (std::vector<uint32_t>{60, 61, 62})) << "20 needed: 3 + 4 + 250, whole";
    EXPECT_EQ(r.secondItems, (std::vector<uint32_t>{kBlade}));
    EXPECT_EQ(r.secondQuantities, (std::vector<uint32_t>{2}));
    // A reply for another service is not the crafter's; its own refusal
    // shows the box.
    CharMsgKindValue other{CHAR_TRANSACTION_COLLECT, 3};
    // The foreign failure is sent first, while no box exists, so the box found after the second
    // broadcast can only come from the crafter's own refusal.
    FrameBroadcast(UI_MSG_TRANSACTION_FAILED, &other, nullptr);
    EXPECT_FALSE(Child(VN_CRAFT_CODE_BOX));
    CharMsgKindValue refused{CHAR_TRANSACTION_CRAFT, 3};
    FrameBroadcast(UI_MSG_TRANSACTION_FAILED, &refused, nullptr);
    EXPECT_TRUE(Child(VN_CRAFT_CODE_BOX));
}

// Gold and materials are ample for the charm here, 1000 / 50 = 20 and 50 / 1, so the skill points
// alone decide its limit.
TEST_F(VnCraftTest, EntriesThatCannotBeCraftedAreShownSo) {
    m_world.gold = 1000;
    m_world.stats[VN_STAT_FREE_SKILL_POINTS] = 1;
    Material(60, 7, 50);
    Material(61, 5, 50);
    MakePage();
    EXPECT_EQ(Limit(Entry(kCharm)), 0u) << "one skill point, two needed";
    EXPECT_TRUE(FrameIsShown(FrameGetChild(Entry(kCharm), VN_CRAFT_ITEM_CODE_SKILL_POINT)));
    EXPECT_EQ(Limit(Entry(kNoFormula)), 0u);
    EXPECT_EQ(Limit(Entry(kZeroRow)), 0u);
    // Gold affords 10 and the material 50, so the 1 comes from the item's flag alone.
    EXPECT_EQ(Limit(Entry(kOneOff)), 1u) << "capped at one";
    Choose(kNoFormula);
    EXPECT_FALSE(FrameIsEnabled(Child(VN_CRAFT_CODE_CRAFT)));
    // Skill points arrive.
    m_world.stats[VN_STAT_FREE_SKILL_POINTS] = 7;
    // The world changes before the broadcast, so whoever reacts to it finds the new value. Seven
    // points at two each make 3, with one left over.
    FrameBroadcast(CHAR_MSG_STAT, reinterpret_cast<void*>(uintptr_t(VN_STAT_FREE_SKILL_POINTS)), nullptr);
    EXPECT_EQ(Limit(Entry(kCharm)), 3u);
    // An item of flag 2 is still paid for.
    m_world.gold = 0;
    // The first word names the inventory whose gold changed.
    uint32_t words[2] = {m_world.inventory, 0};
    FrameBroadcast(ITEM_BROADCAST_GOLD, words, nullptr);
    EXPECT_EQ(Limit(Entry(kOneOff)), 0u);
}

// A cost's tooltip says "<needed> <what>" and, while fewer are held, how
// many are missing; an entry's skill points and its material rows carry it.
TEST_F(VnCraftTest, CostTooltipsSayHowManyAreMissing) {
    const TextCodedString points = TextEncodeId(69952);
    // Builds the wanted tooltip independently of the page: the amount with its name first, then
    // wrapped in one text when units are missing and in another when none are.
    auto expected = [&](uint32_t needed, uint32_t missing) {
        // Two buffers, because the amount string is still in use as a parameter while the tooltip
        // around it is encoded.
        TextBuffer amount, tip;
        const TextCodedString that =
            TextEncodeTo(&amount, 2506, {TextParam::Num(TEXT_PARAM_NUM1, needed), TextParam::Coded(TEXT_PARAM_CODED1, points)});
        return TextWords(missing ? TextEncodeTo(&tip, 974, {TextParam::Coded(TEXT_PARAM_CODED1, that),
                                                            TextParam::Num(TEXT_PARAM_NUM1, missing)})
                                 : TextEncodeTo(&tip, 973, {TextParam::Coded(TEXT_PARAM_CODED1, that)}));
    };
    TextBuffer out;
    // The arguments after the buffer are needed, then held. The last case holds more than is
    // needed, 9 against 2, and must report nothing missing instead of a wrapped unsigned
    // difference.
    EXPECT_EQ(TextWords(VnCraftCostTip(&out, 2, 1, points)), expected(2, 1));
    EXPECT_EQ(TextWords(VnCraftCostTip(&out, 20, 0, points)), expected(20, 20));
    EXPECT_EQ(TextWords(VnCraftCostTip(&out, 2, 2, points)), expected(2, 0));
    EXPECT_EQ(TextWords(VnCraftCostTip(&out, 2, 9, points)), expected(2, 0));

    // One point where the charm needs two, and 3 units where the blade needs 10, so both costs
    // fall short.
    m_world.stats[VN_STAT_FREE_SKILL_POINTS] = 1;
    Material(60, 5, 3);
    MakePage();
    EXPECT_TRUE(FrameHasTooltip(FrameGetChild(Entry(kCharm), VN_CRAFT_ITEM_CODE_SKILL_POINT)));
    EXPECT_TRUE(FrameHasTooltip(FrameGetChild(FrameGetChild(Entry(kBlade), VN_CRAFT_ITEM_CODE_FORMULA), 0)));
}

TEST_F(VnCraftTest, APickedUpStackConcernsOnlyEntriesUsingItsElement) {
    m_world.gold = 1000;
    MakePage({kBlade, kCharm});
    EXPECT_EQ(Limit(Entry(kBlade)), 0u);
    Material(70, 5, 30, false);
    // The counter is read right before the broadcast and compared right after it, ahead of the
    // next limit query, so the difference covers the broadcast alone. No item has been chosen, yet
    // the detail already shows the blade and counts as the second evaluation.
    const uint64_t before = VnCraftEvaluations();
    uint32_t words[4] = {m_world.inventory, 70, 1, 0};
    FrameBroadcast(UI_MSG_ITEM_ADDED, words, nullptr);
    EXPECT_EQ(VnCraftEvaluations() - before, 2u) << "the blade's entry and the detail showing it, not the charm's";
    // 30 units at 10 each make 3, below the 10 the gold affords. Item 70 is never in the carried
    // list, so the rise from 0 and the fall back both follow from the broadcasts.
    EXPECT_EQ(Limit(Entry(kBlade)), 3u);
    FrameBroadcast(UI_MSG_ITEM_REMOVED, words, nullptr);
    EXPECT_EQ(Limit(Entry(kBlade)), 0u);
    // Element 9 is in neither formula: the blade uses 5 and the charm 7.
    Material(71, 9, 30, false);
    const uint64_t unused = VnCraftEvaluations();
    uint32_t other[4] = {m_world.inventory, 71, 1, 0};
    FrameBroadcast(UI_MSG_ITEM_ADDED, other, nullptr);
    EXPECT_EQ(VnCraftEvaluations(), unused) << "a material no formula uses";
}

TEST_F(VnCraftTest, MoreStacksThanARequestHoldsAreRefusedHere) {
    m_world.gold = 1000;
    // Seventeen single units against a formula of 17 give a limit of 17 / 17 = 1. The item
    // therefore counts as craftable and the button is enabled, and only the stack count, one above
    // 16, stops the craft.
    for (uint32_t i = 0; i < 17; ++i)
        Material(100 + i, 5, 1);
    MakePage({kTorch, kBlade});
    Craftable(kBlade, {0, 0, {{5, 17}}});
    // The page is rebuilt after the blade's formula has changed, so the new page starts out with
    // the 17-unit one.
    FrameDestroy(m_page);
    MakePage({kBlade});
    Choose(kBlade);
    ASSERT_TRUE(FrameIsEnabled(Child(VN_CRAFT_CODE_CRAFT)));
    Press();
    EXPECT_TRUE(m_world.requests.empty());
    EXPECT_TRUE(Child(VN_CRAFT_CODE_BOX)) << "text 976";
}

TEST_F(VnCraftTest, ElementsThirtyEightAndFortyTradePictures) {
    m_world.gold = 1000;
    MakePage({kTorch});
    const FrameId rows = FrameGetChild(Entry(kTorch), VN_CRAFT_ITEM_CODE_FORMULA);
    // Zeroed, so the first 40 cannot be a leftover. The second query reuses the array, and there a
    // stale 40 would fail against the expected 38.
    int32_t slot[3] = {};
    FrameSend(FrameGetChild(rows, 0), VN_MATERIAL_MSG_GET, nullptr, slot);
    EXPECT_EQ(slot[0], 40);
    FrameSend(FrameGetChild(rows, 1), VN_MATERIAL_MSG_GET, nullptr, slot);
    EXPECT_EQ(slot[0], 38);
    // The torch's formula has two rows, so the third display row must stay hidden.
    EXPECT_FALSE(FrameIsShown(FrameGetChild(rows, 2)));
    // Only the page is destroyed and its parent stays, which ties the end of the cache to the page
    // itself.
    FrameDestroy(m_page);
    EXPECT_FALSE(VnElementCacheExists()) << "the cache lives as long as the page";
}

}  // namespace
