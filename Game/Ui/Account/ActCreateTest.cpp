// The account creation wizard against a fake shell: the start page's
// choice, the e-mail page's checks, the creation and its results.
#include "Game/Ui/Account/ActCreate.h"
#include "Game/Ui/Account/ActFrLogin.h"
#include "Game/Ui/Account/ActPregame.h"
#include "Game/Ui/Account/ActLogin.h"
#include "Game/Ui/Account/ActLoginTestUtil.h"
#include "Game/Ui/Account/ActShell.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/UiError.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

class ActCreateTest : public CtlTest {
protected:
    TestDefaultArchive m_archive;
    ActFakeShell m_shell;
    FrameId m_parent = 0;
    FrameId m_screen = 0;

    void SetUp() override {
        CtlTest::SetUp();
        m_parent = MakeParent({0, 0}, {1280, 720});
        m_screen = FrameCreate(m_parent, FRAME_STYLE_FILL_PARENT, 1, ActCreateProc, 5, u"ActCreate");
        TakeNotices();
    }
    void TearDown() override {
        FrameDestroy(m_parent);
        CtlTest::TearDown();
    }
    FrameId Child(uint32_t code) const {
        const FrameId child = FrameGetChild(m_screen, code);
        return child && !FrameIsDestroying(child) ? child : 0;
    }
    // Frames go by until the screen has told its parent it closed (a
    // second at most).
    void FadeOut() {
        for (int i = 0; i < 20 && m_notices.empty(); ++i)
            Pass(50);
    }
    FrameId Field(uint32_t code) const { return FrameGetChild(Child(ACT_CREATE_CHILD_EMAIL), code); }
    bool Shown(uint32_t code) const { return Child(code) && FrameIsShown(Child(code)); }
    void SetField(uint32_t code, const std::u16string& text) {
        const FrameId edit = Field(code);
        CtlEditSetText(edit, u"");
        FrameSetFocus(edit);
        for (char16_t ch : text) {
            FrameKeyRec rec = {ch, 0, 0};
            FrameSendSys(edit, FRAME_MSG_KEY, &rec, nullptr);
        }
        if (text.empty())
            FrameNotify(edit, CTL_EDIT_NOTIFY_CHANGED, 0, nullptr);
    }
    uint32_t Mark(uint32_t i) const {
        return uint32_t(FrameGetUserData(FrameGetChild(Child(ACT_CREATE_CHILD_EMAIL), ACT_CR_EMAIL_CHILD_MARK_FIRST + i)));
    }
    void ToEmailPage() {
        CtlBtnClick(FrameGetChild(Child(ACT_CREATE_CHILD_LOGIN), ACT_CREATE_LOGIN_CHILD_BTN_CREATE));
        CtlBtnClick(Child(ACT_CREATE_CHILD_BTN_NEXT));
    }
    void FillValid() {
        SetField(ACT_CR_EMAIL_CHILD_EMAIL, u"new@hm.test");
        SetField(ACT_CR_EMAIL_CHILD_EMAIL_VERIFY, u"new@hm.test");
        SetField(ACT_CR_EMAIL_CHILD_PASSWORD, u"seven77");
        SetField(ACT_CR_EMAIL_CHILD_PASSWORD_VERIFY, u"seven77");
    }
};

// A click on a field's hint gives that field the keyboard.
TEST_F(ActCreateTest, AHintsClickFocusesItsField) {
    ToEmailPage();
    const FrameId page = Child(ACT_CREATE_CHILD_EMAIL);
    const uint32_t kFields[] = {ACT_CR_EMAIL_CHILD_EMAIL, ACT_CR_EMAIL_CHILD_EMAIL_VERIFY, ACT_CR_EMAIL_CHILD_PASSWORD,
                                ACT_CR_EMAIL_CHILD_PASSWORD_VERIFY};
    for (uint32_t i = 4; i-- > 0;) {
        FrameSetFocus(0);
        // As the frame system tells of a press on the hint.
        const FrameId hint = FrameGetChild(page, 17 + i);
        FrameNotifyRec rec = {hint, 17 + i, ACT_CR_EMAIL_HINT_NOTIFY_CLICK, 0, nullptr, 0};
        FrameSendSys(page, FRAME_MSG_NOTIFY, &rec, nullptr);
        EXPECT_EQ(FrameGetFocus(), FrameGetChild(page, kFields[i])) << i;
    }
}

