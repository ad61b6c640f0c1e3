// The splash's texts, and the update step with the splash over the real file
// client against the test realm's file server, shown through a presenter that
// keeps the pictures and answers the failure panel with Enter.
#include "Game/Download/Window/DnSplash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Os/Reg.h"
#include "Base/Rtl/Exe/ExeFile.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Game/Download/DnDiscTestUtil.h"
#include "Game/Download/DnUpdateTestUtil.h"
#include "Game/Download/Download.h"
#include "Game/Download/Window/DnPresenterTestUtil.h"
#include "Game/Download/Window/DnSplashArt.h"
#include "Game/Download/Window/DnSplashSmall.h"
#include "Tools/TestRealm/TestRealmSign.h"

namespace {

TEST(DnSplashTextsTest, ProgressTextsByKind) {
    struct Case {
        uint32_t kind, bytes, perSecond;
        int32_t filesLeft;
        const char16_t* status;
        const char16_t* detail;
    };
    const Case kCases[] = {
        {DOWNLOAD_KIND_CONNECTING, 0, 0, -1, u"Connecting to Ostravel", u""},
        {DOWNLOAD_KIND_DOWNLOADING, 512000, 1535, 1, u"Downloading 500KB (1KB/sec)", u"1 file remaining"},
        {DOWNLOAD_KIND_DOWNLOADING, 1023999, 1536, 2, u"Downloading 999KB (2KB/sec)", u"2 files remaining"},
        {DOWNLOAD_KIND_DOWNLOADING, 2560000, 0, 0, u"Downloading 2.5MB (0KB/sec)", u"0 files remaining"},
        {DOWNLOAD_KIND_EXPANDING, 0, 0, 7, u"Decompressing", u"7 files remaining"},
        {DOWNLOAD_KIND_DONE, 0, 0, -1, u"Loading", u""},
        {DOWNLOAD_KIND_NO_SERVER, 0, 0, -1, u"Download failed!", u""},
    };
    for (const Case& c : kCases) {
        const DnSplashTexts texts = DnSplashProgressTexts(c.kind, c.bytes, c.perSecond, c.filesLeft);
        EXPECT_EQ(texts.status, c.status);
        EXPECT_EQ(texts.detail, c.detail);
    }
}


struct Shown {
    bool closeAtOnce = false;                    // the player closes the window at its first pump
    uint32_t screenWidth = 0, screenHeight = 0;  // known when not 0
    uint32_t openedWidth = 0;
    unsigned opened = 0, shows = 0, closed = 0, enters = 0;
    std::vector<uint8_t> last;
    uint32_t width = 0;
};
Shown s_shown;

const DnPresenter kFake = {
    [](const char*, uint32_t width, uint32_t) {
        ++s_shown.opened;
        s_shown.openedWidth = width;
        return true;
    },
    [](const std::vector<uint8_t>& bgr, uint32_t width, uint32_t) {
        ++s_shown.shows;
        s_shown.last = bgr;
        s_shown.width = width;
    },
    [](std::vector<DnInput>* input, uint32_t) {
        if (s_shown.closeAtOnce)
            return false;
        if (!DnSplashWindow())
            return true;  // another window (the discs' installation)
        // The player answers a failure panel with Enter.
        for (const DnControl& c : DnSplashWindow()->Controls())
            if (c.id == DN_SPLASH_OK) {
                ++s_shown.enters;
                input->push_back({DN_INPUT_KEY_DOWN, DN_KEY_ENTER, false, 0, 0});
                input->push_back({DN_INPUT_KEY_UP, DN_KEY_ENTER, false, 0, 0});
            }
        return true;
    },
    [] { ++s_shown.closed; },
    [](uint32_t* width, uint32_t* height, float* scale) {
        *width = s_shown.screenWidth;
        *height = s_shown.screenHeight;
        *scale = 1;
        return s_shown.screenWidth != 0;
    },
};

// An installation's player: he presses "Change..." once (the browser
// answers), then "OK", and answers a failure with "OK".
struct Installer {
    bool changed = false;
    unsigned browsed = 0;
    bool browserChooses = true;
    std::string chosen;
    unsigned failures = 0;
};
Installer s_installer;

void Press(std::vector<DnInput>* input, const DnControl& c) {
    const int32_t x = (c.rect.left + c.rect.right) / 2, y = (c.rect.top + c.rect.bottom) / 2;
    input->push_back({DN_INPUT_MOUSE_DOWN, 0, false, x, y});
    input->push_back({DN_INPUT_MOUSE_UP, 0, false, x, y});
}

const DnPresenter kInstallFake = {
    kFake.open,
    kFake.show,
    [](std::vector<DnInput>* input, uint32_t) {
        for (const DnControl& c : DnSplashWindow()->Controls()) {
            if (c.kind != DN_BUTTON)
                continue;
            if (c.id == DN_SMALL_CHANGE && !s_installer.changed) {
                s_installer.changed = true;
                Press(input, c);
                return true;
            }
            if (c.id == DN_SMALL_OK && s_installer.changed) {
                Press(input, c);
                return true;
            }
            if (c.id == DN_SMALL_FAILURE_OK) {
                ++s_installer.failures;
                Press(input, c);
                return true;
            }
        }
        return true;
    },
    kFake.close,
    nullptr,
};

bool FakeBrowse(std::string* folder) {
    ++s_installer.browsed;
    if (!s_installer.browserChooses)
        return false;
    *folder = s_installer.chosen;
    return true;
}

class DnSplashTest : public DnUpdateServerTest {
protected:
    DnSplashTest() : DnUpdateServerTest("hm-splash", "splash.test", 0x7F000006) {}
    void SetUp() override {
        s_shown = {};
        // The window at once, so that every step's picture can be seen.
        DnSplashSetShowDelayForTest(0);
        DnSetTestPresenter(&kFake);
        DnUpdateServerTest::SetUp();
    }
    void TearDown() override {
        DownloadCloseSplash();
        DnSetTestPresenter(nullptr);
        DnSplashSetFolderBrowser(nullptr);
        DnSplashSetQuitCheckForTest(nullptr);
        DnSplashSetNoAnswerLimitForTest(0);
        DnSplashSetShowDelayForTest(DN_SPLASH_SHOW_DELAY_MS);
        if (m_dataHomeSet) {
            if (m_oldDataHome.empty())
                unsetenv("XDG_DATA_HOME");
            else
                setenv("XDG_DATA_HOME", m_oldDataHome.c_str(), 1);
        }
        DnUpdateServerTest::TearDown();
    }
    // reachable false: no file server name resolves.
    void Start(uint32_t offeredProgramFileId, bool reachable = true) {
        StartServer(offeredProgramFileId, reachable);
        DnUpdateConfigure(UpdateSetup());
    }
    // The picture's pixel (blue, green, red) as 0xRRGGBB.
    static uint32_t Pixel(uint32_t x, uint32_t y) {
        const uint8_t* p = &s_shown.last[(size_t(y) * s_shown.width + x) * 3];
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }

