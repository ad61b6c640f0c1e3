// Two frame classes the game view builds its note and status areas from.
// The placement container creates item frames on request and keeps each one
// against the side of the container nearest its parent's edge. The frame
// queue, a placement container, shows one queued item at a time for a whole
// group of queues: the highest priority first, then the earliest arrival,
// and tells the interface whenever it shows or hides one.
#pragma once

#include <cstdint>

#include "Engine/Frame/FrameMsg.h"

// Broadcast with a u32 of 1 when a queue shows an item, 0 when it hides one.
constexpr uint32_t UI_MSG_QUEUED_FRAME_SHOWN = 0x1000009A;

// Placement container messages.
constexpr uint32_t UI_PLACEMENT_MSG_ADD_ITEM = 84;     // UiPlacementItemRequest, out FrameId*
constexpr uint32_t UI_PLACEMENT_MSG_DESTROY_ITEM = 85; // child code
constexpr uint32_t UI_PLACEMENT_MSG_GET_ITEM = 86;     // child code, out FrameId*
// Frame queue messages.
constexpr uint32_t UI_FRAME_QUEUE_MSG_CLEAR = 87;
constexpr uint32_t UI_FRAME_QUEUE_MSG_DEQUEUE = 88;    // child code
constexpr uint32_t UI_FRAME_QUEUE_MSG_ENQUEUE = 89;    // UiPlacementItemRequest, out FrameId*
constexpr uint32_t UI_FRAME_QUEUE_MSG_GET_ITEM = 91;   // child code, out FrameId*
// What a queue sends its items.
constexpr uint32_t UI_FRAME_QUEUE_ITEM_SHOWN = 84;
constexpr uint32_t UI_FRAME_QUEUE_ITEM_LEAVING = 85;   // out u32 preset 1: set 0 to stay visible
constexpr uint32_t UI_FRAME_QUEUE_ITEM_BEHIND = 86;
// What items notify their queue.
constexpr uint32_t UI_FRAME_QUEUE_NOTIFY_FINISHED = 7;
constexpr uint32_t UI_FRAME_QUEUE_NOTIFY_STEP_BACK = 8;
constexpr uint32_t UI_FRAME_QUEUE_NOTIFY_HIDE = 9;
constexpr uint32_t UI_FRAME_QUEUE_NOTIFY_REQUEUE = 10;
constexpr uint32_t UI_FRAME_QUEUE_NOTIFY_IS_SHOWN = 11;          // out u32*
constexpr uint32_t UI_FRAME_QUEUE_NOTIFY_SIBLING_QUEUED = 12;    // out u32*
// A queue with this style destroys itself when its last item goes.
constexpr uint32_t UI_FRAME_QUEUE_STYLE_AUTO_DESTROY = 0x1000;

struct UiPlacementItemRequest {
    uint32_t styles;
    uint32_t childCode;
    FrameProc proc;
    uintptr_t createParam;
};

struct UiFrameQueueParams {
    uint32_t priority;
    uint32_t ownGroup;  // non-zero: the queue has a group of its own
};

int32_t UiPlacementContainerProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t UiFrameQueueProc(const FrameMsgHdr& hdr, void* data, void* out);

FrameId UiPlacementContainerAddItem(FrameId container, uint32_t styles, uint32_t childCode, FrameProc proc,
                                    uintptr_t createParam);
FrameId UiPlacementContainerGetItem(FrameId container, uint32_t childCode);
// Creates a queue frame: the placement container's class, then the queue's.
FrameId UiFrameQueueCreate(FrameId parent, uint32_t styles, uint32_t childCode, const UiFrameQueueParams& params);
FrameId UiFrameQueueEnqueue(FrameId queue, uint32_t styles, uint32_t childCode, FrameProc proc,
                            uintptr_t createParam);
// The item the queue's group shows now, or 0.
FrameId UiFrameQueueGetCurrent(FrameId queue);
