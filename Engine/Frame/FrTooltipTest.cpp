// Tool tips: one tip frame for the frame under the pointer, placed by its
// anchor and alignment, following the owner.
#include "Engine/Frame/FrameInputTestUtil.h"

namespace {

using Lines = std::vector<std::string>;

// Every tip made with this procedure asks for 50 x 20 units; the rectangles expected below are
// worked out from that size.
int32_t TipProc(const FrameMsgHdr& hdr, void* data, void*) {
    if (hdr.msgId == FRAME_MSG_MEASURE) {
        static_cast<FrameMeasureRec*>(data)->desired[0] = 50;
        static_cast<FrameMeasureRec*>(data)->desired[1] = 20;
    }
    return 0;
}

class FrTooltip : public FrameInputTest {
protected:
    void SetUp() override {
        FrameInputTest::SetUp();
        // A covers 100 to 200 on both axes and B covers 400 to 500 by 100 to 200, so pointer
        // positions (150, 150) and (450, 150) fall on one owner each and (900, 900) on neither.
        m_a = Make("A", 0, 100, 100, 100, 100);
        m_b = Make("B", 0, 400, 100, 100, 100);
        FrameSetTooltip(m_a, 0, TipProc, 0, 0);
        FrameSetTooltip(m_b, 0, TipProc, 0, 0);
        Pass();
    }
    // The tip's id is fetched after the pass, not before it, so a tip that was recreated in the
    // meantime is the one measured.
    MathRect TipRect() {
        Pass();
        return FrameGetOuterRect(FrameGetTooltipFrame());
    }
    FrameId m_a = 0, m_b = 0;
};

TEST_F(FrTooltip, DefaultPlacementIsAboveAndRightOfTheOwner) {
    Move(150, 150);
    ASSERT_NE(FrameGetTooltipFrame(), 0u);
    EXPECT_EQ(FrameGetTooltipOwner(), m_a);
    const MathRect r = TipRect();
    // A's top-right corner is (200, 200); the tip's lower-left corner sits on it and its size
    // gives (250, 220) for the other corner.
    EXPECT_FLOAT_EQ(r.x0, 200);
    EXPECT_FLOAT_EQ(r.y0, 200);
    EXPECT_FLOAT_EQ(r.x1, 250);
    EXPECT_FLOAT_EQ(r.y1, 220);
    EXPECT_EQ(FrameGetMouseFlags(FrameGetTooltipFrame()), 0u);  // the tip never takes the pointer
}

TEST_F(FrTooltip, PlacementFlagsAndOffset) {
    // The tip's top-right corner on the owner's bottom-left corner, 5 units left.
    FrameSetTooltipPlacement(m_a, FRAME_TIP_LEFT | FRAME_TIP_BOTTOM, FRAME_TIP_RIGHT | FRAME_TIP_TOP, {-5, 0});
    Move(150, 150);
    MathRect r = TipRect();
    // A's left edge at 100 less the offset of 5 puts the tip's right edge at 95; the vertical
    // offset is 0, so its top meets A's bottom at 100.
    EXPECT_FLOAT_EQ(r.x1, 95);
    EXPECT_FLOAT_EQ(r.y1, 100);
    // Centred on the owner's centre, changed while shown: recreated at once.
    FrameSetTooltipPlacement(m_a, 0, 0, {0, 0});
    r = TipRect();
    // A's centre is (150, 150); half the tip's size, 25 and 10, comes off to give (125, 140).
    EXPECT_FLOAT_EQ(r.x0, 125);
    EXPECT_FLOAT_EQ(r.y0, 140);
}

TEST_F(FrTooltip, MovingToAnotherOwnerReplacesTheTip) {
    Move(150, 150);
    const FrameId first = FrameGetTooltipFrame();
    Move(450, 150);
    EXPECT_FALSE(FrameIsValid(first));
    EXPECT_EQ(FrameGetTooltipOwner(), m_b);
    EXPECT_FLOAT_EQ(TipRect().x0, 500);
    Move(900, 900);
    EXPECT_EQ(FrameGetTooltipFrame(), 0u);
}

TEST_F(FrTooltip, PointerOverTheTipItselfKeepsIt) {
    Move(150, 150);
    const FrameId tip = FrameGetTooltipFrame();
    // The owner is set directly rather than by a pointer move: naming the tip itself must change
    // neither the tip nor its owner.
    FrameSetTooltipOwner(tip);
    EXPECT_EQ(FrameGetTooltipFrame(), tip);
    EXPECT_EQ(FrameGetTooltipOwner(), m_a);
}

TEST_F(FrTooltip, DestroyingTheOwnerDestroysTheTipOthersDoNot) {
    Move(150, 150);
    const FrameId tip = FrameGetTooltipFrame();
    // B has a tooltip of its own but is not the current owner, so its destruction must leave A's
    // tip alone.
    FrameDestroy(m_b);
    EXPECT_TRUE(FrameIsValid(tip));
    FrameDestroy(m_a);
    EXPECT_FALSE(FrameIsValid(tip));
    EXPECT_EQ(FrameGetTooltipOwner(), 0u);
}

TEST_F(FrTooltip, ClearingTheTipOfTheOwnerRemovesItAtOnce) {
    Move(150, 150);
    EXPECT_TRUE(FrameHasTooltip(m_a));
    FrameClearTooltip(m_a);
    EXPECT_EQ(FrameGetTooltipFrame(), 0u);
    EXPECT_FALSE(FrameHasTooltip(m_a));
}

TEST_F(FrTooltip, CopiedCreateParameterReachesTheTip) {
    // Static, because a lambda converted to a plain FrameProc cannot capture a local variable.
    static uint32_t seen = 0;
    const FrameProc proc = [](const FrameMsgHdr& hdr, void* data, void*) -> int32_t {
        // The create data points to a word holding the parameter. With a byte count given, that
        // word is the address of the copied bytes, hence the two dereferences.
        if (hdr.msgId == FRAME_MSG_CREATE)
            seen = *reinterpret_cast<const uint32_t*>(*static_cast<uintptr_t*>(data));
        return 0;
    };
    uint32_t value = 1234;
    FrameSetTooltip(m_a, 0, proc, reinterpret_cast<uintptr_t>(&value), sizeof(value));
    value = 0;  // the tip has its own copy
    Move(150, 150);
    EXPECT_EQ(seen, 1234u);
}

TEST_F(FrTooltip, MisuseIsFatal) {
    EXPECT_DEATH(FrameSetTooltip(m_a, 0, nullptr, 0, 0), "frameProc");
    // A byte count without a parameter to copy from must be refused.
    EXPECT_DEATH(FrameSetTooltip(m_a, 0, TipProc, 0, 4), "createBytes");
}

}  // namespace
