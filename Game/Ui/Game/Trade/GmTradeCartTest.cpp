// The trade cart as a frame: drops into the player's cart, the quantity
// dialog for stacks, double clicks that close the gap, the partner's
// read-only cart, refused removals, items that leave the inventory and
// which drags a slot takes.
#include "Game/Ui/Game/Trade/GmTradeCart.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Game/Item/ItemCli.h"
#include "Game/Ui/Game/Controls/GmCtlItemImage.h"
#include "Game/Ui/Game/Hud/GmSplit.h"

namespace {

// Fields are filled in order, so {5} is a carried, tradable stack of five and {1, false} is a
// single item kept in storage.
struct FakeItem {
    uint32_t quantity = 1;
    bool carried = true;
    uint32_t flags = 0;
};
// Item id to item. An id missing here is unknown to the cart, so erasing an entry is how a test
// lets an item leave the inventory.
std::map<uint32_t, FakeItem> s_world;

struct Heard {
    uint32_t notifyId;
    GmTradeCartItem item;
    bool operator==(const Heard&) const = default;
};
// Notices in the order they arrived. It is a static because ParentProc gets no pointer to the
// test; SetUp empties it.
std::vector<Heard> s_heard;

// Stands in for the trade window. It copies the item out of the notice, keeps only additions and
// removals, and answers 1 for any notification that carries data. Everything else goes to the base
// procedure.
int32_t ParentProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_NOTIFY && data) {
        const auto* rec = static_cast<const FrameNotifyRec*>(data);
        if (rec->notifyId == TRADE_CART_NOTIFY_ADDED || rec->notifyId == TRADE_CART_NOTIFY_REMOVED)
            s_heard.push_back({rec->notifyId, *reinterpret_cast<const GmTradeCartItem*>(rec->param)});
        return 1;
    }
    return FrameCallBase(hdr, data, out);
}

// Backs the cart with s_world. The entries are positional: is the item known, its quantity, what a
// drag of it carries, its name.
const GmTradeCartItems kItems = {
    [](uint32_t item) { return s_world.count(item) != 0; },
    [](uint32_t item) { return s_world.count(item) ? s_world[item].quantity : 0u; },
    [](uint32_t code, uint32_t item) {
        // An unknown id is described as not carried, the same as an item in storage.
        const FakeItem f = s_world.count(item) ? s_world[item] : FakeItem{1, false, 0};
        return GmTradeCartDragged{code, item, f.carried, f.flags, TRADE_CART_NO_BAG_NUMBER};
    },
    [](uint32_t, uint32_t) { return TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, u"Lantern")}); },
};

class GmTradeCartFrameTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_world.clear();
        s_heard.clear();
        GmTradeCartSetItems(&kItems);
        // The quantity dialog reads stack sizes through its own source, so it has to see the same
        // s_world as the cart.
        GmItemSplitSetQuantitySource([](uint32_t item) { return s_world.count(item) ? s_world[item].quantity : 0u; });
        m_parent = FrameCreate(FrameGetRoot(), 0, 900, ParentProc, 0, nullptr);
    }
    void TearDown() override {
        // The carts go with their parent first, while the item functions they use are still set.
        // Clearing those afterwards keeps them from reaching the next test.
        FrameDestroy(m_parent);
        GmItemSplitSetQuantitySource(nullptr);
        GmTradeCartSetItems(nullptr);
        CtlTest::TearDown();
    }
    // Every cart gets a fresh child code, so one test can hold several under the same parent.
    FrameId Cart(uint32_t styles = 0) { return FrameCreate(m_parent, styles, m_nextCode++, GmTradeCartProc, 0, nullptr); }
    static FrameId SlotFrame(FrameId cart, uint32_t slot) {
        return FrameGetChild(cart, TRADE_CART_CODE_SLOT_FIRST + slot);
    }
    // A drop of an item on a slot; answers the drop effect of the drag over it.
    static int32_t Drop(FrameId cart, uint32_t slot, uint32_t item, uint32_t code = TRADE_CART_DRAG_ITEM) {
        // Stays 0 when no slot writes an effect, which reads as a refusal.
        int32_t effect = 0;
        FrameDragRec over = {0, 0, code, &item, 0, &effect, 0, 0};
        FrameSendSys(SlotFrame(cart, slot), FRAME_MSG_DRAG_OVER, &over, nullptr);
        // The drop is sent even when the drag over was refused, so the item list afterwards also
        // shows that the cart itself turns the drop down.
        FrameDragRec drop = {0, 0, code, &item, 0, nullptr, 0, 0};
        FrameSendSys(SlotFrame(cart, slot), FRAME_MSG_DROP, &drop, nullptr);
        return effect;
    }
    static void DoubleClick(FrameId cart, uint32_t slot) {
        FrameMouseRec rec = {0, FRAME_CLICK_DOUBLE, 10, 10, 1, 1, 0};
        FrameSendSys(SlotFrame(cart, slot), FRAME_MSG_MOUSE_DOWN, &rec, nullptr);
    }
    static std::vector<uint32_t> Items(FrameId cart) {
        std::vector<uint32_t> items;
        const GmTradeCartModel& model = GmTradeCartGetModel(cart);
        // Items are packed from slot 0 without gaps, so Filled() is also the first free slot.
        for (uint32_t slot = 0; slot < model.Filled(); ++slot)
            items.push_back(model.Slot(slot).item);
        return items;
    }
    FrameId m_parent = 0;
};

