// The dispatcher and the event timers of one context. Each event id has a
// list of handlers in descending priority; a dispatch walks it with a cursor
// node that stands behind the handler being called, so handlers may add and
// remove handlers (themselves included) while it runs. Timers are one-shot
// callbacks in a heap ordered by their due game time.
#pragma once

#include "Engine/Event/Event.h"

#include "Base/Rtl/TList.h"
#include "Base/Rtl/TPriQ.h"

#include <cstdint>

struct EvtHandlerNode {
    TLink<EvtHandlerNode> link;
    uint32_t marker;  // 0 a handler, 1 the cursor of a dispatch in progress
    EventHandler handler;
    uint32_t priority;
};

struct EvtHandlerTable {
    EvtHandlerTable();
    ~EvtHandlerTable();  // frees every handler node
    EvtHandlerTable(const EvtHandlerTable&) = delete;
    EvtHandlerTable& operator=(const EvtHandlerTable&) = delete;

    TList<EvtHandlerNode> lists[EVENTS];
};

void EvtHandlerAdd(EvtHandlerTable* table, uint32_t id, EventHandler handler, uint32_t priority);
void EvtHandlerRemove(EvtHandlerTable* table, uint32_t id, EventHandler handler);
// Calls the handlers of the id in order until one sets the handled flag.
void EvtDispatch(EvtHandlerTable* table, uint32_t mode, uint32_t id, uint32_t bytes, const void* data,
                 void* out);

struct EvtTimer {
    TPriQLink schedule;  // priority: due game time
    EventTimerHandler handler;
    uintptr_t param;
    uint32_t startTime;
};

struct EvtTimerHeap {
    EvtTimerHeap();
    ~EvtTimerHeap();  // frees every timer without calling it
    EvtTimerHeap(const EvtTimerHeap&) = delete;
    EvtTimerHeap& operator=(const EvtTimerHeap&) = delete;

    TPriQ<EvtTimer> heap;
};

// Adds a timer due at now + seconds (truncated to whole milliseconds).
void EvtTimerAdd(EvtTimerHeap* timers, uint32_t now, float seconds, EventTimerHandler handler,
                 uintptr_t param);
void EvtTimerRemove(EvtTimerHeap* timers, EventTimerHandler handler, uintptr_t param);
// Runs every timer due at game time t, including timers that the handlers
// add and that are due by then.
void EvtTimersRun(EvtTimerHeap* timers, uint32_t t);
void EvtTimersClear(EvtTimerHeap* timers);
// Milliseconds of a timer delay: truncated, negative delays due at once, and
// values out of the clock's range held at its end.
uint32_t EvtTimerDelayMs(float seconds);
