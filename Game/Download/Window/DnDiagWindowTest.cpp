// The network diagnostic's window on the in-memory desktop, driven by
// stand-in runs: progress shown per test, the button's three states, and
// the two ways the window ends.
#include "Game/Download/Window/DnDiagWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Game/Download/DnArchive.h"
#include "Game/Download/Window/DnDesktopTestUtil.h"
#include "Game/Download/Window/DnWindow.h"

namespace {

DnInput Key(DnInputType type, uint32_t key) {
    return {type, key, false, 0, 0};
}

// Reports each test twice, first as started (false) and then as done (true); the "Complete" states
// expected below come from the second report.
bool RunEveryTest(const char[], const DiagConfig&, DiagRunState* state) {
    for (unsigned test = 0; test < DIAG_TESTS; ++test) {
        state->progress(test, false, state->user);
        state->progress(test, true, state->user);
    }
    return true;
}

// Starts the first test and waits (ten seconds at most) for the cancel.
bool RunUntilCancelled(const char[], const DiagConfig&, DiagRunState* state) {
    state->progress(0, false, state->user);
    // The deadline makes a cancel that never arrives end the run instead of hanging the test
    // program.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!state->cancel.load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    // False after a cancel. After a timeout it is true, the answer of a finished run, so a lost
    // cancel is not taken for a cancelled one.
    return !state->cancel.load();
}

// Static, so it outlives a test; whoever uses RunNoted resets it first.
bool s_ran;
bool RunNoted(const char[], const DiagConfig&, DiagRunState*) {
    s_ran = true;
    return true;
}

// Needs an open window, since DnDiagWindow() is dereferenced unchecked. The hooks look the control
// up anew at each poll and keep no pointer between polls.
const DnControl* Control(uint32_t id) {
    for (const DnControl& c : DnDiagWindow()->Controls())
        if (c.id == id)
            return &c;
    return nullptr;
}

class DnDiagWindowTest : public testing::Test {
protected:
    void SetUp() override {
        // The desktop is one global shared by all tests, so it starts from a blank state before
        // the window code is pointed at it.
        g_dnTestDesktop = {};
        DnWindowSetDesktop(&kDnTestDesktop);
    }
    void TearDown() override {
        // These checks read what the run left behind, so they come before the desktop is reset.
        EXPECT_EQ(DnWindowCount(), 0u);
        EXPECT_TRUE(g_dnTestDesktop.windows.empty());
        EXPECT_EQ(DnDiagWindow(), nullptr);
        DnWindowSetDesktop(nullptr);
        g_dnTestDesktop = {};
    }
    // Hands input to the open window at the next poll.
    static void Send(std::initializer_list<DnInput> inputs) {
        // Takes the first window on the desktop, so exactly one should be open; with none, begin()
        // must not be dereferenced.
        const uint32_t handle = g_dnTestDesktop.windows.begin()->first;
        for (const DnInput& input : inputs)
            g_dnTestDesktop.waiting.push_back({handle, input});
    }
};

TEST_F(DnDiagWindowTest, ShowsEveryTestThenOffersTheResults) {
    std::vector<std::u16string> statuses;
    std::string title;
    // Set once the key press is queued, so that later polls do not send a second one.
    bool answered = false;
    g_dnTestDesktop.onPoll = [&] {
        ASSERT_NE(DnDiagWindow(), nullptr);
        title = g_dnTestDesktop.windows.begin()->second.title;
        // Polls before the run has finished end here, so the states are collected only once the
        // results are offered.
        if (answered || Control(DN_DIAG_BUTTON)->text != u"View results")
            return;
        statuses.clear();
        for (unsigned test = 0; test < DIAG_TESTS; ++test)
            statuses.push_back(Control(DN_DIAG_STATUS_FIRST + test)->text);
        // Enter acts on a focused control that is enabled, so both are checked before the key is
        // sent.
        EXPECT_FALSE(Control(DN_DIAG_BUTTON)->flags & DN_CTL_DISABLED);
        EXPECT_TRUE(Control(DN_DIAG_BUTTON)->flags & DN_CTL_FOCUSED);
        // Key down only marks the button pressed; key up fires its command, so both are needed.
        Send({Key(DN_INPUT_KEY_DOWN, DN_KEY_ENTER), Key(DN_INPUT_KEY_UP, DN_KEY_ENTER)});
        answered = true;
    };
    EXPECT_EQ(DnDiagWindowRun("/nonexistent/NetworkDiag.log", DiagConfig{}, RunEveryTest), DN_DIAG_VIEW);
    EXPECT_EQ(title, DN_PRODUCT_TITLE);
    EXPECT_EQ(statuses, std::vector<std::u16string>(DIAG_TESTS, u"Complete"));
}

TEST_F(DnDiagWindowTest, LayoutListsTheTestsUnderTheirTitles) {
    // Design and pixel size are the same, so the layout is made at scale 1.
    CDnDlgWindow window(DN_DIAG_WINDOW_WIDTH, DN_DIAG_WINDOW_HEIGHT, DN_DIAG_WINDOW_WIDTH, DN_DIAG_WINDOW_HEIGHT);
    DnDiagWindowLayout(&window);
    for (unsigned test = 0; test < DIAG_TESTS; ++test) {
        const DnControl* titleText = window.FindId(DN_DIAG_TITLE_FIRST + test);
        ASSERT_NE(titleText, nullptr);
        // The control holds UTF-16 and DiagTestTitle a narrow string, so only the lengths are
        // compared for every test; the first title is compared in full below.
        EXPECT_EQ(titleText->text.size(), std::string(DiagTestTitle(test)).size());
        EXPECT_EQ(window.FindId(DN_DIAG_STATUS_FIRST + test)->text, u"");
    }
    EXPECT_EQ(window.FindId(DN_DIAG_TITLE_FIRST)->text, u"Gathering adapter settings");
    EXPECT_EQ(window.FindId(DN_DIAG_BUTTON)->text, u"Cancel");
}

// Escape (as the button or the close box) cancels: the button says so and
// takes no more presses until the run stops, and the window ends cancelled.
TEST_F(DnDiagWindowTest, CancelStopsTheRun) {
    struct Case {
        const char* name;
        DnInput input;
    };
    const Case kCases[] = {
        {"Escape", Key(DN_INPUT_KEY_DOWN, DN_KEY_ESCAPE)},
        {"the close box", Key(DN_INPUT_CLOSE, 0)},
    };
    for (const Case& c : kCases) {
        bool sent = false;
        std::u16string firstStatus;
        g_dnTestDesktop.onPoll = [&] {
            ASSERT_NE(DnDiagWindow(), nullptr);
            // Waits until the first test shows as running, so that the cancel falls in the middle
            // of the run and not before it.
            if (sent || Control(DN_DIAG_STATUS_FIRST)->text != u"Testing...")
                return;
            firstStatus = Control(DN_DIAG_STATUS_FIRST)->text;
            Send({c.input});
            sent = true;
        };
        EXPECT_EQ(DnDiagWindowRun("/nonexistent/NetworkDiag.log", DiagConfig{}, RunUntilCancelled),
                  DN_DIAG_CANCELLED)
            << c.name;
        // Stays empty if no poll saw the running test, which tells a cancel that came during the
        // run from a window that ended early.
        EXPECT_EQ(firstStatus, u"Testing...") << c.name;
        EXPECT_EQ(DnWindowCount(), 0u) << c.name;
    }
}

// Atomic because the poll hook sets it while the run reads it on the diagnostic's own thread.
std::atomic<bool> s_seenCancelling;

// Waits for the cancel, then for the test to have seen the window while the
// run still goes (ten seconds at most each).
bool RunUntilSeenCancelling(const char[], const DiagConfig&, DiagRunState* state) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waiting for the cancel alone would let the run end before a poll had seen "Canceling"; the
    // second flag holds it open until then.
    while ((!state->cancel.load() || !s_seenCancelling.load()) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    return false;
}

TEST_F(DnDiagWindowTest, CancellingDisablesTheButtonUntilTheRunStops) {
    s_seenCancelling = false;
    bool sent = false;
    bool disabled = false;
    g_dnTestDesktop.onPoll = [&] {
        // This run reports no progress, so there is no "Testing..." to wait for and Escape goes
        // out at the first poll.
        if (!sent) {
            Send({Key(DN_INPUT_KEY_DOWN, DN_KEY_ESCAPE)});
            sent = true;
        } else if (!s_seenCancelling && Control(DN_DIAG_BUTTON)->text == u"Canceling") {
            disabled = Control(DN_DIAG_BUTTON)->flags & DN_CTL_DISABLED;
            // A second Escape while cancelling changes nothing.
            Send({Key(DN_INPUT_KEY_DOWN, DN_KEY_ESCAPE)});
            // Set last: from here on the run may end and the window close, so the button's state
            // has to be read before.
            s_seenCancelling = true;
        }
    };
    EXPECT_EQ(DnDiagWindowRun("/nonexistent/NetworkDiag.log", DiagConfig{}, RunUntilSeenCancelling),
              DN_DIAG_CANCELLED);
    EXPECT_TRUE(s_seenCancelling);
    EXPECT_TRUE(disabled);
}

TEST_F(DnDiagWindowTest, WithoutADisplayNothingRuns) {
    // Makes the desktop refuse the window; the run must then not be started at all, which s_ran
    // shows.
    g_dnTestDesktop.refuse = true;
    s_ran = false;
    EXPECT_EQ(DnDiagWindowRun("/nonexistent/NetworkDiag.log", DiagConfig{}, RunNoted), DN_DIAG_NO_WINDOW);
    EXPECT_FALSE(s_ran);
}

}  // namespace
