/*
 * Lays out small children in a 400 x 300 parent and compares the resulting rects or the measured
 * size with values worked out by hand. A case creates its children with a desired size, adds rules
 * in the order they refer to each other, and then runs FrameRectPass to place them or FrameMeasure
 * to ask for the room needed. The gap between children comes from s_gap through a font hook, so a
 * case that needs spacing sets it before the pass. The last case covers how a new desired size
 * travels from a child to its parent.
 */
#include "Engine/Frame/FrameTestUtil.h"

namespace {

// The parent's client is 400 x 300 at the screen's origin; layout rules
// measure from its top-left corner downwards, so a child at rule position
// (x, y) of height h has the outer rect {x, 300 - y - h, ...}.
class FrameLayoutTest : public FrameGeometryTest {
protected:
    void SetUp() override {
        FrameGeometryTest::SetUp();
        // The hook has no capture and can read s_gap only because that member is static. A static
        // value outlives one case, so SetUp puts it back to 0.
        m_fonts = {nullptr, nullptr, [](uint32_t) { return s_gap; }};
        FrameSetFontHooks(&m_fonts);
        s_gap = 0;
    }
    void TearDown() override {
        // The hooks are registered by address and m_fonts belongs to the fixture, so they are
        // removed before the fixture goes away.
        FrameSetFontHooks(nullptr);
        FrameGeometryTest::TearDown();
    }
    FrameId Child(uint32_t code, uint32_t w, uint32_t h, uint32_t styles = 0) {
        const FrameId child = FrameCreate(m_parent, styles, code, FrameTestProc(0), 0, nullptr);
        // The user data holds the size the child asks for when a rule measures it. Cases that pass
        // 0 x 0 rely on the size in the rule instead.
        FrameSetUserData(child, Size(w, h));
        return child;
    }
    // The child's rule-space rect: {x, y downwards, w, h}.
    MathRect Placed(FrameId child) {
        const MathRect r = FrameGetOuterRect(child);
        // Screen y runs upwards, so the top edge is subtracted from 300: an outer rect from y 280
        // to 300 becomes y 0 with height 20.
        return {r.x0, 300 - r.y1, r.x1 - r.x0, r.y1 - r.y0};
    }
    void ExpectPlaced(FrameId child, MathRect expected) {
        // Both rects hold a position and a size, so x1 and y1 are compared as width and height.
        const MathRect r = Placed(child);
        EXPECT_NEAR(r.x0, expected.x0, 0.01f);
        EXPECT_NEAR(r.y0, expected.y0, 0.01f);
        EXPECT_NEAR(r.x1, expected.x1, 0.01f);
        EXPECT_NEAR(r.y1, expected.y1, 0.01f);
    }
    FrameFontHooks m_fonts;
    static inline float s_gap = 0;
};

TEST_F(FrameLayoutTest, ParentAnchors) {
    struct Case {
        uint32_t flags;
        MathRect expected;  // x, y downwards, w, h
    };
    // Without flags the child is centred: (400 - 40) / 2 = 180 and (300 - 20) / 2 = 140. With
    // FILL_WIDTH the width becomes 400, so even the right anchor starts at 0.
    const Case kCases[] = {
        {0, {180, 140, 40, 20}},
        {FRAME_LAYOUT_RIGHT, {360, 140, 40, 20}},
        {FRAME_LAYOUT_LEFT | FRAME_LAYOUT_TOP, {0, 0, 40, 20}},
        {FRAME_LAYOUT_BOTTOM, {180, 280, 40, 20}},
        {FRAME_LAYOUT_RIGHT | FRAME_LAYOUT_BOTTOM | FRAME_LAYOUT_FILL_WIDTH, {0, 280, 400, 20}},
    };
    uint32_t code = 100;
    for (const Case& k : kCases) {
        // A fresh parent per case: rules are never removed singly.
        const FrameId parent = Make(0, {0, 0}, {400, 300});
        const FrameId child = FrameCreate(parent, 0, ++code, FrameTestProc(0), 0, nullptr);
        FrameSetUserData(child, Size(40, 20));
        FrameAddLayoutRule(parent, code, k.flags, FRAME_LAYOUT_REF_PREVIOUS);  // the first rule gets PARENT
        FrameRectPass();
        ExpectPlaced(child, k.expected);
        EXPECT_TRUE(FrameTestStyles(child, FRAME_STYLE_PARENT_LAYOUT | FRAME_STYLE_PARENT_MEASURE));
        FrameDestroy(parent);
    }
}

TEST_F(FrameLayoutTest, RulesRelativeToEarlierRules) {
    s_gap = 5;
    const FrameId a = Child(1, 50, 20);
    const FrameId b = Child(2, 30, 10);
    const FrameId c = Child(3, 30, 10);
    const FrameId d = Child(4, 20, 20);
    FrameAddLayoutRule(m_parent, 1, FRAME_LAYOUT_PARENT | FRAME_LAYOUT_TOP | FRAME_LAYOUT_LEFT, 0);
    // No vertical flag: the vertical place comes from the chain's zone (top).
    FrameAddLayoutRule(m_parent, 2, FRAME_LAYOUT_RIGHT_OF | FRAME_LAYOUT_SPACED, FRAME_LAYOUT_REF_PREVIOUS);
    FrameAddLayoutRule(m_parent, 3, FRAME_LAYOUT_BELOW | FRAME_LAYOUT_LEFT, 1);
    // RIGHT_OF settles x, so CENTRE acts on y only. The reference is 10 high from y 20; the child
    // takes that height and lands at 25 - 5 = 20.
    FrameAddLayoutRule(m_parent, 4, FRAME_LAYOUT_RIGHT_OF | FRAME_LAYOUT_MATCH_REF | FRAME_LAYOUT_CENTRE, 3);
    FrameRectPass();
    ExpectPlaced(a, {0, 0, 50, 20});
    ExpectPlaced(b, {55, 0, 30, 10});
    ExpectPlaced(c, {0, 20, 30, 10});
    ExpectPlaced(d, {30, 20, 20, 10});  // height of its reference, centred on it
}

TEST_F(FrameLayoutTest, ChildrenArePushedBackInside) {
    const FrameId big = Child(1, 500, 20);
    const FrameId shifted = Child(2, 40, 20);
    const MathVec2 offset = {100, 0};
    FrameAddLayoutRule(m_parent, 1, FRAME_LAYOUT_PARENT | FRAME_LAYOUT_RIGHT | FRAME_LAYOUT_TOP, 0);
    // With OFFSET the pair is a shift and not a size, so the width of 40 is measured. The anchor
    // gives 360, the shift 460, and the clamp brings it back to 360.
    FrameAddLayoutRule(m_parent, 2, FRAME_LAYOUT_PARENT | FRAME_LAYOUT_RIGHT | FRAME_LAYOUT_OFFSET, 0, &offset);
    FrameRectPass();
    EXPECT_NEAR(Placed(big).x0, 0, 0.01f);
    EXPECT_NEAR(Placed(shifted).x0, 360, 0.01f);
}

TEST_F(FrameLayoutTest, CollapsedHiddenChildTakesNoRoom) {
    s_gap = 5;
    Child(1, 50, 20);
    const FrameId hidden = Child(2, 30, 20, FRAME_STYLE_HIDDEN);
    const FrameId c = Child(3, 30, 20);
    FrameAddLayoutRule(m_parent, 1, FRAME_LAYOUT_PARENT | FRAME_LAYOUT_TOP | FRAME_LAYOUT_LEFT, 0);
    // The collapsed child sits at 50 + 5 = 55 with width 0, and the next one follows at 55 + 5 =
    // 60. At its full width of 30 it would push that one to 90.
    FrameAddLayoutRule(m_parent, 2, FRAME_LAYOUT_RIGHT_OF | FRAME_LAYOUT_SPACED | FRAME_LAYOUT_COLLAPSE,
                       FRAME_LAYOUT_REF_PREVIOUS);
    FrameAddLayoutRule(m_parent, 3, FRAME_LAYOUT_RIGHT_OF | FRAME_LAYOUT_SPACED, FRAME_LAYOUT_REF_PREVIOUS);
    FrameRectPass();
    EXPECT_NEAR(Placed(c).x0, 60, 0.01f);  // two gaps after the last shown child
    (void)hidden;
}

TEST_F(FrameLayoutTest, MeasuringIgnoresPopupsAndSumsZones) {
    s_gap = 5;
    const MathVec2 centre = {100, 20}, left = {30, 20};
    Child(1, 0, 0);
    Child(2, 0, 0);
    Child(3, 300, 300, FRAME_STYLE_POPUP);
    FrameSetUserData(m_parent, 0);  // the parent itself measures nothing
    FrameAddLayoutRule(m_parent, 1, FRAME_LAYOUT_PARENT, 0, &centre);
    FrameAddLayoutRule(m_parent, 2, FRAME_LAYOUT_PARENT | FRAME_LAYOUT_LEFT, 0, &left);
    FrameAddLayoutRule(m_parent, 3, FRAME_LAYOUT_PARENT | FRAME_LAYOUT_RIGHT, 0);
    const MathVec2 size = FrameMeasure(m_parent, {400, 300});
    // The left child counts twice to keep the centre one in the middle, and the two filled zones
    // have one gap between them, which makes 165. The 300 x 300 popup adds nothing.
    EXPECT_NEAR(size.x, 100 + 2 * 30 + 5, 0.01f);
    EXPECT_NEAR(size.y, 20, 0.01f);
}

TEST_F(FrameLayoutTest, SideRulesWidenTheMeasure) {
    const MathVec2 size20 = {40, 20};
    Child(1, 0, 0);
    Child(2, 0, 0);
    FrameSetUserData(m_parent, 0);
    FrameAddLayoutRule(m_parent, 1, FRAME_LAYOUT_PARENT | FRAME_LAYOUT_LEFT, 0, &size20);
    FrameAddLayoutRule(m_parent, 2, FRAME_LAYOUT_PARENT | FRAME_LAYOUT_RIGHT | FRAME_LAYOUT_RIGHT_OF,
                       FRAME_LAYOUT_REF_PREVIOUS, &size20);
    const MathVec2 size = FrameMeasure(m_parent, {400, 300});
    // The left and right zones are 40 wide each and the gap is 0, so the sum over the row and the
    // side rule's own adjustment both come to 80.
    EXPECT_NEAR(size.x, 80, 0.01f);
}

}  // namespace

