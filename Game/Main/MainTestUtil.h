// Runs the client program as a child process in a home of its own (user
// data, config and runtime folders inside a test folder), with its log on
// a pipe, so tests can watch start-up and ask it to quit.
#pragma once

#include "Base/Os/Posix/TempFolderTestUtil.h"

#include <sys/types.h>

#include <string>
#include <vector>

class ClientProcess {
public:
    // Starts the program with the arguments; home is the test folder that
    // stands for the user's home. An extra environment setting replaces the
    // default of the same name, and a bare name removes it ("HM_LOG_STDERR"
    // leaves stderr to the lines the program prints without it).
    ClientProcess(const std::string& program, const std::string& home, const std::vector<std::string>& args,
                  const std::vector<std::string>& extraEnv = {});
    ~ClientProcess();

    // Reads the log until a line holds the text; false when the program
    // ended (or 60 s passed) first.
    bool WaitFor(const std::string& text);
    // Asks it to quit (SIGTERM) and returns its exit status, or -1 when it
    // did not end normally.
    int Stop();
    // Waits for it to end by itself.
    int Wait();
    // Asks it to quit (SIGTERM) and waits at most seconds for it to end:
    // its exit status, or -2 when it is still running then.
    int StopWithin(unsigned seconds);
    const std::string& Log() const { return m_log; }
    pid_t Pid() const { return m_pid; }
    // The "Shell: ..." steps in the order they were logged.
    std::vector<std::string> Steps() const;

private:
    bool ReadSome(int timeoutMs);
    std::string m_program;
    pid_t m_pid = -1;
    int m_fd = -1;
    std::string m_log;
    size_t m_scanned = 0;
};
