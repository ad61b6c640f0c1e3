// Touch routing: each touch point goes to the frame it went down on, which
// keeps receiving it (moves included, wherever the point goes) until it is
// lifted or cancelled, in the manner of pointer capture. A frame that is
// destroyed has its points cancelled.
#include "Engine/Frame/FrameInputObj.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Frame/FrameDraw.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// One touch-down that has not ended yet. It sits in two lists at once, the frame's and the global
// one, and stands for a down rather than an index, so two nodes may carry the same index.
struct TouchNode {
    uint32_t index;
    Frame* frame;
    TLink<TouchNode> frameLink;
    TLink<TouchNode> globalLink;
};

struct TouchPart {
    uint32_t flags = 0;
    uint32_t state = 0;  // bit per touch index down on the frame
    TList<TouchNode> dispatchList{LINK_OFFSET(TouchNode, frameLink)};
};

// The list is allocated once and not deleted, so no destructor runs on it at exit. Nodes are added
// at the tail, which keeps them in order of touch-down.
TList<TouchNode>& Nodes() {
    static TList<TouchNode>* nodes = new TList<TouchNode>(LINK_OFFSET(TouchNode, globalLink));
    return *nodes;
}

// Creates the part on first use: slot is a reference into the frame, so the assignment stores the
// new part there. Code that only asks uses PartIfAny, which does not allocate.
TouchPart* PartOf(Frame* frame) {
    void*& slot = FramePartData(frame, FRAME_PART_TOUCH);
    if (!slot)
        slot = new TouchPart;
    return static_cast<TouchPart*>(slot);
}

TouchPart* PartIfAny(const Frame* frame) {
    return static_cast<TouchPart*>(FramePartData(const_cast<Frame*>(frame), FRAME_PART_TOUCH));
}

// A new touch (forDown) is refused by a frame that already has one and does
// not take several; a moving point is always found on its own frame.
Frame* TouchHitTest(float x, float y, bool forDown) {
    if (!std::isfinite(x) || !std::isfinite(y))
        return nullptr;
    // Only frames with a part and the enabled flag pass, which is why the part of the frame found
    // is used below without a null test.
    const auto enabled = [](FrameId frameId, uintptr_t) {
        const TouchPart* part = PartIfAny(FrameLookup(frameId));
        return part && (part->flags & FRAME_TOUCH_ENABLED);
    };
    const FrameId found = FrameFindAtPoint(FrameMouseRootPoint(x, y), enabled, 0, nullptr);
    if (!found || !FrameIsValid(found))
        return nullptr;
    Frame* frame = FrameLookup(found);
    const TouchPart* part = PartIfAny(frame);
    // The touch is dropped here, not offered to a frame further down. Any index already down makes
    // the frame busy, not just the same one.
    if (forDown && part->state && !(part->flags & FRAME_TOUCH_MULTI))
        return nullptr;
    return frame;
}

// Updates the lists and the state first and sends afterwards, so a procedure sees the state as it
// is after the event. For an up or a cancel the caller must have freed the node already, or the
// scan below would find it and keep the bit set. The point must be below 32 for the shift.
void Deliver(Frame* frame, uint32_t msgId, const EventTouchData& event, uint32_t value) {
    TouchPart* part = PartOf(frame);
    const uint32_t bit = 1u << event.point;
    if (msgId == FRAME_MSG_TOUCH_UP || msgId == FRAME_MSG_TOUCH_CANCEL) {
        // An index that went down twice on a multi-touch frame stays down
        // until its last node ends.
        bool another = false;
        for (const TouchNode* node : part->dispatchList)
            another = another || node->index == event.point;
        if (!another)
            part->state &= ~bit;
    } else if (msgId == FRAME_MSG_TOUCH_DOWN) {
        TouchNode* node = new TouchNode{event.point, frame, {}, {}};
        Nodes().LinkTail(node);
        part->dispatchList.LinkTail(node);
        part->state |= bit;
    }
    // The id is kept because the procedure may destroy the frame during the send; the notification
    // goes out only if the id is still valid.
    const FrameId frameId = frame->id;
    MathVec2 p = {0, 0};
    // Cancels made by OnRelease carry infinite coordinates and are reported at (0, 0).
    if (std::isfinite(event.x) && std::isfinite(event.y)) {
        p = FrameScreenToClient(frameId, FrameMouseRootPoint(event.x, event.y));
        if (frame->styles & FRAME_STYLE_MOUSE_NDC)
            p = FrameClientToNorm(frameId, p);
    }
    FrameTouchRec rec = {event.point, 0, p.x, p.y, value, part->state};
    FrameMsgSend(frame, msgId, &rec, nullptr);
    if (msgId == FRAME_MSG_TOUCH_DOWN && FrameIsValid(frameId))
        FrameMsgNotify(frame, FRAME_NOTIFY_TOUCH_DOWN, reinterpret_cast<uintptr_t>(&rec), nullptr);
}

