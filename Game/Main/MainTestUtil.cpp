/*
 * Forks and executes a program with a fresh environment and its stderr on a pipe, and gathers what
 * arrives there in m_log. WaitFor, Wait and StopWithin all read through ReadSome, which appends to
 * that text and closes the pipe at its end. An m_pid of -1 means there is no child to signal or
 * reap, an m_fd of -1 that there is nothing left to read.
 */
#include "Game/Main/MainTestUtil.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>

ClientProcess::ClientProcess(const std::string& program, const std::string& home,
                             const std::vector<std::string>& args, const std::vector<std::string>& extraEnv)
    : m_program(program) {
    int pipes[2];
    if (pipe2(pipes, O_CLOEXEC))
        return;
    std::vector<std::string> env = {
        "HOME=" + home,
        "XDG_CONFIG_HOME=" + home + "/config",
        "XDG_CONFIG_DIRS=" + home + "/none",
        "XDG_DATA_HOME=" + home + "/data",
        "XDG_CACHE_HOME=" + home + "/cache",
        "XDG_RUNTIME_DIR=" + home,
        "XDG_DOCUMENTS_DIR=" + home + "/Documents",
        "HM_LOG_STDERR=1",
        "PATH=/usr/bin:/bin",
        // OpenAL-soft's silent output: tests hear nothing and need no sound server.
        "ALSOFT_DRIVERS=null",
    };
    // The sanitizers' settings (leak suppressions among them) reach the client.
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char* value = getenv(name))
            env.push_back(std::string(name) + "=" + value);
    // An extra setting replaces a default of the same name; a bare name
    // removes it.
    for (const std::string& extra : extraEnv) {
        const size_t equals = extra.find('=');
        // The equals sign belongs to the compared prefix, so "HOME" cannot match "HOMEPAGE=x". For
        // a bare name find gives npos, substr takes the whole string, and the entry is erased with
        // nothing put back.
        const std::string name = extra.substr(0, equals) + "=";
        std::erase_if(env, [&](const std::string& e) { return e.compare(0, name.size(), name) == 0; });
        if (equals != std::string::npos)
            env.push_back(extra);
    }
    m_pid = fork();
    if (m_pid == 0) {
        // The copy on descriptor 2 does not inherit O_CLOEXEC, so it survives execve while both
        // original pipe ends close.
        dup2(pipes[1], 2);
        std::vector<char*> argv;
        argv.push_back(m_program.data());
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& e : env)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        if (chdir(home.c_str()))
            _exit(127);
        execve(m_program.c_str(), argv.data(), envp.data());
        // _exit leaves out the exit handlers and stdio buffers copied from the test process.
        _exit(127);
    }
    // While the parent held a write end, read would never report the end of the log.
    close(pipes[1]);
    m_fd = pipes[0];
}

ClientProcess::~ClientProcess() {
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_fd >= 0)
        close(m_fd);
}

// False means either a timeout or the end of the log; only the end sets m_fd to -1, which is how
// StopWithin tells them apart.
bool ClientProcess::ReadSome(int timeoutMs) {
    if (m_fd < 0)
        return false;
    pollfd p = {m_fd, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0)
        return false;
    char buffer[4096];
    ssize_t got = read(m_fd, buffer, sizeof(buffer));
    if (got <= 0) {
        close(m_fd);
        m_fd = -1;
        return false;
    }
    m_log.append(buffer, size_t(got));
    return true;
}

bool ClientProcess::WaitFor(const std::string& text) {
    for (;;) {
        if (m_log.find(text, m_scanned) != std::string::npos) {
            // Each match is consumed, so successive calls must ask for texts in log order. In "a b
            // a" the first wait for "a" leaves m_scanned at 1, the second at 5.
            m_scanned = m_log.find(text, m_scanned) + text.size();
            return true;
        }
        if (!ReadSome(60000))
            return m_log.find(text, m_scanned) != std::string::npos;
    }
}

int ClientProcess::Wait() {
    // Draining comes before waitpid because a child blocked on a full pipe could not exit.
    while (ReadSome(60000)) {
    }
    if (m_pid <= 0)
        return -1;
    int status = 0;
    waitpid(m_pid, &status, 0);
    // Forgetting the reaped pid keeps the destructor from signalling a process that has since been
    // given the same number.
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int ClientProcess::Stop() {
    if (m_pid > 0)
        kill(m_pid, SIGTERM);
    return Wait();
}

int ClientProcess::StopWithin(unsigned seconds) {
    if (m_pid <= 0)
        return -1;
    kill(m_pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return -2;
        // The log ends when the program does.
        if (!ReadSome(int(left.count())) && m_fd < 0)
            break;
    }
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> ClientProcess::Steps() const {
    std::vector<std::string> steps;
    std::istringstream lines(m_log);
    std::string line;
    const std::string marker = "Shell: ";
    while (std::getline(lines, line)) {
        size_t at = line.find(marker);
        if (at != std::string::npos)
            steps.push_back(line.substr(at + marker.size()));
    }
    return steps;
}
