// Hit tests and coordinate conversions over the rects of the rect pass. Hit
// tests are half-open (the left and bottom edges belong to a rect, the right
// and top edges do not) and let the frame refine the answer.
#include "Engine/Frame/FrameObj.h"

#include "Base/Rtl/Assert.h"

#include <algorithm>

namespace {

// With x0 = 10 and x1 = 110, x = 10 is inside and x = 110 is outside, so two rects that share an
// edge never both claim a point. An empty or inverted rect contains nothing.
bool Contains(const MathRect& r, MathVec2 p) {
    return r.x0 <= p.x && p.x < r.x1 && r.y0 <= p.y && p.y < r.y1;
}

// std::clamp needs its low bound no greater than its high one; the std::max grants that by
// collapsing an inverted rect onto x0, y0.
MathVec2 Clamp(const MathRect& r, MathVec2 p) {
    return {std::clamp(p.x, r.x0, std::max(r.x0, r.x1)), std::clamp(p.y, r.y0, std::max(r.y0, r.y1))};
}

float DistanceSquared(MathVec2 a, MathVec2 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Lets the frame refine a result at p: FRAME_MSG_HIT_TEST relative to the
// outer rect, then, only on a plain hit, FRAME_MSG_HIT_TEST_CLIENT.
uint32_t Refine(Frame* frame, MathVec2 p, const MathRect& outer, uint32_t result) {
    // Copied out before any message goes, because a handler may destroy the frame; the checks
    // afterwards go by id.
    const FrameId frameId = frame->id;
    // The handler answers through &result. What it leaves alone stands, and as misses are sent
    // too, a frame may turn a 0 into a hit.
    FrameHitTestRec rec = {p.x - outer.x0, p.y - outer.y0, outer.x1 - outer.x0, outer.y1 - outer.y0, &result};
    FrameMsgSend(frame, FRAME_MSG_HIT_TEST, &rec, nullptr);
    if (result != 1 || !FrameIsValid(frameId))
        return result;
    const MathRect client = FrameGetClientRect(frameId);
    FrameHitTestRec clientRec = {p.x - client.x0, p.y - client.y0, client.x1 - client.x0,
                                 client.y1 - client.y0, &result};
    FrameMsgSend(frame, FRAME_MSG_HIT_TEST_CLIENT, &clientRec, nullptr);
    return result;
}

}  // namespace

// A point outside the parent's clip returns 0 before the frame is asked, so no handler can claim
// it.
uint32_t FrameHitTest(FrameId frameId, MathVec2 p) {
    ASSERT(frameId);
    Frame* frame = FrameLookup(frameId);
    if (!FrameRectParentClipHolds(frame, p))
        return 0;
    const MathRect outer = FrameGetOuterRect(frameId);
    return Refine(frame, p, outer, Contains(outer, p) ? 1 : 0);
}

// With an outer rect from x = 10 to 110, a point at x = 113 clamps to 110 and gives 9: a hit for
// radiusSquared 16, a miss for 4.
uint32_t FrameHitTestNear(FrameId frameId, MathVec2 p, float radiusSquared, float* distanceSquared) {
    ASSERT(frameId);
    Frame* frame = FrameLookup(frameId);
    const MathRect clip = FrameGetParentClipRect(frameId);
    if (DistanceSquared(p, Clamp(clip, p)) > radiusSquared)
        return 0;
    const MathRect outer = FrameGetOuterRect(frameId);
    const MathVec2 edge = Clamp(outer, p);
    const float d2 = DistanceSquared(p, edge);
    // Written on a miss by distance as well, but left untouched when the clip test has already
    // returned.
    if (distanceSquared)
        *distanceSquared = d2;
    // The frame sees the clamped point, which may lie exactly on the far edge that Contains would
    // exclude.
    return Refine(frame, edge, outer, d2 <= radiusSquared ? 1 : 0);
}

MathVec2 FrameClientToScreen(FrameId frameId, MathVec2 point) {
    const MathRect client = FrameGetClientRect(frameId);
    return {point.x + client.x0, point.y + client.y0};
}

MathVec2 FrameScreenToClient(FrameId frameId, MathVec2 point) {
    const MathRect client = FrameGetClientRect(frameId);
    return {point.x - client.x0, point.y - client.y0};
}

// Maps 0 to -1 and the full client width or height to 1; x = 25 of 100 becomes -0.5.
MathVec2 FrameClientToNorm(FrameId frameId, MathVec2 point) {
    const MathRect client = FrameGetClientRect(frameId);
    return {point.x / (client.x1 - client.x0) * 2 - 1, point.y / (client.y1 - client.y0) * 2 - 1};
}

// Inverse of FrameClientToNorm: -0.5 on a width of 100 gives 25 again.
MathVec2 FrameNormToClient(FrameId frameId, MathVec2 point) {
    const MathRect client = FrameGetClientRect(frameId);
    return {(point.x + 1) * 0.5f * (client.x1 - client.x0), (point.y + 1) * 0.5f * (client.y1 - client.y0)};
}

MathVec2 FrameMapPoint(FrameId source, MathVec2 point, FrameId destination) {
    ASSERT(source != destination);
    return FrameScreenToClient(destination, FrameClientToScreen(source, point));
}

MathVec2 FrameScreenToUnit(MathVec2 point) {
    const MathVec2 screen = FrameGetScreenSize();
    return {point.x / screen.x, point.y / screen.y};
}
