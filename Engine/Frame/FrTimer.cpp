// Frame timers: one-shot timers counted in frame time and fired from the
// render step. Both the list of frames with timers and each frame's timer
// list are walked with a marker that moves along, so handlers may arm, kill
// and destroy freely while the walk goes on.
#include "Engine/Frame/FrameObj.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/TPool.h"

#include <cmath>

namespace {

struct FrameTimers {
    TPool<FrameTimer> pool{"IFrame::CTimer::Node"};
    TList<FrameTimerPart> frames{LINK_OFFSET(FrameTimerPart, link)};  // most recently armed first
};

FrameTimers& Timers() {
    static FrameTimers* timers = new FrameTimers;
    return *timers;
}

bool IsMarker(const FrameTimer* timer) {
    return std::isinf(timer->seconds);
}

void FreeTimer(FrameTimer* timer) {
    timer->link.Unlink();
    Timers().pool.Delete(timer);
}

// Fires the due timers of one frame; stops when the frame is destroyed by a
// handler (its teardown unlinks the marker).
//
// Every timer's time moves on first, in one plain pass that calls no one; the
// walk that fires runs only when one is due. Nothing reads a timer's time
// but its own firing, and timers armed by a handler go to the head, where
// the walk has passed: the firing walk sees the same timers with the same
// times as a walk that added each timer's time as it came to it.
void TickFrame(FrameTimerPart* part, float dt) {
    bool due = false, armed = false;
    for (FrameTimer* timer : part->timers) {
        if (IsMarker(timer))
            continue;
        armed = true;
        timer->elapsed += dt;
        due = due || !(timer->elapsed < timer->seconds);
    }
    if (!due) {
        // A frame stays in the list exactly while it has a timer.
        if (!armed)
            part->link.Unlink();
        return;
    }
    Frame* frame = part->frame;
    const FrameId frameId = frame->id;
    FrameTimer marker = {0, INFINITY, 0, {}};
    part->timers.LinkHead(&marker);
    while (FrameTimer* timer = part->timers.Next(&marker)) {
        part->timers.ListLink(&marker, LIST_LINK_AFTER, timer);
        if (IsMarker(timer) || timer->elapsed < timer->seconds)
            continue;
        FrameTimerRec rec = {timer->id, timer->elapsed};
        FreeTimer(timer);
        FrameMsgSend(frame, FRAME_MSG_TIMER, &rec, nullptr);
        if (!FrameIsValid(frameId))
            return;  // the marker went with the frame's timers
    }
    marker.link.Unlink();
    // A frame stays in the list exactly while it has a timer.
    bool any = false;
    for (FrameTimer* timer : part->timers) {
        if (!IsMarker(timer)) {
            any = true;
            break;
        }
    }
    if (!any)
        part->link.Unlink();
}

}  // namespace

void FrameSetTimer(FrameId frameId, uint32_t timerId, float seconds) {
    ASSERT(frameId);
    ASSERT(seconds >= 0);
    ASSERT(seconds < (float)HUGE_VAL);
    Frame* frame = FrameLookup(frameId);
    FrameTimerPart* part = &frame->timerPart;
    part->frame = frame;
    part->timers.LinkHead(Timers().pool.New(FrameTimer{timerId, seconds, 0, {}}));
    Timers().frames.LinkHead(part);
}

uint32_t FrameKillTimer(FrameId frameId, uint32_t timerId) {
    ASSERT(frameId);
    FrameTimerPart* part = &FrameLookup(frameId)->timerPart;
    uint32_t killed = 0;
    bool any = false;
    for (FrameTimer* timer = part->timers.Head(); timer;) {
        FrameTimer* next = part->timers.Next(timer);
        if (!IsMarker(timer)) {
            if (timer->id == timerId) {
                FreeTimer(timer);
                killed = 1;
            } else {
                any = true;
            }
        }
        timer = next;
    }
    // A walk standing on this frame unlinks it itself when it ends.
    if (!any && part->timers.Empty())
        part->link.Unlink();
    return killed;
}

void FrameTimerDestroyAll(Frame* frame) {
    FrameTimerPart* part = &frame->timerPart;
    while (FrameTimer* timer = part->timers.Head()) {
        if (IsMarker(timer))
            timer->link.Unlink();  // a walk's marker lives on its stack
        else
            FreeTimer(timer);
    }
    part->link.Unlink();
}

void FrameTimerTick(float dt) {
    FrameCheckThread();
    TList<FrameTimerPart>& frames = Timers().frames;
    FrameTimerPart marker;
    frames.LinkHead(&marker);
    while (FrameTimerPart* part = frames.Next(&marker)) {
        frames.ListLink(&marker, LIST_LINK_AFTER, part);
        if (part->frame)
            TickFrame(part, dt);
    }
    marker.link.Unlink();
}
