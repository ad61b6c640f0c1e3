// The UI's rest: when a run of frames counts as standing still, that a rest
// is told once per stillness, again after each change, and when a string
// file that will not come stops being waited for.
#include "Game/Main/Program/MainRest.h"

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Game/Download/Download.h"
#include "Game/Download/DownloadTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Frames as letters: 's' still (settled, nothing drawn anew), 'c' a change
// of what is drawn, 'b' busy (something under way, nothing drawn anew yet).
// The answer: the frames (0-based) whose sample reports a rest.
std::vector<size_t> Rests(const std::string& frames) {
    MainRestWatch watch;
    std::vector<size_t> rests;
    uint32_t changes = 7;
    for (size_t i = 0; i < frames.size(); ++i) {
        if (frames[i] == 'c')
            ++changes;
        if (watch.OnFrame({changes, frames[i] != 'b'}))
            rests.push_back(i);
    }
    EXPECT_EQ(watch.RestCount(), rests.size());
    return rests;
}

TEST(MainRestWatch, ARestIsToldOnceAfterEnoughStillFramesAndAgainAfterEachChange) {
    const std::string still(MAIN_REST_FRAMES, 's');
    const size_t n = MAIN_REST_FRAMES;
    struct Case {
        std::string frames;
        std::vector<size_t> rests;
    };
    const Case kCases[] = {
        // The first frame has nothing to compare with.
        {still, {}},
        {"s" + still, {n}},
        {"s" + still + still, {n}},
        // One frame short, then a change: counting starts again.
        {"s" + still.substr(1) + "c" + still, {2 * n}},
        // Busy frames hold the rest back though nothing is drawn anew.
        {"s" + still.substr(1) + "b" + still, {2 * n}},
        {"s" + still + "c" + still, {n, 2 * n + 1}},
        {"s" + still + "b" + still, {n, 2 * n + 1}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.frames);
        EXPECT_EQ(Rests(c.frames), c.rests);
    }
}

class MainRestStringsTest : public ::testing::Test {
protected:
    void SetUp() override { m_log = LogQueueCreate(0); }
    void TearDown() override {
        MainRestStop();
        LogQueueDestroy(m_log);
    }
    size_t GiveUpLines(uint32_t fileId) {
        const std::string line = "Ui: string file " + std::to_string(fileId) + " did not arrive";
        const std::vector<std::string> lines = TestLogTake(m_log);
        return size_t(std::count_if(lines.begin(), lines.end(),
                                    [&](const std::string& l) { return l.find(line) != std::string::npos; }));
    }

    TestDefaultArchive m_archive;
    DownloadTestFileClient m_files;
    LogQueue* m_log = nullptr;
};

// While its fetch runs a string file is waited for; once the fetch ended
// without it the rest gives it up (one log line however often it is asked);
// a file that arrived is being read and is waited for; with downloads off a
// missing file is given up at once. Nothing is asked twice.
TEST_F(MainRestStringsTest, AStringFileIsWaitedForUntilItsFetchEndsWithoutIt) {
    ASSERT_TRUE(m_archive.Made());
    EXPECT_FALSE(MainRestGivesUpStringFile(501));
    EXPECT_FALSE(MainRestGivesUpStringFile(501));
    ASSERT_EQ(m_files.Requests().size(), 1u);
    EXPECT_EQ(m_files.Requests()[0], std::vector<uint32_t>{501});

    HFile file = FileOpenId(502, FILE_OPEN_WRITE, nullptr);
    ASSERT_TRUE(file);
    const uint8_t bytes[4] = {1, 2, 3, 4};
    ASSERT_TRUE(FileWrite(file, bytes, sizeof(bytes)));
    HandleClose(HandleRecOf(file));
    m_files.FinishAll();
    EXPECT_TRUE(MainRestGivesUpStringFile(501));
    EXPECT_TRUE(MainRestGivesUpStringFile(501));
    EXPECT_EQ(GiveUpLines(501), 1u);
    EXPECT_FALSE(MainRestGivesUpStringFile(502));

    DownloadEnable(false);
    EXPECT_TRUE(MainRestGivesUpStringFile(503));
    EXPECT_EQ(GiveUpLines(503), 1u);
    EXPECT_EQ(m_files.Requests().size(), 1u);
}

}  // namespace