namespace {

TEST_F(FrameLayoutTest, DesiredSizeChangesReachTheParent) {
    const FrameId child = Child(1, 40, 20);
    FrameAddLayoutRule(m_parent, 1, FRAME_LAYOUT_PARENT | FRAME_LAYOUT_LEFT | FRAME_LAYOUT_TOP, 0);
    FrameRectPass();
    ExpectPlaced(child, {0, 0, 40, 20});
    std::vector<uint32_t> notes;
    FrameTestHandlerOf(1) = [&notes](const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == FRAME_MSG_NOTIFY)
            notes.push_back(static_cast<FrameNotifyRec*>(data)->notifyId);
        // Passing each message on to the base keeps the child's normal behaviour, including its
        // answer when it is measured.
        return FrameCallBase(hdr, data, out);
    };
    const FrameId watcher = FrameCreate(child, 0, 1, FrameTestProc(0), 0, nullptr);
    FrameSubclass(child, FrameTestProc(1), 0);  // the child hears its own children
    (void)watcher;
    FrameSetUserData(child, Size(70, 30));
    // New user data alone starts no layout; this call does. It reaches the parent because
    // measuring through the rule set the PARENT_LAYOUT and PARENT_MEASURE styles on the child.
    FrameInvalidateLayout(child);  // the rule measured it: the parent lays out again
    EXPECT_TRUE(FrameTestState(m_parent, FRAME_STATE_LAYOUT_PENDING));
    FrameRectPass();
    ExpectPlaced(child, {0, 0, 70, 30});
    EXPECT_FALSE(FrameTestState(m_parent, FRAME_STATE_LAYOUT_PENDING));
    // No rule places the watcher, so its change arrives as a RESIZE notice to the frame above it.
    // The single entry also shows that the child's own invalidation sent it no such notice.
    FrameInvalidateLayout(watcher);
    EXPECT_EQ(notes, (std::vector<uint32_t>{FRAME_NOTIFY_RESIZE}));
}

}  // namespace
