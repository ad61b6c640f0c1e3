// The place control's helpers: handle and zone rectangles, anchors, laying
// the control over its client (or waiting for it), and what the painter puts
// into the layers for focus, tracking and size differences.
#include "Game/Ui/Controls/UiCtlPlace.h"

#include <gtest/gtest.h>

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/FrameMsg.h"
#include "Engine/Frame/FrameTestUtil.h"
#include "Game/Ui/UiFrameAnchors.h"

namespace {

// Checks the rectangle and anchor arithmetic on plain values, then the syncing and painting on
// real frames. The fixture's control is a test frame whose handler paints from the shared record
// and counts ticks but does not sync, so each test calls UiCtlPlaceSyncToClient itself and decides
// when the control follows. The client is child 60, which each test makes when it needs it.
// Painting is judged by the number of models in layer 0.
void ExpectRect(const MathRect& r, MathRect expected) {
    EXPECT_FLOAT_EQ(r.x0, expected.x0);
    EXPECT_FLOAT_EQ(r.y0, expected.y0);
    EXPECT_FLOAT_EQ(r.x1, expected.x1);
    EXPECT_FLOAT_EQ(r.y1, expected.y1);
}

TEST(UiCtlPlace, HandleAndZoneRectangles) {
    MathRect out;
    ExpectRect(*UiCtlPlaceHandleRect(&out, {10, 20}), {6, 16, 14, 24});
    // Width and height differ, so swapped axes would show; the midpoints are 50 and 25. Zones 3
    // and 13 lie just outside the valid range.
    const MathRect r{0, 0, 100, 50};
    struct Case {
        uint32_t zone;
        MathRect expected;
    } const cases[] = {
        {4, {-4, 46, 4, 54}},  {5, {96, 46, 104, 54}}, {6, {96, -4, 104, 4}}, {7, {-4, -4, 4, 4}},
        {8, {46, 46, 54, 54}}, {9, {96, 21, 104, 29}}, {10, {46, -4, 54, 4}}, {11, {-4, 21, 4, 29}},
        {12, {0, 0, 100, 50}}, {3, {0, 0, 0, 0}},      {13, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        ExpectRect(*UiCtlPlaceZoneRect(&out, c.zone, r), c.expected);
    }
}

// An axis without an anchor bit is centred. In a 1000 x 768 parent, offset 450 with width 100 puts
// the middle at 500, exactly the centre; with centring forbidden the gaps of 450 on both sides tie
// and the near edge wins. Offset 462 puts the middle at 512, which still counts as centred.
TEST(UiFrameAnchors, NearerEdgeOrCentre) {
    struct Case {
        MathVec2 offset, size;
        bool noCentre;
        uint32_t anchors;
    } const cases[] = {
        {{10, 10}, {100, 50}, false, FRAME_ANCHOR_X_NEAR | FRAME_ANCHOR_Y_NEAR},
        {{880, 700}, {100, 50}, false, FRAME_ANCHOR_X_FAR | FRAME_ANCHOR_Y_FAR},
        {{450, 10}, {100, 50}, false, FRAME_ANCHOR_Y_NEAR},          // centred across
        {{450, 10}, {100, 50}, true, FRAME_ANCHOR_X_NEAR | FRAME_ANCHOR_Y_NEAR},
        {{462, 374}, {100, 20}, false, 0},                          // centred both ways
    };
    for (const Case& c : cases)
        EXPECT_EQ(UiFrameChooseAnchors(c.offset, c.size, {1000, 768}, c.noCentre), c.anchors)
            << c.offset.x << "," << c.offset.y << " no centre " << c.noCentre;
}

class UiCtlPlaceFrames : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        parent = MakeParent({0, 0}, {800, 600});
        // Set before the frame is made, so the handler is there for its first messages. It reads
        // record through this, so later changes to the record reach the next repaint.
        FrameTestHandlerOf(3) = [this](const FrameMsgHdr& hdr, void* data, void*) -> int32_t {
            if (hdr.msgId == FRAME_MSG_REPAINT)
                UiCtlPlacePaint(record, *static_cast<FrameRepaintRec*>(data));
            else if (hdr.msgId == FRAME_MSG_TICK)
                ++ticks;
            return 0;
        };
        record.frameId = Make(parent, FrameTestProc(3), 0, 50, {0, 0}, {10, 10});
        record.clientChildId = 60;
    }
    // The client's title goes into layer 3 and is not counted.
    unsigned Layer0Models() {
        TArray<HGrModel> models{8};
        FrameContentGetLayerModels(record.frameId, 0, &models);
        return models.Count();
    }
    FrameId parent = 0;
    UiCtlPlaceRecord record;
    unsigned ticks = 0;
};

TEST_F(UiCtlPlaceFrames, WaitsOnceForAClientWithASizeThenLiesOverIt) {
    UiCtlPlaceSyncToClient(&record);  // no client yet
    // The second call finds the flag set and must not subscribe again.
    UiCtlPlaceSyncToClient(&record);
    EXPECT_EQ(record.waitingForClientPosition, 1u);
    Pass();
    EXPECT_EQ(ticks, 1u);  // subscribed once
    const FrameId client = Make(parent, FrameTestProc(4), 0, 60, {200, 100}, {0, 0});
    Pass();
    UiCtlPlaceSyncToClient(&record);  // 0 x 0 is no size
    EXPECT_EQ(record.waitingForClientPosition, 1u);
    FrameSetRect(client, {200, 100}, {0, 5});  // a height alone is a size
    // The client's metrics are worked out by the layout, so a pass has to come between
    // FrameSetRect and the sync that reads them.
    Pass();
    UiCtlPlaceSyncToClient(&record);
    EXPECT_EQ(record.waitingForClientPosition, 0u);
    Pass();
    MathVec2 offset, size;
    FrameGetMetrics(record.frameId, &offset, &size, nullptr, nullptr);
    EXPECT_FLOAT_EQ(offset.x, 200.0f);
    EXPECT_FLOAT_EQ(offset.y, 100.0f);
    EXPECT_FLOAT_EQ(size.y, 5.0f);
    const unsigned before = ticks;
    Pass();
    EXPECT_EQ(ticks, before);  // the subscription ended
}

TEST_F(UiCtlPlaceFrames, PaintsOutlinesHandlesByFocusAndSizeDifference) {
    const FrameId client = Make(parent, FrameTestProc(4), 0, 60, {100, 100}, {200, 80});
    Pass();
    UiCtlPlaceSyncToClient(&record);
    Pass();
    EXPECT_EQ(Layer0Models(), 1u);  // the solid outline alone
    FrameSetFocus(record.frameId);
    // The test handler does nothing on a focus change, so the repaint that adds the handles has to
    // be asked for.
    FrameInvalidate(record.frameId);
    Pass();
    EXPECT_EQ(Layer0Models(), 9u);  // and the eight handles
    // The client grows by 8 on one axis (the control has not followed):
    // still no dashed outline; by more, one.
    FrameSetRect(client, {100, 100}, {208, 80});
    FrameInvalidate(record.frameId);
    Pass();
    // 8 squared is 64, which does not exceed the slack of 64.
    EXPECT_EQ(Layer0Models(), 9u);
    FrameSetRect(client, {100, 100}, {209, 80});
    FrameInvalidate(record.frameId);
    Pass();
    // 9 squared is 81, over the slack: one solid outline, one dashed and eight handles make ten.
    EXPECT_EQ(Layer0Models(), 10u);
}

}  // namespace
