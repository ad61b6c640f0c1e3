#include "Base/Os/Instance.h"
#include "Base/Os/Posix/TempFolderTestUtil.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>

namespace {

// Each test runs in a runtime folder of its own.
class OsInstance : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_temp.Made());
        setenv("XDG_RUNTIME_DIR", m_folder.c_str(), 1);
    }
    void TearDown() override { OsSingleInstanceRelease(); }

    // Runs body in a child process that reports readiness through a pipe.
    pid_t Spawn(int (*body)(int readyFd)) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        pid_t child = fork();
        if (!child) {
            close(fds[0]);
            _exit(body(fds[1]));
        }
        close(fds[1]);
        char ready;
        EXPECT_EQ(read(fds[0], &ready, 1), 1);
        close(fds[0]);
        return child;
    }

    static int ExitStatus(pid_t child) {
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    TestTempFolder m_temp{"hm-instance"};
    const std::string m_folder = m_temp.Path();
};

// The first instance: claims, says ready, then waits up to 5 s for a request
// to come to the front.
int FirstInstance(int readyFd) {
    unsigned failed = 9;
    if (OsSingleInstanceCheck("Hollowmere", &failed) != 0 || failed)
        return 2;
    (void)!write(readyFd, "r", 1);
    for (int i = 0; i < 500; ++i) {
        if (OsSingleInstanceTakeActivation())
            return 0;
        usleep(10000);
    }
    return 3;
}

TEST_F(OsInstance, SecondInstanceFindsTheFirstAndBringsItToTheFront) {
    pid_t first = Spawn(FirstInstance);
    unsigned failed = 9;
    EXPECT_EQ(OsSingleInstanceCheck("Hollowmere", &failed), 1u);
    EXPECT_EQ(failed, 0u);
    EXPECT_EQ(ExitStatus(first), 0);  // it received the request
}

TEST_F(OsInstance, AnotherTitleIsAnotherInstance) {
    pid_t first = Spawn(FirstInstance);
    unsigned failed = 9;
    EXPECT_EQ(OsSingleInstanceCheck("Hollowmere Test/Realm", &failed), 0u);
    EXPECT_EQ(failed, 0u);
    kill(first, SIGKILL);
    ExitStatus(first);
}

// Holds the claim but is not ready for requests (still starting up).
int SilentOwner(int readyFd) {
    std::string path = std::string(getenv("XDG_RUNTIME_DIR")) + "/OV-Mutex-Window-Hollowmere";
    int fd = open(path.c_str(), O_RDWR | O_CREAT, 0600);
    if (fd < 0 || flock(fd, LOCK_EX))
        return 2;
    (void)!write(readyFd, "r", 1);
    sleep(10);
    return 0;
}

// Holds the claim while still starting up, then dies without releasing it.
int DyingOwner(int readyFd) {
    std::string path = std::string(getenv("XDG_RUNTIME_DIR")) + "/OV-Mutex-Window-Hollowmere";
    int fd = open(path.c_str(), O_RDWR | O_CREAT, 0600);
    if (fd < 0 || flock(fd, LOCK_EX))
        return 2;
    (void)!write(readyFd, "r", 1);
    usleep(400000);
    raise(SIGKILL);
    return 0;
}

TEST_F(OsInstance, AnOwnerThatDiesWhileWaitedForLetsTheWaitingInstanceGoOn) {
    pid_t first = Spawn(DyingOwner);
    unsigned failed = 9;
    EXPECT_EQ(OsSingleInstanceCheckFor("Hollowmere", &failed, 5000), 0u);
    EXPECT_EQ(failed, 0u);
    ExitStatus(first);
    // This instance now answers a later one.
    pid_t later = fork();
    if (!later) {
        unsigned laterFailed = 9;
        _exit(OsSingleInstanceCheckFor("Hollowmere", &laterFailed, 2000) == 1 && laterFailed == 0 ? 0 : 1);
    }
    EXPECT_EQ(ExitStatus(later), 0);
    EXPECT_TRUE(OsSingleInstanceTakeActivation());
}

TEST_F(OsInstance, AnOwnerThatNeverAnswersMakesTheCheckFail) {
    pid_t first = Spawn(SilentOwner);
    unsigned failed = 9;
    EXPECT_EQ(OsSingleInstanceCheckFor("Hollowmere", &failed, 600), 1u);
    EXPECT_EQ(failed, 1u);
    kill(first, SIGKILL);
    ExitStatus(first);
}

}  // namespace
