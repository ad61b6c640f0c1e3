// The UI's start as a whole process: from starting the client to its first
// drawn frame with the root and the game frame (the client logs "Ui: first
// frame shown" after the render step that drew them). The peer is a minimal
// SDL2 and EGL program that presents one cleared frame through the same
// window system and driver. Both draw off screen without a display, into a
// window with one (run it under xvfb-run for the window case).
#include "BenchRatio.h"

#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

// Spawns a program, watches its stderr through a pipe and takes the time until an expected line
// arrives. Each iteration of Measure runs Start, WaitForLine and Stop in that order, with the
// Child carrying the process id and the pipe's read end between them. Start builds the environment
// around s_home, so main must set that before the benchmarks run; main removes the directory at
// the end.
extern char** environ;

namespace {

std::string s_home;

struct Child {
    pid_t pid = -1;
    int fd = -1;
};

Child Start(const char* program, const std::vector<std::string>& args) {
    int pipes[2];
    if (pipe(pipes))
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only stderr goes into the pipe; stdout stays the benchmark's own.
    posix_spawn_file_actions_adddup2(&actions, pipes[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipes[0]);
    // The child gets this list instead of the benchmark's environment, so the user's own settings
    // don't affect the timing.
    std::vector<std::string> env = {"HOME=" + s_home, "XDG_CONFIG_HOME=" + s_home + "/config",
                                    "XDG_CONFIG_DIRS=" + s_home + "/none", "XDG_CACHE_HOME=" + s_home + "/cache",
                                    "XDG_RUNTIME_DIR=" + s_home, "XDG_DOCUMENTS_DIR=" + s_home + "/Documents",
                                    "HM_LOG_STDERR=1", "ALSOFT_DRIVERS=null"};
    for (const char* name : {"DISPLAY", "XAUTHORITY"})
        if (const char* value = getenv(name))
            env.push_back(std::string(name) + "=" + value);
    // These pointers reach into the strings of env, which must not grow or change before the
    // spawn.
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> store = {program};
    store.insert(store.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : store)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    Child child;
    if (posix_spawn(&child.pid, program, &actions, nullptr, argv.data(), envp.data()))
        child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end, or read would never report the end of the stream once
    // the child exits.
    close(pipes[1]);
    child.fd = pipes[0];
    return child;
}

// Keeps all output so far, so a text split between two reads is still found. The 60 seconds limit
// each wait for output, not the whole call; end of stream also gives false.
bool WaitForLine(Child& child, const std::string& text) {
    std::string log;
    char buffer[4096];
    while (log.find(text) == std::string::npos) {
        pollfd p = {child.fd, POLLIN, 0};
        if (poll(&p, 1, 60000) <= 0)
            return false;
        const ssize_t got = read(child.fd, buffer, sizeof(buffer));
        if (got <= 0)
            return false;
        log.append(buffer, size_t(got));
    }
    return true;
}

void Stop(Child& child) {
    // A failed spawn leaves -1, which kill would take as every process it may signal.
    if (child.pid <= 0)
        return;
    kill(child.pid, SIGTERM);
    char buffer[4096];
    // Draining until the stream ends keeps a child that is still logging from blocking on a full
    // pipe while waitpid waits for it.
    while (read(child.fd, buffer, sizeof(buffer)) > 0) {
    }
    close(child.fd);
    int status = 0;
    waitpid(child.pid, &status, 0);
}

void Measure(benchmark::State& state, const char* program, const std::vector<std::string>& args,
             const char* line) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Child child = Start(program, args);
        if (child.pid < 0 || !WaitForLine(child, line)) {
            state.SkipWithError("the program showed no frame");
            Stop(child);
            break;
        }
        // Taken before Stop, so the shutdown isn't counted.
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        Stop(child);
    }
}

void BM_ClientStartToFirstRootFrame(benchmark::State& state) {
    Measure(state, HM_CLIENT_PROGRAM, {"-authsrv=127.0.0.1:9"}, "Ui: first frame shown");
}
BENCHMARK(BM_ClientStartToFirstRootFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SdlEglOneClearedFrame(benchmark::State& state) {
    Measure(state, HM_UI_START_PEER, {}, "first frame shown");
}
BENCHMARK(BM_SdlEglOneClearedFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    char pattern[] = "/tmp/hm-uistartbench-XXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    s_home = pattern;
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names carry the suffixes that Iterations(10) and UseManualTime() add, so a change there
    // must be repeated here.
    reporter.PrintSpeedRatio("BM_ClientStartToFirstRootFrame/iterations:10/manual_time",
                             "BM_SdlEglOneClearedFrame/iterations:10/manual_time");
    const std::string command = "rm -rf '" + s_home + "'";
    return system(command.c_str()) == 0 ? 0 : 1;
}
