// The terrain's task queues and scheduler (see TrnTask.h).
#include "Engine/Map/Terrain/TrnTask.h"

#include "Base/Rtl/Assert.h"

namespace {

// Work waits in one first-in, first-out list per kind, linked by pool index, while the manager
// holds the active kind and the key being run. Adding only appends; popping and cancelling return
// records to a free list and may move the active kind on, first to later kinds with the same key,
// then to the smallest front key. This function takes a freed record before growing the pool and
// resets it, so no stale link or step survives.
uint32_t Alloc(TrnTaskQueue* q) {
    uint32_t index = q->freeHead;
    if (index != TRN_TASK_NIL) {
        q->freeHead = q->pool[index].next;
    } else {
        index = uint32_t(q->pool.size());
        q->pool.emplace_back();
    }
    q->pool[index] = TrnTask{};
    return index;
}

// The link field now serves the free list, so the record must be off its queue first.
void Free(TrnTaskQueue* q, uint32_t index) {
    q->pool[index].next = q->freeHead;
    q->freeHead = index;
}

void Append(TrnTaskQueue* q, uint32_t index) {
    ASSERTMSG(index != TRN_TASK_NIL, "node != existingNode");
    q->pool[index].next = TRN_TASK_NIL;
    if (q->tail == TRN_TASK_NIL) {
        q->head = q->tail = index;
        // The key is copied here, so it must be filled in before the call.
        q->frontKey = q->pool[index].key;
    } else {
        q->pool[q->tail].next = index;
        q->tail = index;
    }
    ++q->count;
}

// Unlinks the record after prev (TRN_TASK_NIL: the head).
uint32_t UnlinkAfter(TrnTaskQueue* q, uint32_t prev) {
    const uint32_t index = prev == TRN_TASK_NIL ? q->head : q->pool[prev].next;
    ASSERTMSG(index != TRN_TASK_NIL, "node");
    const uint32_t next = q->pool[index].next;
    if (prev == TRN_TASK_NIL)
        q->head = next;
    else
        q->pool[prev].next = next;
    // Removing the last record moves the tail back to prev, which is TRN_TASK_NIL when the queue
    // empties, as Append expects.
    if (q->tail == index)
        q->tail = prev;
    --q->count;
    q->frontKey = q->head == TRN_TASK_NIL ? 0 : q->pool[q->head].key;
    return index;
}

// Looks at the front record only. The count is tested because an empty queue has frontKey 0, which
// could equal the current key.
bool HasWorkOfKey(const TrnTaskQueue& q, uint32_t key) {
    return q.count != 0 && q.frontKey == key;
}

}  // namespace

void TrnTaskMgrInit(TrnTaskMgr* mgr) {
    *mgr = TrnTaskMgr{};
}

void TrnTaskMgrDestroy(TrnTaskMgr* mgr) {
    *mgr = TrnTaskMgr{};
}

void TrnTaskAdd(TrnTaskMgr* mgr, uint32_t kind, uint32_t key, TrnCoord coord) {
    ASSERTMSG(kind == TASK_BUILD || kind == TASK_PREDECIMATE || kind == TASK_LIGHT || kind == TASK_TEXTURE,
              "No valid case for switch variable 'taskType'");
    TrnTaskQueue* q = &mgr->queues[kind];
    const uint32_t index = Alloc(q);
    q->pool[index].key = key;
    q->pool[index].coord = coord;
    Append(q, index);
    ++mgr->total;
}

void TrnTaskAddDecimate(TrnTaskMgr* mgr, uint32_t kind, uint32_t key) {
    ASSERTMSG(kind == TASK_DECIMATE, "taskType == TASK_DECIMATE");
    TrnTaskQueue* q = &mgr->queues[TASK_DECIMATE];
    const uint32_t index = Alloc(q);
    q->pool[index].key = key;
    Append(q, index);
    ++mgr->total;
}

// The pointer leads into the pool vector, so an add to the same kind that grows the pool
// invalidates it.
TrnTask* TrnTaskFront(TrnTaskMgr* mgr, uint32_t kind) {
    ASSERT(kind < TASKS);
    TrnTaskQueue& q = mgr->queues[kind];
    return q.head == TRN_TASK_NIL ? nullptr : &q.pool[q.head];
}

void TrnTaskPop(TrnTaskMgr* mgr, uint32_t kind) {
    ASSERT(kind < TASKS);
    TrnTaskQueue* q = &mgr->queues[kind];
    if (!q->count)
        return;
    Free(q, UnlinkAfter(q, TRN_TASK_NIL));
    // Lowered before advancing, since TrnTaskChooseNext reads it to tell whether any work is left.
    --mgr->total;
    if (!HasWorkOfKey(*q, mgr->currentKey) && mgr->m_activeTask < TASKS)
        TrnTaskAdvance(mgr);
}

void TrnTaskRemoveAt(TrnTaskMgr* mgr, uint32_t kind, TrnCoord coord) {
    ASSERT(kind < TASKS);
    TrnTaskQueue* q = &mgr->queues[kind];
    uint32_t prev = TRN_TASK_NIL;
    uint32_t index = q->head;
    bool removed = false;
    while (index != TRN_TASK_NIL) {
        const TrnTask& task = q->pool[index];
        // Read before Free overwrites the link.
        const uint32_t next = task.next;
        if (task.coord.x == coord.x && task.coord.y == coord.y) {
            Free(q, UnlinkAfter(q, prev));
            --mgr->total;
            removed = true;
        } else {
            prev = index;
        }
        index = next;
    }
    if (removed && kind == mgr->m_activeTask && !HasWorkOfKey(*q, mgr->currentKey))
        TrnTaskAdvance(mgr);
}

uint32_t TrnTaskCurrentKey(TrnTaskMgr* mgr) {
    if (mgr->total && mgr->m_activeTask == TASK_NONE)
        TrnTaskChooseNext(mgr);
    return mgr->currentKey;
}

void TrnTaskChooseNext(TrnTaskMgr* mgr) {
    if (!mgr->total) {
        mgr->currentKey = 0;
        return;
    }
    uint32_t best = TASK_NONE, bestKey = 0xFFFFFFFF;
    for (uint32_t kind = 0; kind < TASKS; ++kind) {
        const TrnTaskQueue& q = mgr->queues[kind];
        // The strict comparison gives ties to the lower kind. Keys must stay below 0xFFFFFFFF, or
        // none beats the starting value.
        if (q.count && q.frontKey < bestKey) {
            best = kind;
            bestKey = q.frontKey;
        }
    }
    ASSERTMSG(best != TASK_NONE, "bestTask != TASK_NONE");
    mgr->m_activeTask = best;
    mgr->currentKey = bestKey;
}

void TrnTaskAdvance(TrnTaskMgr* mgr) {
    ASSERTMSG(mgr->m_activeTask < TASKS, "m_activeTask < TASKS");
    // Searches later kinds only. With kind 1 done at key 3, it stops at kind 2 if that front key
    // is 3; past kind 4 it reaches TASK_NONE and TrnTaskChooseNext decides afresh.
    do {
        ++mgr->m_activeTask;
    } while (mgr->m_activeTask < TASKS && !HasWorkOfKey(mgr->queues[mgr->m_activeTask], mgr->currentKey));
    ASSERTMSG(mgr->m_activeTask <= TASK_NONE, "m_activeTask <= TASK_NONE");
    if (mgr->m_activeTask == TASK_NONE)
        TrnTaskChooseNext(mgr);
}
