/*
 * Exercises the recursive critical sections and the shared side of CLock, first on one thread and
 * then with four at once. The threaded tests rely on final totals to reveal a lapse. The death
 * tests expect a failed assertion to end the process with exit code 1 and to print the text they
 * look for.
 */
#include "Base/Os/Lock.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

CritSect s_staticSection;  // usable without CritSectInit

TEST(CritSect, IsReentrantOnOneThread) {
    CritSect section;
    CritSectInit(&section);
    CritSectEnter(&section);
    // With a plain mutex this second enter would block the thread on itself.
    CritSectEnter(&section);
    CritSectLeave(&section);
    CritSectLeave(&section);
    CritSectDelete(&section);
}

TEST(CritSect, KeepsOutOtherThreads) {
    CritSect section;
    CritSectInit(&section);
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            // The yield inside the section hands over the processor at the
            // worst moment, so a lapse shows within a few rounds; more rounds
            // only cost time on a loaded machine, where every yield may wait.
            for (int i = 0; i < 1000; ++i) {
                CCritSectLock lock(&section);
                // Reading and writing are split on purpose: if two threads were inside together,
                // both could read 5 and both store 6, and the total would fall short of 4 * 1000.
                long seen = counter;
                std::this_thread::yield();
                counter = seen + 1;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(counter, 4000);
    CritSectDelete(&section);
}

TEST(CritSect, StaticSectionWorksBeforeInit) {
    CritSectEnter(&s_staticSection);
    CritSectEnter(&s_staticSection);
    CritSectLeave(&s_staticSection);
    CritSectLeave(&s_staticSection);
}

TEST(CLock, CountsSharedHolders) {
    CLock lock;
    lock.EnterShared();
    lock.EnterShared();
    // Each shared holder adds 1 to the status, so 2 means two readers and no other bits set.
    EXPECT_EQ(lock.GetStatus(), 2u);
    lock.LeaveShared();
    lock.LeaveShared();
    EXPECT_EQ(lock.GetStatus(), 0u);
}

TEST(CLock, ManyReadersAtOnceLeaveItFree) {
    CLock lock;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                // With no writer about, the semaphore is never used; the threads compete only in
                // the compare-exchange loops.
                lock.EnterShared();
                lock.LeaveShared();
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(lock.GetStatus(), 0u);
}

TEST(CLockDeathTest, LeavingWithoutAReaderIsAnAssertion) {
    // The block runs in a child process, so the assertion does not end the test run itself.
    EXPECT_EXIT(
        {
            CLock lock;
            lock.LeaveShared();
        },
        testing::ExitedWithCode(1), "CLock: reader not owned");
}

// The lock goes out of scope with status 1. That assertion has no message of its own, so the test
// looks for the asserted expression.
TEST(CLockDeathTest, DestroyingAHeldLockIsAnAssertion) {
    EXPECT_EXIT(
        {
            CLock lock;
            lock.EnterShared();
        },
        testing::ExitedWithCode(1), "m_status");
}

}  // namespace
