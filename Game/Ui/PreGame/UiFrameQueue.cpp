// Placement container and frame queue (see UiFrameQueue.h).
#include "Game/Ui/PreGame/UiFrameQueue.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/PreGame/UiFrameQueueGroup.h"
#include "Game/Ui/UiApi.h"

#include <unordered_map>

namespace {

// Provides a container that places its children by one anchor, and on top of it a queue that shows
// the items of a group one at a time. An item's user value holds its sequence number while it
// waits or has its turn, else UI_FRAME_QUEUE_NOT_QUEUED, and the group's current names the item
// whose turn it is. When an item leaves, its value is cleared first and ReleaseIfCurrent then
// passes the turn on through ShowNext, possibly to another queue of the group. In the opposite
// order the leaving item could be picked again.
constexpr uint32_t ANCHOR_X_NEAR = 0x2;
constexpr uint32_t ANCHOR_Y_NEAR = 0x4;
constexpr uint32_t ANCHOR_X_FAR = 0x8;
constexpr uint32_t ANCHOR_Y_FAR = 0x10;
constexpr uint32_t ITEM_STYLES = 0x300;

// The data behind one queue frame, created and deleted by UiFrameQueueProc. ownGroup records
// whether the group is deleted with the queue or is the shared s_defaultGroup.
struct Queue {
    UiFrameQueueGroup* group;
    bool ownGroup;
};

// Queues created without a group of their own share this one, so only one item among them has the
// turn.
UiFrameQueueGroup s_defaultGroup;

uint32_t UserValue(FrameId item) {
    return uint32_t(FrameGetUserData(item));
}

void SetUserValue(FrameId item, uint32_t value) {
    FrameSetUserData(item, value);
}

void BroadcastShown(uint32_t shown) {
    FrameBroadcast(UI_MSG_QUEUED_FRAME_SHOWN, &shown, nullptr);
}

void MoveBehindSiblings(FrameId item) {
    FrameSetSibling(item, FRAME_SIBLING_BEFORE, 0);
}

// Every live queue by frame, so that a group can reach the queue that holds
// the item it shows next.
std::unordered_map<FrameId, Queue*> s_queues;

Queue* QueueOf(FrameId queueFrame) {
    auto at = s_queues.find(queueFrame);
    return at == s_queues.end() ? nullptr : at->second;
}

// Sets current before the item is shown and told, so a handler that asks
// UI_FRAME_QUEUE_NOTIFY_IS_SHOWN during these calls already gets 1.
void ShowItem(Queue* queue, FrameId queueFrame, FrameId item) {
    queue->group->current = item;
    FrameShow(item, true);
    FrameSend(item, UI_FRAME_QUEUE_ITEM_SHOWN, nullptr, nullptr);
    BroadcastShown(1);
    FrameInvalidateLayout(queueFrame);
    FrameQueueLayout(queueFrame);
}

// The callback with which the group asks one queue for its candidate. It takes the first queued
// child in child order without comparing numbers, so the order of the children has to follow the
// order of queueing.
bool FirstQueued(void*, FrameId queueFrame, FrameId* item, uint32_t* sequence) {
    // A queue on its way out shows nothing more.
    if (FrameIsDestroying(queueFrame))
        return false;
    for (FrameId child = FrameGetRelative(queueFrame, FRAME_REL_FIRST_CHILD, 0); child;
         child = FrameGetRelative(queueFrame, FRAME_REL_NEXT_CHILD, child)) {
        // A child being destroyed may still be listed with its number, and must not be given the
        // turn.
        if (UserValue(child) != UI_FRAME_QUEUE_NOT_QUEUED && !FrameIsDestroying(child)) {
            *item = child;
            *sequence = UserValue(child);
            return true;
        }
    }
    return false;
}

void ShowNext(Queue* queue) {
    FrameId queueFrame = 0;
    FrameId item = UiFrameQueueGroupPickNext(*queue->group, FirstQueued, nullptr, &queueFrame);
    if (!item)
        return;
    // The picked item may belong to another queue of the group, and that queue's frame is the one
    // to lay out. Both share the group, so current is set correctly even with the fallback.
    Queue* owner = QueueOf(queueFrame);
    ShowItem(owner ? owner : queue, queueFrame, item);
}

// The number comes from the group and not from the queue, since the next item is picked across all
// queues of the group.
void Stamp(Queue* queue, FrameId item) {
    SetUserValue(item, UiFrameQueueGroupNextSequence(queue->group));
}

// Leaves current alone, so callers follow it with ReleaseIfCurrent.
void HideItem(FrameId item) {
    SetUserValue(item, UI_FRAME_QUEUE_NOT_QUEUED);
    MoveBehindSiblings(item);
    FrameShow(item, false);
    BroadcastShown(0);
}

// Does nothing for an item that was only waiting, so the one on show keeps its turn.
void ReleaseIfCurrent(Queue* queue, FrameId item) {
    if (queue->group->current == item) {
        queue->group->current = 0;
        ShowNext(queue);
    }
}

void OnNotify(Queue* queue, FrameId queueFrame, uint32_t styles, const FrameNotifyRec& rec) {
    FrameId item = rec.childFrameId;
    switch (rec.notifyId) {
    case FRAME_NOTIFY_DESTROY: {
        HideItem(item);
        ReleaseIfCurrent(queue, item);
        // With this style the queue goes when its last item does. The check on the queue frame
        // keeps a queue already being destroyed from being destroyed again.
        if ((styles & UI_FRAME_QUEUE_STYLE_AUTO_DESTROY) && !FrameIsDestroying(queueFrame)) {
            bool others = false;
            for (FrameId child = FrameGetRelative(queueFrame, FRAME_REL_FIRST_CHILD, 0); child;
                 child = FrameGetRelative(queueFrame, FRAME_REL_NEXT_CHILD, child)) {
                // The leaving item may still be among the children, so it is left out by hand. Any
                // other living child keeps the queue, whether queued or not.
                if (child != item && !FrameIsDestroying(child))
                    others = true;
            }
            if (!others)
                FrameDestroy(queueFrame);
        }
        break;
    }
    case UI_FRAME_QUEUE_NOTIFY_FINISHED:
        HideItem(item);
        ReleaseIfCurrent(queue, item);
        break;
    // Gives up the turn but stays visible: unlike the finished case, nothing is hidden and no
    // broadcast goes out.
    case UI_FRAME_QUEUE_NOTIFY_STEP_BACK:
        SetUserValue(item, UI_FRAME_QUEUE_NOT_QUEUED);
        MoveBehindSiblings(item);
        ReleaseIfCurrent(queue, item);
        break;
    // Only hides the frame. The item keeps its number and its turn, so the queue does not move on.
    case UI_FRAME_QUEUE_NOTIFY_HIDE:
        FrameShow(item, false);
        BroadcastShown(0);
        break;
    case UI_FRAME_QUEUE_NOTIFY_REQUEUE:
        // Accepts only an item that neither has the turn nor waits, so a repeated request cannot
        // cost it its place.
        if (queue->group->current != item && UserValue(item) == UI_FRAME_QUEUE_NOT_QUEUED) {
            Stamp(queue, item);
            MoveBehindSiblings(item);
            if (!queue->group->current)
                ShowNext(queue);
        }
        break;
    // Answers whose turn it is, not what is visible: an item hidden by UI_FRAME_QUEUE_NOTIFY_HIDE
    // still gets 1.
    case UI_FRAME_QUEUE_NOTIFY_IS_SHOWN: {
        auto* answer = static_cast<uint32_t*>(rec.out);
        ASSERT(answer);  // isActive
        *answer = queue->group->current == item ? 1 : 0;
        break;
    }
    case UI_FRAME_QUEUE_NOTIFY_SIBLING_QUEUED: {
        auto* answer = static_cast<uint32_t*>(rec.out);
        ASSERT(answer);  // isSiblingEnqueued
        *answer = 0;
        // Looks only at the children after the item, so a queued one before it does not count.
        for (FrameId child = FrameGetRelative(queueFrame, FRAME_REL_NEXT_CHILD, item); child;
             child = FrameGetRelative(queueFrame, FRAME_REL_NEXT_CHILD, child)) {
            if (UserValue(child) != UI_FRAME_QUEUE_NOT_QUEUED)
                *answer = 1;
        }
        break;
    }
    default:
        break;
    }
}

void Dequeue(Queue* queue, FrameId queueFrame, uint32_t childCode) {
    FrameId item = FrameGetChild(queueFrame, childCode);
    if (!item)
        return;
    // A hidden item is destroyed outright, while a visible one is only taken out of the queue and
    // lives on.
    if (!FrameIsShown(item)) {
        FrameDestroy(item);
        return;
    }
    if (UserValue(item) == UI_FRAME_QUEUE_NOT_QUEUED)
        return;
    // Hiding is the default. An item that writes 0 here stays visible, for example to finish an
    // effect, yet still gives up its turn.
    uint32_t hide = 1;
    FrameSend(item, UI_FRAME_QUEUE_ITEM_LEAVING, nullptr, &hide);
    SetUserValue(item, UI_FRAME_QUEUE_NOT_QUEUED);
    MoveBehindSiblings(item);
    if (hide) {
        FrameShow(item, false);
        BroadcastShown(0);
    }
    ReleaseIfCurrent(queue, item);
}

// Creates the item through the container's add message, which UiFrameQueueProc leaves to its base.
// The frame is returned in every case, also when the item is still waiting or opted out.
FrameId Enqueue(Queue* queue, FrameId queueFrame, const UiPlacementItemRequest& request) {
    FrameId item = UiPlacementContainerAddItem(queueFrame, request.styles, request.childCode, request.proc,
                                               request.createParam);
    // Hidden first, so that an item which has to wait is not left showing beside the current one.
    FrameShow(item, false);
    // An item may opt out of the queue by marking itself at creation.
    if (UserValue(item) != UI_FRAME_QUEUE_NOT_QUEUED) {
        Stamp(queue, item);
        if (!queue->group->current) {
            ShowItem(queue, queueFrame, item);
        } else if (FrameGetParent(queue->group->current) == queueFrame) {
            FrameSend(queue->group->current, UI_FRAME_QUEUE_ITEM_BEHIND, nullptr, nullptr);
        }
    }
    return item;
}

}  // namespace

