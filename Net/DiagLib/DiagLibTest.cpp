// The diagnostic's commands and its log, on loopback only.
#include "Net/DiagLib/DiagLib.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Tools/TestRealm/TestPortal.h"

namespace {

std::string ReadAll(const std::string& path) {
    // Binary mode leaves line ends as they are in the file, which the CR LF checks depend on.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DiagExec, CommandsRunByArgumentVectorWithoutAShell) {
    std::atomic<bool> cancel{false};
    std::string log;
    // A shell would expand the variable and run the second command.
    EXPECT_EQ(DiagExecCommand({"echo", "$HOME;", "touch", "/tmp/diag-never"}, &log, cancel, 10000), 0);
    // echo prints its three arguments joined by spaces, so the dollar sign and semicolon must come
    // back unchanged.
    EXPECT_NE(log.find("$HOME; touch /tmp/diag-never\n"), std::string::npos);
    EXPECT_NE(access("/tmp/diag-never", F_OK), 0);
    log.clear();
    // Here the shell is the command itself; the script writes to both pipes and ends with a code
    // of its own.
    EXPECT_EQ(DiagExecCommand({"sh", "-c", "echo out; echo err >&2; exit 3"}, &log, cancel, 10000), 3);
    EXPECT_NE(log.find("out\n"), std::string::npos);
    EXPECT_NE(log.find("err\n"), std::string::npos);
    EXPECT_NE(log.find("exit code 3"), std::string::npos);
    log.clear();
    // -1 means nothing was started, which sets it apart from any exit code a command can return.
    EXPECT_EQ(DiagExecCommand({"no-such-diagnostic-tool"}, &log, cancel, 10000), -1);
    EXPECT_NE(log.find("Exec() failed"), std::string::npos);
}

TEST(DiagExec, CancelEndsTheCommand) {
    // Set before the call: the command is still started, then killed on the first turn of the read
    // loop, long before its 30 seconds are over.
    std::atomic<bool> cancel{true};
    std::string log;
    EXPECT_EQ(DiagExecCommand({"sleep", "30"}, &log, cancel, 60000), 1);
    EXPECT_NE(log.find("failed to end"), std::string::npos);
}

TEST(DiagRun, WritesEveryTestToTheLogWithCrLfLines) {
    TestTempFolder folder("hm-diag");
    // One loopback port that listens and one that does not.
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // The port stays 0 from the initialisation, so the system picks a free one at bind;
    // getsockname reads it back below.
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(addr);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &length), 0);
    DiagConfig config;
    // Names under .invalid are reserved and never resolve, so the lookup failure does not depend
    // on the network.
    config.connectHosts = {"127.0.0.1", "no-such-host.invalid"};
    config.connectPorts = {ntohs(addr.sin_port)};
    // An empty URL or trace host makes that test log one line and return, which keeps the run off
    // outside hosts.
    config.echoUrl = "";  // no echo service here
    config.traceHost = "";
    DiagRunState state;
    const std::string path = folder.Path("NetworkDiag.log");
    EXPECT_TRUE(DiagRun(path.c_str(), config, &state));
    close(listener);
    const std::string log = ReadAll(path);
    // rfind from position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(log.rfind("Ostravel diagnostic utility [30412]\r\n", 0), 0u);
    // Every test must leave its heading, including those that had nothing configured.
    for (unsigned test = 0; test < DIAG_TESTS; ++test)
        EXPECT_NE(log.find(std::string("= ") + DiagTestTitle(test) + "\r\n"), std::string::npos) << test;
    EXPECT_NE(log.find(" - connect succeeded\r\n"), std::string::npos);
    EXPECT_NE(log.find("no-such-host.invalid - address lookup failed\r\n"), std::string::npos);
    EXPECT_NE(log.find("Test complete\r\n<EOF>\r\n"), std::string::npos);
    // A blank line reads "\r\n\r\n", so two adjacent LF characters would mean that one was written
    // without its CR.
    EXPECT_EQ(log.find("\n\n"), std::string::npos);  // every line end is CR LF
}

TEST(DiagRun, TheAddressEchoReadsTheBodyOverCheckedHttps) {
    TestTempFolder folder("hm-diag");
    TestPortal* portal = TestPortalStart(nullptr, folder.Path());
    ASSERT_NE(portal, nullptr);
    DiagConfig config;
    config.echoUrl = "https://127.0.0.1:" + std::to_string(TestPortalGetPort(portal)) + "/index.html";
    config.caFile = TestPortalCaFile(portal);
    DiagRunState state;
    const std::string path = folder.Path("NetworkDiag.log");
    EXPECT_TRUE(DiagRun(path.c_str(), config, &state));
    // Title, rule and address must follow each other directly, which shows that just the text
    // between the body tags is logged.
    EXPECT_NE(ReadAll(path).find("= Discovering external address\r\n" + std::string(78, '=') + "\r\n127.0.0.1\r\n"),
              std::string::npos);
    // Without the realm's authority the certificate is refused.
    config.caFile.clear();
    // Still true: a test that fails is reported in the log and the run counts as complete. The
    // file is truncated on opening, so the next check sees this run's text alone.
    EXPECT_TRUE(DiagRun(path.c_str(), config, &state));
    EXPECT_NE(ReadAll(path).find("Connect failed ("), std::string::npos);
    TestPortalStop(portal);
}

TEST(DiagRun, ACancelledRunSaysSo) {
    TestTempFolder folder("hm-diag");
    DiagConfig config;
    DiagRunState state;
    // With the flag set beforehand no test starts, yet the result section must still be written.
    state.cancel = true;
    const std::string path = folder.Path("NetworkDiag.log");
    EXPECT_FALSE(DiagRun(path.c_str(), config, &state));
    EXPECT_NE(ReadAll(path).find("Test canceled\r\n<EOF>\r\n"), std::string::npos);
}

// The log is the player's alone, also over an earlier file open to others.
TEST(DiagRun, TheLogIsPrivate) {
    TestTempFolder folder("hm-diag");
    const std::string path = folder.Path("NetworkDiag.log");
    ASSERT_EQ(close(open(path.c_str(), O_WRONLY | O_CREAT, 0644)), 0);
    // The mode given to open is narrowed by the process's umask; chmod sets exactly 0644, so the
    // file really starts out readable by others.
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    DiagRunState state;
    state.cancel = true;
    DiagRun(path.c_str(), DiagConfig{}, &state);
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask removes the file type bits and leaves the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_NE(ReadAll(path).find("<EOF>"), std::string::npos);
}

}  // namespace
