// The deck builder drawn by the OpenGL ES device off screen (Mesa's
// software rasteriser) at the smallest and the largest UI size, from the
// kit's art, forms and English texts: on the left in the list view (a
// character with learned skills, one of them twice, one selected), on the
// right in the bar-row view, the party roster above each (the character
// and one hero, the character selected), each compared with its reference:
// Game/Ui/Game/TestData/DeckBuilder{Small,Large}.png.
//
// To renew the references after an intended change of the look: run the
// test with HM_DECK_BUILDER_DUMP=/tmp, then
// convert /tmp/DeckBuilderSmall.ppm PNG24:Game/Ui/Game/TestData/DeckBuilderSmall.png
// convert /tmp/DeckBuilderLarge.ppm PNG24:Game/Ui/Game/TestData/DeckBuilderLarge.png
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Game/Controls/GmCtlSkList.h"
#include "Game/Ui/Game/Controls/GmCtlSkListContext.h"
#include "Game/Ui/Game/GmCompanionTestUtil.h"
#include "Game/Ui/Game/GmDeckBuilder.h"
#include "Game/Ui/Game/GmItemTestUtil.h"
#include "Game/Ui/Game/GmSkHelpers.h"
#include "Game/Ui/UiGlTestUtil.h"
#include "Game/Ui/UiKitTestUtil.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 960;
constexpr uint32_t kHeight = 600;
constexpr uint32_t kClear = 0xFF203040;
constexpr uint32_t kPlayer = 100, kHero = 101;

// Backs the preference flag in kWorld for reading and writing alike, whatever flag number is asked
// for. Both windows share it, so the test sets it just before creating each one.
bool s_showList = true;
uint32_t s_remembered[GM_DECK_REMEMBERED] = {};
// The unlockedSkills entry returns a reference, so the empty list has to be an object that
// outlives the call.
const std::vector<uint32_t> kNoUnlocks;

// The entries are matched to the fields of GmDeckBuilderWorld by position. Several neighbours have
// the same signature, so two swapped entries would still compile. The answers ignore the agent:
// primary 1, secondary 2, and 0x1E sets bits 1 to 4, so professions 1 to 4 are unlocked.
const GmDeckBuilderWorld kWorld = {
    []() -> uint32_t { return kPlayer; },
    [](uint32_t) -> uint32_t { return 0; },
    [](uint32_t, uint32_t*) { return false; },
    [](uint32_t) -> uint32_t { return 1; },
    [](uint32_t) -> uint32_t { return 2; },
    [](uint32_t) -> uint32_t { return 0x1E; },
    [](uint32_t) { return TextEncodeId(888); },
    [] { return false; },
    [] { return false; },
    [] { return false; },
    []() -> uint32_t { return 0; },
    [] {
        // Skills 10 to 14 are also what the hotkeySkill entry below gives for hotkeys 0 to 4 (10 +
        // hotkey). Hotkeys 5 to 7 give 0, so the bar-row view has five filled rows and three empty
        // ones.
        return std::vector<std::pair<uint32_t, uint32_t>>{{10, 1}, {11, 2}, {12, 1}, {13, 1}, {14, 1}};
    },
    []() -> const std::vector<uint32_t>& { return kNoUnlocks; },
    [](uint32_t, uint32_t hotkey) -> uint32_t { return hotkey < 5 ? 10 + hotkey : 0; },
    [](uint32_t) { return s_showList; },
    [](uint32_t, bool on) { s_showList = on; },
    [](uint32_t, uint32_t) {},
    []() -> uint32_t* { return s_remembered; },
};

struct Size {
    int32_t uiSize;
    // Ends both the test's name and the picture's: "Small" leads to DeckBuilderSmall.png. It must
    // be unique and made of characters googletest accepts in a test name.
    const char* name;
};

