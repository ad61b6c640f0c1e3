// The account dialogs of the login road against a fake shell: the one-time
// password, the choice of game account, the e-mail notice and change, each
// alone and as the login frame opens them.
#include "Game/Ui/Account/ActDlgChooseAccount.h"
#include "Game/Ui/Account/ActDlgEmail.h"
#include "Game/Ui/Account/ActDlgOneTimePassword.h"
#include "Game/Ui/Account/ActFrLogin.h"
#include "Game/Ui/Account/ActLogin.h"
#include "Game/Ui/Account/ActLoginTestUtil.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Event/EvtPrivate.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Text/Text.h"
#include "Game/Pref/Pref.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Lines = std::vector<std::string>;

// Runs the account dialogs without a server: a fake shell records each request as a text line,
// ActPost and ActPostWord deliver the results, and the control test base collects what a dialog
// notifies to its parent. A test opens a dialog under m_parent, types or clicks, then compares the
// shell's lines, the notices and the state of the child frames. Take and Notices both empty what
// they return, so each comparison covers only the steps since the last one. The fixtures below add
// an opened e-mail control and a login frame with a login already sent.
class ActAccountDialogsTest : public CtlTest {
protected:
    TestDefaultArchive m_archive;
    ActFakeShell m_shell;
    FrameId m_parent = 0;

    void SetUp() override {
        CtlTest::SetUp();
        m_parent = MakeParent({0, 0}, {1280, 720});
    }
    void TearDown() override {
        // The parent goes first, and with it the dialogs a test left open, while the set-up of the
        // base is still in place.
        FrameDestroy(m_parent);
        CtlTest::TearDown();
    }
    FrameId Open(FrameProc proc, uintptr_t param = 0) {
        // A new child code for each call, so a loop can open the same dialog again without meeting
        // the code of the last one.
        const FrameId dlg = FrameCreate(m_parent, 0, m_nextCode++, proc, param, nullptr);
        // Notices sent while the dialog was being created are dropped; tests compare only later
        // ones.
        TakeNotices();
        return dlg;
    }
    // A closed frame can still be found by its code while it is being destroyed, so it is counted
    // as gone here. Tests use this rather than FrameGetChild to ask whether a dialog is open.
    static FrameId Live(FrameId parent, uint32_t code) {
        const FrameId child = FrameGetChild(parent, code);
        return child && !FrameIsDestroying(child) ? child : 0;
    }
    // The dialog's notifications to the parent, as "id" or "id:param".
    std::vector<uint32_t> Notices(FrameId dlg) {
        std::vector<uint32_t> ids;
        // Ids below FRAME_NOTIFY_EX and notices of other frames are skipped. The params are not
        // returned, so a test that needs one reads m_notices itself.
        for (const CtlNotice& n : m_notices)
            if (n.child == dlg && n.notifyId >= FRAME_NOTIFY_EX)
                ids.push_back(n.notifyId);
        m_notices.clear();
        return ids;
    }
    void Type(FrameId edit, const std::u16string& chars) {
        FrameSetFocus(edit);
        // One key message for each character, so a length limit of the edit acts as it does on
        // real typing.
        for (char16_t ch : chars) {
            FrameKeyRec rec = {ch, 0, 0};
            FrameSendSys(edit, FRAME_MSG_KEY, &rec, nullptr);
        }
    }
    static std::u16string Text(FrameId edit) {
        char16_t buffer[256] = {};
        CtlEditGetText(edit, buffer, 256);
        return buffer;
    }
    // The text id a message box under parent shows (0: no box).
    static uint32_t BoxTextId(FrameId parent, uint32_t code) {
        const FrameId box = Live(parent, code);
        if (!box)
            return 0;
        const FrameId dialog = FrameGetChild(box, 0);
        const FrameId view = FrameGetChild(dialog, DLG_MSG_CODE_TEXT);
        std::u16string coded;
        FrameSend(CtlViewGetContentFrame(view), CTL_TEXTML_MSG_GET_CODED_TEXT, nullptr, &coded);
        // Only these ids are told apart. Any other text gives 1, so a test can still tell a box
        // from none.
        for (uint32_t id : {1276u, 317u, 316u, 315u, 338u})
            if (StartsWithId(coded, id))
                return id;
        return 1;  // a box with another text
    }
    // A matching start is not enough, since the words of one id could begin those of a longer one.
    // After the match the text must end, or go on with a zero or a word of at least
    // WORD_VALUE_BASE.
    static bool StartsWithId(const std::u16string& coded, uint32_t id) {
        const std::u16string plain = TextEncodeId(id);
        const size_t words = plain.size();  // the id's words without the terminator
        return coded.size() >= words && coded.compare(0, words, plain, 0, words) == 0 &&
               (coded.size() == words || coded[words] >= WORD_VALUE_BASE || coded[words] == 0);
    }
};

