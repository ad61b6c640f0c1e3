// The search for the frame under a point in drawing order (FrameFindAtPoint
// through FrameHitTestMouse), which keeps where each frame can be hit,
// against a plain walk of the drawing order that hit-tests every frame
// taking the mouse, on random trees and after the tree changes.
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInputTestUtil.h"

#include <random>

namespace {

// Frames refine their hit tests: one that takes hits outside its rect hits
// up to 10 units left of it with element 7; the others let the left 5 units
// of their rect through and answer element 3 on their top 4 units.
int32_t RefiningProc(const FrameMsgHdr& hdr, void* data, void*) {
    if (hdr.msgId != FRAME_MSG_HIT_TEST)
        return 0;
    auto* rec = static_cast<FrameHitTestRec*>(data);
    if (FrameGetMouseFlags(hdr.frameId) & FRAME_MOUSE_HIT_OUTSIDE) {
        if (!*rec->result && rec->x < 0 && rec->x >= -10 && rec->y >= 0 && rec->y < rec->height)
            *rec->result = 7;
    } else if (*rec->result) {
        if (rec->x < 5)
            *rec->result = 0;
        else if (rec->y >= rec->height - 4)
            *rec->result = 3;
    }
    return 0;
}

class FrameFindTest : public FrameInputTest {
protected:
    // The plain walk: every frame of the drawing order from the top whose
    // flags hold the mask is hit-tested (which asks it), until a modal one.
    static FrameId Walk(MathVec2 p, uint32_t mask, uint32_t* element) {
        uint32_t count = 0;
        const FrameId* list = FrameCacheGetDrawList(&count);
        const std::vector<FrameId> order(list, list + count);
        for (size_t i = order.size(); i-- > 0;) {
            if ((FrameGetMouseFlags(order[i]) & mask) == mask) {
                if (const uint32_t hit = FrameHitTest(order[i], p)) {
                    *element = hit;
                    return order[i];
                }
            }
            if (FrameTestStyles(order[i], FRAME_STYLE_MODAL))
                break;
        }
        *element = 0;
        return 0;
    }

    FrameId New(FrameId parent, uint32_t styles, MathRect r, uint32_t flags) {
        const FrameId frame = FrameCreate(parent, styles, ++m_code, RefiningProc, 0, nullptr);
        FrameSetRect(frame, {r.x0, r.y0}, {r.x1 - r.x0, r.y1 - r.y0});
        FrameSetMouseFlags(frame, flags, ~flags);
        m_frames.push_back(frame);
        return frame;
    }

    // Every point of a grid over and around the screen, and the corners of
    // every frame's rect, found as the walk finds them.
    void ExpectSameAsTheWalk(const std::string& when) {
        std::vector<MathVec2> points;
        for (float y = -20; y <= 1020; y += 13)
            for (float x = -20; x <= 1020; x += 11)
                points.push_back({x, y});
        for (FrameId frame : m_frames) {
            if (!FrameIsValid(frame))
                continue;
            const MathRect r = FrameGetOuterRect(frame);
            for (MathVec2 p : {MathVec2{r.x0, r.y0}, MathVec2{r.x1, r.y1}, MathVec2{r.x0 - 10, r.y0},
                               MathVec2{r.x1 - 0.01f, r.y1 - 0.01f}, MathVec2{r.x0 + 5, r.y1 - 2}})
                points.push_back(p);
        }
        for (const uint32_t mask : {uint32_t(FRAME_MOUSE_HOVER), uint32_t(FRAME_MOUSE_LEFT | FRAME_MOUSE_RIGHT)}) {
            for (MathVec2 p : points) {
                uint32_t walked = 0, found = 0;
                const FrameId expected = Walk(p, mask, &walked);
                ASSERT_EQ(FrameHitTestMouse(p, mask, &found), expected)
                    << when << ": at " << p.x << "," << p.y << " mask " << mask;
                ASSERT_EQ(found, walked) << when << ": at " << p.x << "," << p.y;
            }
        }
    }

