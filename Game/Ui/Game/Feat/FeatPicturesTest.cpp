// The feat board drawn by the OpenGL ES device off screen (Mesa's software
// rasteriser) from the kit's art and English texts, over a fake of the
// mission client: a feat's first page with six places (medals for the
// first three) and, under the pointer, the first place's detail tooltip
// with its medal, the map, the score line and eight member names on lines.
// It is compared with its reference: Game/Ui/Game/Feat/TestData/FeatBoard.png.
//
// To renew the reference after an intended change of the look: run the
// test with HM_FEAT_PICTURES_DUMP=/tmp, then
// convert /tmp/FeatBoard.ppm PNG24:Game/Ui/Game/Feat/TestData/FeatBoard.png
#include "Base/Os/OsInput.h"
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Game/Feat/FeatBoard.h"
#include "Game/Ui/Game/Feat/FeatTestUtil.h"
#include "Game/Ui/UiGlTestUtil.h"
#include "Game/Ui/UiKitTestUtil.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr uint32_t kWidth = 720, kHeight = 400;
constexpr uint32_t kClear = 0xFF203040;

class FeatPicturesTest : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        m_device = UiGlTestStartFrames(kWidth, kHeight);
        ASSERT_TRUE(m_device) << "no OpenGL ES 3 device on the surfaceless EGL display";
        UiTestLoadKitArtAndForms(m_folder, &m_archive);
        ASSERT_FALSE(HasFatalFailure());
        UiTestRegisterGameFontHeights();
        m_texts = std::make_unique<UiTestTexts>();
        ASSERT_TRUE(m_texts->Ready()) << "the English texts (HM_TEST_DATA)";
    }
    void TearDown() override {
        FrameSetTooltipOwner(0);
        m_texts.reset();
        UiGlTestStopFrames();
        FrameFormClearAll();
        m_archive.reset();
        GrRecordTest::TearDown();
    }

    HGrDevice m_device = nullptr;
    TestTempFolder m_folder{"hm-feat-pictures"};
    std::unique_ptr<TestDefaultArchiveFile> m_archive;
    std::unique_ptr<UiTestTexts> m_texts;
    FeatFakeWorld m_fake;
};

TEST_F(FeatPicturesTest, TheBoardWithAPlacesDetailMatchesItsReference) {
    const char16_t* const kParties[] = {u"The Lantern Wardens", u"Reedcutters", u"Salt and Ember",
                                        u"Quiet Ferry",         u"Mill Runners", u"Heron's Wake"};
    const std::vector<std::u16string> members = {u"Mira Ashgrove", u"Bram",      u"Odo Pennyweather", u"Corin Vale",
                                                 u"Wren",          u"Tam Lowe", u"Elsie Marsh",      u"Pell"};
    for (uint32_t slot = 0; slot < 6; ++slot)
        m_fake.Add(5, 0, slot, 980 - 70 * slot, kParties[slot], slot == 0, slot == 0 ? members : std::vector<std::u16string>{});
    m_fake.mapName = TextEncodeId(58891);
    const MathVec2 screen = FrameGetScreenSize();
    const FrameId root = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 1, nullptr, 0, nullptr);
    const FrameId board = FrameCreate(root, 0, 2, FeatBoardProc, 0, nullptr);
    FrameSetRect(board, {8, 8}, {360, screen.y - 16});
    FeatMsgBoardOpen open{0, 5};
    FrameBroadcast(FEAT_MSG_BOARD_OPEN, &open, nullptr);
    MissionMsgFeatPage data{5, 0};
    FrameBroadcast(MISSION_MSG_FEAT_PAGE, &data, nullptr);
    UiGlTestStepWhileTextDecodes(m_device, 16, 10, kClear);

    // The pointer over the first place, as the player's mouse puts it there.
    const FrameId row = CtlFrameListGetItemFrameId(FrameGetChild(FeatBoardGetPageList(board, 0), FEAT_PAGE_CODE_ROWS), 0);
    ASSERT_NE(row, 0u);
    const MathRect r = FrameGetOuterRect(row);
    const EventMouseData event = {BUTTON_NONE, 0, (r.x0 + r.x1) / 2 / screen.x, (r.y0 + r.y1) / 2 / screen.y, 0, 0};
    FrameInputOnMouse(EVENT_MOUSE_MOVE, &event, sizeof event);
    ASSERT_EQ(FrameGetTooltipOwner(), row);

    UiGlTestStepWhileTextDecodes(m_device, 16, 40, kClear);
    const std::vector<uint32_t> pixels = UiGlTestCapture(m_device, kWidth, kHeight);
    ImgTestDumpWhenAsked("HM_FEAT_PICTURES_DUMP", "FeatBoard", kWidth, kHeight, pixels.data());
    EXPECT_TRUE(ImgTestMatchesReference("Game/Ui/Game/Feat/TestData/FeatBoard.png", kWidth, kHeight, pixels));
    ASSERT_NE(FrameGetTooltipFrame(), 0u) << "the tip stays while the pointer does";
    FrameSetTooltipOwner(0);
    FrameDestroy(root);
}

}  // namespace
