// The start button and its menu: where the menu opens at each corner, the
// entries in their order with the separators, a click then a click on an
// entry, the press-drag-release that chooses in one motion, an unusable
// entry that keeps the menu open, and dragging an entry out, which only
// the drag preference allows.
#include "Game/Ui/Game/Hud/GmStartMenuBtn.h"

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Pref/PrInt.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Game/Hud/GmStartMenuList.h"
#include "Game/Ui/Game/View/GmStartMenu.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives the button and its menu with simulated mouse input in a 1000 x 800 view, then checks the
// menu's frames and the notices that came back. The fixture's hooks answer the item rules from
// s_world, so a test sets that before it opens the menu. Pass runs after a menu is opened and
// before entries are looked up or measured. The two plain tests at the top need no frames, as they
// check pure placement and size sums.
struct World {
    uint32_t mapKind = 0;
    bool observing = false;
};
// The hooks set in SetUp capture nothing and read this object when called, so a test can change
// the world by writing here after SetUp has run.
World s_world;

class GmStartMenuBtnTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        PrefResetForTest();
        PrefHooks hooks = {};
        hooks.broadcast = [](uint32_t, uint32_t, uintptr_t) {};
        PrefSetHooks(hooks);
        PrefLoad();
        // Without this reset, a test that sets observing would change which items are usable in
        // the tests after it.
        s_world = World{};
        GmStartMenuWorld w{};
        w.mapKind = [] { return s_world.mapKind; };
        w.observing = [] { return s_world.observing; };
        GmStartMenuSetWorld(&w);
        m_view = MakeParent({0, 0}, {1000, 800});
    }
    // Clears the preferences as well, since the drag test sets preference 105 and a later test
    // expects it to be clear.
    void TearDown() override {
        GmStartMenuSetWorld(nullptr);
        PrefResetForTest();
        CtlTest::TearDown();
    }
    // A button at the bottom left of the view.
    FrameId MakeButton(MathVec2 pos = {20, 20}) {
        // At the default position the button's centre is (62, 30.5), in the left and lower halves
        // of the view, so the menu opens above it and left-aligned.
        const FrameId button = Make(m_view, GmStartMenuBtnProc, 0, GM_START_MENU_CODE_BAR, pos, {84, 21});
        Pass();
        return button;
    }
    // The centre of an entry in the button's client units.
    MathVec2 EntryCentre(FrameId button, uint32_t item) {
        // Needs an open menu that has been laid out. The entry's offset is in its parent's units,
        // so the centre is mapped to the button's units before it can be used in mouse calls on
        // the button.
        const FrameId entry = GmStartMenuGetEntry(GmStartMenuGetMenu(button), item);
        MathVec2 offset{}, size{};
        FrameGetMetrics(entry, &offset, &size, nullptr, nullptr);
        return FrameMapPoint(FrameGetParent(entry), {offset.x + size.x / 2, offset.y + size.y / 2}, button);
    }
    // Drains the notices: those of other codes are dropped too, and a second call sees only what
    // arrived after the first.
    std::vector<CtlNotice> Chosen() {
        std::vector<CtlNotice> out;
        for (const CtlNotice& n : m_notices)
            if (n.code == GM_START_MENU_CODE_BAR)
                out.push_back(n);
        m_notices.clear();
        return out;
    }
    FrameId m_view = 0;
};

// In the top left case the menu's upper edge is 769 + 15 = 784, so its lower edge, which is
// rect.y0, is 784 - 300 = 484.
TEST(GmStartMenuPlaceTest, TheMenuOpensTowardsTheMiddle) {
    struct Case {
        MathRect button;
        float x0, y0;
        bool mirrorX, mirrorY;
    };
    // A 1000 x 800 parent (units upwards), a 200 x 300 menu.
    const Case cases[] = {
        {{10, 10, 94, 31}, 10, 31 - 15, false, true},              // bottom left: above, left-aligned
        {{906, 10, 990, 31}, 990 - 200, 31 - 15, true, true},      // bottom right: above, right-aligned
        {{10, 769, 94, 790}, 10, 769 + 15 - 300, false, false},    // top left: below
        {{906, 769, 990, 790}, 790, 769 + 15 - 300, true, false},  // top right: below, right-aligned
    };
    for (const Case& c : cases) {
        const GmStartMenuPlacement p = GmStartMenuPlace(c.button, {1000, 800}, {200, 300});
        EXPECT_FLOAT_EQ(p.rect.x0, c.x0) << c.button.x0 << "," << c.button.y0;
        EXPECT_FLOAT_EQ(p.rect.y0, c.y0) << c.button.x0 << "," << c.button.y0;
        EXPECT_FLOAT_EQ(p.rect.x1 - p.rect.x0, 200);
        EXPECT_FLOAT_EQ(p.rect.y1 - p.rect.y0, 300);
        EXPECT_EQ(p.mirrorX, c.mirrorX) << c.button.x0 << "," << c.button.y0;
        EXPECT_EQ(p.mirrorY, c.mirrorY) << c.button.x0 << "," << c.button.y0;
    }
}

