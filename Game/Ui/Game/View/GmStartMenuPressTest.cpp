// The start menu icon's images, drag distance and tooltip placement, and the
// press tracker's click-or-drag decision.
#include "Game/Ui/Game/View/GmStartMenuPress.h"

#include <gtest/gtest.h>

namespace {

TEST(GmStartMenuPress, IconsAndStateImages) {
    EXPECT_EQ(GmStartMenuIconOf(13), 13u);
    // Items 13 and 14 share an icon, so the table is not one to one.
    EXPECT_EQ(GmStartMenuIconOf(14), 13u);
    EXPECT_EQ(GmStartMenuIconOf(6), 17u);
    // Item 0 shows icon 2: images 8 to 11.
    EXPECT_EQ(GmStartMenuIconImage(0, false, false), 8u);
    EXPECT_EQ(GmStartMenuIconImage(0, false, true), 9u);
    EXPECT_EQ(GmStartMenuIconImage(0, true, false), 10u);
    EXPECT_EQ(GmStartMenuIconImage(0, true, true), 11u);
    // Item 6 has icon 17, the highest, so its last state, 4 * 17 + 3 = 71, must be the end of the
    // sheet.
    EXPECT_EQ(GmStartMenuIconImage(6, true, true), GM_START_MENU_ICON_IMAGES - 1);
    EXPECT_DEATH(GmStartMenuIconOf(17), "m_item < START_MENU_ITEMS");
}

TEST(GmStartMenuPress, ASevenUnitMoveStartsNoDragAndEightUnitsDo) {
    EXPECT_FALSE(GmStartMenuIconDragStarts({10, 10}, {17, 10}));
    EXPECT_FALSE(GmStartMenuIconDragStarts({10, 10}, {15, 15}));  // about 7.07
    // Distance works in any direction: 8 units straight up gives 64, equal to the squared limit,
    // and the limit counts.
    EXPECT_TRUE(GmStartMenuIconDragStarts({10, 10}, {10, 2}));
    EXPECT_TRUE(GmStartMenuIconDragStarts({10, 10}, {16, 16}));  // about 8.49
}

TEST(GmStartMenuPress, TooltipStandsAwayFromTheNearerEdges) {
    struct Case {
        float x, y;
        uint32_t first, second;
    };
    // The middle of the screen counts as the near half on both axes.
    const Case kCases[] = {
        {100, 100, 10, 3}, {500, 100, 12, 5}, {100, 500, 3, 10}, {700, 500, 5, 12}, {400, 300, 10, 3}};
    for (const Case& c : kCases) {
        // Both codes start at 0, which no placement uses, so an entry left unwritten would fail
        // the comparison.
        uint32_t codes[2] = {};
        GmStartMenuIconTipPlacement(c.x, c.y, 800, 600, codes);
        EXPECT_EQ(codes[0], c.first) << c.x << "," << c.y;
        EXPECT_EQ(codes[1], c.second) << c.x << "," << c.y;
    }
}

TEST(GmStartMenuPress, TrackerTurnsAHeldOrMovedPressIntoADrag) {
    GmStartMenuTracker tracker;
    GmStartMenuTrackerPress(&tracker, 7, {50, 50});
    EXPECT_FALSE(GmStartMenuTrackerTick(&tracker, 0.1f));
    // Two units give 4, below the squared limit of 9, so the press stays a press and the next tick
    // decides by time.
    EXPECT_FALSE(GmStartMenuTrackerMove(&tracker, {52, 50}));
    // Two ticks of 0.1f add up to exactly 0.2f, and reaching the limit is enough.
    EXPECT_TRUE(GmStartMenuTrackerTick(&tracker, 0.1f));
    EXPECT_EQ(tracker.state, GM_START_MENU_TRACKER_DRAGGING);
    EXPECT_FALSE(GmStartMenuTrackerTick(&tracker, 1));  // reported once

    // A new press restarts the tracker straight from the dragging state, with no reset between.
    GmStartMenuTrackerPress(&tracker, 8, {50, 50});
    // Three units give 9, which meets the limit with no time held at all.
    EXPECT_TRUE(GmStartMenuTrackerMove(&tracker, {53, 50}));
    EXPECT_EQ(tracker.value, 8u);

    GmStartMenuTrackerPress(&tracker, 9, {50, 50});
    GmStartMenuTrackerReset(&tracker);
    // After a reset neither a long move nor a long wait may start a drag, since only a pressed
    // tracker can change to dragging.
    EXPECT_FALSE(GmStartMenuTrackerMove(&tracker, {90, 90}));
    EXPECT_FALSE(GmStartMenuTrackerTick(&tracker, 5));
    EXPECT_EQ(tracker.state, GM_START_MENU_TRACKER_IDLE);
}

}  // namespace
