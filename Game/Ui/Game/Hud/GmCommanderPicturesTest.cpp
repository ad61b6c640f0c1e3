// The hero and pet commanders drawn by the OpenGL ES device off screen
// (Mesa's software rasteriser) at the smallest and the largest UI size, from
// the kit's art and English texts with the doll's stand-in figure: a hero in
// the guard mode with a locked target, and a pet in the aggressive mode.
// Each size is compared with its reference:
// Game/Ui/Game/Hud/TestData/Commanders{Small,Large}.png.
//
// To renew the references after an intended change of the look: run the
// test with HM_COMMANDER_PICTURES_DUMP=/tmp, then
// convert /tmp/CommandersSmall.ppm PNG24:Game/Ui/Game/Hud/TestData/CommandersSmall.png
// convert /tmp/CommandersLarge.ppm PNG24:Game/Ui/Game/Hud/TestData/CommandersLarge.png
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Engine/Model/MdlInstTestUtil.h"
#include "Engine/Model/MdlMaterialSet.h"
#include "Engine/Model/MdlTestUtil.h"
#include "Game/Char/CharHero.h"
#include "Game/Ui/Game/GmCompanionTestUtil.h"
#include "Game/Ui/Game/GmDoll.h"
#include "Game/Ui/Game/GmItemTestUtil.h"
#include "Game/Ui/Game/Hud/GmAgentCommander.h"
#include "Game/Ui/Game/Hud/GmCombatWorld.h"
#include "Game/Ui/Game/Hud/GmCommanderWorld.h"
#include "Game/Ui/Game/Hud/GmPetCommander.h"
#include "Game/Ui/UiGlTestUtil.h"
#include "Game/Ui/UiKitTestUtil.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Draws a hero and a pet commander window from made-up records into an off-screen picture and
// compares it with a stored one. SetUp starts the device, loads art and the doll's figure, fills
// two static records and swaps both worlds' function tables for lambdas over them. The test body
// then sets the UI size, builds the windows, steps frames and captures the pixels. TearDown puts
// the default worlds back, so nothing set here reaches the next test.
constexpr uint32_t kWidth = 640;
constexpr uint32_t kHeight = 400;
constexpr uint32_t kClear = 0xFF203040;
constexpr uint32_t kHero = 21, kPet = 50, kFoe = 40;

// Static because the worlds hold plain function pointers: the lambdas in SetUp cannot capture the
// fixture and can only reach static data.
CharHeroActive s_hero{};
CharPet s_pet{};

struct Size {
    // Handed to FrameSetUiSize before any window exists.
    int32_t uiSize;
    // Serves both as the suffix of the test's name and as that of the picture, so "Small" leads to
    // CommandersSmall.png.
    const char* name;
};

class GmCommanderPicturesTest : public GrRecordTest, public ::testing::WithParamInterface<Size> {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        m_device = UiGlTestStartFrames(kWidth, kHeight);
        ASSERT_TRUE(m_device) << "no OpenGL ES 3 device on the surfaceless EGL display";
        const ContentModel figure = TestModelFixture("doll_figure");
        const std::map<uint32_t, std::vector<uint8_t>> extra = {{figure.fileId, TestModelBytes(figure)}};
        UiTestLoadKitArtAndForms(m_folder, &m_archive, {}, {}, &extra);
        // A fatal assertion inside the loader only leaves the loader; asking here stops SetUp as
        // well, and the test body is then skipped.
        ASSERT_FALSE(HasFatalFailure());
        UiTestRegisterGameFontHeights();
        m_figurePath = MdlTestIdPath(figure.fileId);
        ModelAddMtlReadyRef(true);
        GmDollStandInSetModelFile(m_figurePath.c_str());
        m_items = std::make_unique<GmFakeItemWorld>();
        m_companions = std::make_unique<GmCompanionFakes>();

