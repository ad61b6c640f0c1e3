// The login screen and each account dialog and screen drawn off screen
// (Mesa's software rasteriser) in the window of the gallery's pictures
// (1024 x 768), each compared with its reference picture under
// Game/Ui/Account/TestData with the gallery's tolerance
// (UiGalleryTestUtil.h). Art, forms and texts come from the content kit's
// sources; the shell is the tests' fake, so nothing waits on a server.
//
// To renew the references after an intended change of a screen: run the
// test with HM_ACCOUNT_PICTURE_DUMP=/tmp/account, then for each picture
// convert /tmp/account-<Name>.ppm PNG24:Game/Ui/Account/TestData/<Name>.png
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/ExeFile.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/Rand.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/TextTestUtil.h"
#include "Game/Ui/Account/ActCreate.h"
#include "Game/Ui/Account/ActCtlPromo.h"
#include "Game/Ui/Account/ActDlgAuth.h"
#include "Game/Ui/Account/ActDlgChooseAccount.h"
#include "Game/Ui/Account/ActDlgEmail.h"
#include "Game/Ui/Account/ActDlgOneTimePassword.h"
#include "Game/Ui/Account/ActDlgPlatform.h"
#include "Game/Ui/Account/ActEdit.h"
#include "Game/Ui/Account/ActFrLogin.h"
#include "Game/Ui/Account/ActLogin.h"
#include "Game/Ui/Account/ActLoginTestUtil.h"
#include "Game/Ui/Account/ActMatrixCard.h"
#include "Game/Ui/UiError.h"
#include "Game/Ui/UiGalleryTestUtil.h"
#include "Game/Ui/UiKitTestUtil.h"
#include "Game/Ui/UiTextTestUtil.h"
#include "Tools/Content/ContentArchive.h"
#include "Tools/Content/ContentArt.h"
#include "Tools/Content/ContentForm.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// A dialog of the road at the size its place in the login frame's form
// gives it, in the middle of the window.
FrameId Centred(FrameId parent, FrameProc proc, uintptr_t param, const char16_t name[], MathVec2 size) {
    const FrameId dlg = FrameCreate(parent, 0, 10, proc, param, name);
    FrameSetRect(dlg, {(UI_GALLERY_WIDTH - size.x) / 2, (UI_GALLERY_HEIGHT - size.y) / 2}, size);
    return dlg;
}

struct Picture {
    const char* name;
    // Fills the shell and makes the picture's frames under the parent.
    std::function<void(ActFakeShell&, FrameId parent)> make;
    // Once the texts are in, just before the picture is taken (may be empty).
    std::function<void(FrameId parent)> settle;
};

const std::vector<uint8_t> kRecord = ActLoginRecord(0, u"tester@realm.test");
const ActLoginAccepted kRejected = {kRecord.data(), 2, 0};

