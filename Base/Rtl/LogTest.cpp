/*
 * Exercises the log through its public calls, reading results back from queues, from files on disk
 * and from an added sink. Log state is shared by the whole process, so the tests put back what
 * they change: queues are destroyed, files closed, sinks removed, and the size limit and the clock
 * restored. A queue left behind would keep messages alive and upset the tests that expect an empty
 * log. Expected queue lines have the form "2:text", where the digit is the severity.
 */
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/LogLimit.h"
#include "Base/Rtl/Prop.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Base/Rtl/Time.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

// Reads everything a queue has: severity digit, ':' and text per message.
std::vector<std::u16string> Drain(LogQueue* queue) {
    // Each text is copied into the result before the next read, which may end the life of the
    // returned pointer.
    std::vector<std::u16string> out;
    unsigned severity;
    while (const char16_t* text = LogQueueGet(queue, &severity))
        out.push_back(std::u16string(1, char16_t(u'0' + severity)) + u":" + text);
    // The null read that ends the loop also sets the severity, so this checks the end marker and
    // not the last message.
    EXPECT_EQ(severity, unsigned(LOG_NUM_LOGTYPES));
    return out;
}

std::string TempPath(const char* name) {
    // The process id keeps test runs at the same time from sharing a file.
    return "/tmp/hm-logtest-" + std::to_string(getpid()) + "-" + name;
}

}  // namespace

TEST(Log, MessagesWithoutQueueOrFileAreNotKept) {
    LogWrite(LOG_ERROR, "lost");
    // Starting at the oldest kept message would show the line above if it had been kept.
    LogQueue* queue = LogQueueCreate(LOG_QUEUE_HEAD);
    EXPECT_TRUE(Drain(queue).empty());
    LogQueueDestroy(queue);
}

TEST(Log, QueuesReadEachMessageOnceInOrder) {
    LogQueue* tail = LogQueueCreate(0);
    LogWrite(LOG_DEBUG, "one %d", 1);
    LogWrite(LOG_PERF, u"two %s", u"2");
    // In a char format %s takes char text and %S takes UTF-16; in the UTF-16 format above %s takes
    // UTF-16.
    LogWrite(LOG_FATAL, "%s: %S", "three", u"caf\u00E9");

    // Created after the three messages, it still finds them because the tail queue has not read
    // them yet.
    LogQueue* head = LogQueueCreate(LOG_QUEUE_HEAD);
    const std::vector<std::u16string> expected = {u"0:one 1", u"1:two 2", u"3:three: caf\u00E9"};
    EXPECT_EQ(Drain(head), expected);
    // Each queue has its own position, so draining one takes nothing from the other.
    EXPECT_EQ(Drain(tail), expected);

    // After the last message a read gives nothing; a later message comes next.
    LogWrite(LOG_ERROR, "four");
    EXPECT_EQ(Drain(head), std::vector<std::u16string>{u"2:four"});
    LogQueueDestroy(head);
    LogQueueDestroy(tail);
}

TEST(Log, MessageIsKeptUntilEveryQueuePassedIt) {
    LogQueue* first = LogQueueCreate(0);
    LogQueue* second = LogQueueCreate(0);
    LogWrite(LOG_ERROR, "shared");
    unsigned severity;
    ASSERT_NE(LogQueueGet(first, &severity), nullptr);

    LogQueue* late = LogQueueCreate(LOG_QUEUE_HEAD);
    EXPECT_EQ(Drain(late), std::vector<std::u16string>{u"2:shared"});  // second still needs it
    LogQueueDestroy(late);

    // With this read both older queues are past the message, and a new queue starting at the head
    // no longer finds it.
    ASSERT_NE(LogQueueGet(second, &severity), nullptr);
    LogQueue* later = LogQueueCreate(LOG_QUEUE_HEAD);
    EXPECT_TRUE(Drain(later).empty());
    LogQueueDestroy(later);
    LogQueueDestroy(first);
    LogQueueDestroy(second);
}

