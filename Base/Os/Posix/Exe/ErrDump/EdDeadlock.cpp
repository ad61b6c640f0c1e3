// The deadlock check: stops every listed thread in a signal handler of its
// own, writes each one's registers, trace and stack into a report, lets them
// go on and appends the report to the error log. The process continues.
#include "Base/Os/Err.h"

#include "Base/Os/Posix/Exe/ErrDump/EdReport.h"
#include "Base/Os/Thread.h"

#include <semaphore.h>
#include <signal.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {

constexpr unsigned MAX_CAPTURED = 128;
constexpr uint32_t CAPTURE_WAIT_MS = 2000;

// One thread's slot: tid is filled in by the checker, the rest by the thread itself, and captured
// is stored last, so that a set flag means context and trace are complete.
struct Capture {
    pid_t tid;
    std::atomic<int> captured;
    ucontext_t context;
    ErrTrace trace;
};

Capture* s_captures;
unsigned s_captureCount;
sem_t s_capturedSem;
sem_t s_resumeSem;
std::atomic<bool> s_installed;

int CaptureSignal() {
    return SIGRTMIN + 2;
}

// Runs on each signalled thread, finds its slot by thread id, fills it, then stays here until the
// checker posts, which keeps the thread's stack still while the report is written.
void OnCaptureSignal(int, siginfo_t*, void* contextPointer) {
    // The interrupted code may be about to read errno.
    int savedErrno = errno;
    pid_t self = gettid();
    for (unsigned i = 0; i < s_captureCount; ++i) {
        Capture& capture = s_captures[i];
        if (capture.tid != self)
            continue;
        capture.context = *static_cast<ucontext_t*>(contextPointer);
        ErrTraceCapture(&capture.trace, &capture.context);
        capture.captured.store(1);
        sem_post(&s_capturedSem);
        while (sem_wait(&s_resumeSem) && errno == EINTR) {
        }
        break;
    }
    errno = savedErrno;
}

void Install() {
    if (s_installed.exchange(true))
        return;
    sem_init(&s_capturedSem, 0, 0);
    sem_init(&s_resumeSem, 0, 0);
    struct sigaction action = {};
    action.sa_sigaction = OnCaptureSignal;
    action.sa_flags = SA_SIGINFO | SA_RESTART | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(CaptureSignal(), &action, nullptr);
}

// False once the deadline passes; a wait broken by another signal starts again with the same
// absolute deadline.
bool WaitCaptured(const timespec& until) {
    for (;;) {
        if (!sem_timedwait(&s_capturedSem, &until))
            return true;
        if (errno != EINTR)
            return false;
    }
}

}  // namespace

void ErrCheckDeadlock(ExeThread* first) {
    Install();
    ErrReport* report = ErrReportCreate();
    if (!report)
        return;
    ErrReportHeading(report, "Crash");
    ErrReportAppend(report, "%s\r\n", "Check Deadlock");
    ErrReportProgram(report);
    ErrReportSystem(report);

    // Fresh anonymous pages are zero, so each captured flag starts clear; mmap also takes no heap
    // lock that a stopped thread might hold.
    void* block = mmap(nullptr, sizeof(Capture) * MAX_CAPTURED, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) {
        ErrReportAppendToLog(report);
        ErrReportFree(report);
        return;
    }
    s_captures = static_cast<Capture*>(block);
    ExeThread* threads[MAX_CAPTURED];
    unsigned count = 0;
    pid_t self = gettid();
    for (ExeThread* thread = first; thread && count < MAX_CAPTURED; thread = thread->next) {
        threads[count] = thread;
        s_captures[count].tid = thread->tid;
        ++count;
    }
    // The handler reads the slots and this count, so both must be complete before the first signal
    // goes out.
    s_captureCount = count;

    // Stop them all, then describe each one.
    unsigned signalled = 0;
    for (unsigned i = 0; i < count; ++i) {
        Capture& capture = s_captures[i];
        if (capture.tid == self) {
            // The calling thread records itself directly; in the handler it would wait for a post
            // that it has to make itself.
            getcontext(&capture.context);
            ErrTraceCapture(&capture.trace, nullptr);
            capture.captured.store(1);
        } else if (capture.tid && !pthread_kill(threads[i]->pthread, CaptureSignal())) {
            ++signalled;
        }
    }
    timespec until;
    clock_gettime(CLOCK_REALTIME, &until);
    // One deadline for all the threads: 2000 / 1000 gives 2 seconds in total, not for each.
    until.tv_sec += CAPTURE_WAIT_MS / 1000;
    unsigned answered = 0;
    while (answered < signalled && WaitCaptured(until))
        ++answered;

    for (unsigned i = 0; i < count; ++i) {
        Capture& capture = s_captures[i];
        // Goes by the flag, not by the number of answers, so a thread that answered after the
        // deadline but before this point is still described.
        if (capture.captured.load()) {
            ErrReportThread(report, threads[i]->name, uintptr_t(threads[i]->pthread), &capture.context,
                            &capture.trace, true);
        } else {
            ErrReportAppend(report, "*--> %SThread %#lx <--*\r\nno answer\r\n\r\n", threads[i]->name,
                            static_cast<unsigned long>(threads[i]->pthread));
        }
    }

    // Resume every thread that stopped, including one that answers late.
    for (unsigned i = 0; i < signalled; ++i)
        sem_post(&s_resumeSem);
    // Gives each missing thread up to a second more, as its handler writes into the block that is
    // unmapped below.
    for (unsigned i = answered; i < signalled; ++i) {
        timespec late;
        clock_gettime(CLOCK_REALTIME, &late);
        late.tv_sec += 1;
        WaitCaptured(late);
    }
    s_captureCount = 0;
    s_captures = nullptr;
    munmap(block, sizeof(Capture) * MAX_CAPTURED);

    ErrReportAppendToLog(report);
    ErrReportFree(report);
}
