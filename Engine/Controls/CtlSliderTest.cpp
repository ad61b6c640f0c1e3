/*
 * Drives a slider with synthetic mouse, key and timer input, then checks its value and the notices
 * its parent logged. SetUp builds the same slider for each test, so the pixel positions below
 * follow from its size and range. Notices read as "id:param", with 7 for pressed, 8 for changed
 * and 9 for ended.
 */
#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlSlider.h"
#include "Engine/Controls/CtlTestUtil.h"

#include <gtest/gtest.h>

namespace {

class CtlSliderTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_parent = MakeParent({0, 0}, {600, 400});
        // 108 wide with an 8-wide thumb: 100 units of travel.
        m_slider = Make(m_parent, CtlSliderProc, 0, 1, {0, 0}, {108, 16});
        CtlSliderSetRange(m_slider, 0, 10);
        Pass();
    }
    FrameId m_parent = 0, m_slider = 0;
};

TEST_F(CtlSliderTest, TrackClickWalksOneStepAtOnceThenByTheClock) {
    MouseDown(m_slider, 4 + 35, 8);  // the pointer over value 3.5
    EXPECT_EQ(CtlSliderGetValue(m_slider), 1);
    Advance(0.2f);
    EXPECT_EQ(CtlSliderGetValue(m_slider), 1);
    Advance(0.05f);
    EXPECT_EQ(CtlSliderGetValue(m_slider), 2);
    Advance(0.1f);
    EXPECT_EQ(CtlSliderGetValue(m_slider), 3);
    // Value 4 is as far from 3.5 as 3 is, so the walk rests at 3 however long the button stays
    // down.
    Advance(0.1f);
    Advance(0.1f);
    EXPECT_EQ(CtlSliderGetValue(m_slider), 3) << "the next step would not come closer";
    MouseUp(m_slider, 4 + 35, 8);
    EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"7:0", "8:1", "8:2", "8:3", "9:3"}));
}

TEST_F(CtlSliderTest, DraggingReportsOnlyRoundedChangesAndSnapsOnRelease) {
    CtlSliderSetRange(m_slider, 0, 4);
    MouseDown(m_slider, 4, 8);  // on the thumb at 0
    // With 25 units per value, the last move at x = 58 gives 54 / 25 = 2.16 and the release at 60
    // gives 2.24; both round to 2.
    for (float x = 4; x <= 60; x += 3)
        MouseMove(m_slider, x, 8, true);
    MouseUp(m_slider, 60, 8);
    EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"7:0", "8:1", "8:2", "9:2"}));
    EXPECT_EQ(CtlSliderGetValue(m_slider), 2);
}

TEST_F(CtlSliderTest, KeysAndValueRange) {
    CtlSliderSetValue(m_slider, 5);
    Key(m_slider, KEY_RIGHT);
    Key(m_slider, KEY_UP);
    Key(m_slider, KEY_UP);
    EXPECT_EQ(CtlSliderGetValue(m_slider), 4);
    // The death check runs in a child process, so the slider here keeps its value of 4.
    EXPECT_DEATH(CtlSliderSetValue(m_slider, 11), "value <= m_range.max");
    const MathVec2 size = FrameMeasure(m_slider, {0, 0});
    EXPECT_FLOAT_EQ(size.y, 16);
    EXPECT_FLOAT_EQ(size.x, 10 * 16 / 2);
}

}  // namespace