int32_t UiPlacementContainerProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE:
        FrameSetMouseFlags(hdr.frameId, 0, 0xFFFFFFFFu);
        return 1;
    case FRAME_MSG_LAYOUT_PRE: {
        const auto* rec = static_cast<const FrameLayoutPreRec*>(data);
        float position[2] = {rec->x, rec->y};
        float size[2] = {rec->width, rec->height};
        float container[2] = {rec->parentWidth, rec->parentHeight};
        uint32_t anchor = UiComputeAnchor(position, size, container, false);
        // Another layout is asked for only when the anchor has changed; without this test each
        // pass would queue the next.
        if (anchor != uint32_t(*hdr.param)) {
            *hdr.param = anchor;
            FrameQueueLayout(hdr.frameId);
        }
        return 1;
    }
    case FRAME_MSG_LAYOUT: {
        const auto* rec = static_cast<const FrameLayoutRec*>(data);
        float w = rec->clientWidth, h = rec->clientHeight;
        uint32_t anchor = uint32_t(*hdr.param);
        for (FrameId child = FrameGetRelative(hdr.frameId, FRAME_REL_FIRST_CHILD, 0); child;
             child = FrameGetRelative(hdr.frameId, FRAME_REL_NEXT_CHILD, child)) {
            MathVec2 size = FrameMeasure(child, {w, h});
            // With w = 800 and a child 200 wide, x is 0 for near, 600 for far and 300 with neither
            // bit. Near wins if both are set.
            float x = (anchor & ANCHOR_X_NEAR) ? 0.0f : (anchor & ANCHOR_X_FAR) ? w - size.x : (w - size.x) / 2.0f;
            float y = (anchor & ANCHOR_Y_NEAR) ? 0.0f : (anchor & ANCHOR_Y_FAR) ? h - size.y : (h - size.y) / 2.0f;
            FrameSetRect(child, {x, y}, size);
        }
        return 1;
    }
    case FRAME_MSG_MEASURE: {
        auto* rec = static_cast<FrameMeasureRec*>(data);
        // Claims all the space on offer, which gives the anchor room to place the children in.
        rec->desired[0] = rec->availableWidth;
        rec->desired[1] = rec->availableHeight;
        return 1;
    }
    case UI_PLACEMENT_MSG_ADD_ITEM: {
        const auto* request = static_cast<const UiPlacementItemRequest*>(data);
        FrameId item = FrameCreate(hdr.frameId, request->styles | ITEM_STYLES, request->childCode, request->proc,
                                   request->createParam, nullptr);
        if (out)
            *static_cast<FrameId*>(out) = item;
        return 1;
    }
    case UI_PLACEMENT_MSG_DESTROY_ITEM: {
        // The child code travels in the data pointer's own value, so data must not be dereferenced
        // here.
        FrameId item = FrameGetChild(hdr.frameId, uint32_t(reinterpret_cast<uintptr_t>(data)));
        ASSERT(item);  // itemFrame
        FrameDestroy(item);
        return 1;
    }
    case UI_PLACEMENT_MSG_GET_ITEM: {
        ASSERT(out);  // itemFrame
        *static_cast<FrameId*>(out) = FrameGetChild(hdr.frameId, uint32_t(reinterpret_cast<uintptr_t>(data)));
        return 1;
    }
    default:
        return 0;
    }
}