TEST_F(ActCreateTest, NextWaitsForTheStartPagesChoiceAndBackKeepsIt) {
    EXPECT_TRUE(Shown(ACT_CREATE_CHILD_LOGIN));
    EXPECT_TRUE(Shown(ACT_CREATE_CHILD_BTN_CANCEL));
    EXPECT_FALSE(Shown(ACT_CREATE_CHILD_EMAIL));
    EXPECT_FALSE(FrameIsEnabled(Child(ACT_CREATE_CHILD_BTN_NEXT)));
    CtlBtnClick(FrameGetChild(Child(ACT_CREATE_CHILD_LOGIN), ACT_CREATE_LOGIN_CHILD_BTN_CREATE));
    EXPECT_TRUE(FrameIsEnabled(Child(ACT_CREATE_CHILD_BTN_NEXT)));
    CtlBtnClick(Child(ACT_CREATE_CHILD_BTN_NEXT));
    EXPECT_TRUE(Shown(ACT_CREATE_CHILD_EMAIL));
    EXPECT_FALSE(Shown(ACT_CREATE_CHILD_LOGIN));
    EXPECT_FALSE(FrameIsEnabled(Child(ACT_CREATE_CHILD_BTN_CREATE)));
    CtlBtnClick(Child(ACT_CREATE_CHILD_BTN_PREV));
    EXPECT_TRUE(Shown(ACT_CREATE_CHILD_LOGIN));
    EXPECT_TRUE(FrameIsEnabled(Child(ACT_CREATE_CHILD_BTN_NEXT)));  // the choice is kept
}

TEST_F(ActCreateTest, FieldChecks) {
    ToEmailPage();
    struct Case {
        const char16_t *email, *emailAgain, *password, *passwordAgain;
        uint32_t marks[4];
        bool create;
    };
    constexpr uint32_t V = ACT_CR_EMAIL_MARK_VALID, I = ACT_CR_EMAIL_MARK_INVALID;
    const Case kCases[] = {
        {u"new@hm.test", u"new@hm.test", u"seven77", u"seven77", {V, V, V, V}, true},
        {u"new@hm.test", u"new@hm.test", u"six666", u"six666", {V, V, I, I}, false},  // 6 characters
        {u"new@hm.test", u"New@hm.test", u"seven77", u"seven77", {V, I, V, V}, false},
        {u"new@hm", u"new@hm", u"seven77", u"seven77", {I, I, V, V}, false},
        {u"new@hm.test", u"new@hm.test", u"seven77", u"seven78", {V, V, V, I}, false},
    };
    for (const Case& c : kCases) {
        SetField(ACT_CR_EMAIL_CHILD_EMAIL, c.email);
        SetField(ACT_CR_EMAIL_CHILD_EMAIL_VERIFY, c.emailAgain);
        SetField(ACT_CR_EMAIL_CHILD_PASSWORD, c.password);
        SetField(ACT_CR_EMAIL_CHILD_PASSWORD_VERIFY, c.passwordAgain);
        for (uint32_t i = 0; i < 4; ++i)
            EXPECT_EQ(Mark(i), c.marks[i]) << ActUtf8(c.email) << " field " << i;
        EXPECT_EQ(FrameIsEnabled(Child(ACT_CREATE_CHILD_BTN_CREATE)), c.create) << ActUtf8(c.password);
    }
    // Changing the first address after the second matched makes the second
    // wrong again.
    FillValid();
    SetField(ACT_CR_EMAIL_CHILD_EMAIL, u"other@hm.test");
    EXPECT_EQ(Mark(1), ACT_CR_EMAIL_MARK_INVALID);
    EXPECT_FALSE(FrameIsEnabled(Child(ACT_CREATE_CHILD_BTN_CREATE)));
}

TEST_F(ActCreateTest, PasswordStopsAtWhatTravels) {
    ToEmailPage();
    SetField(ACT_CR_EMAIL_CHILD_PASSWORD, std::u16string(120, u'p'));
    EXPECT_EQ(CtlEditGetTextLength(Field(ACT_CR_EMAIL_CHILD_PASSWORD)), ACT_PASSWORD_CHARS);
}

TEST_F(ActCreateTest, CreationAndItsResults) {
    struct Case {
        uint32_t error;
        bool done, errorBox, enabled;
    };
    const Case kCases[] = {{0, true, false, false}, {1, false, false, true}, {7, false, true, false}};
    for (const Case& c : kCases) {
        FrameDestroy(m_screen);
        m_screen = FrameCreate(m_parent, FRAME_STYLE_FILL_PARENT, 1, ActCreateProc, uintptr_t(-1), u"ActCreate");
        ToEmailPage();
        FillValid();
        CtlBtnClick(Child(ACT_CREATE_CHILD_BTN_CREATE));
        EXPECT_EQ(m_shell.Take(), (Lines{"create new@hm.test seven77"}));
        EXPECT_NE(Child(ACT_CREATE_CHILD_WAIT), 0u);
        EXPECT_FALSE(FrameIsEnabled(Child(ACT_CREATE_CHILD_EMAIL)));
        ActPostWord(ACT_RESULT_CREATE_ACCOUNT, c.error);
        EXPECT_EQ(Child(ACT_CREATE_CHILD_WAIT), 0u);
        EXPECT_EQ(Child(ACT_CREATE_CHILD_DONE) != 0, c.done) << c.error;
        EXPECT_EQ(Child(ACT_CREATE_CHILD_ERROR) != 0, c.errorBox) << c.error;
        EXPECT_EQ(FrameIsEnabled(Child(ACT_CREATE_CHILD_EMAIL)), c.enabled) << c.error;
        if (c.errorBox) {
            // Closing the error gives the pages back for another try.
            FrameNotify(FrameGetChild(Child(ACT_CREATE_CHILD_ERROR), 0), DLG_MSG_NOTIFY_OK, 0, nullptr);
            EXPECT_TRUE(FrameIsEnabled(Child(ACT_CREATE_CHILD_EMAIL)));
        }
        if (c.done) {
            TakeNotices();
            FrameNotify(FrameGetChild(Child(ACT_CREATE_CHILD_DONE), 0), DLG_MSG_NOTIFY_OK, 0, nullptr);
            FadeOut();
            ASSERT_FALSE(m_notices.empty());
            EXPECT_EQ(m_notices.back().notifyId, 7u);
            EXPECT_EQ(m_shell.Take(), (Lines{"disconnect"}));
        }
    }
}