        // Both sizes share these records, so each run starts by clearing them instead of
        // inheriting fields from the run before.
        s_hero = {};
        s_hero.hero = 5;
        s_hero.agent = kHero;
        s_hero.aiMode = 1;
        s_hero.target = kFoe;
        s_pet = {};
        s_pet.agent = kPet;
        s_pet.name = u"Pip";
        s_pet.aiMode = 0;
        // Each member is replaced below, so the windows' requests end in empty functions and their
        // lookups in the two records, without a client.
        GmCommanderWorld w = GmCommanderDefaultWorld();
        w.heroOf = [](uint32_t agent) -> const CharHeroActive* { return agent == kHero ? &s_hero : nullptr; };
        w.petOf = [](uint32_t agent) -> const CharPet* { return agent == kPet ? &s_pet : nullptr; };
        w.mapKind = [] { return 1u; };
        w.agentName = [](uint32_t) -> TextCodedString { return TextEncodeId(704); };
        w.itemName = [](uint32_t) -> TextCodedString { return nullptr; };
        w.heroNumber = [](uint32_t) { return 0u; };
        w.setAiMode = [](uint32_t, uint32_t) {};
        w.lockTarget = [](uint32_t, uint32_t) {};
        w.heroDropBundle = [](uint32_t) {};
        GmCommanderSetWorld(&w);
        // Only four members are replaced here; the rest keep the default world's answers.
        GmCombatWorld c = GmCombatDefaultWorld();
        c.agentIsValid = [](uint32_t agent) { return agent == kHero || agent == kPet || agent == kFoe; };
        c.agentIsCharacter = [](uint32_t) { return true; };
        // With kFoe valid, a character and of allegiance 3, GmCommanderTargetAttackable passes on
        // true, 219 and 3 for it; the hero and the pet answer 1.
        c.allegiance = [](uint32_t agent) { return agent == kFoe ? 3u : 1u; };
        c.target = [] { return kFoe; };
        GmCombatSetWorld(&c);
    }
    void TearDown() override {
        // Null restores the defaults, which ends the use of this fixture's lambdas.
        GmCombatSetWorld(nullptr);
        GmCommanderSetWorld(nullptr);
        GmDollStandInSetModelFile(nullptr);
        ModelAddMtlReadyRef(false);
        UiGlTestStopFrames();
        FrameFormClearAll();
        m_companions.reset();
        m_items.reset();
        m_archive.reset();
        GrRecordTest::TearDown();
    }
    HGrDevice m_device = nullptr;
    std::u16string m_figurePath;
    TestTempFolder m_folder{"hm-commander-pictures"};
    std::unique_ptr<TestDefaultArchiveFile> m_archive;
    std::unique_ptr<GmFakeItemWorld> m_items;
    std::unique_ptr<GmCompanionFakes> m_companions;
};

TEST_P(GmCommanderPicturesTest, HeroAndPetCommandersMatchTheirReference) {
    // Lives to the end of the test, so the texts stay loaded while the windows decode and draw
    // them.
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    FrameSetUiSize(GetParam().uiSize);
    const FrameId root = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 1, nullptr, 0, nullptr);
    const MathVec2 screen = FrameGetScreenSize();
    // Leaves 8 units free on both sides, up to a width of 260: a screen 200 wide gives 184, one of
    // 276 or more gives 260.
    const float width = std::min(screen.x - 16, 260.0f);

    const FrameId hero = FrameCreate(root, 0, 2, GmAgentCommanderProc, 0, nullptr);
    FrameSetRect(hero, {8, 8}, {width, 80});
    GmAgentCommanderSetAgent(hero, kHero);
    const FrameId pet = GmPetCommanderOpen(root, 0, 3, kPet);
    ASSERT_TRUE(pet);
    // The top is 96: the hero window starts at 8, is 80 high, and a gap of 8 follows.
    FrameSetRect(pet, {8, 8 + 80 + 8}, {width, 60});

    // Frames are stepped before the capture because the texts decode over several frames; a
    // picture taken at once could lack them.
    UiGlTestStepWhileTextDecodes(m_device, 16, 40, kClear);
    const std::vector<uint32_t> pixels = UiGlTestCapture(m_device, kWidth, kHeight);
    const std::string name = std::string("Commanders") + GetParam().name;
    // Comes before the comparison, so a picture that does not match is still written out when
    // asked for.
    ImgTestDumpWhenAsked("HM_COMMANDER_PICTURES_DUMP", name, kWidth, kHeight, pixels.data());
    // EXPECT and not ASSERT, so the root frame below is destroyed after a mismatch too.
    EXPECT_TRUE(ImgTestMatchesReference("Game/Ui/Game/Hud/TestData/" + name + ".png", kWidth, kHeight, pixels));
    FrameDestroy(root);
}

INSTANTIATE_TEST_SUITE_P(UiSizes, GmCommanderPicturesTest, ::testing::Values(Size{-1, "Small"}, Size{4, "Large"}),
                         [](const ::testing::TestParamInfo<Size>& p) { return std::string(p.param.name); });

}  // namespace
