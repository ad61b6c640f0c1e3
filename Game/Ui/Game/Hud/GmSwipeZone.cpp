// The camera swipe zone (see GmSwipeZone.h).
#include "Game/Ui/Game/Hud/GmSwipeZone.h"

#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameSys.h"
#include "Game/Ui/Game/View/GmStartMenuPress.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns one finger's touch messages into notices of touch, tap, swipe start, scaled movement and
// end. GmSwipeZoneProc keeps a heap Zone in the frame's param slot and hands it to Down, Move, Up
// and Tick. The press tracker's state decides the outcome: a move or a tick can take it from
// pressed to dragging, and lifting the finger gives a tap from the first state and an end from the
// second. The metrics callbacks that Scaled reads are shared by all zones.
constexpr uint32_t kNoTouch = ~0u;

MathVec2 (*s_sizeRatio)() = nullptr;
MathVec2 (*s_unitScale)() = nullptr;

struct Zone {
    FrameId frame = 0;
    uint32_t touch = kNoTouch;
    GmStartMenuTracker tracker;
    MathVec2 last{0, 0};
    float sx = 8.0f, sy = 4.0f;
    float r0 = 0, s0 = 0, r1 = 0, s1 = 0;
    bool sizeScaling = false;
    GmSwipeNotice notice{};
};

// The notice lives in the zone and the next one overwrites it, so a receiver that needs it later
// has to copy it. x and y are a position except in a MOVE, where they are the scaled delta.
void Notify(Zone& z, uint32_t code, MathVec2 point) {
    z.notice = {z.touch, point.x, point.y};
    FrameNotify(z.frame, code, reinterpret_cast<uintptr_t>(&z.notice), nullptr);
}

MathVec2 Scaled(const Zone& z, MathVec2 d) {
    if (!z.sizeScaling)
        return {d.x * z.sx, d.y * z.sy};
    const MathVec2 q = s_sizeRatio ? s_sizeRatio() : MathVec2{1, 1};
    const MathVec2 unit = s_unitScale ? s_unitScale() : MathVec2{1, 1};
    const float ex = unit.x != 0 ? d.x / unit.x * q.x : 0;
    const float ey = unit.y != 0 ? d.y / unit.y * q.y : 0;
    const float r = std::min(q.x, q.y);
    // The divisor runs in a line from s0 at ratio r0 to s1 at r1 and is clamped outside. With r0
    // 3, s0 0.75, r1 6 and s1 1.5, a ratio of 4.5 gives t 0.5 and a divisor of 1.125; a ratio of 1
    // gives 0.75. Equal r0 and r1 would divide by zero, so t is then 0 and s0 holds.
    const float t = z.r1 != z.r0 ? std::clamp((r - z.r0) / (z.r1 - z.r0), 0.0f, 1.0f) : 0.0f;
    const float u = z.s0 + (z.s1 - z.s0) * t;
    // A scaling whose divisor is 0 or not finite leaves the delta unscaled
    // by size rather than infinite.
    if (!(std::isfinite(u) && u != 0))
        return {ex * z.sx, ey * z.sy};
    return {ex / u * z.sx, ey / u * z.sy};
}

// After a move the base for deltas is the point reached, so the distance that started the swipe
// isn't reported. After a hold it is the press position, so the first move reports its whole
// distance.
void SwipeStarts(Zone& z, MathVec2 last) {
    Notify(z, GM_SWIPE_NOTIFY_START, z.tracker.start);
    z.last = last;
}

void Down(Zone& z, const FrameTouchRec& rec) {
    if (z.touch != kNoTouch)
        return;  // one finger at a time
    z.touch = rec.index;
    GmStartMenuTrackerPress(&z.tracker, rec.index, {rec.x, rec.y});
    Notify(z, GM_SWIPE_NOTIFY_TOUCH, {rec.x, rec.y});
}