TEST(Log, ReturnedTextStaysValidUntilTheNextRead) {
    LogQueue* queue = LogQueueCreate(0);
    LogWrite(LOG_ERROR, "first");
    unsigned severity;
    const char16_t* text = LogQueueGet(queue, &severity);
    // Many later messages, enough to push "first" out of the kept ring.
    LogQueue* other = LogQueueCreate(0);
    // 1029 messages exceed the 1024 kept, so "first" cannot survive by still being among them; the
    // reading queue must hold the text itself.
    for (unsigned i = 0; i < LOG_KEEP_MESSAGES + 5; ++i)
        LogWrite(LOG_DEBUG, "filler %u", i);
    EXPECT_EQ(std::u16string(text), u"first");
    LogQueueDestroy(other);
    LogQueueDestroy(queue);
}

TEST(Log, UnreadQueueKeepsOnlyTheNewestMessages) {
    LogQueue* startup = LogQueueCreate(0);  // never read, like the start-up queue
    // Writes m0 to m1033, 1034 messages. With 1024 kept, the oldest ten go and m10 to m1033
    // remain.
    for (unsigned i = 0; i < LOG_KEEP_MESSAGES + 10; ++i)
        LogWrite(LOG_DEBUG, "m%u", i);
    LogQueue* report = LogQueueCreate(LOG_QUEUE_HEAD);
    std::vector<std::u16string> kept = Drain(report);
    ASSERT_EQ(kept.size(), size_t(LOG_KEEP_MESSAGES));
    EXPECT_EQ(kept.front(), u"0:m10");
    EXPECT_EQ(kept.back(), TestWide("0:m" + std::to_string(LOG_KEEP_MESSAGES + 9)));
    // The unread queue lost the dropped messages and reads on from the oldest kept.
    unsigned severity;
    EXPECT_EQ(std::u16string(LogQueueGet(startup, &severity)), u"m10");
    LogQueueDestroy(report);
    LogQueueDestroy(startup);
}

TEST(Log, LongTextIsCut) {
    LogQueue* queue = LogQueueCreate(0);
    // 2000 characters exceed the 1024 of LOG_TEXT_CHARS, which includes the terminator, so 1023
    // remain. Both format widths must cut at the same length.
    std::string longText(2000, 'x');
    LogWrite(LOG_ERROR, "%s", longText.c_str());
    LogWrite(LOG_ERROR, u"%S", longText.c_str());
    unsigned severity;
    EXPECT_EQ(std::u16string(LogQueueGet(queue, &severity)).size(), 1023u);
    EXPECT_EQ(std::u16string(LogQueueGet(queue, &severity)).size(), 1023u);
    LogQueueDestroy(queue);
}

TEST(Log, WriteOnceSuppressesRepeatsForTenSeconds) {
    // The context is set before the clock is overridden, and the end of the test undoes these
    // steps in reverse order.
    PropContext* context = PropContextCreate(PROP_CREATE_INTERACTIVE);
    PropContextSet(context);
    TimeUseOverride();
    // The start is 4096 ms below 2^32, so advancing by 9999 passes zero and ends at 5903. An
    // elapsed time must therefore come from unsigned subtraction, not from comparing ticks.
    TimeSetOverride(TIME_EPOCH_FILETIME, 0xFFFFF000u);  // the window spans the tick's wrap

    LogQueue* queue = LogQueueCreate(0);
    // The file name is compared by address, so the calls share one array.
    static const char kFile[] = "some/source.cpp";
    LogWriteOnce(LOG_ERROR, kFile, 10, "retry %d", 1);
    LogWriteOnce(LOG_ERROR, kFile, 10, "retry %d", 1);
    LogWriteOnce(LOG_ERROR, kFile, 11, "retry %d", 1);  // another line: written
    LogWriteOnce(LOG_ERROR, kFile, 10, "retry %d", 2);  // another text: written
    TimeAdvance(9999);
    LogWriteOnce(LOG_ERROR, kFile, 10, u"retry %d", 1);  // still within 10 s
    // The suppressed call at 9999 ms did not restart the window: it runs from the last line
    // written, so 1 ms more is enough.
    TimeAdvance(1);
    LogWriteOnce(LOG_PERF, kFile, 10, "retry %d", 1);  // 10 s later: written again
    // Suppressed although the previous line was LOG_PERF: the severity is no part of what makes a
    // repeat.
    LogWriteOnce(LOG_ERROR, kFile, 10, "retry %d", 1);
    // The finished text contains a percent sign and must not pass through formatting a second
    // time, where %d would look for an argument.
    LogWriteOnce(LOG_ERROR, kFile, 12, u"%s", u"100% sure %d");  // written unchanged

    const std::vector<std::u16string> expected = {u"2:retry 1", u"2:retry 1", u"2:retry 2", u"1:retry 1",
                                                  u"2:100% sure %d"};
    EXPECT_EQ(Drain(queue), expected);
    LogQueueDestroy(queue);
    TimeUseRealTime();
    PropContextSet(nullptr);
    PropContextDestroy(context);
}

