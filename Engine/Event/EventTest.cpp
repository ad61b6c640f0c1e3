// The live context end to end: the test thread plays the main thread (it
// creates the context and blocks in IoRun) and an I/O worker becomes the game
// thread.
#include "Engine/Event/Event.h"
#include "Engine/Event/EvtContext.h"

#include "Base/Os/ExeTime.h"
#include "Base/Os/Io.h"
#include "Base/Rtl/Prop.h"
#include "Base/Rtl/Time.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// What the sink and the handlers saw, in order. Written on the game thread,
// read by the test after IoRun returned.
std::vector<std::string> s_trace;
std::vector<uint32_t> s_tickElapsed;
std::vector<uint32_t> s_modes;

void Fresh() {
    EvtResetQuitForTests();
    EventSetRate(0);
    s_trace.clear();
    s_tickElapsed.clear();
    s_modes.clear();
}

void TraceSink(EventContext*, uint32_t id, uint32_t bytes, const void* data, bool live) {
    s_trace.push_back(std::to_string(id));
    s_modes.push_back(live);
    if (id == EVENT_TICK && bytes == 4) {
        uint32_t elapsed;
        memcpy(&elapsed, data, 4);
        s_tickElapsed.push_back(elapsed);
    }
}

// Run order ---------------------------------------------------------------------

unsigned s_ticks;

void OrderTimer(const EventInfo&, const EventTimerData&) {
    s_trace.push_back("timer");
}

void OrderTick(const EventInfo& info, const void*) {
    EXPECT_EQ(info.mode, uint32_t(EVENT_MODE_LIVE));
    if (++s_ticks == 1) {
        // Due at this frame's game time: runs before this frame's render step.
        EventAddTimer(0.0f, OrderTimer, 0);
    }
    if (s_ticks == 3) {
        EventContext* context = EventContextGetActive();
        static uint8_t big[EVENT_POST_MAX_BYTES + 1];
        EXPECT_FALSE(EventPost(context, 0, 9, big, sizeof(big)));  // does not fit a record
        EventContextEnd();
        EXPECT_FALSE(EventPost(context, 0, 9, "late", 4));  // the queue closed with the quit
    }
}

void OrderRender(const EventInfo& info, const void*) {
    auto* result = static_cast<EventFrameResult*>(info.out);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->maxWaitMs, EVENT_MAX_ELAPSED_MS);
    result->result0 = 7;
    result->result1 = s_ticks;
}

void OrderMessage(const EventInfo& info, const void* data) {
    EventMsgHdr hdr;
    ASSERT_GE(info.bytes, sizeof(hdr));
    memcpy(&hdr, data, sizeof(hdr));
    EXPECT_EQ(info.bytes, sizeof(hdr) + hdr.bytes);
    s_trace.push_back("msg" + std::to_string(hdr.code));
}

void OrderStart(const EventInfo& info, const void*) {
    EXPECT_EQ(info.mode, uint32_t(EVENT_MODE_LIVE));
    EvtContextSetSink(EventContextGetActive(), TraceSink);
    s_trace.push_back("start");
    s_ticks = 0;
    EventAddHandler(EVENT_TICK, OrderTick, 1);
    EventAddHandler(EVENT_RENDER, OrderRender, 0);
    EventAddHandler(EVENT_APP_MSG, OrderMessage, 0);
    // Posted during the start event: delivered with the queued events of
    // the next run, after its frame tick.
    EventPost(EventContextGetActive(), 0, 5, "x", 1);
}

TEST(EventContext, OneRunDeliversInItsFixedOrder) {
    Fresh();
    ASSERT_NE(EventContextCreateLive(OrderStart, nullptr, 0), nullptr);
    IoRun();
    const std::vector<std::string> expected = {
        "start",                                    // first run: the start event only
        "1",     "36", "msg5", "timer", "2", "47",  // a started run
        "1",     "2",  "47",                        //
        "1",     "6",                               // the tick ended the context
    };
    EXPECT_EQ(s_trace, expected);
    EXPECT_EQ(EvtGetContextCount(), 0u);
    for (uint32_t live : s_modes)
        EXPECT_TRUE(live);
}