// The frame's parameter holds the Queue from create to destroy. Messages not handled here, layout
// and measuring among them, go on to UiPlacementContainerProc, named as the base in the
// class-create case.
int32_t UiFrameQueueProc(const FrameMsgHdr& hdr, void* data, void* out) {
    Queue* queue = reinterpret_cast<Queue*>(hdr.param ? *hdr.param : 0);
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE: {
        auto* rec = static_cast<FrameClassCreateRec*>(data);
        *rec->baseProc = UiPlacementContainerProc;
        return 1;
    }
    case FRAME_MSG_CREATE: {
        // The data points to the create parameter, which is itself the address of the caller's
        // params. They are read only during this message and no pointer to them is kept.
        const auto* params = reinterpret_cast<const UiFrameQueueParams*>(*static_cast<uintptr_t*>(data));
        ASSERT(params);  // msg.createParam
        queue = new Queue{params->ownGroup ? new UiFrameQueueGroup : &s_defaultGroup, params->ownGroup != 0};
        *hdr.param = reinterpret_cast<uintptr_t>(queue);
        s_queues[hdr.frameId] = queue;
        UiFrameQueueGroupJoin(queue->group, hdr.frameId, params->priority);
        FrameSetMouseFlags(hdr.frameId, 0, 0xFFFFFFFFu);
        return 1;
    }
    case FRAME_MSG_DESTROY: {
        if (!queue)
            return 0;
        // The queue leaves the group before anything is deleted, so that a shared group does not
        // go on asking a dead frame for items.
        bool found = UiFrameQueueGroupLeave(queue->group, hdr.frameId);
        ASSERT(found);
        // A shared group may be showing an item of another queue, so current is cleared only if
        // its frame no longer exists.
        if (queue->group->current && !FrameIsValid(queue->group->current))
            queue->group->current = 0;
        s_queues.erase(hdr.frameId);
        // The group is reached through the queue, so it has to be deleted first.
        if (queue->ownGroup)
            delete queue->group;
        delete queue;
        *hdr.param = 0;
        return 1;
    }
    case FRAME_MSG_NOTIFY:
        OnNotify(queue, hdr.frameId, hdr.styles, *static_cast<const FrameNotifyRec*>(data));
        return 1;
    case UI_FRAME_QUEUE_MSG_CLEAR:
        FrameDestroyChildren(hdr.frameId);
        return 1;
    case UI_FRAME_QUEUE_MSG_DEQUEUE:
        Dequeue(queue, hdr.frameId, uint32_t(reinterpret_cast<uintptr_t>(data)));
        return 1;
    case UI_FRAME_QUEUE_MSG_ENQUEUE: {
        FrameId item = Enqueue(queue, hdr.frameId, *static_cast<const UiPlacementItemRequest*>(data));
        if (out)
            *static_cast<FrameId*>(out) = item;
        return 1;
    }
    case UI_FRAME_QUEUE_MSG_GET_ITEM: {
        ASSERT(out);  // childFrame
        *static_cast<FrameId*>(out) = FrameGetChild(hdr.frameId, uint32_t(reinterpret_cast<uintptr_t>(data)));
        return 1;
    }
    default:
        return FrameCallBase(hdr, data, out);
    }
}

