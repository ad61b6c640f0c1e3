// The friends list window drawn by the OpenGL ES device off screen (Mesa's
// software rasteriser) at the smallest UI size and a larger one, from the
// kit's art, forms and English texts: the own status online, two friends
// online (one under another character's name, one away), one offline and an
// ignored player, compared with
// Game/Ui/Game/TestData/FriendsList{Small,Large}.png.
//
// To renew the references after an intended change of the look: run the
// test with HM_FRIENDS_LIST_DUMP=/tmp, then
// convert /tmp/FriendsListSmall.ppm PNG24:Game/Ui/Game/TestData/FriendsListSmall.png
// convert /tmp/FriendsListLarge.ppm PNG24:Game/Ui/Game/TestData/FriendsListLarge.png
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Game/Friend/Friend.h"
#include "Game/Friend/FriendTestUtil.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Ui/Game/Friends/GmFriendsGroup.h"
#include "Game/Ui/Game/Friends/GmFriendsList.h"
#include "Game/Ui/Game/Friends/GmFriendsModel.h"
#include "Game/Ui/UiGlTestUtil.h"
#include "Game/Ui/UiKitTestUtil.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Draws the whole friends window off screen and compares the pixels with a stored picture, once
// for each UI size. The fixture starts the device first, then loads art, forms and font heights,
// and gives the friend module a clean state. The test posts its people into the module before it
// makes the window, steps the frames until the texts are there, and captures. The capture size and
// the background colour here are part of the references, so changing them means renewing the
// pictures.
constexpr uint32_t kWidth = 640, kHeight = 480, kClear = 0xFF203040;

// Adds the person, then posts the status, which refers to the same user. The two record helpers
// take their names in opposite order: the update has the character first, the status has the
// friend name first.
void Friend(uint32_t kind, uint8_t user, const char16_t* character, const char16_t* name, uint32_t status) {
    const auto added = FriendTestUpdate(0, kind, user, character, name);
    ASSERT_TRUE(FriendOnPosted(NET_EVENT_FRIEND, added.data(), uint32_t(added.size())));
    const auto seen = FriendTestStatus(user, name, character, status);
    ASSERT_TRUE(FriendOnPosted(NET_EVENT_FRIEND_PUSH, seen.data(), uint32_t(seen.size())));
}

struct Size {
    int32_t uiSize;
    const char* name;
};

class GmFriendsPictureTest : public GrRecordTest, public ::testing::WithParamInterface<Size> {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        m_device = UiGlTestStartFrames(kWidth, kHeight);
        ASSERT_TRUE(m_device) << "no OpenGL ES 3 device on the surfaceless EGL display";
        UiTestLoadKitArtAndForms(m_folder, &m_archive);
        // An ASSERT that fails inside a called function returns from that function alone; this
        // check carries the failure up, so that the set-up stops and the test body is not run.
        ASSERT_FALSE(HasFatalFailure());
        UiTestRegisterGameFontHeights();
        g_friendTestSent.clear();
        FriendSetSender(&g_friendTestRecorder);
        FriendReset();
        GmFriendsGroupResetOpen();
        // Fixed to true, so the window draws its list and not the line about the lost connection.
        GmFriendsSetConnected([] { return true; });
    }
    void TearDown() override {
        FriendReset();
        FriendSetSender(nullptr);
        GmFriendsSetConnected(nullptr);
        // The frames stop before the forms are cleared and the archive is released, the reverse of
        // the order in which they were set up.
        UiGlTestStopFrames();
        FrameFormClearAll();
        m_archive.reset();
        GrRecordTest::TearDown();
    }
    HGrDevice m_device = nullptr;
    TestTempFolder m_folder{"hm-friends-list"};
    std::unique_ptr<TestDefaultArchiveFile> m_archive;
};

TEST_P(GmFriendsPictureTest, TheListWithItsGroupsMatchesItsReference) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    FrameSetUiSize(GetParam().uiSize);
    const FrameId root = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 1, nullptr, 0, nullptr);
    Friend(FRIEND_CATEGORY_FRIEND, 1, u"Mira Fenwick", u"Mira Fenwick", FRIEND_STATUS_ONLINE);
    // The character and friend names differ, so this row uses the text with both names; the list
    // sorts it by the friend name, "Tobin Ashgrove".
    Friend(FRIEND_CATEGORY_FRIEND, 2, u"Tobin Reedwright", u"Tobin Ashgrove", FRIEND_STATUS_ONLINE);
    // Status 2 is not offline, so she stands in the online group, with status text 496 at the
    // right.
    Friend(FRIEND_CATEGORY_FRIEND, 3, u"Elsa Marrowby", u"Elsa Marrowby", 2);
    Friend(FRIEND_CATEGORY_FRIEND, 4, u"Quill Brackwater", u"Quill Brackwater", FRIEND_STATUS_OFFLINE);
    Friend(FRIEND_CATEGORY_IGNORED, 5, u"Grim Hollowell", u"Grim Hollowell", FRIEND_STATUS_OFFLINE);
    FriendSetStatus(FRIEND_STATUS_ONLINE);
    const FrameId window = FrameCreate(root, 0, 30, GmFriendsProc, 0, nullptr);
    FrameSetRect(window, {20, 10}, {260, 300});
    for (int i = 0; i < 3; ++i)
        UiGlTestStepWhileTextDecodes(m_device, 16, 6, kClear);
    const std::vector<uint32_t> pixels = UiGlTestCapture(m_device, kWidth, kHeight);
    const std::string name = std::string("FriendsList") + GetParam().name;
    // Comes before the comparison, so a run that fails to match can still leave its picture.
    ImgTestDumpWhenAsked("HM_FRIENDS_LIST_DUMP", name, kWidth, kHeight, pixels.data());
    // EXPECT and not ASSERT, so the root is destroyed after a mismatch too, while the frames are
    // still running.
    EXPECT_TRUE(ImgTestMatchesReference("Game/Ui/Game/TestData/" + name + ".png", kWidth, kHeight, pixels));
    FrameDestroy(root);
}

// The size's name serves twice: as the suffix of the test's name, where only letters, digits and
// underscores are allowed, and as the end of the reference's file name.
INSTANTIATE_TEST_SUITE_P(UiSizes, GmFriendsPictureTest, ::testing::Values(Size{-1, "Small"}, Size{1, "Large"}),
                         [](const ::testing::TestParamInfo<Size>& p) { return std::string(p.param.name); });

}  // namespace
