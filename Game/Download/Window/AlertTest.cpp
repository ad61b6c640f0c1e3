// The alert's answers to scripted input, through a presenter that replays
// one input batch per pump and reports a closed window at the end.
#include "Game/Download/Window/Alert.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Os/OsWindow.h"
#include "Base/Os/Shell.h"
#include "Base/Services/Url.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Game/Download/Window/DnDesktopTestUtil.h"
#include "Game/Download/Window/DnPresenterTestUtil.h"
#include "Game/Download/Window/DnWindow.h"

namespace {

std::deque<std::vector<DnInput>> s_script;
unsigned s_shows;
std::vector<uint8_t> s_picture;

float s_scale = 1;  // the display's, 0 when not known
uint32_t s_openedWidth;

const DnPresenter kScripted = {
    [](const char*, uint32_t width, uint32_t) {
        s_openedWidth = width;
        return true;
    },
    [](const std::vector<uint8_t>& bgr, uint32_t, uint32_t) {
        ++s_shows;
        s_picture = bgr;
    },
    [](std::vector<DnInput>* input, uint32_t) {
        if (s_script.empty())
            return false;  // the player closed the window
        *input = s_script.front();
        s_script.pop_front();
        return true;
    },
    [] {},
    [](uint32_t* width, uint32_t* height, float* scale) {
        *width = 1920;
        *height = 1080;
        *scale = s_scale;
        return s_scale != 0;
    },
};

DnInput Down(uint32_t key, bool shift = false) {
    return {DN_INPUT_KEY_DOWN, key, shift, 0, 0};
}
DnInput Up(uint32_t key) {
    return {DN_INPUT_KEY_UP, key, false, 0, 0};
}
DnInput Click(DnInputType type, int32_t x, int32_t y) {
    return {type, 0, false, x, y};
}

class AlertTest : public testing::Test {
protected:
    void SetUp() override {
        s_script.clear();
        s_shows = 0;
        s_scale = 0;
        DnSetTestPresenter(&kScripted);
        UrlSetLanguage(0);
    }
    void TearDown() override {
        DnSetTestPresenter(nullptr);
        OsShellSetOpener(nullptr);
    }
};

TEST_F(AlertTest, AnswersToScriptedInput) {
    struct Case {
        const char* name;
        std::vector<std::vector<DnInput>> script;
        bool answer;
    };
    const Case kCases[] = {
        {"Enter answers Yes", {{Down(DN_KEY_ENTER)}, {Up(DN_KEY_ENTER)}}, true},
        {"Tab to No, Space", {{Down(DN_KEY_TAB)}, {Down(DN_KEY_SPACE), Up(DN_KEY_SPACE)}}, false},
        {"Tab to No, Shift+Tab back to Yes",
         {{Down(DN_KEY_TAB), Down(DN_KEY_TAB, true)}, {Down(DN_KEY_ENTER), Up(DN_KEY_ENTER)}},
         true},
        {"Tab from Yes to No to the link and round to Yes",
         {{Down(DN_KEY_TAB), Down(DN_KEY_TAB), Down(DN_KEY_TAB)}, {Down(DN_KEY_ENTER), Up(DN_KEY_ENTER)}},
         true},
        {"closing the window", {{}}, false},
        {"a click on No",
         {{Click(DN_INPUT_MOUSE_DOWN, 340, 180), Click(DN_INPUT_MOUSE_UP, 340, 180)}},
         false},
        {"a click on Yes",
         {{Click(DN_INPUT_MOUSE_DOWN, 250, 180), Click(DN_INPUT_MOUSE_UP, 250, 180)}},
         true},
        {"a press on Yes released outside, then closed",
         {{Click(DN_INPUT_MOUSE_DOWN, 250, 180), Click(DN_INPUT_MOUSE_UP, 10, 10)}},
         false},
    };
    for (const Case& c : kCases) {
        s_script.assign(c.script.begin(), c.script.end());
        EXPECT_EQ(AlertAsk("The video card is not supported.", "Run anyway?", 1), c.answer) << c.name;
        EXPECT_GT(s_shows, 0u);
    }
}

TEST_F(AlertTest, LinkOpensTheAddressAndTheAlertStaysOpen) {
    TestTempFolder folder("hm-alert");
    ASSERT_TRUE(folder.Made());
    const std::string opener = folder.Path("opener");
    ASSERT_TRUE(TestWriteFile(opener, "#!/bin/sh\necho \"$1\" > \"$0.url\"\n"));
    ASSERT_EQ(chmod(opener.c_str(), 0755), 0);
    OsShellSetOpener(opener.c_str());
    // Yes -> No -> the link; Enter there opens it; then Tab back to Yes.
    s_script = {{Down(DN_KEY_TAB), Down(DN_KEY_TAB)},
                {Down(DN_KEY_ENTER), Up(DN_KEY_ENTER)},
                {Down(DN_KEY_TAB), Down(DN_KEY_ENTER), Up(DN_KEY_ENTER)}};
    EXPECT_TRUE(AlertAsk("Graphics failed.", "Try again?", 1));
    // The opener runs on its own; its address may take a moment to appear.
    std::string url;
    for (int i = 0; i < 500 && url.empty(); ++i) {
        url = TestReadFile(opener + ".url");
        if (url.empty())
            usleep(10000);
    }
    EXPECT_EQ(url.rfind("http", 0), 0u) << url;
}

TEST_F(AlertTest, MessageShowsOkAndEnterAnswersIt) {
    s_script = {{Down(DN_KEY_ENTER), Up(DN_KEY_ENTER)}, {Down(DN_KEY_ENTER)}};
    AlertShow("Unable to start the graphics.", 1);
    EXPECT_EQ(s_script.size(), 1u);  // it ended at the first Enter
    // The face colour fills the window's corner.
    ASSERT_EQ(s_picture.size(), 600u * 200u * 3u);
    EXPECT_EQ(s_picture[0], 0xD8);
    EXPECT_EQ(s_picture[1], 0xE9);
    EXPECT_EQ(s_picture[2], 0xEC);
}

// At 144 dots per inch the window is half as large again, and a click
// comes back in the window's own units.
TEST_F(AlertTest, HighDpiScalesTheWindowAndNotTheInput) {
    s_scale = 1.5f;
    // "Yes" (220..296 by 167..190) is drawn at 330..444 by 250..285, "No" from 456.
    s_script = {{Click(DN_INPUT_MOUSE_DOWN, 400, 268), Click(DN_INPUT_MOUSE_UP, 400, 268)}};
    EXPECT_TRUE(AlertAsk("message", "question", 1));
    s_script = {{Click(DN_INPUT_MOUSE_DOWN, 500, 268), Click(DN_INPUT_MOUSE_UP, 500, 268)}, {}};
    EXPECT_FALSE(AlertAsk("message", "question", 1));
    EXPECT_EQ(s_openedWidth, 900u);
}

// An alert raised by a window of ours (from its button) is modal to it:
// while the alert is open, the player's clicks, keys, text and closing at
// that window are dropped, so its button cannot raise a second alert; once
// the alert is answered the window is current again and takes input.
TEST(AlertOverAWindow, BlocksPlayerInputToTheWindowBehindUntilAnswered) {
    struct Case {
        const char* name;
        bool ask;
        std::vector<DnInput> answer;  // at the alert
        bool yes;
    };
    const Case kCases[] = {
        {"a message, OK by Enter", false, {Down(DN_KEY_ENTER), Up(DN_KEY_ENTER)}, false},
        {"a question, Yes by Enter", true, {Down(DN_KEY_ENTER), Up(DN_KEY_ENTER)}, true},
        {"a question, No by a click",
         true,
         {Click(DN_INPUT_MOUSE_DOWN, 340, 180), Click(DN_INPUT_MOUSE_UP, 340, 180)},
         false},
        {"a question, closed", true, {{DN_INPUT_CLOSE, 0, false, 0, 0}}, false},
    };
    // What the player does at the window behind while the alert is open:
    // clicks its button, presses Enter (its default button), types, closes.
    const std::vector<DnInput> atBehind = {
        Click(DN_INPUT_MOUSE_DOWN, 20, 20),
        Click(DN_INPUT_MOUSE_UP, 20, 20),
        Down(DN_KEY_ENTER),
        Up(DN_KEY_ENTER),
        {DN_INPUT_TEXT, u'x', false, 0, 0},
        {DN_INPUT_CLOSE, 0, false, 0, 0},
    };
    UrlSetLanguage(0);
    for (const Case& c : kCases) {
        g_dnTestDesktop = {};
        DnWindowSetDesktop(&kDnTestDesktop);
        CDnDlgWindow behind(512, 360);
        behind.AddControls({DnButton(1, {10, 10, 110, 40}, 0xFFD4D0C8, 0xFF000000, true, u"Check")});
        unsigned alerts = 0;
        bool yes = false, closed = false;
        uint32_t currentAfter = 0;
        behind.onCommand = [&](uint32_t) {
            ++alerts;
            if (c.ask) {
                yes = AlertAsk("The video card is not supported.", "Run anyway?", 1);
            } else {
                AlertShow("Unable to start the graphics.", 1);
            }
            currentAfter = DnWindowGetCurrent();
        };
        behind.onClose = [&] { closed = true; };
        ASSERT_TRUE(DnWindowCreate(&behind, "behind", 512, 360)) << c.name;
        const uint32_t b = DnWindowHandle(&behind);
        // The first alert gets the input above at the window behind, then
        // its answer; a second one (only if the window behind let a click
        // through) just its answer.
        std::set<uint32_t> played;
        g_dnTestDesktop.onPoll = [&] {
            for (const auto& [alert, window] : g_dnTestDesktop.windows) {
                if (alert == b || !played.insert(alert).second)
                    continue;
                if (played.size() == 1)
                    for (const DnInput& in : atBehind)
                        g_dnTestDesktop.waiting.push_back({b, in});
                for (const DnInput& in : c.answer)
                    g_dnTestDesktop.waiting.push_back({alert, in});
            }
        };
        g_dnTestDesktop.waiting = {{b, Click(DN_INPUT_MOUSE_DOWN, 20, 20)},
                                   {b, Click(DN_INPUT_MOUSE_UP, 20, 20)}};
        for (int i = 0; i < 16 && !alerts; ++i)
            DnWindowStep(false);

        EXPECT_EQ(alerts, 1u) << c.name;
        EXPECT_EQ(played.size(), 1u) << c.name;
        EXPECT_FALSE(closed) << c.name;
        EXPECT_EQ(yes, c.yes) << c.name;
        EXPECT_EQ(currentAfter, b) << c.name;
        EXPECT_EQ(g_dnTestDesktop.windows.size(), 1u) << c.name;  // the alert's window is gone

        // The window behind takes the player's input again.
        g_dnTestDesktop.waiting = {{b, {DN_INPUT_CLOSE, 0, false, 0, 0}}};
        for (int i = 0; i < 4 && !closed; ++i)
            DnWindowStep(false);
        EXPECT_TRUE(closed) << c.name;
        DnWindowDestroy(&behind);
        EXPECT_EQ(DnWindowCount(), 0u) << c.name;
        DnWindowSetDesktop(nullptr);
    }
}

// With a graphics device the link first asks it for the game window, to
// minimise it (the recording device has none, so nothing is minimised);
// the other answers leave the game window alone.
class AlertWithDeviceTest : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        s_script.clear();
        s_scale = 0;
        DnSetTestPresenter(&kScripted);
        UrlSetLanguage(0);
        OsShellSetOpener("/bin/true");
        CreateDevice();
    }
    void TearDown() override {
        DnSetTestPresenter(nullptr);
        OsShellSetOpener(nullptr);
        GrRecordTest::TearDown();
    }
};

TEST_F(AlertWithDeviceTest, OnlyTheLinkAsksForTheGameWindow) {
    s_script = {{Down(DN_KEY_ENTER), Up(DN_KEY_ENTER)}};
    EXPECT_TRUE(AlertAsk("Graphics failed.", "Try again?", 1));
    std::vector<std::string> lines = RecDdiTakeLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "GET_WINDOW"), 0);

    // Yes -> No -> the link; Enter there; then the window is closed.
    s_script = {{Down(DN_KEY_TAB), Down(DN_KEY_TAB)}, {Down(DN_KEY_ENTER), Up(DN_KEY_ENTER)}};
    EXPECT_FALSE(AlertAsk("Graphics failed.", "Try again?", 1));
    lines = RecDdiTakeLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "GET_WINDOW"), 1);
}

TEST(AlertGameWindow, MinimisingNoWindowIsRefused) {
    EXPECT_FALSE(OsWindowMinimize(nullptr));
}

}  // namespace
