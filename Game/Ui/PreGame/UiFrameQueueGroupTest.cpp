/*
 * Checks the group bookkeeping without creating frames: plain numbers stand in for frame ids, and
 * a map supplies each queue's items through the callback that picking uses. Marking an item as not
 * queued plays the part of showing it, so repeated picks walk through the whole order.
 */
#include "Game/Ui/PreGame/UiFrameQueueGroup.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// Each queue's items in child order with their user values.
struct Items {
    std::map<FrameId, std::vector<std::pair<FrameId, uint32_t>>> byQueue;
};

// Matches the callback contract: child order decides, and items that are not queued are skipped.
// The outputs are written only when it returns true.
bool FirstQueued(void* context, FrameId queue, FrameId* item, uint32_t* sequence) {
    auto* items = static_cast<Items*>(context);
    for (auto [id, value] : items->byQueue[queue]) {
        if (value != UI_FRAME_QUEUE_NOT_QUEUED) {
            *item = id;
            *sequence = value;
            return true;
        }
    }
    return false;
}

}  // namespace

TEST(UiFrameQueueGroup, ShowsByPriorityThenArrival) {
    UiFrameQueueGroup group;
    UiFrameQueueGroupJoin(&group, 10, 1);  // low
    UiFrameQueueGroupJoin(&group, 20, 5);  // high
    UiFrameQueueGroupJoin(&group, 30, 5);  // high, joined later: after 20
    UiFrameQueueGroupJoin(&group, 40, 3);
    ASSERT_EQ(group.entries.size(), 4u);
    EXPECT_EQ(group.entries[0].queue, 30u);  // equal keys: the newer goes first
    EXPECT_EQ(group.entries[1].queue, 20u);
    EXPECT_EQ(group.entries[2].queue, 40u);
    EXPECT_EQ(group.entries[3].queue, 10u);

    Items items;
    items.byQueue[10] = {{101, UiFrameQueueGroupNextSequence(&group)}};  // 1, first of all
    // Braced lists evaluate left to right, so 202 takes number 2. Item 201 comes first in child
    // order but is not queued, so the queue must offer 202.
    items.byQueue[20] = {{201, UI_FRAME_QUEUE_NOT_QUEUED}, {202, UiFrameQueueGroupNextSequence(&group)}};  // 2
    items.byQueue[30] = {{301, UiFrameQueueGroupNextSequence(&group)}};  // 3
    items.byQueue[40] = {{401, UiFrameQueueGroupNextSequence(&group)}};
    FrameId queue = 0;
    // Same priority: the item that arrived first, whichever queue holds it.
    EXPECT_EQ(UiFrameQueueGroupPickNext(group, FirstQueued, &items, &queue), 202u);
    EXPECT_EQ(queue, 20u);
    // With 202 gone, queue 20 has nothing left and 301, number 3, is the only candidate at
    // priority 5.
    items.byQueue[20][1].second = UI_FRAME_QUEUE_NOT_QUEUED;
    EXPECT_EQ(UiFrameQueueGroupPickNext(group, FirstQueued, &items, &queue), 301u);
    items.byQueue[30][0].second = UI_FRAME_QUEUE_NOT_QUEUED;
    // The earliest arrival of all waits behind any higher priority.
    EXPECT_EQ(UiFrameQueueGroupPickNext(group, FirstQueued, &items, &queue), 401u);
    items.byQueue[40][0].second = UI_FRAME_QUEUE_NOT_QUEUED;
    EXPECT_EQ(UiFrameQueueGroupPickNext(group, FirstQueued, &items, &queue), 101u);
    items.byQueue[10][0].second = UI_FRAME_QUEUE_NOT_QUEUED;
    EXPECT_EQ(UiFrameQueueGroupPickNext(group, FirstQueued, &items, &queue), 0u);
    EXPECT_EQ(queue, 0u);
}

TEST(UiFrameQueueGroup, SequenceSkipsTheNotQueuedValueAndRestartsWhenEmpty) {
    UiFrameQueueGroup group;
    UiFrameQueueGroupJoin(&group, 1, 0);
    // One below the reserved value, so the next step has to skip it and give 0.
    group.sequence = 0xFFFFFFFEu;
    EXPECT_EQ(UiFrameQueueGroupNextSequence(&group), 0u);
    EXPECT_EQ(UiFrameQueueGroupNextSequence(&group), 1u);
    EXPECT_TRUE(UiFrameQueueGroupLeave(&group, 1));
    EXPECT_FALSE(UiFrameQueueGroupLeave(&group, 1));
    // The group was emptied above, so this join resets the count from 1 to 0.
    UiFrameQueueGroupJoin(&group, 2, 0);
    EXPECT_EQ(group.sequence, 0u);
    EXPECT_EQ(UiFrameQueueGroupNextSequence(&group), 1u);
}
