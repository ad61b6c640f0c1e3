#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Os/Shell.h"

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
    EXPECT_EQ(WaitForArgs(), url + "\n");
    EXPECT_NE(access((m_dir + "/pwned").c_str(), F_OK), 0);
    EXPECT_NE(access("pwned", F_OK), 0);
}

TEST_F(ShellOpenerTest, RefusesEverythingButWebAddresses) {
    const char* const kRefused[] = {
        "file:///etc/passwd", "javascript:alert(1)",     "ftp://example.org/",     "-https://example.org",
        "https://",           "https://example.org/a b", "https://example.org/\n", "HTTPX://example.org",
        "/usr/bin/xterm",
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
