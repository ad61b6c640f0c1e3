// Quit requests by signal: a thread of its own waits for them, a poll
// callback of the I/O layer passes each on, and the same thread ends the
// process when the orderly way out does not finish in time.
#include "Base/Os/QuitSignal.h"

#include "Base/Os/Io.h"
#include "Base/Rtl/Log.h"

#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {

std::atomic<void (*)()> s_onQuit{nullptr};
std::atomic<unsigned> s_requests{0};
std::atomic<uint32_t> s_graceMs{10000};
std::atomic<bool> s_polling{false};
std::atomic<bool> s_waiterStarted{false};

// Quit requests are rare; looking every 50 ms is soon enough.
constexpr uint32_t kPollMs = 50;

sigset_t QuitSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

uint32_t QuitSignalPoll(uint32_t, uint32_t) {
    for (unsigned pending = s_requests.exchange(0); pending; --pending) {
        if (void (*onQuit)() = s_onQuit.load())
            onQuit();
    }
    return kPollMs;
}

timespec Later(uint32_t ms) {
    timespec at;
    clock_gettime(CLOCK_MONOTONIC, &at);
    at.tv_sec += time_t(ms / 1000);
    at.tv_nsec += long(ms % 1000) * 1000000L;
    if (at.tv_nsec >= 1000000000L) {
        at.tv_sec += 1;
        at.tv_nsec -= 1000000000L;
    }
    return at;
}

// A second quit signal before the deadline, or 0 once it has passed.
int WaitUntil(const sigset_t& set, const timespec& deadline) {
    for (;;) {
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        long long left = (deadline.tv_sec - now.tv_sec) * 1000000000LL + (deadline.tv_nsec - now.tv_nsec);
        if (left <= 0)
            return 0;
        const timespec wait{time_t(left / 1000000000LL), long(left % 1000000000LL)};
        const int signo = sigtimedwait(&set, nullptr, &wait);
        if (signo > 0)
            return signo;
        if (errno == EAGAIN)
            return 0;
    }
}

// Lives until the process ends. The signals are blocked in every thread,
// so they wait here and nowhere else.
void* QuitSignalWaiter(void*) {
    const sigset_t set = QuitSignals();
    int signo;
    do
        signo = sigwaitinfo(&set, nullptr);
    while (signo <= 0);
    LogWrite(LOG_DEBUG, "Quit requested by signal %d", signo);
    const uint32_t graceMs = s_graceMs.load();
    const timespec deadline = Later(graceMs);
    s_requests.fetch_add(1);
    // Later requests only matter as the player's insistence.
    if (const int again = WaitUntil(set, deadline))
        LogWrite(LOG_ERROR, "Quit: signal %d again before the program ended; ending now", again);
    else
        LogWrite(LOG_ERROR, "Quit: the program did not end within %u ms of signal %d; ending now", graceMs, signo);
    _exit(128 + signo);
}

void StartWaiter() {
    if (s_waiterStarted.exchange(true))
        return;
    pthread_t thread;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    if (pthread_create(&thread, &attr, QuitSignalWaiter, nullptr) != 0) {
        s_waiterStarted = false;
        LogWrite(LOG_ERROR, "Quit signals: no thread to wait for them");
    } else {
        pthread_setname_np(thread, "QuitSignal");
    }
    pthread_attr_destroy(&attr);
}

}  // namespace

void OsQuitSignalBlock() {
    sigset_t set = QuitSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void OsQuitSignalInstall(void (*onQuit)()) {
    s_onQuit = onQuit;
    OsQuitSignalBlock();
    StartWaiter();
    if (!s_polling.exchange(true))
        IoAddPollCallback(QuitSignalPoll);
}

void OsQuitSignalRemove() {
    s_onQuit = nullptr;
    if (s_polling.exchange(false))
        IoRemovePollCallback(QuitSignalPoll);
}

void OsQuitSignalSetGrace(uint32_t ms) {
    s_graceMs = ms;
}
