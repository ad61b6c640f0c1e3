// The item slot: its draw state, the effects it answers to drags, clicks
// against drags, drops turned into notifications, and a drag cancelled
// when its item is taken away.
#include "Game/Ui/Game/Inventory/InvSlot.h"

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Event/Event.h"
#include "Game/Item/ItemCli.h"
#include "Game/Ui/Game/Inventory/InvTestUtil.h"

#include <gtest/gtest.h>

namespace {

// Checks the slot on three levels: the two plain rules through tables of cases, real slot frames
// under simulated mouse input, and targeted drops against a fake world that logs requests. The
// frame tests share a fixture in which m_a holds item 70 and m_b is empty, both with the same
// flags. They send press, move and release in that order, then read the slot state and the notices
// that reached the parent.
TEST(InvSlotDrawStateTest, FlagsBackgroundHighlightAndLockGiveThePictureState) {
    struct Case {
        uint32_t flags, background;
        bool highlighted, locked, hasItem;
        uint32_t state;
    };
    // The flag values and the draw bits are different numbers: in the 0xE0 row the set mark gives
    // 0x40, INV_SLOT_DRAW_80 gives 0x80 and the stack count 0x20. The two 0x1000 rows show that a
    // locked or dragged slot loses the 6 of a dimmed one.
    const Case cases[] = {
        {0, INV_BACKGROUND_NONE, false, false, false, 0},
        {0, 10, false, false, false, 1},       // an empty bag button shows its background
        {0, 10, false, false, true, 0},
        {0, INV_BACKGROUND_BAG_OPEN, false, false, true, 3},
        {0, INV_BACKGROUND_EQUIPPED, false, false, true, 3},
        {INV_SLOT_DIMMED, INV_BACKGROUND_EQUIPPED, false, false, true, 6},
        {INV_SLOT_DIMMED, 0, false, true, true, 0x1000},
        {INV_SLOT_DRAGGING | INV_SLOT_DIMMED, 0, false, false, true, 0x1000},
        {INV_SLOT_SET_MARK | INV_SLOT_DRAW_80 | INV_SLOT_STACK_COUNT, INV_BACKGROUND_NONE, false, false, true, 0xE0},
        {INV_SLOT_HAND, INV_BACKGROUND_NONE, true, false, true, 0x900},
        {INV_SLOT_ALWAYS_HIGHLIGHTED, INV_BACKGROUND_NONE, false, false, false, 0x800},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InvSlotDrawState(c.flags, c.background, c.highlighted, c.locked, c.hasItem), c.state)
            << std::hex << c.flags << " " << c.background;
}

// Neutral facts for the rows to build on. Target type 46 is the one a salvage accepts, and tool
// kind 2 is neither 3 nor 6, which have rules of their own. The booleans start false, so a row
// turns on what it needs.
InvSlotDragFacts Facts(uint32_t code, uint32_t flags, uint32_t slotItem, uint32_t dragged) {
    InvSlotDragFacts f = {};
    f.code = code;
    f.flags = flags;
    f.slotItem = slotItem;
    f.dragged = dragged;
    f.slotBag = 21;
    f.slotTargetType = 46;
    f.draggedToolKind = 2;
    return f;
}

// Effect and candidate are both compared, because a refusal can still name a candidate: the
// unusable item on the button of bag 4 expects effect 0 with candidate 9.
TEST(InvSlotDragEffectTest, TheTableOfCodesAndSlots) {
    struct Case {
        const char* name;
        InvSlotDragFacts facts;
        uint32_t effect, candidate;
    };
    // Takes the facts by value, so one row's change does not reach another.
    auto with = [](InvSlotDragFacts f, auto change) {
        change(f);
        return f;
    };
    // 0x800 + 0x200 + 0x4 + 0x1: stack count, no equipped item onto an item, accepts items,
    // accepts empty bags.
    const uint32_t bagFlags = 0xA05;
    const Case cases[] = {
        {"page on an empty slot", Facts(1, 0, 0, 0), 3, 0},
        {"page on an item", Facts(1, 0, 7, 0), 0, 0},
        {"item into an empty bag slot", Facts(5, bagFlags, 0, 9), 3, 9},
        {"item onto itself", Facts(5, bagFlags, 9, 9), 0, 0},
        {"own bag item onto itself shows the bag in use",
         with(Facts(6, 7, 9, 9), [](auto& f) { f.slotIsBagInUse = true, f.slotBag = 1; }), 8, 0},
        {"equippable onto a matching slot",
         with(Facts(5, 0, 0, 9), [](auto& f) { f.draggedUsable = true, f.draggedEquipMask = 0x2, f.equipMask = 0x2; }),
         6, 0},
        {"equippable onto a locked slot",
         with(Facts(5, INV_SLOT_LOCKED, 0, 9),
              [](auto& f) { f.draggedUsable = true, f.draggedEquipMask = 0x2, f.equipMask = 0x2; }),
         0, 0},
        {"equipped item onto an occupied bag slot", with(Facts(5, bagFlags, 4, 9), [](auto& f) { f.draggedEquipped = true; }),
         0, 0},
        {"equipped item onto an empty bag slot", with(Facts(5, bagFlags, 0, 9), [](auto& f) { f.draggedEquipped = true; }),
         3, 9},
        {"unusable item onto the button of bag 4",
         with(Facts(5, 7, 40, 9), [](auto& f) { f.slotIsBagInUse = true, f.slotBag = 4; }), 0, 9},
        {"usable item onto the button of bag 4",
         with(Facts(5, 7, 40, 9), [](auto& f) { f.slotIsBagInUse = true, f.slotBag = 4, f.draggedUsable = true; }), 3, 9},
        {"empty bag onto a slot taking empty bags", Facts(6, 0x1, 0, 9), 3, 9},
        {"full bag onto a slot taking only empty bags",
         with(Facts(6, 0x1, 0, 9), [](auto& f) { f.draggedBagHoldsItems = true; }), 0, 0},
        {"full bag onto a bag button", with(Facts(6, 7, 0, 9), [](auto& f) { f.draggedBagHoldsItems = true; }), 3, 9},
        {"kit onto an item", Facts(13, 0, 4, 9), 13, 0},
        {"kit onto an empty slot", Facts(13, 0, 0, 9), 0, 0},
        {"dye onto a dyeable item", with(Facts(12, 0, 4, 9), [](auto& f) { f.slotCanBeDyed = true; }), 7, 0},
        {"upgrade that fits", with(Facts(11, 0, 4, 9), [](auto& f) { f.canUpgrade = true; }), 2, 0},
        {"upgrade needing a slot the item lacks",
         with(Facts(11, 0, 4, 9), [](auto& f) { f.canUpgrade = true, f.draggedItemFlags = 0x4000000; }), 0, 0},
        {"salvage kit onto a plain weapon", with(Facts(14, 0, 4, 9), [](auto& f) { f.slotType = 2; }), 12, 0},
        {"salvage kit onto a salvageable weapon",
         with(Facts(14, 0, 4, 9), [](auto& f) { f.slotType = 2, f.slotItemFlags = 0x10000; }), 11, 0},
        {"salvage kit onto a bag", with(Facts(14, 0, 4, 9), [](auto& f) { f.slotType = 3; }), 0, 0},
        {"salvage kit onto a kit", with(Facts(14, 0, 4, 9), [](auto& f) { f.slotType = 29; }), 0, 0},
        {"salvage kit onto a flagged item",
         with(Facts(14, 0, 4, 9), [](auto& f) { f.slotType = 2, f.slotItemFlags = 0x10000000; }), 0, 0},
        {"salvage kit onto an upgrade component",
         with(Facts(14, 0, 4, 9), [](auto& f) { f.slotType = 8, f.slotTargetType = 2; }), 0, 0},
        {"expert kit onto a plain item", with(Facts(14, 0, 4, 9), [](auto& f) { f.slotType = 2, f.draggedToolKind = 6; }),
         0, 0},
        {"expert kit onto a salvageable item",
         with(Facts(14, 0, 4, 9), [](auto& f) { f.slotType = 2, f.draggedToolKind = 6, f.slotItemFlags = 0x100000; }),
         11, 0},
        {"unknown code", Facts(9, 0xFFF, 4, 9), 0, 0},
    };
    for (const Case& c : cases) {
        // Set to 0 for each row, since InvSlotDragEffect leaves it alone where the rule names no
        // candidate.
        uint32_t candidate = 0;
        EXPECT_EQ(InvSlotDragEffect(c.facts, &candidate), c.effect) << c.name;
        EXPECT_EQ(candidate, c.candidate) << c.name;
    }
}

// Two slots under one parent, apart enough that a point in one is not in the other: they span x 10
// to 49 and 200 to 239.
class InvSlotFrameTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_parent = MakeParent({100, 100}, {400, 300});
        m_a = Make(m_parent, InvSlotProc, 0, 1, {10, 10}, {39, 48});
        m_b = Make(m_parent, InvSlotProc, 0, 2, {200, 10}, {39, 48});
        // The item has to exist in the fake world, as OnMouseMove validates it and starts no drag
        // otherwise.
        m_world.items.items[70].data.type = 2;
        InvSlotSetItem(m_a, 70);
        InvSlotSetFlags(m_a, 0xA05);
        InvSlotSetFlags(m_b, 0xA05);
        Pass();
        // Drops the notices of the setup, so a test counts its own.
        TakeNotices();
    }
    // Routed input at a point of a frame's client space.
    void Send(uint32_t id, FrameId frame, float x, float y, uint32_t buttons, uint32_t button = 0, uint32_t flag = 0) {
        // The event takes fractions of the screen, so the client point is mapped to the screen and
        // divided by its size.
        const MathVec2 p = FrameClientToScreen(frame, {x, y});
        const MathVec2 screen = FrameGetScreenSize();
        const EventMouseData event = {button, flag, p.x / screen.x, p.y / screen.y, buttons, 0};
        FrameInputOnMouse(id, &event, sizeof(event));
    }
    InvFakeWorld m_world;
    FrameId m_parent = 0, m_a = 0, m_b = 0;
};

