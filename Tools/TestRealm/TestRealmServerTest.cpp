// The realm's server over 127.0.0.1: clients agree keys with it and get back
// every message they send, each only its own; a key-exchange packet that
// arrives a byte at a time is waited for; a connection that opens another
// protocol is dropped while others go on; stopping the server ends its
// clients' connections. The realm's program runs as a child process too.
#include "Tools/TestRealm/TestRealmServer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Net/Msg/MsgKey.h"
#include "Tools/TestRealm/TestRealm.h"
#include "Tools/TestRealm/TestRealmTables.h"
#include "Tools/TestRealm/TestRealmTestUtil.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the child runs
// with the test's environment.
extern char** environ;

namespace {

using Messages = std::vector<std::vector<uint8_t>>;

// Handler for decoded messages; param is the got list that Step passes to MsgConnRecv. The id in
// the first four bytes gives the exact size to copy, and the copy keeps the message usable after
// the handler returns.
int ClientRecord(const void* msg, void* param) {
    uint32_t id;
    memcpy(&id, msg, 4);
    const size_t bytes = TestRealmMsgBytes(id);
    const uint8_t* p = static_cast<const uint8_t*>(msg);
    static_cast<Messages*>(param)->emplace_back(p, p + bytes);
    return 1;
}

// A client whose connection writes into a pipe that the pump forwards to the
// socket, whole or a byte at a time.
class RealmClient {
public:
    // Only starts the connection; Connected waits for its result.
    RealmClient(unsigned port, uint8_t protocol = TEST_REALM_PROTOCOL) {
        TestRealmConnect(&m_end, port, protocol);
    }
    // The order matters. The connection goes first, while the pipe it writes to still exists. The
    // socket must then have ended before it is deleted and before m_end, which tracks it, is
    // destroyed.
    ~RealmClient() {
        if (conn)
            MsgConnClose(conn);
        if (IoSocket* sock = m_end.Socket()) {
            if (!m_end.Ended())
                IoSocketDisconnect(sock);
            EXPECT_TRUE(TestRealmWait([&] { return m_end.Ended(); }));
            IoSocketDelete(sock);
        }
    }

    // The wait is also over when the attempt ended without a socket, so the final look at the
    // socket decides between success and failure.
    bool Connected() {
        return TestRealmWait([&] { return m_end.Socket() != nullptr || m_end.Ended(); }) && m_end.Socket();
    }
    bool Open(bool byteByByte = false) {
        if (!Connected())
            return false;
        // Set before the key exchange starts, so that its packets are split too.
        m_byteByByte = byteByByte;
        unsigned bytes;
        const void* params = MsgChannelGetKeyParams(&bytes);
        conn = MsgConnOpen(&m_pipe, TEST_REALM_PROTOCOL, nullptr, bytes, params, 0, nullptr);
        return conn && Pump([&] { return MsgConnGetMode(conn) == MSGCONN_MODE_ENCRYPTED; });
    }
    // Moves bytes both ways until done() or 10 s pass.
    template <class Pred>
    bool Pump(Pred done) {
        // Bytes are moved before the condition is tested, so done() sees what this round brought
        // in.
        return TestRealmWait([&] {
            Step();
            return done();
        });
    }
    void Step() {
        const std::vector<uint8_t> up = m_pipe.Take();
        for (size_t at = 0; at < up.size();) {
            // In whole mode the loop runs once; byte by byte, five waiting bytes become five
            // sends.
            const size_t n = m_byteByByte ? 1 : up.size();
            IoSocketSend(m_end.Socket(), up.data() + at, unsigned(n));
            at += n;
            // The pause makes it likely that the server reads the bytes one at a time instead of
            // joined together.
            if (m_byteByByte)
                usleep(1000);
        }
        const std::vector<uint8_t> down = m_end.Take();
        if (!down.empty() && conn) {
            EXPECT_TRUE(MsgConnRecv(conn, down.data(), unsigned(down.size()), &got));
        }
    }
    bool Ended() { return m_end.Ended(); }