TEST_F(GmTradeCartFrameTest, ASingleItemGoesInAtOnceAndAStackAsksHowMany) {
    s_world[11] = {1};
    s_world[12] = {5};
    const FrameId cart = Cart();
    // 3 is the effect of an accepted drag in these tests, 0 that of a refused one.
    EXPECT_EQ(Drop(cart, 0, 11), 3);
    EXPECT_EQ(s_heard, (std::vector<Heard>{{TRADE_CART_NOTIFY_ADDED, {11, 1}}}));
    EXPECT_EQ(GmCtlItemImageGetItem(SlotFrame(cart, 0)), 11u);

    s_heard.clear();
    // Slot 3 is only where the mouse lets go. Item 12 is a stack of five, so nothing is reported
    // until the dialog answers.
    Drop(cart, 3, 12);
    EXPECT_TRUE(s_heard.empty());
    const FrameId dialog = FrameGetChild(cart, TRADE_CART_CODE_SPLIT);
    ASSERT_NE(dialog, 0u);
    // Plays the dialog's answer: three of the five. The cart must report {12, 3}, not the whole
    // stack.
    GmItemSplitChosen chosen = {12, 3};
    FrameNotify(dialog, GM_SPLIT_NOTIFY_CHOSEN, reinterpret_cast<uintptr_t>(&chosen), nullptr);
    EXPECT_EQ(s_heard, (std::vector<Heard>{{TRADE_CART_NOTIFY_ADDED, {12, 3}}}));
    EXPECT_EQ(Items(cart), (std::vector<uint32_t>{11, 12}));  // filled from the first slot
}

TEST_F(GmTradeCartFrameTest, SlotsRefuseStorageUntradableAndDuplicateItems) {
    s_world[21] = {1, false};
    s_world[22] = {1, true, TRADE_CART_ITEM_FLAG_NO_TRADE};
    s_world[23] = {1};
    const FrameId cart = Cart();
    struct Case {
        uint32_t item, code;
        int32_t effect;
    };
    // The order matters: item 23 is accepted in the fourth row, which is what makes it a duplicate
    // in the fifth.
    const Case kCases[] = {
        {21, TRADE_CART_DRAG_ITEM, 0},          // in storage
        {22, TRADE_CART_DRAG_ITEM, 0},          // not tradable
        {23, TRADE_CART_DRAG_FROM_CART, 0},     // not an inventory drag
        {23, TRADE_CART_DRAG_ITEM, 3},
        {23, TRADE_CART_DRAG_ITEM, 0},          // already in
    };
    for (const Case& c : kCases)
        EXPECT_EQ(Drop(cart, 1, c.item, c.code), c.effect) << c.item;
    EXPECT_EQ(Items(cart), (std::vector<uint32_t>{23}));
}