TEST(Log, FilesGetFlushedLinesAndRenumberOnClose) {
    std::string path1 = TempPath("1.log");
    std::string path2 = TempPath("2.log");
    unsigned first = LogFileOpen(TestWide(path1).c_str());
    unsigned second = LogFileOpen(TestWide(path2).c_str());
    // The numbers 1 and 2 also show that no earlier test left a log file open.
    ASSERT_EQ(first, 1u);
    ASSERT_EQ(second, 2u);
    LogWrite(LOG_ERROR, u"caf\u00E9 %d%%", 5);
    EXPECT_EQ(TestReadFile(path1), "Error: caf\xC3\xA9 5%\n");  // on disk before the writer returned

    // File 2 takes number 1, so the next message reaches path2 alone, and the later
    // LogFileClose(1) closes that file.
    LogFileClose(1);
    LogWrite(LOG_DEBUG, "two");
    EXPECT_EQ(TestReadFile(path1), "Error: caf\xC3\xA9 5%\n");
    EXPECT_EQ(TestReadFile(path2), "Error: caf\xC3\xA9 5%\nDebug: two\n");
    LogFileClose(5);  // out of range: nothing
    LogFileClose(1);  // the former file 2
    LogWrite(LOG_DEBUG, "three");
    EXPECT_EQ(TestReadFile(path2), "Error: caf\xC3\xA9 5%\nDebug: two\n");
    unlink(path1.c_str());
    unlink(path2.c_str());

    EXPECT_EQ(LogFileOpen(u"/nonexistent-folder/x.log"), 0u);
}

// The log is the player's own: 0600 however it was before, and a link or a
// FIFO planted at its path is refused rather than followed or waited on.
TEST(Log, FilesArePrivateAndFollowNoLink) {
    TestTempFolder folder("hm-logfile");
    ASSERT_TRUE(folder.Made());
    const std::string path = folder.Path("Hm.log");
    ASSERT_TRUE(TestWriteFile(path, "old lines\n"));
    // The file starts out readable by others and with old content, so the open has to tighten the
    // mode as well as truncate.
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    unsigned number = LogFileOpenPrivate(TestWide(path).c_str());
    ASSERT_NE(number, 0u);
    LogWrite(LOG_ERROR, "new");
    LogFileClose(number);
    EXPECT_EQ(TestReadFile(path), "Error: new\n");
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask drops the file type bits, which st_mode holds beside the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    const std::string victim = folder.Path("victim");
    ASSERT_TRUE(TestWriteFile(victim, "keep"));
    const std::string link = folder.Path("link.log");
    ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);
    EXPECT_EQ(LogFileOpenPrivate(TestWide(link).c_str()), 0u);
    // Refusing the link is not enough: the target must not have been truncated on the way.
    EXPECT_EQ(TestReadFile(victim), "keep");

    const std::string fifo = folder.Path("fifo.log");
    // Opening a FIFO for writing normally waits for a reader. None exists here, so an open that
    // waited would hang the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(LogFileOpenPrivate(TestWide(fifo).c_str()), 0u);
}

