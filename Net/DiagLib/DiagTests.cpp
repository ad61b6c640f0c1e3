// The diagnostic's six tests and the run that writes the log.
#include "Net/DiagLib/DiagLib.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "Base/Rtl/Program.h"

namespace {

// Indexed by test number, so the order must match the cases in RunTest.
const char* const kTitles[DIAG_TESTS] = {
    "Gathering adapter settings",  "Detecting network connections", "Discovering external address",
    "Checking server connectivity", "Tracing network paths",        "Running graphics diagnostic",
};

const std::string kRule(78, '=');

// The attribute lets the compiler check the arguments against the format string; 1 and 2 are their
// positions.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
    // Longer results are cut to 1023 characters. Text of unknown length, such as the echoed page
    // body, is therefore appended to the log directly.
    char buffer[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    return buffer;
}

// Addresses of a host for a port; empty when the lookup fails.
std::vector<sockaddr_in> Lookup(const std::string& host, unsigned port) {
    std::vector<sockaddr_in> found;
    addrinfo hints{};
    // The results are stored as sockaddr_in, so IPv4 alone is asked for. Naming the socket type
    // keeps an address from being listed once per type.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &list) != 0)
        return found;
    // At most 16 addresses are kept, which bounds the connects or traces made for one host.
    for (addrinfo* a = list; a; a = a->ai_next)
        if (a->ai_family == AF_INET && found.size() < 16)
            found.push_back(*reinterpret_cast<sockaddr_in*>(a->ai_addr));
    freeaddrinfo(list);
    return found;
}

// Connects without blocking, so that both the timeout and cancel can end the wait; either one
// leaves the result false.
bool ConnectOnce(const sockaddr_in& addr, unsigned timeoutMs, const std::atomic<bool>& cancel) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    bool ok = connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) == 0;
    // EINPROGRESS means the attempt is under way; another error is final and skips the wait.
    if (!ok && errno == EINPROGRESS) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!cancel.load() && std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd, POLLOUT, 0};
            // Writable only means the attempt has finished. SO_ERROR tells how: 0 for connected,
            // otherwise the reason it failed.
            if (poll(&p, 1, 100) > 0) {
                int error = 0;
                socklen_t length = sizeof(error);
                getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
                ok = error == 0;
                break;
            }
        }
    }
    close(fd);
    return ok;
}

// libcurl's write callback. Returning fewer bytes than were offered makes the transfer fail, which
// caps the body at 65536 bytes: with 60000 held, a block of 10000 is refused whole.
size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<std::string*>(user);
    if (body->size() + size * count > 65536)
        return 0;
    body->append(data, size * count);
    return size * count;
}

// A nonzero result makes libcurl abort the transfer, so a cancelled echo ends through the "Connect
// failed" branch of AddressEcho.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

// The tag must be given in lower case, as only the text is converted. Each byte maps to one byte,
// so the offset also holds in the original text.
std::string FindNoCase(const std::string& text, const char* tag, size_t* at) {
    std::string lower = text;
    for (char& c : lower)
        c = char(tolower(static_cast<unsigned char>(c)));
    *at = lower.find(tag);
    return lower;
}

void AddressEcho(const DiagConfig& config, std::string* log, const std::atomic<bool>& cancel) {
    if (config.echoUrl.empty()) {
        *log += "No address echo service configured\n";
        return;
    }
    CURL* easy = curl_easy_init();
    if (!easy) {
        *log += "Connect failed\n";
        return;
    }
    std::string body;
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(easy, CURLOPT_URL, config.echoUrl.c_str());
    // Without this a configured URL could use other schemes libcurl knows, such as file.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // The first option checks the certificate's chain, the second that it was issued for the host
    // in the URL.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!config.caFile.empty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, config.caFile.c_str());
    // This runs on the "Diag" thread, where libcurl must not use signals for its timeouts.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(config.connectTimeoutMs));
    // Covers the whole transfer, lookup included: with the defaults 10000 + 10000, so 20 seconds,
    // of which connecting may take 10.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(config.lookupTimeoutMs + config.connectTimeoutMs));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
    // libcurl calls the progress function only while this option is 0; with the default, cancel
    // would go unnoticed until the transfer ended.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &cancel);
    const CURLcode code = curl_easy_perform(easy);
    curl_easy_cleanup(easy);
    if (code == CURLE_COULDNT_RESOLVE_HOST) {
        *log += Format("%s - address lookup failed\n", config.echoUrl.c_str());
        return;
    }
    // The buffer may stay empty for some errors, so the general text for the code is the fallback.
    if (code != CURLE_OK) {
        *log += Format("Connect failed (%s)\n", error[0] ? error : curl_easy_strerror(code));
        return;
    }
    size_t open, close;
    FindNoCase(body, "<body>", &open);
    FindNoCase(body, "</body>", &close);
    // For "<body>abc</body>" open is 0 and close is 9, so substr(6, 3) gives "abc". A body tag
    // with attributes does not match and counts as invalid.
    if (open == std::string::npos || close == std::string::npos || close < open) {
        *log += "Invalid http response\n";
        return;
    }
    *log += body.substr(open + 6, close - open - 6) + "\n\n";
}

