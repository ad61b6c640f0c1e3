#include "Base/Os/Err.h"
#include "Base/Os/OsMain.h"
#include "Base/Os/Posix/Exe/ErrDump/EdReport.h"
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Os/Thread.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>

#include <unistd.h>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Addresses the crash tests write to; volatile, so that the optimiser cannot
// see the bad write at build time (it would warn, and may drop it).
volatile uintptr_t s_badAddress8 = 8;
volatile uintptr_t s_badAddress16 = 16;

// Other test programs run at the same time and append their own reports, so
// these tests keep their error log in a folder of their own.
class ErrLogTest : public testing::Test {
protected:
    void SetUp() override {
        static const std::string s_folder = [] {
            char folder[] = "/tmp/hm-errlog-XXXXXX";
            EXPECT_TRUE(mkdtemp(folder));
            return std::string(folder);
        }();
        OsSetErrorFolder(std::u16string(s_folder.begin(), s_folder.end()).c_str());
        ASSERT_EQ(std::string(ErrGetLogPath()), s_folder + "/Ostravel.log");
    }
};

using ErrLogDeathTest = ErrLogTest;

std::string ReadLog() {
    return TestReadFile(ErrGetLogPath());
}

// The section names of a report: lines of the form "*--> name <--*".
std::vector<std::string> SectionNames(const std::string& report) {
    std::vector<std::string> names;
    size_t start = 0;
    for (size_t end = report.find("\r\n"); end != std::string::npos; end = report.find("\r\n", start)) {
        std::string line = report.substr(start, end - start);
        start = end + 2;
        if (line.size() > 10 && line.rfind("*--> ", 0) == 0 && line.compare(line.size() - 5, 5, " <--*") == 0)
            names.push_back(line.substr(5, line.size() - 10));
    }
    return names;
}