TEST(GmStartMenuEntrySizeTest, TheKeyColumnIsThirtyUnitsUntilItsLabelIsWider) {
    struct Case {
        float label, key, width;
    };
    // The widths step at the limit: a key of 26 still gets 30 units, one of 27 gets 27 + 8 = 35.
    // The 4 units beside the label stay even when the label has no width, so the last case is 76
    // wide.
    const Case cases[] = {{100, 0, 24 + 104 + 30}, {100, 26, 24 + 104 + 30}, {100, 27, 24 + 104 + 35}, {0, 40, 24 + 4 + 48}};
    for (const Case& c : cases) {
        const MathVec2 size = GmStartMenuEntrySize(c.label, c.key);
        EXPECT_FLOAT_EQ(size.x, c.width) << c.label << " " << c.key;
        EXPECT_FLOAT_EQ(size.y, 24);
    }
}

TEST_F(GmStartMenuBtnTest, TheMenuHoldsTheShownItemsInOrderWithThreeSeparators) {
    s_world.mapKind = 1;  // a game map: the party window (13), not party search (14)
    const FrameId button = MakeButton();
    MouseDown(button, 10, 10);
    MouseUp(button, 10, 10);
    Pass();
    const FrameId menu = GmStartMenuGetMenu(button);
    ASSERT_NE(menu, 0u);
    EXPECT_EQ(GmStartMenuListSeparators(menu), 3u);
    // The entries run down the menu in the menu's order.
    float lastTop = 1e9f;
    uint32_t entries = 0;
    for (uint32_t slot : kGmStartMenuOrder) {
        if (slot == GM_START_MENU_SEPARATOR)
            continue;
        const FrameId entry = GmStartMenuGetEntry(menu, slot);
        // Checks both ways: a shown item must have an entry and a hidden one must have none.
        EXPECT_EQ(entry != 0, GmStartMenuIsItemShown(slot)) << slot;
        if (!entry)
            continue;
        ++entries;
        MathVec2 offset{};
        FrameGetMetrics(entry, &offset, nullptr, nullptr, nullptr);
        // Offsets are lower edges and units run upwards, so going down the menu the offset must
        // shrink from one entry to the next.
        EXPECT_LT(offset.y, lastTop) << slot;
        lastTop = offset.y;
    }
    EXPECT_EQ(entries, 15u) << "17 items less party search and observing's own";
    EXPECT_FALSE(GmStartMenuGetEntry(menu, 14));
    // Bottom left: the menu opens above the button, left-aligned.
    MathVec2 offset{}, size{};
    // The menu's offset is in the button's units: the left edges meet at 0, and the menu's lower
    // edge is at 6, which is 15 below the button's top at 21.
    FrameGetMetrics(menu, &offset, &size, nullptr, nullptr);
    EXPECT_FLOAT_EQ(offset.x, 0);
    EXPECT_FLOAT_EQ(offset.y, 21 - 15);
    EXPECT_GE(size.x, GM_START_MENU_MIN_WIDTH);
}

TEST_F(GmStartMenuBtnTest, AClickOpensAndAClickOnAnEntryChooses) {
    const FrameId button = MakeButton();
    MouseDown(button, 10, 10);
    MouseUp(button, 10, 10);
    Pass();
    const FrameId menu = GmStartMenuGetMenu(button);
    ASSERT_NE(menu, 0u) << "a click leaves the menu open";
    EXPECT_TRUE(Chosen().empty());
    const FrameId friends = GmStartMenuGetEntry(menu, 4);
    ASSERT_NE(friends, 0u);
    MouseDown(friends, 30, 10);
    MouseUp(friends, 30, 10);
    // Read with no Pass in between, so the notice has to go out during the release itself.
    const std::vector<CtlNotice> chosen = Chosen();
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].notifyId, GM_START_MENU_NOTIFY_CHOSEN);
    EXPECT_EQ(chosen[0].param, 4u);
    EXPECT_FALSE(GmStartMenuGetMenu(button)) << "choosing closes the menu";
}