class GmDeckBuilderPictureTest : public GrRecordTest, public ::testing::WithParamInterface<Size> {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        m_device = UiGlTestStartFrames(kWidth, kHeight);
        ASSERT_TRUE(m_device) << "no OpenGL ES 3 device on the surfaceless EGL display";
        UiTestLoadKitArtAndForms(m_folder, &m_archive);
        // A fatal assertion inside the loader returns only from the loader, so its failure has to
        // be checked here to stop the set-up.
        ASSERT_FALSE(HasFatalFailure());
        UiTestRegisterGameFontHeights();
        GmDeckBuilderSetWorld(&kWorld);
        SkillListContextClear();  // every group as it starts
        // Starts from the default world and replaces two entries. GmSkWorldSet is given the
        // member's address, so TearDown has to unset it before the fixture is destroyed.
        m_world = GmSkWorldDefault();
        m_world.prefValue = [](uint32_t pref) -> uint32_t { return pref == 18 ? 2 : 0; };
        m_world.controlledAgent = []() -> uint32_t { return 0; };
        GmSkWorldSet(&m_world);
        m_items = std::make_unique<GmFakeItemWorld>();
        m_companions = std::make_unique<GmCompanionFakes>();
        m_companions->playerAgent = kPlayer;
        m_companions->heroes = {{kHero, m_companions->playerId}};
    }
    // The frames stop first, while the worlds and fakes they were created with are still in place.
    // This also runs after a failed SetUp, when resetting the still empty pointers does nothing.
    void TearDown() override {
        UiGlTestStopFrames();
        FrameFormClearAll();
        m_companions.reset();
        m_items.reset();
        GmSkWorldSet(nullptr);
        GmDeckBuilderSetWorld(nullptr);
        m_archive.reset();
        GrRecordTest::TearDown();
    }
    HGrDevice m_device = nullptr;
    GmSkWorld m_world{};
    TestTempFolder m_folder{"hm-deck-builder"};
    std::unique_ptr<TestDefaultArchiveFile> m_archive;
    std::vector<uint32_t> m_pixels;
    std::unique_ptr<GmFakeItemWorld> m_items;
    std::unique_ptr<GmCompanionFakes> m_companions;
};

TEST_P(GmDeckBuilderPictureTest, ListAndBarRowViewsMatchTheirReference) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    FrameSetUiSize(GetParam().uiSize);
    const FrameId root = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 1, nullptr, 0, nullptr);
    const MathVec2 screen = FrameGetScreenSize();

    s_showList = true;
    const FrameId list = FrameCreate(root, 0, 2, GmDeckBuilderProc, 0, nullptr);
    // Each window takes half the screen less 16, which leaves a margin of 8 around it: at a width
    // of 960 they span 8 to 472 and 488 to 952.
    FrameSetRect(list, {8, 8}, {screen.x * 0.5f - 16, screen.y - 16});
    const FrameId skills = FrameGetChild(FrameGetChild(list, GM_DECK_CODE_SKILLS), GM_DECK_PANEL_CODE_LIST);
    // The skill id itself travels in the pointer argument; 12 is one of the learned skills above.
    FrameSend(skills, GM_CTL_SKILL_LIST_MSG_SELECT, reinterpret_cast<void*>(uintptr_t(12)), nullptr);

    // The list window already exists, and the picture relies on it keeping its view after the
    // shared flag changes.
    s_showList = false;
    const FrameId rows = FrameCreate(root, 0, 3, GmDeckBuilderProc, 0, nullptr);
    FrameSetRect(rows, {screen.x * 0.5f + 8, 8}, {screen.x * 0.5f - 16, screen.y - 16});

    UiGlTestStepWhileTextDecodes(m_device, 16, 40, kClear);
    m_pixels = UiGlTestCapture(m_device, kWidth, kHeight);
    const std::string name = std::string("DeckBuilder") + GetParam().name;
    // Dumped before the comparison, so a picture that doesn't match can still be looked at or
    // become the new reference.
    ImgTestDumpWhenAsked("HM_DECK_BUILDER_DUMP", name, kWidth, kHeight, m_pixels.data());
    EXPECT_TRUE(ImgTestMatchesReference("Game/Ui/Game/TestData/" + name + ".png", kWidth, kHeight, m_pixels));
    FrameDestroy(root);
}

INSTANTIATE_TEST_SUITE_P(UiSizes, GmDeckBuilderPictureTest,
                         ::testing::Values(Size{-1, "Small"}, Size{4, "Large"}),
                         [](const ::testing::TestParamInfo<Size>& p) { return std::string(p.param.name); });

}  // namespace
