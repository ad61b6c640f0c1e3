/*
 * Checks the order in which handlers and timers run by registering small callbacks that append to
 * file-level traces and comparing those traces with the expected calls. Callbacks get no pointer
 * to the table or heap they run from, so the ones that change it reach it through s_table,
 * s_timers and s_now, which have to be set before the dispatch or run. DispatchTrace sets s_table
 * and clears the trace for the handler tests; the timer tests clear s_fired themselves, as it
 * would otherwise keep entries from an earlier test.
 */
#include "Engine/Event/EvtDispatch.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// Handlers are plain functions; they write into this trace.
std::vector<std::string> s_trace;
EvtHandlerTable* s_table;

void HandlerA(const EventInfo&, const void*) {
    s_trace.push_back("A");
}
void HandlerB(const EventInfo&, const void*) {
    s_trace.push_back("B");
}
void HandlerC(const EventInfo&, const void*) {
    s_trace.push_back("C");
}
// A nonzero value written through info.handled ends the dispatch, so the handlers behind this one
// are not called.
void HandlerStop(const EventInfo& info, const void*) {
    s_trace.push_back("stop");
    *info.handled = 1;
}
void HandlerRemovesItself(const EventInfo& info, const void*) {
    s_trace.push_back("self");
    EvtHandlerRemove(s_table, info.id, HandlerRemovesItself);
}
void HandlerNests(const EventInfo& info, const void*) {
    s_trace.push_back("nest");
    // Leaves the list before the same id is dispatched again, so the inner run cannot enter this
    // handler a second time.
    EvtHandlerRemove(s_table, info.id, HandlerNests);
    EvtDispatch(s_table, 0, info.id, 0, nullptr, nullptr);
    s_trace.push_back("/nest");
}
void HandlerAddsC(const EventInfo& info, const void*) {
    s_trace.push_back("addC");
    EvtHandlerAdd(s_table, info.id, HandlerC, 0);
}

std::vector<std::string> DispatchTrace(EvtHandlerTable* table, uint32_t id) {
    // Cleared once per outer dispatch, so the calls of a nested one land in the same trace.
    s_trace.clear();
    s_table = table;
    EvtDispatch(table, 0, id, 0, nullptr, nullptr);
    return s_trace;
}

using Trace = std::vector<std::string>;

TEST(EvtDispatch, PriorityThenOrderOfAdding) {
    EvtHandlerTable table;
    // C is added first but with priority 0, so A and B, both at 1, run ahead of it in the order
    // they were added.
    EvtHandlerAdd(&table, 5, HandlerC, 0);
    EvtHandlerAdd(&table, 5, HandlerA, 1);
    EvtHandlerAdd(&table, 5, HandlerB, 1);
    EXPECT_EQ(DispatchTrace(&table, 5), (Trace{"A", "B", "C"}));
    EXPECT_EQ(DispatchTrace(&table, 4), Trace{});
}

TEST(EvtDispatch, HandledStopsTheRest) {
    EvtHandlerTable table;
    EvtHandlerAdd(&table, 5, HandlerA, 2);
    EvtHandlerAdd(&table, 5, HandlerStop, 1);
    EvtHandlerAdd(&table, 5, HandlerB, 0);
    EXPECT_EQ(DispatchTrace(&table, 5), (Trace{"A", "stop"}));
}

TEST(EvtDispatch, RemovingOnlyTheFirstNodeOfAHandler) {
    EvtHandlerTable table;
    EvtHandlerAdd(&table, 5, HandlerA, 0);
    EvtHandlerAdd(&table, 5, HandlerB, 0);
    EvtHandlerAdd(&table, 5, HandlerA, 0);
    // A, B, A loses its front node and leaves B, A; taking the last one instead would leave A, B,
    // and taking both only B.
    EvtHandlerRemove(&table, 5, HandlerA);
    EvtHandlerRemove(&table, 5, HandlerC);  // not there: nothing happens
    EXPECT_EQ(DispatchTrace(&table, 5), (Trace{"B", "A"}));
}

