/*
 * Drives MainPollDownloadOnce through fake update hooks and checks both the action it returns and
 * the lines it logs. The hooks answer from s_state and s_progress, which a test sets before each
 * poll that should see something new, and a log sink gathers the output in s_lines.
 */
#include "Game/Main/MainCli.h"

#include "Base/Rtl/Log.h"
#include "Base/Rtl/StrTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

uint32_t s_state;
MainUpdateProgress s_progress;
std::vector<std::string> s_lines;

void Sink(unsigned, const char16_t text[]) {
    s_lines.push_back(TestNarrow(text));
}

class MainUpdateTest : public testing::Test {
protected:
    void SetUp() override {
        s_lines.clear();
        s_progress = {};
        MainUpdateHooks hooks = {};
        // The lambdas capture nothing and read the file's variables, so a test changes the answers
        // without installing the hooks again.
        hooks.pollHeadless = [] { return s_state; };
        hooks.getProgress = [](MainUpdateProgress* progress) { *progress = s_progress; };
        MainSetUpdateHooks(hooks);
        LogAddSink(Sink);
    }
    void TearDown() override {
        LogRemoveSink(Sink);
        // Empty hooks replace the fakes so that they do not outlast the test.
        MainSetUpdateHooks({});
    }
};

TEST_F(MainUpdateTest, HeadlessPollLogsProgressOnlyWhenItMoves) {
    s_state = MAIN_UPDATE_WAITING;
    EXPECT_EQ(MainPollDownloadOnce(), MAIN_POLL_AGAIN);
    EXPECT_TRUE(s_lines.empty());

    s_state = MAIN_UPDATE_EXECUTABLE;
    s_progress = {1, 40, 0};
    EXPECT_EQ(MainPollDownloadOnce(), MAIN_POLL_AGAIN);
    EXPECT_EQ(MainPollDownloadOnce(), MAIN_POLL_AGAIN);  // same stamp: no line
    s_state = MAIN_UPDATE_MANIFEST;
    s_progress = {2, 70, 12};
    EXPECT_EQ(MainPollDownloadOnce(), MAIN_POLL_AGAIN);
    // The first number is still 2, as in the poll before, yet a line is expected because the
    // percentage has reached 100.
    s_progress = {2, 100, 0};
    EXPECT_EQ(MainPollDownloadOnce(), MAIN_POLL_AGAIN);  // 100 percent is always told
    const std::vector<std::string> expected = {
        "Download executable progress: 40%",
        "Download manifest progress: 12 files remaining (70%)",
        "Download manifest progress: 0 files remaining (100%)",
    };
    EXPECT_EQ(s_lines, expected);
}

TEST_F(MainUpdateTest, FinalStates) {
    struct Case {
        uint32_t state;
        MainPollAction action;
        // Null means the poll must log nothing.
        const char* line;
    };
    const Case kCases[] = {
        {MAIN_UPDATE_DONE, MAIN_POLL_START_GAME, nullptr},
        {MAIN_UPDATE_FAILED, MAIN_POLL_QUIT, "Download failed, shutting down."},
        {MAIN_UPDATE_PATCHED, MAIN_POLL_QUIT, "Executable patched, shutting down."},
    };
    for (const Case& c : kCases) {
        // SetUp runs once for the whole test, so lines from the previous case have to be dropped
        // here.
        s_lines.clear();
        s_state = c.state;
        EXPECT_EQ(MainPollDownloadOnce(), c.action);
        if (c.line) {
            // The assertion ends the test before s_lines[0] could be read from an empty list.
            ASSERT_EQ(s_lines.size(), 1u);
            EXPECT_EQ(s_lines[0], c.line);
        } else {
            EXPECT_TRUE(s_lines.empty());
        }
    }
}

}  // namespace
