// The creation screen drawn off screen (Mesa's software rasteriser) in each
// of its six steps, each picture compared with its reference with the
// gallery's tolerance (UiGalleryTestUtil.h). Art, forms and texts come from
// the content kit's sources. The pre-game scene and its 3-D character are
// not part of the picture: a scene that answers nothing stands beside the
// screen, and the grid cells' dolls have no model.
//
// To renew the references after an intended change of the screen: run the
// test with HM_CHAR_CREATE_DUMP=/tmp/create, then for each step n
// convert /tmp/create-n.ppm PNG24:Game/Ui/TestData/CharCreateStep<n>.png
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/ExeFile.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/TextTestUtil.h"
#include "Game/Ui/Game/CharCreate/CrDoll.h"
#include "Game/Ui/Game/CharCreate/CrFakeHostTestUtil.h"
#include "Game/Ui/Game/CharCreate/CrFakeScreenHostTestUtil.h"
#include "Game/Ui/Game/CharCreate/CrScreenFrame.h"
#include "Game/Ui/PreGame/UiCardSelect.h"
#include "Game/Ui/UiGalleryTestUtil.h"
#include "Game/Ui/UiKitTestUtil.h"
#include "Game/Ui/UiGame.h"
#include "Game/Ui/UiTextTestUtil.h"
#include "Tools/Content/ContentArchive.h"
#include "Tools/Content/ContentArt.h"
#include "Tools/Content/ContentForm.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

// The context's messages reach the frames; the clock and the random draws
// are fixed so every run shows the same character.
class PictureHost : public CrFakeHost {
public:
    void Broadcast(uint32_t msg, uint32_t param) override {
        CrFakeHost::Broadcast(msg, param);
        FrameBroadcast(msg, &param, nullptr);
    }
};

class NoItems : public CrDollHost {
public:
    uint32_t EquippedItem(uint32_t) override { return 0; }
    bool ItemKnown(uint32_t) override { return true; }
    CrDollFileState ItemFiles(uint32_t) override { return CR_DOLL_FILE_READY; }
    void Tick(float) override {}
    void SetTextureBudget(uint32_t) override {}
};

class CrScreenPictureTest : public UiGalleryDrawTest, public ::testing::WithParamInterface<uint32_t> {
protected:
    void SetUp() override {
        UiGalleryDrawTest::SetUp();
        UiTestLoadKitArtAndForms(m_folder, &m_archive);
        if (HasFatalFailure())
            return;
        m_host.randoms = {0};  // sex 0
        m_host.randomFill = 1;
        CrScreenFrameSetHosts(&m_host, &m_screenHost);
        CrDollSetHost(&m_items);
        UiCardSelectHoldBorderPhase(0.0f);  // the chosen card's border stands still
    }
    void TearDown() override {
        if (m_game)
            FrameDestroy(m_game);
        CrScreenFrameSetHosts(nullptr, nullptr);
        CrDollSetHost(nullptr);
        UiCardSelectHoldBorderPhase(-1.0f);
        FrameFormClearAll();
        UiGalleryDrawTest::TearDown();
        m_archive.reset();
    }

    PictureHost m_host;
    CrFakeScreenHost m_screenHost;
    NoItems m_items;
    FrameId m_game = 0;
    TestTempFolder m_folder{"hm-charcreate-picture"};
    std::unique_ptr<TestDefaultArchiveFile> m_archive;
};

TEST_P(CrScreenPictureTest, StepMatchesItsReferencePicture) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    m_game = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 2, nullptr, 0, u"Game");
    FrameCreate(m_game, 0, UI_GAME_CHILD_PREGAME, nullptr, 0, nullptr);
    const FrameId screen = FrameCreate(m_game, FRAME_STYLE_FILL_PARENT, UI_GAME_CHILD_CHAR_CREATE, CrScreenFrameProc,
                                       0, u"CharCreate");
    CrScreen* logic = CrScreenFrameGetScreen(screen);
    ASSERT_NE(logic, nullptr);
    // The server's answer to the first profession request, so nothing waits.
    CrContextOnProfession(&logic->context, 1);
    CrContextSetState(&logic->context, GetParam());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int i = 0; i < 100; ++i) {
        Draw();
        while (FrameTextPendingDecodes() && std::chrono::steady_clock::now() < deadline) {
            TextPump(16);
            std::this_thread::yield();
        }
    }
    ASSERT_EQ(FrameTextPendingDecodes(), 0u);
    Draw();
    const std::string step = std::to_string(GetParam());
    if (const char* dump = getenv("HM_CHAR_CREATE_DUMP"))
        UiGalleryWritePpm(std::string(dump) + "-" + step + ".ppm", m_pixels);
    ImgTestImage reference;
    const std::string file = "CharCreateStep" + step + ".png";
    ASSERT_TRUE(UiGalleryLoadReference(&reference, file.c_str())) << "no reference picture " << file;
    ASSERT_EQ(reference.dims.x, UI_GALLERY_WIDTH);
    ASSERT_EQ(reference.dims.y, UI_GALLERY_HEIGHT);
    EXPECT_LE(UiGalleryMismatches(reference, m_pixels.data(), UI_GALLERY_WIDTH), UI_GALLERY_ALLOWED_MISMATCHES)
        << "pixels unlike the reference";
}

INSTANTIATE_TEST_SUITE_P(Steps, CrScreenPictureTest, ::testing::Values(0u, 1u, 2u, 3u, 4u, 5u),
                         [](const ::testing::TestParamInfo<uint32_t>& p) { return "Step" + std::to_string(p.param); });

}  // namespace