// Returns the oldest node of the index, since the list is in touch-down order: after index 0 went
// down on A and then on B, the first end goes to A.
TouchNode* FindNode(uint32_t index) {
    for (TouchNode* node : Nodes()) {
        if (node->index == index)
            return node;
    }
    return nullptr;
}

void FreeNode(TouchNode* node) {
    node->frameLink.Unlink();
    node->globalLink.Unlink();
    delete node;
}

void OnRelease(Frame* frame) {
    TouchPart* part = PartIfAny(frame);
    if (!part)
        return;
    const FrameId frameId = frame->id;
    // The head is read afresh each time round because Deliver runs frame code that may change the
    // list. Freeing the node before delivery also ensures that the loop advances.
    while (TouchNode* node = part->dispatchList.Head()) {
        ASSERTMSG(node->frame == frame, "node->frame == frame");
        const float none = std::numeric_limits<float>::infinity();
        const EventTouchData event = {node->index, none, none, 0, 0};
        FreeNode(node);
        Deliver(frame, FRAME_MSG_TOUCH_CANCEL, event, 0);
        if (!FrameIsValid(frameId))
            return;
    }
}

// Relies on OnRelease having ended every point of the frame: a node left over would still point to
// it.
void OnDestruct(Frame* frame) {
    if (TouchPart* part = PartIfAny(frame)) {
        ASSERTMSG(!part->dispatchList.Head(), "!m_dispatchList.Head()");
        ASSERTMSG(!part->state, "!m_touchState");
        delete part;
        FramePartData(frame, FRAME_PART_TOUCH) = nullptr;
    }
}

}  // namespace

const FramePartHooks g_frameTouchHooks = {nullptr, nullptr, nullptr, nullptr, OnRelease, OnDestruct, false};

void FrameSetTouchFlags(FrameId frameId, uint32_t set, uint32_t clear) {
    ASSERT(frameId);
    TouchPart* part = PartOf(FrameLookup(frameId));
    // Clear applies to the old flags only, so a bit in both set and clear ends up set. With clear
    // 0 the call just adds flags.
    part->flags = set | (part->flags & ~clear);
}

uint32_t FrameGetTouchState(FrameId frameId) {
    ASSERT(frameId);
    const TouchPart* part = PartIfAny(FrameLookup(frameId));
    return part ? part->state : 0;
}

void FrameInputOnTouch(uint32_t eventId, const void* data, uint32_t bytes) {
    EventTouchData event;
    if (!data || bytes < sizeof(event))
        return;
    memcpy(&event, data, sizeof(event));
    // The state word has 32 bits, one per index, so larger indices cannot be represented.
    if (event.point >= 32)
        return;
    switch (eventId) {
        case EVENT_TOUCH_DOWN: {
            Frame* frame = TouchHitTest(event.x, event.y, true);
            if (!frame)
                return;
            const FrameId frameId = frame->id;
            // Activating a popup may run frame code, so validity is tested before the frame
            // pointer is used again. A disabled frame gets no node, and the later moves and end of
            // that point find nothing.
            FrameActivatePopup(frameId);
            if (FrameIsValid(frameId) && FrameStateEnabledInTree(frame))
                Deliver(frame, FRAME_MSG_TOUCH_DOWN, event, 1);
            return;
        }
        case EVENT_TOUCH_MOVE: {
            TouchNode* node = FindNode(event.point);
            if (!node)
                return;
            Frame* frame = node->frame;
            const FrameId frameId = frame->id;
            Frame* under = TouchHitTest(event.x, event.y, false);
            // The node pointer is not used after the hit test. Frame and index are looked up
            // again, so a frame or point that ended meanwhile gets no move.
            if (FrameIsValid(frameId) && FrameLookup(frameId) == frame && PartIfAny(frame) &&
                FindNode(event.point))
                Deliver(frame, FRAME_MSG_TOUCH_MOVE, event, under == frame ? 1 : 0);
            return;
        }
        case EVENT_TOUCH_LIFTED:
        case EVENT_TOUCH_UP: {
            TouchNode* node = FindNode(event.point);
            if (!node)
                return;
            // The frame is read before the node is freed, and the node is freed before Deliver so
            // that it no longer counts as down.
            Frame* frame = node->frame;
            FreeNode(node);
            Deliver(frame, eventId == EVENT_TOUCH_LIFTED ? FRAME_MSG_TOUCH_UP : FRAME_MSG_TOUCH_CANCEL, event, 0);
            return;
        }
        default:
            return;
    }
}