    MsgConn* conn = nullptr;
    Messages got;

private:
    TestRealmEnd m_end;
    TestRealmPipe m_pipe;
    bool m_byteByByte = false;
};

std::mutex s_logMutex;
std::string s_log;  // written by I/O workers too

void CaptureLog(unsigned, const char16_t text[]) {
    // One UTF-16 unit needs at most three bytes in UTF-8; a surrogate pair needs four for two
    // units.
    char line[LOG_TEXT_CHARS * 3];
    StrToUtf8(line, text, sizeof(line));
    std::lock_guard<std::mutex> lock(s_logMutex);
    s_log += line;
    s_log += '\n';
}

// Searches everything logged since SetUp. Lines come from other threads, so wait first for an
// event that follows the wanted line.
bool Logged(const char* text) {
    std::lock_guard<std::mutex> lock(s_logMutex);
    return s_log.find(text) != std::string::npos;
}

class TestRealmServerTest : public testing::Test {
protected:
    void SetUp() override {
        // Another test of this program may have registered its own client handler.
        TestRealmUnregister();
        TestRealmRegister(ClientRecord);
        {
            // Lines of an earlier test would otherwise satisfy Logged.
            std::lock_guard<std::mutex> lock(s_logMutex);
            s_log.clear();
        }
        ASSERT_TRUE(LogAddSink(CaptureLog));
    }
    void TearDown() override {
        LogRemoveSink(CaptureLog);
        TestRealmUnregister();
    }
};

TEST_F(TestRealmServerTest, EchoesEveryMessageToItsSender) {
    TestRealmServer* server = TestRealmServerStart(0);
    ASSERT_TRUE(server);
    const unsigned port = TestRealmServerGetPort(server);
    ASSERT_NE(port, 0u);
    {
        // The inner scope closes both clients before the server is stopped.
        RealmClient a(port), b(port);
        ASSERT_TRUE(a.Open());
        ASSERT_TRUE(b.Open(true));

        std::vector<TestAllMsg> sentA(8), sentB(3);
        for (unsigned k = 0; k < sentA.size(); ++k) {
            TestAllFill(&sentA[k], k, TEST_MSG_ALL);
            MsgConnSend(a.conn, sizeof(TestAllMsg), &sentA[k]);
        }
        const uint32_t emptyId = TEST_MSG_EMPTY;
        MsgConnSend(a.conn, 4, &emptyId);
        TestBlobMsg blob{TEST_MSG_BLOB, {}};
        for (unsigned k = 0; k < sizeof(blob.data); ++k)
            blob.data[k] = uint8_t(k * 13);
        MsgConnSend(a.conn, sizeof(blob), &blob);
        for (unsigned k = 0; k < sentB.size(); ++k) {
            // Seeds from 20 on differ from the 0 to 7 used for the other client, so a message
            // echoed to the wrong client fails the comparison.
            TestAllFill(&sentB[k], 20 + k, TEST_MSG_ALL);
            MsgConnSend(b.conn, sizeof(TestAllMsg), &sentB[k]);
        }
        MsgConnFlush(a.conn);
        MsgConnFlush(b.conn);
        // Pump moves only its own client's bytes, so the condition steps b as well; without that
        // b's messages would never leave its pipe. The first client expects 8 filled messages, the
        // empty one and the blob, 10 in all.
        ASSERT_TRUE(a.Pump([&] {
            b.Step();
            return a.got.size() == 10 && b.got.size() == 3;
        })) << a.got.size()
            << " " << b.got.size();

        for (unsigned k = 0; k < sentA.size(); ++k)
            EXPECT_STREQ(TestAllCompare(sentA[k], a.got[k].data()), "") << k;
        // An empty message is just its id, four bytes with the lowest first.
        EXPECT_EQ(a.got[8], std::vector<uint8_t>({TEST_MSG_EMPTY, 0, 0, 0}));
        EXPECT_EQ(memcmp(a.got[9].data(), &blob, sizeof(blob)), 0);
        for (unsigned k = 0; k < sentB.size(); ++k)
            EXPECT_STREQ(TestAllCompare(sentB[k], b.got[k].data()), "") << k;
        // 10 and 3 messages. The server raises its count before it flushes the replies.
        EXPECT_EQ(TestRealmServerGetEchoed(server), 13u);
    }
    TestRealmServerStop(server);
}

TEST_F(TestRealmServerTest, OtherProtocolsAreDroppedAndStoppingEndsClients) {
    TestRealmServer* server = TestRealmServerStart(0);
    ASSERT_TRUE(server);
    const unsigned port = TestRealmServerGetPort(server);
    {
        RealmClient stranger(port, TEST_REALM_PROTOCOL + 1);
        // The connection itself succeeds; the server judges the protocol only when the first byte
        // arrives.
        ASSERT_TRUE(stranger.Connected());
        EXPECT_TRUE(TestRealmWait([&] { return stranger.Ended(); }));
    }
    // The server logs this line before it drops the client, so it is there once the client has
    // seen the end.
    EXPECT_TRUE(Logged("opened protocol 34, not 33"));

    RealmClient client(port);
    ASSERT_TRUE(client.Open());
    // The client is still open here on purpose: the stop has to disconnect it, and its destructor
    // then finds the socket ended.
    TestRealmServerStop(server);
    EXPECT_TRUE(TestRealmWait([&] { return client.Ended(); }));
}

TEST_F(TestRealmServerTest, ABusyPortIsRefused) {
    TestRealmServer* first = TestRealmServerStart(0);
    ASSERT_TRUE(first);
    // The second server registers under the same port before it tries to listen, then removes only
    // itself, so the first one stays registered.
    EXPECT_EQ(TestRealmServerStart(TestRealmServerGetPort(first)), nullptr);
    EXPECT_TRUE(Logged("cannot listen on 127.0.0.1:"));
    TestRealmServerStop(first);
}

// The program as a developer runs it: it prints its port, serves a client,
// and ends cleanly on SIGTERM.
TEST_F(TestRealmServerTest, ProgramServesUntilTerminated) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // The argument list takes pointers to writable characters, hence arrays instead of literals.
    char program[] = HM_TESTREALM_SERVER;
    char portOption[] = "-port=0";
    char secondsOption[] = "-seconds";
    // Ends the child after a minute should the test stop before it sends the signal.
    char seconds[] = "60";
    char* argv[] = {program, portOption, secondsOption, seconds, nullptr};
    pid_t pid;
    ASSERT_EQ(posix_spawn(&pid, program, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy of the write end closed, fgets reports the end of the output if the
    // child dies; otherwise the loop below could wait forever.
    close(out[1]);

    FILE* lines = fdopen(out[0], "r");
    ASSERT_TRUE(lines);
    char line[256] = {};
    unsigned port = 0;
    while (fgets(line, sizeof(line), lines))
        if (sscanf(line, "exercise 127.0.0.1:%u", &port) == 1)
            break;
    ASSERT_NE(port, 0u) << line;
    {
        RealmClient client(port);
        ASSERT_TRUE(client.Open());
        TestAllMsg msg;
        TestAllFill(&msg, 3, TEST_MSG_ALL);
        MsgConnSend(client.conn, sizeof(msg), &msg);
        MsgConnFlush(client.conn);
        ASSERT_TRUE(client.Pump([&] { return client.got.size() == 1; }));
        EXPECT_STREQ(TestAllCompare(msg, client.got[0].data()), "");
    }
    // The exit status checked below must be an ordinary 0, so death by the signal itself counts as
    // a failure.
    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    fclose(lines);
}

// A bad option stops the program with its reason and usage on stderr and
// exit code 2, before it listens.
TEST_F(TestRealmServerTest, ProgramRefusesABadOption) {
    int err[2];
    ASSERT_EQ(pipe(err), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    char program[] = HM_TESTREALM_SERVER;
    char portOption[] = "-port";
    char port[] = "abc";
    // A time limit, so that a program that listens anyway still ends.
    char secondsOption[] = "-seconds";
    char seconds[] = "2";
    char* argv[] = {program, portOption, port, secondsOption, seconds, nullptr};
    pid_t pid;
    ASSERT_EQ(posix_spawn(&pid, program, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(err[1]);
    std::string text;
    char buffer[256];
    ssize_t got;
    // Read to the end before waiting for the child, which could otherwise block on a full pipe and
    // never exit.
    while ((got = read(err[0], buffer, sizeof(buffer))) > 0)
        text.append(buffer, size_t(got));
    close(err[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
    EXPECT_NE(text.find("-port"), std::string::npos) << text;
    EXPECT_NE(text.find("usage:"), std::string::npos) << text;
}

}  // namespace
