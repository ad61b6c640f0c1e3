// Handing files to the desktop's opener: the path arrives as one argument,
// and what is not a regular file given by its full path never starts it.
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Os/ShellFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

class ShellFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_temp.Made());
        m_script = m_temp.Path("opener");
        ASSERT_TRUE(TestWriteFile(m_script,
                                  "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.part\"\n"
                                  "mv \"$0.part\" \"$0.args\"\n"));
        chmod(m_script.c_str(), 0700);
        OsShellSetFileOpener(m_script.c_str());
    }
    void TearDown() override { OsShellSetFileOpener(nullptr); }

    // The recorded arguments; empty after ten seconds without them.
    std::string WaitForArgs() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            if (access((m_script + ".args").c_str(), F_OK) == 0)
                return TestReadFile(m_script + ".args");
            std::this_thread::yield();
        }
        return {};
    }

    TestTempFolder m_temp{"hm-shellfile"};
    std::string m_script;
};

TEST_F(ShellFileTest, PathReachesTheOpenerAsOneArgument) {
    const std::string log = m_temp.Path("Network Diag; $(touch x).log");
    ASSERT_TRUE(TestWriteFile(log, "text"));
    ASSERT_TRUE(OsShellOpenFile(log.c_str()));
    EXPECT_EQ(WaitForArgs(), log + "\n");
    EXPECT_NE(access(m_temp.Path("x").c_str(), F_OK), 0);
}

TEST_F(ShellFileTest, RefusesWhatIsNotARegularFileByItsFullPath) {
    ASSERT_TRUE(TestWriteFile(m_temp.Path("a.log"), "text"));
    ASSERT_EQ(mkfifo(m_temp.Path("fifo").c_str(), 0600), 0);
    const std::string kRefused[] = {
        "a.log",                       // relative
        m_temp.Path("missing.log"),    // absent
        m_temp.Path(""),               // a folder
        m_temp.Path("fifo"),           // not a regular file
        m_temp.Path("a.log\n--help"),  // a control character
    };
    for (const std::string& path : kRefused)
        EXPECT_FALSE(OsShellOpenFile(path.c_str())) << path;
    EXPECT_NE(access((m_script + ".args").c_str(), F_OK), 0);
}

}  // namespace