TEST_F(GmTradeCartFrameTest, ADoubleClickOnTheSecondOfThreeMovesTheThirdUp) {
    const FrameId cart = Cart();
    for (uint32_t item : {31u, 32u, 33u}) {
        s_world[item] = {1};
        // Each drop lands on slot 0, taken from the second one on, yet the items fill slots 0, 1
        // and 2.
        Drop(cart, 0, item);
    }
    s_heard.clear();
    // Slot 1 holds 32. Once it is gone, 33 moves from slot 2 to slot 1 and slot 2 must show item
    // 0, that is nothing.
    DoubleClick(cart, 1);
    EXPECT_EQ(s_heard, (std::vector<Heard>{{TRADE_CART_NOTIFY_REMOVED, {32, 1}}}));
    EXPECT_EQ(Items(cart), (std::vector<uint32_t>{31, 33}));
    EXPECT_EQ(GmCtlItemImageGetItem(SlotFrame(cart, 1)), 33u);
    EXPECT_EQ(GmCtlItemImageGetItem(SlotFrame(cart, 2)), 0u);

    // Refused removals: neither double clicks nor emptying take anything.
    FrameSend(cart, TRADE_CART_MSG_REFUSE_REMOVALS, reinterpret_cast<void*>(1), nullptr);
    // The message's data pointer is the flag itself: non-null refuses removals, null allows them
    // again.
    s_heard.clear();
    DoubleClick(cart, 0);
    FrameSend(cart, TRADE_CART_MSG_EMPTY, nullptr, nullptr);
    EXPECT_TRUE(s_heard.empty());
    EXPECT_EQ(Items(cart), (std::vector<uint32_t>{31, 33}));
    // Allowed again, emptying reports each item, last first.
    FrameSend(cart, TRADE_CART_MSG_REFUSE_REMOVALS, nullptr, nullptr);
    FrameSend(cart, TRADE_CART_MSG_EMPTY, nullptr, nullptr);
    EXPECT_EQ(s_heard, (std::vector<Heard>{{TRADE_CART_NOTIFY_REMOVED, {33, 1}}, {TRADE_CART_NOTIFY_REMOVED, {31, 1}}}));
    EXPECT_TRUE(Items(cart).empty());
}

TEST_F(GmTradeCartFrameTest, ThePartnersCartShowsAZeroQuantityAsOneAndTakesNoPlayerAction) {
    s_world[41] = {20};
    s_world[42] = {1};
    const FrameId cart = Cart(TRADE_CART_STYLE_READ_ONLY);
    // The world holds 20 of item 41, so the quantity of 1 expected below comes from the offered
    // zero and not from the inventory.
    GmTradeCartItem offered = {41, 0};
    FrameSend(cart, TRADE_CART_MSG_ADD, &offered, nullptr);
    EXPECT_EQ(FrameGetChild(cart, TRADE_CART_CODE_SPLIT), 0u);
    EXPECT_EQ(GmTradeCartGetModel(cart).Slot(0), (GmTradeCartItem{41, 1}));
    EXPECT_EQ(GmCtlItemImageGetQuantity(SlotFrame(cart, 0)), 1u);
    // Item 42 is carried and tradable, so only the read-only style can be the reason for this
    // refusal.
    EXPECT_EQ(Drop(cart, 1, 42), 0);
    DoubleClick(cart, 0);
    // Nothing was cleared since SetUp, so this also shows that the addition by message told the
    // parent nothing.
    EXPECT_TRUE(s_heard.empty());
    EXPECT_EQ(Items(cart), (std::vector<uint32_t>{41}));
}

TEST_F(GmTradeCartFrameTest, AnItemThatLeavesTheInventoryLeavesTheCart) {
    const FrameId cart = Cart();
    for (uint32_t item : {51u, 52u}) {
        s_world[item] = {1};
        Drop(cart, 0, item);
    }
    s_heard.clear();
    // The second word names the item, 51.
    uint32_t taken[4] = {1, 51, 0, 0};
    FrameSend(cart, ITEM_MSG_ITEM_TAKEN, taken, nullptr);  // still known: stays
    EXPECT_TRUE(s_heard.empty());
    // The same message now removes the item, because the cart asks whether 51 is still known
    // instead of trusting the message alone.
    s_world.erase(51);
    FrameSend(cart, ITEM_MSG_ITEM_TAKEN, taken, nullptr);
    EXPECT_EQ(s_heard, (std::vector<Heard>{{TRADE_CART_NOTIFY_REMOVED, {51, 1}}}));
    EXPECT_EQ(Items(cart), (std::vector<uint32_t>{52}));
    // Taking back the last addition tells nobody.
    s_heard.clear();
    FrameSend(cart, TRADE_CART_MSG_TAKE_BACK, nullptr, nullptr);
    EXPECT_TRUE(s_heard.empty());
    EXPECT_TRUE(Items(cart).empty());
}

}  // namespace
