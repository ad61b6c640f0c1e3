// The test realm's program: runs the realm's servers on loopback addresses
// until SIGINT or SIGTERM, or for the given number of seconds. By default it
// serves the exercise protocol on 127.0.0.1:6112; with accounts it runs the
// authentication server and the HTTPS web portal, with a content archive the
// file server (see TestRealmOptions.h for the options). Once every server
// listens it prints one "<name> <address>" line each and then "ready" on
// standard output; its log lines go to stderr. A bad option ends it with a
// usage line and exit code 2; a server that cannot start with exit code 1.
#include <pthread.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "Base/Os/Io.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Tools/Content/ContentArchive.h"
#include "Tools/TestRealm/TestAuthSrv.h"
#include "Tools/TestRealm/TestGameMission.h"
#include "Tools/TestRealm/TestRealmHost.h"
#include "Tools/TestRealm/TestRealmOptions.h"
#include "Tools/TestRealm/TestWorldScript.h"

namespace {

void PrintLog(unsigned, const char16_t text[]) {
    char line[LOG_TEXT_CHARS * 3];
    StrToUtf8(line, text, sizeof(line));
    fprintf(stderr, "%s\n", line);
}

struct StopWait {
    sigset_t signals;
    unsigned seconds;
    TestRealmHost* host;
};

// Waits for a stop signal or the time limit, then releases IoRun. SIGUSR1
// gives every account one more character slot meanwhile, SIGUSR2 has the
// world's merchant offer his services again, SIGRTMIN lets a held map load
// go (-holdtravel).
void* WaitForStop(void* argument) {
    const StopWait* wait = static_cast<const StopWait*>(argument);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(wait->seconds);
    for (;;) {
        int received = -1;
        if (wait->seconds) {
            const auto left = end - std::chrono::steady_clock::now();
            if (left <= std::chrono::seconds(0))
                break;
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
            const timespec limit = {time_t(ns / 1000000000), long(ns % 1000000000)};
            received = sigtimedwait(&wait->signals, nullptr, &limit);
            if (received < 0 && errno == EINTR)
                continue;
            if (received < 0)
                break;
        } else if (sigwait(&wait->signals, &received) != 0) {
            continue;
        }
        if (received == SIGRTMIN) {
            if (wait->host->hold) {
                wait->host->hold->Release();
                printf("TestRealm: the held map load is released\n");
                fflush(stdout);
            }
            continue;
        }
        if (received == SIGUSR2) {
            if (wait->host->world) {
                wait->host->world->OfferAgain();
                printf("TestRealm: the merchant offers again\n");
                fflush(stdout);
            }
            continue;
        }
        if (received != SIGUSR1)
            break;
        if (wait->host->auth) {
            TestAuthServerAddSlot(wait->host->auth);
            printf("TestRealm: one more character slot for every account\n");
            fflush(stdout);
        }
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
    sigaddset(&wait.signals, SIGUSR1);
    sigaddset(&wait.signals, SIGUSR2);
    sigaddset(&wait.signals, SIGRTMIN);
    pthread_sigmask(SIG_BLOCK, &wait.signals, nullptr);

    TestRealmOptions options;
    char reason[256];
    if (!TestRealmParseOptions(nullptr, &options, reason, sizeof(reason))) {
        fprintf(stderr, "hm_testrealm_server: %s\n%s", reason, TestRealmUsage());
        return 2;
    }
    if (options.help) {
        fputs(TestRealmUsage(), stdout);
        return 0;
    }
    wait.seconds = options.seconds;

    LogAddSink(PrintLog);
    TestRealmHost host;
    std::string error;
    if (!host.Start(options, CONTENT_DEPEND_FILE_ID, &error)) {
        fprintf(stderr, "hm_testrealm_server: %s\n", error.c_str());
        return 1;
    }
    printf("%sready\n", host.Describe().c_str());
    fflush(stdout);

    wait.host = &host;
    pthread_t waiter;
    pthread_create(&waiter, nullptr, WaitForStop, &wait);
    IoRun();
    pthread_join(waiter, nullptr);
    host.StopAll();
    LogWrite(LOG_DEBUG, "TestRealm: stopped");
    return 0;
}