// One-time password ----------------------------------------------------------------

TEST_F(ActAccountDialogsTest, OneTimeCodeStopsAtEightCharactersAndTravelsWithTheTrustBox) {
    struct Case {
        bool untick;
        const char* request;
    };
    // The box is ticked when the dialog opens, so a click on it turns "trust" into "once".
    const Case kCases[] = {{false, "otp 12345678 trust"}, {true, "otp 12345678 once"}};
    for (const Case& c : kCases) {
        const FrameId dlg = Open(ActDlgOneTimePasswordProc, 4);
        const FrameId edit = FrameGetChild(dlg, ACT_DLG_OTP_CHILD_EDIT);
        // Ten characters go in and the last two are lost, which leaves 12345678.
        Type(edit, u"1234567890");
        EXPECT_TRUE(EventTypingIsPrivate());  // the code stays out of recordings
        EXPECT_EQ(Text(edit), u"12345678");
        EXPECT_TRUE(CtlBtnIsChecked(FrameGetChild(dlg, ACT_DLG_OTP_CHILD_TRUST)));
        if (c.untick)
            CtlBtnClick(FrameGetChild(dlg, ACT_DLG_OTP_CHILD_TRUST));
        CtlBtnClick(FrameGetChild(dlg, ACT_DLG_OTP_CHILD_CONFIRM));
        EXPECT_EQ(m_shell.Take(), (Lines{c.request}));
        // Confirm is disabled by its own click, so a code is not sent twice.
        EXPECT_FALSE(FrameIsEnabled(FrameGetChild(dlg, ACT_DLG_OTP_CHILD_CONFIRM)));
        FrameDestroy(dlg);
    }
}

TEST_F(ActAccountDialogsTest, OneTimeCancelIsDisabledAfterOneClick) {
    const FrameId dlg = Open(ActDlgOneTimePasswordProc, 1);
    const FrameId cancel = FrameGetChild(dlg, ACT_DLG_OTP_CHILD_CANCEL);
    CtlBtnClick(cancel);
    EXPECT_FALSE(FrameIsEnabled(cancel));
    // A disabled button swallows this click; the direct notification below goes round the button
    // and tests the dialog's own guard, so one 7 in all is expected.
    CtlBtnClick(cancel);
    FrameNotify(cancel, CTL_BTN_NOTIFY_CLICK, 0, nullptr);  // a click that reaches it anyway
    EXPECT_EQ(Notices(dlg), (std::vector<uint32_t>{7}));
}

TEST_F(ActAccountDialogsTest, OneTimeDialogTellsItsParentOnlyOfAFailedLogin) {
    struct Case {
        uint32_t error;
        std::vector<uint32_t> notices;
    };
    // Every failure tried gives the same notice 7, whatever its code; success gives none and
    // leaves the cancel button enabled.
    const Case kCases[] = {{0, {}}, {42, {7}}, {49, {7}}, {241, {7}}, {244, {7}}, {5, {7}}};
    for (const Case& c : kCases) {
        const FrameId dlg = Open(ActDlgOneTimePasswordProc, 1);
        const std::vector<uint8_t> record = ActLoginRecord(c.error, u"tester@hm.test");
        ActPost(ACT_RESULT_LOGIN, record.data(), uint32_t(record.size()));
        EXPECT_EQ(Notices(dlg), c.notices) << "error " << c.error;
        EXPECT_EQ(FrameIsEnabled(FrameGetChild(dlg, ACT_DLG_OTP_CHILD_CANCEL)), c.error == 0);
        FrameDestroy(dlg);
    }
}

// Choose account ---------------------------------------------------------------------

std::u16string SelectedAlias(FrameId dlg) {
    // The list knows its selection as an item code, so the code is turned into its item frame and
    // that frame is asked for the alias.
    const FrameId list = FrameGetChild(dlg, ACT_DLG_CHOOSE_CHILD_LIST);
    uint32_t code = 0;
    if (!CtlFrameListGetSelection(list, &code))
        return u"-";
    std::u16string alias;
    FrameSend(CtlFrameListGetItemFrameId(list, code), ACT_CHOOSE_ITEM_MSG_GET_ALIAS, &alias, nullptr);
    return alias;
}

