// The login road at every UI size on the displays players use: with the
// kit's forms and the game's font heights, the UI size the root gives the
// display (UiRootScaleForDisplay) keeps the login dialog and the licence
// inside the screen, Tab leads from the account field to the password and
// Enter accepts the licence. A size whose fonts leave the screen fewer
// units than the UI is laid out for put the password field off the bottom,
// where Tab passes it by (a clipped frame is not shown in the tree).
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Game/Ui/Account/ActDlgParts.h"
#include "Game/Ui/Account/ActEula.h"
#include "Game/Ui/Account/ActFrLogin.h"
#include "Game/Ui/Account/ActLogin.h"
#include "Game/Ui/Account/ActLoginTestUtil.h"
#include "Game/Ui/UiKitTestUtil.h"
#include "Game/Ui/UiRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ActFitTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        FrameFontReset();
        UiTestLoadKitForms();
        UiTestRegisterGameFontHeights();
    }
    void TearDown() override {
        FrameSetUiSize(0);
        CtlTest::TearDown();
        FrameFontReset();
    }
    // Whether the frame's outer rect lies inside the screen.
    static bool OnScreen(FrameId frame) {
        const MathRect r = FrameGetOuterRect(frame);
        const MathVec2 screen = FrameGetScreenSize();
        return r.x0 >= -0.5f && r.y0 >= -0.5f && r.x1 <= screen.x + 0.5f && r.y1 <= screen.y + 0.5f;
    }
    static std::string RectText(FrameId frame) {
        const MathRect r = FrameGetOuterRect(frame);
        const MathVec2 screen = FrameGetScreenSize();
        return "{" + std::to_string(r.x0) + ", " + std::to_string(r.y0) + ", " + std::to_string(r.x1) + ", " +
               std::to_string(r.y1) + "} on a screen of " + std::to_string(screen.x) + " x " +
               std::to_string(screen.y);
    }
    // A key as the keyboard brings it: to the focus, or to the frame that
    // holds it as a hotkey (a dialog's default button takes Enter).
    static void Press(uint32_t key) {
        FrameInputOnKeyDown(key, 0, 0);
        FrameInputOnKeyUp(key, 0, 0);
    }
    void Type(const std::u16string& chars) {
        for (char16_t ch : chars) {
            ASSERT_NE(FrameGetFocus(), 0u);
            FrameKeyRec rec = {ch, 0, 0};
            FrameSendSys(FrameGetFocus(), FRAME_MSG_KEY, &rec, nullptr);
        }
    }

    // The login road on a display at a preferred UI size: the size the
    // root gives it, the login typed and the licence accepted by keyboard.
    void Walk(uint32_t width, uint32_t height, int32_t preferred, int32_t expected) {
        const std::string name =
            std::to_string(width) + "x" + std::to_string(height) + " UI size " + std::to_string(preferred);
        WindowSize(int32_t(width), int32_t(height));
        const int32_t used = UiRootScaleForDisplay(width, height, preferred);
        EXPECT_EQ(used, expected) << name;
        FrameSetUiSize(used);
        EXPECT_TRUE(FrameScreenHoldsUi(width, height, FrameFontGetScale())) << name;

        ActFakeShell shell;
        shell.canStore = false;
        shell.accountTerritory = 0;
        shell.files[ActEulaGet(0)->fileIds[0]] = {'t', 'e', 'r', 'm', 's'};
        const FrameId parent = MakeParent({0, 0}, FrameGetScreenSize());
        const FrameId login =
            FrameCreate(parent, FRAME_STYLE_FILL_PARENT, 0, ActFrLoginProc, 0, u"ActFrLogin");
        Step();
        if (shell.Take() == std::vector<std::string>{"read"}) {
            uint8_t none[4 + 2 * (ACT_ACCOUNT_CHARS + ACT_PASSWORD_CHARS)] = {254};
            ActPost(ACT_RESULT_CREDENTIAL_READ, none, sizeof(none));
        }
        Step();
        const FrameId dialog = FrameGetChild(login, ACT_FR_LOGIN_CHILD_LOGIN);
        const FrameId fields = FrameGetChild(dialog, 1);
        const FrameId account = FrameGetChild(fields, 1), password = FrameGetChild(fields, 4);
        ASSERT_NE(password, 0u) << name;
        EXPECT_TRUE(OnScreen(dialog)) << name << ": the login dialog at " << RectText(dialog);
        EXPECT_TRUE(FrameIsShownInTree(password)) << name;
        // The player types the account, Tab, the password and Enter.
        FrameSetFocus(account);
        Type(u"tester@hm.test");
        Press(KEY_TAB);
        EXPECT_EQ(FrameGetFocus(), password) << name << ": Tab from the account field";
        Type(u"pw");
        Press(KEY_ENTER);
        EXPECT_EQ(shell.Take(), (std::vector<std::string>{"login tester@hm.test pw"})) << name;
        // The account accepted an older licence: the current one is asked.
        const std::vector<uint8_t> record = ActLoginRecord(0, u"tester@hm.test", 0);
        ActPost(ACT_RESULT_LOGIN, record.data(), uint32_t(record.size()));
        Step();
        Step();
        const FrameId eula = FrameGetChild(login, ACT_FR_LOGIN_CHILD_EULA);
        ASSERT_NE(eula, 0u) << name;
        EXPECT_TRUE(OnScreen(eula)) << name << ": the licence at " << RectText(eula);
        const FrameId accept = FrameGetChild(eula, ACT_DLG_EULA_CHILD_ACCEPT);
        EXPECT_TRUE(FrameIsShownInTree(accept)) << name << ": Accept at " << RectText(accept);
        Press(KEY_ENTER);
        EXPECT_EQ(shell.Take(), (std::vector<std::string>{"eula 25", "done"}))
            << name << ": Enter on the licence";
        FrameDestroy(parent);
        Step();
    }
};

TEST_F(ActFitTest, TheLoginAndTheLicenceFitAndTakeTheKeyboardAtEveryUiSize) {
    struct Case {
        uint32_t width, height;
        int32_t preferred;  // the UiScale preference
        int32_t used;       // the UI size the display holds
    };
    const Case kCases[] = {
        {1920, 1080, 4, 1},  // the largest size: its fonts would leave 576 x 324 units
        {1920, 1080, 2, 1}, {1920, 1080, 1, 1}, {1920, 1080, 0, 0}, {1920, 1080, -1, -1},
        {2560, 1440, 4, 2}, {1280, 720, 4, 0},  {1280, 720, 0, 0},  {1280, 720, -1, -1},
        {1024, 768, 4, 0},  {800, 600, 4, -1},  // at 800 x 600 and below always the smallest
    };
    for (const Case& c : kCases)
        Walk(c.width, c.height, c.preferred, c.used);
}

}  // namespace
