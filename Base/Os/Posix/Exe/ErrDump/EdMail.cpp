// The crash report's SMTP conversation.
#include "Base/Os/Posix/Exe/ErrDump/EdMail.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Sends a crash report by SMTP, on the calling thread through ErrMailSend or on a detached one
// through CErrMailThread. ErrMailFill first turns the raw values into a request; ErrMailSend then
// connects and steps through the conversation, sending the next command when FindReply sees the
// awaited reply. A CErrMailCancel shares the socket between the sending thread and the one that
// may cancel, so the socket is attached before connecting and detached before it is closed.
constexpr size_t REPLY_BUFFER = 1460;
// A relay that keeps talking gets no more than this before the conversation
// is given up: every reply of a mail fits many times over.
constexpr size_t MAX_REPLY_BYTES = 64 * 1024;

// Header fields come from the program and the player: no line breaks.
std::string OneLine(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '\r' && c != '\n')
            out.push_back(c);
    return out;
}

// send may take just part of the data, so it is repeated from where it stopped. MSG_NOSIGNAL makes
// a connection closed by the relay a plain failure; otherwise SIGPIPE would by default end the
// process.
bool SendAll(int sock, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        ssize_t n = send(sock, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += size_t(n);
    }
    return true;
}

// A reply line that begins with the pattern ("?" matches any character), at
// the start of the buffer or after a line feed: the position after the
// pattern, or npos.
size_t FindReply(const std::string& buffer, const char pattern[]) {
    const size_t length = strlen(pattern);
    for (size_t start = 0; start < buffer.size();) {
        // A last line still shorter than the pattern cannot match yet; the caller reads more and
        // searches again. In "250-a\r\n250 ok\r\n" the first line fails on "-" against the blank,
        // the second starts at 7 and the result is 11.
        if (buffer.size() - start >= length) {
            bool match = true;
            for (size_t i = 0; i < length && match; ++i)
                match = pattern[i] == '?' || pattern[i] == buffer[start + i];
            if (match)
                return start + length;
        }
        const size_t feed = buffer.find('\n', start);
        if (feed == std::string::npos)
            break;
        start = feed + 1;
    }
    return std::string::npos;
}

// Tries the host's IPv4 addresses in turn. The socket returned is connected and still attached to
// cancel, so the caller must detach and close it; -1 leaves nothing open or attached.
int Connect(const ErrMailRequest& request, uint32_t timeLimitMs, CErrMailCancel* cancel) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(request.host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return -1;
    int sock = -1;
    for (addrinfo* a = found; a; a = a->ai_next) {
        sock = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (sock < 0)
            break;
        // 1500 ms becomes 1 s and 500000 us. On Linux the send limit also bounds connect, so each
        // address tried gets the whole limit.
        timeval limit = {time_t(timeLimitMs / 1000), suseconds_t((timeLimitMs % 1000) * 1000)};
        setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
        setsockopt(sock, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
        // Attached before connect, so that a cancel finds the socket. If one came earlier, the
        // remaining addresses are not tried.
        if (cancel && !cancel->Attach(sock)) {
            close(sock);
            sock = -1;
            break;
        }
        // The lookup was made without a service, so its addresses carry no port; it is filled in
        // on a copy.
        sockaddr_in address = *reinterpret_cast<sockaddr_in*>(a->ai_addr);
        address.sin_port = htons(uint16_t(request.port));
        if (connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0)
            break;
        // Detach comes before close: the system may give the same number to a new descriptor,
        // which a late Cancel would then shut down.
        if (cancel)
            cancel->Detach();
        close(sock);
        sock = -1;
    }
    freeaddrinfo(found);
    return sock;
}

}  // namespace

const ErrMailSettings& ErrMailDefaults() {
    static const ErrMailSettings s_defaults = {"crashmail.hollowmere.net:6112", "bugs@hollowmere.net",
                                               "noreply@hollowmere.net", "hollowmere.net", 60000};
    return s_defaults;
}

std::string ErrMailBodyText(const std::string& text) {
    std::string out;
    // The text is taken to begin a line, so a leading "." is doubled too. Callers must put the
    // result right after a line break.
    bool lineStart = true;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // CR LF counts as one line end; without the skip, it would come out as two.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += "\r\n";
            lineStart = true;
            continue;
        }
        if (lineStart && c == '.')
            out.push_back('.');
        out.push_back(c);
        lineStart = false;
    }
    return out;
}

