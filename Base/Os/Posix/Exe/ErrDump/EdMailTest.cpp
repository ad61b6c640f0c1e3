// The crash report's mail conversation against a small relay on loopback
// that answers as a mail server does, multi-line replies included.
#include "Base/Os/Posix/Exe/ErrDump/EdMail.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace {

// A relay that takes one connection and follows a script of replies.
class TestRelay {
public:
    // closeAfterGreeting: hangs up right after its greeting.
    explicit TestRelay(bool closeAfterGreeting = false) : m_closeEarly(closeAfterGreeting) {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        listen(m_listen, 1);
        socklen_t length = sizeof(address);
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~TestRelay() {
        m_thread.join();
        close(m_listen);
    }
    uint16_t Port() const { return m_port; }
    // Everything the client sent; valid once the conversation is over.
    const std::string& Received() const { return m_received; }

private:
    bool ReadUntil(int sock, const std::string& end) {
        char c;
        while (m_received.size() < end.size() || m_received.compare(m_received.size() - end.size(), end.size(), end)) {
            if (recv(sock, &c, 1, 0) != 1)
                return false;
            m_received.push_back(c);
        }
        return true;
    }
    void Reply(int sock, const std::string& text) { send(sock, text.data(), text.size(), MSG_NOSIGNAL); }
    void Serve() {
        const int sock = accept(m_listen, nullptr, nullptr);
        if (sock < 0)
            return;
        char selector = 0;
        if (recv(sock, &selector, 1, 0) == 1)
            m_received.push_back(selector);
        Reply(sock, "220 relay ready\r\n");
        if (!m_closeEarly) {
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
        }
        close(sock);
    }

    int m_listen = -1;
    uint16_t m_port = 0;
    bool m_closeEarly;
    std::string m_received;
    std::thread m_thread;
};

ErrMailSettings Settings() {
    return {"", "bugs@example.test; triage@example.test", "noreply@example.test", "example.test", 10000};
}

TEST(EdMailTest, FillReadsTheRelayAndBuildsTheSubject) {
    ErrMailRequest r;
    ErrMailFill(&r, "Hm", "relay.test", "Assertion", "C:\\src\\Base\\Rtl\\Str.cpp", 42, "", "report", true, "",
                "noreply@example.test");
    EXPECT_EQ(r.host, "relay.test");
    EXPECT_EQ(r.port, 25u);
    EXPECT_EQ(r.subject, "Error:Assertion Hm (Str.cpp:42)");
    EXPECT_EQ(r.notes, "");
    EXPECT_EQ(r.sender, "noreply@example.test");  // no address given

    const struct {
        const char* relay;
        uint32_t port;
    } kPorts[] = {{"h:6112", 6112}, {"h:0x17E0", 6112}, {"h:013740", 6112}};
    for (const auto& c : kPorts) {
        ErrMailFill(&r, "Hm", c.relay, "Exception", "x.cpp", 1, "it broke", "", false, "me@player.test", "null@x");
        EXPECT_EQ(r.host, "h");
        EXPECT_EQ(r.port, c.port) << c.relay;
    }
    EXPECT_EQ(r.subject, "Error:Exception Hm (x.cpp:1) (notes)");
    EXPECT_EQ(r.notes, "User notes:\r\nit broke\r\n");
    EXPECT_EQ(r.sender, "null@x");  // the player did not agree to give his address
    ErrMailFill(&r, "Hm", "h:1", "Exception", "x.cpp", 1, "", "", true, "me@player.test\r\nBcc: x", "null@x");
    EXPECT_EQ(r.sender, "me@player.testBcc: x");  // no line breaks into the headers
}

TEST(EdMailTest, BodyIsDotStuffedWithCrLfLines) {
    EXPECT_EQ(ErrMailBodyText(".\nquit\r\n..x\ry.z"), "..\r\nquit\r\n...x\r\ny.z");
}

TEST(EdMailTest, ConversationSendsTheReportToEveryRecipient) {
    TestRelay relay;
    ErrMailRequest r;
    const std::string relayText = "127.0.0.1:" + std::to_string(relay.Port());
    ErrMailFill(&r, "Hm", relayText.c_str(), "Assertion", "Str.cpp", 7, "notes", "line one\n.\nrset\n", true,
                "me@player.test", "noreply@example.test");
    EXPECT_EQ(ErrMailSend(r, Settings()), 0);
    const std::string& got = relay.Received();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0], '\x08');  // the selector byte on a port other than 25
    const std::string expected =
        "\x08helo example.test\r\n"
        "mail from:<noreply@example.test>\r\n"
        "rcpt to:<bugs@example.test>\r\n"
        "rcpt to:<triage@example.test>\r\n"
        "data\r\n"
        "From: noreply@example.test <noreply@example.test>\r\n"
        "To: bugs@example.test; triage@example.test\r\n"
        "Subject: Error:Assertion Hm (Str.cpp:7) (notes)\r\n"
        "Content-Type: text/plain; charset=\"utf-8\"\r\n"
        "\r\n"
        "line one\r\n"
        "..\r\n"  // the report's lone "." cannot end the message
        "rset\r\n"
        "\r\n*--> Email from <--*\r\n"
        "me@player.test\r\n"
        "\r\n"
        "User notes:\r\nnotes\r\n"
        "\r\n.\r\n"
        "quit\r\n";
    EXPECT_EQ(got, expected);
}

TEST(EdMailTest, RelayClosingBeforeTheMessageFails) {
    TestRelay relay(true);
    ErrMailRequest r;
    const std::string relayText = "127.0.0.1:" + std::to_string(relay.Port());
    ErrMailFill(&r, "Hm", relayText.c_str(), "Assertion", "Str.cpp", 7, "", "report", false, "", "null@x");
    EXPECT_EQ(ErrMailSend(r, Settings()), 1);
}

TEST(EdMailTest, NoRelayFails) {
    ErrMailRequest r;
    ErrMailFill(&r, "Hm", "127.0.0.1:1", "Assertion", "Str.cpp", 7, "", "report", false, "", "null@x");
    EXPECT_EQ(ErrMailSend(r, Settings()), 1);
}

}  // namespace
