// Quit requests by signal, read through a signalfd by a poll callback.
#include "Base/Os/QuitSignal.h"

#include "Base/Os/Io.h"
#include "Base/Rtl/Log.h"

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <atomic>

namespace {

int s_fd = -1;
std::atomic<void (*)()> s_onQuit{nullptr};

// Quit requests are rare; looking every 50 ms is soon enough.
constexpr uint32_t kPollMs = 50;

uint32_t QuitSignalPoll(uint32_t, uint32_t) {
    signalfd_siginfo info;
    bool requested = false;
    while (s_fd >= 0 && read(s_fd, &info, sizeof(info)) == ssize_t(sizeof(info))) {
        LogWrite(LOG_DEBUG, "Quit requested by signal %u", info.ssi_signo);
        requested = true;
    }
    if (requested) {
        if (void (*onQuit)() = s_onQuit.load())
            onQuit();
    }
    return kPollMs;
}

sigset_t QuitSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

}  // namespace

void OsQuitSignalBlock() {
    sigset_t set = QuitSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void OsQuitSignalInstall(void (*onQuit)()) {
    s_onQuit = onQuit;
    if (s_fd >= 0)
        return;
    OsQuitSignalBlock();
    sigset_t set = QuitSignals();
    s_fd = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (s_fd < 0) {
        LogWrite(LOG_ERROR, "Quit signals: signalfd failed");
        return;
    }
    IoAddPollCallback(QuitSignalPoll);
}

void OsQuitSignalRemove() {
    if (s_fd < 0)
        return;
    IoRemovePollCallback(QuitSignalPoll);
    close(s_fd);
    s_fd = -1;
}
