// The crash report by mail: when the player agrees to send it from the error
// dialog, the report, his notes and (only if he ticks the box) his e-mail
// address go to the maker's bug-report mailbox through the crash-report
// relay in a plain SMTP conversation. The relay listens on the file
// servers' port 6112; on any port but 25 one selector byte (8) comes before
// the conversation. The report's text is sent dot-stuffed with every line
// ending in CR LF, so that nothing in it can end the message early or read
// as a command, and header fields lose any line breaks.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct ErrMailRequest {
    std::string host;
    uint32_t port = 25;
    std::string sender;   // the reply address, or the null sender
    std::string subject;  // "Error:<kind> <caption> (<file>:<line>)[ (notes)]"
    std::string notes;    // "User notes:\r\n<notes>\r\n", or empty
    std::string report;
};

// Where and from whom mail goes; the defaults are the maker's, a test
// points them at its own relay.
struct ErrMailSettings {
    std::string relay;       // "host:port"
    std::string recipients;  // one or more addresses separated by ";"
    std::string nullSender;
    std::string heloDomain;
    uint32_t timeLimitMs;
};
const ErrMailSettings& ErrMailDefaults();

// Fills the request: the relay text gives host and port (decimal, "0x" hex
// or leading-0 octal; 25 without ":"); the reply address only when
// includeReply is set.
void ErrMailFill(ErrMailRequest* request, const char caption[], const char relay[], const char kind[],
                 const char sourcePath[], unsigned line, const char notesUtf8[], const char report[],
                 bool includeReply, const char replyAddress[], const char nullSender[]);

// Lets another thread end a conversation at once: the connection is shut
// down and the conversation fails.
class CErrMailCancel {
public:
    // The conversation's socket; false when it was cancelled already.
    bool Attach(int sock);
    void Detach();
    void Cancel();
    bool Cancelled();

private:
    std::mutex m_lock;
    int m_sock = -1;
    bool m_cancelled = false;
};

// Runs the conversation on the calling thread: 0 when the mail was sent, 1
// otherwise (no address, no connection, the relay closed early, cancelled).
int ErrMailSend(const ErrMailRequest& request, const ErrMailSettings& settings,
                CErrMailCancel* cancel = nullptr);

// The conversation on a thread of its own, so that the error dialog can
// count down and let the player cancel. One mail per object.
class CErrMailThread {
public:
    CErrMailThread() = default;
    CErrMailThread(const CErrMailThread&) = delete;
    CErrMailThread& operator=(const CErrMailThread&) = delete;
    // Cancels a conversation still running.
    ~CErrMailThread();

    void Start(const ErrMailRequest& request, const ErrMailSettings& settings);
    bool Started() const { return m_state != nullptr; }
    // -1 while the conversation runs (or before it started); then 0 when
    // the mail was sent, 1 otherwise.
    int Result() const;
    // Waits until the conversation has ended and gives its result.
    int Wait();
    // Ends a running conversation, which then fails; returns at once (a
    // connection attempt in progress ends on its own time limit).
    void Cancel();

private:
    struct State {
        CErrMailCancel cancel;
        std::mutex lock;
        std::condition_variable ended;
        std::atomic<int> result{-1};
    };
    std::shared_ptr<State> m_state;
};

// The message body as sent: lines end in CR LF, a line that begins with "."
// gets a second one.
std::string ErrMailBodyText(const std::string& text);