    void RunInstall(bool browserChooses);
    // Installs go below the test folder.
    void UseTestDataHome() {
        const char* old = getenv("XDG_DATA_HOME");
        m_oldDataHome = old ? old : "";
        m_dataHomeSet = true;
        setenv("XDG_DATA_HOME", m_folder.Path("data").c_str(), 1);
    }
    static std::string RegistryPath() {
        char16_t path[512] = {};
        if (OsRegKey key = OsRegOpenKey(OS_REG_USER, u"Software\\Ostravel\\Hollowmere", OS_REG_ACCESS_READ)) {
            OsRegReadString(key, u"Path", 512, path);
            OsRegCloseKey(key);
        }
        return TestNarrow(path);
    }

    std::string m_oldDataHome;
    bool m_dataHomeSet = false;
};

TEST_F(DnSplashTest, CurrentProgramFetchesTheStartupFilesAndStartsTheGame) {
    Start(DN_OWN_PROGRAM_FILE_ID);
    ASSERT_TRUE(DownloadStartWithSplash(false, false, false, false));
    EXPECT_TRUE(ExeFileExists(m_harness.primary, DN_TEST_MANIFEST_FILE_ID, 0));
    EXPECT_EQ(s_shown.opened, 1u);
    ASSERT_GT(s_shown.shows, 0u);
    ASSERT_EQ(s_shown.width, 1280u);
    // The bar is full of its golden fill, and the background shows beside it.
    const uint32_t fill = DnArtBarFill()->argb[15 * 1165 + 40];
    for (int shift = 0; shift < 24; shift += 8)
        EXPECT_NEAR(int((Pixel(100, 730) >> shift) & 0xFF), int((fill >> shift) & 0xFF), 4) << shift;
    EXPECT_NE(Pixel(1240, 730), Pixel(100, 730));
    EXPECT_EQ(s_shown.enters, 0u);
    // The splash stays until the game starts.
    EXPECT_EQ(s_shown.closed, 0u);
    DownloadCloseSplash();
    EXPECT_EQ(s_shown.closed, 1u);
}

// A full update copies the installation discs into the archive before the
// start-up files.
TEST_F(DnSplashTest, FullUpdateCopiesTheInstallationDiscsFirst) {
    TestDisc disc;
    ASSERT_TRUE(disc.Made());
    ASSERT_TRUE(disc.Describe("[CDROM]\nDisc = 1, 1\nChapter = 3\n"));
    ASSERT_TRUE(disc.Burn(1, {{0x300001, "from the disc"}}));
    OsRegKey key = OsRegCreateKey(OS_REG_USER, u"Software\\Ostravel\\Hollowmere", OS_REG_ACCESS_ALL);
    OsRegSetString(key, u"CD", TestWide(disc.Source()).c_str());
    OsRegCloseKey(key);
    Start(DN_OWN_PROGRAM_FILE_ID);
    ASSERT_TRUE(DownloadStartWithSplash(false, false, true, false));
    EXPECT_EQ(TestStoredFile(m_harness.primary, 0x300001), "from the disc");
    EXPECT_TRUE(ExeFileExists(m_harness.primary, DN_TEST_MANIFEST_FILE_ID, 0));
    // Without the full flag the discs are left alone.
    DownloadCloseSplash();
    ASSERT_TRUE(ExeFileDelete(m_harness.primary, 0x300001));
    ASSERT_TRUE(DownloadStartWithSplash(false, false, false, false));
    EXPECT_EQ(TestStoredFile(m_harness.primary, 0x300001), "<missing>");
}

TEST_F(DnSplashTest, ImageRunEndsAfterTheStartupFiles) {
    Start(DN_OWN_PROGRAM_FILE_ID);
    EXPECT_FALSE(DownloadStartWithSplash(false, true, false, false));
    EXPECT_TRUE(ExeFileExists(m_harness.primary, DN_TEST_MANIFEST_FILE_ID, 0));
}

TEST_F(DnSplashTest, NoFileServerShowsTheConnectFailure) {
    Start(DN_OWN_PROGRAM_FILE_ID, false);
    EXPECT_FALSE(DownloadStartWithSplash(false, false, false, false));
    EXPECT_EQ(s_shown.enters, 1u);
    EXPECT_EQ(Pixel(61, 400), 0xC02040u);  // the failure panel's border
}

// A file server that takes the connection and never says a word: the wait
// ends in the connect failure instead of going on for ever.
TEST_F(DnSplashTest, SilentFileServerShowsTheConnectFailure) {
    m_server.SetDelays(3600 * 1000, 0);
    DnSplashSetNoAnswerLimitForTest(300);
    Start(DN_OWN_PROGRAM_FILE_ID);
    EXPECT_FALSE(DownloadStartWithSplash(false, false, false, false));
    EXPECT_EQ(s_shown.enters, 1u);
    EXPECT_EQ(Pixel(61, 400), 0xC02040u);  // the failure panel's border
}

// A quit request (a signal, the session ending) ends every wait of the step.
TEST_F(DnSplashTest, QuitRequestEndsTheWait) {
    m_server.SetDelays(3600 * 1000, 0);
    static unsigned s_checks;
    s_checks = 0;
    DnSplashSetQuitCheckForTest([] { return ++s_checks > 20; });
    Start(DN_OWN_PROGRAM_FILE_ID);
    EXPECT_FALSE(DownloadStartWithSplash(false, false, false, false));
    EXPECT_EQ(s_checks, 21u);
    EXPECT_EQ(s_shown.enters, 0u);
    EXPECT_EQ(DnSplashWindow(), nullptr);
    EXPECT_EQ(s_shown.closed, 1u);
}

TEST_F(DnSplashTest, ClosingTheSplashEndsTheRun) {
    s_shown.closeAtOnce = true;
    Start(DN_OWN_PROGRAM_FILE_ID);
    EXPECT_FALSE(DownloadStartWithSplash(false, false, false, false));
    EXPECT_EQ(s_shown.closed, 1u);
    EXPECT_EQ(DnSplashWindow(), nullptr);
}

// A check that finds this program current and every start-up file in place
// starts the game without opening a window at all.
TEST_F(DnSplashTest, ACheckThatFindsEverythingInPlaceOpensNoWindow) {
    Start(DN_OWN_PROGRAM_FILE_ID);
    ASSERT_TRUE(DownloadStartWithSplash(false, false, false, false));  // fetches the start-up files
    DownloadCloseSplash();
    const unsigned opened = s_shown.opened;
    DnSplashSetShowDelayForTest(UINT32_MAX);
    ASSERT_TRUE(DownloadStartWithSplash(false, false, false, false));
    EXPECT_EQ(s_shown.opened, opened);
    EXPECT_EQ(DnSplashWindow(), nullptr);
}

// A new program must come: the window opens however quick the check was, and
// shows the refusal.
TEST_F(DnSplashTest, RefusedProgramShowsTheFailurePanelUntilOk) {
    DnSplashSetShowDelayForTest(UINT32_MAX);
    std::vector<uint8_t> program = TestRealmSignFile("#!/bin/sh\n", 10);
    program.back() ^= 1;  // a spoiled signature
    m_server.AddFile(DN_OWN_PROGRAM_FILE_ID + 1, program.data(), uint32_t(program.size()));
    Start(DN_OWN_PROGRAM_FILE_ID + 1);
    EXPECT_FALSE(DownloadStartWithSplash(false, false, false, false));
    EXPECT_EQ(s_shown.enters, 1u);
    EXPECT_EQ(TestReadFile(m_folder.Path("Hm")), DN_TEST_OLD_PROGRAM);
    EXPECT_EQ(s_shown.closed, 1u);
    // The failure panel's border.
    EXPECT_EQ(Pixel(61, 400), 0xC02040u);
}

// A screen smaller than the large window takes it at half the size.
TEST_F(DnSplashTest, SmallScreenHalvesTheWindow) {
    s_shown.screenWidth = 1024;
    s_shown.screenHeight = 768;
    Start(DN_OWN_PROGRAM_FILE_ID);
    ASSERT_TRUE(DownloadStartWithSplash(false, false, false, false));
    EXPECT_EQ(s_shown.openedWidth, 640u);
    EXPECT_EQ(s_shown.width, 640u);
    ASSERT_EQ(DnSplashWindow()->PixelHeight(), 400u);
}

// An installation asks for the folder (the browser may change it or keep
// it), installs this program there and ends the run for the installed copy.
void DnSplashTest::RunInstall(bool browserChooses) {
    UseTestDataHome();
    s_installer = {};
    s_installer.browserChooses = browserChooses;
    s_installer.chosen = m_folder.Path("Games/Hollowmere");
    DnSetTestPresenter(&kInstallFake);
    DnSplashSetFolderBrowser(FakeBrowse);
    Start(DN_OWN_PROGRAM_FILE_ID);
    EXPECT_FALSE(DownloadStartWithSplash(true, false, false, false));
    EXPECT_EQ(s_shown.openedWidth, 512u);
    EXPECT_EQ(s_installer.browsed, 1u);
    EXPECT_EQ(s_installer.failures, 0u);
    const std::string folder = browserChooses ? s_installer.chosen : m_folder.Path("data/Hollowmere");
    EXPECT_EQ(TestReadFile(folder + "/Hm"), DN_TEST_OLD_PROGRAM);
    EXPECT_EQ(RegistryPath(), folder + "/Hm");
    EXPECT_NE(
        TestReadFile(m_folder.Path("data/applications/ostravel-hollowmere.desktop")).find(folder + "/Hm"),
        std::string::npos);
}

TEST_F(DnSplashTest, InstallIntoTheFolderTheBrowserChose) {
    RunInstall(true);
}

TEST_F(DnSplashTest, InstallKeepsTheDefaultFolderWhenTheBrowserIsCancelled) {
    RunInstall(false);
}

// No file server: the connect failure, answered with OK, ends the run.
TEST_F(DnSplashTest, InstallWithoutFileServerShowsTheConnectFailure) {
    UseTestDataHome();
    s_installer = {};
    DnSetTestPresenter(&kInstallFake);
    Start(DN_OWN_PROGRAM_FILE_ID, false);
    EXPECT_FALSE(DownloadStartWithSplash(true, false, false, false));
    EXPECT_EQ(s_installer.failures, 1u);
    EXPECT_EQ(TestReadFile(m_folder.Path("data/Hollowmere/Hm")), "");
}

}  // namespace
