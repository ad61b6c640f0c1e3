// The test realm's program: serves the exercise protocol on 127.0.0.1 (by
// default on port 6112, where the game's servers listen) until SIGINT or
// SIGTERM, or for the given number of seconds. It prints the port it
// listens on, then its log lines on stderr. A bad option ends it with a
// usage line and exit code 2.
//
//   hm_testrealm_server [-port N] [-seconds N]
#include <pthread.h>
#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "Base/Os/Io.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Tools/TestRealm/TestRealmOptions.h"
#include "Tools/TestRealm/TestRealmServer.h"
#include "Tools/TestRealm/TestRealmTables.h"

namespace {

const char s_usage[] =
    "usage: hm_testrealm_server [-port N] [-seconds N]\n"
    "  -port N     listen on 127.0.0.1:N (default 6112; 0 lets the system choose)\n"
    "  -seconds N  stop after N seconds (default: run until SIGINT or SIGTERM)\n";

void PrintLog(unsigned, const char16_t text[]) {
    char line[LOG_TEXT_CHARS * 3];
    StrToUtf8(line, text, sizeof(line));
    fprintf(stderr, "%s\n", line);
}

// The client side of the tables is registered too; nothing here receives on it.
int IgnoreMessage(const void*, void*) {
    return 1;
}

struct StopWait {
    sigset_t signals;
    unsigned seconds;
};

// Waits for a stop signal or the time limit, then releases IoRun.
void* WaitForStop(void* argument) {
    const StopWait* wait = static_cast<const StopWait*>(argument);
    int received;
    if (wait->seconds) {
        const timespec limit = {time_t(wait->seconds), 0};
        while ((received = sigtimedwait(&wait->signals, nullptr, &limit)) < 0 && errno == EINTR) {
        }
    } else {
        sigwait(&wait->signals, &received);
    }
    IoSignalExit();
    return nullptr;
}

}  // namespace

int main() {
    // Blocked before any thread starts, so that every thread inherits the
    // mask and only the waiting thread takes the signals.
    StopWait wait{};
    sigemptyset(&wait.signals);
    sigaddset(&wait.signals, SIGINT);
    sigaddset(&wait.signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &wait.signals, nullptr);

    TestRealmOptions options;
    char reason[256];
    if (!TestRealmParseOptions(nullptr, &options, reason, sizeof(reason))) {
        fprintf(stderr, "hm_testrealm_server: %s\n%s", reason, s_usage);
        return 2;
    }
    if (options.help) {
        fputs(s_usage, stdout);
        return 0;
    }
    wait.seconds = options.seconds;

    LogAddSink(PrintLog);
    TestRealmRegister(IgnoreMessage);
    TestRealmServer* server = TestRealmServerStart(options.port);
    if (!server)
        return 1;
    printf("Test realm listening on 127.0.0.1:%u\n", TestRealmServerGetPort(server));
    fflush(stdout);

    pthread_t waiter;
    pthread_create(&waiter, nullptr, WaitForStop, &wait);
    IoRun();
    pthread_join(waiter, nullptr);
    TestRealmServerStop(server);
    LogWrite(LOG_DEBUG, "TestRealm: stopped");
    return 0;
}
