#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlLayout.h"
#include "Engine/Controls/CtlTestUtil.h"

#include <gtest/gtest.h>

namespace {

using Ui::CLayout;

// Children measure to the size kept in their user data (width low 16 bits,
// height high 16 bits).
int32_t SizedProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_MEASURE) {
        const uintptr_t size = FrameGetUserData(hdr.frameId);
        static_cast<FrameMeasureRec*>(data)->desired[0] = float(size & 0xFFFF);
        static_cast<FrameMeasureRec*>(data)->desired[1] = float(size >> 16);
        return 0;
    }
    return FrameCallBase(hdr, data, out);
}

// A row over the whole width: three frames from the left and one from the
// right, each consuming its width.
void BuildRow(CLayout& layout) {
    layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
    for (uint32_t code = 1; code <= 3; ++code)
        layout.AddFrame(code, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true);
    layout.AddFrame(4, CLayout::PLACE_FAR, CLayout::PLACE_NEAR, true);
    layout.EndGroup();
}

class RowWindow : public CtlInstance {
public:
    void BuildLayout(CLayout& layout) override { BuildRow(layout); }
};

class CtlLayoutTest : public CtlTest {
protected:
    FrameId Child(FrameId parent, uint32_t code, uint32_t w, uint32_t h) {
        const FrameId frame = FrameCreate(parent, 0, code, SizedProc, 0, nullptr);
        FrameSetUserData(frame, w | (h << 16));
        return frame;
    }
    void ExpectPlaced(FrameId frame, MathRect expected) {
        const MathRect r = FrameGetOuterRect(frame), p = FrameGetClientRect(FrameGetParent(frame));
        EXPECT_NEAR(r.x0 - p.x0, expected.x0, 0.01f) << frame;
        EXPECT_NEAR(r.y0 - p.y0, expected.y0, 0.01f) << frame;
        EXPECT_NEAR(r.x1 - p.x0, expected.x1, 0.01f) << frame;
        EXPECT_NEAR(r.y1 - p.y0, expected.y1, 0.01f) << frame;
    }
};

TEST_F(CtlLayoutTest, RowMeasuresSixtyAndPlacesFromBothEdges) {
    const FrameId parent = MakeParent({0, 0}, {200, 100});
    const FrameId a = Child(parent, 1, 10, 5), b = Child(parent, 2, 20, 8), c = Child(parent, 3, 30, 6);
    CLayout layout;
    layout.SetFrame(parent);
    BuildRow(layout);
    MathVec2 size = {};
    layout.Measure(&size, {0, 0});
    EXPECT_FLOAT_EQ(size.x, 60);  // the fourth frame does not exist yet
    EXPECT_FLOAT_EQ(size.y, 8);

    const FrameId d = Child(parent, 4, 15, 4);
    layout.Measure(&size, {0, 0});
    EXPECT_FLOAT_EQ(size.x, 75);
    MathRect margins = {0, 0, 200, 100};
    layout.Apply(&margins);
    Pass();
    ExpectPlaced(a, {0, 95, 10, 100});
    ExpectPlaced(b, {10, 92, 30, 100});
    ExpectPlaced(c, {30, 94, 60, 100});
    ExpectPlaced(d, {185, 96, 200, 100});
}

TEST_F(CtlLayoutTest, WindowMeasuresAndLaysOutItsChildrenThroughItsLayout) {
    const FrameId window = Make(0, CtlInstanceProc<RowWindow>, 0, 50, {0, 0}, {0, 0});
    FrameSetRect(window, {100, 100}, {0, 40});
    const FrameId a = Child(window, 1, 10, 5);
    Child(window, 2, 20, 8);
    Child(window, 3, 30, 6);
    const MathVec2 size = FrameMeasure(window, {0, 0});
    EXPECT_FLOAT_EQ(size.x, 60);
    EXPECT_FLOAT_EQ(size.y, 8);
    Pass();
    ExpectPlaced(a, {0, 35, 10, 40});
}

