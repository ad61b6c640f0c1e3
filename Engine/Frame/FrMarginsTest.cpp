#include "Engine/Frame/FrameTestUtil.h"

namespace {

using FrameMarginsTest = FrameGeometryTest;

TEST_F(FrameMarginsTest, PlacementTable) {
    struct Case {
        const char* name;
        uint32_t flags;
        uint32_t inputMask;
        float inputWidth;
        MathRect placed;   // x, y, w, h
        MathRect margins;  // after
    };
    // Margins {0, 0, 100, 50}; the frame measures 30 x 20.
    const Case kCases[] = {
        {"x0 edge, consume width", FRAME_MARGIN_X0 | FRAME_MARGIN_Y0 | FRAME_MARGIN_CONSUME_WIDTH, 0, 0,
         {0, 0, 30, 20}, {30, 0, 100, 50}},
        {"x1 edge, consume width", FRAME_MARGIN_X1 | FRAME_MARGIN_Y0 | FRAME_MARGIN_CONSUME_WIDTH, 0, 0,
         {70, 0, 30, 20}, {0, 0, 70, 50}},
        {"fill width", FRAME_MARGIN_FILL_WIDTH | FRAME_MARGIN_Y0 | FRAME_MARGIN_CONSUME_WIDTH, 0, 0,
         {0, 0, 100, 20}, {50, 0, 50, 50}},
        {"centred", FRAME_MARGIN_CENTRE, 0, 0, {35, 15, 30, 20}, {0, 0, 100, 50}},
        {"y1 edge, consume height", FRAME_MARGIN_X0 | FRAME_MARGIN_Y1 | FRAME_MARGIN_CONSUME_HEIGHT, 0, 0,
         {0, 30, 30, 20}, {0, 0, 100, 30}},
        {"width at most 25", FRAME_MARGIN_X0 | FRAME_MARGIN_Y0, FrameMarginsParams::INPUT_WIDTH_MAX, 25,
         {0, 0, 25, 20}, {0, 0, 100, 50}},
        {"width at least 25", FRAME_MARGIN_X0 | FRAME_MARGIN_Y0, FrameMarginsParams::INPUT_WIDTH_MIN, 25,
         {0, 0, 30, 20}, {0, 0, 100, 50}},
        {"exact width", FRAME_MARGIN_X1 | FRAME_MARGIN_Y0, FrameMarginsParams::INPUT_WIDTH_EXACT, 60,
         {40, 0, 60, 20}, {0, 0, 100, 50}},
    };
    const FrameId frame = Make(m_parent, {}, {}, 0, Size(30, 20));
    for (const Case& k : kCases) {
        SCOPED_TRACE(k.name);
        MathRect margins = {0, 0, 100, 50};
        FrameMarginsParams params = {k.inputMask, k.inputWidth, 0};
        FramePlaceInMargins(frame, k.flags, &margins, &params);
        EXPECT_EQ(params.x, k.placed.x0);
        EXPECT_EQ(params.y, k.placed.y0);
        EXPECT_EQ(params.resultWidth, k.placed.x1);
        EXPECT_EQ(params.resultHeight, k.placed.y1);
        EXPECT_EQ(margins.x0, k.margins.x0);
        EXPECT_EQ(margins.y0, k.margins.y0);
        EXPECT_EQ(margins.x1, k.margins.x1);
        EXPECT_EQ(margins.y1, k.margins.y1);
        FrameRectPass();
        const MathRect r = FrameGetOuterRect(frame);
        EXPECT_EQ(r.x0, k.placed.x0);
        EXPECT_EQ(r.x1 - r.x0, k.placed.x1);
    }
}

TEST_F(FrameMarginsTest, MeasureAddsOrTakesTheLargest) {
    const FrameId frame = Make(m_parent, {}, {}, 0, Size(30, 20));
    MathRect margins = {0, 0, 100, 50};
    MathVec2 occupied = {5, 25};
    FrameMarginsMeasure(frame, FRAME_MARGIN_X0 | FRAME_MARGIN_Y0 | FRAME_MARGIN_CONSUME_WIDTH, &margins, &occupied,
                        nullptr);
    EXPECT_EQ(occupied.x, 35);
    EXPECT_EQ(occupied.y, 25);
    EXPECT_EQ(margins.x0, 30);
}

TEST_F(FrameMarginsTest, InsetNeverCrossesTheOppositeEdge) {
    MathRect margins = {0, 0, 50, 10};
    FrameMarginsInset(80, FRAME_MARGIN_EDGE_X0, &margins);
    EXPECT_EQ(margins.x0, 50);
    MathRect other = {0, 0, 50, 10};
    MathVec2 occupied = {0, 0};
    FrameMarginsShrink(4, FRAME_MARGIN_EDGE_Y0 | FRAME_MARGIN_EDGE_Y1 | FRAME_MARGIN_EDGE_X1, &other, &occupied);
    EXPECT_EQ(other.y0, 4);
    EXPECT_EQ(other.y1, 6);
    EXPECT_EQ(occupied.x, 4);
    EXPECT_EQ(occupied.y, 8);
}

using FrameMarginsDeathTest = FrameGeometryTest;

TEST_F(FrameMarginsDeathTest, MisuseAsserts) {
    const FrameId frame = Make(m_parent, {}, {}, 0, Size(30, 20));
    MathRect margins = {0, 0, 100, 50};
    EXPECT_DEATH(FramePlaceInMargins(frame, FRAME_MARGIN_CENTRE | FRAME_MARGIN_CONSUME_WIDTH, &margins, nullptr),
                 "marginsFlags & EDGE_FLAGS");
    EXPECT_DEATH(FramePlaceInMargins(frame, FRAME_MARGIN_Y0, &margins, nullptr),
                 "No horizontal placement flags were specified.");
    MathRect inverted = {10, 0, 0, 5};
    EXPECT_DEATH(FramePlaceInMargins(frame, FRAME_MARGIN_CENTRE, &inverted, nullptr), "MathRectIsValid");
}

}  // namespace
