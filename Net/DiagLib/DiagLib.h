// The network diagnostic: six tests of the player's network and its reach to
// the game's servers, run one after another on a "Diag" thread, everything
// they print gathered into one text and written to "NetworkDiag.log". Tools
// are run by argument vector (never through a shell); the address echo is an
// HTTP GET through libcurl with its checks on. Hosts are configuration.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

constexpr unsigned DIAG_TESTS = 6;

struct DiagConfig {
    // "https://host/index.html": the page whose <body> holds the caller's address.
    std::string echoUrl;
    std::string caFile;                     // empty: the system's authorities
    std::vector<std::string> connectHosts;  // tried on each of connectPorts
    std::vector<unsigned> connectPorts = {6112, 80};
    std::string traceHost;
    unsigned lookupTimeoutMs = 10000;
    unsigned connectTimeoutMs = 10000;
    unsigned commandTimeoutMs = 120000;
};

// Told when a test starts (done false) and ends (done true); any thread.
using DiagProgress = void (*)(unsigned test, bool done, void* user);

struct DiagRunState {
    std::atomic<bool> cancel{false};
    DiagProgress progress = nullptr;
    void* user = nullptr;
};

const char* DiagTestTitle(unsigned test);
// "NetworkDiag.log"
const char16_t* DiagLogFileName();
// Runs the tests on a "Diag" thread and waits for it; writes the log to
// logPath (CR LF line ends). True when every test ran (not cancelled).
bool DiagRun(const char logPath[], const DiagConfig& config, DiagRunState* state);

// One command by argument vector, its standard output and error appended to
// log line by line; ends it (exit code 1) when cancel is set. The exit code,
// or -1 when it could not start.
int DiagExecCommand(const std::vector<std::string>& argv, std::string* log, const std::atomic<bool>& cancel,
                    unsigned timeoutMs);
