// The start-up checks' error window on the in-memory desktop: what it
// shows, how a long path wraps, the answers that end it, and the checks
// that raise it.
#include "Game/Download/Window/DnErrorWindow.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Base/Os/Instance.h"
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Game/Download/DnArchive.h"
#include "Game/Download/Window/DnArchiveLayout.h"
#include "Game/Download/Window/DnDesktopTestUtil.h"
#include "Game/Download/Window/DnDlgText.h"
#include "Game/Download/Window/DnWindow.h"

namespace {

constexpr DnRect kOk = {388, 258, 468, 282};

DnInput Key(DnInputType type, uint32_t key) {
    return {type, key, false, 0, 0};
}
DnInput Pointer(DnInputType type, int32_t x, int32_t y) {
    return {type, 0, false, x, y};
}

// What the player saw: the window's title, controls and picture when the
// first input was asked for.
struct Seen {
    std::string title;
    std::vector<DnControl> controls;
    std::vector<uint8_t> picture;
    uint32_t width = 0, height = 0;
};

// Plays the player: at each poll of the open window, the next batch of
// input goes to it; counts the batches used.
class DnErrorWindowTest : public testing::Test {
protected:
    void SetUp() override {
        g_dnTestDesktop = {};
        DnWindowSetDesktop(&kDnTestDesktop);
    }
    void TearDown() override {
        EXPECT_EQ(DnWindowCount(), 0u);
        EXPECT_TRUE(g_dnTestDesktop.windows.empty());
        EXPECT_EQ(DnErrorWindow(), nullptr);
        DnWindowSetDesktop(nullptr);
        g_dnTestDesktop = {};
    }
    void Play(std::vector<std::vector<DnInput>> batches) {
        m_batches = std::move(batches);
        m_used = 0;
        m_seen = {};
        g_dnTestDesktop.onPoll = [this] {
            ASSERT_EQ(g_dnTestDesktop.windows.size(), 1u);
            auto& [handle, window] = *g_dnTestDesktop.windows.begin();
            if (m_seen.title.empty()) {
                ASSERT_NE(DnErrorWindow(), nullptr);
                m_seen = {window.title, DnErrorWindow()->Controls(), window.picture, window.width,
                          window.height};
            }
            // After the script the player would wait: the test fails and
            // closes the window instead.
            ASSERT_LT(m_used, m_batches.size()) << "the window did not end";
            for (const DnInput& input : m_batches[m_used])
                g_dnTestDesktop.waiting.push_back({handle, input});
            ++m_used;
        };
    }
    std::vector<std::vector<DnInput>> m_batches;
    size_t m_used = 0;
    Seen m_seen;
};

TEST_F(DnErrorWindowTest, AnswersEndTheWindow) {
    const int32_t okX = (kOk.left + kOk.right) / 2, okY = (kOk.top + kOk.bottom) / 2;
    struct Case {
        const char* name;
        std::vector<std::vector<DnInput>> batches;  // the window ends after the last
    };
    const Case kCases[] = {
        {"a click on OK", {{Pointer(DN_INPUT_MOUSE_DOWN, okX, okY), Pointer(DN_INPUT_MOUSE_UP, okX, okY)}}},
        {"Enter", {{Key(DN_INPUT_KEY_DOWN, DN_KEY_ENTER)}, {Key(DN_INPUT_KEY_UP, DN_KEY_ENTER)}}},
        {"Escape", {{Key(DN_INPUT_KEY_DOWN, DN_KEY_ESCAPE)}}},
        {"the close button", {{Key(DN_INPUT_CLOSE, 0)}}},
        {"a click on the text, then Escape",
         {{Pointer(DN_INPUT_MOUSE_DOWN, 100, 180), Pointer(DN_INPUT_MOUSE_UP, 100, 180)},
          {Key(DN_INPUT_KEY_DOWN, DN_KEY_ESCAPE)}}},
        {"a press on OK let go outside it, then Tab and Space",
         {{Pointer(DN_INPUT_MOUSE_DOWN, okX, okY), Pointer(DN_INPUT_MOUSE_UP, 10, 10)},
          {Key(DN_INPUT_KEY_DOWN, DN_KEY_TAB)},
          {Key(DN_INPUT_KEY_DOWN, DN_KEY_SPACE), Key(DN_INPUT_KEY_UP, DN_KEY_SPACE)}}},
    };
    for (const Case& c : kCases) {
        Play(c.batches);
        EXPECT_TRUE(DnErrorWindowShow(u"Already Running")) << c.name;
        EXPECT_EQ(m_used, c.batches.size()) << c.name;
        EXPECT_EQ(DnWindowCount(), 0u) << c.name;
        EXPECT_TRUE(g_dnTestDesktop.windows.empty()) << c.name;
    }
}

// The text is white and bold on the dark red panel over the grey pattern
// and the logo, with "OK" at the panel's bottom right.
TEST_F(DnErrorWindowTest, ShowsTheTextOnThePanel) {
    Play({{Key(DN_INPUT_KEY_DOWN, DN_KEY_ESCAPE)}});
    ASSERT_TRUE(DnErrorWindowShow(u"Unable to create the user data folder."));
    EXPECT_EQ(m_seen.title, DN_PRODUCT_TITLE);
    EXPECT_EQ(m_seen.width, 512u);
    EXPECT_EQ(m_seen.height, 360u);
    std::vector<DnControlKind> kinds;
    const DnControl* text = nullptr;
    for (const DnControl& c : m_seen.controls) {
        kinds.push_back(c.kind);
        if (c.kind == DN_TEXT)
            text = &c;
    }
    EXPECT_EQ(kinds,
              (std::vector<DnControlKind>{DN_PATTERN, DN_PICTURE, DN_PANEL, DN_BORDER, DN_TEXT, DN_BUTTON}));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, u"Unable to create the user data folder.");
    EXPECT_EQ(text->colour, 0xFFFFFFFFu);
    EXPECT_EQ(text->textFlags, uint32_t(DN_TEXT_BOLD | DN_TEXT_WRAP));
    // A short text keeps the panel where it belongs.
    EXPECT_EQ(m_seen.controls[2].rect.top, 158);
    EXPECT_EQ(m_seen.controls.back().text, u"OK");
    EXPECT_EQ(m_seen.controls.back().id, DN_ERROR_OK);
    EXPECT_TRUE(m_seen.controls.back().flags & DN_CTL_DEFAULT);