// A property context made and destroyed outside any run (as fixtures do) is
// the last event context to end, and its end signals an exit no run takes.
// The next run still waits for its own context to end.
TEST(EventContext, AContextEndedOutsideARunDoesNotEndTheNextRun) {
    PropContext* previous = PropContextGet();
    PropContext* fixture = PropContextCreate(0);
    ASSERT_NE(fixture, nullptr);
    PropContextDestroy(fixture);
    PropContextSet(previous);
    Fresh();
    ASSERT_NE(EventContextCreateLive(OrderStart, nullptr, 0), nullptr);
    IoRun();
    EXPECT_EQ(EvtGetContextCount(), 0u);
    ASSERT_FALSE(s_trace.empty());
    EXPECT_EQ(s_trace.back(), "6");
}

// The start event ------------------------------------------------------------------

struct StartSeen {
    EventStartHdr hdr;
    std::string data;
    uint32_t clock;
    bool firstEvent;
    bool onWorker;
};
StartSeen s_start;
std::thread::id s_mainThread;

void StartCheck(const EventInfo& info, const void* data) {
    memcpy(&s_start.hdr, data, sizeof(EventStartHdr));
    s_start.data.assign(static_cast<const char*>(data) + sizeof(EventStartHdr),
                        info.bytes - sizeof(EventStartHdr));
    s_start.clock = TimeGetMs();
    s_start.firstEvent = s_trace.empty();
    s_start.onWorker = std::this_thread::get_id() != s_mainThread;
    EventContextEnd();
}

TEST(EventContext, StartEventComesFirstWithTheStartDataAndStartsTheClock) {
    Fresh();
    s_mainThread = std::this_thread::get_id();
    const char startData[] = "start block";
    const uint64_t before = ExeTimeGetFileTime();
    EventContext* context = EventContextCreateLive(StartCheck, startData, sizeof(startData));
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(PropContextGet(), nullptr);  // the main thread's own context is untouched
    IoRun();
    EXPECT_TRUE(s_start.firstEvent);
    EXPECT_TRUE(s_start.onWorker);
    EXPECT_EQ(s_start.data, std::string(startData, sizeof(startData)));
    EXPECT_GE(s_start.hdr.realTime, before);
    EXPECT_LE(s_start.hdr.realTime, ExeTimeGetFileTime());
    EXPECT_EQ(s_start.hdr.reserved, 0u);
    // Game code in the start event reads the context's clock.
    EXPECT_EQ(s_start.clock, s_start.hdr.contextMs);
}

// Posts from several threads ---------------------------------------------------------

constexpr unsigned kPosters = 4, kPostsEach = 2000;
std::vector<uint32_t> s_received[kPosters];
unsigned s_receivedTotal;

void CountMessage(const EventInfo& info, const void* data) {
    EventMsgHdr hdr;
    memcpy(&hdr, data, sizeof(hdr));
    uint32_t words[3];
    ASSERT_EQ(hdr.bytes, sizeof(words));
    ASSERT_EQ(info.bytes, sizeof(hdr) + sizeof(words));
    memcpy(words, static_cast<const uint8_t*>(data) + sizeof(hdr), sizeof(words));
    ASSERT_LT(hdr.target, kPosters);
    EXPECT_EQ(hdr.code, 100 + hdr.target);
    EXPECT_EQ(words[0], hdr.target);
    EXPECT_EQ(words[2], words[1] ^ 0xA5A5A5A5u);
    s_received[hdr.target].push_back(words[1]);
    if (++s_receivedTotal == kPosters * kPostsEach)
        EventContextEnd();
}

void CountStart(const EventInfo&, const void*) {
    EventAddHandler(EVENT_APP_MSG, CountMessage, 0);
    EventSetRate(200);
}

TEST(EventContext, PostsFromFourThreadsArriveWholeAndInOrderPerThread) {
    Fresh();
    s_receivedTotal = 0;
    for (auto& received : s_received)
        received.clear();
    EventContext* context = EventContextCreateLive(CountStart, nullptr, 0);
    ASSERT_NE(context, nullptr);
    std::vector<std::thread> posters;
    for (uint32_t t = 0; t < kPosters; ++t) {
        posters.emplace_back([context, t] {
            for (uint32_t i = 0; i < kPostsEach; ++i) {
                const uint32_t words[3] = {t, i, i ^ 0xA5A5A5A5u};
                ASSERT_TRUE(EventPost(context, t, 100 + t, words, sizeof(words)));
                if (i % 256 == 0)
                    std::this_thread::yield();
            }
        });
    }
    IoRun();
    for (std::thread& poster : posters)
        poster.join();
    for (uint32_t t = 0; t < kPosters; ++t) {
        ASSERT_EQ(s_received[t].size(), kPostsEach);
        for (uint32_t i = 0; i < kPostsEach; ++i)
            ASSERT_EQ(s_received[t][i], i);
    }
}

