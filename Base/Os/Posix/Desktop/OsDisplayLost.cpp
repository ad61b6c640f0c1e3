// A lost X display ends the process without running exit-time clean-up.
#include "Base/Os/Posix/Desktop/OsDisplayLost.h"

#include "Base/Rtl/Log.h"

#include <X11/Xlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <thread>

namespace {

// The exit code of a run that ended because of a failure.
constexpr int kExitDisplayLost = 1;

// Nothing may touch the display any more, and no exit-time clean-up may
// run; the log line is written (and flushed) before the end.
[[noreturn]] void EndNow() {
    LogWrite(LOG_ERROR, "Window: the connection to the display was lost; the program ends");
    _exit(kExitDisplayLost);
}

// Xlib calls this on the thread whose request or read found the connection
// broken; returning would let Xlib call exit().
int EndOnDisplayLoss(Display*) {
    EndNow();
}

// The running watch's stop signal; -1 without a watch. The watch closes
// it when it ends, so that it never waits on a descriptor closed under it
// (a watch still running at exit is simply ended with the process).
int s_stop = -1;

// Waits for the hang-up only: readable data is Xlib's to take, and a
// descriptor closed under the watch (POLLNVAL) ends the watch quietly.
void Watch(int connection, int stop) {
    pollfd fds[2] = {{connection, POLLRDHUP, 0}, {stop, POLLIN, 0}};
    for (;;) {
        if (poll(fds, 2, -1) < 0)
            continue;
        if (fds[1].revents || (fds[0].revents & POLLNVAL))
            break;
        if (fds[0].revents & (POLLRDHUP | POLLHUP | POLLERR))
            EndNow();
    }
    close(stop);
}

}  // namespace

void OsDisplayEndOnLoss() {
    XSetIOErrorHandler(EndOnDisplayLoss);
}

int OsDisplayConnectionOf(void* display) {
    return display ? ConnectionNumber(static_cast<Display*>(display)) : -1;
}

void OsDisplayWatchStart(int connection) {
    if (connection < 0 || s_stop >= 0)
        return;
    s_stop = eventfd(0, EFD_CLOEXEC);
    if (s_stop < 0)
        return;
    std::thread(Watch, connection, s_stop).detach();
}

void OsDisplayWatchStop() {
    if (s_stop < 0)
        return;
    const uint64_t one = 1;
    (void)!write(s_stop, &one, sizeof(one));
    s_stop = -1;
}
