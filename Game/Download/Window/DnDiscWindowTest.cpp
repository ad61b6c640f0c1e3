// The installation from discs in its window, shown through a presenter that
// plays the player: he swaps the discs when asked and presses "OK".
#include "Game/Download/Window/DnDiscWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Os/Reg.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Game/Download/DnArchive.h"
#include "Game/Download/DnDiscTestUtil.h"
#include "Game/Download/Window/DnPresenterTestUtil.h"

namespace {

// Installs from a disc folder into a data archive, both in temporary folders, with a scripted
// presenter in the player's place. A test sets s_player, writes a disc description and its files,
// and calls DnArchiveInstallFromDisc; the poll function of kPlayer then looks for an "OK" button
// and swaps discs, clicks it or closes the window as s_player says. The results are read back from
// the counters in s_player, the main archive and the registry. The "CD" folder has to be in the
// registry before the call, or the installation returns without opening a window.
constexpr char16_t kKey[] = u"Software\\Ostravel\\Hollowmere";

struct Player {
    // waits counts the polls spent on a request that is left unanswered in insertOnly mode.
    unsigned opened = 0, closed = 0, oks = 0, waits = 0;
    bool closeWindow = false;           // closes the window instead of answering
    bool insertOnly = false;            // swaps the disc when asked and never presses its "OK"
    std::function<void()> onOk;         // runs before "OK" is pressed
    std::u16string lastText;            // the text above the "OK" last pressed
};
Player s_player;

const DnPresenter kPlayer = {
    [](const char*, uint32_t, uint32_t) {
        ++s_player.opened;
        return true;
    },
    [](const std::vector<uint8_t>&, uint32_t, uint32_t) {},
    [](std::vector<DnInput>* input, uint32_t) {
        // Holds the last text control met before the button, so it relies on the layouts listing
        // their message ahead of "OK".
        std::u16string text;
        for (const DnControl& c : DnDiscWindow()->Controls()) {
            if (c.kind == DN_TEXT)
                text = c.text;
            // While the copy runs there is no such button, so the poll passes without input.
            if (c.id != DN_DISC_OK || c.kind != DN_BUTTON)
                continue;
            // Answering false from the poll tells the window that it was closed.
            if (s_player.closeWindow)
                return false;
            s_player.lastText = text;
            if (s_player.onOk)
                s_player.onOk();
            if (s_player.insertOnly && text.find(u"Please insert") == 0) {
                // Cleared so that later polls of the same request do not swap the disc again.
                s_player.onOk = nullptr;  // inserted once
                // A request that never notices the disc: the player gives up.
                return ++s_player.waits < 3000;
            }
            ++s_player.oks;
            // The middle of the button: for {350, 308, 484, 332} that is (417, 320).
            const int32_t x = (c.rect.left + c.rect.right) / 2, y = (c.rect.top + c.rect.bottom) / 2;
            // The command fires on release over the pressed button, so a click takes both inputs.
            input->push_back({DN_INPUT_MOUSE_DOWN, 0, false, x, y});
            input->push_back({DN_INPUT_MOUSE_UP, 0, false, x, y});
        }
        return true;
    },
    [] { ++s_player.closed; },
    nullptr,
};

class DnDiscWindowTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_home.Made());
        ASSERT_TRUE(m_disc.Made());
        // The player is global; without the reset, counters and hooks of the previous test would
        // carry over.
        s_player = {};
        DnSetTestPresenter(&kPlayer);
        // Points the registry at files in the temporary folder, so that the "CD" and "Chapter"
        // values stay out of the real settings.
        OsRegSetHiveFiles(TestWide(m_home.Path("machine.ini")).c_str(), TestWide(m_home.Path("user.ini")).c_str());
        DnArchiveSetFolder(TestWide(m_home.Path() + "/").c_str());
        ASSERT_TRUE(DnArchiveOpenAll(true));
    }
    void TearDown() override {
        // The archive is reference counted, so it is released until no reference is left, however
        // the test ended.
        while (DnArchiveGetRefCount())
            DnArchiveRelease();
        DnSetTestPresenter(nullptr);
        OsRegSetHiveFiles(nullptr, nullptr);
    }
    void NameTheDisc() {
        OsRegKey key = OsRegCreateKey(OS_REG_USER, kKey, OS_REG_ACCESS_ALL);
        OsRegSetString(key, u"CD", TestWide(m_disc.Source()).c_str());
        OsRegCloseKey(key);
    }
    std::string Installed(uint32_t id) { return TestStoredFile(FileGetStore(DnArchiveGetMain()), id); }
    // 0xFFFFFFFF stands for a missing key or value, which keeps "nothing recorded" apart from a
    // recorded chapter 0.
    static uint32_t Chapter() {
        uint32_t chapter = 0;
        OsRegKey key = OsRegOpenKey(OS_REG_USER, kKey, OS_REG_ACCESS_READ);
        const unsigned found = key ? OsRegReadDword(key, u"Chapter", &chapter) : 0;
        OsRegCloseKey(key);
        return found ? chapter : 0xFFFFFFFF;
    }

    TestTempFolder m_home{"hm-disc-install"};
    TestDisc m_disc;
};