TEST_F(CtlLayoutTest, HiddenFrameTakesSpaceOnlyWhenKeptInPlace) {
    for (bool keep : {false, true}) {
        const FrameId parent = MakeParent({0, 0}, {200, 100});
        Child(parent, 1, 10, 5);
        const FrameId hidden = Child(parent, 2, 20, 8);
        const FrameId c = Child(parent, 3, 30, 6);
        FrameShow(hidden, false);
        CLayout layout;
        layout.SetFrame(parent);
        layout.BeginRow(CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true);
        layout.AddFrame(1, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true);
        layout.AddFrame(2, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true)->SetKeepHidden(keep);
        layout.AddFrame(3, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true);
        layout.EndGroup();
        MathVec2 size = {};
        layout.Measure(&size, {0, 0});
        EXPECT_FLOAT_EQ(size.x, keep ? 60 : 40);
        MathRect margins = {0, 0, 200, 100};
        layout.Apply(&margins);
        Pass();
        ExpectPlaced(c, {keep ? 30.0f : 10.0f, 94, keep ? 60.0f : 40.0f, 100});
        FrameDestroy(parent);
    }
}

TEST_F(CtlLayoutTest, FixedWidthKeepsItsOwnHeightAndMarginsLeaveGaps) {
    const FrameId parent = MakeParent({0, 0}, {200, 100});
    const FrameId a = Child(parent, 1, 10, 5), b = Child(parent, 2, 20, 8);
    CLayout layout;
    layout.SetFrame(parent);
    layout.BeginColumn(CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true);
    layout.AddFrame(1, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true)->SetDims({50, 0}, CLayout::DIMS_FIXED);
    layout.AddSpace(7, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR);
    layout.AddFrame(2, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true)->SetMargins(3, 0, 0, 0);
    layout.EndGroup();
    MathVec2 size = {};
    layout.Measure(&size, {0, 0});
    EXPECT_FLOAT_EQ(size.x, 50);
    EXPECT_FLOAT_EQ(size.y, 5 + 7 + 8);
    MathRect margins = {0, 0, 200, 100};
    layout.Apply(&margins);
    Pass();
    ExpectPlaced(a, {0, 95, 50, 100});
    ExpectPlaced(b, {3, 80, 23, 88});
}

// A minimum width with no minimum height (the game menu's buttons) widens the
// frames and leaves each its own height, so a column stacks them.
TEST_F(CtlLayoutTest, MinimumWidthKeepsTheFramesOwnHeights) {
    const FrameId parent = MakeParent({0, 0}, {200, 100});
    const FrameId a = Child(parent, 1, 10, 5), b = Child(parent, 2, 70, 8);
    CLayout layout;
    layout.SetFrame(parent);
    layout.BeginColumn(CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true);
    layout.AddFrame(1, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true)->SetDims({50, 0}, CLayout::DIMS_MIN);
    layout.AddFrame(2, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true)->SetDims({50, 0}, CLayout::DIMS_MIN);
    layout.EndGroup();
    MathVec2 size = {};
    layout.Measure(&size, {0, 0});
    EXPECT_FLOAT_EQ(size.x, 70);
    EXPECT_FLOAT_EQ(size.y, 5 + 8);
    MathRect margins = {0, 0, 200, 100};
    layout.Apply(&margins);
    Pass();
    ExpectPlaced(a, {0, 95, 50, 100});
    ExpectPlaced(b, {0, 87, 70, 95});
}

TEST_F(CtlLayoutTest, EmptyLayoutMeasuresNothingAndMisuseIsFatal) {
    CLayout layout;
    MathVec2 size = {1, 1};
    layout.Measure(&size, {0, 0});
    EXPECT_EQ(size.x, 0);
    EXPECT_EQ(size.y, 0);
    MathRect margins = {0, 0, 10, 10};
    layout.Apply(&margins);
    EXPECT_DEATH(layout.AddFrame(1, 0, 0, true), "m_nodes.Count\\(\\) != 0");
    EXPECT_DEATH(layout.BeginRow(5, 0, true), "hPlace");
    layout.SetFrame(FrameGetRoot());
    layout.BeginRow(0, 0, true);
    layout.AddFrame(1, 0, 0, true);
    EXPECT_DEATH(layout.Measure(&size, {0, 0}), "m_nodes.Top");
    EXPECT_DEATH(layout.AddSpace(4, 3, 0), "FILL_H");
}

}  // namespace
