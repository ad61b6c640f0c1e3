/*
 * Runs a real thread through its life and checks what other code can see of it: its list entry,
 * both copies of its name, its status and the I/O layer's thread counters. The thread stays in its
 * proc until s_release is set, so the checks made before that find it alive. A second test covers
 * clearing watchdog options.
 */
#include "Base/Os/Thread.h"

#include "Base/Os/Io.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace {

std::atomic<bool> s_release;

// Other tests leave I/O workers and timers running in the same process; a
// parameter no other thread uses identifies this test's thread.
constexpr uintptr_t kParam = 0x7E57A11Eu;

uint32_t WaitForRelease(ExeThread* thread) {
    while (!s_release.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return uint32_t(thread->param);
}

TEST(ExeThread, IsNamedListedAndCountedWhileItRuns) {
    s_release.store(false);
    uint32_t started = IoPerfGet(IOPERF_THREADS_STARTED);
    HExeThread handle = ExeThreadCreate(WaitForRelease, kParam, u"A-very-long-thread-name");

    ExeThreadListLock();
    ExeThread* found = nullptr;
    for (ExeThread* thread = ExeThreadListFirst(); thread; thread = thread->next) {
        if (thread->param == kParam)
            found = thread;
    }
    ASSERT_NE(found, nullptr);
    // Fifteen characters survive the cut, in the record and in the system's name alike.
    EXPECT_EQ(std::u16string(found->name), u"A-very-long-thr");
    EXPECT_EQ(found->status.load(), 0xFFFFFFFFu);
    char name[32] = {};
    pthread_getname_np(found->pthread, name, sizeof(name));
    EXPECT_STREQ(name, "A-very-long-thr");
    ExeThreadListUnlock();

    // The thread counts itself only once it gets the list lock, so the counter may lag behind
    // creation.
    for (int i = 0; i < 20000 && IoPerfGet(IOPERF_THREADS_STARTED) == started; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(IoPerfGet(IOPERF_THREADS_STARTED), started + 1);
    uint32_t alive = IoPerfGet(IOPERF_THREADS_ALIVE);
    s_release.store(true);
    ExeThreadJoin(handle);
    EXPECT_EQ(IoPerfGet(IOPERF_THREADS_ALIVE), alive - 1);

    ExeThreadListLock();
    for (ExeThread* thread = ExeThreadListFirst(); thread; thread = thread->next)
        EXPECT_NE(thread->param, kParam);
    ExeThreadListUnlock();
}

TEST(ExeWatchdog, StartWithoutBitsToSetOnlyClears) {
    // With no bits to set, the call returns after updating the options and starts no watchdog
    // thread.
    ExeWatchdogStart(0, EXE_WATCHDOG_HOTKEY);
    EXPECT_EQ(ExeWatchdogGetOptions(), 0u);
}

}  // namespace
