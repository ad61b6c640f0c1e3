// The alert's answers to scripted input, through a presenter that replays
// one input batch per pump and reports a closed window at the end.
#include "Game/Download/Window/Alert.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Os/OsWindow.h"
#include "Base/Os/Shell.h"
#include "Base/Services/Url.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Game/Download/Window/DnPresenterTestUtil.h"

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