// Timers on game time -----------------------------------------------------------------

struct TimerSeen {
    uint32_t startMs;
    uint32_t tickSum;
    uint32_t lastElapsed;
    uint32_t clockAtFire;
    uint32_t tickSumAtFire;
    uint32_t lastElapsedAtFire;
    float elapsedMs;
    bool fired;
};
TimerSeen s_timer;

void TimerTick(const EventInfo&, const void* data) {
    memcpy(&s_timer.lastElapsed, data, 4);
    s_timer.tickSum += s_timer.lastElapsed;
}

void TimerFired(const EventInfo&, const EventTimerData& data) {
    s_timer.fired = true;
    s_timer.clockAtFire = TimeGetMs();
    s_timer.tickSumAtFire = s_timer.tickSum;
    s_timer.lastElapsedAtFire = s_timer.lastElapsed;
    s_timer.elapsedMs = data.elapsedMs;
    EXPECT_EQ(data.param, 42u);
    EventContextEnd();
}

void TimerStart(const EventInfo&, const void*) {
    s_timer = {};
    s_timer.startMs = TimeGetMs();
    EventAddHandler(EVENT_TICK, TimerTick, 0);
    EventAddTimer(0.1f, TimerFired, 42);
    EventAddTimer(0.05f, TimerFired, 43);
    EventRemoveTimer(TimerFired, 43);
    EventSetRate(100);
}

TEST(EventContext, TimersFireOnTheContextsGameTime) {
    Fresh();
    ASSERT_NE(EventContextCreateLive(TimerStart, nullptr, 0), nullptr);
    IoRun();
    ASSERT_TRUE(s_timer.fired);
    // The clock moves only by the frame ticks...
    EXPECT_EQ(s_timer.clockAtFire, s_timer.startMs + s_timer.tickSumAtFire);
    // ...and the timer fired in the first frame that reached its due time.
    EXPECT_GE(s_timer.tickSumAtFire, 100u);
    EXPECT_LT(s_timer.tickSumAtFire - s_timer.lastElapsedAtFire, 100u);
    EXPECT_FLOAT_EQ(s_timer.elapsedMs, float(s_timer.tickSumAtFire));
}

// Quitting ----------------------------------------------------------------------------

std::atomic<bool> s_running;
std::atomic<unsigned> s_quitSeen;
std::atomic<unsigned> s_endCallbacks;

void QuitHandler(const EventInfo&, const void*) {
    ++s_quitSeen;
}

void QuitStart(const EventInfo&, const void*) {
    EventAddHandler(EVENT_QUIT, QuitHandler, 0);
    EventSetEndCallback([] { ++s_endCallbacks; });
    EventSetRate(60);
    s_running.store(true);
}

