// The terrain's task queues: one queue per kind of chunk work (build,
// pre-decimation, decimation, light, texture), each fed from its own
// record pool, and the scheduler that says which kind runs next. Every
// record carries the generation (key) in which it was queued; the oldest
// generation runs first, and within one generation the kinds run in their
// numeric order. The per-frame update runs the front record of the active
// kind and pops it when its last step is done.
//
// Records are linked by index inside their pool, so queuing and finishing
// work allocates nothing once the pools have grown. Game thread only.
#pragma once

#include "Engine/Map/Terrain/TrnTables.h"

#include <cstdint>
#include <vector>

enum TrnTaskKind : uint32_t {
    TASK_BUILD = 0,
    TASK_PREDECIMATE = 1,
    TASK_DECIMATE = 2,
    TASK_LIGHT = 3,
    TASK_TEXTURE = 4,
    TASK_NONE = 5,
    TASKS = 5,
};

constexpr uint32_t TRN_TASK_NIL = 0xFFFFFFFF;

struct TrnTask {
    uint32_t key = 0;
    uint32_t next = TRN_TASK_NIL;  // the next record of the queue or of the free list
    TrnCoord coord = {};           // unused by decimation
    uint32_t phase = 0;
    uint32_t step = 0;
};

struct TrnTaskQueue {
    std::vector<TrnTask> pool;  // the kind's records, live and free
    uint32_t freeHead = TRN_TASK_NIL;
    uint32_t head = TRN_TASK_NIL, tail = TRN_TASK_NIL;
    uint32_t count = 0;
    uint32_t frontKey = 0;  // the key of the first record; 0 when empty
};

struct TrnTaskMgr {
    TrnTaskQueue queues[TASKS];
    uint32_t currentKey = 0;
    uint32_t m_activeTask = TASK_NONE;
    uint32_t total = 0;
};

void TrnTaskMgrInit(TrnTaskMgr* mgr);
// Drops every record and the pools.
void TrnTaskMgrDestroy(TrnTaskMgr* mgr);
// Queues a chunk task of a kind other than decimation.
void TrnTaskAdd(TrnTaskMgr* mgr, uint32_t kind, uint32_t key, TrnCoord coord);
// Queues a decimation task (it covers the update's lists, not one chunk).
void TrnTaskAddDecimate(TrnTaskMgr* mgr, uint32_t kind, uint32_t key);
// Unlinks and frees the kind's first record; moves on when the kind has no
// more work of the current key.
void TrnTaskPop(TrnTaskMgr* mgr, uint32_t kind);
// Cancels the kind's records of a chunk.
void TrnTaskRemoveAt(TrnTaskMgr* mgr, uint32_t kind, TrnCoord coord);
// The key being worked on, choosing the next kind when none is active; 0
// when nothing is queued.
uint32_t TrnTaskCurrentKey(TrnTaskMgr* mgr);
void TrnTaskChooseNext(TrnTaskMgr* mgr);
void TrnTaskAdvance(TrnTaskMgr* mgr);
// The kind's first record, or null.
TrnTask* TrnTaskFront(TrnTaskMgr* mgr, uint32_t kind);
inline uint32_t TrnTaskCount(const TrnTaskMgr& mgr) {
    return mgr.total;
}