// This client creates no accounts: the refusal the game's shell answers a
// creation with reaches the screen's error box with its reason, not the
// generic "could not carry out the request".
TEST_F(ActCreateTest, TheRefusalOfACreationShowsItsReason) {
    ToEmailPage();
    FillValid();
    CtlBtnClick(Child(ACT_CREATE_CHILD_BTN_CREATE));
    m_shell.Take();
    const std::vector<uint8_t> record = ActCreateUnavailableRecord();
    ActPost(ACT_RESULT_CREATE_ACCOUNT, record.data(), uint32_t(record.size()));
    const FrameId box = Child(ACT_CREATE_CHILD_ERROR);
    ASSERT_NE(box, 0u);
    std::u16string coded;
    FrameSend(CtlViewGetContentFrame(FrameGetChild(FrameGetChild(box, 0), DLG_MSG_CODE_TEXT)),
              CTL_TEXTML_MSG_GET_CODED_TEXT, nullptr, &coded);
    const std::u16string reason = TextEncode(1270, {TextParam::Str(TEXT_PARAM_LITERAL1, ACT_CREATE_UNAVAILABLE_TEXT)});
    EXPECT_EQ(std::u16string(coded.c_str()), UiErrorAddCodeSuffix(reason, 22));
    EXPECT_EQ(UiErrorGetText(UI_ERROR_CONTEXT_ACCOUNT, record.data(), record.size()).coded, reason);
}

// Cancel fades the screen out over a quarter second, taking no input
// meanwhile; then the parent hears of it and the login is dropped.
TEST_F(ActCreateTest, CancelClosesAndLogsOut) {
    CtlBtnClick(Child(ACT_CREATE_CHILD_BTN_CANCEL));
    EXPECT_TRUE(m_notices.empty());
    EXPECT_FALSE(FrameIsEnabled(m_screen));
    EXPECT_TRUE(m_shell.Take().empty());
    Pass(100);
    EXPECT_TRUE(m_notices.empty());
    EXPECT_GT(FrameGetOpacity(m_screen), 0.0f);
    EXPECT_LT(FrameGetOpacity(m_screen), 1.0f);
    FadeOut();
    ASSERT_EQ(m_notices.size(), 1u);
    EXPECT_EQ(m_notices[0].notifyId, 7u);
    EXPECT_EQ(m_shell.Take(), (Lines{"disconnect"}));
}

}  // namespace

namespace {

// The pre-game scene trades the login screen for the creation screen and
// back.
class ActCreateSceneTest : public CtlTest {
protected:
    TestDefaultArchive m_archive;
    ActFakeShell m_shell;
};

TEST_F(ActCreateSceneTest, TheLoginScreensCreateLinkOpensTheWizardUntilItCloses) {
    m_shell.canStore = false;
    const FrameId parent = MakeParent({0, 0}, {1280, 720});
    const FrameId scene = FrameCreate(parent, FRAME_STYLE_FILL_PARENT, 5, ActPregameProc, 0, nullptr);
    const FrameId login = FrameGetChild(scene, 0);
    const FrameId loginDialog = FrameGetChild(login, ACT_FR_LOGIN_CHILD_LOGIN);
    FrameNotify(FrameGetChild(loginDialog, 3), CTL_BTN_NOTIFY_CLICK, 0, nullptr);  // "BtnCreate"
    const FrameId create = FrameGetChild(scene, 1);
    ASSERT_NE(create, 0u);
    EXPECT_FALSE(FrameIsShown(login));
    CtlBtnClick(FrameGetChild(create, ACT_CREATE_CHILD_BTN_CANCEL));
    for (int i = 0; i < 20 && FrameIsValid(create) && !FrameIsDestroying(create); ++i)
        Pass(50);  // the wizard fades out first
    EXPECT_TRUE(!FrameIsValid(create) || FrameIsDestroying(create));
    EXPECT_TRUE(FrameIsShown(login));
    EXPECT_EQ(m_shell.Take(), (Lines{"disconnect"}));
    FrameDestroy(parent);
}

}  // namespace