// The texts except nullSender may be null and then count as empty. nullSender must be valid
// whenever it is used as the sender.
void ErrMailFill(ErrMailRequest* r, const char caption[], const char relay[], const char kind[],
                 const char sourcePath[], unsigned line, const char notesUtf8[], const char report[],
                 bool includeReply, const char replyAddress[], const char nullSender[]) {
    std::string host = std::string(relay ? relay : "").substr(0, 127);
    r->port = 25;
    const size_t colon = host.find(':');
    if (colon != std::string::npos) {
        // Reads the port from the same string, so it must come before resize cuts that off.
        r->port = uint32_t(strtoul(host.c_str() + colon + 1, nullptr, 0));
        host.resize(colon);
    }
    r->host = host;
    r->sender = OneLine(includeReply && replyAddress && replyAddress[0] ? replyAddress : nullSender);
    const char* path = sourcePath ? sourcePath : "";
    const char* file = strrchr(path, '\\');
    file = file ? file + 1 : path;
    const bool hasNotes = notesUtf8 && notesUtf8[0];
    char subject[512];
    snprintf(subject, sizeof(subject), "Error:%s %s (%s:%u)%s", kind ? kind : "", caption ? caption : "",
             file, line, hasNotes ? " (notes)" : "");
    // Line breaks go after formatting, which covers kind, caption and file name at once. A subject
    // too long for the array is cut by snprintf.
    r->subject = OneLine(subject);
    r->notes =
        hasNotes ? std::string("User notes:\r\n") + std::string(notesUtf8).substr(0, 1536) + "\r\n" : "";
    r->report = report ? report : "";
}

bool CErrMailCancel::Attach(int sock) {
    std::lock_guard<std::mutex> hold(m_lock);
    // Testing the flag and storing the socket under one lock leaves no gap: either this call sees
    // the cancel, or Cancel sees the socket.
    if (m_cancelled)
        return false;
    m_sock = sock;
    return true;
}

void CErrMailCancel::Detach() {
    std::lock_guard<std::mutex> hold(m_lock);
    m_sock = -1;
}

void CErrMailCancel::Cancel() {
    std::lock_guard<std::mutex> hold(m_lock);
    // Nothing sets this back, so an object once cancelled refuses later sockets as well.
    m_cancelled = true;
    // shutdown wakes a blocked recv or send but leaves the descriptor to the sending thread, which
    // closes it. Holding the lock keeps Detach, and so that close, from coming in between.
    if (m_sock >= 0)
        shutdown(m_sock, SHUT_RDWR);
}

bool CErrMailCancel::Cancelled() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_cancelled;
}

