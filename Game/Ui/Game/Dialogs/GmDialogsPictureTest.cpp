// The small dialogs drawn off screen (Mesa's software rasteriser) at the
// smallest and the largest UI size with the content kit's art, forms and
// English texts, compared with their references: the vote window beside the
// party's question box, and the select mission window beside the help guide
// with its groups.
//
// To renew the references after an intended change of the look: run the
// test with HM_DIALOG_PICTURES_DUMP=/tmp, then for each picture
// convert /tmp/<name>.ppm PNG24:Game/Ui/Game/Dialogs/TestData/<name>.png
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Services/Url.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Engine/Text/Text.h"
#include "Engine/Text/TextTestUtil.h"
#include "Game/Pref/PrInt.h"
#include "Game/Ui/Game/Controls/GmCtlCreditsList.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Game/Dialogs/GmPartyContext.h"
#include "Game/Ui/Game/Dialogs/GmSelectMission.h"
#include "Game/Ui/Game/Dialogs/GmVote.h"
#include "Game/Ui/Game/Help/GmHelpGuide.h"
#include "Game/Ui/Game/Help/GmHelpGuideContext.h"
#include "Game/Ui/UiGalleryTestUtil.h"
#include "Game/Ui/UiKitTestUtil.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

// Draws sets of dialogs off screen and compares the pixels with stored pictures. Each Shot picks a
// window set and a UI size; the fixture loads art, forms, preferences and a made-up help guide
// world, the test places the windows, and DrawSettled repeats drawing until the texts are decoded.
// The preferences, the guide's world, the forms and the UI size are shared by the whole process,
// so TearDown puts them back. The enumerators also index the name table in ShotName and must keep
// its order.
enum : uint32_t {
    kVoteQuestion,       // the vote window and the party's question
    kSelectMissionHelp,  // the select mission window and the help guide
    kCredits,            // the browsable credits list
};
// One test parameter. The sizes used below are -1 for the small picture and 4 for the large one.
struct Shot {
    uint32_t windows;
    int32_t uiSize;
};

// Gives both the test's name and its picture's file name: {kSelectMissionHelp, 4} becomes
// SelectMissionHelpLarge, and a negative size gives the ending Small.
std::string ShotName(const Shot& s) {
    static const char* const kNames[] = {"VoteQuestion", "SelectMissionHelp", "Credits"};
    return std::string(kNames[s.windows]) + (s.uiSize < 0 ? "Small" : "Large");
}

class GmDialogsPictureTest : public UiGalleryDrawTest, public ::testing::WithParamInterface<Shot> {
protected:
    void SetUp() override {
        UiGalleryDrawTest::SetUp();
        // The vote window's picture is one of the message dialog icons.
        UiTestLoadKitArtAndForms(m_folder, &m_archive, {}, {GM_VOTE_ART});
        // A fatal assertion in a helper returns only from that helper, so the set-up has to ask
        // for it and stop by itself.
        if (HasFatalFailure())
            return;
        PrefResetForTest();
        PrefLoad();
        UrlSetLanguage(0);
        // Static, so that the pointer given to HelpGuideSetWorld stays valid until TearDown clears
        // it. The answers are constants, which keeps the guide's groups the same on every run.
        static const HelpGuideWorld world = {
            [] { return std::vector<HelpGuideQuest>{}; },
            [](uint32_t* mapId, uint32_t* missionMap) {
                *mapId = 12;
                *missionMap = 1;
                return true;
            },
            [] {
                return std::vector<std::u16string>{u"Lanternwrights", u"Moss Wardens"};
            },
            [](uint32_t* primary, uint32_t* secondary) {
                *primary = 2;
                *secondary = 5;
                return true;
            },
            [](uint32_t skills[8]) {
                // The first three slots get 100, 101 and 102; the other five stay 0.
                for (uint32_t i = 0; i < 8; ++i)
                    skills[i] = i < 3 ? 100 + i : 0;
            },
        };
        HelpGuideSetWorld(&world);
        HelpGuideContextCreate();
        HelpGuideAddRecentMap(15, 0);
        HelpGuideAddRecentMap(12, 1);
        // 101 is also among the world's eight skills above, while 230 and 231 are not, so the
        // recent skills overlap them only in part.
        for (uint32_t skill : {101u, 230u, 231u})
            HelpGuideAddRecentSkill(skill);
    }
    // The frames go first, while the guide's context and world still exist; the archive with the
    // art is released last, after the base class has torn down.
    void TearDown() override {
        for (FrameId frame : m_frames) {
            if (FrameIsValid(frame))
                FrameDestroy(frame);
        }
        HelpGuideContextDestroy();
        HelpGuideSetWorld(nullptr);
        FrameSetUiSize(0);
        FrameFormClearAll();
        PrefResetForTest();
        UiGalleryDrawTest::TearDown();
        m_archive.reset();
    }
    // A window under the root at (x, y) from the bottom left, in parts of the
    // screen.
    FrameId Place(FrameProc proc, uintptr_t param, float x, float y, float w, float h, uint32_t styles = 0) {
        const MathVec2 screen = FrameGetScreenSize();
        // Child codes count up from 200 with the frames placed so far, so two windows under the
        // root get 200 and 201 and do not clash.
        const FrameId frame =
            FrameCreate(FrameGetRoot(), styles, 200 + uint32_t(m_frames.size()), proc, param, nullptr);
        // Position first, then size: on a screen 1000 wide, x 0.52 and w 0.46 give a window that
        // starts at 520 and is 460 wide.
        FrameSetRect(frame, {x * screen.x, y * screen.y}, {w * screen.x, h * screen.y});
        m_frames.push_back(frame);
        return frame;
    }
    // Drawing can ask for texts that are decoded later, and a decoded text can change the layout
    // and so ask for more. Hence 20 rounds of drawing and pumping, all under one deadline of ten
    // seconds, and a last draw with all texts present.
    void DrawSettled() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int i = 0; i < 20; ++i) {
            Draw();
            while (FrameTextPendingDecodes() && std::chrono::steady_clock::now() < deadline) {
                TextPump(16);
                std::this_thread::yield();
            }
        }
        // Fails when the deadline passed with texts still waiting.
        ASSERT_EQ(FrameTextPendingDecodes(), 0u);
        Draw();
    }

    TestTempFolder m_folder{"hm-dialogs-picture"};
    std::unique_ptr<TestDefaultArchiveFile> m_archive;
    std::vector<FrameId> m_frames;
};

