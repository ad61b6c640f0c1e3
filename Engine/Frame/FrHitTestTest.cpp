/*
 * Checks hit testing and coordinate conversion against points worked out by hand. The tests make
 * frames under the fixture's parent and run FrameRectPass before asking anything, since the
 * queries read the rects which that pass lays out. A scroll offset is set on the parent where its
 * clip matters, and one test installs a message handler to watch and change the answer.
 */
#include "Engine/Frame/FrameTestUtil.h"

namespace {

using FrameHitTest_ = FrameGeometryTest;

TEST_F(FrameHitTest_, HalfOpenEdges) {
    const FrameId frame = Make(m_parent, {10, 10}, {100, 50});
    FrameRectPass();
    struct Case {
        MathVec2 p;
        uint32_t result;
    };
    // The frame covers x from 10 to 110 and y from 10 to 60, so the cases sit on the edges or a
    // tenth outside them.
    const Case kCases[] = {
        {{10, 10}, 1},   {{10, 59.9f}, 1}, {{109.9f, 10}, 1}, {{110, 30}, 0},
        {{50, 60}, 0},   {{9.9f, 30}, 0},  {{50, 9.9f}, 0},
    };
    for (const Case& k : kCases)
        EXPECT_EQ(FrameHitTest(frame, k.p), k.result) << k.p.x << "," << k.p.y;
}

TEST_F(FrameHitTest_, FramesRefineTheResult) {
    const FrameId frame = Make(m_parent, {10, 10}, {100, 50});
    FrameRectPass();
    uint32_t answer = 5;
    std::vector<MathVec2> local;
    // Both messages record their point, so the size of local tells how many were sent; only the
    // outer one writes an answer.
    FrameTestHandlerOf(0) = [&](const FrameMsgHdr& hdr, void* data, void*) {
        FrameHitTestRec* rec = static_cast<FrameHitTestRec*>(data);
        if (hdr.msgId == FRAME_MSG_HIT_TEST) {
            local.push_back({rec->x, rec->y});
            *rec->result = answer;
        } else if (hdr.msgId == FRAME_MSG_HIT_TEST_CLIENT) {
            local.push_back({rec->x, rec->y});
        }
        return 0;
    };
    EXPECT_EQ(FrameHitTest(frame, {20, 30}), 5u);
    EXPECT_EQ(local.size(), 1u);  // no client test for a result other than 1
    answer = 1;
    local.clear();
    EXPECT_EQ(FrameHitTest(frame, {20, 30}), 1u);
    ASSERT_EQ(local.size(), 2u);
    // Screen (20, 30) less the frame's corner (10, 10).
    EXPECT_EQ(local[0].x, 10);
    EXPECT_EQ(local[0].y, 20);
}

TEST_F(FrameHitTest_, PointsOutsideTheParentMiss) {
    FrameSetScrollOffset(m_parent, {0, 0});  // the parent now clips its children
    // The child reaches from x = 350 to 450, across the parent's right edge, so 390 and 410 are
    // both inside the child.
    const FrameId child = Make(m_parent, {350, 10}, {100, 50});
    FrameRectPass();
    EXPECT_EQ(FrameHitTest(child, {390, 20}), 1u);
    EXPECT_EQ(FrameHitTest(child, {410, 20}), 0u);  // inside the child, outside the parent
}

TEST_F(FrameHitTest_, NearHit) {
    FrameSetScrollOffset(m_parent, {0, 0});
    const FrameId frame = Make(m_parent, {10, 10}, {100, 50});
    FrameRectPass();
    // No squared distance is negative, so a -1 left over would show that nothing was written.
    float d2 = -1;
    EXPECT_EQ(FrameHitTestNear(frame, {113, 30}, 16, &d2), 1u);
    EXPECT_EQ(d2, 9);
    EXPECT_EQ(FrameHitTestNear(frame, {113, 30}, 4, &d2), 0u);
    EXPECT_EQ(FrameHitTestNear(frame, {500, 30}, 16, nullptr), 0u);  // beyond the parent's clip
}

TEST_F(FrameHitTest_, Coordinates) {
    const FrameId frame = Make(m_parent, {10, 20}, {100, 50});
    FrameRectPass();
    EXPECT_EQ(FrameClientToScreen(frame, {1, 2}).x, 11);
    EXPECT_EQ(FrameScreenToClient(frame, {11, 22}).y, 2);
    const MathVec2 norm = FrameClientToNorm(frame, {0, 0});
    EXPECT_EQ(norm.x, -1);
    EXPECT_EQ(norm.y, -1);
    // x goes from 25 to -0.5 and back; the tolerance allows for float rounding.
    const MathVec2 back = FrameNormToClient(frame, FrameClientToNorm(frame, {25, 40}));
    EXPECT_NEAR(back.x, 25, 1e-4f);
    EXPECT_NEAR(back.y, 40, 1e-4f);
    // The new frame needs a pass of its own before its rects are read.
    const FrameId other = Make(m_parent, {50, 50}, {10, 10});
    FrameRectPass();
    // Client (0, 0) is screen (10, 20), and taking off the other frame's corner (50, 50) leaves
    // (-40, -30).
    const MathVec2 mapped = FrameMapPoint(frame, {0, 0}, other);
    EXPECT_EQ(mapped.x, -40);
    EXPECT_EQ(mapped.y, -30);
    EXPECT_EQ(FrameScreenToUnit({512, 384}).x, 0.5f);
}

}  // namespace