// The move from (10, 10) to (12, 12) gives 4 + 4 = 8, under the 9 of INV_SLOT_DRAG_START_SQ, so
// the release still counts as a click.
TEST_F(InvSlotFrameTest, APressAndReleaseWithinThreeUnitsIsAClick) {
    Send(EVENT_BUTTON_DOWN, m_a, 10, 10, 1);
    Send(EVENT_MOUSE_MOVE, m_a, 12, 12, 1, 5);
    Send(EVENT_BUTTON_UP, m_a, 12, 12, 0);
    EXPECT_FALSE(FrameIsDragActive());
    const auto notices = TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    // A notice's text begins with its notification id; 8 is INV_SLOT_NOTIFY_CLICK.
    EXPECT_EQ(notices[0].substr(0, 2), "8:");
}

// A move of three units gives exactly 9, which is enough to start the drag. Over m_b, empty and
// accepting items, the answer is to place, so m_b lights up.
TEST_F(InvSlotFrameTest, ADragDroppedOnAnotherSlotAsksToPlaceTheItemThere) {
    Send(EVENT_BUTTON_DOWN, m_a, 10, 10, 1);
    Send(EVENT_MOUSE_MOVE, m_a, 13, 10, 1, 5);
    EXPECT_TRUE(FrameIsDragActive());
    EXPECT_TRUE(InvSlotGetState(m_a).flags & INV_SLOT_DRAGGING);
    Send(EVENT_MOUSE_MOVE, m_b, 20, 20, 1, 5);
    EXPECT_TRUE(InvSlotGetState(m_b).highlighted);
    m_notices.clear();
    Send(EVENT_BUTTON_UP, m_b, 20, 20, 0);
    EXPECT_FALSE(FrameIsDragActive());
    EXPECT_FALSE(InvSlotGetState(m_a).flags & INV_SLOT_DRAGGING);
    EXPECT_FALSE(InvSlotGetState(m_b).highlighted);
    // The target asks first, then the source reports the end. A press that became a drag adds no
    // click.
    ASSERT_EQ(m_notices.size(), 2u);
    EXPECT_EQ(m_notices[0].child, m_b);
    EXPECT_EQ(m_notices[0].notifyId, INV_SLOT_NOTIFY_PLACE);
    EXPECT_EQ(m_notices[1].child, m_a);
    EXPECT_EQ(m_notices[1].notifyId, INV_SLOT_NOTIFY_DRAG_ENDED);
}