void ConnectTest(const DiagConfig& config, std::string* log, const std::atomic<bool>& cancel) {
    for (const std::string& host : config.connectHosts) {
        if (cancel.load())
            return;
        // One lookup serves all the ports; the port passed here is replaced before each connect.
        const std::vector<sockaddr_in> addrs = Lookup(host, 6112);
        if (addrs.empty()) {
            *log += Format("%s - address lookup failed\n", host.c_str());
            continue;
        }
        *log += host + "\n";
        for (unsigned port : config.connectPorts) {
            // A copy, so that setting the port leaves the list unchanged for the next round.
            for (sockaddr_in addr : addrs) {
                addr.sin_port = htons(uint16_t(port));
                char text[INET_ADDRSTRLEN];
                inet_ntop(AF_INET, &addr.sin_addr, text, sizeof(text));
                const bool ok = ConnectOnce(addr, config.connectTimeoutMs, cancel);
                *log += Format("%20s - connect %s\n", (std::string(text) + ":" + std::to_string(port)).c_str(),
                               ok ? "succeeded" : "failed");
            }
        }
        *log += "\n";
    }
}

void RouteTrace(const DiagConfig& config, std::string* log, const std::atomic<bool>& cancel) {
    if (config.traceHost.empty()) {
        *log += "No route-trace host configured\n";
        return;
    }
    // The name is resolved here and tracepath gets the numeric address, so the configured text
    // never becomes a command argument. The port plays no part in the trace.
    const std::vector<sockaddr_in> addrs = Lookup(config.traceHost, 80);
    if (addrs.empty()) {
        *log += Format("%s - address lookup failed\n", config.traceHost.c_str());
        return;
    }
    for (const sockaddr_in& addr : addrs) {
        char text[INET_ADDRSTRLEN];
        inet_ntop(AF_INET, &addr.sin_addr, text, sizeof(text));
        DiagExecCommand({"tracepath", "-n", "-m", "20", text}, log, cancel, config.commandTimeoutMs);
    }
}

void RunTest(unsigned test, const DiagConfig& config, std::string* log, const std::atomic<bool>& cancel) {
    switch (test) {
        case 0:
            DiagExecCommand({"ip", "address", "show"}, log, cancel, config.commandTimeoutMs);
            break;
        case 1:
            DiagExecCommand({"ss", "-tn"}, log, cancel, config.commandTimeoutMs);
            break;
        case 2:
            AddressEcho(config, log, cancel);
            break;
        case 3:
            ConnectTest(config, log, cancel);
            break;
        case 4:
            RouteTrace(config, log, cancel);
            break;
        // Takes the last test, number 5, so that its section still has a line to show.
        default:
            // The graphics report of the Windows build has no counterpart here.
            *log += "Graphics diagnostic not available on this system\n";
            break;
    }
}

void Section(std::string* log, const char* title) {
    *log += "\n" + kRule + "\n= " + title + "\n" + kRule + "\n";
}

}  // namespace

const char* DiagTestTitle(unsigned test) {
    // An unknown number gives an empty string, not null, so callers may append the result without
    // a check.
    return test < DIAG_TESTS ? kTitles[test] : "";
}

const char16_t* DiagLogFileName() {
    return u"NetworkDiag.log";
}

bool DiagRun(const char logPath[], const DiagConfig& config, DiagRunState* state) {
    std::string log;
    log.reserve(65536);
    bool cancelled = false;
    // The lambda works on this function's locals by reference. That holds because the thread is
    // joined before they are read or go out of scope.
    std::thread diag([&] {
        log += Format("Ostravel diagnostic utility [%u]\n\n", ProgramGetBuild());
        utsname name{};
        uname(&name);
        log += Format("System: %s %s\n%s\n\n", name.sysname, name.release, name.version);
        // No further test starts once cancel is set. The one under way watches the same flag, and
        // still gets its "Completed" line and its final progress call.
        for (unsigned test = 0; test < DIAG_TESTS && !state->cancel.load(); ++test) {
            // Called on the "Diag" thread, not on the caller's, which is blocked in join for the
            // whole run.
            if (state->progress)
                state->progress(test, false, state->user);
            Section(&log, kTitles[test]);
            const auto started = std::chrono::steady_clock::now();
            RunTest(test, config, &log, state->cancel);
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            log += Format("Completed in %3.2f seconds\n\n", seconds);
            if (state->progress)
                state->progress(test, true, state->user);
        }
        // Read once, so that the word in the log and the return value agree even if the flag
        // changes later. A cancel during the last test also counts.
        cancelled = state->cancel.load();
        Section(&log, "Result");
        log += Format("Test %s\n<EOF>\n", cancelled ? "canceled" : "complete");
    });
    diag.join();
    std::string text;
    text.reserve(log.size() + log.size() / 16);
    // Dropping CR first keeps tool output from getting it twice: "a\r\n" stays "a\r\n" and does
    // not become "a\r\r\n". NUL bytes are dropped as well, so the log stays plain text.
    for (char c : log) {
        if (c == '\r' || c == '\0')
            continue;
        if (c == '\n')
            text += '\r';
        text += c;
    }
    // The log names the player's addresses: only the player may read it,
    // also when an earlier run's file was made with wider rights.
    const int fd = open(logPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    // The mode given to open applies only to a file it creates, so an existing one is narrowed
    // here before any text goes in. If that fails, nothing is written.
    if (fd >= 0 && fchmod(fd, 0600) != 0) {
        close(fd);
    } else if (fd >= 0) {
        size_t written = 0;
        // write may take fewer bytes than asked, so the loop goes on from where it stopped.
        while (written < text.size()) {
            const ssize_t n = write(fd, text.data() + written, text.size() - written);
            if (n <= 0)
                break;
            written += size_t(n);
        }
        close(fd);
    }
    // Speaks of cancelling alone; a log that could not be written does not change the result.
    return !cancelled;
}