TEST_F(DnDiscWindowTest, WithoutADiscFolderNothingHappens) {
    EXPECT_TRUE(DnArchiveInstallFromDisc());
    // An empty source folder returns true before the window is made, so the presenter is never
    // opened.
    EXPECT_EQ(s_player.opened, 0u);
    EXPECT_EQ(Chapter(), 0xFFFFFFFFu);
}

TEST_F(DnDiscWindowTest, TwoDiscsAreCopiedWithTheSecondAskedForInTheWindow) {
    NameTheDisc();
    ASSERT_TRUE(m_disc.Describe("[CDROM]\nBytes = 1000, 3000\nDisc = 1, 2\nChapter = 4\n"));
    ASSERT_TRUE(m_disc.Burn(1, {{20, "first disc"}}));
    // Runs just before the click, so the second disc is already in the drive when the request is
    // answered.
    s_player.onOk = [this] {
        ASSERT_TRUE(m_disc.Describe("[CDROM]\nBytes = 2000, 3000\nDisc = 2, 2\nChapter = 4\n"));
        ASSERT_TRUE(m_disc.Burn(2, {{21, "second disc"}}));
    };
    EXPECT_TRUE(DnArchiveInstallFromDisc());
    // Disc 1 is in the drive from the start and needs no request; the one "OK" is for disc 2.
    EXPECT_EQ(s_player.oks, 1u);
    EXPECT_EQ(s_player.lastText, u"Please insert disc 2.");
    EXPECT_EQ(Installed(20), "first disc");
    EXPECT_EQ(Installed(21), "second disc");
    EXPECT_EQ(Chapter(), 4u);
    EXPECT_EQ(s_player.opened, 1u);
    EXPECT_EQ(s_player.closed, 1u);
    EXPECT_EQ(DnDiscWindow(), nullptr);
}

// There is no device-arrival message: a new description in the drive
// answers the request as the player's "OK" would.
TEST_F(DnDiscWindowTest, AnInsertedDiscAnswersTheRequest) {
    NameTheDisc();
    ASSERT_TRUE(m_disc.Describe("[CDROM]\nBytes = 1, 2\nDisc = 1, 2\n"));
    ASSERT_TRUE(m_disc.Burn(1, {{20, "first disc"}}));
    s_player.insertOnly = true;
    s_player.onOk = [this] {
        // The files go in before the description, because the changed description is what answers
        // the request.
        ASSERT_TRUE(m_disc.Burn(2, {{21, "second disc"}}));
        ASSERT_TRUE(m_disc.Describe("[CDROM]\nBytes = 1, 2\nDisc = 2, 2\n"));
    };
    EXPECT_TRUE(DnArchiveInstallFromDisc());
    // No "OK" was pressed, so only the changed description can have let the installation go on.
    EXPECT_EQ(s_player.oks, 0u);
    EXPECT_EQ(s_player.lastText, u"Please insert disc 2.");
    EXPECT_EQ(Installed(21), "second disc");
}

TEST_F(DnDiscWindowTest, ClosingTheWindowWhileAskedCancels) {
    NameTheDisc();
    // No disc is described here, so there is nothing to copy, and the player closes the window at
    // the first "OK" he is shown.
    s_player.closeWindow = true;
    EXPECT_FALSE(DnArchiveInstallFromDisc());
    EXPECT_EQ(Chapter(), 0xFFFFFFFFu);
    EXPECT_EQ(s_player.closed, 1u);
}

TEST_F(DnDiscWindowTest, AMalformedDescriptionIsShownUntilOk) {
    NameTheDisc();
    // The pair is the disc's number and the number of discs, so 7 of 2 is out of range.
    ASSERT_TRUE(m_disc.Describe("[CDROM]\nDisc = 7, 2\n"));
    EXPECT_FALSE(DnArchiveInstallFromDisc());
    // The error panel waits for its own "OK" before the installation returns false.
    EXPECT_EQ(s_player.oks, 1u);
    EXPECT_NE(s_player.lastText.find(u"CDROM.ini"), std::u16string::npos);
    EXPECT_EQ(Chapter(), 0xFFFFFFFFu);
}

}  // namespace
