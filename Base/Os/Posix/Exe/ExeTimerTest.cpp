/*
 * Drives the timer API against the real timer thread and real time. Callbacks record their runs in
 * shared variables, and the tests poll those with generous limits, so a slow machine delays a test
 * instead of failing it. The cases cover due order across tick wraps, re-arming from the return
 * value, arming and disarming, negative delays and deletion during a callback. Each test deletes
 * its timers, because they share one process and one timer queue.
 */
#include "Base/Os/Timer.h"

#include "Base/Os/Posix/Exe/ExeTick.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

namespace {

// Guards the two vectors below, which the timer thread fills while the test thread reads their
// size.
std::mutex s_mutex;
std::vector<uintptr_t> s_order;
std::vector<bool> s_contextRight;
PropContext* s_contexts[5];

uint32_t RecordOnce(uintptr_t param) {
    std::lock_guard<std::mutex> lock(s_mutex);
    s_order.push_back(param);
    // The parameter doubles as the index of the context this timer was created with.
    s_contextRight.push_back(PropContextGet() == s_contexts[param]);
    return EXE_TIMER_UNARMED;
}

// Gives up silently after 20000 sleeps; the caller's comparison then fails on the short list.
void WaitFor(size_t count) {
    for (int i = 0; i < 20000; ++i) {
        {
            std::lock_guard<std::mutex> lock(s_mutex);
            if (s_order.size() >= count)
                return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Due times straddle the tick's wrap past 0 when the offset puts "now" just
// below 2^32, so ordering must go by signed difference.
class ExeTimerOrder : public testing::TestWithParam<uint32_t> {};

TEST_P(ExeTimerOrder, FireInDueOrderWithTheirOwnPropertyContext) {
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        s_order.clear();
        s_contextRight.clear();
    }
    for (PropContext*& context : s_contexts)
        context = PropContextCreate(PROP_CREATE_NO_CONSTRUCTORS);
    // The tick stands still until every timer exists: however slowly a
    // loaded machine creates them, each is due exactly its delay after the
    // same tick, and none is due before the last one is armed.
    ExeTickHold(GetParam());
    // Deliberately out of order: sorted by delay, 60, 120, 180, 240 and 300 belong to indices 1,
    // 3, 2, 0 and 4, the order expected below.
    const uint32_t delays[5] = {240, 60, 180, 120, 300};
    ExeTimer* timers[5];
    for (uintptr_t i = 0; i < 5; ++i)
        ExeTimerCreate(&timers[i], RecordOnce, delays[i], i, s_contexts[i]);
    ExeTickRelease();
    WaitFor(5);
    // Waiting here ensures no callback is still using a context when the contexts are destroyed.
    for (ExeTimer* timer : timers)
        ExeTimerDelete(timer, true);
    for (PropContext* context : s_contexts)
        PropContextDestroy(context);
    g_exeTickOffset.store(0);  // as it was before the hold

    std::lock_guard<std::mutex> lock(s_mutex);
    EXPECT_EQ(s_order, (std::vector<uintptr_t>{1, 3, 2, 0, 4}));
    EXPECT_EQ(s_contextRight, std::vector<bool>(5, true));
}

// One plain start and two just below a boundary. From 0xFFFFFFFF - 50 a delay of 60 is due at tick
// 9, past the wrap; from 0x7FFFFFFF - 50 it is due at 0x80000009, past the sign change.
INSTANTIATE_TEST_SUITE_P(Ticks, ExeTimerOrder, testing::Values(1000u, 0xFFFFFFFFu - 50, 0x7FFFFFFFu - 50));

std::atomic<unsigned> s_runs;

uint32_t RunAgainAtOnce(uintptr_t limit) {
    // fetch_add returns the old count, so the 1000th run computes 1000 < 1000, which is false, and
    // leaves the timer unarmed: exactly 1000 runs.
    return s_runs.fetch_add(1) + 1 < limit ? 0 : EXE_TIMER_UNARMED;
}

TEST(ExeTimer, ReturningZeroRunsAgainAtOnce) {
    s_runs.store(0);
    ExeTimer* timer;
    ExeTimerCreate(&timer, RunAgainAtOnce, 0, 1000, nullptr);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (s_runs.load() < 1000 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(s_runs.load(), 1000u);
    ExeTimerDelete(timer, true);
}

uint32_t CountRun(uintptr_t) {
    s_runs.fetch_add(1);
    return EXE_TIMER_UNARMED;
}

TEST(ExeTimer, UnarmedTimerRunsOnlyOnceSet) {
    s_runs.store(0);
    ExeTimer* timer;
    ExeTimerCreate(&timer, CountRun, EXE_TIMER_UNARMED, 0, nullptr);
    // Long enough for a timer armed by mistake with no delay to show itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(s_runs.load(), 0u);
    ExeTimerSet(timer, 0, 0);
    for (int i = 0; i < 20000 && !s_runs.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(s_runs.load(), 1u);
    ExeTimerDelete(timer, true);
}

TEST(ExeTimer, OnlyEarlierKeepsAnEarlierDueTimeAndTheArming) {
    s_runs.store(0);
    ExeTimer* timer;
    ExeTimerCreate(&timer, CountRun, 40, 0, nullptr);
    ExeTimerSet(timer, 100000, EXE_TIMER_ONLY_EARLIER);             // later: ignored
    ExeTimerSet(timer, EXE_TIMER_UNARMED, EXE_TIMER_ONLY_EARLIER);  // stays armed
    // Had the later time replaced the 40 ms one, the run would come only after 100 seconds, well
    // beyond this loop.
    for (int i = 0; i < 20000 && !s_runs.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(s_runs.load(), 1u);

    // Far enough ahead that a preempted test cannot see it run before the
    // disarming call.
    ExeTimerSet(timer, 300, 0);
    ExeTimerSet(timer, EXE_TIMER_UNARMED, 0);  // disarms
    // Outlasts the 300 ms delay, so a timer that was still armed would have raised the count to 2.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(s_runs.load(), 1u);
    ExeTimerDelete(timer, true);
}

TEST(ExeTimer, NegativeDelayBecomesTwoMinutes) {
    s_runs.store(0);
    ExeTimer* timer;
    ExeTimerCreate(&timer, CountRun, uint32_t(-5), 0, nullptr);
    // Shows only that the timer does not fire at once, as it would if the negative delay put its
    // due time in the past.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(s_runs.load(), 0u);
    ExeTimerDelete(timer, true);
}

std::atomic<bool> s_inCallback, s_callbackDone;

uint32_t SlowCallback(uintptr_t) {
    s_inCallback.store(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    s_callbackDone.store(true);
    s_runs.fetch_add(1);
    // Asks for another run on purpose: the timer thread re-arms the timer but handles the queued
    // deletion before it looks for due timers.
    return 0;  // would run again at once
}

TEST(ExeTimer, DeleteWithWaitReturnsAfterTheRunningCallback) {
    s_runs.store(0);
    ExeTimer* timer;
    ExeTimerCreate(&timer, SlowCallback, 0, 0, nullptr);
    // Makes sure the deletion meets a callback in progress, which is the case under test.
    while (!s_inCallback.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ExeTimerDelete(timer, true);
    EXPECT_TRUE(s_callbackDone.load());
    unsigned runs = s_runs.load();
    // Longer than the callback's 50 ms sleep, so a further run would have finished and changed the
    // count.
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    EXPECT_EQ(s_runs.load(), runs);
}

TEST(ExeTimerDeathTest, DeletingTwiceIsAnAssertion) {
    // This style runs the statement in a freshly started copy of the test program, which suits a
    // process that may already have a timer thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ExeTimer* timer;
            ExeTimerCreate(&timer, CountRun, EXE_TIMER_UNARMED, 0, nullptr);
            ExeTimerDelete(timer, false);
            ExeTimerDelete(timer, false);
        },
        testing::ExitedWithCode(1), "deleteLink");
}

}  // namespace