// The move gives 400 + 400 = 800, far past the threshold, so it is the flag that holds the drag
// back. Setting flags replaces the whole set, hence 0xA05 again.
TEST_F(InvSlotFrameTest, ALockedSlotStartsNoDrag) {
    InvSlotSetFlags(m_a, 0xA05 | INV_SLOT_LOCKED);
    Send(EVENT_BUTTON_DOWN, m_a, 10, 10, 1);
    Send(EVENT_MOUSE_MOVE, m_a, 30, 30, 1, 5);
    EXPECT_FALSE(FrameIsDragActive());
    Send(EVENT_BUTTON_UP, m_a, 30, 30, 0);
}

// The last argument, 1, marks the press as a double click. OnMouseDown sends notification 9 for a
// slot that holds an item, as m_a does.
TEST_F(InvSlotFrameTest, ADoubleClickOnAnEmptySlotSaysNothing) {
    Send(EVENT_BUTTON_DOWN, m_b, 10, 10, 1, 0, 1);
    Send(EVENT_BUTTON_UP, m_b, 10, 10, 0);
    Send(EVENT_BUTTON_DOWN, m_a, 10, 10, 1, 0, 1);
    Send(EVENT_BUTTON_UP, m_a, 10, 10, 0);
    const auto notices = TakeNotices();
    ASSERT_GE(notices.size(), 1u);
    EXPECT_EQ(notices[0].substr(0, 2), "9:");
}