    // The text is drawn: white pixels in its first line, none right of it.
    ASSERT_EQ(m_seen.picture.size(), size_t(512) * 360 * 3);
    unsigned white = 0;
    for (int32_t y = 162; y < 162 + int32_t(DnTextDesignHeight(DN_TEXT_BOLD)); ++y)
        for (int32_t x = 36; x < 476; ++x) {
            const uint8_t* p = &m_seen.picture[(size_t(y) * 512 + size_t(x)) * 3];
            white += p[0] == 255 && p[1] == 255 && p[2] == 255;
        }
    EXPECT_GT(white, 100u);
}

// An archive path longer than a line breaks inside it: every line stays
// within the panel's width, and the panel grows upwards so that "OK" never
// covers a line.
TEST_F(DnErrorWindowTest, ALongPathWrapsInsideThePanel) {
    std::u16string path = u"/home/player/.local/share/Hollowmere/";
    while (path.size() < 250)
        path += u"AVeryLongFolderNameWithoutBlanks/";
    const std::u16string message = u"Unable To Open Archive File: " + path + u"Hm.dat";
    Play({{Key(DN_INPUT_KEY_DOWN, DN_KEY_ESCAPE)}});
    ASSERT_TRUE(DnErrorWindowShow(message.c_str()));
    ASSERT_EQ(m_seen.controls.size(), 6u);
    const DnRect panel = m_seen.controls[2].rect;
    const DnControl& text = m_seen.controls[4];
    ASSERT_EQ(text.kind, DN_TEXT);
    EXPECT_EQ(text.text, message);
    const uint32_t flags = DN_TEXT_BOLD | DN_TEXT_WRAP;
    const int32_t width = text.rect.right - text.rect.left;
    const uint32_t lines = DnTextLineCount(message, uint32_t(width), flags);
    // More lines than fit above the button, each no wider than the text's
    // rectangle: the path itself was broken.
    EXPECT_GE(lines, DnTextWidth(message, flags) / uint32_t(width) + 1);
    EXPECT_GT(text.rect.top + int32_t(lines * DnTextDesignHeight(flags)), 254);
    EXPECT_LT(panel.top, 158);
    EXPECT_GE(panel.top, 0);
    EXPECT_LE(text.rect.top + int32_t(lines * DnTextDesignHeight(flags)), kOk.top);
    EXPECT_GE(text.rect.left, panel.left);
    EXPECT_LE(text.rect.right, panel.right);

    // In the picture: white only inside the text's rectangle (or on the
    // button's lit edges), on every line the layout counts.
    int32_t lowest = 0;
    for (int32_t y = 0; y < 360; ++y)
        for (int32_t x = 0; x < 512; ++x) {
            const uint8_t* p = &m_seen.picture[(size_t(y) * 512 + size_t(x)) * 3];
            if (p[0] != 255 || p[1] != 255 || p[2] != 255)
                continue;
            if (x >= kOk.left && x < kOk.right && y >= kOk.top && y < kOk.bottom)
                continue;
            EXPECT_TRUE(x >= text.rect.left && x < text.rect.right && y >= text.rect.top) << x << "," << y;
            lowest = std::max(lowest, y);
        }
    EXPECT_GE(lowest, text.rect.top + int32_t((lines - 1) * DnTextDesignHeight(flags)));
    EXPECT_LT(lowest, kOk.top);
}

