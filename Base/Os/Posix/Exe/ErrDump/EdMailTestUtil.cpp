// The tests' crash-report relay.
#include "Base/Os/Posix/Exe/ErrDump/EdMailTestUtil.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Plays a mail server for a single client over loopback, on a thread the constructor starts once
// the socket listens and the port is known. Serve waits for the client, takes one byte from it,
// greets, then follows the mode and gathers what it receives in m_received. That string has no
// lock, so a test reads it after Join. Replies use MSG_NOSIGNAL, since a client that already hung
// up would otherwise end the test process with SIGPIPE.
void Reply(int sock, const std::string& text) {
    send(sock, text.data(), text.size(), MSG_NOSIGNAL);
}

}  // namespace

TestRelay::TestRelay(Mode mode) : m_mode(mode) {
    m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, so tests can run side by side; getsockname then
    // fetches the number.
    bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    listen(m_listen, 1);
    socklen_t length = sizeof(address);
    getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Serve(); });
}

TestRelay::~TestRelay() {
    Join();
    close(m_listen);
}

// Ends the wait for a connection and the CHATTER loop, but does not interrupt a recv in the other
// modes. The thread uses m_listen, so the destructor closes it only after this.
void TestRelay::Join() {
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

std::string TestRelay::RelayText() const {
    return "127.0.0.1:" + std::to_string(m_port);
}

// Takes one byte at a time so that nothing past end is consumed. The check covers all of
// m_received: if that already ends with end, the call returns true without reading.
bool TestRelay::ReadUntil(int sock, const std::string& end) {
    char c;
    while (m_received.size() < end.size() ||
           m_received.compare(m_received.size() - end.size(), end.size(), end)) {
        if (recv(sock, &c, 1, 0) != 1)
            return false;
        m_received.push_back(c);
    }
    return true;
}

void TestRelay::Serve() {
    // A client that was cancelled before it connected never comes: once the
    // test joins, a connection not yet made is no longer waited for.
    for (;;) {
        pollfd waiting = {m_listen, POLLIN, 0};
        // The 50 ms limit sets how often m_stop is looked at; a connection already waiting is
        // still served after Join began.
        if (poll(&waiting, 1, 50) > 0)
            break;
        if (m_stop)
            return;
    }
    const int sock = accept(m_listen, nullptr, nullptr);
    if (sock < 0)
        return;
    char selector = 0;
    if (recv(sock, &selector, 1, 0) == 1)
        m_received.push_back(selector);
    Reply(sock, "220 relay ready\r\n");
    if (m_mode == COMPLETE) {
        bool ok = ReadUntil(sock, "\r\n");  // helo
        Reply(sock, "250-relay\r\n250-SIZE 1000\r\n250 HELP\r\n");
        ok = ok && ReadUntil(sock, "\r\n");  // mail from
        Reply(sock, "250 sender ok\r\n");
        ok = ok && ReadUntil(sock, "\r\n");  // first rcpt
        Reply(sock, "250 ok\r\n");
        ok = ok && ReadUntil(sock, "\r\n");  // second rcpt
        Reply(sock, "250 ok\r\n");
        ok = ok && ReadUntil(sock, "\r\n");  // data
        Reply(sock, "354 go ahead\r\n");
        ok = ok && ReadUntil(sock, "\r\n.\r\n");
        Reply(sock, "250 queued\r\n");
        ok = ok && ReadUntil(sock, "quit\r\n");
        Reply(sock, "221 bye\r\n");
    } else if (m_mode == ENDLESS_ANSWERS) {
        // Every line is accepted, the message's end with a "250" too, and
        // so is anything after it, quit included, until the client goes.
        for (;;) {
            const size_t start = m_received.size();
            char c;
            if (recv(sock, &c, 1, 0) != 1)
                break;
            // Taking one byte first starts a new line; ReadUntil alone would return at once on the
            // line end left by the previous one.
            m_received.push_back(c);
            if (!ReadUntil(sock, "\r\n"))
                break;
            if (m_received.compare(start, std::string::npos, "data\r\n") == 0) {
                Reply(sock, "354 go ahead\r\n");
                if (!ReadUntil(sock, "\r\n.\r\n"))
                    break;
            }
            Reply(sock, "250 ok\r\n");
        }
    } else if (m_mode == CHATTER) {
        // Continuation lines without end; the client's going ends it.
        while (!m_stop) {
            if (send(sock, "250-more\r\n", 10, MSG_NOSIGNAL) != 10)
                break;
            pollfd closed = {sock, POLLIN, 0};
            // Waits up to 1 ms, which also paces the output.
            if (poll(&closed, 1, 1) > 0) {
                char c;
                if (recv(sock, &c, 1, MSG_DONTWAIT) <= 0)
                    break;
                m_received.push_back(c);
            }
        }
    } else if (m_mode == SILENT_AFTER_GREETING) {
        char c;
        while (recv(sock, &c, 1, 0) == 1)
            m_received.push_back(c);
    }
    // CLOSE_AFTER_GREETING has no branch and comes straight here.
    close(sock);
}
