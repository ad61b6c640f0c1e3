// The colour picker: grid placement, selection and its notification, the
// plain first cell, and the cells' springy growth under the pointer.
#include "Game/Ui/Game/Controls/GmCtlColorPick.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/SmoothDamp.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the picker at two levels. The first tests call the layout and colour functions directly
// with hand-worked numbers and need no frames. The others build a real picker through the fixture,
// drive it with presses, messages and timed passes, and look at its child cells, its reported
// selection and the notices its parent receives. Repainting updates the rings and spring targets,
// so a test must run a pass before it looks at either.
TEST(GmCtlColorPickLayout, CellsFillLinesFromTheTopWithoutSpacing) {
    struct Case {
        uint32_t count, lines;
        float w, h;
        uint32_t index;
        MathRect expected;
    };
    // y runs upwards, so cell 0 of the 4-line grid spans 96 to 128. For 10 cells on 2 lines in 200
    // x 30 the side is min(200 / 5, 30) = 30, and cell 6, in the second line, starts at 30 - 30 -
    // 30 = -30. For 3 cells in 300 x 40 the height decides, and 180 units on the right stay empty.
    const Case kCases[] = {
        {8, 1, 256, 32, 0, {0, 0, 32, 32}},
        {8, 1, 256, 32, 7, {224, 0, 256, 32}},
        {16, 4, 128, 128, 0, {0, 96, 32, 128}},
        {16, 4, 128, 128, 5, {32, 64, 64, 96}},
        {16, 4, 128, 128, 15, {96, 0, 128, 32}},
        // Two lines of dyes in a wide frame: the side is the whole height
        // or the width share, whichever is smaller.
        {10, 2, 200, 30, 6, {30, -30, 60, 0}},
        {3, 1, 300, 40, 2, {80, 0, 120, 40}},
    };
    for (const Case& c : kCases) {
        const MathRect r = GmCtlColorPickCellRect(c.index, c.count, c.lines, c.w, c.h);
        EXPECT_FLOAT_EQ(r.x0, c.expected.x0) << c.count << "/" << c.lines << " cell " << c.index;
        EXPECT_FLOAT_EQ(r.y0, c.expected.y0) << c.count << "/" << c.lines << " cell " << c.index;
        EXPECT_FLOAT_EQ(r.x1, c.expected.x1) << c.count << "/" << c.lines << " cell " << c.index;
        EXPECT_FLOAT_EQ(r.y1, c.expected.y1) << c.count << "/" << c.lines << " cell " << c.index;
    }
}

TEST(GmCtlColorPickLayout, ScaledRectShrinksAboutTheCentre) {
    // 85 % of 40 is 34, which leaves 3 on each side; 85 % of 20 is 17, which leaves 1.5.
    const MathRect r = GmCtlColorPickScaledRect(40, 20, 0.85f);
    EXPECT_FLOAT_EQ(r.x0, 3);
    EXPECT_FLOAT_EQ(r.x1, 37);
    EXPECT_FLOAT_EQ(r.y0, 1.5f);
    EXPECT_FLOAT_EQ(r.y1, 18.5f);
}

TEST(GmCtlColorPickColors, DyesAndGuildColoursUnpackAndUnknownDyesStayWhite) {
    float dye[5], white[5], guild[5];
    GmCtlColorPickUnpack(3, false, dye);
    GmCtlColorPickUnpack(0, false, white);  // names no dye
    GmCtlColorPickUnpack(0x35, true, guild);
    const float identity[5] = {0, 1, 0, 1, 1};
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(white[i], identity[i]);
    // One differing component is enough here, whereas the unknown dye above must match the
    // identity in all five.
    bool dyeDiffers = false, guildDiffers = false;
    for (int i = 0; i < 5; ++i) {
        dyeDiffers |= dye[i] != identity[i];
        guildDiffers |= guild[i] != identity[i];
    }
    EXPECT_TRUE(dyeDiffers);
    EXPECT_TRUE(guildDiffers);
}

