// Client start-up as a whole process: from starting the program to its live
// context running idle (the shell logs "game started"), with a warm data
// archive of a few thousand files in the user data folder. The peer is the
// same program ending right after its log set-up ("-exit"): process start,
// dynamic linking and static set-up, which any start pays.
#include "BenchRatio.h"

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Str.h"
#include "Game/Download/DnArchive.h"

#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

// Spawns the client program with its stderr on a pipe and times how long it takes to write a given
// log text, beside a run that is told to exit early. Start returns a Child, WaitForLine may read
// its pipe, and Finish then drains the pipe and reaps the process. Both the children's environment
// and the archive's place come from s_home, so main makes that temporary folder and fills the
// archive before it runs the benchmarks.
extern char** environ;

namespace {

std::string s_home;

// These entries are the child's whole environment; none of the benchmark's own variables are
// passed on. The documents entry must agree with the path that MakeWarmArchive writes to.
std::vector<std::string> Environment() {
    return {"HOME=" + s_home,
            "XDG_CONFIG_HOME=" + s_home + "/config",
            "XDG_CONFIG_DIRS=" + s_home + "/none",
            "XDG_CACHE_HOME=" + s_home + "/cache",
            "XDG_RUNTIME_DIR=" + s_home,
            "XDG_DOCUMENTS_DIR=" + s_home + "/Documents",
            "HM_LOG_STDERR=1"};
}

struct Child {
    pid_t pid = -1;
    int fd = -1;
};

Child Start(const std::vector<std::string>& args) {
    int pipes[2];
    if (pipe(pipes))
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipes[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipes[0]);
    std::vector<std::string> env = Environment();
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    // Every string is in place before its pointer is taken, because growing the vector could move
    // the strings. Both string vectors must live until posix_spawn returns.
    std::vector<std::string> argStore = {HM_CLIENT_PROGRAM};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    Child child;
    if (posix_spawn(&child.pid, HM_CLIENT_PROGRAM, &actions, nullptr, argv.data(), envp.data()))
        child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its copy of the write end, or the pipe would never reach end of file
    // and Finish would wait forever.
    close(pipes[1]);
    child.fd = pipes[0];
    return child;
}

bool WaitForLine(Child& child, const std::string& text) {
    std::string log;
    char buffer[4096];
    for (;;) {
        // The search runs over all the text so far, so a match split between two reads is still
        // found. The 60 second limit applies to each wait for output, not to the whole start.
        if (log.find(text) != std::string::npos)
            return true;
        pollfd p = {child.fd, POLLIN, 0};
        if (poll(&p, 1, 60000) <= 0)
            return false;
        ssize_t got = read(child.fd, buffer, sizeof(buffer));
        if (got <= 0)
            return false;
        log.append(buffer, size_t(got));
    }
}

int Finish(Child& child) {
    char buffer[4096];
    // Draining to end of file comes before waitpid, since a child blocked on a full pipe could
    // never exit.
    while (read(child.fd, buffer, sizeof(buffer)) > 0) {
    }
    close(child.fd);
    int status = 0;
    waitpid(child.pid, &status, 0);
    // An end by signal gives -1, so the client must handle SIGTERM and exit with 0 to count as
    // stopped cleanly.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A data archive of 3000 files (12 MB) where the client keeps it.
void MakeWarmArchive() {
    std::string folder = s_home + "/Documents/Hollowmere/";
    mkdir((s_home + "/Documents").c_str(), 0700);
    mkdir(folder.c_str(), 0700);
    char16_t wide[512];
    StrFromUtf8(wide, folder.c_str(), 512);
    DnArchiveSetFolder(wide);
    if (!DnArchiveOpenAll(true))
        return;
    std::vector<uint8_t> content(4096);
    for (uint32_t id = 10000; id < 13000; ++id) {
        // The file id shifts the pattern: for id 10000 byte 0 is 310000 mod 256 = 240, and byte 8
        // is 240 + 8 * 1 = 248.
        for (size_t i = 0; i < content.size(); ++i)
            content[i] = uint8_t(id * 31 + i * (i % 7));
        uint32_t error = 0;
        if (HFile file = FileOpenStream(DnArchiveGetMain(), id, 0, FILE_OPEN_WRITE, &error)) {
            FileWrite(file, content.data(), uint32_t(content.size()));
            HandleClose(HandleRecOf(file));
        }
    }
    DnArchiveRelease();
}

void BM_ClientStartToIdle(benchmark::State& state) {
    double stopSeconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        Child child = Start({"-authsrv=127.0.0.1:9"});
        if (!WaitForLine(child, "Shell: game started")) {
            state.SkipWithError("the client did not reach its idle live context");
            Finish(child);
            break;
        }
        auto idle = std::chrono::steady_clock::now();
        kill(child.pid, SIGTERM);
        if (Finish(child) != 0)
            state.SkipWithError("the client did not stop cleanly");
        auto end = std::chrono::steady_clock::now();
        // Only the time up to the log line is reported; stopping is summed apart and averaged into
        // stop_ms.
        state.SetIterationTime(std::chrono::duration<double>(idle - start).count());
        stopSeconds += std::chrono::duration<double>(end - idle).count();
    }
    state.counters["stop_ms"] = benchmark::Counter(stopSeconds * 1000 / double(state.iterations() ? state.iterations() : 1));
}
BENCHMARK(BM_ClientStartToIdle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ProcessStartExitOption(benchmark::State& state) {
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        Child child = Start({"-exit"});
        Finish(child);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_ProcessStartExitOption)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    char pattern[] = "/tmp/hm-startbench-XXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    s_home = pattern;
    MakeWarmArchive();
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names carry the suffixes Google Benchmark adds, so a change to Iterations(10) or
    // UseManualTime must be made here too.
    reporter.PrintSpeedRatio("BM_ClientStartToIdle/iterations:10/manual_time",
                             "BM_ProcessStartExitOption/iterations:10/manual_time");
    std::string command = "rm -rf '" + s_home + "'";
    return system(command.c_str()) == 0 ? 0 : 1;
}
