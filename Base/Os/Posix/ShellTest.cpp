#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Os/Shell.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/StrTestUtil.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

// An opener that records its arguments, one per line, then renames the
// record into place so that a reader never sees half of it.
class ShellOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_temp.Made());
        m_script = m_dir + "/opener";
        std::ofstream script(m_script);
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.part\"\n"
                  "mv \"$0.part\" \"$0.args\"\n";
        script.close();
        chmod(m_script.c_str(), 0700);
        OsShellSetOpener(m_script.c_str());
    }
    void TearDown() override { OsShellSetOpener(nullptr); }

    // The recorded arguments, or an empty string after five seconds.
    std::string WaitForArgs() {
        const std::string path = m_script + ".args";
        for (int i = 0; i < 500; ++i) {
            std::ifstream in(path);
            if (in) {
                std::stringstream text;
                text << in.rdbuf();
                return text.str();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {};
    }

    TestTempFolder m_temp{"hm-shell"};
    const std::string m_dir = m_temp.Path();
    std::string m_script;
};

}  // namespace

TEST_F(ShellOpenerTest, PassesTheAddressAsOneArgumentWithoutAShell) {
    const std::string url = "https://example.org/a?b=$(touch${IFS}pwned)&c=`id`;d|e";
    ASSERT_TRUE(OsShellOpenUrl(url.c_str()));
    EXPECT_EQ(WaitForArgs(), "https://example.org/a?b=$(touch$%7BIFS%7Dpwned)&c=%60id%60;d%7Ce\n");
    EXPECT_NE(access((m_dir + "/pwned").c_str(), F_OK), 0);
    EXPECT_NE(access("pwned", F_OK), 0);
}

TEST_F(ShellOpenerTest, RefusesEverythingButWebAddresses) {
    const char* const kRefused[] = {
        "file:///etc/passwd", "javascript:alert(1)",     "ftp://example.org/",     "-https://example.org",
        "https://",           "https://example.org/a b", "https://example.org/\n", "HTTPX://example.org",
        "/usr/bin/xterm",     "https:///path",           "https://ex`ample.org/",  "https://a.org:80x/",
        "https://[::1/",      "https://a@b@c.org/",      "https://exa\xE2\x80\xAEmple.org/",
        // A host that reads as an option, ports out of range, a user part.
        "https://-o/",        "https://-x.example.org/", "https://.example.org/",  "https://example.org:99999/",
        "https://example.org:0/", "https://example.org:/", "https://example.org:0000080/",
        "https://user:pw@example.org/", "https://example.org@evil.example/",
    };
    for (const char* url : kRefused)
        EXPECT_FALSE(OsShellOpenUrl(url)) << url;
    ASSERT_TRUE(OsShellOpenUrl("HTTP://example.org/"));
    EXPECT_EQ(WaitForArgs(), "HTTP://example.org/\n");
}

TEST(ShellOpener, AMissingOpenerIsAFailure) {
    OsShellSetOpener("/nonexistent/hm-opener");
    EXPECT_FALSE(OsShellOpenUrl("https://example.org/"));
    OsShellSetOpener(nullptr);
}

// What reaches the opener holds only characters an address may hold raw:
// anything else, a right-to-left override among them, is percent-encoded.
TEST_F(ShellOpenerTest, EncodesWhatAnAddressMayNotHoldRaw) {
    struct Case {
        const char* url;
        const char* given;
    };
    const Case kCases[] = {
        {"https://example.org/\xE2\x80\xAEgpj.exe", "https://example.org/%E2%80%AEgpj.exe"},
        {"https://example.org/a\"b<c>d\\e^f{g}", "https://example.org/a%22b%3Cc%3Ed%5Ce%5Ef%7Bg%7D"},
        {"https://example.org/%zz%4a", "https://example.org/%25zz%4a"},
        {"https://example.org/p#frag#more[1]", "https://example.org/p#frag%23more%5B1%5D"},
        {"http://[::1]:8080/x?q=1&r=2", "http://[::1]:8080/x?q=1&r=2"},
        {"https://example.org:65535/a@b", "https://example.org:65535/a@b"},
        {"https://example.org", "https://example.org"},
    };
    for (const Case& c : kCases) {
        ASSERT_TRUE(OsShellOpenUrl(c.url)) << c.url;
        EXPECT_EQ(WaitForArgs(), std::string(c.given) + "\n") << c.url;
        unlink((m_script + ".args").c_str());
    }
}

// The opener inherits none of the program's files: an open log file, for
// one, stays out of the browser the opener starts.
TEST_F(ShellOpenerTest, TheOpenerInheritsNoDescriptors) {
    std::ofstream script(m_script);
    script << "#!/bin/sh\nls -l /proc/$$/fd > \"$0.part\" 2>&1\nmv \"$0.part\" \"$0.args\"\n";
    script.close();
    const std::string logPath = m_dir + "/program.log";
    const unsigned log = LogFileOpen(TestWide(logPath).c_str());
    ASSERT_NE(log, 0u);
    ASSERT_TRUE(OsShellOpenUrl("https://example.org/"));
    const std::string listing = WaitForArgs();
    LogFileClose(log);
    EXPECT_NE(listing, "");
    EXPECT_EQ(listing.find("program.log"), std::string::npos) << listing;
}

// A program started beside this one gets its arguments as they are, none of
// them read by a shell; one that cannot start is a failure.
TEST_F(ShellOpenerTest, StartsAProgramWithItsArgumentsAsGiven) {
    const char* const argv[] = {m_script.c_str(), "-diag", "two words;$(id)", nullptr};
    ASSERT_TRUE(OsShellStartProgram(argv));
    EXPECT_EQ(WaitForArgs(), "-diag\ntwo words;$(id)\n");
    const char* const missing[] = {"/nonexistent/hm-program", nullptr};
    EXPECT_FALSE(OsShellStartProgram(missing));
}
