/*
 * Runs the worker pool for real and checks it by counting callbacks and recording when they ran.
 * The tests share one pool and its list of poll callbacks, so a test that adds callbacks also
 * removes them. Idle workers may wait without a time limit, so the polling tests first post
 * packets to wake them. Sleeps then give the workers time to act before the counters and records
 * are judged.
 */
#include "Base/Os/Io.h"
#include "Base/Os/Posix/Exe/Nt/Nt.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(NtWorker, CountIsTwicePerProcessorAtMost32) {
    struct Case {
        unsigned processors, workers;
    };
    // No processors counts as one, giving 2 workers. 16 processors reach the limit of 32 exactly,
    // while 17 would give 34 and are cut to 32.
    const Case kCases[] = {{0, 2}, {1, 2}, {2, 4}, {8, 16}, {16, 32}, {17, 32}, {64, 32}};
    for (const Case& c : kCases)
        EXPECT_EQ(IoWorkerCountFor(c.processors), c.workers) << c.processors;
}

// One run counter for each posted callback; the size must cover kThreads * kEach, here 4 * 5000.
std::atomic<uint8_t> s_ran[20000];
std::atomic<unsigned> s_ranCount;

void CountRun(void* argument) {
    // The argument is an index carried in a pointer and is not dereferenced.
    s_ran[reinterpret_cast<uintptr_t>(argument)].fetch_add(1);
    s_ranCount.fetch_add(1);
}

TEST(NtWorker, PostedCallbacksFromManyThreadsRunExactlyOnce) {
    // Enough posts that the posters and the workers overlap all along; more
    // only lengthen the sanitizer run.
    constexpr unsigned kThreads = 4, kEach = 5000;
    for (auto& ran : s_ran)
        ran.store(0);
    s_ranCount.store(0);
    std::vector<std::thread> posters;
    for (unsigned t = 0; t < kThreads; ++t) {
        posters.emplace_back([t] {
            // Each poster has its own range of indexes, so none is posted twice: thread 2 at i = 7
            // posts 10007.
            for (uintptr_t i = 0; i < kEach; ++i)
                IoPostCallback(CountRun, reinterpret_cast<void*>(t * kEach + i));
        });
    }
    for (auto& poster : posters)
        poster.join();
    while (s_ranCount.load() < kThreads * kEach)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The loop above ends as soon as the total is reached; this pause gives a surplus run time to
    // show up in the counts.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(s_ranCount.load(), kThreads * kEach);
    for (unsigned i = 0; i < kThreads * kEach; ++i)
        ASSERT_EQ(s_ran[i].load(), 1) << i;
}

std::atomic<int> s_inside, s_mostInside;
std::atomic<unsigned> s_pollCalls;

// Returning 0 asks to be polled again at once, and the worker then keeps its place among the
// pollers. That holds the number of simultaneous polls at its highest.
uint32_t BusyPoll(uint32_t, uint32_t worker) {
    EXPECT_NE(worker, 0u);
    int inside = s_inside.fetch_add(1) + 1;
    int most = s_mostInside.load();
    // A failed exchange reloads most, so the loop ends once this thread has stored its count or
    // another has stored one at least as high.
    while (inside > most && !s_mostInside.compare_exchange_weak(most, inside)) {
    }
    IoSleep(2);  // poll callbacks may block
    s_inside.fetch_sub(1);
    s_pollCalls.fetch_add(1);
    return 0;
}

