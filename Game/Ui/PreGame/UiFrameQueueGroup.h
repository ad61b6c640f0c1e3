// The bookkeeping of a group of frame queues: which queues belong to it by
// priority, which item is shown for the whole group, and the arrival
// numbers that order items of equal priority. The frame queue control keeps
// one of these per group and asks it which item to show next.
#pragma once

#include <cstdint>
#include <vector>

#include "Engine/Frame/FrameMsg.h"

// An item's user value when it is not queued.
constexpr uint32_t UI_FRAME_QUEUE_NOT_QUEUED = 0xFFFFFFFFu;

struct UiFrameQueueEntry {
    FrameId queue;
    uint32_t key;  // bitwise NOT of the priority: ascending keys put higher priorities first
};

struct UiFrameQueueGroup {
    std::vector<UiFrameQueueEntry> entries;
    FrameId current = 0;
    uint32_t sequence = 0;
};

// Adds a queue before the first entry with an equal or greater key; an empty
// group starts its arrival numbers again.
void UiFrameQueueGroupJoin(UiFrameQueueGroup* group, FrameId queue, uint32_t priority);
// False when the queue was not in the group.
bool UiFrameQueueGroupLeave(UiFrameQueueGroup* group, FrameId queue);
// The next arrival number; never UI_FRAME_QUEUE_NOT_QUEUED.
uint32_t UiFrameQueueGroupNextSequence(UiFrameQueueGroup* group);

// The first queued item of a queue (in child order) and its arrival number;
// false when the queue has none.
using UiFrameQueueFirstQueued = bool (*)(void* context, FrameId queue, FrameId* item, uint32_t* sequence);

// The item to show next: among the queues of the highest priority that has a
// queued item, the one that arrived first. 0 when nothing is queued.
FrameId UiFrameQueueGroupPickNext(const UiFrameQueueGroup& group, UiFrameQueueFirstQueued firstQueued,
                                  void* context, FrameId* queue);