FrameId UiPlacementContainerAddItem(FrameId container, uint32_t styles, uint32_t childCode, FrameProc proc,
                                    uintptr_t createParam) {
    // The request lives on this stack frame and the answer is read right after the send, so the
    // message has to be handled before FrameSend returns. The item stays 0 if nothing answers.
    UiPlacementItemRequest request = {styles, childCode, proc, createParam};
    FrameId item = 0;
    FrameSend(container, UI_PLACEMENT_MSG_ADD_ITEM, &request, &item);
    return item;
}

FrameId UiPlacementContainerGetItem(FrameId container, uint32_t childCode) {
    FrameId item = 0;
    FrameSend(container, UI_PLACEMENT_MSG_GET_ITEM, reinterpret_cast<void*>(uintptr_t(childCode)), &item);
    return item;
}

FrameId UiFrameQueueCreate(FrameId parent, uint32_t styles, uint32_t childCode, const UiFrameQueueParams& params) {
    return FrameCreate(parent, styles, childCode, UiFrameQueueProc, reinterpret_cast<uintptr_t>(&params), nullptr);
}

FrameId UiFrameQueueEnqueue(FrameId queue, uint32_t styles, uint32_t childCode, FrameProc proc,
                            uintptr_t createParam) {
    UiPlacementItemRequest request = {styles, childCode, proc, createParam};
    FrameId item = 0;
    FrameSend(queue, UI_FRAME_QUEUE_MSG_ENQUEUE, &request, &item);
    return item;
}

// Returns the turn holder of the whole group, which may be a child of another queue, or 0 when
// nothing has the turn or the frame is not a live queue.
FrameId UiFrameQueueGetCurrent(FrameId queueFrame) {
    Queue* queue = QueueOf(queueFrame);
    return queue ? queue->group->current : 0;
}