TEST(EvtDispatch, HandlersMayChangeTheListWhileItRuns) {
    EvtHandlerTable table;
    EvtHandlerAdd(&table, 5, HandlerRemovesItself, 2);
    EvtHandlerAdd(&table, 5, HandlerAddsC, 1);
    EvtHandlerAdd(&table, 5, HandlerB, 1);
    // C lands behind B (lower priority) and still runs in this dispatch.
    EXPECT_EQ(DispatchTrace(&table, 5), (Trace{"self", "addC", "B", "C"}));
    // The C added by the first run is still listed and HandlerAddsC adds another, so C now runs
    // twice; HandlerRemovesItself is gone.
    EXPECT_EQ(DispatchTrace(&table, 5), (Trace{"addC", "B", "C", "C"}));
}

TEST(EvtDispatch, ANestedDispatchCallsOnlyTheHandlersAheadOfTheOuterOne) {
    EvtHandlerTable table;
    EvtHandlerAdd(&table, 5, HandlerA, 3);
    EvtHandlerAdd(&table, 5, HandlerNests, 2);
    EvtHandlerAdd(&table, 5, HandlerB, 1);
    // The inner dispatch sees A (ahead of the outer cursor) but not B.
    EXPECT_EQ(DispatchTrace(&table, 5), (Trace{"A", "nest", "A", "/nest", "B"}));
}

TEST(EvtDispatch, HandlerGetsItsEventInformation) {
    EvtHandlerTable table;
    // The lambda must capture nothing to pass as a plain function pointer, so what it sees goes
    // into statics.
    static EventInfo s_seen;
    static const void* s_data;
    EvtHandlerAdd(
        &table, 2,
        [](const EventInfo& info, const void* data) {
            s_seen = info;
            s_data = data;
        },
        0);
    uint32_t payload = 17;
    int out = 0;
    EvtDispatch(&table, EVENT_MODE_LIVE, 2, 4, &payload, &out);
    EXPECT_EQ(s_seen.mode, uint32_t(EVENT_MODE_LIVE));
    EXPECT_EQ(s_seen.id, 2u);
    EXPECT_EQ(s_seen.bytes, 4u);
    EXPECT_EQ(s_seen.out, &out);
    // The handler gets the caller's own pointer, not the address of a copy.
    EXPECT_EQ(s_data, &payload);
}

TEST(EvtDispatchDeathTest, TimerIdAndIdsOutOfRangeTakeNoHandlers) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EvtHandlerTable table;
    EXPECT_DEATH(EvtHandlerAdd(&table, EVENT_TIMER, HandlerA, 0), "id != EVENT_TIMER");
    // EVENTS itself is the smallest id out of range.
    EXPECT_DEATH(EvtHandlerAdd(&table, EVENTS, HandlerA, 0), "id < EVENTS");
}

// Timers ----------------------------------------------------------------------

struct Fired {
    uintptr_t param;
    float seconds;
    float ms;
};
std::vector<Fired> s_fired;
EvtTimerHeap* s_timers;
uint32_t s_now;

void TimerRecord(const EventInfo& info, const EventTimerData& data) {
    // Timer callbacks arrive under EVENT_TIMER, the one id below EVENTS that EvtHandlerAdd is
    // shown to refuse.
    EXPECT_EQ(info.id, uint32_t(EVENT_TIMER));
    s_fired.push_back({data.param, data.elapsedSeconds, data.elapsedMs});
}

// A chain that ends itself: 1 adds 2, 2 adds 3, and 3 adds nothing, so the run comes to an end.
void TimerAddsAnother(const EventInfo& info, const EventTimerData& data) {
    TimerRecord(info, data);
    if (data.param < 3)
        EvtTimerAdd(s_timers, s_now, 0.0f, TimerAddsAnother, data.param + 1);
}

