// The observer browser and the tournament window drawn off screen (Mesa's
// software rasteriser) with the content kit's art, forms and English texts,
// compared with their references: the browser with three categories and the
// card of its selected game, and the parties view of a running tournament
// with two matches and an unpaired party.
//
// To renew the references after an intended change of the look: run the
// test with HM_COMPETITIVE_PICTURES_DUMP=/tmp, then for each picture
// convert /tmp/<name>.ppm PNG24:Game/Ui/Game/Observe/TestData/<name>.png
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Engine/Text/Text.h"
#include "Game/Pref/PrInt.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Game/AutoTourn/AtnMain.h"
#include "Game/Ui/Game/AutoTourn/AtnRules.h"
#include "Game/Ui/Game/AutoTourn/AtnWorldTestUtil.h"
#include "Game/Ui/Game/Observe/ObGameRules.h"
#include "Game/Ui/Game/Observe/ObGameSelect.h"
#include "Game/Ui/Game/Observe/ObPicker.h"
#include "Game/Ui/Game/Observe/ObWorldTestUtil.h"
#include "Game/Ui/UiGalleryTestUtil.h"
#include "Game/Ui/UiKitTestUtil.h"
#include "Game/Ui/UiTextTestUtil.h"

namespace {

// Each case fills a test world, places one window on an off-screen gallery, draws until the texts
// have settled and compares the pixels with a stored picture. The parameter picks the case: 0 is
// the observer browser, 1 the tournament's parties. SetUp loads art and forms first and installs
// both worlds before it creates the tournament context. TearDown destroys the placed frames before
// it removes the context and worlds behind them.
class ObAtnPicturesTest : public UiGalleryDrawTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        UiGalleryDrawTest::SetUp();
        UiTestLoadKitArtAndForms(m_folder, &m_archive);
        // A fatal assertion inside the loader only leaves the loader, so the failure has to be
        // checked here to stop SetUp. GoogleTest still calls TearDown afterwards.
        if (HasFatalFailure())
            return;
        PrefResetForTest();
        PrefLoad();
        // The categories' session state, the picker and the preferences are not members of the
        // fixture. They are reset so that an earlier test cannot change what the picture shows.
        ObCategoryResetSession();
        ObPickerReset(ObPickerGet());
        ObTestWorldInstall();
        AtnTestWorldInstall();
        AtnContextCreate();
    }
    void TearDown() override {
        for (FrameId frame : m_frames) {
            // A window may already have been destroyed during the test, so its id is checked
            // first.
            if (FrameIsValid(frame))
                FrameDestroy(frame);
        }
        AtnContextDestroy();
        AtnTestWorldRemove();
        ObTestWorldRemove();
        ObPickerReset(ObPickerGet());
        FrameSetUiSize(0);
        FrameFormClearAll();
        PrefResetForTest();
        UiGalleryDrawTest::TearDown();
        // The archive is released last, after the base class has taken down the drawing that uses
        // its art.
        m_archive.reset();
    }
    // Position and size are fractions of the screen. On a screen 1000 wide, x 0.2 and w 0.6 give a
    // window from 200 to 800. The child code grows with m_frames, so windows placed in one test
    // get different codes under the root.
    FrameId Place(FrameProc proc, float x, float y, float w, float h) {
        const MathVec2 screen = FrameGetScreenSize();
        const FrameId frame =
            FrameCreate(FrameGetRoot(), 0, 200 + uint32_t(m_frames.size()), proc, 0, nullptr);
        FrameSetRect(frame, {x * screen.x, y * screen.y}, {w * screen.x, h * screen.y});
        m_frames.push_back(frame);
        return frame;
    }
    void DrawSettled() {
        // The ten seconds are shared by all twenty rounds. Drawing is repeated because a draw can
        // ask for further texts, which are then decoded before the next one.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int i = 0; i < 20; ++i) {
            Draw();
            while (FrameTextPendingDecodes() && std::chrono::steady_clock::now() < deadline) {
                TextPump(16);
                std::this_thread::yield();
            }
        }
        // The last draw is made only when no text is pending, so the compared pixels hold finished
        // texts.
        ASSERT_EQ(FrameTextPendingDecodes(), 0u);
        Draw();
    }

    TestTempFolder m_folder{"hm-competitive-picture"};
    std::unique_ptr<TestDefaultArchiveFile> m_archive;
    std::vector<FrameId> m_frames;
};

TEST_P(ObAtnPicturesTest, WindowsMatchTheirReferencePicture) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    std::string name;
    if (GetParam() == 0) {
        name = "ObserveBrowser";
        ObTestWorldAddGame(11, 0, 5, 42);
        ObTestWorldAddGame(12, 1, 0, 17);
        ObTestWorldAddGame(13, 1, 0, 3, 1);
        ObTestWorldAddGame(14, 8, 0, 65);
        const FrameId window = Place(ObserveSelectProc, 0.2f, 0.05f, 0.6f, 0.9f);
        (void)window;
        // The window is created first and then told that the list has arrived, so the games reach
        // it through the broadcast.
        FrameBroadcast(UI_MSG_OBSERVE_LIST, nullptr, nullptr);
    } else {
        name = "TournamentParties";
        // The record is changed through the returned reference before any party is added and
        // before the window that shows it exists.
        MissionTournRecord& t = AtnTestWorldAddTourn(4, 300000000, 2, 2, 2);
        t.value1 = 16;
        t.value2 = 4;
        t.ticketCount = 1;
        // The fourth argument is the opponent's place in the order of adding: the parties at 0 and
        // 1 name each other, as do those at 2 and 3. That gives the matches of seeds 1 against 8
        // and 4 against 5. The last party has -1 and stays unpaired.
        AtnTestWorldAddParty(4, 1, u"Fern Lanterns", 1).seed = 1;
        AtnTestWorldAddParty(4, 1, u"Moss Wardens", 0).seed = 8;
        AtnTestWorldAddParty(4, 1, u"Reed Pipers", 3).seed = 4;
        AtnTestWorldAddParty(4, 1, u"Sedge Runners", 2).seed = 5;
        AtnTestWorldAddParty(4, 1, u"Wisp Keepers", -1, 7);
        // The sort order is a stored preference, so it is set before the window is made; the order
        // of the rows in the picture depends on it.
        PrefSetValue(PREF_VALUE_AUTO_TOURN_PARTY_SORT, 0);
        const FrameId window = Place(AutoTournProc, 0.1f, 0.05f, 0.8f, 0.9f);
        FrameSend(window, ATN_MSG_SHOW_TOURNAMENT, reinterpret_cast<void*>(uintptr_t(4)), nullptr);
    }
    DrawSettled();
    // The dump comes before the comparison, so the picture can be written even when it does not
    // match its reference.
    ImgTestDumpWhenAsked("HM_COMPETITIVE_PICTURES_DUMP", name, UI_GALLERY_WIDTH, UI_GALLERY_HEIGHT,
                         m_pixels.data());
    EXPECT_TRUE(ImgTestMatchesReference("Game/Ui/Game/Observe/TestData/" + name + ".png", UI_GALLERY_WIDTH,
                                        UI_GALLERY_HEIGHT, m_pixels));
}

INSTANTIATE_TEST_SUITE_P(Shots, ObAtnPicturesTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& p) {
                             // GoogleTest needs these names to be unique and free of punctuation.
                             // They match the picture names chosen in the test body.
                             return std::string(p.param == 0 ? "ObserveBrowser" : "TournamentParties");
                         });

}  // namespace
