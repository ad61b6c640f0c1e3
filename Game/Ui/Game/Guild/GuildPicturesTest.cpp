// The guild window drawn by the OpenGL ES device off screen (Mesa's
// software rasteriser) at the smallest and the largest UI size, from the
// kit's art and English texts, with the test realm's guild: the roster tab
// (leader, officer, members online and offline, invited member and guest),
// the status tab (the officer's message of the day and the history) and the
// alliance tab (the own guild alone, with an incoming alliance invitation).
// Each is compared with its reference:
// Game/Ui/Game/Guild/TestData/Guild{Roster,Status,Alliance}{Small,Large}.png.
//
// To renew the references after an intended change of the look: run the
// test with HM_GUILD_PICTURES_DUMP=/tmp, then
// convert /tmp/GuildRosterSmall.ppm PNG24:Game/Ui/Game/Guild/TestData/GuildRosterSmall.png
// and likewise for the others.
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/Time.h"
#include "Engine/Controls/CtlPage.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Guild/GuildProto.h"
#include "Game/Party/PartyTestUtil.h"
#include "Game/Ui/Game/Guild/GuildContext.h"
#include "Game/Ui/Game/Guild/GuildTestUtil.h"
#include "Game/Ui/Game/Guild/GuildWindow.h"
#include "Game/Ui/UiGlTestUtil.h"
#include "Game/Ui/UiKitTestUtil.h"
#include "Game/Ui/UiTextTestUtil.h"
#include "Tools/TestRealm/TestWorldGuild.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr uint32_t kWidth = 800;
constexpr uint32_t kHeight = 600;
constexpr uint32_t kClear = 0xFF203040;

struct Size {
    int32_t uiSize;
    const char* name;
};

const char16_t* PlayerName() {
    return u"Aria Swift";
}

class GuildPicturesTest : public GrRecordTest, public ::testing::WithParamInterface<Size> {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        m_device = UiGlTestStartFrames(kWidth, kHeight);
        ASSERT_TRUE(m_device) << "no OpenGL ES 3 device on the surfaceless EGL display";
        UiTestLoadKitArtAndForms(m_folder, &m_archive);
        ASSERT_FALSE(HasFatalFailure());
        UiTestRegisterGameFontHeights();
        m_world = std::make_unique<GuildFakeWorld>();
        PartyTestFreeContexts();
        GuildCliWorld world;
        world.characterName = PlayerName;
        GuildCliSetWorld(world);
        GuildContextCreate();
        m_texts = std::make_unique<UiTestTexts>();
        ASSERT_TRUE(m_texts->Ready()) << "the English texts (HM_TEST_DATA)";
        // The realm's guild, once the texts are in place.
        TestWorldGuild realm;
        for (const std::vector<uint8_t>& m : realm.Enter())
            GuildProtoDispatch(m.data());
        ASSERT_TRUE(GuildCliHasSeenStatus());
        // The members' last-seen times count from now.
        m_world->nowMs = TimeGetMs();
    }
    void TearDown() override {
        m_texts.reset();
        GuildContextDestroy();
        PartyTestFreeContexts();
        GuildCliSetWorld(GuildCliWorld{});
        m_world.reset();
        UiGlTestStopFrames();
        FrameFormClearAll();
        m_archive.reset();
        GrRecordTest::TearDown();
    }
    // The guild window on a tab, drawn and compared with its reference.
    void Picture(uint32_t page, const std::string& name) {
        FrameSetUiSize(GetParam().uiSize);
        const FrameId root = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 1, nullptr, 0, nullptr);
        const MathVec2 screen = FrameGetScreenSize();
        const FrameId window = FrameCreate(root, 0, 2, GuildWindowProc, 0, nullptr);
        FrameSetRect(window, {8, 8}, {screen.x - 16, screen.y - 16});
        const FrameId pages =
            FrameGetChild(FrameGetChild(window, GUILD_WINDOW_CODE_CONTENT), GUILD_NAV_CODE_PAGES);
        ASSERT_NE(pages, 0u);
        CtlPageSelect(pages, int32_t(page));
        UiGlTestStepWhileTextDecodes(m_device, 16, 40, kClear);
        const std::vector<uint32_t> pixels = UiGlTestCapture(m_device, kWidth, kHeight);
        const std::string file = name + GetParam().name;
        ImgTestDumpWhenAsked("HM_GUILD_PICTURES_DUMP", file, kWidth, kHeight, pixels.data());
        EXPECT_TRUE(ImgTestMatchesReference("Game/Ui/Game/Guild/TestData/" + file + ".png", kWidth, kHeight, pixels));
        FrameDestroy(root);
    }

    HGrDevice m_device = nullptr;
    TestTempFolder m_folder{"hm-guild-pictures"};
    std::unique_ptr<TestDefaultArchiveFile> m_archive;
    std::unique_ptr<GuildFakeWorld> m_world;
    std::unique_ptr<UiTestTexts> m_texts;
};

// One kit load draws every tab (loading the kit's art takes seconds).
TEST_P(GuildPicturesTest, TheRosterStatusAndAllianceTabsMatchTheirReferences) {
    Picture(GUILD_PAGE_ROSTER, "GuildRoster");
    Picture(GUILD_PAGE_STATUS, "GuildStatus");
    Picture(GUILD_PAGE_ALLIANCE, "GuildAlliance");
}

INSTANTIATE_TEST_SUITE_P(UiSizes, GuildPicturesTest, ::testing::Values(Size{-1, "Small"}, Size{4, "Large"}),
                         [](const ::testing::TestParamInfo<Size>& p) { return std::string(p.param.name); });

}  // namespace
