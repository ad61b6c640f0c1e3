// The bound book's sheets: a turn keeps the sheet that already shows a page,
// and the halves and shades follow the fold.
#include "Game/Ui/Game/Book/BkSheetLayout.h"

#include <gtest/gtest.h>

#include "Game/Ui/Game/Book/BkBookTurn.h"

#include <cmath>

namespace {

TEST(BkSheetLayoutTest, ASheetShowingAPageKeepsIt) {
    struct Case {
        const char* what;
        BkSheetPages before;
        uint32_t front;
        int32_t back;
        BkSheetPages after;
        uint32_t frontSheet;
        bool changed0, changed1;
    };
    // When the book opens flat, sheet 0 already holds -1 and so stays the back sheet, leaving
    // sheet 1 to load page 0. When a turn starts from {-1, 3}, sheet 1 keeps page 3 and only sheet
    // 0 loads page 4. After a jump neither page matches, so sheet 0 becomes the front by default
    // and both reload.
    const Case cases[] = {
        {"opened flat", {{-1, -1}}, 0, -1, {{-1, 0}}, 1, false, true},
        {"a turn starts", {{-1, 3}}, 3, 4, {{4, 3}}, 1, true, false},
        {"the turn arrives", {{4, 3}}, 4, -1, {{4, -1}}, 0, false, true},
        {"the next turn starts", {{4, -1}}, 4, 5, {{4, 5}}, 0, false, true},
        {"a turn backward under way", {{5, 4}}, 4, 5, {{5, 4}}, 1, false, false},
        {"a jump skips both pages", {{2, 1}}, 9, 10, {{9, 10}}, 0, true, true},
    };
    for (const Case& c : cases) {
        // BkSheetAssign writes the new pages into its argument, so each case works on a copy.
        BkSheetPages pages = c.before;
        const BkSheetRoles roles = BkSheetAssign(&pages, c.front, c.back);
        EXPECT_EQ(pages.page[0], c.after.page[0]) << c.what;
        EXPECT_EQ(pages.page[1], c.after.page[1]) << c.what;
        EXPECT_EQ(roles.frontSheet, c.frontSheet) << c.what;
        // With two sheets, differing from the front sheet is enough to fix which one is the back.
        EXPECT_NE(roles.frontSheet, roles.backSheet) << c.what;
        EXPECT_EQ(roles.changed[0], c.changed0) << c.what;
        EXPECT_EQ(roles.changed[1], c.changed1) << c.what;
    }
}

TEST(BkSheetLayoutTest, HalvesAndShadesFollowTheFold) {
    struct Case {
        const char* what;
        float x;
        bool front;
        uint32_t direction;
        bool leftShown;
        float leftX, rightX, width, rightOffset;
        // Going forward, shade 0 ends at the boundary between the halves and shade 1 starts there;
        // going backward they swap, so shade 0 has the larger x.
        float shade0X, shade1X, shadeWidth, opacity;
        bool mirrored;
    };
    // At 490 going forward each half is (512 - 490) / 2 = 11 wide, the right one starts at 501
    // with offset 11 - 256 = -245, and the opacity is (512 - 510) / 64 = 0.03125. At 500 the
    // halves are 6 wide, not above 8, so the left one is hidden. A fold at 700 is first limited to
    // 512.
    const Case cases[] = {
        {"flat", 300, true, BK_BOOK_FORWARD, true, 0, 256, 256, 0, 0, 0, 0, 1, false},
        {"forward at the middle", 256, false, BK_BOOK_FORWARD, true, 256.5f, 384, 128, -128, 256, 384, 128, 1, false},
        {"forward at the left edge", 0, false, BK_BOOK_FORWARD, true, 0.5f, 256, 256, 0, 128, 256, 128, 0, false},
        {"forward just begun", 490, false, BK_BOOK_FORWARD, true, 490.5f, 501, 11, -245, 490, 501, 11, 0.03125f,
         false},
        {"forward at the right edge", 500, false, BK_BOOK_FORWARD, false, 500.5f, 506, 6, -250, 500, 506, 6, 0, false},
        {"backward at the middle", 256, false, BK_BOOK_BACKWARD, true, 0.5f, 128, 128, -128, 128, 0, 128, 1, true},
        {"backward near the left edge", 50, false, BK_BOOK_BACKWARD, true, 0.5f, 25, 25, -231, 25, 0, 25, 0.46875f,
         true},
        {"past the book", 700, false, BK_BOOK_BACKWARD, true, 0.5f, 256, 256, 0, 256, 128, 128, 0, true},
    };
    for (const Case& c : cases) {
        const BkSheetPlacement p = BkSheetPlace(c.x, c.front, c.direction);
        EXPECT_EQ(p.left.shown, c.leftShown) << c.what;
        EXPECT_TRUE(p.right.shown) << c.what;
        EXPECT_FLOAT_EQ(p.left.x, c.leftX) << c.what;
        EXPECT_FLOAT_EQ(p.right.x, c.rightX) << c.what;
        EXPECT_FLOAT_EQ(p.left.width, c.width) << c.what;
        EXPECT_FLOAT_EQ(p.right.width, c.width) << c.what;
        EXPECT_FLOAT_EQ(p.right.contentOffsetX, c.rightOffset) << c.what;
        EXPECT_FLOAT_EQ(p.left.height, BK_BOOK_HEIGHT) << c.what;
        EXPECT_EQ(p.shades[0].shown, !c.front) << c.what;
        // A flat sheet leaves its shades zeroed, so their positions are checked only for a turning
        // one.
        if (!c.front) {
            EXPECT_FLOAT_EQ(p.shades[0].x, c.shade0X) << c.what;
            EXPECT_FLOAT_EQ(p.shades[1].x, c.shade1X) << c.what;
            EXPECT_FLOAT_EQ(p.shades[0].width, c.shadeWidth) << c.what;
        }
        EXPECT_FLOAT_EQ(p.shadeOpacity, c.opacity) << c.what;
        EXPECT_EQ(p.shadesMirrored, c.mirrored) << c.what;
    }
}

TEST(BkSheetLayoutTest, NoTurnHidesTheSheet) {
    // The direction is tested before x is used, so even NaN gives a placement with every piece
    // hidden.
    for (float x : {0.0f, 256.0f, NAN}) {
        const BkSheetPlacement p = BkSheetPlace(x, false, BK_BOOK_NO_TURN);
        EXPECT_FALSE(p.left.shown || p.right.shown || p.shades[0].shown || p.shades[1].shown) << x;
    }
    // NaN is replaced by the middle, 256, before the clamp, which would let it through because
    // comparisons with NaN are false.
    const BkSheetPlacement p = BkSheetPlace(NAN, false, BK_BOOK_FORWARD);
    EXPECT_TRUE(std::isfinite(p.right.x) && std::isfinite(p.shadeOpacity));
}

}  // namespace