TEST_F(DnErrorWindowTest, WithoutADisplayItReturnsAtOnce) {
    g_dnTestDesktop.refuse = true;
    EXPECT_FALSE(DnErrorWindowShow(u"Already Running"));
    EXPECT_EQ(g_dnTestDesktop.polls, 0u);
}

// The start-up checks that fail show their text in the window and still
// end start-up; the log's line on stderr stays for a run without a display.
class DnErrorStartupTest : public DnErrorWindowTest {
protected:
    void SetUp() override {
        DnErrorWindowTest::SetUp();
        ASSERT_TRUE(m_runtime.Made());
        ASSERT_TRUE(m_archives.Made());
        const char* runtime = getenv("XDG_RUNTIME_DIR");
        m_hadRuntime = runtime != nullptr;
        if (runtime)
            m_oldRuntime = runtime;
        // A single-instance lock of this test's own.
        setenv("XDG_RUNTIME_DIR", m_runtime.Path().c_str(), 1);
        DnArchiveSetFolder(TestWide(m_archives.Path() + "/").c_str());
        DnArchiveSetRetryDelayForTest(1);
        DnErrorSetWindow(DnErrorWindowShow);
    }
    void TearDown() override {
        DnErrorSetWindow(nullptr);
        while (DnArchiveGetRefCount())
            DnArchiveRelease();
        DnArchiveSetRetryDelayForTest(500);
        OsSingleInstanceRelease();
        if (m_hadRuntime)
            setenv("XDG_RUNTIME_DIR", m_oldRuntime.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        DnErrorWindowTest::TearDown();
    }
    TestTempFolder m_runtime{"hm-errwin-run"};
    TestTempFolder m_archives{"hm-errwin-dat"};
    bool m_hadRuntime = false;
    std::string m_oldRuntime;
};

TEST_F(DnErrorStartupTest, FailedChecksShowTheirTextUntilOk) {
    struct Case {
        const char* name;
        std::string blocked;   // made a folder, so that it cannot be opened as a file
        std::u16string shown;  // the text begins with it
    };
    const Case kCases[] = {
        {"the archive will not open", m_archives.Path("Hm.dat"),
         u"Unable To Open Archive File: " + TestWide(m_archives.Path("Hm.dat"))},
        {"the single-instance check cannot decide", m_runtime.Path("OV-Mutex-Window-Hollowmere Sunmarch"),
         u"Already Running"},
    };
    for (const Case& c : kCases) {
        unlink(c.blocked.c_str());  // the lock file of an earlier case
        ASSERT_EQ(mkdir(c.blocked.c_str(), 0700), 0) << c.name;
        Play({{Key(DN_INPUT_KEY_DOWN, DN_KEY_ENTER), Key(DN_INPUT_KEY_UP, DN_KEY_ENTER)}});
        testing::internal::CaptureStderr();
        EXPECT_FALSE(DownloadStartupChecks()) << c.name;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(m_used, 1u) << c.name;
        ASSERT_EQ(m_seen.controls.size(), 6u) << c.name;
        EXPECT_EQ(m_seen.controls[4].text.rfind(c.shown, 0), 0u) << c.name;
        EXPECT_NE(said.find(TestNarrow(c.shown)), std::string::npos) << c.name << ": " << said;
        EXPECT_FALSE(DnArchiveIsOpen()) << c.name;
        // Start-up holds one reference either way; shut-down releases it.
        EXPECT_EQ(DnArchiveGetRefCount(), 1u) << c.name;
        DnArchiveRelease();
        OsSingleInstanceRelease();
        rmdir(c.blocked.c_str());
    }
}

}  // namespace