TEST_F(ErrLogDeathTest, AssertionReportsExpressionFileAndLineAndExitsWithOne) {
    unlink(ErrGetLogPath());
    EXPECT_EXIT(ErrAssertFail("count < 3", "Some/File.cpp", 77), testing::ExitedWithCode(1),
                "Assertion: count < 3\r\nSome/File.cpp\\(77\\)");
    EXPECT_NE(ReadLog().find("*--> Crash <--*\r\nAssertion: count < 3\r\nSome/File.cpp(77)\r\n"),
              std::string::npos);
    // A report holds memory and log lines: the log is the user's alone.
    struct stat info;
    ASSERT_EQ(stat(ErrGetLogPath(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(ErrLogDeathTest, AssertionReportHasEverySectionInOrder) {
    unlink(ErrGetLogPath());
    EXPECT_EXIT(
        {
            ErrLogSection("Open files", "a.dat\nb.dat");
            ErrAssertFail("split\nline", "File.cpp", 9);
        },
        testing::ExitedWithCode(1), "");
    std::string report = ReadLog();
    const std::vector<std::string> expected = {"Crash", "System", "Thread",     "Code",
                                               "Trace", "Stack",  "Error Logs", "Open files"};
    std::vector<std::string> names = SectionNames(report);
    ASSERT_EQ(names.size(), expected.size());
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(names[i].substr(0, expected[i].size()), expected[i]) << i;

    // A bare line feed in formatted text becomes a blank; extra sections keep
    // theirs as they were given.
    EXPECT_NE(report.find("Assertion: split line\r\n"), std::string::npos);
    EXPECT_NE(report.find("*--> Open files <--*\r\na.dat\nb.dat\r\n"), std::string::npos);
    for (const char* field : {"App: Hm\r\n", "ProgramId: 1\r\n", "Build: 30412\r\n",
                              "Name: ", "Processors: ", "rax=", "rip=", "Pc:"})
        EXPECT_NE(report.find(field), std::string::npos) << field;
    // Every line of the report proper ends in CR LF.
    size_t extra = report.find("*--> Open files");
    for (size_t at = report.find('\n'); at != std::string::npos && at < extra; at = report.find('\n', at + 1))
        ASSERT_EQ(report[at - 1], '\r') << at;
}

// The error dialog runs in a program of its own: the failed process hands
// the report over in a file only the user can read and starts the program.
TEST_F(ErrLogDeathTest, FailureHandsTheReportToTheDialogProgram) {
    TestTempFolder folder("hm-errdialog");
    const std::string got = folder.Path("got.txt");
    const std::string script = folder.Path("dialog.sh");
    ASSERT_TRUE(TestWriteFile(script, "#!/bin/sh\n[ \"$1\" = --error-dialog ] && cp \"$2\" \"" + got +
                                          ".part\" && mv \"" + got + ".part\" \"" + got + "\"\n"));
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    EXPECT_EXIT(
        {
            ErrSetReplyAddress(u"me@example.test");
            ErrSetDialogProgram(script.c_str());
            ErrAssertFail("dialog == 1", "Dlg.cpp", 31);
        },
        testing::ExitedWithCode(1), "Assertion: dialog == 1");
    // The dialog's program runs on after the failed process has ended.
    std::string handed;
    for (int tries = 0; tries < 3000 && handed.empty(); ++tries) {
        handed = TestReadFile(got);
        if (handed.empty())
            usleep(10000);
    }
    EXPECT_EQ(handed.rfind("HmErrorDialog 1\nAssertion\nDlg.cpp\n31\nme@example.test\n", 0), 0u) << handed;
    EXPECT_NE(handed.find("Assertion: dialog == 1\r\nDlg.cpp(31)"), std::string::npos) << handed;
    struct stat info;
    ASSERT_EQ(stat(ErrGetDialogHandoffPath(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(ErrDeathTest, NullFileNamesTheCrashReporter) {
    EXPECT_EXIT(ErrAssertFail("x", nullptr, 5), testing::ExitedWithCode(1), "EdError.cpp\\(5\\)");
}

// The modules told of a failure hear of it before the report is written.
void SayNotified() {
    const char text[] = "notified first\n";
    (void)!write(2, text, sizeof(text) - 1);
}

TEST(ErrDeathTest, FatalNotifiesRunBeforeTheReport) {
    ErrAddFatalNotify(SayNotified);
    ErrAddFatalNotify(SayNotified);  // a repeat is not added again
    ErrAddFatalNotify(nullptr);
    EXPECT_TRUE(ErrHasFatalNotify(SayNotified));
    EXPECT_FALSE(ErrHasFatalNotify(nullptr));
    EXPECT_EXIT(ErrAssertFail("told", "Told.cpp", 9), testing::ExitedWithCode(1),
                "notified first\n.*Assertion: told");
}

TEST(ErrDeathTest, AssertMacroPassesItsExpressionText) {
    int value = 3;
    EXPECT_EXIT(ASSERT(value == 4), testing::ExitedWithCode(1), "Assertion: value == 4");
}

TEST_F(ErrLogDeathTest, ErrorLogsSkipARepeatOfTheLastFourMessages) {
    unlink(ErrGetLogPath());
    EXPECT_EXIT(
        {
            LogQueueCreate(LOG_QUEUE_HEAD);  // the start-up queue keeps messages
            for (const char* text : {"A", "B", "A", "C", "D", "E", "A"})
                LogWrite(LOG_ERROR, "%s", text);
            LogWrite(LOG_DEBUG, "%s", "caf\xc3\xa9");
            FATAL("stop");
        },
        testing::ExitedWithCode(1), "");
    std::string report = ReadLog();
    EXPECT_NE(report.find("*--> Error Logs <--*\r\n(2) A\r\n(2) B\r\n(2) C\r\n(2) D\r\n(2) E\r\n(2) A\r\n"
                          "(0) caf\xc3\xa9\r\n\r\n"),
              std::string::npos)
        << report.substr(report.find("Error Logs"));
}

size_t WriteGameContext(char* buffer, size_t capacity) {
    static const char kText[] = "frame 42\nmap 7";
    size_t bytes = sizeof(kText) - 1 < capacity ? sizeof(kText) - 1 : capacity - 1;
    memcpy(buffer, kText, bytes);
    buffer[bytes] = 0;
    return bytes;
}

TEST_F(ErrLogDeathTest, FailingThreadAddsItsOwnSection) {
    unlink(ErrGetLogPath());
    EXPECT_EXIT(
        {
            ErrSetThreadCrashSection("Game Context", WriteGameContext);
            *reinterpret_cast<volatile int*>(s_badAddress8) = 0;
        },
        testing::ExitedWithCode(1), "");
    std::string report = ReadLog();
    EXPECT_NE(report.find("*--> Game Context <--*\r\nframe 42\nmap 7\r\n"), std::string::npos);
    std::vector<std::string> names = SectionNames(report);
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[names.size() - 2], "Game Context");
    EXPECT_EQ(names.back(), "Error Logs");
}

TEST_F(ErrLogDeathTest, SegmentationFaultIsReportedAndExitsWithOne) {
    unlink(ErrGetLogPath());
    EXPECT_EXIT(*reinterpret_cast<volatile int*>(s_badAddress16) = 1, testing::ExitedWithCode(1),
                "Exception: c0000005 SIGSEGV");
    std::string report = ReadLog();
    EXPECT_NE(report.find("Memory at address 0000000000000010 could not be written\r\n"), std::string::npos);
    std::vector<std::string> names = SectionNames(report);
    ASSERT_GE(names.size(), 6u);
    EXPECT_EQ(names[0], "Crash");
    EXPECT_EQ(names[3], "Code");
    // The trace starts at the faulting instruction, not in the handler.
    size_t rip = report.find("rip=");
    size_t pc = report.find("Pc:");
    ASSERT_NE(rip, std::string::npos);
    ASSERT_NE(pc, std::string::npos);
    EXPECT_EQ(report.substr(rip + 4, 16), report.substr(pc + 3, 16));
    EXPECT_EQ(names.back(), "Error Logs");
}

[[gnu::noinline]] int Recurse(int depth) {
    volatile char pad[256];
    pad[0] = char(depth);
    return depth > 0 ? Recurse(depth + 1) + pad[0] : 0;
}

TEST_F(ErrLogDeathTest, StackOverflowIsReportedFromTheAlternateStack) {
    unlink(ErrGetLogPath());
    EXPECT_EXIT(Recurse(1), testing::ExitedWithCode(1), "Exception: c00000fd SIGSEGV");
    std::string report = ReadLog();
    EXPECT_NE(report.find("*--> Stack <--*"), std::string::npos);
    EXPECT_EQ(report.find("rax-32 "), std::string::npos);  // no register memory dumps
}

// A thread the program starts through std::thread (not through the OS
// layer) has its alternate stack too.
TEST_F(ErrLogDeathTest, StackOverflowInAStdThreadIsReported) {
    unlink(ErrGetLogPath());
    EXPECT_EXIT(std::thread([] { Recurse(1); }).join(), testing::ExitedWithCode(1),
                "Exception: c00000fd SIGSEGV");
    EXPECT_NE(ReadLog().find("Exception: c00000fd SIGSEGV"), std::string::npos);
}

// Makes standard error a pipe that is full and that nobody reads: every
// write to it blocks.
void MakeStderrAFullPipe() {
    int fds[2];
    if (pipe(fds))
        _exit(9);
    fcntl(fds[1], F_SETFL, O_NONBLOCK);
    char fill[4096] = {};
    while (write(fds[1], fill, sizeof(fill)) > 0) {
    }
    fcntl(fds[1], F_SETFL, 0);
    dup2(fds[1], STDERR_FILENO);
}

// The scheduler state of one of this process's threads ('S': asleep).
char ThreadState(pid_t tid) {
    const std::string stat = TestReadFile("/proc/self/task/" + std::to_string(tid) + "/stat");
    const size_t end = stat.rfind(')');
    return end != std::string::npos && end + 2 < stat.size() ? stat[end + 2] : '?';
}

// Should the report hang, this ends the child by SIGALRM instead of exit
// code 1 (the report's own watchdog takes the alarm over when it starts).
void LimitChild() {
    signal(SIGALRM, SIG_DFL);
    alarm(30);
}

// Another thread holds the log's lock, stuck writing a log line to a full
// standard error: the assertion is still written to the error log and the
// process still ends.
TEST_F(ErrLogDeathTest, AssertionEndsWhileAnotherThreadIsStuckInALogWrite) {
    unlink(ErrGetLogPath());
    EXPECT_EXIT(
        {
            MakeStderrAFullPipe();
            LogFileOpen(u"/dev/stderr");
            std::atomic<pid_t> writer{0};
            std::thread([&] {
                writer = gettid();
                LogWrite(LOG_ERROR, "%s", "stuck");
            }).detach();
            while (!writer || ThreadState(writer) != 'S')
                sched_yield();
            LimitChild();
            ErrAssertFail("stuck log", "Stuck.cpp", 5);
        },
        testing::ExitedWithCode(1), "");
    EXPECT_NE(ReadLog().find("Assertion: stuck log\r\nStuck.cpp(5)"), std::string::npos);
}

// A fatal signal in a program whose standard error nobody drains: the report
// goes to the error log and the process ends.
TEST_F(ErrLogDeathTest, FatalSignalEndsWhenStandardErrorIsFull) {
    unlink(ErrGetLogPath());
    EXPECT_EXIT(
        {
            MakeStderrAFullPipe();
            LimitChild();
            *reinterpret_cast<volatile int*>(s_badAddress16) = 1;
        },
        testing::ExitedWithCode(1), "");
    EXPECT_NE(ReadLog().find("Exception: c0000005 SIGSEGV"), std::string::npos);
}

TEST(ErrDeathTest, AbortIsReported) {
    EXPECT_EXIT(abort(), testing::ExitedWithCode(1), "Exception: 40000015 SIGABRT");
}

TEST(Err, BreakpointWithoutADebuggerCarriesOn) {
#if defined(__x86_64__)
    __asm__ volatile("int3");
#endif
    SUCCEED();
}

TEST(Err, MarkedSecretsReadAsZeros) {
    char secret[] = "hunter2-session-key";
    char copy[sizeof(secret)];
    ASSERT_TRUE(ErrSecretAdd(secret + 7, 8));
    ASSERT_TRUE(ErrReadMemoryMasked(copy, reinterpret_cast<uintptr_t>(secret), sizeof(secret)));
    EXPECT_EQ(std::string(copy, 7), "hunter2");
    EXPECT_EQ(std::string(copy + 7, 8), std::string(8, '\0'));
    EXPECT_EQ(std::string(copy + 15), "-key");
    ErrSecretRemove(secret + 7);
    ASSERT_TRUE(ErrReadMemoryMasked(copy, reinterpret_cast<uintptr_t>(secret), sizeof(secret)));
    EXPECT_STREQ(copy, secret);
    EXPECT_FALSE(ErrReadMemory(copy, 8, 4));  // unmapped
}

TEST(Err, DialogTextsAndCrashFolderAreSetOnce) {
    EXPECT_STREQ(ErrGetDialogText(1), "Don't send");
    ErrSetDialogText(1, "Nicht senden");
    EXPECT_STREQ(ErrGetDialogText(1), "Nicht senden");
    ErrSetDialogText(10, "ignored");
    EXPECT_EQ(ErrGetDialogText(10), nullptr);

    char folder[] = "/tmp/hm-crash-XXXXXX";
    ASSERT_TRUE(mkdtemp(folder));
    std::u16string first(folder, folder + strlen(folder));
    first += u"/a/b";
    ErrSetCrashFolder(first.c_str());
    ErrSetCrashFolder(u"/tmp/elsewhere");
    char16_t kept[300];
    ErrGetCrashFolder(300, kept);
    EXPECT_EQ(std::u16string(kept), first);
    EXPECT_EQ(access((std::string(folder) + "/a/b").c_str(), F_OK), 0);
}

TEST(Err, ReplyAddressIsCutTo127Bytes) {
    std::u16string address(200, u'a');
    ErrSetReplyAddress(address.c_str());
    EXPECT_EQ(strlen(ErrGetReplyAddress()), 127u);
}

std::atomic<bool> s_release;

uint32_t Blocked(ExeThread*) {
    while (!s_release.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 0;
}

// A thread can be signalled only once it runs and has its id; on a loaded
// machine that may take a while after the thread is created.
void WaitUntilRunning(std::initializer_list<std::u16string> names) {
    for (int i = 0; i < 20000; ++i) {
        size_t running = 0;
        ExeThreadListLock();
        for (ExeThread* thread = ExeThreadListFirst(); thread; thread = thread->next) {
            for (const std::u16string& name : names)
                running += thread->tid && name == thread->name;
        }
        ExeThreadListUnlock();
        if (running == names.size())
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    FAIL() << "threads did not start";
}

TEST_F(ErrLogTest, DeadlockCheckDescribesEveryListedThreadAndGoesOn) {
    unlink(ErrGetLogPath());
    s_release.store(false);
    HExeThread first = ExeThreadCreate(Blocked, 0, u"Stuck-One");
    HExeThread second = ExeThreadCreate(Blocked, 0, u"Stuck-Two");
    WaitUntilRunning({u"Stuck-One", u"Stuck-Two"});
    ExeThreadListLock();
    ErrCheckDeadlock(ExeThreadListFirst());
    ExeThreadListUnlock();
    s_release.store(true);
    ExeThreadJoin(first);
    ExeThreadJoin(second);

    std::string report = ReadLog();
    EXPECT_NE(report.find("*--> Crash <--*\r\nCheck Deadlock\r\n"), std::string::npos);
    EXPECT_NE(report.find("*--> Stuck-OneThread 0x"), std::string::npos);
    EXPECT_NE(report.find("*--> Stuck-TwoThread 0x"), std::string::npos);
    EXPECT_EQ(report.find("no answer"), std::string::npos);
    EXPECT_EQ(report.find("Error Logs"), std::string::npos);
}

TEST_F(ErrLogTest, ShutdownReportsThreadsStillRunning) {
    unlink(ErrGetLogPath());
    LogQueue* queue = LogQueueCreate(0);
    s_release.store(false);
    HExeThread stuck = ExeThreadCreate(Blocked, 0, u"Never-Ends");
    ExeWatchdogSetShutdownWait(50);
    ExeWatchdogStop(1000);
    ExeWatchdogSetShutdownWait(10000);
    s_release.store(true);
    ExeThreadJoin(stuck);

    std::string report = ReadLog();
    EXPECT_NE(report.find("Check Deadlock"), std::string::npos);
    EXPECT_NE(report.find("*--> Never-EndsThread 0x"), std::string::npos);
    bool logged = false;
    unsigned severity;
    while (const char16_t* text = LogQueueGet(queue, &severity))
        logged = logged || (std::u16string(text) == u"Deadlock on shutdown" && severity == LOG_ERROR);
    LogQueueDestroy(queue);
    EXPECT_TRUE(logged);
}

TEST_F(ErrLogTest, SigQuitMakesTheWatchdogWriteADeadlockReport) {
    unlink(ErrGetLogPath());
    ExeWatchdogStart(EXE_WATCHDOG_HOTKEY, 0);
    kill(getpid(), SIGQUIT);
    for (int i = 0; i < 20000 && ReadLog().find("Check Deadlock") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_NE(ReadLog().find("Check Deadlock"), std::string::npos);
}

}  // namespace
