// The trash slot on the bags bar: which drags it takes (items, and bags
// only when empty and not the backpack), the confirmation a drop opens and
// the destroy request only its destroy button sends.
#include "Game/Ui/Game/Inventory/InvTrash.h"

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Frame/FrameInput.h"
#include "Game/Ui/Game/Inventory/InvSlot.h"
#include "Game/Ui/Game/Inventory/InvTestUtil.h"
#include "Game/Ui/Game/Inventory/Inventory.h"

#include <gtest/gtest.h>

namespace {

class InvTrashTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_world.AddBag(0, 50, 5);   // the backpack, empty
        m_world.AddBag(1, 51, 5);   // empty
        m_world.AddBag(2, 52, 5);   // holds an item
        m_world.Put(2, 0, 70, 2);
        m_world.items.items[60].data.type = 3;  // a bag not in use
        m_world.items.items[71].data.type = 2;
        m_parent = MakeParent({0, 0}, {600, 400});
        m_window = Make(m_parent, InventoryProc, 0, 1, {10, 10}, {300, 380});
        Pass();
        m_trash = FrameGetChild(FrameGetChild(m_window, INV_CODE_BAGS_BAR), INV_BAGS_CODE_TRASH);
    }
    int32_t Over(uint32_t code, uint32_t item) {
        int32_t result = -1;
        FrameDragRec rec = {0, 0, code, &item, 0, &result, 0, 0};
        FrameSendSys(m_trash, FRAME_MSG_DRAG_OVER, &rec, nullptr);
        return result;
    }
    void Drop(uint32_t code, uint32_t item) {
        int32_t result = 0;
        FrameDragRec rec = {0, 0, code, &item, 0, &result, 0, 0};
        FrameSendSys(m_trash, FRAME_MSG_DROP, &rec, nullptr);
    }
    FrameId Box() { return FrameGetChild(m_trash, INV_TRASH_CODE_CONFIRM); }
    InvFakeWorld m_world;
    FrameId m_parent = 0, m_window = 0, m_trash = 0;
};

TEST_F(InvTrashTest, ItemsAndEmptyBagsOtherThanTheBackpack) {
    ASSERT_TRUE(m_trash);
    struct Case {
        uint32_t code, item;
        int32_t effect;
    };
    const Case cases[] = {
        {INV_DRAG_ITEM, 70, 4},
        {INV_DRAG_ITEM, 99, 0},   // not held
        {INV_DRAG_BAG, 50, 0},    // the backpack, even empty
        {INV_DRAG_BAG, 51, 4},    // an empty bag in use as bag 1
        {INV_DRAG_BAG, 52, 0},    // a bag that holds items
        {INV_DRAG_BAG, 60, 4},    // a bag not in use counts as empty
        {INV_DRAG_KIT, 70, 0},
        {INV_DRAG_BOOK_PAGE, 70, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Over(c.code, c.item), c.effect) << c.code << " " << c.item;
}

TEST_F(InvTrashTest, ADropAsksFirstAndOnlyTheDestroyButtonDestroys) {
    Drop(INV_DRAG_BAG, 50);  // refused: no question
    EXPECT_FALSE(Box());
    Drop(INV_DRAG_ITEM, 71);
    ASSERT_TRUE(Box());
    EXPECT_EQ(FrameGetUserData(Box()), 71u);
    EXPECT_TRUE(m_world.Take().empty());
    FrameNotify(Box(), DLG_MSG_NOTIFY_CANCEL, 0, nullptr);
    EXPECT_TRUE(m_world.Take().empty());
    Drop(INV_DRAG_ITEM, 71);
    FrameNotify(Box(), DLG_MSG_NOTIFY_OK, 0, nullptr);
    EXPECT_EQ(m_world.Take(), (std::vector<std::string>{"destroy 71"}));
}

TEST_F(InvTrashTest, AnItemGoneWhileTheQuestionIsOpenIsNotAskedFor) {
    Drop(INV_DRAG_ITEM, 71);
    ASSERT_TRUE(Box());
    m_world.items.items.erase(71);
    FrameNotify(Box(), DLG_MSG_NOTIFY_OK, 0, nullptr);
    EXPECT_TRUE(m_world.Take().empty());
}

}  // namespace