TEST_F(ActAccountDialogsTest, ChooseAccountSelectsTheFirstAliasInOrderAndConfirmsOnce) {
    // In the order of the shell zeta is first; alpha can be selected only if the dialog sorts.
    m_shell.aliases = {u"zeta", u"alpha", u"mid"};
    m_shell.accountName = u"";
    const FrameId dlg = Open(ActDlgChooseAccountProc);
    EXPECT_EQ(SelectedAlias(dlg), u"alpha");
    const FrameId confirm = FrameGetChild(dlg, ACT_DLG_CHOOSE_CHILD_CONFIRM);
    EXPECT_TRUE(FrameIsEnabled(confirm));
    std::u16string chosen;
    m_notices.clear();
    CtlBtnClick(confirm);
    ASSERT_EQ(m_notices.size(), 1u);
    EXPECT_EQ(m_notices[0].notifyId, 7u);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(m_notices[0].param)), u"alpha");
    EXPECT_FALSE(FrameIsEnabled(confirm));
    m_notices.clear();
    FrameNotify(confirm, CTL_BTN_NOTIFY_CLICK, 0, nullptr);  // confirmed already
    EXPECT_TRUE(Notices(dlg).empty());
}

TEST_F(ActAccountDialogsTest, ChooseAccountConfirmRule) {
    struct Case {
        std::vector<std::u16string> aliases;
        std::u16string current;
        bool enabled;
    };
    // Confirm is enabled when an alias is selected and differs from the current account. In the
    // last row the sorted list selects b, which is not main, so it is enabled although main is
    // also listed.
    const Case kCases[] = {
        {{u"main"}, u"main", false},       // the account logged in now
        {{u"main"}, u"Main", true},        // compared exactly
        {{u"main"}, u"", true},            // none logged in
        {{}, u"", false},                  // nothing to choose
        {{u"b", u"main"}, u"main", true},  // "b" comes first
    };
    for (const Case& c : kCases) {
        m_shell.aliases = c.aliases;
        m_shell.accountName = c.current;
        const FrameId dlg = Open(ActDlgChooseAccountProc);
        EXPECT_EQ(FrameIsEnabled(FrameGetChild(dlg, ACT_DLG_CHOOSE_CHILD_CONFIRM)), c.enabled)
            << c.aliases.size() << " aliases, current " << ActUtf8(c.current);
        FrameDestroy(dlg);
    }
}

TEST_F(ActAccountDialogsTest, ChooseAccountDoubleClickConfirmsTheClickedAlias) {
    m_shell.aliases = {u"one", u"two"};
    m_shell.accountName = u"";
    const FrameId dlg = Open(ActDlgChooseAccountProc);
    const FrameId list = FrameGetChild(dlg, ACT_DLG_CHOOSE_CHILD_LIST);
    const FrameId two = CtlFrameListGetItemFrameId(list, 1);
    FrameMouseRec click = {0, 0, 4, 4, 1, 1, 0};
    FrameSendSys(two, FRAME_MSG_MOUSE_DOWN, &click, nullptr);
    EXPECT_EQ(SelectedAlias(dlg), u"two");
    m_notices.clear();
    // The same press with clickFlags 1 counts as the double click; the first press only moved the
    // selection.
    click.clickFlags = 1;
    FrameSendSys(two, FRAME_MSG_MOUSE_DOWN, &click, nullptr);
    std::vector<std::u16string> chosen;
    // Other notices may come along with the click, so only those of the dialog with id 7 are kept,
    // and each alias is copied.
    for (const CtlNotice& n : m_notices)
        if (n.child == dlg && n.notifyId == 7)
            chosen.push_back(reinterpret_cast<const char16_t*>(n.param));
    EXPECT_EQ(chosen, (std::vector<std::u16string>{u"two"}));
}

// E-mail change ------------------------------------------------------------------------

class ActChangeEmailTest : public ActAccountDialogsTest {
protected:
    FrameId m_ctl = 0;
    void SetUp() override {
        ActAccountDialogsTest::SetUp();
        // Set before the control opens; an address equal to it is refused with
        // ACT_TEXT_EMAIL_SAME.
        m_shell.accountName = u"old@hm.test";
        m_ctl = Open(ActCtlChangeEmailProc);
    }
    // Looks the child up each time because some tests below replace m_ctl when they open the
    // control again; a kept id would belong to the destroyed one.
    FrameId Child(uint32_t code) const { return FrameGetChild(m_ctl, code); }
    void Fill(const std::u16string& first, const std::u16string& second, const std::u16string& password) {
        Type(Child(ACT_CTL_EMAIL_CHILD_EDIT_EMAIL1), first);
        Type(Child(ACT_CTL_EMAIL_CHILD_EDIT_EMAIL2), second);
        Type(Child(ACT_CTL_EMAIL_CHILD_EDIT_PASS), password);
    }
};