// A log file stops at its size limit with one line saying so; the
// messages still reach the other readers.
TEST(Log, AFileStopsAtItsSizeLimitWithOneLine) {
    TestTempFolder folder("hm-logfile");
    ASSERT_TRUE(folder.Made());
    const std::string path = folder.Path("Hm.log");
    // Two lines of 18 bytes make 36 and fit in 40; a third would make 54. The closing notice is
    // written although it goes past the limit itself.
    LogFileSetLimit(40);
    LogQueue* queue = LogQueueCreate(0);
    const unsigned number = LogFileOpen(TestWide(path).c_str());
    ASSERT_NE(number, 0u);
    for (int i = 0; i < 100; ++i)
        LogWrite(LOG_ERROR, "message %02d", i);  // "Error: message 00\n": 18 bytes
    LogFileClose(number);
    // The limit applies to the whole process, so later tests would inherit the 40 bytes.
    LogFileSetLimit(LOG_FILE_MAX_BYTES);
    EXPECT_EQ(TestReadFile(path),
              "Error: message 00\nError: message 01\n"
              "Error: the log file reached its size limit; later messages are left out\n");
    // The limit concerns the file alone; 100 messages are well within what the queues keep.
    EXPECT_EQ(Drain(queue).size(), 100u);
    LogQueueDestroy(queue);
}

namespace {
// A sink is a plain function pointer without a context argument, so what it records has to be a
// global.
std::vector<std::u16string> s_seen;
void RecordingSink(unsigned severity, const char16_t text[]) {
    s_seen.push_back(std::u16string(1, char16_t(u'0' + severity)) + u":" + text);
}
void OtherSink(unsigned, const char16_t[]) {}
}  // namespace

TEST(Log, SinksHaveFourSlots) {
    ASSERT_TRUE(LogAddSink(RecordingSink));
    LogWrite(LOG_PERF, "to the sink");
    EXPECT_EQ(s_seen, std::vector<std::u16string>{u"1:to the sink"});
    int added = 0;
    // The same function is added again and again: a repeated sink takes a slot of its own, and the
    // loop ends when none is left.
    while (LogAddSink(OtherSink))
        ++added;
    // RecordingSink holds one of the four slots, so at most three are free; other sinks may hold
    // some of those.
    EXPECT_LE(added, 3);
    // One removal for each successful add, so that no slot stays taken for later tests.
    for (int i = 0; i < added; ++i)
        LogRemoveSink(OtherSink);
    LogRemoveSink(RecordingSink);
    LogWrite(LOG_PERF, "not seen");
    EXPECT_EQ(s_seen.size(), 1u);
}

TEST(Log, ConcurrentWritersKeepMessagesWhole) {
    LogQueue* queue = LogQueueCreate(0);
    std::vector<std::thread> threads;
    // Four threads with 200 messages make 800, below the 1024 kept, so a missing message cannot be
    // blamed on the bound.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i)
                LogWrite(LOG_DEBUG, "thread %d message %d", t, i);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    std::vector<std::u16string> all = Drain(queue);
    ASSERT_EQ(all.size(), 800u);
    // The next message number expected from each thread. Lines of different threads may mix
    // freely, but those of one thread must keep their order.
    int next[4] = {};
    for (const std::u16string& line : all) {
        // "0:thread " is nine characters long, so index 9 is the thread's digit.
        int t = line[9] - u'0';
        ASSERT_EQ(line, TestWide("0:thread " + std::to_string(t) + " message " + std::to_string(next[t])));
        ++next[t];
    }
    LogQueueDestroy(queue);
}

TEST(LogDeathTest, BadSeverityIsAProgrammingError) {
    // The death test runs the statement in a child process and looks for "severity" in what it
    // prints to stderr.
    EXPECT_DEATH(LogWrite(LOG_NUM_LOGTYPES, "x"), "severity");
}