TEST_F(InvSlotFrameTest, TakingTheDraggedItemAwayCancelsTheDrag) {
    Send(EVENT_BUTTON_DOWN, m_a, 10, 10, 1);
    Send(EVENT_MOUSE_MOVE, m_a, 20, 10, 1, 5);
    ASSERT_TRUE(FrameIsDragActive());
    // The second word is the item. m_a finds its own item there and itself as the drag source, and
    // cancels; the drag end that follows clears its dragging mark.
    uint32_t taken[4] = {1, 70, 0, 0};
    FrameBroadcast(ITEM_MSG_ITEM_TAKEN, taken, nullptr);
    EXPECT_FALSE(FrameIsDragActive());
    EXPECT_FALSE(InvSlotGetState(m_a).flags & INV_SLOT_DRAGGING);
    Send(EVENT_BUTTON_UP, m_a, 20, 10, 0);
}

}  // namespace

namespace {

// Calls InvSlotTargetedDrop directly, without dragging between slots. In the expected logs,
// capitals stand for broadcasts and lower case for calls on the world.
TEST_F(InvSlotFrameTest, TargetedDropsAskForTheirRequests) {
    m_world.Listen();
    m_world.items.items[80].data.type = 2;    // a weapon, worn
    // Comes back as the 7 in the "use tool" row, because a salvage passes the inventory of the
    // target, not of the kit.
    m_world.items.items[80].inventory = 7;
    m_world.items.items[81].data.type = 5;    // never worn
    m_world.items.items[90].data.flags = 0x100000;  // an upgrade component of kind 1
    m_world.items.items[91].data.type = 10;   // a dye
    m_world.items.items[92].data.type = 29;   // a kit
    // Makes item 80 a worn one, while item 81 of type 5 stays unworn; the two dye rows depend on
    // this.
    m_world.wornTypes.insert(2);
    struct Case {
        uint32_t code, dragged, target;
        bool asked;
        std::vector<std::string> log;
    };
    // Ids 98 and 99 are not added to the fake world, so they fail validation. Refused rows expect
    // an empty log: the check has to stop a request before anything is broadcast.
    const Case cases[] = {
        {INV_DRAG_UPGRADE, 90, 80, true, {"UPGRADE 0 1 80 90"}},
        {INV_DRAG_DYE, 91, 80, true, {"DYE 91 80"}},        // worn: the dye window
        {INV_DRAG_DYE, 91, 81, true, {"dye 81 91"}},        // never worn: at once
        {INV_DRAG_KIT, 92, 80, true, {"use on item 92 80"}},
        {INV_DRAG_SALVAGE, 92, 80, true, {"SALVAGE 80 92", "use tool 7 92 80"}},
        {INV_DRAG_KIT, 92, 92, false, {}},                  // on itself
        {INV_DRAG_KIT, 92, 0, false, {}},                   // an empty slot
        {INV_DRAG_SALVAGE, 92, 99, false, {}},              // the target is gone
        {INV_DRAG_SALVAGE, 98, 80, false, {}},              // the kit is gone
        {INV_DRAG_TARGETED_21, 92, 80, false, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InvSlotTargetedDrop(c.code, c.dragged, c.target), c.asked) << c.code << " " << c.dragged;
        EXPECT_EQ(m_world.Take(), c.log) << c.code << " " << c.dragged;
    }
    struct Kind {
        uint32_t flags, kind;
    };
    // 0x110000 carries the bits of kinds 0 and 1 and must give 0, which pins the order of the
    // tests in InvSlotUpgradeKind.
    for (const Kind& k : {Kind{0x10000, 0}, Kind{0x110000, 0}, Kind{0x100000, 1}, Kind{0x4000000, 2}, Kind{0, 3}})
        EXPECT_EQ(InvSlotUpgradeKind(k.flags), k.kind) << std::hex << k.flags;
}

}  // namespace