TEST_F(ActChangeEmailTest, SubmitWaitsForAllThreeFields) {
    const FrameId submit = Child(ACT_CTL_EMAIL_CHILD_SUBMIT);
    EXPECT_FALSE(FrameIsEnabled(submit));
    Type(Child(ACT_CTL_EMAIL_CHILD_EDIT_EMAIL1), u"a@b.c");
    Type(Child(ACT_CTL_EMAIL_CHILD_EDIT_EMAIL2), u"a@b.c");
    EXPECT_FALSE(FrameIsEnabled(submit));
    Type(Child(ACT_CTL_EMAIL_CHILD_EDIT_PASS), u"p");
    EXPECT_TRUE(FrameIsEnabled(submit));
    // The password was one character long, so one backspace empties it and disables the button
    // again.
    Key(Child(ACT_CTL_EMAIL_CHILD_EDIT_PASS), KEY_BACKSPACE);
    EXPECT_FALSE(FrameIsEnabled(submit));
}

TEST_F(ActChangeEmailTest, RefusalsAndTheRequest) {
    struct Case {
        const char16_t* first;
        const char16_t* second;
        uint32_t box;      // text of the refusal, 0: none
        Lines requests;
    };
    // A bad address is typed alike in both fields, so its refusal cannot come from the mismatch
    // check. The pairs old/old and Old/Old differ by one capital: the first equals the account
    // name and is refused, the second is sent.
    const Case kCases[] = {
        {u"not-an-address", u"not-an-address", ACT_TEXT_EMAIL_INVALID, {}},
        {u"x@nodot", u"x@nodot", ACT_TEXT_EMAIL_INVALID, {}},
        {u"old@hm.test", u"old@hm.test", ACT_TEXT_EMAIL_SAME, {}},
        {u"Old@hm.test", u"Old@hm.test", 0, {"email Old@hm.test pw"}},  // exact comparison
        {u"new@hm.test", u"New@hm.test", ACT_TEXT_EMAIL_MISMATCH, {}},
        {u"new@hm.test", u"new@hm.test", 0, {"email new@hm.test pw"}},
    };
    for (const Case& c : kCases) {
        FrameDestroy(m_ctl);
        m_ctl = Open(ActCtlChangeEmailProc);
        Fill(c.first, c.second, u"pw");
        CtlBtnClick(Child(ACT_CTL_EMAIL_CHILD_SUBMIT));
        EXPECT_EQ(BoxTextId(m_ctl, ACT_CTL_EMAIL_CHILD_MESSAGE), c.box) << ActUtf8(c.first);
        EXPECT_EQ(m_shell.Take(), c.requests) << ActUtf8(c.first);
        // The wait dialog must be up exactly when a request went out.
        EXPECT_EQ(Live(m_ctl, ACT_CTL_EMAIL_CHILD_WAIT) != 0, !c.requests.empty());
        if (c.box) {
            // Closing the box clears the password and hands the control back.
            FrameNotify(FrameGetChild(Live(m_ctl, ACT_CTL_EMAIL_CHILD_MESSAGE), 0), DLG_MSG_NOTIFY_OK, 0, nullptr);
            EXPECT_EQ(Live(m_ctl, ACT_CTL_EMAIL_CHILD_MESSAGE), 0u);
            EXPECT_EQ(Text(Child(ACT_CTL_EMAIL_CHILD_EDIT_PASS)), u"");
            EXPECT_TRUE(FrameIsEnabled(m_ctl));
            EXPECT_EQ(FrameGetFocus(), Child(ACT_CTL_EMAIL_CHILD_EDIT_PASS));
        }
    }
}