int ErrMailSend(const ErrMailRequest& r, const ErrMailSettings& settings, CErrMailCancel* cancel) {
    if (cancel && cancel->Cancelled())
        return 1;
    const int sock = Connect(r, settings.timeLimitMs, cancel);
    if (sock < 0)
        return 1;
    // A cancel while the connection was being made could not shut it down.
    if (cancel && cancel->Cancelled()) {
        cancel->Detach();
        close(sock);
        return 1;
    }
    int result = 1;
    // The whole conversation, not each read, is bounded by the time limit,
    // so a relay that trickles bytes or keeps answering cannot hold it.
    using Clock = std::chrono::steady_clock;
    // Started after Connect, so name lookup and connecting do not use up this time.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(settings.timeLimitMs);
    size_t replyBytes = 0;
    if (r.port == 25 || SendAll(sock, std::string(1, '\x08'))) {
        std::string buffer;
        // The state tells which reply is awaited: 0 the greeting, 1 to helo, 2 to the sender or a
        // recipient, 3 to the last recipient, 4 to data, 5 to the message itself. A refusal such
        // as "550 " matches no pattern, so nothing more is sent and the loop waits until the relay
        // closes or a limit is reached.
        unsigned state = 0;
        size_t recipient = 0;
        const std::string& list = settings.recipients;
        for (bool going = true; going;) {
            const size_t at = FindReply(buffer, state == 4 ? "354 " : "2?? ");
            if (at == std::string::npos) {
                // Keep only an incomplete last line, then read more.
                const size_t feed = buffer.rfind('\n');
                if (feed != std::string::npos)
                    buffer.erase(0, feed + 1);
                // Keeps room for recv below: a length of 0 would make it return 0, which reads as
                // a closed connection.
                if (buffer.size() >= REPLY_BUFFER)
                    buffer.clear();
                const auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
                // Leaving at 0 also matters for the timeout set next, since a zero timeval means
                // waiting without limit.
                if (left <= 0 || replyBytes >= MAX_REPLY_BYTES) {
                    result = state == 5 ? 0 : 1;
                    break;
                }
                timeval limit = {time_t(left / 1000), suseconds_t((left % 1000) * 1000)};
                setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
                char bytes[REPLY_BUFFER];
                const ssize_t n = recv(sock, bytes, REPLY_BUFFER - buffer.size(), 0);
                if (n <= 0) {
                    // In state 5 the whole message has been handed over, so a missing answer does
                    // not count as failure.
                    result = state == 5 ? 0 : 1;
                    break;
                }
                replyBytes += size_t(n);
                buffer.append(bytes, size_t(n));
                continue;
            }
            // Removes the reply just matched; otherwise it would answer the next command too.
            buffer.erase(0, at);
            std::string out;
            const unsigned before = state;
            switch (state) {
                case 0:
                    out = "helo " + settings.heloDomain + "\r\n";
                    state = 1;
                    break;
                case 1:
                    out = "mail from:<" + OneLine(settings.nullSender) + ">\r\n";
                    recipient = 0;
                    state = 2;
                    break;
                // Sends one recipient per reply. For "a; b" the first pass sends a and stays in
                // state 2 with recipient behind the ";"; the next skips the blank, finds no
                // further ";", sends b and moves on to state 3.
                case 2: {
                    while (recipient < list.size() && list[recipient] == ' ')
                        ++recipient;
                    const size_t semicolon = list.find(';', recipient);
                    if (semicolon != std::string::npos) {
                        out = "rcpt to:<" + OneLine(list.substr(recipient, semicolon - recipient)) + ">\r\n";
                        recipient = semicolon + 1;
                    } else {
                        out = "rcpt to:<" + OneLine(list.substr(recipient)) + ">\r\n";
                        state = 3;
                    }
                    break;
                }
                case 3:
                    out = "data\r\n";
                    state = 4;
                    break;
                case 4:
                    // The empty line ends the headers and the lone "." ends the message. Report,
                    // sender and notes each start on a new line, as ErrMailBodyText needs. The
                    // subject goes in as it stands and relies on ErrMailFill having removed its
                    // line breaks.
                    out = "From: " + OneLine(settings.nullSender) + " <" + OneLine(settings.nullSender) +
                          ">\r\nTo: " + OneLine(list) + "\r\nSubject: " + r.subject +
                          "\r\nContent-Type: text/plain; charset=\"utf-8\"\r\n\r\n" +
                          ErrMailBodyText(r.report) + "\r\n*--> Email from <--*\r\n" +
                          ErrMailBodyText(r.sender) + "\r\n\r\n" +
                          ErrMailBodyText(r.notes) + "\r\n.\r\n";
                    state = 5;
                    break;
                default:
                    // The message was taken: say goodbye once and end, whatever
                    // the relay answers.
                    SendAll(sock, "quit\r\n");
                    result = 0;
                    going = false;
                    // Skips the send below, as out is empty here; going then ends the loop.
                    continue;
            }
            going = SendAll(sock, out);
            if (!going)
                result = before == 5 ? 0 : 1;  // the message went before the failure
        }
    }
    if (cancel) {
        cancel->Detach();
        // Asked after Detach, when a cancel can no longer reach the socket. One recorded by now
        // turns even a finished mail into 1.
        if (cancel->Cancelled())
            result = 1;
    }
    close(sock);
    return result;
}

CErrMailThread::~CErrMailThread() {
    Cancel();
}

// m_state itself has no lock, so Start must not overlap with the other methods on another thread.
// Request and settings are copied into the thread and need not outlive this call.
void CErrMailThread::Start(const ErrMailRequest& request, const ErrMailSettings& settings) {
    if (m_state)
        return;  // one mail per dialog
    m_state = std::make_shared<State>();
    // The thread keeps the state alive; it is never joined, so that a
    // cancelled send cannot hold up the dialog.
    std::thread([state = m_state, request, settings] {
        const int result = ErrMailSend(request, settings, &state->cancel);
        // The result is set under the lock that Wait holds while testing it; otherwise the
        // notification could fall between that test and the sleep and be lost.
        std::lock_guard<std::mutex> hold(state->lock);
        state->result = result;
        state->ended.notify_all();
    }).detach();
}

int CErrMailThread::Result() const {
    return m_state ? m_state->result.load() : -1;
}

int CErrMailThread::Wait() {
    if (!m_state)
        return -1;
    std::unique_lock<std::mutex> hold(m_state->lock);
    // The condition covers a conversation that ended before the call as well as wakeups without
    // cause.
    m_state->ended.wait(hold, [this] { return m_state->result.load() >= 0; });
    return m_state->result;
}

void CErrMailThread::Cancel() {
    // If the conversation ends just after this test, Cancel finds no socket attached and merely
    // sets its flag.
    if (m_state && m_state->result.load() < 0)
        m_state->cancel.Cancel();
}
