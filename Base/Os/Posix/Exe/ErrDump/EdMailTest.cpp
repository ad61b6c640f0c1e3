// The crash report's mail conversation against a small relay on loopback
// that answers as a mail server does, multi-line replies included.
#include "Base/Os/Posix/Exe/ErrDump/EdMail.h"
#include "Base/Os/Posix/Exe/ErrDump/EdMailTestUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

ErrMailSettings Settings() {
    return {"", "bugs@example.test; triage@example.test", "noreply@example.test", "example.test", 10000};
}

TEST(EdMailTest, FillReadsTheRelayAndBuildsTheSubject) {
    ErrMailRequest r;
    ErrMailFill(&r, "Hm", "relay.test", "Assertion", "C:\\src\\Base\\Rtl\\Str.cpp", 42, "", "report", true,
                "", "noreply@example.test");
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
        ErrMailFill(&r, "Hm", c.relay, "Exception", "x.cpp", 1, "it broke", "", false, "me@player.test",
                    "null@x");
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
    relay.Join();  // the client does not wait for the answer to its goodbye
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
    TestRelay relay(TestRelay::CLOSE_AFTER_GREETING);
    ErrMailRequest r;
    const std::string relayText = "127.0.0.1:" + std::to_string(relay.Port());
    ErrMailFill(&r, "Hm", relayText.c_str(), "Assertion", "Str.cpp", 7, "", "report", false, "", "null@x");
    EXPECT_EQ(ErrMailSend(r, Settings()), 1);
}

// The reply address is the player's text in the message: a lone "." there
// cannot end the message and turn his notes into commands.
TEST(EdMailTest, AReplyAddressOfADotCannotEndTheMessage) {
    TestRelay relay(TestRelay::ENDLESS_ANSWERS);
    ErrMailRequest r;
    ErrMailFill(&r, "Hm", relay.RelayText().c_str(), "Assertion", "Str.cpp", 7, "rset\r\nquit", "report", true,
                ".", "null@x");
    EXPECT_EQ(ErrMailSend(r, Settings()), 0);
    relay.Join();
    const std::string& got = relay.Received();
    EXPECT_NE(got.find("\r\n*--> Email from <--*\r\n..\r\n"), std::string::npos) << got;
    // One end of the message, after the notes.
    EXPECT_EQ(got.find("\r\n.\r\n"), got.find("quit\r\n\r\n.\r\n") + 6) << got;
}

// A relay that answers everything, or that never finishes a reply, cannot
// keep the mail going: it ends after one goodbye, or at the time limit.
TEST(EdMailTest, EndlessRelaysEndWithinTheLimit) {
    {
        TestRelay relay(TestRelay::ENDLESS_ANSWERS);
        ErrMailRequest r;
        ErrMailFill(&r, "Hm", relay.RelayText().c_str(), "Assertion", "Str.cpp", 7, "", "report", false, "",
                    "null@x");
        EXPECT_EQ(ErrMailSend(r, Settings()), 0);
        relay.Join();
        const std::string& got = relay.Received();
        EXPECT_EQ(got.find("quit\r\n"), got.size() - 6) << got;
    }
    {
        TestRelay relay(TestRelay::CHATTER);
        ErrMailRequest r;
        ErrMailFill(&r, "Hm", relay.RelayText().c_str(), "Assertion", "Str.cpp", 7, "", "report", false, "",
                    "null@x");
        ErrMailSettings settings = Settings();
        settings.timeLimitMs = 300;
        EXPECT_EQ(ErrMailSend(r, settings), 1);
    }
}

TEST(EdMailTest, NoRelayFails) {
    ErrMailRequest r;
    ErrMailFill(&r, "Hm", "127.0.0.1:1", "Assertion", "Str.cpp", 7, "", "report", false, "", "null@x");
    EXPECT_EQ(ErrMailSend(r, Settings()), 1);
}

}  // namespace