TEST(EventContext, QuitFromAnotherThreadEndsTheContextAndIoRun) {
    Fresh();
    s_running = false;
    s_quitSeen = 0;
    s_endCallbacks = 0;
    ASSERT_NE(EventContextCreateLive(QuitStart, nullptr, 0), nullptr);
    std::thread quitter([] {
        while (!s_running.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EventQuit();
    });
    IoRun();
    quitter.join();
    EXPECT_EQ(s_quitSeen.load(), 1u);
    EXPECT_EQ(s_endCallbacks.load(), 1u);
    EXPECT_EQ(EvtGetContextCount(), 0u);
    // Once quitting, the program starts no new context.
    EXPECT_EQ(EventContextCreateLive(QuitStart, nullptr, 0), nullptr);
    IoRun();  // released by the refused context's exit
    EXPECT_EQ(EvtGetContextCount(), 0u);
}

TEST(EventContext, QuitWithoutAnyContextReleasesIoRunAtOnce) {
    Fresh();
    auto idle = [](uint32_t, uint32_t) { return IO_POLL_NO_WISH; };
    IoAddPollCallback(idle);  // makes sure the layer runs
    IoRemovePollCallback(idle);
    EventQuit();
    IoRun();
    SUCCEED();
}

// Other workers -------------------------------------------------------------------------

std::atomic<uint32_t> s_boundWorker;

void BoundStart(const EventInfo&, const void*) {
    s_boundWorker.store(EventContextGetActive()->boundWorker);
    EventSetRate(60);
}

TEST(EventContext, AnotherWorkerFindingTheLiveContextBacksOff) {
    Fresh();
    s_boundWorker = 0;
    ASSERT_NE(EventContextCreateLive(BoundStart, nullptr, 0), nullptr);
    std::thread checker([] {
        while (!s_boundWorker.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Between frames the context waits in the heap, bound to the game
        // thread; a pump call from any other worker backs off 1 to 16 ms.
        uint32_t answer = 0;
        for (int tries = 0; tries < 200 && !(answer >= 1 && answer <= 16); ++tries) {
            answer = EventPump(ExeTimeGetMs(), s_boundWorker.load() + 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_GE(answer, 1u);
        EXPECT_LE(answer, 16u);
        EventQuit();
    });
    IoRun();
    checker.join();
}

// Elapsed time ----------------------------------------------------------------------------

void NoteStart(const EventInfo&, const void*) {
    EvtContextSetSink(EventContextGetActive(), TraceSink);
}

TEST(EventContext, ElapsedTimeIsClampedToTenMinutesAndNeverNegative) {
    Fresh();
    EventContext* context = EventContextCreateLive(NoteStart, nullptr, 0);
    ASSERT_NE(context, nullptr);
    {
        // Run it by hand on this thread instead of a worker.
        EvtGlobal& global = EvtGetGlobal();
        CCritSectLock lock(&global.lock);
        global.heap.PriQRemove(context);
    }
    const uint32_t t0 = context->time;
    ASSERT_TRUE(EventContextRun(context, t0));      // the start event
    ASSERT_TRUE(EventContextRun(context, t0 - 5));  // the clock stepped back
    ASSERT_TRUE(EventContextRun(context, t0 + 700000));
    ASSERT_TRUE(EventContextRun(context, t0 + 700016));
    EXPECT_EQ(s_tickElapsed, (std::vector<uint32_t>{0, 600000, 16}));
    PropContextSet(context->prop);
    EXPECT_EQ(TimeGetMs(), t0 + 600016);
    PropContextSet(nullptr);
    EventQuit();
    EXPECT_FALSE(EventContextRun(context, t0 + 700032));
    EXPECT_EQ(EvtGetContextCount(), 0u);
    IoRun();  // consumes the exit signal of the last context
}

// Pacing ---------------------------------------------------------------------------------

// Reports the frame spacing and the CPU the process uses meanwhile; fails only
// on gross errors, since a loaded machine can delay any frame. The benchmark
// EventPumpBench holds the exact figures.
constexpr unsigned kPacedFrames = 90;
std::vector<uint64_t> s_frameTicks;

void PacedTick(const EventInfo&, const void*) {
    s_frameTicks.push_back(OsGetTicks());
    if (s_frameTicks.size() == kPacedFrames)
        EventContextEnd();
}

void PacedStart(const EventInfo&, const void*) {
    s_frameTicks.reserve(kPacedFrames);
    EventAddHandler(EVENT_TICK, PacedTick, 0);
    EventSetRate(60);
}

double CpuSeconds() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

TEST(EventContext, SixtyFramesPerSecondAreEvenlySpacedWithoutBusyWaiting) {
    Fresh();
    s_frameTicks.clear();
    ASSERT_NE(EventContextCreateLive(PacedStart, nullptr, 0), nullptr);
    const double cpuBefore = CpuSeconds();
    const uint64_t wallBefore = OsGetTicks();
    IoRun();
    const double wall = double(OsGetTicks() - wallBefore) / double(OsGetTicksFrequency());
    const double cpuShare = (CpuSeconds() - cpuBefore) / wall;
    ASSERT_EQ(s_frameTicks.size(), kPacedFrames);
    std::vector<double> intervals;
    for (size_t i = 1; i < s_frameTicks.size(); ++i)
        intervals.push_back(double(s_frameTicks[i] - s_frameTicks[i - 1]) * 1000.0 /
                            double(OsGetTicksFrequency()));
    std::sort(intervals.begin(), intervals.end());
    const double median = intervals[intervals.size() / 2];
    printf("pacing at 60 Hz: median frame interval %.3f ms (target 16.667), process CPU %.1f%% of one core\n",
           median, cpuShare * 100.0);
    RecordProperty("median_interval_us", int(median * 1000.0));
    RecordProperty("cpu_share_permille", int(cpuShare * 1000.0));
    EXPECT_NEAR(median, 16.667, 3.0);
    EXPECT_LT(cpuShare, 0.9);
}

}  // namespace