TEST(NtWorker, AtMostHalfTheWorkersPollAtOnce) {
    IoAddPollCallback(BusyPoll);
    IoPostCallback([](void*) {}, nullptr);  // wakes the workers
    for (unsigned i = 0; i < 8 && s_pollCalls.load() < 100; ++i) {
        // A worker that has run a callback asks the port again without waiting and, finding
        // nothing, tries to become a poller.
        for (unsigned w = 0; w < IoGetWorkerCount(); ++w)
            IoPostCallback([](void*) {}, nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    IoRemovePollCallback(BusyPoll);
    // Workers call from a copy of the list, so a call may still be under way after the removal.
    // The pause lets it finish before the counters are read.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GT(s_pollCalls.load(), 0u);
    EXPECT_GE(s_mostInside.load(), 1);
    // With 8 workers the poller count starts at -4, so four may enter and a fifth, which would
    // make it 1, is turned away.
    EXPECT_LE(unsigned(s_mostInside.load()), IoGetWorkerCount() / 2);
}

constexpr uint32_t kWish = 25;
std::mutex s_pollMutex;
std::vector<std::pair<uint32_t, uint32_t>> s_polls;  // worker, now

uint32_t WishfulPoll(uint32_t now, uint32_t worker) {
    std::lock_guard<std::mutex> lock(s_pollMutex);
    s_polls.emplace_back(worker, now);
    return kWish;
}

uint32_t NoWishPoll(uint32_t, uint32_t) {
    return IO_POLL_NO_WISH;
}

TEST(NtWorker, PollCallbacksRunAgainAfterTheSmallestWish) {
    // This callback leaves the minimum untouched, so the 25 of the other one decides the delay.
    IoAddPollCallback(NoWishPoll);
    IoAddPollCallback(WishfulPoll);
    for (unsigned w = 0; w < IoGetWorkerCount(); ++w)
        NtPortPost(nullptr, 0);  // wakes the workers as IoRun does
    // Wake-ups make a worker poll early; judge only the quiet part of the run.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    {
        std::lock_guard<std::mutex> lock(s_pollMutex);
        s_polls.clear();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    IoRemovePollCallback(WishfulPoll);
    IoRemovePollCallback(NoWishPoll);
    std::lock_guard<std::mutex> lock(s_pollMutex);
    // Each worker's consecutive polls lie at least the wished delay apart.
    unsigned gaps = 0;
    for (size_t i = 0; i < s_polls.size(); ++i) {
        for (size_t j = i + 1; j < s_polls.size(); ++j) {
            if (s_polls[j].first != s_polls[i].first)
                continue;
            // The signed difference stays right when the tick count wraps. One millisecond of
            // rounding is allowed: polls at 1000 and 1024 pass, 1000 and 1023 do not.
            EXPECT_GE(int32_t(s_polls[j].second - s_polls[i].second), int32_t(kWish) - 1);
            ++gaps;
            break;
        }
    }
    // Without this, a run that recorded no repeated polls would pass with nothing compared.
    EXPECT_GE(gaps, 3u);
}

TEST(NtWorker, RemovingTheFirstOfThreeMovesTheLastIntoItsPlace) {
    auto a = [](uint32_t, uint32_t) -> uint32_t { return IO_POLL_NO_WISH; };
    auto b = [](uint32_t, uint32_t) -> uint32_t { return IO_POLL_NO_WISH; };
    auto c = [](uint32_t, uint32_t) -> uint32_t { return IO_POLL_NO_WISH; };
    // Counted first, so callbacks registered elsewhere do not matter.
    unsigned before = NtGetPollCallbackCount();
    IoAddPollCallback(a);
    IoAddPollCallback(b);
    IoAddPollCallback(c);
    // The list a, b, c becomes c, b, and the later removals must still find both.
    IoRemovePollCallback(a);
    EXPECT_EQ(NtGetPollCallbackCount(), before + 2);
    IoRemovePollCallback(a);  // absent: ignored
    IoRemovePollCallback(b);
    IoRemovePollCallback(c);
    EXPECT_EQ(NtGetPollCallbackCount(), before);
}

TEST(NtWorkerDeathTest, WaitingInAPostedCallbackIsAnAssertion) {
    // This style starts the test program afresh for the child, since a plain fork would not carry
    // the worker threads over.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            IoPostCallback([](void*) { IoSleep(1); }, nullptr);
            std::this_thread::sleep_for(std::chrono::seconds(5));
        },
        testing::ExitedWithCode(1), "AssertCanWait");
}

TEST(NtWorker, SignalExitReleasesIoRunOncePerSignal) {
    IoAddPollCallback(NoWishPoll);  // makes sure the layer runs
    IoRemovePollCallback(NoWishPoll);
    IoSignalExit();  // given before the run: the run returns at once
    IoRun();
    // A later run waits for its own signal.
    std::atomic<bool> returned{false};
    std::thread runner([&] {
        IoRun();
        returned.store(true);
    });
    // Gives the second run time to return wrongly on the first signal, which NtRun should have
    // used up by resetting the event.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(returned.load());
    IoSignalExit();
    runner.join();
    EXPECT_TRUE(returned.load());
    EXPECT_GT(IoGetWorkerCount(), 0u);  // the workers keep running until exit
}

}  // namespace