    uint32_t m_code = 0;
    std::vector<FrameId> m_frames;
};

TEST_F(FrameFindTest, TheSearchFindsWhatAWalkOfTheDrawingOrderFinds) {
    std::mt19937 random(11);
    auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
    auto flags = [&] {
        const uint32_t choices[] = {FRAME_MOUSE_HOVER | FRAME_MOUSE_LEFT, FRAME_MOUSE_HOVER,
                                    FRAME_MOUSE_LEFT | FRAME_MOUSE_RIGHT | FRAME_MOUSE_HOVER, 0,
                                    FRAME_MOUSE_HOVER | FRAME_MOUSE_LEFT | FRAME_MOUSE_HIT_OUTSIDE};
        return choices[random() % 5];
    };
    // Windows (some reaching off the screen, some popups, some clipping
    // their children), their children (some wider than the window) and
    // grandchildren.
    std::vector<FrameId> windows;
    for (int w = 0; w < 12; ++w) {
        const float x = uniform(-50, 900), y = uniform(-50, 900);
        const uint32_t styles = w % 5 == 4 ? uint32_t(FRAME_STYLE_POPUP) : 0u;
        const FrameId window = New(0, styles, {x, y, x + uniform(60, 300), y + uniform(60, 300)}, flags());
        if (w % 3 == 1)
            FrameSetScrollOffset(window, {0, 0});  // clips its children
        windows.push_back(window);
        for (int c = 0; c < 8; ++c) {
            const float cx = uniform(-30, 250), cy = uniform(-30, 250);
            const FrameId child = New(window, 0, {cx, cy, cx + uniform(10, 90), cy + uniform(10, 60)}, flags());
            if (c % 4 == 0)
                New(child, 0, {2, 2, uniform(5, 40), uniform(5, 30)}, flags());
        }
    }
    Pass();
    ExpectSameAsTheWalk("built");

    // Moves, a new flag, a hidden window and a removed one, and a modal
    // window on top: each change is seen at the next search.
    FrameSetRect(m_frames[3], {uniform(0, 500), uniform(0, 500)}, {120, 80});
    FrameSetRect(windows[2], {10, 10}, {500, 400});
    Pass();
    ExpectSameAsTheWalk("moved");
    FrameSetMouseFlags(m_frames[5], FRAME_MOUSE_HIT_OUTSIDE | FRAME_MOUSE_HOVER, 0);
    FrameSetMouseFlags(m_frames[20], 0, FRAME_MOUSE_HIT_OUTSIDE);
    ExpectSameAsTheWalk("flags");
    FrameShow(windows[4], false);
    FrameDestroy(windows[7]);
    ExpectSameAsTheWalk("hidden and destroyed");
    const FrameId modal = New(0, FRAME_STYLE_MODAL, {300, 300, 600, 600}, FRAME_MOUSE_HOVER);
    New(modal, 0, {10, 10, 100, 100}, FRAME_MOUSE_HOVER | FRAME_MOUSE_LEFT | FRAME_MOUSE_RIGHT);
    Pass();
    ExpectSameAsTheWalk("modal");
    FrameApplyScreenSize(700, 500, 1);
    Pass();
    ExpectSameAsTheWalk("smaller screen");
}

// Only a frame that takes hits outside its rect is asked there; the others
// are not asked at all where their rect is not under the point.
TEST_F(FrameFindTest, OnlyAFrameThatTakesHitsOutsideItsRectIsAskedThere) {
    const FrameId wide = New(0, 0, {100, 100, 200, 200}, FRAME_MOUSE_HOVER | FRAME_MOUSE_HIT_OUTSIDE);
    const FrameId plain = New(0, 0, {300, 100, 400, 200}, FRAME_MOUSE_HOVER);
    Pass();
    uint32_t element = 0;
    EXPECT_EQ(FrameHitTestMouse({95, 150}, FRAME_MOUSE_HOVER, &element), wide);
    EXPECT_EQ(element, 7u);
    EXPECT_EQ(FrameHitTestMouse({295, 150}, FRAME_MOUSE_HOVER, &element), 0u);
    FrameSetMouseFlags(plain, FRAME_MOUSE_HIT_OUTSIDE, 0);
    EXPECT_EQ(FrameHitTestMouse({295, 150}, FRAME_MOUSE_HOVER, &element), plain);
    FrameSetMouseFlags(wide, 0, FRAME_MOUSE_HIT_OUTSIDE);
    EXPECT_EQ(FrameHitTestMouse({95, 150}, FRAME_MOUSE_HOVER, &element), 0u);
}

}  // namespace