void Move(Zone& z, const FrameTouchRec& rec) {
    if (rec.index != z.touch)
        return;
    const MathVec2 point = {rec.x, rec.y};
    if (z.tracker.state == GM_START_MENU_TRACKER_PRESSED) {
        if (GmStartMenuTrackerMove(&z.tracker, point))
            SwipeStarts(z, point);
        return;
    }
    if (z.tracker.state != GM_START_MENU_TRACKER_DRAGGING)
        return;
    Notify(z, GM_SWIPE_NOTIFY_MOVE, Scaled(z, {point.x - z.last.x, point.y - z.last.y}));
    z.last = point;
}

void Up(Zone& z, const FrameTouchRec& rec) {
    if (rec.index != z.touch)
        return;
    const uint32_t state = z.tracker.state;
    if (state == GM_START_MENU_TRACKER_PRESSED)
        Notify(z, GM_SWIPE_NOTIFY_TAP, z.tracker.start);
    else if (state == GM_START_MENU_TRACKER_DRAGGING)
        Notify(z, GM_SWIPE_NOTIFY_END, z.tracker.start);
    // Reset after the notices, which still read the tracker's start and the touch index. Clearing
    // touch lets Down accept a new finger.
    GmStartMenuTrackerReset(&z.tracker);
    z.touch = kNoTouch;
}

void Tick(Zone& z, const FrameTickRec* rec) {
    if (rec && z.tracker.state == GM_START_MENU_TRACKER_PRESSED &&
        GmStartMenuTrackerTick(&z.tracker, rec->smoothed))
        SwipeStarts(z, z.tracker.start);
}

}  // namespace

void GmSwipeZoneSetMetrics(MathVec2 (*sizeRatio)(), MathVec2 (*unitScale)()) {
    s_sizeRatio = sizeRatio;
    s_unitScale = unitScale;
}

int32_t GmSwipeZoneProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (!hdr.param)
        return FrameCallBase(hdr, data, out);
    auto* z = reinterpret_cast<Zone*>(*hdr.param);
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE:
            z = new Zone;
            z->frame = hdr.frameId;
            *hdr.param = reinterpret_cast<uintptr_t>(z);
            FrameSetMouseFlags(hdr.frameId, 0, 0xFFFFFFFF);
            FrameSetTouchFlags(hdr.frameId, 1, 0);
            FrameRegisterMsg(hdr.frameId, FRAME_MSG_TICK);
            break;
        case FRAME_MSG_DESTROY:
            delete z;
            *hdr.param = 0;
            // With z null the second switch is skipped and the base still gets the destroy
            // message.
            z = nullptr;
            break;
        default:
            break;
    }
    if (!z)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
        case FRAME_MSG_TOUCH_DOWN:
            if (data)
                Down(*z, *static_cast<const FrameTouchRec*>(data));
            return 1;
        case FRAME_MSG_TOUCH_MOVE:
            if (data)
                Move(*z, *static_cast<const FrameTouchRec*>(data));
            return 1;
        case FRAME_MSG_TOUCH_UP:
        case FRAME_MSG_TOUCH_CANCEL:
            if (data)
                Up(*z, *static_cast<const FrameTouchRec*>(data));
            return 1;
        case FRAME_MSG_TICK:
            Tick(*z, static_cast<const FrameTickRec*>(data));
            break;
        // Takes effect at the next move, even within a swipe, and turns size scaling off until
        // SET_SCALING comes again.
        case GM_SWIPE_ZONE_MSG_SET_SCALE:
            if (const auto* v = static_cast<const float*>(data)) {
                z->sx = v[0], z->sy = v[1];
                z->sizeScaling = false;
            }
            return 1;
        case GM_SWIPE_ZONE_MSG_SET_SCALING:
            if (const auto* v = static_cast<const float*>(data)) {
                z->sx = v[0], z->sy = v[1], z->r0 = v[2], z->s0 = v[3], z->r1 = v[4], z->s1 = v[5];
                z->sizeScaling = true;
            }
            return 1;
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}
