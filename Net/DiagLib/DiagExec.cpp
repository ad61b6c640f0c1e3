// Running a diagnostic command: posix_spawnp with an argument vector, both
// output pipes read until they close, the child ended on cancel.
#include "Net/DiagLib/DiagLib.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

extern char** environ;

namespace {

// Passes on whole lines, so that the two pipes do not mix within a line. With "ab" pending, the
// data "c\nd" logs "abc\n" and keeps "d" for the next call.
void AppendLines(std::string* log, std::string* pending, const char* data, size_t bytes, bool end) {
    pending->append(data, bytes);
    size_t at;
    while ((at = pending->find('\n')) != std::string::npos) {
        log->append(*pending, 0, at + 1);
        pending->erase(0, at + 1);
    }
    // A full block without a line end, or the rest at the end, goes whole.
    if (end || pending->size() >= 8192) {
        log->append(*pending);
        if (end && !pending->empty() && pending->back() != '\n')
            log->push_back('\n');
        pending->clear();
    }
}

}  // namespace

int DiagExecCommand(const std::vector<std::string>& argv, std::string* log, const std::atomic<bool>& cancel,
                    unsigned timeoutMs) {
    std::string line;
    for (const std::string& arg : argv)
        line += (line.empty() ? "" : " ") + arg;
    *log += "*--> " + line + " <--*\n";
    int out[2], err[2];
    // Close-on-exec keeps these descriptors out of the child; the copies made by dup2 as its 1 and
    // 2 do not carry the flag and stay open.
    if (pipe2(out, O_CLOEXEC) != 0) {
        *log += "CreatePipe() failed " + std::to_string(errno) + "\n" + strerror(errno) + "\n";
        return -1;
    }
    if (pipe2(err, O_CLOEXEC) != 0) {
        *log += "CreatePipe() failed " + std::to_string(errno) + "\n" + strerror(errno) + "\n";
        close(out[0]);
        close(out[1]);
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A command that reads its input gets end of file at once instead of waiting for the terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    // The vector must end in a null pointer. Its entries point into argv's strings, and argv must
    // hold at least the command's name.
    args.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its write ends, or the reads below would never see end of file.
    close(out[1]);
    close(err[1]);
    // posix_spawnp returns the error number itself, so errno is not consulted here.
    if (spawned != 0) {
        *log += "Exec() failed " + std::to_string(spawned) + "\n" + strerror(spawned) + "\n";
        close(out[0]);
        close(err[0]);
        return -1;
    }
    std::string pendingOut, pendingErr;
    bool openOut = true, openErr = true, killed = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    char buffer[8192];
    while (openOut || openErr) {
        // The kill is sent once; the loop then goes on reading until both pipes close, which keeps
        // the output written before it.
        if (!killed && (cancel.load() || std::chrono::steady_clock::now() > deadline)) {
            kill(pid, SIGKILL);
            killed = true;
        }
        // poll skips an entry whose descriptor is -1, which takes a finished pipe out of the wait.
        // The 100 ms limit lets a silent command still notice cancel and the deadline.
        pollfd fds[2] = {{openOut ? out[0] : -1, POLLIN, 0}, {openErr ? err[0] : -1, POLLIN, 0}};
        if (poll(fds, 2, 100) < 0 && errno != EINTR)
            break;
        for (int k = 0; k < 2; ++k) {
            if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            // A hang-up also leads to a read, since bytes may still be waiting; a result of 0
            // marks the real end and flushes the unfinished line.
            const ssize_t got = read(k ? err[0] : out[0], buffer, sizeof(buffer));
            std::string& pending = k ? pendingErr : pendingOut;
            if (got > 0) {
                AppendLines(log, &pending, buffer, size_t(got), false);
            } else {
                AppendLines(log, &pending, "", 0, true);
                (k ? openErr : openOut) = false;
            }
        }
    }
    close(out[0]);
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code, so it counts as 1.
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    if (killed) {
        *log += "'" + line + "' failed to end\n";
        code = 1;
    }
    if (code)
        *log += "'" + line + "' exit code " + std::to_string(code) + "\n";
    return code;
}
