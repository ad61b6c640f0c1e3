// Frame queue groups (see UiFrameQueueGroup.h).
#include "Game/Ui/PreGame/UiFrameQueueGroup.h"

// The order kept here is what lets UiFrameQueueGroupPickNext stop at the first lower priority.
void UiFrameQueueGroupJoin(UiFrameQueueGroup* group, FrameId queue, uint32_t priority) {
    if (group->entries.empty())
        group->sequence = 0;
    // Priority 5 gives 0xFFFFFFFA and priority 1 gives 0xFFFFFFFE, so ascending keys put 5 first.
    uint32_t key = ~priority;
    auto at = group->entries.begin();
    while (at != group->entries.end() && at->key < key)
        ++at;
    group->entries.insert(at, {queue, key});
}

bool UiFrameQueueGroupLeave(UiFrameQueueGroup* group, FrameId queue) {
    for (auto at = group->entries.begin(); at != group->entries.end(); ++at) {
        if (at->queue == queue) {
            // Erasing invalidates the iterator, so the loop must end here.
            group->entries.erase(at);
            return true;
        }
    }
    return false;
}

uint32_t UiFrameQueueGroupNextSequence(UiFrameQueueGroup* group) {
    ++group->sequence;
    // After 0xFFFFFFFE the count would reach the reserved value, so it goes to 0 instead.
    if (group->sequence == UI_FRAME_QUEUE_NOT_QUEUED)
        group->sequence = 0;
    return group->sequence;
}

FrameId UiFrameQueueGroupPickNext(const UiFrameQueueGroup& group, UiFrameQueueFirstQueued firstQueued,
                                  void* context, FrameId* queue) {
    FrameId best = 0;
    FrameId bestQueue = 0;
    uint32_t bestSequence = 0;
    uint32_t bestKey = 0;
    for (const UiFrameQueueEntry& entry : group.entries) {
        // A lower priority is never chosen while a higher one has an item.
        if (best != 0 && entry.key != bestKey)
            break;
        FrameId item = 0;
        uint32_t sequence = 0;
        // A queue with nothing waiting leaves best at 0, so the walk may still fall through to
        // lower priorities.
        if (!firstQueued(context, entry.queue, &item, &sequence) || item == 0)
            continue;
        if (best == 0 || sequence < bestSequence) {
            best = item;
            bestQueue = entry.queue;
            bestSequence = sequence;
            bestKey = entry.key;
        }
    }
    // The caller may pass null; otherwise it gets 0 when nothing is queued.
    if (queue)
        *queue = bestQueue;
    return best;
}