TEST_P(GmDialogsPictureTest, WindowsMatchTheirReferencePicture) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    FrameSetUiSize(GetParam().uiSize);
    GmSelectMissionChoices choices;
    const std::u16string header = TextEncodeId(836), accept = TextEncodeId(31436), cancel = TextEncodeId(24);
    if (GetParam().windows == kCredits) {
        const FrameId credits = Place(GmCtlCreditsListProc, 0, 0.25f, 0.05f, 0.5f, 0.9f, GM_CREDITS_STYLE_BROWSE);
        FrameSend(credits, GM_CREDITS_MSG_SHOW_CATEGORY, reinterpret_cast<void*>(uintptr_t(3)), nullptr);
    } else if (GetParam().windows == kSelectMissionHelp) {
        choices.missions = {12, 15, 20};
        choices.foeOptions = {{1, 837, 839}, {2, 838, 840}};
        Place(GmSelectMissionProc, reinterpret_cast<uintptr_t>(&choices), 0.02f, 0.02f, 0.46f, 0.96f);
        // The first window ends at 0.02 + 0.46 = 0.48 of the width and this one starts at 0.52, so
        // they do not overlap.
        Place(HelpGuideProc, 0, 0.52f, 0.02f, 0.46f, 0.96f);
    } else {
        PrefSetValue(PREF_VALUE_VOTE, 3);
        GmVoteCreate vote = {0, u"Orrin Vale"};
        Place(GmVoteProc, reinterpret_cast<uintptr_t>(&vote), 0.02f, 0.1f, 0.56f, 0.88f);
        GmPartyContextOptions options = {header.c_str(), accept.c_str(), cancel.c_str(), {1, 2, 3}};
        Place(GmPartyContextProc, reinterpret_cast<uintptr_t>(&options), 0.62f, 0.6f, 0.34f, 0.3f);
    }
    DrawSettled();
    const std::string name = ShotName(GetParam());
    // Dumped before the comparison, so a picture that does not match can still be looked at.
    ImgTestDumpWhenAsked("HM_DIALOG_PICTURES_DUMP", name, UI_GALLERY_WIDTH, UI_GALLERY_HEIGHT,
                         m_pixels.data());
    EXPECT_TRUE(ImgTestMatchesReference("Game/Ui/Game/Dialogs/TestData/" + name + ".png", UI_GALLERY_WIDTH,
                                        UI_GALLERY_HEIGHT, m_pixels));
}

// Three window sets at two sizes make six tests. The name generator is ShotName, so a failing test
// names its reference picture.
INSTANTIATE_TEST_SUITE_P(Shots, GmDialogsPictureTest,
                         ::testing::Values(Shot{kVoteQuestion, -1}, Shot{kVoteQuestion, 4}, Shot{kSelectMissionHelp, -1},
                                           Shot{kSelectMissionHelp, 4}, Shot{kCredits, -1}, Shot{kCredits, 4}),
                         [](const ::testing::TestParamInfo<Shot>& p) { return ShotName(p.param); });

}  // namespace