TEST_F(GmStartMenuBtnTest, PressDragAndReleaseChoosesInOneMotion) {
    const FrameId button = MakeButton();
    MouseDown(button, 10, 10);
    Pass();
    ASSERT_NE(GmStartMenuGetMenu(button), 0u) << "the press opens the menu";
    // The mouse messages keep going to the button, with points in its units, even once the pointer
    // is over the menu. That is why the entry's centre is mapped back to the button.
    const MathVec2 at = EntryCentre(button, 5);
    MouseMove(button, 12, 10, true);
    MouseMove(button, at.x, at.y, true);
    EXPECT_EQ(GmStartMenuListHovered(GmStartMenuGetMenu(button)), 5u);
    MouseUp(button, at.x, at.y, false);
    const std::vector<CtlNotice> chosen = Chosen();
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].param, 5u);
    EXPECT_FALSE(GmStartMenuGetMenu(button));
}

TEST_F(GmStartMenuBtnTest, AReleaseOutsideTheEntriesKeepsTheMenuOpen) {
    const FrameId button = MakeButton();
    MouseDown(button, 10, 10);
    Pass();
    // This point is still on the 84 x 21 button and also 4 units above the menu's lower edge,
    // inside the 24 units the menu keeps free on the side that overlaps the button, so no entry is
    // hit.
    MouseMove(button, 60, 10, true);
    MouseUp(button, 60, 10);
    EXPECT_TRUE(Chosen().empty());
    EXPECT_NE(GmStartMenuGetMenu(button), 0u);
    MouseDown(button, 10, 10);
    MouseUp(button, 10, 10);
    EXPECT_FALSE(GmStartMenuGetMenu(button)) << "a second press closes it";
}

TEST_F(GmStartMenuBtnTest, AnUnusableEntryKeepsTheMenuOpenAndSendsNothing) {
    s_world.observing = true;  // the inventory (7) is a player's
    const FrameId button = MakeButton();
    // Opens the menu without a mouse press, so the only clicks in this test are those on the
    // entry.
    GmStartMenuToggle(button);
    Pass();
    const FrameId inventory = GmStartMenuGetEntry(GmStartMenuGetMenu(button), 7);
    ASSERT_NE(inventory, 0u);
    MouseDown(inventory, 30, 10);
    MouseUp(inventory, 30, 10);
    EXPECT_TRUE(Chosen().empty());
    EXPECT_NE(GmStartMenuGetMenu(button), 0u);
    GmStartMenuToggle(button);
    EXPECT_FALSE(GmStartMenuGetMenu(button));
}

TEST_F(GmStartMenuBtnTest, OnlyTheDragPreferenceLetsAnEntryBeDraggedOut) {
    const FrameId button = MakeButton();
    GmStartMenuToggle(button);
    Pass();
    const FrameId entry = GmStartMenuGetEntry(GmStartMenuGetMenu(button), 4);
    ASSERT_NE(entry, 0u);
    MouseDown(entry, 30, 10);
    // The move is about 42 units long, far past the drag threshold, so only the clear preference
    // can hold the drag back.
    MouseMove(entry, 60, 40, true);
    EXPECT_FALSE(FrameIsDragActive()) << "preference 105 is clear";
    // The release is back at the press point, on the entry, so it counts as a click. That closes
    // the menu, which is why it is toggled open again below.
    MouseUp(entry, 30, 10);
    ASSERT_EQ(Chosen().size(), 1u) << "a click still chooses";

    PrefSetFlag(GM_START_MENU_PREF_DRAG, 1);
    GmStartMenuToggle(button);
    Pass();
    const FrameId again = GmStartMenuGetEntry(GmStartMenuGetMenu(button), 4);
    MouseDown(again, 30, 10);
    MouseMove(again, 31, 11, true);
    EXPECT_FALSE(FrameIsDragActive()) << "under four units";
    // The distance is taken from the press at (30, 10) and not from the last move: the step to
    // (31, 11) gave about 1.4, this one about 42.4.
    MouseMove(again, 60, 40, true);
    EXPECT_TRUE(FrameIsDragActive());
    EXPECT_EQ(FrameGetDragSource(), again);
    // The drag is still running here and would otherwise last into the teardown.
    FrameDragCancel();
}

}  // namespace
