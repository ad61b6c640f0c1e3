// Handler lists with dispatch cursors, and the timer heap of a context.
#include "Engine/Event/EvtDispatch.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Mem.h"

#include <cmath>
#include <new>

namespace {

enum : uint32_t {
    NODE_HANDLER = 0,
    NODE_CURSOR = 1,
};

// Every timer call gets the same information record.
const EventInfo s_timerInfo = {0, EVENT_TIMER, sizeof(EventTimerData), nullptr, nullptr};

EvtHandlerNode* NodeAlloc(EventHandler handler, uint32_t priority) {
    void* memory = MEM_ALLOC(sizeof(EvtHandlerNode), 0);
    auto* node = new (memory) EvtHandlerNode;
    node->marker = NODE_HANDLER;
    node->handler = handler;
    node->priority = priority;
    return node;
}

// Callers do not unlink first: destroying the node's link is what takes it off its list, and the
// table's destructor loop relies on that to advance.
void NodeFree(EvtHandlerNode* node) {
    node->~EvtHandlerNode();
    MemFree(node);
}

void TimerFree(EvtTimer* timer) {
    timer->~EvtTimer();
    MemFree(timer);
}

}  // namespace

EvtHandlerTable::EvtHandlerTable() {
    for (TList<EvtHandlerNode>& list : lists)
        list.SetLinkOffset(LINK_OFFSET(EvtHandlerNode, link));
}

EvtHandlerTable::~EvtHandlerTable() {
    for (TList<EvtHandlerNode>& list : lists) {
        while (EvtHandlerNode* node = list.Head()) {
            // A cursor lives on the stack of a running dispatch and must not reach MemFree, so a
            // table may not be destroyed while it dispatches.
            ASSERTMSG(node->marker == NODE_HANDLER, "node");
            NodeFree(node);
        }
    }
}

void EvtHandlerAdd(EvtHandlerTable* table, uint32_t id, EventHandler handler, uint32_t priority) {
    ASSERTMSG(id < EVENTS, "id < EVENTS");
    ASSERTMSG(id != EVENT_TIMER, "id != EVENT_TIMER");
    ASSERTMSG(handler, "handler");
    TList<EvtHandlerNode>& list = table->lists[id];
    EvtHandlerNode* before = list.Head();
    // Skips cursors and handlers of equal or higher priority, so equals run in the order added: 3
    // added to 5, 3, 1 lands before the 1. During a dispatch, a handler placed behind the cursor
    // still runs in that dispatch.
    while (before && (before->marker != NODE_HANDLER || before->priority >= priority))
        before = list.Next(before);
    EvtHandlerNode* node = NodeAlloc(handler, priority);
    if (before)
        list.ListLink(node, LIST_LINK_BEFORE, before);
    else
        list.LinkTail(node);
}

void EvtHandlerRemove(EvtHandlerTable* table, uint32_t id, EventHandler handler) {
    ASSERTMSG(id < EVENTS, "id < EVENTS");
    ASSERTMSG(id != EVENT_TIMER, "id != EVENT_TIMER");
    ASSERTMSG(handler, "handler");
    TList<EvtHandlerNode>& list = table->lists[id];
    for (EvtHandlerNode* node = list.Head(); node; node = list.Next(node)) {
        // Removes one registration per call, the first match in list order; no match is a no-op.
        if (node->marker == NODE_HANDLER && node->handler == handler) {
            NodeFree(node);
            return;
        }
    }
}

void EvtDispatch(EvtHandlerTable* table, uint32_t mode, uint32_t id, uint32_t bytes, const void* data,
                 void* out) {
    ASSERTMSG(id < EVENTS, "id < arrsize(m_handler)");
    TList<EvtHandlerNode>& list = table->lists[id];
    EvtHandlerNode cursor;
    cursor.marker = NODE_CURSOR;
    cursor.handler = nullptr;
    cursor.priority = 0;
    list.LinkHead(&cursor);

    uint32_t handled = 0;
    const EventInfo info = {mode, id, bytes, &handled, out};
    for (;;) {
        EvtHandlerNode* node = list.Next(&cursor);
        // Another cursor belongs to a dispatch of this id further up the
        // stack: what lies behind it is that dispatch's to call.
        if (!node || node->marker != NODE_HANDLER)
            break;
        // The cursor moves past the node before the call, so the handler may free its own node and
        // the walk still has its place. If B in A, B, C dispatches the same id, the inner walk
        // calls A and B, then stops at this cursor.
        list.ListLink(&cursor, LIST_LINK_AFTER, node);
        node->handler(info, data);
        if (handled)
            break;
    }
    // The cursor is a local, so it must leave the list before returning, also after a handled
    // event.
    list.Unlink(&cursor);
}

EvtTimerHeap::EvtTimerHeap() : heap(LINK_OFFSET(EvtTimer, schedule)) {}

EvtTimerHeap::~EvtTimerHeap() {
    EvtTimersClear(this);
}

uint32_t EvtTimerDelayMs(float seconds) {
    const double ms = std::trunc(double(seconds) * 1000.0);
    if (!(ms > 0))  // negative and NaN: due at once
        return 0;
    // The cap keeps a due time within half the clock's range, where the signed comparison in
    // EvtTimersRun still sees it as ahead.
    return ms >= 0x7FFFFFFF ? 0x7FFFFFFF : uint32_t(ms);
}

void EvtTimerAdd(EvtTimerHeap* timers, uint32_t now, float seconds, EventTimerHandler handler,
                 uintptr_t param) {
    ASSERTMSG(handler, "handler");
    void* memory = MEM_ALLOC(sizeof(EvtTimer), 0);
    auto* timer = new (memory) EvtTimer;
    timer->handler = handler;
    timer->param = param;
    timer->startTime = now;
    timer->schedule.PriQLinkSetPriority(now + EvtTimerDelayMs(seconds));
    timers->heap.PriQAdd(timer);
}

void EvtTimerRemove(EvtTimerHeap* timers, EventTimerHandler handler, uintptr_t param) {
    for (unsigned i = 0; i < timers->heap.Count(); ++i) {
        EvtTimer* timer = timers->heap.At(i);
        // Only one timer goes per call; among duplicates it is the first in heap index order,
        // whatever their due times.
        if (timer->handler == handler && timer->param == param) {
            timers->heap.PriQRemoveAt(i);
            TimerFree(timer);
            return;
        }
    }
}

void EvtTimersRun(EvtTimerHeap* timers, uint32_t t) {
    while (EvtTimer* timer = timers->heap.Top()) {
        // The signed difference orders times across a clock wrap: due 5 at t = 0xFFFFFFFE gives 7,
        // so the timer waits.
        if (int32_t(timer->schedule.GetPriority() - t) > 0)
            break;
        timers->heap.PriQPop();
        EventTimerHandler handler = timer->handler;
        // Measured from when the timer was added to t, not to its due time: added at 1000 and run
        // at 1117, it reports 117 ms even if due at 1100.
        const uint32_t elapsed = t - timer->startTime;
        const EventTimerData data = {timer->param, float(elapsed) / 1000.0f, float(elapsed)};
        // The timer is off the heap and freed, its values copied, before the call, so the handler
        // can add or remove timers freely.
        TimerFree(timer);
        ASSERTMSG(handler, "handler");
        handler(s_timerInfo, data);
    }
}

void EvtTimersClear(EvtTimerHeap* timers) {
    while (EvtTimer* timer = timers->heap.PriQPop())
        TimerFree(timer);
}
