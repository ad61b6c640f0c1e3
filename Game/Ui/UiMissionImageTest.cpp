// The mission picture: which picture a mission shows, nothing until a
// mission is set, and its square measure.
#include "Game/Ui/UiMissionImage.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlImage.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Game/Const/ConstMission.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Watches the image child through a spy procedure pushed on it, which writes each material set
// into the vector s_sets points at. The fixture points s_sets at its own member for the length of
// a test. The picture is driven by its create parameter and set message, and the file and material
// functions are also called directly.
std::vector<uint32_t>* s_sets = nullptr;
// Records the material and passes the message on, so the image below still works.
int32_t ImageSpyProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == CTL_IMG_MSG_SET_IMAGE && data && s_sets)
        s_sets->push_back(static_cast<const CtlImgImage*>(data)->material);
    return FrameCallBase(hdr, data, out);
}

// MISSIONS is the first number past the table and gives file 0.
TEST(UiMissionImageFile, MissionZeroHasItsOwnPicture) {
    EXPECT_EQ(UiMissionImageFile(0), UI_MISSION_IMAGE_FILE_FIRST);
    EXPECT_EQ(UiMissionImageFile(5), ConstMissionGetClientData(5)->mapFileId);
    EXPECT_EQ(UiMissionImageFile(MISSIONS), 0u);
}

class UiMissionImageTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_sets = &m_sets;
        m_parent = MakeParent({0, 0}, {800, 600});
    }
    // The pointer is cleared before the base tears down, so no message sent from there on is
    // recorded.
    void TearDown() override {
        s_sets = nullptr;
        CtlTest::TearDown();
    }
    TestDefaultArchive m_archive;
    std::vector<uint32_t> m_sets;
    FrameId m_parent = 0;
};

TEST_F(UiMissionImageTest, NothingShowsUntilAMissionIsSet) {
    // 877 means no mission; the styles leave neither border nor caption out.
    const FrameId picture = Make(m_parent, UiMissionImageProc, 0x300, 1, {10, 10}, {200, 120}, 877);
    const FrameId image = FrameGetChild(picture, UI_MISSION_IMAGE_CODE_IMAGE);
    ASSERT_TRUE(image);
    EXPECT_TRUE(FrameGetChild(picture, UI_MISSION_IMAGE_CODE_CAPTION));
    // The spy sees only what is set from here on: nothing in the layout pass, then one material
    // for mission 0.
    FrameSubclass(image, ImageSpyProc, 0);
    Pass();
    EXPECT_TRUE(m_sets.empty());
    FrameSend(picture, UI_MISSION_IMAGE_MSG_SET, nullptr, nullptr);  // mission 0
    EXPECT_EQ(m_sets.size(), 1u);
    // The count stays at 1, so the refused mission did not touch the image.
    FrameSend(picture, UI_MISSION_IMAGE_MSG_SET, reinterpret_cast<void*>(uintptr_t(MISSIONS + 3)), nullptr);
    EXPECT_EQ(m_sets.size(), 1u) << "a mission past the table is refused";
    // The smaller side, 120, counts for both directions.
    EXPECT_FLOAT_EQ(FrameMeasure(picture, {200, 120}).x, 120.0f);
    EXPECT_FLOAT_EQ(FrameMeasure(picture, {200, 120}).y, 120.0f);
}

TEST_F(UiMissionImageTest, StylesLeaveOutTheCaption) {
    const FrameId picture = Make(m_parent, UiMissionImageProc, 0x300 | UI_MISSION_IMAGE_STYLE_NO_CAPTION |
                                     UI_MISSION_IMAGE_STYLE_NO_BORDER, 2, {10, 10}, {100, 100}, 0);
    EXPECT_FALSE(FrameGetChild(picture, UI_MISSION_IMAGE_CODE_CAPTION));
    EXPECT_TRUE(FrameGetChild(picture, UI_MISSION_IMAGE_CODE_IMAGE));
}

TEST_F(UiMissionImageTest, AMissingPictureGetsTheSolidMaterial) {
    const uint32_t material = UiMaterialFromFileId(0);
    EXPECT_NE(material, 0u);
    const FrameTextureHooks& hooks = FrameTextureHooksGet();
    // The caller owns the material it was given, so the test gives it back.
    if (material && hooks.releaseMaterial)
        hooks.releaseMaterial(material);
}

}  // namespace