// Keeps the colours and the create parameter as members, because the parameter points into the
// colour vector and tests pass the same vector to later colour changes.
class GmCtlColorPickTest : public CtlTest {
protected:
    FrameId MakePicker(uint32_t count, uint32_t lines, MathVec2 size, int32_t selection, bool plain = false) {
        m_colors.assign(count, 0);
        // Cycles through the values 2 to 13, so cell 12 repeats cell 0's colour; 0, which names no
        // dye, never occurs.
        for (uint32_t i = 0; i < count; ++i)
            m_colors[i] = 2 + i % 12;
        m_param = {m_colors.data(), 0, plain ? 1u : 0u, count, lines, selection};
        m_parent = MakeParent({0, 0}, {600, 400});
        const FrameId picker =
            Make(m_parent, GmCtlColorPickProc, 0, 1, {10, 10}, size, reinterpret_cast<uintptr_t>(&m_param));
        // Lays out and repaints once, so the returned picker already has its cell rectangles, and
        // a selected cell its ring.
        Pass();
        return picker;
    }
    // Asks the buttons rather than the picker, so a test that also reads the reported selection
    // notices if the two disagree.
    std::vector<uint32_t> Checked(FrameId picker, uint32_t count) {
        std::vector<uint32_t> checked;
        for (uint32_t i = 0; i < count; ++i)
            if (CtlBtnIsChecked(FrameGetChild(picker, i)))
                checked.push_back(i);
        return checked;
    }

    TestDefaultArchive m_archive;
    std::vector<uint32_t> m_colors;
    GmCtlColorPickCreateParam m_param = {};
    FrameId m_parent = 0;
};

TEST_F(GmCtlColorPickTest, SixteenDyesOnFourLinesAreCellsOf32) {
    const FrameId picker = MakePicker(16, 4, {128, 128}, 0);
    for (uint32_t i = 0; i < 16; ++i) {
        const MathRect r = FrameGetOuterRect(FrameGetChild(picker, i));
        EXPECT_FLOAT_EQ(r.x1 - r.x0, 32) << i;
        EXPECT_FLOAT_EQ(r.y1 - r.y0, 32) << i;
        // The picker stands at (10, 10), hence the 10 in both formulas. The top line starts 128 -
        // 32 = 96 above its lower edge: cell 0 is at y 106, cell 15 at y 10.
        EXPECT_FLOAT_EQ(r.x0, 10 + 32.0f * (i % 4)) << i;
        EXPECT_FLOAT_EQ(r.y0, 10 + 96 - 32.0f * (i / 4)) << i;
    }
    FrameDestroy(picker);
}

TEST_F(GmCtlColorPickTest, InitialSelectionIsCheckedAndNoneLeavesAllUnchecked) {
    const FrameId none = MakePicker(8, 1, {256, 32}, -1);
    EXPECT_TRUE(Checked(none, 8).empty());
    EXPECT_EQ(GmCtlColorPickGetSelection(none), -1);
    FrameDestroy(none);
    const FrameId three = MakePicker(8, 1, {256, 32}, 3);
    EXPECT_EQ(Checked(three, 8), std::vector<uint32_t>{3});
    EXPECT_EQ(GmCtlColorPickGetSelection(three), 3);
    // New colours with no selection uncheck the old one.
    GmCtlColorPickSetColors(three, m_colors.data(), -1);
    // Checks the buttons and the stored index separately, since SetColors updates them in separate
    // steps.
    EXPECT_TRUE(Checked(three, 8).empty());
    EXPECT_EQ(GmCtlColorPickGetSelection(three), -1);
    GmCtlColorPickSetColors(three, m_colors.data(), 6);
    EXPECT_EQ(Checked(three, 8), std::vector<uint32_t>{6});
    EXPECT_TRUE(TakeNotices().empty()) << "setting colours is no choice of the player's";
    FrameDestroy(three);
}

TEST_F(GmCtlColorPickTest, AClickChecksOneCellAndNotifiesTheParentWithItsIndex) {
    const FrameId picker = MakePicker(8, 2, {128, 64}, 1);
    // Drops whatever creation may have sent, so the next call returns only what the press caused.
    TakeNotices();
    // No release follows: the cells click on press. In the notice, the number after the colon is
    // the cell's index.
    MouseDown(FrameGetChild(picker, 5), 4, 4);
    EXPECT_EQ(TakeNotices(), std::vector<std::string>{"7:5"});
    EXPECT_EQ(Checked(picker, 8), std::vector<uint32_t>{5});
    EXPECT_EQ(GmCtlColorPickGetSelection(picker), 5);
    // Selecting by message behaves as the click.
    GmCtlColorPickSetSelection(picker, 2);
    EXPECT_EQ(TakeNotices(), std::vector<std::string>{"7:2"});
    EXPECT_EQ(Checked(picker, 8), std::vector<uint32_t>{2});
    // 8 is the first index past the end of 8 cells. The death test runs the call in a child
    // process, so the picker here is still intact to be destroyed.
    EXPECT_DEATH(GmCtlColorPickSetSelection(picker, 8), "colorIndex < m_colorCount");
    FrameDestroy(picker);
}

