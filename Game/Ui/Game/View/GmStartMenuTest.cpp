// The start menu's items: when they show and may be used on each kind of
// map and for an observer, the lookup by key action, hotkeys without a key,
// and where a dropped shortcut anchors.
#include "Game/Ui/Game/View/GmStartMenu.h"

#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Game/View/GmViewTestUtil.h"

#include <gtest/gtest.h>

namespace {

struct MenuWorld {
    uint32_t mapKind = 0;
    bool observing = false;
    uint32_t word4 = 0;
    bool inParty = false;
};
MenuWorld w;

class GmStartMenuTest : public GmViewTest {
protected:
    void SetUp() override {
        GmViewTest::SetUp();
        w = MenuWorld{};
        GmStartMenuWorld world{};
        world.mapKind = [] { return w.mapKind; };
        world.observing = [] { return w.observing; };
        world.mapWord4 = [] { return w.word4; };
        world.inParty = [] { return w.inParty; };
        GmStartMenuSetWorld(&world);
    }
    void TearDown() override {
        GmStartMenuSetWorld(nullptr);
        GmViewTest::TearDown();
    }
};

// Item 13 (the party window, game maps) and item 14 (party search,
// outposts): 14 shows on an outpost and is unusable where the map record
// has bit 0x80000 in word 4, and needs a party.
TEST_F(GmStartMenuTest, ThePartyItemsFollowTheMapKind) {
    w.mapKind = 0;
    EXPECT_FALSE(GmStartMenuIsItemShown(13));
    EXPECT_TRUE(GmStartMenuIsItemShown(14));
    EXPECT_TRUE(GmStartMenuIsItemUsable(14));
    EXPECT_FALSE(GmStartMenuCanUseItem(14)) << "no party";
    w.inParty = true;
    EXPECT_TRUE(GmStartMenuCanUseItem(14));
    w.word4 = 0x80000;
    EXPECT_FALSE(GmStartMenuIsItemUsable(14));
    w.mapKind = 1;
    EXPECT_TRUE(GmStartMenuIsItemShown(13));
    EXPECT_FALSE(GmStartMenuIsItemShown(14));
}

TEST_F(GmStartMenuTest, AnObserverCannotUseThePlayerItems) {
    w.observing = true;
    for (uint32_t item : {0u, 1u, 2u, 7u, 15u})
        EXPECT_FALSE(GmStartMenuIsItemUsable(item)) << item;
    EXPECT_FALSE(GmStartMenuIsItemShown(10));
    EXPECT_TRUE(GmStartMenuIsItemShown(11));
    w.observing = false;
    EXPECT_TRUE(GmStartMenuIsItemShown(10));
    EXPECT_FALSE(GmStartMenuIsItemShown(11));
    EXPECT_TRUE(GmStartMenuCanUseItem(4));
}

TEST_F(GmStartMenuTest, ItemsAreFoundByTheirAction) {
    uint32_t cursor = 0;
    EXPECT_EQ(GmStartMenuFindItemByAction(194, &cursor), 10u);
    EXPECT_EQ(GmStartMenuFindItemByAction(194, &cursor), 11u);
    EXPECT_EQ(GmStartMenuFindItemByAction(194, &cursor), GM_START_MENU_NO_ITEM);
    cursor = 0;
    EXPECT_EQ(GmStartMenuFindItemByAction(999, &cursor), GM_START_MENU_NO_ITEM);
}

TEST_F(GmStartMenuTest, AnActionWithoutAKeyReports117) {
    uint32_t action = 0, key = 0;
    GmStartMenuGetItemHotkey(3, &action, &key);
    EXPECT_EQ(action, 135u);
    EXPECT_EQ(key, GM_START_MENU_NO_KEY);
}

TEST_F(GmStartMenuTest, ADroppedShortcutAnchorsToTheNearestEdge) {
    struct Case {
        MathVec2 point;
        uint32_t anchors;
    };
    const MathVec2 view = {1280, 720}, size = {40, 40};
    const Case cases[] = {
        {{620, 340}, 0},  // the exact centre: no anchors
        {{10, 20}, FRAME_ANCHOR_X_NEAR | FRAME_ANCHOR_Y_NEAR},
        {{1230, 670}, FRAME_ANCHOR_X_FAR | FRAME_ANCHOR_Y_FAR},
        {{620, 5}, FRAME_ANCHOR_Y_NEAR},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GmStartMenuDropAnchors(c.point, size, view), c.anchors) << c.point.x << "," << c.point.y;
}

TEST_F(GmStartMenuTest, AnItemOpensItsWindow) {
    MakeView();
    GmViewOnStartMenuItem(m_view, 4);
    EXPECT_TRUE(FrameGetChild(m_view, 13 + 19)) << "the friends list";
    w.observing = true;
    GmViewOnStartMenuItem(m_view, 7);
    EXPECT_FALSE(FrameGetChild(m_view, 17 + 19)) << "the inventory is not for an observer";
}

// The start button's notifications to the view: a chosen item runs, a
// dropped one becomes a shortcut at the drop point; an item past the list
// does nothing.
TEST_F(GmStartMenuTest, TheStartButtonsNotificationsReachTheView) {
    MakeView();
    const FrameId bar = FrameGetChild(m_view, 121);
    ASSERT_NE(bar, 0u);
    FrameNotify(bar, GM_START_MENU_NOTIFY_CHOSEN, 4, nullptr);
    EXPECT_TRUE(FrameGetChild(m_view, 13 + 19)) << "the friends list";
    const GmStartMenuDrop drop = {5, {300, 200}};
    FrameNotify(bar, GM_START_MENU_NOTIFY_DROPPED, reinterpret_cast<uintptr_t>(&drop), nullptr);
    EXPECT_TRUE(FrameGetChild(m_view, GM_VIEW_CODE_SHORTCUT_FIRST + 5)) << "the guild's shortcut";
    const GmStartMenuDrop bad = {40, {300, 200}};
    FrameNotify(bar, GM_START_MENU_NOTIFY_DROPPED, reinterpret_cast<uintptr_t>(&bad), nullptr);
    FrameNotify(bar, GM_START_MENU_NOTIFY_CHOSEN, 40, nullptr);
}

}  // namespace