TEST(EvtTimer, DelayIsTruncatedToWholeMilliseconds) {
    struct Case {
        float seconds;
        uint32_t ms;
    };
    // Fractions are cut, not rounded, so 1.5 ms gives 1. Negative and NaN delays become 0, and
    // delays too long to fit are capped at 0x7FFFFFFF.
    const Case kCases[] = {
        {0.0015f, 1},
        {0.001f, 1},
        {0.0f, 0},
        {2.5f, 2500},
        {-1.0f, 0},
        {1e12f, 0x7FFFFFFF},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 0x7FFFFFFF},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(EvtTimerDelayMs(c.seconds), c.ms) << c.seconds;
}

TEST(EvtTimer, FiresWhenGameTimeReachesItsDueTime) {
    EvtTimerHeap timers;
    s_fired.clear();
    const uint32_t start = 0xFFFFFFF0;  // across the wrap of the clock
    EvtTimerAdd(&timers, start, 0.0015f, TimerRecord, 1);
    // Due at 0xFFFFFFF0 + 50, which wraps to 0x22. A plain unsigned comparison would take that for
    // long past and fire the timer in the first run.
    EvtTimerAdd(&timers, start, 0.050f, TimerRecord, 2);
    EvtTimersRun(&timers, start);
    EXPECT_TRUE(s_fired.empty());
    EvtTimersRun(&timers, start + 1);
    ASSERT_EQ(s_fired.size(), 1u);
    EXPECT_EQ(s_fired[0].param, 1u);
    EXPECT_FLOAT_EQ(s_fired[0].ms, 1.0f);
    EvtTimersRun(&timers, start + 70);  // late: elapsed counts from the add
    ASSERT_EQ(s_fired.size(), 2u);
    EXPECT_EQ(s_fired[1].param, 2u);
    EXPECT_FLOAT_EQ(s_fired[1].ms, 70.0f);
    EXPECT_FLOAT_EQ(s_fired[1].seconds, 0.07f);
}

TEST(EvtTimer, EarliestFirstAndRemovedTimersNeverFire) {
    EvtTimerHeap timers;
    s_fired.clear();
    EvtTimerAdd(&timers, 100, 0.3f, TimerRecord, 3);
    EvtTimerAdd(&timers, 100, 0.1f, TimerRecord, 1);
    EvtTimerAdd(&timers, 100, 0.2f, TimerRecord, 2);
    EvtTimerAdd(&timers, 100, 0.2f, TimerRecord, 4);
    // The param tells timers with the same callback apart: 4 goes, while 2, due at the same
    // moment, stays.
    EvtTimerRemove(&timers, TimerRecord, 4);
    EvtTimerRemove(&timers, TimerRecord, 99);  // not there
    EvtTimersRun(&timers, 1000);
    ASSERT_EQ(s_fired.size(), 3u);
    EXPECT_EQ(s_fired[0].param, 1u);
    EXPECT_EQ(s_fired[1].param, 2u);
    EXPECT_EQ(s_fired[2].param, 3u);
}

TEST(EvtTimer, AZeroDelayTimerAddedByAHandlerRunsInTheSameLoop) {
    EvtTimerHeap timers;
    s_fired.clear();
    s_timers = &timers;
    // New timers are added at this time, so it must not lie past the time given to EvtTimersRun,
    // or they would not be due in that run.
    s_now = 500;
    EvtTimerAdd(&timers, 490, 0.01f, TimerAddsAnother, 1);
    EvtTimersRun(&timers, 500);
    ASSERT_EQ(s_fired.size(), 3u);
    EXPECT_EQ(s_fired[2].param, 3u);
    EXPECT_EQ(timers.heap.Count(), 0u);
}

TEST(EvtTimer, ClearingFreesWithoutCalling) {
    EvtTimerHeap timers;
    s_fired.clear();
    // Zero delay makes the timer due at once, so only the clear can explain that nothing fires.
    EvtTimerAdd(&timers, 0, 0.0f, TimerRecord, 1);
    EvtTimersClear(&timers);
    EvtTimersRun(&timers, 10);
    EXPECT_TRUE(s_fired.empty());
}

}  // namespace