TEST_F(ActChangeEmailTest, ResultsOfTheChange) {
    struct Case {
        uint32_t error;
        std::vector<uint32_t> notices;
        bool box, enabled;
    };
    // Error 0 ends with notice 7. Error 1 shows no box and hands the control back; error 34 shows
    // one and keeps the control disabled under it.
    const Case kCases[] = {{0, {7}, false, false}, {1, {}, false, true}, {34, {}, true, false}};
    for (const Case& c : kCases) {
        FrameDestroy(m_ctl);
        m_ctl = Open(ActCtlChangeEmailProc);
        Fill(u"new@hm.test", u"new@hm.test", u"pw");
        CtlBtnClick(Child(ACT_CTL_EMAIL_CHILD_SUBMIT));
        m_shell.Take();
        m_notices.clear();
        uint8_t record[ACT_CHANGE_EMAIL_RECORD_BYTES] = {};
        memcpy(record, &c.error, 4);
        ActPost(ACT_RESULT_CHANGE_EMAIL, record, sizeof(record));
        EXPECT_EQ(Notices(m_ctl), c.notices) << c.error;
        EXPECT_EQ(Live(m_ctl, ACT_CTL_EMAIL_CHILD_WAIT), 0u);
        EXPECT_EQ(Live(m_ctl, ACT_CTL_EMAIL_CHILD_MESSAGE) != 0, c.box) << c.error;
        if (c.error) {
            EXPECT_EQ(FrameIsEnabled(m_ctl), c.enabled) << c.error;
        }
    }
}

TEST_F(ActChangeEmailTest, HidingAccountNamesMasksTheAddressesAndKeepsThem) {
    Type(Child(ACT_CTL_EMAIL_CHILD_EDIT_EMAIL1), u"a@b.c");
    Type(Child(ACT_CTL_EMAIL_CHILD_EDIT_EMAIL2), u"d@e.f");
    EXPECT_FALSE(FrameTestStyles(Child(ACT_CTL_EMAIL_CHILD_EDIT_EMAIL1), CTL_EDIT_STYLE_PASSWORD));
    m_shell.flags[ACT_PREF_FLAG_HIDE_ACCOUNT_NAME] = 1;
    // The flag is changed in the shell and then broadcast as its number and new value; the open
    // control learns of the change from the broadcast.
    uintptr_t change[2] = {ACT_PREF_FLAG_HIDE_ACCOUNT_NAME, 1};
    FrameBroadcast(UI_MSG_PREF_FLAG_CHANGED, change, nullptr);
    // Looked up again through Live, so the check works whether an edit was restyled or replaced by
    // a new one.
    for (uint32_t code : {ACT_CTL_EMAIL_CHILD_EDIT_EMAIL1, ACT_CTL_EMAIL_CHILD_EDIT_EMAIL2})
        EXPECT_TRUE(FrameTestStyles(Live(m_ctl, code), CTL_EDIT_STYLE_PASSWORD));
    EXPECT_EQ(Text(Live(m_ctl, ACT_CTL_EMAIL_CHILD_EDIT_EMAIL1)), u"a@b.c");
    EXPECT_EQ(Text(Live(m_ctl, ACT_CTL_EMAIL_CHILD_EDIT_EMAIL2)), u"d@e.f");
}

