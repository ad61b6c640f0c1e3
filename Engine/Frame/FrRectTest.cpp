/*
 * Checks where frames end up, how they are measured and which messages they get as frames, parents
 * and the screen change. Most tests follow one path: make a child under m_parent, set its
 * geometry, run FrameRectPass, then compare the outer, client or visible rectangle. The setters
 * only record what is wanted, so a rectangle read before the pass would still be the old one.
 * Rectangles are written x0, y0, x1, y1 with y growing upwards, so the far y edge is the top. The
 * expected numbers rest on a parent of 400 x 300 at the origin and a screen of 1024 x 768.
 */
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameTestUtil.h"

#include <cmath>

namespace {

using FrameRectTest = FrameGeometryTest;

// Only the parent's width changes between the two rectangles of a case. Near keeps the left edge
// at 10. Far keeps the 290 units between the right edges, so x1 becomes 300 - 290 = 10 and x0
// becomes -90. With both anchors the two edges meet at 10, which is why the measured width steps
// in. With neither, the distance to the parent's centre is kept: the centre goes from 200 to 150
// and the child moves 50 to the left.
TEST_F(FrameRectTest, AnchorsFollowTheParent) {
    struct Case {
        const char* name;
        uint32_t anchors;
        MathRect at400, at300;
    };
    // x 10, width 100 in a parent 400 wide that shrinks to 300; the stretched
    // frame then has no room and takes its measured width 33 at x = a.
    const Case kCases[] = {
        {"near", FRAME_ANCHOR_X_NEAR, {10, 20, 110, 70}, {10, 20, 110, 70}},
        {"far", FRAME_ANCHOR_X_FAR, {10, 20, 110, 70}, {-90, 20, 10, 70}},
        {"stretch", FRAME_ANCHOR_X_NEAR | FRAME_ANCHOR_X_FAR, {10, 20, 110, 70}, {10, 20, 43, 70}},
        {"centre", 0, {10, 20, 110, 70}, {-40, 20, 60, 70}},
    };
    for (const Case& k : kCases) {
        SCOPED_TRACE(k.name);
        // The case before left the parent 300 wide, and the offsets of this one must be taken at
        // 400.
        FrameSetRect(m_parent, {0, 0}, {400, 300});
        FrameRectPass();  // anchored offsets are taken against the parent's current size
        const FrameId child = Make(m_parent, {}, {}, 0, Size(33, 44));
        FrameSetRectAnchored(child, {10, 20}, {100, 50}, k.anchors | FRAME_ANCHOR_Y_NEAR);
        FrameRectPass();
        ExpectRect(child, k.at400);
        FrameSetWidth(m_parent, 300);
        FrameRectPass();
        ExpectRect(child, k.at300);
        FrameDestroy(child);
    }
    FramePosition pos;
    const FrameId centred = Make(m_parent, {}, {});
    FrameSetRect(m_parent, {0, 0}, {400, 300});
    FrameRectPass();
    FrameSetRectAnchored(centred, {10, 0}, {100, 10}, FRAME_ANCHOR_Y_NEAR);
    FrameGetPosition(centred, &pos);
    // Without an x anchor both offsets count outwards from the parent's centre at 200: x0 is 200 -
    // 10 = 190 to the left, x1 is 110 - 200 = -90 to the right. A negative offset means that the
    // edge lies across the centre, and the sum of the two is the width, 100.
    EXPECT_EQ(pos.x0, 190);
    EXPECT_EQ(pos.x1, -90);
}

TEST_F(FrameRectTest, TopAnchoredMeasuredHeightHangsFromItsLine) {
    const FrameId child = Make(m_parent, {}, {}, 0, Size(0, 30));
    // Both y offsets are 50 from the top, so the position has no height of its own and the
    // measured 30 is used. The top edge is 300 - 50 = 250 and the frame reaches down to 220.
    FrameSetPosition(child, {FRAME_ANCHOR_X_NEAR | FRAME_ANCHOR_Y_FAR, 10, 50, 110, 50});
    FrameRectPass();
    ExpectRect(child, {10, 220, 110, 250});
    // The top edge goes to 300 - 100 = 200. The height is still the measured one, so the bottom is
    // 170.
    FrameMoveToFromTop(child, 20, 100);
    FrameRectPass();
    ExpectRect(child, {20, 170, 120, 200});
}

TEST_F(FrameRectTest, PopupsStayOnTheScreen) {
    const FrameId shifted = Make(0, {1000, 10}, {100, 50}, FRAME_STYLE_POPUP);
    const FrameId wide = Make(0, {10, 10}, {2000, 50}, FRAME_STYLE_POPUP);
    const FrameId modal = Make(0, {0, 0}, {100, 50}, FRAME_STYLE_POPUP | FRAME_STYLE_MODAL);
    FrameRectPass();
    // Its right edge would be 1100, so it is moved 76 to the left and keeps its width.
    ExpectRect(shifted, {924, 10, 1024, 60});
    // Moving cannot make 2000 units fit, so the width is cut to that of the screen.
    ExpectRect(wide, {0, 10, 1024, 60});
    // The modal popup ignores its requested origin and is centred: (1024 - 100) / 2 = 462 and (768
    // - 50) / 2 = 359.
    ExpectRect(modal, {462, 359, 562, 409});
}

TEST_F(FrameRectTest, LayoutMessagesOnlyForChangesAndRequests) {
    const FrameId child = Make(m_parent, {5, 5}, {50, 50});
    FrameRectPass();
    // Cleared after the first pass, so that the first placement is not counted below.
    m_layouts = m_layoutPres = 0;
    FrameSetRect(child, {5, 5}, {50, 50});  // queued, nothing changed
    FrameRectPass();
    EXPECT_EQ(m_layouts, 0);
    EXPECT_EQ(m_layoutPres, 0);
    FrameQueueLayout(child);  // requested: a layout without a size change
    FrameRectPass();
    EXPECT_EQ(m_layouts, 1);
    EXPECT_EQ(m_layoutPres, 0);
    // The rectangle changes but the size stays 50 x 50, so m_layoutPres goes up and m_layouts does
    // not.
    FrameMoveTo(child, {6, 5});
    FrameRectPass();
    EXPECT_EQ(m_layouts, 1);
    EXPECT_EQ(m_layoutPres, 1);
    ExpectRect(child, {6, 5, 56, 55});
}

TEST_F(FrameRectTest, InsetsMakeTheClientRect) {
    m_insets = 2;
    const FrameId child = Make(m_parent, {10, 10}, {50, 40});
    FrameRectPass();
    const MathRect client = FrameGetClientRect(child);
    // The parent's inset puts the child's outer edge at 2 + 10 = 12, and the child's own inset
    // adds 2 more. The top follows the same way: 12 + 40 - 2 = 50.
    EXPECT_EQ(client.x0, 14);  // the parent's insets too
    EXPECT_EQ(client.y1, 50);
    const MathVec2 measured = FrameMeasure(child, {0, 0});  // insets come back on top
    EXPECT_EQ(measured.x, 4);
}

TEST_F(FrameRectTest, MeasureFallsBackToTheFormSizeWithinTheLimit) {
    const FrameId child = Make(m_parent, {}, {}, 0, Size(0, 0));
    const uint32_t def[2] = {250, 80};
    const FrameFormControl none = {999, 0, 0, 0, 0, FRAME_FORM_LEFT | FRAME_FORM_TOP, 0, 0};
    FrameApplyFormSpec(child, u"MeasureFallback", def, 1, &none);
    // The measured size is zero, so the form's 250 x 80 is used. The limit cuts 250 to 200, while
    // a limit of 0 leaves that axis free and the height stays 80.
    const MathVec2 measured = FrameMeasure(child, {200, 0});
    EXPECT_EQ(measured.x, 200);
    EXPECT_EQ(measured.y, 80);
}

// Each child starts at x 10 to 50, and the anchors decide which point stays when the width
// changes. At 60 wide the far anchor holds 50 and gives -10, while no anchor holds the centre at
// 30 and gives 0 to 60. A negative width becomes 1, and 0 asks for the measured width of 7.
TEST_F(FrameRectTest, SetWidthKeepsAnchors) {
    struct Case {
        uint32_t anchors;
        float width;
        MathRect expected;
    };
    const Case kCases[] = {
        {FRAME_ANCHOR_X_NEAR, 60, {10, 0, 70, 10}},
        {FRAME_ANCHOR_X_FAR, 60, {-10, 0, 50, 10}},  // the right edge stays
        {0, 60, {0, 0, 60, 10}},                     // the centre stays
        {FRAME_ANCHOR_X_NEAR, -5, {10, 0, 11, 10}},
        {FRAME_ANCHOR_X_NEAR, 0, {10, 0, 17, 10}},   // measured
    };
    for (const Case& k : kCases) {
        const FrameId child = Make(m_parent, {}, {}, 0, Size(7, 7));
        FrameSetRectAnchored(child, {10, 0}, {40, 10}, k.anchors | FRAME_ANCHOR_Y_NEAR);
        FrameSetWidth(child, k.width);
        FrameRectPass();
        const MathRect r = FrameGetOuterRect(child);
        EXPECT_NEAR(r.x0, k.expected.x0, 0.01f) << k.anchors << " " << k.width;
        EXPECT_NEAR(r.x1, k.expected.x1, 0.01f) << k.anchors << " " << k.width;
        FrameDestroy(child);
    }
}

TEST_F(FrameRectTest, DisplaySizeSetsUnitsAndScale) {
    struct Case {
        uint32_t w, h;
        // Units per pixel, then the screen in units.
        float pixel, screenW, screenH;
    };
    // A diagonal under 1280 pixels gives 1 / 0.9 units per pixel; 1024 x 768 is exactly 1280 and
    // keeps 1. Once a side falls below 792 or 536 pixels, the larger of 792 / w and 536 / h
    // replaces that factor. For 640 x 480 these are 1.2375 and 1.1167, so the screen is 792 x 594
    // units.
    const Case kCases[] = {
        {1024, 768, 1, 1024, 768},
        {1000, 700, 1 / 0.9f, 1000 / 0.9f, 700 / 0.9f},
        {2560, 1440, 1, 2560, 1440},
        {792, 536, 1 / 0.9f, 880, 595.56f},  // the smallest size laid out pixel for pixel
        // Smaller displays keep at least 792 x 536 units: each pixel covers more than one.
        {640, 480, 792 / 640.0f, 792, 594},
        {791, 600, 792 / 791.0f, 792, 600 * 792 / 791.0f},
        {1024, 535, 536 / 535.0f, 1024 * 536 / 535.0f, 536},
        {396, 268, 2, 792, 536},
        {800, 300, 536 / 300.0f, 800 * 536 / 300.0f, 536},
    };
    for (const Case& k : kCases) {
        FrameApplyScreenSize(k.w, k.h, 1);
        EXPECT_NEAR(FrameGetUiScale(), k.pixel, 1e-4f) << k.w;
        EXPECT_NEAR(FrameGetScreenSize().x, k.screenW, 0.05f) << k.w;
        EXPECT_NEAR(FrameGetScreenSize().y, k.screenH, 0.05f) << k.w;
        // The screen in units is always the pixel size times the units per pixel.
        EXPECT_NEAR(FrameGetScreenSize().x, k.w * FrameGetUiScale(), 0.05f) << k.w;
    }
}

// A font scale holds the screen while the display keeps at least 792 x 536
// units at it (a diagonal under 1280 pixels adds the 0.9 of the fonts).
TEST_F(FrameRectTest, AScreenHoldsTheUiWhileItKeepsItsSmallestLayout) {
    struct Case {
        uint32_t w, h;
        float fontScale;
        bool holds;
    };
    // Both sides must be large enough: 1280 x 720 at 1.5833 passes in width but not in height. The
    // 1000 x 750 display has a diagonal of 1250, so its scale of 1.4 counts as 1.26, and 1000 /
    // 1.26 is just above 792.
    const Case kCases[] = {
        {1920, 1080, 1.0f, true},
        {1920, 1080, 2.0f, true},      // 960 x 540
        {1920, 1080, 2.0149f, true},   // 536 units high, just
        {1920, 1080, 2.1667f, false},  // 886 x 498
        {1920, 1080, 3.3333f, false},  // 576 x 324
        {1280, 720, 1.25f, true},      // 1024 x 576
        {1280, 720, 1.5833f, false},   // 808 x 455
        {1024, 768, 1.2f, true},       // 853 x 640
        {1000, 750, 1.4f, true},       // with the 0.9 of the fonts: 794 x 595
        {1000, 750, 1.45f, false},     // 766 units wide
        {2560, 1440, 2.6f, true},
        {800, 500, 1.0f, true},  // shrunk to 536 units high
        {800, 500, 1.1f, false},
    };
    for (const Case& k : kCases) {
        EXPECT_EQ(FrameScreenHoldsUi(k.w, k.h, k.fontScale), k.holds) << k.w << "x" << k.h << " at " << k.fontScale;
        // It agrees with the screen the display is given at that scale.
        if (k.fontScale == 1.0f) {
            FrameApplyScreenSize(k.w, k.h, 1);
            // The tolerance is for float rounding: 800 x 500 is scaled by 536 / 500 and lands
            // right on the minimum height.
            EXPECT_GE(FrameGetScreenSize().x, float(FRAME_UI_MIN_WIDTH) - 0.01f) << k.w;
            EXPECT_GE(FrameGetScreenSize().y, float(FRAME_UI_MIN_HEIGHT) - 0.01f) << k.w;
        }
    }
}

TEST_F(FrameRectTest, ScreenChangeIsBroadcastOnlyForANewPixelSize) {
    FrameRegisterMsg(m_parent, FRAME_MSG_SCREEN_CHANGED);
    FrameTestLog().clear();
    // This is the size already in force, so the one message expected comes from the next call.
    FrameApplyScreenSize(1024, 768, 1);
    FrameApplyScreenSize(800, 600, 1);
    EXPECT_EQ(FrameTestLogText({FRAME_MSG_SCREEN_CHANGED}).size(), 1u);
}

TEST_F(FrameRectTest, VisibleRectsAndClipping) {
    FrameSetScrollOffset(m_parent, {0, 0});
    const FrameId ndc = Make(m_parent, {300, 250}, {200, 100}, FRAME_STYLE_MOUSE_NDC);
    const FrameId outside = Make(m_parent, {500, 10}, {50, 50});
    const FrameId plain = Make(m_parent, {10, 10}, {50, 50});
    FrameRectPass();
    // The outer rectangle is 300 to 500 by 250 to 350; what lies beyond the parent's 400 x 300 is
    // cut off.
    const MathRect v = FrameGetVisibleRect(ndc);
    EXPECT_EQ(v.x0, 300);
    EXPECT_EQ(v.x1, 400);
    EXPECT_EQ(v.y1, 300);
    EXPECT_TRUE(FrameTestState(outside, FRAME_STATE_CLIPPED));
    // A frame wholly outside its parent counts as not shown, although nothing has hidden it.
    EXPECT_FALSE(FrameIsShownInTree(outside));
    EXPECT_TRUE(FrameIsShownInTree(plain));
    // Without FRAME_STYLE_MOUSE_NDC the result is not cut to the frame itself, whose own right
    // edge is 60.
    EXPECT_EQ(FrameGetVisibleRect(plain).x1, 400);  // the parent's
}

TEST_F(FrameRectTest, ScrollOffsetMovesChildren) {
    const FrameId child = Make(m_parent, {10, 10}, {50, 50});
    FrameRectPass();
    // The offset is rounded to whole units, -5 and 4, and added to the child's position, so the
    // size stays 50 x 50.
    FrameSetScrollOffset(m_parent, {-5.4f, 3.6f});
    FrameRectPass();
    ExpectRect(child, {5, 14, 55, 64});
}

TEST_F(FrameRectTest, FrameIsNotPlacedBeforeItsParent) {
    const FrameId child = Make(m_parent, {10, 10}, {50, 50});
    FrameRectPass();
    EXPECT_TRUE(FrameTestState(child, FRAME_STATE_PLACED));
    FrameApplyScreenSize(800, 600, 1);  // resets everything
    EXPECT_FALSE(FrameTestState(child, FRAME_STATE_PLACED));
    FrameRectPass();
    EXPECT_TRUE(FrameTestState(child, FRAME_STATE_PLACED));
    ExpectRect(child, {10, 10, 60, 60});
}

TEST_F(FrameRectTest, PixelSnapping) {
    // Rounds up, but forgives a small excess: 0.005 is dropped while 0.02 already takes the next
    // pixel.
    EXPECT_EQ(FrameSnapToPixels(10.005f), 10);
    EXPECT_EQ(FrameSnapToPixels(10.02f), 11);
    // The low edges round down and the high edges up, with the same forgiveness: 0.995 counts as 1
    // and 9.005 as 9.
    const MathRect out = FrameSnapRectOutwards({0.5f, 0.995f, 9.2f, 9.005f});
    EXPECT_EQ(out.x0, 0);
    EXPECT_EQ(out.y0, 1);
    EXPECT_EQ(out.x1, 10);
    EXPECT_EQ(out.y1, 9);
    EXPECT_EQ(FrameRoundToPixels({2.4f, 2.6f}).y, 3);
}

// A frame moved to another parent keeps its subtree, is found there by its
// new code only, comes last among the new parent's children and is placed
// against the new parent at the next pass.
TEST_F(FrameRectTest, SetParentMovesTheSubtreeUnderTheNewParent) {
    const FrameId a = Make(m_parent, {0, 0}, {100, 100});
    const FrameId b = Make(m_parent, {200, 50}, {100, 100});
    const FrameId d = Make(b, {0, 0}, {10, 10});
    const FrameId c = Make(a, {10, 20}, {30, 30});
    const FrameId g = Make(c, {1, 2}, {5, 5});
    // Read before the move, because c takes the code 77 there while g must keep its own.
    const uint32_t oldCode = FrameGetChildCode(c), grandchildCode = FrameGetChildCode(g);
    FrameRectPass();
    ExpectRect(g, {11, 22, 16, 27});
    FrameSetParent(c, b, 77);
    EXPECT_EQ(FrameGetParent(c), b);
    EXPECT_EQ(FrameGetChildCode(c), 77u);
    EXPECT_EQ(FrameGetChild(b, 77), c);
    EXPECT_EQ(FrameGetChild(a, oldCode), 0u);
    EXPECT_EQ(FrameGetRelative(a, FRAME_REL_FIRST_CHILD, 0), 0u);
    EXPECT_EQ(FrameGetRelative(b, FRAME_REL_FIRST_CHILD, 0), d);
    EXPECT_EQ(FrameGetRelative(b, FRAME_REL_NEXT_CHILD, d), c);
    EXPECT_EQ(FrameGetRelative(b, FRAME_REL_LAST_BY_DEPTH, 0), c);
    EXPECT_EQ(FrameGetChild(c, grandchildCode), g);
    FrameRectPass();
    // c keeps its offset of 10, 20 and now counts it from b at 200, 50; g follows through c.
    ExpectRect(c, {210, 70, 240, 100});
    ExpectRect(g, {211, 72, 216, 77});
    FrameDestroy(b);
    EXPECT_FALSE(FrameIsValid(g)) << "destroyed with its new parent";
    EXPECT_TRUE(FrameIsValid(a));
}

using FrameRectDeathTest = FrameRectTest;

TEST_F(FrameRectDeathTest, SetParentRefusesTheRootAndAMoveUnderItself) {
    const FrameId a = Make(m_parent, {0, 0}, {100, 100});
    const FrameId b = Make(a, {0, 0}, {10, 10});
    // EXPECT_DEATH runs the call in a child process and looks for the text in its error output, so
    // the frames here are still intact for the next check.
    EXPECT_DEATH(FrameSetParent(a, b, 1), "under itself");
    EXPECT_DEATH(FrameSetParent(m_root, a, 1), "root");
}

TEST_F(FrameRectDeathTest, GetPositionNeedsAnOut) {
    EXPECT_DEATH(FrameGetPosition(m_parent, nullptr), "position");
}

}  // namespace