const Picture kPictures[] = {
    {"LoginScreen",
     [](ActFakeShell& shell, FrameId parent) {
         shell.canStore = false;
         shell.serverTerritory = 2;
         shell.motd = u"[Welcome]\r\nheader = Welcome to the test realm\r\ntext = The realm runs on this machine.\r\n";
         FrameCreate(parent, FRAME_STYLE_FILL_PARENT, 0, ActFrLoginProc, 0, u"ActFrLogin");
     }},
    {"Relogin",
     [](ActFakeShell& shell, FrameId parent) {
         shell.accountName = u"tester@realm.test";
         ActDlgAuthInstall();
         UiErrorShowCode(parent, 10, UI_ERROR_CODE_AUTHENTICATOR);
     }},
    {"OneTimePassword",
     [](ActFakeShell&, FrameId parent) {
         Centred(parent, ActDlgOneTimePasswordProc, 1, u"OneTimePassword", {400, 200});
     }},
    {"ChooseAccount",
     [](ActFakeShell& shell, FrameId parent) {
         shell.aliases = {u"Mira", u"Tobin", u"Rook"};
         Centred(parent, ActDlgChooseAccountProc, 0, u"ChooseAccount", {350, 360});
     }},
    {"ChangeEmail",
     [](ActFakeShell&, FrameId parent) { Centred(parent, ActCtlChangeEmailProc, 0, u"Rename", {350, 330}); }},
    {"ValidationNotice",
     [](ActFakeShell&, FrameId parent) {
         Centred(parent, ActDlgValidationErrorProc, reinterpret_cast<uintptr_t>(&kRejected), u"ValidationError",
                 {400, 240});
     }},
    {"CreateAccount",
     [](ActFakeShell&, FrameId parent) {
         FrameCreate(parent, FRAME_STYLE_FILL_PARENT, 1, ActCreateProc, 0, u"ActCreate");
     }},
    {"CreateAccountEmail",
     [](ActFakeShell&, FrameId parent) {
         // The e-mail page with the second address mistyped: its marks.
         const FrameId screen = FrameCreate(parent, FRAME_STYLE_FILL_PARENT, 1, ActCreateProc, 0, u"ActCreate");
         CtlBtnClick(FrameGetChild(FrameGetChild(screen, ACT_CREATE_CHILD_LOGIN), ACT_CREATE_LOGIN_CHILD_BTN_CREATE));
         CtlBtnClick(FrameGetChild(screen, ACT_CREATE_CHILD_BTN_NEXT));
         const FrameId page = FrameGetChild(screen, ACT_CREATE_CHILD_EMAIL);
         CtlEditSetText(FrameGetChild(page, ACT_CR_EMAIL_CHILD_EMAIL), u"new@realm.test");
         CtlEditSetText(FrameGetChild(page, ACT_CR_EMAIL_CHILD_EMAIL_VERIFY), u"new@realm.tset");
         FrameNotify(FrameGetChild(page, ACT_CR_EMAIL_CHILD_EMAIL), CTL_EDIT_NOTIFY_CHANGED, 0, nullptr);
     }},
    {"EditAccount",
     [](ActFakeShell& shell, FrameId parent) {
         shell.loginKind = 1;
         shell.accountType = 3;
         FrameCreate(parent, FRAME_STYLE_FILL_PARENT, 2, ActEditProc, 0, u"ActEdit");
     }},
    {"Promotion",
     [](ActFakeShell& shell, FrameId parent) {
         shell.rightsA = 0x7;
         shell.rightsB = 0x20000;
         const FrameId panel = Centred(parent, ActCtlPromoProc, 0, u"Purchase", {300, 392});
         FrameSend(panel, ACT_CTL_PROMO_MSG_SET_BITS, reinterpret_cast<void*>(uintptr_t(0x4)), nullptr);
     }},
    {"PlatformChoice",
     [](ActFakeShell& shell, FrameId parent) {
         // The platform found no game account for its identity.
         shell.platformNative = true;
         Centred(parent, ActDlgLoginPlatformNativeProc, 0, u"Login", {300, 280});
         uint32_t ticket[7] = {};
         ActPost(ACT_RESULT_PLATFORM_TICKET, ticket, sizeof(ticket));
         const std::vector<uint8_t> record = ActLoginRecord(11, u"");
         ActPost(ACT_RESULT_LOGIN, record.data(), uint32_t(record.size()));
     }},
    {"MatrixCard",
     [](ActFakeShell&, FrameId parent) {
         // Cells A1, E5 and I9.
         static const uint32_t kCells[3] = {0, 40, 80};
         Centred(parent, ActMatrixCardProc, reinterpret_cast<uintptr_t>(kCells), u"MatrixCard", {500, 460});
     },
     [](FrameId parent) {
         // The keypad takes a new order on every layout, and how many
         // layouts the texts' arrival caused varies: one more layout from a
         // fixed seed gives the picture's order.
         RandSeed(0x5EED1, 0x5EED2);
         FrameQueueLayout(FrameGetChild(FrameGetChild(parent, 10), ACT_MATRIX_CHILD_KEYPAD));
     }},
    {"PlatformLink",
     [](ActFakeShell&, FrameId parent) {
         Centred(parent, ActDlgPlatformAccountLinkProc, 0, u"PlatformAccountLink", {360, 240});
     }},
};

class ActPicturesTest : public UiGalleryDrawTest, public ::testing::WithParamInterface<Picture> {
protected:
    void SetUp() override {
        UiGalleryDrawTest::SetUp();
        UiTestLoadKitArtAndForms(m_folder, &m_archive);
        if (HasFatalFailure())
            return;
    }
    void TearDown() override {
        if (m_parent)
            FrameDestroy(m_parent);
        UiErrorSetAuthenticatorDialog(nullptr, nullptr);
        FrameFormClearAll();
        UiGalleryDrawTest::TearDown();
        m_archive.reset();
    }

    ActFakeShell m_shell;
    FrameId m_parent = 0;
    TestTempFolder m_folder{"hm-account-picture"};
    std::unique_ptr<TestDefaultArchiveFile> m_archive;
};

TEST_P(ActPicturesTest, MatchesItsReferencePicture) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    m_parent = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 2, nullptr, 0, nullptr);
    GetParam().make(m_shell, m_parent);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int i = 0; i < 40; ++i) {
        Draw();
        while (FrameTextPendingDecodes() && std::chrono::steady_clock::now() < deadline) {
            TextPump(16);
            std::this_thread::yield();
        }
    }
    ASSERT_EQ(FrameTextPendingDecodes(), 0u);
    if (GetParam().settle)
        GetParam().settle(m_parent);
    Draw();
    const std::string name = GetParam().name;
    if (const char* dump = getenv("HM_ACCOUNT_PICTURE_DUMP"))
        UiGalleryWritePpm(std::string(dump) + "-" + name + ".ppm", m_pixels);
    const char* root = getenv("HM_TEST_DATA");
    const std::vector<uint8_t> file =
        UiGalleryReadBytes(std::string(root ? root : ".") + "/Game/Ui/Account/TestData/" + name + ".png");
    ImgTestImage reference;
    ASSERT_TRUE(!file.empty() && ImgTestStbDecode(file.data(), file.size(), &reference))
        << "no reference picture " << name;
    ASSERT_EQ(reference.dims.x, UI_GALLERY_WIDTH);
    ASSERT_EQ(reference.dims.y, UI_GALLERY_HEIGHT);
    EXPECT_LE(UiGalleryMismatches(reference, m_pixels.data(), UI_GALLERY_WIDTH), UI_GALLERY_ALLOWED_MISMATCHES)
        << "pixels unlike the reference";
}

INSTANTIATE_TEST_SUITE_P(Screens, ActPicturesTest, ::testing::ValuesIn(kPictures),
                         [](const ::testing::TestParamInfo<Picture>& p) { return std::string(p.param.name); });

}  // namespace