TEST(ActEmailAddress, Rule) {
    struct Case {
        const char16_t* address;
        bool valid;
    };
    // The false rows with text break one thing each: nothing before the @, nothing between @ and
    // dot, nothing after the dot, no dot, a second @, a space, a backslash.
    const Case kCases[] = {
        {u"a@b.c", true},      {u"first.last+x@mail.hm.test", true}, {u"@b.c", false},
        {u"a@.c", false},      {u"a@b.", false},                     {u"a@b", false},
        {u"a@b@c.d", false},   {u"a b@c.d", false},                  {u"a\\b@c.d", false},
        {u"", false},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(ActEmailAddressIsValid(c.address), c.valid) << ActUtf8(c.address);
    // 60 letters and the 4 characters of @b.c make 64, the longest address allowed; one more
    // letter gives 65 and is refused.
    const std::u16string longest = std::u16string(60, u'a') + u"@b.c";
    EXPECT_TRUE(ActEmailAddressIsValid(longest.c_str()));
    EXPECT_FALSE(ActEmailAddressIsValid((u"a" + longest).c_str()));
}

// Validation notice ----------------------------------------------------------------------

TEST_F(ActAccountDialogsTest, ValidationNoticeResendResults) {
    struct Case {
        uint32_t error;
        std::vector<uint32_t> notices;
        bool errorBox, enabled;
    };
    // Error 0 notifies 10, and error 1 only enables the dialog again. Error 9 opens the error box,
    // and the dialog stays disabled beneath it.
    const Case kCases[] = {{0, {10}, false, false}, {1, {}, false, true}, {9, {}, true, false}};
    const std::vector<uint8_t> record = ActLoginRecord(0, u"tester@hm.test");
    for (const Case& c : kCases) {
        // The dialog gets a pointer to this local, which points into record; both live until the
        // dialog is destroyed at the end of the pass.
        ActLoginAccepted accepted = {record.data(), 2, 0};
        const FrameId dlg = Open(ActDlgValidationErrorProc, reinterpret_cast<uintptr_t>(&accepted));
        FrameNotify(FrameGetChild(dlg, ACT_DLG_VALIDATION_CHILD_RESEND), CTL_TEXTML_NOTIFY_LINK, 1, nullptr);
        EXPECT_EQ(m_shell.Take(), (Lines{"resend"}));
        EXPECT_NE(Live(dlg, ACT_DLG_VALIDATION_CHILD_WAIT), 0u);
        EXPECT_FALSE(FrameIsEnabled(dlg));
        m_notices.clear();
        ActPostWord(ACT_RESULT_RESEND_EMAIL, c.error);
        EXPECT_EQ(Live(dlg, ACT_DLG_VALIDATION_CHILD_WAIT), 0u);
        EXPECT_EQ(Notices(dlg), c.notices);
        EXPECT_EQ(Live(dlg, ACT_DLG_VALIDATION_CHILD_ERROR) != 0, c.errorBox);
        EXPECT_EQ(FrameIsEnabled(dlg), c.enabled);
        FrameDestroy(dlg);
    }
}

TEST_F(ActAccountDialogsTest, ValidationNoticeChoices) {
    const std::vector<uint8_t> record = ActLoginRecord(0, u"tester@hm.test");
    ActLoginAccepted accepted = {record.data(), 3, 0};
    const FrameId dlg = Open(ActDlgValidationErrorProc, reinterpret_cast<uintptr_t>(&accepted));
    FrameNotify(FrameGetChild(dlg, ACT_DLG_VALIDATION_CHILD_CHANGE), CTL_TEXTML_NOTIFY_LINK, 1, nullptr);
    FrameNotify(FrameGetChild(dlg, ACT_DLG_VALIDATION_CHILD_GO_ON), CTL_TEXTML_NOTIFY_LINK, 1, nullptr);
    CtlBtnClick(FrameGetChild(dlg, ACT_DLG_VALIDATION_CHILD_GIVE_UP));
    // The ids tell the choices apart: change is 7, go on is 9 and give up is 8, in the order
    // clicked.
    EXPECT_EQ(Notices(dlg), (std::vector<uint32_t>{7, 9, 8}));
    // The wait dialog's cancel ends the resend.
    FrameNotify(FrameGetChild(dlg, ACT_DLG_VALIDATION_CHILD_RESEND), CTL_TEXTML_NOTIFY_LINK, 1, nullptr);
    FrameNotify(FrameGetChild(dlg, ACT_DLG_VALIDATION_CHILD_WAIT), DLG_MSG_NOTIFY_CANCEL, 0, nullptr);
    EXPECT_EQ(m_shell.Take(), (Lines{"resend", "cancel 4"}));
}

// Through the login frame ----------------------------------------------------------------

class ActLoginRoadTest : public ActAccountDialogsTest {
protected:
    FrameId m_frame = 0;
    // Leaves each test with a login sent and no result yet; the tests then post the results in the
    // order they want.
    void SetUp() override {
        ActAccountDialogsTest::SetUp();
        m_shell.canStore = false;
        m_frame = FrameCreate(m_parent, FRAME_STYLE_FILL_PARENT, 0, ActFrLoginProc, 0, u"ActFrLogin");
        Type(FrameGetFocus(), u"tester@hm.test");
        LogIn();
    }
    FrameId LoginDialog() const { return FrameGetChild(m_frame, ACT_FR_LOGIN_CHILD_LOGIN); }
    // Starts from the address field: Tab moves to the password and Enter sends. Taking the line
    // here keeps it out of the comparisons in the tests.
    void LogIn() {
        Key(FrameGetFocus(), KEY_TAB);
        Type(FrameGetFocus(), u"pw");
        Key(FrameGetFocus(), KEY_ENTER);
        EXPECT_EQ(m_shell.Take(), (Lines{"login tester@hm.test pw"}));
        TakeNotices();
    }
    void PostLogin(uint32_t error) {
        const std::vector<uint8_t> record = ActLoginRecord(error, u"tester@hm.test");
        ActPost(ACT_RESULT_LOGIN, record.data(), uint32_t(record.size()));
    }
    std::vector<uint32_t> FrameNotices() { return Notices(m_frame); }
};

TEST_F(ActLoginRoadTest, SecondStepSucceedsWithoutCancellingTheLogin) {
    // Asks for the second step in place of a login result: the code dialog opens and the login
    // dialog is hidden, with the login still running.
    ActPostWord(ACT_RESULT_SECOND_STEP, 4);
    const FrameId otp = Live(m_frame, ACT_FR_LOGIN_CHILD_ONE_TIME_PASSWORD);
    ASSERT_NE(otp, 0u);
    EXPECT_FALSE(FrameIsShown(LoginDialog()));
    Type(FrameGetChild(otp, ACT_DLG_OTP_CHILD_EDIT), u"123456");
    CtlBtnClick(FrameGetChild(otp, ACT_DLG_OTP_CHILD_CONFIRM));
    EXPECT_EQ(m_shell.Take(), (Lines{"otp 123456 trust"}));
    // This is the result of the login sent in SetUp. The frame closes the code dialog itself, and
    // a close taken for a cancel would show up before the "done" line.
    PostLogin(0);
    EXPECT_EQ(Live(m_frame, ACT_FR_LOGIN_CHILD_ONE_TIME_PASSWORD), 0u);
    EXPECT_EQ(m_shell.Take(), (Lines{"done"}));  // no cancel on the way
    EXPECT_EQ(FrameNotices(), (std::vector<uint32_t>{7}));
}

TEST_F(ActLoginRoadTest, RefusedCodeReturnsToTheLoginDialog) {
    ActPostWord(ACT_RESULT_SECOND_STEP, 1);
    const FrameId otp = Live(m_frame, ACT_FR_LOGIN_CHILD_ONE_TIME_PASSWORD);
    Type(FrameGetChild(otp, ACT_DLG_OTP_CHILD_EDIT), u"999999");
    CtlBtnClick(FrameGetChild(otp, ACT_DLG_OTP_CHILD_CONFIRM));
    m_shell.Take();
    // A refused code ends the whole login: the frame cancels it, closes the code dialog and shows
    // the login dialog, without telling its own parent.
    PostLogin(42);
    EXPECT_EQ(Live(m_frame, ACT_FR_LOGIN_CHILD_ONE_TIME_PASSWORD), 0u);
    EXPECT_EQ(m_shell.Take(), (Lines{"cancel 1"}));
    EXPECT_TRUE(FrameIsShown(LoginDialog()));
    EXPECT_TRUE(FrameNotices().empty());
}

TEST_F(ActLoginRoadTest, SeveralGameAccountsAskForAChoice) {
    m_shell.aliases = {u"second", u"first"};
    m_shell.accountName = u"";
    PostLogin(245);
    const FrameId choose = Live(m_frame, ACT_FR_LOGIN_CHILD_CHOOSE_ACCOUNT);
    ASSERT_NE(choose, 0u);
    EXPECT_FALSE(FrameIsShown(LoginDialog()));
    // Nothing was selected by hand; "first" comes before "second" when sorted, so it is the one
    // confirmed.
    CtlBtnClick(FrameGetChild(choose, ACT_DLG_CHOOSE_CHILD_CONFIRM));
    EXPECT_EQ(m_shell.Take(), (Lines{"account first"}));
    EXPECT_EQ(Live(m_frame, ACT_FR_LOGIN_CHILD_CHOOSE_ACCOUNT), 0u);
    EXPECT_TRUE(FrameIsShown(LoginDialog()));
    // The login goes on with the chosen account.
    PostLogin(0);
    EXPECT_EQ(m_shell.Take(), (Lines{"done"}));
    EXPECT_EQ(FrameNotices(), (std::vector<uint32_t>{7}));
}

TEST_F(ActLoginRoadTest, CancellingTheChoiceMakesTheLoginDialogReady) {
    m_shell.aliases = {u"a", u"b"};
    PostLogin(245);
    const FrameId choose = Live(m_frame, ACT_FR_LOGIN_CHILD_CHOOSE_ACCOUNT);
    ASSERT_NE(choose, 0u);
    CtlBtnClick(FrameGetChild(choose, ACT_DLG_CHOOSE_CHILD_CANCEL));
    EXPECT_EQ(m_shell.Take(), (Lines{"cancel 1"}));
    EXPECT_TRUE(FrameIsShown(LoginDialog()));
    EXPECT_TRUE(FrameIsEnabled(LoginDialog()));
    // A new login starts with the password typed again.
    const FrameId password = FrameGetChild(FrameGetChild(LoginDialog(), 1), 4);
    Type(password, u"pw2");
    Key(password, KEY_ENTER);
    // Only pw2 is sent, so the password of the first login was cleared; otherwise the new
    // characters would have joined it.
    EXPECT_EQ(m_shell.Take(), (Lines{"login tester@hm.test pw2"}));
}

TEST_F(ActLoginRoadTest, OneAccountOrNoneIsAnError) {
    m_shell.aliases = {u"only"};
    // The same error 245 as above, but a single alias leaves nothing to choose, so the login
    // dialog stays.
    PostLogin(245);
    EXPECT_EQ(Live(m_frame, ACT_FR_LOGIN_CHILD_CHOOSE_ACCOUNT), 0u);
    EXPECT_TRUE(FrameIsShown(LoginDialog()));
}

TEST_F(ActLoginRoadTest, ChangingTheAddressLogsOutAndSaysSo) {
    // The mail status comes before the login result and must be remembered: with it, error 0 opens
    // the validation notice instead of finishing the login.
    ActPostWord(ACT_RESULT_MAIL_STATUS, 2);
    PostLogin(0);
    const FrameId notice = Live(m_frame, ACT_FR_LOGIN_CHILD_VALIDATION);
    ASSERT_NE(notice, 0u);
    FrameNotify(FrameGetChild(notice, ACT_DLG_VALIDATION_CHILD_CHANGE), CTL_TEXTML_NOTIFY_LINK, 1, nullptr);
    const FrameId change = Live(m_frame, ACT_FR_LOGIN_CHILD_RENAME);
    ASSERT_NE(change, 0u);
    EXPECT_EQ(Live(m_frame, ACT_FR_LOGIN_CHILD_VALIDATION), 0u);
    Type(FrameGetChild(change, ACT_CTL_EMAIL_CHILD_EDIT_EMAIL1), u"new@hm.test");
    Type(FrameGetChild(change, ACT_CTL_EMAIL_CHILD_EDIT_EMAIL2), u"new@hm.test");
    Type(FrameGetChild(change, ACT_CTL_EMAIL_CHILD_EDIT_PASS), u"pw");
    CtlBtnClick(FrameGetChild(change, ACT_CTL_EMAIL_CHILD_SUBMIT));
    EXPECT_EQ(m_shell.Take(), (Lines{"email new@hm.test pw"}));
    uint8_t record[ACT_CHANGE_EMAIL_RECORD_BYTES] = {};
    // Byte counts of UTF-16 text: 14 characters are 28 bytes and 11 are 22. The zeroed record
    // supplies the terminators.
    memcpy(record + ACT_CHANGE_EMAIL_RECORD_TEXT1, u"tester@hm.test", 28);
    memcpy(record + ACT_CHANGE_EMAIL_RECORD_TEXT2, u"new@hm.test", 22);
    ActPost(ACT_RESULT_CHANGE_EMAIL, record, sizeof(record));
    EXPECT_EQ(Live(m_frame, ACT_FR_LOGIN_CHILD_RENAME), 0u);
    // No "done" here: a changed address ends in a logout, and the user is back at the login dialog
    // with text 315 in a box.
    EXPECT_EQ(m_shell.Take(), (Lines{"disconnect"}));
    EXPECT_TRUE(FrameIsShown(LoginDialog()));
    EXPECT_EQ(BoxTextId(m_frame, 8), 315u);
}

TEST_F(ActLoginRoadTest, ResentValidationGoesOnAfterTheMessage) {
    ActPostWord(ACT_RESULT_MAIL_STATUS, 3);
    PostLogin(0);
    const FrameId notice = Live(m_frame, ACT_FR_LOGIN_CHILD_VALIDATION);
    ASSERT_NE(notice, 0u);
    FrameNotify(FrameGetChild(notice, ACT_DLG_VALIDATION_CHILD_RESEND), CTL_TEXTML_NOTIFY_LINK, 1, nullptr);
    ActPostWord(ACT_RESULT_RESEND_EMAIL, 0);
    EXPECT_EQ(Live(m_frame, ACT_FR_LOGIN_CHILD_VALIDATION), 0u);
    EXPECT_EQ(BoxTextId(m_frame, 6), 338u);
    // The "done" line is missing until the message is closed, so the login does not go on behind
    // the box.
    EXPECT_EQ(m_shell.Take(), (Lines{"resend"}));
    FrameNotify(FrameGetChild(Live(m_frame, 6), 0), DLG_MSG_NOTIFY_OK, 0, nullptr);
    EXPECT_EQ(m_shell.Take(), (Lines{"done"}));
    EXPECT_EQ(FrameNotices(), (std::vector<uint32_t>{7}));
}

}  // namespace
