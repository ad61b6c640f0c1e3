#include "Base/Os/Instance.h"
#include "Base/Os/Posix/TempFolderTestUtil.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

// Restores an environment variable when the test ends.
class EnvRestore {
public:
    explicit EnvRestore(const char name[]) : m_name(name) {
        const char* value = getenv(name);
        m_had = value != nullptr;
        if (value)
            m_value = value;
    }
    ~EnvRestore() {
        if (m_had)
            setenv(m_name, m_value.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had = false;
    std::string m_value;
};

// Folders another local user made first (or left open to everyone) are not
// trusted with the lock, and cannot block start-up: the check falls back to
// a folder in the user's own cache.
TEST_F(OsInstance, FoldersOthersCanReachAreNotUsed) {
    EnvRestore runtime("XDG_RUNTIME_DIR"), temp("TMPDIR"), home("HOME"), cache("XDG_CACHE_HOME");
    const std::string open = m_folder + "/open", tmp = m_folder + "/tmp", homeDir = m_folder + "/home";
    const std::string squatted = tmp + "/hm-" + std::to_string(getuid());
    for (const std::string& dir : {open, tmp, squatted, homeDir})
        ASSERT_EQ(mkdir(dir.c_str(), 0700), 0) << dir;
    ASSERT_EQ(chmod(open.c_str(), 0777), 0);
    ASSERT_EQ(chmod(squatted.c_str(), 0777), 0);
    if (getuid() == 0) {
        ASSERT_EQ(chown(squatted.c_str(), 4242, 4242), 0);  // another user's
    }
    setenv("XDG_RUNTIME_DIR", open.c_str(), 1);
    setenv("TMPDIR", tmp.c_str(), 1);
    setenv("HOME", homeDir.c_str(), 1);
    unsetenv("XDG_CACHE_HOME");

    unsigned failed = 9;
    EXPECT_EQ(OsSingleInstanceCheckFor("Hollowmere", &failed, 600), 0u);
    EXPECT_EQ(failed, 0u);
    const std::string own = homeDir + "/.cache/hm-instance";
    struct stat info;
    ASSERT_EQ(lstat(own.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(access((own + "/OV-Mutex-Window-Hollowmere").c_str(), F_OK), 0);
    EXPECT_NE(access((open + "/OV-Mutex-Window-Hollowmere").c_str(), F_OK), 0);
    EXPECT_NE(access((squatted + "/OV-Mutex-Window-Hollowmere").c_str(), F_OK), 0);
    OsSingleInstanceRelease();

    // A private folder of ours in $TMPDIR is used as before.
    ASSERT_EQ(rmdir(squatted.c_str()), 0);
    failed = 9;
    EXPECT_EQ(OsSingleInstanceCheckFor("Hollowmere", &failed, 600), 0u);
    EXPECT_EQ(failed, 0u);
    EXPECT_EQ(access((squatted + "/OV-Mutex-Window-Hollowmere").c_str(), F_OK), 0);
}

}  // namespace