TEST_F(GmCtlColorPickTest, APlainFirstCellStillSelectsIndexZero) {
    const FrameId picker = MakePicker(4, 1, {128, 32}, -1, true);
    // Plain only leaves out the swatch; the cell remains a button, and its index 0 must not be
    // confused with no selection, -1.
    MouseDown(FrameGetChild(picker, 0), 4, 4);
    EXPECT_EQ(TakeNotices(), std::vector<std::string>{"7:0"});
    EXPECT_EQ(GmCtlColorPickGetSelection(picker), 0);
    FrameDestroy(picker);
}

TEST_F(GmCtlColorPickTest, AHoveredCellGrowsOnTheSpringAndShrinksBackWhenLeft) {
    const FrameId picker = MakePicker(4, 1, {128, 32}, -1);
    const FrameId cell = FrameGetChild(picker, 2);
    EXPECT_FLOAT_EQ(GmCtlColorPickCellScale(picker, 2), 0.85f);
    // Sets the hover state by hand, which is why the invalidate follows: the target moves only in
    // a repaint.
    FrameChangeState(cell, FRAME_STATE_MOUSE_OVER, 0, 0);
    FrameInvalidate(cell);
    // The tick of this pass comes before its repaint and finds the spring still at rest. The
    // repaint then sets the target to 1, so the reference spring below can start from 0.85 with no
    // velocity and keep step with the cell.
    Pass();
    // Each pass ticks 16 ms and then repaints.
    SmoothDamp expected = {GM_CTL_COLOR_PICK_SMOOTH_TIME, 0.85f, 1.0f, 0};
    float last = GmCtlColorPickCellScale(picker, 2);
    for (int i = 0; i < 30; ++i) {
        Pass(16);
        SmoothDampStep(&expected, 0.016f);
        const float scale = GmCtlColorPickCellScale(picker, 2);
        // Together with the next check: growth never reverses and never overshoots the full cell.
        EXPECT_GE(scale, last) << "tick " << i;
        EXPECT_LE(scale, 1.0f) << "tick " << i;
        EXPECT_NEAR(scale, expected.value, 1e-5f) << "tick " << i;
        last = scale;
    }
    // 30 ticks of 16 ms are 480 ms, or 6.4 times the smoothing time of 0.075 s.
    EXPECT_NEAR(last, 1.0f, 2e-3f);
    EXPECT_FLOAT_EQ(GmCtlColorPickCellScale(picker, 1), 0.85f) << "other cells stay";
    // The state flag is in the clearing argument this time, so the next repaint sets the target
    // back to 0.85.
    FrameChangeState(cell, 0, FRAME_STATE_MOUSE_OVER, 0);
    FrameInvalidate(cell);
    Pass();
    for (int i = 0; i < 60; ++i)
        Pass(16);
    EXPECT_NEAR(GmCtlColorPickCellScale(picker, 2), 0.85f, 1e-3f);
    FrameDestroy(picker);
}

TEST_F(GmCtlColorPickTest, TheCheckedCellShowsItsSelectionRing) {
    const FrameId picker = MakePicker(4, 1, {128, 32}, 1);
    // The ring is the cell's child 0, hence the nested lookups.
    EXPECT_TRUE(FrameIsShown(FrameGetChild(FrameGetChild(picker, 1), 0)));
    EXPECT_FALSE(FrameIsShown(FrameGetChild(FrameGetChild(picker, 0), 0)));
    MouseDown(FrameGetChild(picker, 3), 4, 4);
    // The rings are shown and hidden during repaint, so without this pass the old one would still
    // be visible.
    Pass();
    EXPECT_FALSE(FrameIsShown(FrameGetChild(FrameGetChild(picker, 1), 0)));
    EXPECT_TRUE(FrameIsShown(FrameGetChild(FrameGetChild(picker, 3), 0)));
    FrameDestroy(picker);
}

}  // namespace
