// The login screens against a fake shell: typing with Tab and Enter, the
// login results, the steps after an accepted login, and the remembered
// password.
#include "Base/Rtl/LogTestUtil.h"
#include "Game/Ui/Account/ActDlgAuth.h"
#include "Game/Ui/Account/ActEula.h"
#include "Game/Ui/Account/ActFrLogin.h"
#include "Game/Ui/Account/ActFrLoginArt.h"
#include "Game/Ui/Account/ActLogin.h"
#include "Game/Ui/Account/ActLoginTestUtil.h"
#include "Game/Ui/Account/ActMotd.h"
#include "Game/Ui/Account/ActPregame.h"
#include "Game/Ui/Account/ActShell.h"
#include "Game/Ui/UiError.h"
#include "Game/Ui/UiMsg.h"
#include "Game/Ui/UiScreen.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Str.h"
#include "Base/Services/Url.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlDropList.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlTextBtn.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Event/EvtPrivate.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameSys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

using Lines = std::vector<std::string>;

class ActLoginTest : public CtlTest {
protected:
    TestDefaultArchive m_archive;
    ActFakeShell m_shell;
    FrameId m_parent = 0;
    FrameId m_frame = 0;

    void SetUp() override {
        CtlTest::SetUp();
        m_parent = MakeParent({0, 0}, {1280, 720});
    }
    void TearDown() override {
        FrameDestroy(m_parent);
        CtlTest::TearDown();
    }
    // Opens the login frame; a read of the remembered password is answered
    // with "none stored" unless the test answers it itself.
    void Open(bool answerRead = true) {
        m_frame = FrameCreate(m_parent, FRAME_STYLE_FILL_PARENT, 0, ActFrLoginProc, 0, u"ActFrLogin");
        TakeNotices();
        if (answerRead && m_shell.requests == Lines{"read"}) {
            m_shell.Take();
            uint8_t none[4 + 2 * (ACT_ACCOUNT_CHARS + ACT_PASSWORD_CHARS)] = {254};
            ActPost(ACT_RESULT_CREDENTIAL_READ, none, sizeof(none));
        }
    }
    FrameId Dialog() const { return FrameGetChild(m_frame, ACT_FR_LOGIN_CHILD_LOGIN); }
    FrameId Control() const { return FrameGetChild(Dialog(), 1); }
    FrameId Field(uint32_t code) const { return FrameGetChild(Control(), code); }
    FrameId Live(FrameId parent, uint32_t code) const {
        const FrameId child = FrameGetChild(parent, code);
        return child && !FrameIsDestroying(child) ? child : 0;
    }
    // Keys go to whatever holds the focus, as the player's keyboard does.
    void Type(const std::u16string& chars) {
        for (char16_t ch : chars) {
            ASSERT_NE(FrameGetFocus(), 0u);
            FrameKeyRec rec = {ch, 0, 0};
            FrameSendSys(FrameGetFocus(), FRAME_MSG_KEY, &rec, nullptr);
        }
    }
    void Press(uint32_t key) {
        ASSERT_NE(FrameGetFocus(), 0u);
        Key(FrameGetFocus(), key);
    }
    // Types a character into the field and takes it back, as a player's
    // edit that leaves the text as it was.
    void Touch(FrameId field) {
        FrameSetFocus(field);
        Type(u"x");
        Press(KEY_BACKSPACE);
    }
    static std::u16string Text(FrameId edit) {
        char16_t buffer[256];
        CtlEditGetText(edit, buffer, 256);
        return buffer;
    }
    // The login frame's notifications to its parent, ids only.
    std::vector<uint32_t> FrameNotices() {
        std::vector<uint32_t> ids;
        for (const CtlNotice& n : m_notices)
            if (n.child == m_frame && n.notifyId >= FRAME_NOTIFY_EX)
                ids.push_back(n.notifyId);
        m_notices.clear();
        return ids;
    }
    void LogIn(const std::u16string& account, const std::u16string& password) {
        Type(account);
        Press(KEY_TAB);
        Type(password);
        Press(KEY_ENTER);
    }
    void Accept(uint32_t mailStatus, uint8_t eulaVersion = 0) {
        if (mailStatus)
            ActPostWord(ACT_RESULT_MAIL_STATUS, mailStatus);
        const std::vector<uint8_t> record = ActLoginRecord(0, u"tester@hm.test", eulaVersion);
        ActPost(ACT_RESULT_LOGIN, record.data(), uint32_t(record.size()));
    }
};

// What a player types into the login's account and password boxes never
// reaches an event recording: typing is private while either has the focus.
TEST_F(ActLoginTest, TypingIntoTheAccountAndPasswordBoxesStaysOutOfRecordings) {
    Open();
    for (uint32_t code : {1u, 4u}) {
        FrameSetFocus(Field(code));
        EXPECT_TRUE(EventTypingIsPrivate()) << code;
        FrameSetFocus(Field(2));  // the remember box
        EXPECT_FALSE(EventTypingIsPrivate()) << code;
    }
}

// The log's last lines go into a crash report, which names the account
// only where the player agrees: the login is logged without it.
TEST_F(ActLoginTest, TheLoginIsLoggedWithoutTheAccountName) {
    Open();
    LogQueue* log = LogQueueCreate(0);
    LogIn(u"tester@hm.test", u"s3cret");
    EXPECT_EQ(m_shell.Take(), (Lines{"login tester@hm.test s3cret"}));
    bool logged = false;
    for (const std::string& line : TestLogTake(log)) {
        logged = logged || line.rfind("Login: logging in", 0) == 0;
        EXPECT_EQ(line.find("tester@hm.test"), std::string::npos) << line;
    }
    EXPECT_TRUE(logged);
    LogQueueDestroy(log);
}

TEST_F(ActLoginTest, TypingTabAndEnterLogsInAndHandsTheRecordUp) {
    m_shell.flags[ACT_PREF_FLAG_EMAIL_ADDRESS] = 1;
    Open();
    EXPECT_EQ(FrameGetFocus(), Field(1));
    EXPECT_FALSE(FrameIsEnabled(FrameGetChild(Dialog(), 2)));  // nothing typed: no login button
    LogIn(u"tester@hm.test", u"s3cret");
    EXPECT_EQ(Text(Field(1)), u"tester@hm.test");
    EXPECT_EQ(m_shell.Take(), (Lines{"login tester@hm.test s3cret"}));
    EXPECT_FALSE(FrameIsEnabled(Dialog()));
    EXPECT_NE(Live(Dialog(), 11), 0u);  // the wait dialog
    // A second Enter while the login is pending sends nothing.
    Key(Field(4), KEY_ENTER);
    EXPECT_TRUE(m_shell.Take().empty());

    m_shell.canStore = false;
    Accept(0);
    EXPECT_EQ(Live(Dialog(), 11), 0u);
    EXPECT_EQ(m_shell.Take(), (Lines{"done"}));
    EXPECT_EQ(FrameNotices(), (std::vector<uint32_t>{7}));
    EXPECT_FALSE(FrameIsEnabled(m_frame));
    EXPECT_EQ(m_shell.strings[ACT_PREF_STRING_EMAIL], u"tester@hm.test");
    EXPECT_EQ(m_shell.values[ACT_PREF_VALUE_LAST_LOGIN_METHOD], 1u);
}

TEST_F(ActLoginTest, TheRememberedAccountFillsTheFieldAndTheFocusStartsAtThePassword) {
    m_shell.flags[ACT_PREF_FLAG_EMAIL_ADDRESS] = 1;
    m_shell.strings[ACT_PREF_STRING_EMAIL] = u"kept@hm.test";
    Open();
    EXPECT_EQ(Text(Field(1)), u"kept@hm.test");
    EXPECT_EQ(FrameGetFocus(), Field(4));
    Type(u"pw");
    Press(KEY_TAB);
    EXPECT_EQ(FrameGetFocus(), Field(1));
    // Clicking the button runs the same login as Enter.
    CtlBtnClick(FrameGetChild(Dialog(), 2));
    EXPECT_EQ(m_shell.Take(), (Lines{"login kept@hm.test pw"}));
}

std::vector<std::string> s_opened;

int32_t OpenUrlListener(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == UI_MSG_OPEN_URL && data)
        s_opened.push_back(*static_cast<const char* const*>(data));
    return FrameCallBase(hdr, data, out);
}

// A player who cannot log in reaches the network diagnostic and the support
// page (the help centre, URL id 17) from the dialog itself.
TEST_F(ActLoginTest, TheDiagnosticAndSupportLinksStartWhatTheyName) {
    UrlSetLanguage(0);
    s_opened.clear();
    const FrameId listener = FrameCreate(0, 0, 0x7701, OpenUrlListener, 0, nullptr);
    FrameRegisterMsg(listener, UI_MSG_OPEN_URL);
    Open();
    const FrameId diag = Live(Dialog(), 9), support = Live(Dialog(), 8);
    ASSERT_NE(diag, 0u);
    ASSERT_NE(support, 0u);
    EXPECT_TRUE(FrameIsShown(diag));
    EXPECT_TRUE(FrameIsShown(support));
    m_shell.Take();
    FrameSend(diag, CTL_TEXTBTN_MSG_CLICK, nullptr, nullptr);
    EXPECT_EQ(m_shell.Take(), Lines{"diag"});
    EXPECT_TRUE(s_opened.empty());
    FrameSend(support, CTL_TEXTBTN_MSG_CLICK, nullptr, nullptr);
    char16_t wide[256];
    UrlGet(17, 256, wide);
    char address[768];
    StrToUtf8(address, wide, sizeof(address));
    EXPECT_EQ(s_opened, Lines{address});
    EXPECT_TRUE(m_shell.Take().empty()) << "the link opens its page once, by itself";
    FrameDestroy(listener);
}

TEST_F(ActLoginTest, ABadAccountNameSendsNothingAndItsBoxMakesTheDialogReady) {
    Open();
    for (const std::u16string& name : {std::u16string(u"no-at-sign"), std::u16string(u"sp ace@hm.test")}) {
        CtlEditSetText(Field(1), name.c_str());
        CtlEditSetText(Field(4), u"pw");
        FrameSend(Dialog(), ACT_DLG_LOGIN_MSG_LOGIN, nullptr, nullptr);
        EXPECT_TRUE(m_shell.Take().empty()) << ActUtf8(name);
        const FrameId box = Live(Dialog(), 12);
        ASSERT_NE(box, 0u);
        EXPECT_FALSE(FrameIsEnabled(Dialog()));
        FrameNotify(box, 7, 0, nullptr);
        EXPECT_TRUE(FrameIsEnabled(Dialog()));
        EXPECT_EQ(Text(Field(4)), u"");  // the password is typed again
        Step();
    }
    // A backslash stands for the at sign.
    CtlEditSetText(Field(1), u"domain\\user");
    FrameSend(Dialog(), ACT_DLG_LOGIN_MSG_LOGIN, nullptr, nullptr);
    EXPECT_EQ(m_shell.Take(), (Lines{"login domain\\user "}));
}

// The account the program was given (its "email" option) fills the account
// field ahead of the remembered one; the password field has the keyboard.
TEST_F(ActLoginTest, TheGivenAccountFillsTheAccountField) {
    m_shell.flags[ACT_PREF_FLAG_EMAIL_ADDRESS] = 1;
    m_shell.strings[ACT_PREF_STRING_EMAIL] = u"remembered@hm.test";
    ActShellSetGivenAccount(u"given@hm.test");
    Open();
    ActShellSetGivenAccount(nullptr);
    EXPECT_EQ(Text(Field(1)), u"given@hm.test");
    EXPECT_EQ(FrameGetFocus(), Field(4));
}

// The refused logins the screen reported besides its error box.
std::vector<uint32_t> s_failedLogins;

void RecordFailedLogin(const uint8_t record[352]) {
    uint32_t error;
    memcpy(&error, record, sizeof(error));
    s_failedLogins.push_back(error);
}

TEST_F(ActLoginTest, LoginErrorsShowTheirBoxAndReEnableWhenTheyShould) {
    struct Case {
        uint32_t error;
        uint32_t boxCode;        // 0: no box
        bool enabledAtOnce;
        Lines requests;
        bool reported;           // told to the program (its "Login failed" line)
    };
    const Case kCases[] = {
        {1, 0, true, {}, false},
        {3039, 10, true, {}, true},  // shown as 247; the player may try again at once
        {8, 12, false, {"disconnect"}, true},
        {32, 12, false, {}, true},
        {242, 12, false, {}, true},
    };
    ActShellSetLoginFailed(RecordFailedLogin);
    Open();
    for (const Case& c : kCases) {
        CtlEditSetText(Field(1), u"tester@hm.test");
        CtlEditSetText(Field(4), u"pw");
        FrameSend(Dialog(), ACT_DLG_LOGIN_MSG_LOGIN, nullptr, nullptr);
        m_shell.Take();
        s_failedLogins.clear();
        const std::vector<uint8_t> record = ActLoginRecord(c.error, u"tester@hm.test");
        ActPost(ACT_RESULT_LOGIN, record.data(), uint32_t(record.size()));
        EXPECT_EQ(s_failedLogins, c.reported ? std::vector<uint32_t>{c.error} : std::vector<uint32_t>{}) << c.error;
        EXPECT_EQ(m_shell.Take(), c.requests) << c.error;
        EXPECT_EQ(FrameIsEnabled(Dialog()), c.enabledAtOnce) << c.error;
        EXPECT_EQ(Live(Dialog(), 11), 0u) << c.error;
        for (uint32_t code : {10u, 12u})
            EXPECT_EQ(Live(Dialog(), code) != 0, code == c.boxCode) << c.error << " box " << code;
        if (c.boxCode) {
            FrameNotify(Live(Dialog(), c.boxCode), 7, 0, nullptr);
            EXPECT_TRUE(FrameIsEnabled(Dialog())) << c.error;
            if (FrameId box = Live(Dialog(), c.boxCode))
                FrameDestroy(box);
        }
        EXPECT_TRUE(FrameNotices().empty()) << c.error;
        Step();
    }
    ActShellSetLoginFailed(nullptr);
}

// Enter in a field logs in only with an account and a password, as the
// Log In button does.
TEST_F(ActLoginTest, EnterWithoutAPasswordLogsNothingIn) {
    Open();
    Type(u"tester@hm.test");
    Press(KEY_TAB);
    Press(KEY_ENTER);
    EXPECT_TRUE(m_shell.Take().empty());
    EXPECT_TRUE(FrameIsEnabled(Dialog()));
    Type(u"pw");
    Press(KEY_ENTER);
    EXPECT_EQ(m_shell.Take(), (Lines{"login tester@hm.test pw"}));
}

TEST_F(ActLoginTest, CancellingTheWaitCancelsTheLoginAndItsResultReEnables) {
    Open();
    LogIn(u"tester@hm.test", u"pw");
    m_shell.Take();
    FrameNotify(Live(Dialog(), 11), DLG_MSG_NOTIFY_CANCEL, 0, nullptr);
    EXPECT_EQ(m_shell.Take(), (Lines{"cancel 1"}));
    const std::vector<uint8_t> record = ActLoginRecord(1, u"");
    ActPost(ACT_RESULT_LOGIN, record.data(), uint32_t(record.size()));
    EXPECT_TRUE(FrameIsEnabled(Dialog()));
    EXPECT_EQ(Live(Dialog(), 11), 0u);
}

// The steps after an accepted login: which requests go out, what opens, and
// when the frame hands the record up.
TEST_F(ActLoginTest, AfterLoginSteps) {
    struct Case {
        const char* name;
        uint32_t mailStatus;
        bool canStore;
        uint32_t savePassword;
        int32_t territory;
        uint8_t accepted;
        Lines requests;      // after the login request
        uint32_t opened;     // child of the frame left open, 0: none
        bool done;
    };
    const Case kCases[] = {
        {"no store", 0, false, 1, -1, 0, {"done"}, 0, true},
        {"forget", 0, true, 0, -1, 0, {"delete"}, 0, false},
        {"remember", 0, true, 1, -1, 0, {"store tester@hm.test pw"}, 0, false},
        {"mail rejected", 2, true, 0, -1, 0, {}, ACT_FR_LOGIN_CHILD_VALIDATION, false},
        {"mail returned", 3, false, 0, -1, 0, {}, ACT_FR_LOGIN_CHILD_VALIDATION, false},
        {"newer licence", 0, false, 0, 0, 0, {}, ACT_FR_LOGIN_CHILD_EULA, false},
        {"older licence", 0, false, 0, 3, 24, {}, ACT_FR_LOGIN_CHILD_EULA, false},
        {"same licence", 0, false, 0, 0, 25, {"done"}, 0, true},
        {"unknown territory", 0, false, 0, 9, 0, {"done"}, 0, true},
    };
    // Every territory's licence text is in the archive.
    m_shell.files[ActEulaGet(0)->fileIds[0]] = {'t'};
    for (const Case& c : kCases) {
        m_shell.canStore = c.canStore;
        m_shell.flags[ACT_PREF_FLAG_SAVE_PASSWORD] = c.savePassword;
        m_shell.accountTerritory = c.territory;
        Open();
        LogIn(u"tester@hm.test", u"pw");
        EXPECT_EQ(m_shell.Take(), (Lines{"login tester@hm.test pw"})) << c.name;
        Accept(c.mailStatus, c.accepted);
        EXPECT_EQ(m_shell.Take(), c.requests) << c.name;
        for (uint32_t code : {ACT_FR_LOGIN_CHILD_EULA, ACT_FR_LOGIN_CHILD_VALIDATION})
            EXPECT_EQ(Live(m_frame, code) != 0, code == c.opened) << c.name << " child " << code;
        EXPECT_EQ(FrameNotices(), c.done ? std::vector<uint32_t>{7} : std::vector<uint32_t>{}) << c.name;
        EXPECT_EQ(FrameIsShown(Dialog()), c.done || c.requests.empty() ? c.done : c.requests[0] != "store tester@hm.test pw")
            << c.name;
        FrameDestroy(m_frame);
        Step();
    }
}

TEST_F(ActLoginTest, TheCredentialResultGoesOnAndAFailedStoreClearsTheFlag) {
    struct Case {
        uint32_t savePassword;
        uint32_t result;
        uint32_t kind;
        uint32_t flagAfter;
    };
    const Case kCases[] = {
        {1, 0, ACT_RESULT_CREDENTIAL_STORE, 1},
        {1, 255, ACT_RESULT_CREDENTIAL_STORE, 0},
        {0, 0, ACT_RESULT_CREDENTIAL_DELETE, 0},
        {0, 256, ACT_RESULT_CREDENTIAL_DELETE, 0},  // nothing was stored: the login goes on
    };
    for (const Case& c : kCases) {
        m_shell.flags[ACT_PREF_FLAG_SAVE_PASSWORD] = c.savePassword;
        Open();
        LogIn(u"tester@hm.test", u"pw");
        Accept(0);
        m_shell.Take();
        // A result of another kind, or a second one, changes nothing.
        ActPostWord(c.kind == ACT_RESULT_CREDENTIAL_STORE ? ACT_RESULT_CREDENTIAL_DELETE : ACT_RESULT_CREDENTIAL_STORE,
                    0);
        EXPECT_TRUE(FrameNotices().empty());
        ActPostWord(c.kind, c.result);
        EXPECT_EQ(m_shell.Take(), (Lines{"done"})) << c.kind << " " << c.result;
        EXPECT_EQ(FrameNotices(), (std::vector<uint32_t>{7}));
        EXPECT_EQ(m_shell.flags[ACT_PREF_FLAG_SAVE_PASSWORD], c.flagAfter);
        ActPostWord(c.kind, c.result);
        EXPECT_TRUE(m_shell.Take().empty());
        FrameDestroy(m_frame);
        Step();
    }
}

TEST_F(ActLoginTest, GoingOnFromTheMailNoticeStillForgetsTheStoredPassword) {
    m_shell.flags[ACT_PREF_FLAG_SAVE_PASSWORD] = 0;
    Open();
    LogIn(u"tester@hm.test", u"pw");
    Accept(2);
    m_shell.Take();
    // The notice's "go on" (its notification 9).
    FrameNotify(Live(m_frame, ACT_FR_LOGIN_CHILD_VALIDATION), 9, 0, nullptr);
    EXPECT_EQ(m_shell.Take(), (Lines{"delete"}));
    ActPostWord(ACT_RESULT_CREDENTIAL_DELETE, 0);
    EXPECT_EQ(m_shell.Take(), (Lines{"done"}));
}

TEST_F(ActLoginTest, DecliningTheLicenceOrTheMailNoticeLogsOut) {
    for (uint32_t mail : {0u, 3u}) {
        m_shell.canStore = false;
        m_shell.accountTerritory = 0;
        Open();
        LogIn(u"tester@hm.test", u"pw");
        Accept(mail);
        m_shell.Take();
        const uint32_t code = mail ? ACT_FR_LOGIN_CHILD_VALIDATION : ACT_FR_LOGIN_CHILD_EULA;
        EXPECT_FALSE(FrameIsShown(Dialog()));
        if (mail)
            FrameNotify(Live(m_frame, code), DLG_MSG_NOTIFY_CANCEL, 0, nullptr);
        else
            CtlBtnClick(FrameGetChild(Live(m_frame, code), ACT_DLG_EULA_CHILD_DECLINE));
        EXPECT_EQ(m_shell.Take(), (Lines{"disconnect"}));
        EXPECT_EQ(Live(m_frame, code), 0u);
        EXPECT_TRUE(FrameIsShown(Dialog()));
        EXPECT_TRUE(FrameNotices().empty());
        FrameDestroy(m_frame);
        Step();
    }
    // Accepting records the version with the server and finishes.
    m_shell.files[ActEulaGet(0)->fileIds[0]] = {'t'};
    Open();
    LogIn(u"tester@hm.test", u"pw");
    Accept(0, 7);
    m_shell.Take();
    CtlBtnClick(FrameGetChild(Live(m_frame, ACT_FR_LOGIN_CHILD_EULA), ACT_DLG_EULA_CHILD_ACCEPT));
    EXPECT_EQ(m_shell.Take(), (Lines{"eula 25", "done"}));
    EXPECT_EQ(Live(m_frame, ACT_FR_LOGIN_CHILD_EULA), 0u);
    EXPECT_EQ(FrameNotices(), (std::vector<uint32_t>{7}));
}

// The licence: its lines in the player's language, Accept only over a
// text, one choice only.
TEST_F(ActLoginTest, TheLicenceShowsItsLinesAndAcceptSendsItsVersion) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;  // empty: none
        size_t lines;
        bool acceptEnabled;
    };
    auto utf16 = [](bool little, const std::u16string& text) {
        std::vector<uint8_t> bytes = little ? std::vector<uint8_t>{0xFF, 0xFE} : std::vector<uint8_t>{0xFE, 0xFF};
        for (char16_t c : text) {
            bytes.push_back(uint8_t(little ? c : c >> 8));
            bytes.push_back(uint8_t(little ? c >> 8 : c));
        }
        return bytes;
    };
    const Case kCases[] = {
        {"little-endian", utf16(true, u"Terms\r\n\r\nMore terms\r\n"), 3, true},
        {"big-endian", utf16(false, u"Terms\nMore"), 2, true},
        {"8-bit", {'a', '\r', 'b'}, 2, true},
        {"missing", {}, 0, false},
        {"only a mark", {0xFF, 0xFE}, 0, false},
    };
    for (const Case& c : kCases) {
        m_shell.files.clear();
        if (!c.file.empty())
            m_shell.files[ActEulaGet(2)->fileIds[0]] = c.file;
        const FrameId eula = FrameCreate(m_parent, 0, 40, ActDlgEulaProc, 2, u"Eula");
        const FrameId list = FrameGetChild(eula, ACT_DLG_EULA_CHILD_TEXT);
        size_t lines = 0;
        while (FrameGetChild(list, uint32_t(lines)))
            ++lines;
        EXPECT_EQ(lines, c.lines) << c.name;
        const FrameId accept = FrameGetChild(eula, ACT_DLG_EULA_CHILD_ACCEPT);
        const FrameId decline = FrameGetChild(eula, ACT_DLG_EULA_CHILD_DECLINE);
        EXPECT_EQ(FrameIsEnabled(accept), c.acceptEnabled) << c.name;
        EXPECT_TRUE(FrameIsEnabled(decline));
        TakeNotices();
        CtlBtnClick(c.acceptEnabled ? accept : decline);
        EXPECT_FALSE(FrameIsEnabled(accept));
        EXPECT_FALSE(FrameIsEnabled(decline));
        ASSERT_EQ(m_notices.size(), 1u) << c.name;
        EXPECT_EQ(m_notices[0].notifyId, c.acceptEnabled ? 7u : 8u);
        EXPECT_EQ(m_notices[0].param, c.acceptEnabled ? 25u : 0u);
        TakeNotices();
        FrameDestroy(eula);
        Step();
    }
}

// The logo draws its art whether or not it is in the archive yet: the
// texture loader fetches missing art, so the screen asks the shell for
// nothing (the bar: ActFrLoginArtTest).
TEST_F(ActLoginTest, TheLogoDrawsItsArtWithoutAskingForIt) {
    static std::vector<std::u16string> s_loaded;
    s_loaded.clear();
    FrameTextureHooks hooks = FrameTextureHooksGet();
    const FrameTextureHooks saved = hooks;
    hooks.loadArt = [](const char16_t file[], uint32_t) -> HGrTexture {
        s_loaded.emplace_back(file);
        return nullptr;
    };
    FrameSetTextureHooks(&hooks);
    m_shell.canStore = false;
    m_shell.canDownload = true;
    Open();
    Pass();
    FrameTimerTick(1.0f);
    Pass();
    FrameSetTextureHooks(&saved);
    EXPECT_TRUE(m_shell.Take().empty());
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(ACT_LOGO_FILE, path);
    EXPECT_NE(std::find(s_loaded.begin(), s_loaded.end(), std::u16string(path)), s_loaded.end());
}

// A licence file not yet in the archive is asked for once and shown when
// it arrives; until then only Decline is offered.
TEST_F(ActLoginTest, ALicenceFileOnItsWayIsShownWhenItArrives) {
    m_shell.canDownload = true;
    const uint32_t fileId = ActEulaGet(2)->fileIds[0];
    const FrameId eula = FrameCreate(m_parent, 0, 40, ActDlgEulaProc, 2, u"Eula");
    const FrameId accept = FrameGetChild(eula, ACT_DLG_EULA_CHILD_ACCEPT);
    const FrameId list = FrameGetChild(eula, ACT_DLG_EULA_CHILD_TEXT);
    EXPECT_EQ(m_shell.Take(), (Lines{"file " + std::to_string(fileId)}));
    EXPECT_FALSE(FrameIsEnabled(accept));
    FrameTimerTick(1.0f);
    EXPECT_FALSE(FrameIsEnabled(accept));
    EXPECT_TRUE(m_shell.Take().empty());  // asked for once only
    m_shell.files[fileId] = {'T', 'e', 'r', 'm', 's', '\n', 'M', 'o', 'r', 'e'};
    FrameTimerTick(0.3f);
    EXPECT_TRUE(FrameIsEnabled(accept));
    EXPECT_NE(FrameGetChild(list, 1), 0u);
    EXPECT_EQ(FrameGetChild(list, 2), 0u);
    TakeNotices();
    CtlBtnClick(accept);
    ASSERT_EQ(m_notices.size(), 1u);
    EXPECT_EQ(m_notices[0].param, 25u);
    FrameDestroy(eula);
    Step();
}

TEST(ActEulaText, DecodingAndLines) {
    const uint8_t little[] = {0xFF, 0xFE, 'A', 0, 0x3A, 0x04, 'B'};  // odd last byte dropped
    EXPECT_EQ(ActEulaDecode(little, sizeof(little)), u"A\x043A");
    const uint8_t big[] = {0xFE, 0xFF, 0x04, 0x3A};
    EXPECT_EQ(ActEulaDecode(big, sizeof(big)), u"\x043A");
    const uint8_t plain[] = {'h', 0xE9};
    EXPECT_EQ(ActEulaDecode(plain, sizeof(plain)), u"h\x00E9");
    EXPECT_EQ(ActEulaDecode(nullptr, 4), u"");
    EXPECT_EQ(ActEulaLines(u"a\r\nb\rc\n\nd"), (std::vector<std::u16string>{u"a", u"b", u"c", u"", u"d"}));
    EXPECT_EQ(ActEulaLines(u"a\n"), (std::vector<std::u16string>{u"a"}));
    EXPECT_TRUE(ActEulaLines(u"").empty());
}

// The remembered password: read at creation, used only for its own account,
// dropped at the first edit.
class ActCtlLoginTest : public ActLoginTest {
protected:
    void PostCredential(uint32_t error, const std::u16string& account, const std::u16string& password) {
        uint8_t record[4 + 2 * (ACT_ACCOUNT_CHARS + ACT_PASSWORD_CHARS)] = {};
        memcpy(record, &error, 4);
        memcpy(record + 4, account.data(), account.size() * 2);
        memcpy(record + 4 + 2 * ACT_ACCOUNT_CHARS, password.data(), password.size() * 2);
        ActPost(ACT_RESULT_CREDENTIAL_READ, record, sizeof(record));
    }
    ActCredentials Credentials() {
        ActCredentials credentials;
        memset(&credentials, 0x55, sizeof(credentials));
        FrameSend(Control(), ACT_CTL_LOGIN_MSG_GET_CREDENTIALS, &credentials, nullptr);
        return credentials;
    }
    uint32_t Complete() {
        uint32_t complete = 9;
        FrameSend(Control(), ACT_CTL_LOGIN_MSG_IS_COMPLETE, nullptr, &complete);
        return complete;
    }
};

TEST_F(ActCtlLoginTest, AStoredPasswordOfTheSameAccountIsUsedUntilAnEdit) {
    struct Case {
        uint32_t error;
        std::u16string account;
        std::u16string password;
        bool taken;
    };
    const std::u16string full64(ACT_ACCOUNT_CHARS, u'a');
    const std::u16string full101(ACT_PASSWORD_CHARS, u'p');
    const Case kCases[] = {
        {0, u"kept@hm.test", u"stored", true},
        {0, u"Kept@hm.test", u"stored", false},  // another account (case counts)
        {254, u"kept@hm.test", u"stored", false},
        {0, u"kept@hm.test", u"", false},
        {0, u"", u"stored", false},
    };
    m_shell.flags[ACT_PREF_FLAG_EMAIL_ADDRESS] = 1;
    m_shell.flags[ACT_PREF_FLAG_SAVE_PASSWORD] = 1;
    for (const Case& c : kCases) {
        m_shell.strings[ACT_PREF_STRING_EMAIL] = u"kept@hm.test";
        Open(false);
        EXPECT_EQ(m_shell.Take(), (Lines{"read"}));
        EXPECT_FALSE(FrameIsEnabled(Field(4)));
        PostCredential(c.error, c.account, c.password);
        EXPECT_TRUE(FrameIsEnabled(Field(4)));
        EXPECT_EQ(Complete(), c.taken ? 1u : 0u) << ActUtf8(c.account);
        const ActCredentials got = Credentials();
        EXPECT_EQ(std::u16string(got.units + ACT_ACCOUNT_CHARS), c.taken ? u"stored" : u"");
        EXPECT_EQ(got.units[ACT_CREDENTIAL_BYTES / 2 - 1], 0);  // zero-filled past the fields
        if (c.taken) {
            // One typed character drops the stored password at once.
            FrameSetFocus(Field(4));
            Type(u"x");
            EXPECT_EQ(std::u16string(Credentials().units + ACT_ACCOUNT_CHARS), u"x");
            Press(KEY_BACKSPACE);
            EXPECT_EQ(Complete(), 0u);
        }
        FrameDestroy(m_frame);
        Step();
    }
    // Fields that fill their whole size carry no terminator.
    m_shell.strings[ACT_PREF_STRING_EMAIL] = full64;
    Open(false);
    m_shell.Take();
    PostCredential(0, full64, full101);
    EXPECT_EQ(Complete(), 1u);
    const ActCredentials got = Credentials();
    EXPECT_EQ(std::u16string(got.units, ACT_ACCOUNT_CHARS), full64);
    EXPECT_EQ(std::u16string(got.units + ACT_ACCOUNT_CHARS), full101);
}

TEST_F(ActCtlLoginTest, TheRememberBoxesFollowEachOtherAndTheStore) {
    m_shell.canStore = false;
    Open();
    EXPECT_NE(Field(2), 0u);
    EXPECT_EQ(Field(5), 0u);  // no secret store: no "remember password"
    EXPECT_TRUE(m_shell.Take().empty());
    FrameDestroy(m_frame);
    Step();

    m_shell.canStore = true;
    Open();
    CtlBtnClick(Field(5));
    EXPECT_EQ(m_shell.flags[ACT_PREF_FLAG_SAVE_PASSWORD], 1u);
    EXPECT_EQ(m_shell.flags[ACT_PREF_FLAG_EMAIL_ADDRESS], 1u);
    EXPECT_TRUE(CtlBtnIsChecked(Field(2)));
    CtlBtnClick(Field(2));
    EXPECT_EQ(m_shell.flags[ACT_PREF_FLAG_EMAIL_ADDRESS], 0u);
    EXPECT_EQ(m_shell.flags[ACT_PREF_FLAG_SAVE_PASSWORD], 0u);
    EXPECT_FALSE(CtlBtnIsChecked(Field(5)));
}

TEST_F(ActCtlLoginTest, CompletenessNeedsAnAccountAndAPasswordOrABackslash) {
    struct Case {
        const char16_t* account;
        const char16_t* password;
        uint32_t complete;
    };
    const Case kCases[] = {
        {u"", u"", 0}, {u"", u"pw", 0}, {u"a@b", u"", 0}, {u"a@b", u"pw", 1}, {u"dom\\user", u"", 1},
    };
    Open();
    for (const Case& c : kCases) {
        CtlEditSetText(Field(1), c.account);
        CtlEditSetText(Field(4), c.password);
        Touch(Field(4));
        EXPECT_EQ(Complete(), c.complete) << ActUtf8(c.account) << "/" << ActUtf8(c.password);
        EXPECT_EQ(FrameIsEnabled(FrameGetChild(Dialog(), 2)), c.complete != 0);
    }
}

// The message of the day under the login frame: the file's sections for
// the player, then the weekly rotations; the first item starts expanded.
TEST_F(ActLoginTest, TheMessageOfTheDayListsTheFilesSectionsThenTheRotations) {
    m_shell.motd = u"[A]\r\nexact = LocEurope\r\nheader = europe\r\ntext = for Europe\r\n"
                   u"[B]\r\nheader = all\r\ntext = for all\r\n";
    m_shell.serverTerritory = 2;
    Open();
    const FrameId motd = FrameGetChild(m_frame, ACT_FR_LOGIN_CHILD_MOTD);
    ASSERT_NE(motd, 0u);
    EXPECT_TRUE(FrameIsShown(motd));
    const FrameId list = FrameGetChild(motd, ACT_MOTD_CHILD_LIST);
    auto expanded = [&] {
        std::vector<bool> out;
        for (uint32_t code = 0; FrameGetChild(list, code); ++code)
            out.push_back(ActMotdItemIsExpanded(FrameGetChild(list, code)));
        return out;
    };
    EXPECT_EQ(expanded(), (std::vector<bool>{true, false, false, false}));
    // Every item lies inside the list, the first at its top, and its
    // expand button takes the pointer (the list has the size its form
    // gives it).
    FrameSetRect(motd, {16, 300}, {360, 300});
    FrameSetRect(list, {16, 8}, {328, 260});
    Pass();
    const MathRect area = FrameGetOuterRect(list);
    for (uint32_t code = 0; FrameGetChild(list, code); ++code) {
        const FrameId button = FrameGetChild(FrameGetChild(list, code), ACT_MOTD_ITEM_BUTTON);
        const MathRect r = FrameGetOuterRect(button);
        EXPECT_TRUE(r.x0 >= area.x0 && r.x1 <= area.x1 && r.y0 >= area.y0 && r.y1 <= area.y1) << code;
        EXPECT_EQ(FrameHitTestMouse({(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2}, FRAME_MOUSE_LEFT, nullptr), button)
            << code;
    }
    EXPECT_GE(FrameGetOuterRect(FrameGetChild(list, 0)).y1, area.y1 - 1);
    // The expand button flips an item.
    CtlBtnClick(FrameGetChild(FrameGetChild(list, 2), ACT_MOTD_ITEM_BUTTON));
    EXPECT_EQ(expanded(), (std::vector<bool>{true, false, true, false}));
    CtlBtnClick(FrameGetChild(FrameGetChild(list, 0), ACT_MOTD_ITEM_BUTTON));
    EXPECT_EQ(expanded(), (std::vector<bool>{false, false, true, false}));
    // The territory arrives: the list is built again for it.
    m_shell.serverTerritory = 0;
    ActPostWord(ACT_RESULT_SERVER_TERRITORY, 0);
    Step();
    EXPECT_EQ(expanded(), (std::vector<bool>{true, false, false}));
    // Without a file only the rotations are left.
    m_shell.motd.clear();
    ActPostWord(ACT_RESULT_MOTD_FILE, 0);
    Step();
    EXPECT_EQ(expanded(), (std::vector<bool>{true, false}));
}

// Which sections the player sees waits for the authentication server's
// territory; a server that cannot be reached counts as territory 0.
TEST_F(ActLoginTest, TheMessageOfTheDayWaitsForTheServersTerritory) {
    m_shell.motd = u"[A]\r\nexact = LocEurope\r\nheader = europe\r\ntext = for Europe\r\n";
    m_shell.serverTerritoryStatus = -1;
    Open();
    const FrameId motd = FrameGetChild(m_frame, ACT_FR_LOGIN_CHILD_MOTD);
    ASSERT_NE(motd, 0u);
    const FrameId list = FrameGetChild(motd, ACT_MOTD_CHILD_LIST);
    auto items = [&] {
        uint32_t count = 0;
        while (FrameGetChild(list, count))
            ++count;
        return count;
    };
    EXPECT_FALSE(FrameIsShown(motd));
    EXPECT_EQ(items(), 0u);
    struct Case {
        int32_t status;
        int32_t territory;
        uint32_t items;  // the file's section when it is for Europe, and the two rotations
    };
    const Case kCases[] = {{0, 2, 3}, {0, 0, 2}, {58, 2, 2}, {-1, 2, 2}};
    for (const Case& c : kCases) {
        m_shell.serverTerritoryStatus = c.status;
        m_shell.serverTerritory = c.territory;
        ActPostWord(ACT_RESULT_SERVER_TERRITORY, uint32_t(c.territory));
        Step();
        // Still pending: the panel stays hidden over the list it had.
        EXPECT_EQ(FrameIsShown(motd), c.status != -1) << c.status << " " << c.territory;
        EXPECT_EQ(items(), c.items) << c.status << " " << c.territory;
    }
}

// The re-login dialog: the account is fixed, only the password is asked.
class ActDlgAuthTest : public ActLoginTest {
protected:
    FrameId m_wrapper = 0;
    void TearDown() override {
        UiErrorSetAuthenticatorDialog(nullptr, nullptr);
        ActLoginTest::TearDown();
    }
    FrameId Auth() const { return FrameGetChild(m_wrapper, 0); }
    FrameId AuthField(uint32_t code) const { return FrameGetChild(FrameGetChild(Auth(), ACT_DLG_AUTH_CHILD_LOGIN), code); }
    void OpenAuth() {
        // As the servers ask for it: an error code 14.
        ActDlgAuthInstall();
        m_wrapper = UiErrorShowCode(m_parent, 77, UI_ERROR_CODE_AUTHENTICATOR);
        TakeNotices();
    }
    std::vector<uint32_t> WrapperNotices() {
        std::vector<uint32_t> ids;
        for (const CtlNotice& n : m_notices)
            if (n.code == 77 && n.notifyId >= FRAME_NOTIFY_EX)
                ids.push_back(n.notifyId);
        m_notices.clear();
        return ids;
    }
};

TEST_F(ActDlgAuthTest, TheAccountIsFixedAndNoStoredPasswordIsRead) {
    m_shell.flags[ACT_PREF_FLAG_SAVE_PASSWORD] = 1;
    OpenAuth();
    EXPECT_TRUE(m_shell.Take().empty());
    EXPECT_EQ(Text(AuthField(1)), u"tester@hm.test");
    EXPECT_FALSE(FrameIsEnabled(AuthField(1)));
    EXPECT_EQ(AuthField(2), 0u);
    EXPECT_EQ(AuthField(5), 0u);
    EXPECT_FALSE(FrameIsEnabled(FrameGetChild(Auth(), ACT_DLG_AUTH_CHILD_BTN_LOGIN)));
    FrameSetFocus(AuthField(4));
    Type(u"pw");
    EXPECT_TRUE(FrameIsEnabled(FrameGetChild(Auth(), ACT_DLG_AUTH_CHILD_BTN_LOGIN)));
    Press(KEY_ENTER);
    EXPECT_EQ(m_shell.Take(), (Lines{"login tester@hm.test pw"}));
    EXPECT_FALSE(FrameIsEnabled(Auth()));
    const std::vector<uint8_t> record = ActLoginRecord(0, u"tester@hm.test");
    ActPost(ACT_RESULT_LOGIN, record.data(), uint32_t(record.size()));
    EXPECT_EQ(WrapperNotices(), (std::vector<uint32_t>{8}));  // logged in again
    EXPECT_TRUE(!FrameIsValid(m_wrapper) || FrameIsDestroying(m_wrapper));
}

TEST_F(ActDlgAuthTest, EachErrorShowsItsBoxAndTheDialogComesBack) {
    struct Case {
        uint32_t error;
        uint32_t boxCode;  // 0: none
        Lines requests;
    };
    const Case kCases[] = {
        {1, 0, {}},
        {8, ACT_DLG_AUTH_CHILD_ERROR, {"disconnect"}},
        {11, ACT_DLG_AUTH_CHILD_ERROR_FOCUS, {}},
        {3039, ACT_DLG_AUTH_CHILD_ERROR_247, {}},
        {32, ACT_DLG_AUTH_CHILD_ERROR, {}},
    };
    OpenAuth();
    for (const Case& c : kCases) {
        FrameSetFocus(AuthField(4));
        Type(u"pw");
        CtlBtnClick(FrameGetChild(Auth(), ACT_DLG_AUTH_CHILD_BTN_LOGIN));
        EXPECT_EQ(m_shell.Take(), (Lines{"login tester@hm.test pw"})) << c.error;
        const std::vector<uint8_t> record = ActLoginRecord(c.error, u"tester@hm.test");
        ActPost(ACT_RESULT_LOGIN, record.data(), uint32_t(record.size()));
        EXPECT_EQ(m_shell.Take(), c.requests) << c.error;
        EXPECT_EQ(Live(Auth(), ACT_DLG_AUTH_CHILD_WAIT), 0u);
        for (uint32_t code : {5u, 6u, 7u})
            EXPECT_EQ(Live(Auth(), code) != 0, code == c.boxCode) << c.error << " box " << code;
        if (c.boxCode) {
            EXPECT_FALSE(FrameIsEnabled(Auth())) << c.error;
            FrameNotify(Live(Auth(), c.boxCode), 7, 0, nullptr);
        }
        EXPECT_TRUE(FrameIsEnabled(Auth())) << c.error;
        EXPECT_TRUE(WrapperNotices().empty()) << c.error;
        FrameSetFocus(AuthField(4));
        CtlEditSetText(AuthField(4), u"");
    }
    CtlBtnClick(FrameGetChild(Auth(), ACT_DLG_AUTH_CHILD_BTN_CANCEL));
    EXPECT_EQ(WrapperNotices(), (std::vector<uint32_t>{7}));  // cancelled
}

// The pre-game scene shows the login frame, and the start panel once the
// login is accepted (the frame is gone by then).
TEST_F(ActLoginTest, ThePregameSceneTradesTheLoginScreenForTheStartPanel) {
    m_shell.canStore = false;
    const FrameId scene = FrameCreate(m_parent, FRAME_STYLE_FILL_PARENT, 5, ActPregameProc, 0, nullptr);
    m_frame = FrameGetChild(scene, 0);
    ASSERT_NE(m_frame, 0u);
    uint32_t state = 0;
    FrameSend(scene, UI_PREGAME_MSG_GET_STATE, nullptr, &state);
    EXPECT_EQ(state, UI_STATE_PREGAME_LOGIN);
    LogIn(u"tester@hm.test", u"pw");
    Accept(0);
    EXPECT_EQ(m_shell.Take(), (Lines{"login tester@hm.test pw", "done"}));
    EXPECT_TRUE(!FrameIsValid(m_frame) || FrameIsDestroying(m_frame));
    EXPECT_NE(UiScreenGetFrame(), 0u);
    FrameSend(scene, UI_PREGAME_MSG_GET_STATE, nullptr, &state);
    EXPECT_EQ(state, UI_STATE_PREGAME_NONE);
    FrameDestroy(scene);
    UiScreenDestroy();
}

// The territory choice: shown where the install or the language needs it,
// and the account name gains the chosen territory's domain.
TEST_F(ActLoginTest, TheTerritoryChoiceSetsTheAccountsDomain) {
    struct Case {
        int32_t install;
        int32_t server;
        uint32_t language;  // 0: as created; 7 by a language change
        bool shown;
        uint32_t selected;
        std::u16string account;
    };
    const Case kCases[] = {
        {-1, -1, 0, false, 0, u"abc"},
        {5, 6, 0, true, 2, u"abc@t6.hollowmere"},
        {6, 5, 0, true, 1, u"abc@t5.hollowmere"},
        {-1, 3, 0, false, 0, u"abc@t3.hollowmere"},  // the server's own domain
        {-1, 6, 7, true, 1, u"abc@t5.hollowmere"},   // language 7 forces territory 5
    };
    for (const Case& c : kCases) {
        m_shell.installTerritory = c.install;
        m_shell.serverTerritory = c.server;
        Open();
        if (c.language) {
            FrameTextReloadRec reload = {c.language, 0};
            FrameSendSys(Dialog(), FRAME_MSG_TEXT_RELOAD, &reload, nullptr);
        }
        const FrameId list = FrameGetChild(Dialog(), 4);
        EXPECT_EQ(FrameIsShown(list), c.shown) << c.install << " " << c.server;
        EXPECT_EQ(FrameIsShown(FrameGetChild(Dialog(), 5)), c.shown);
        EXPECT_EQ(CtlDropListGetSelection(list), c.selected);
        CtlEditSetText(Field(1), u"abc");
        Touch(Field(1));
        ActCredentials credentials;
        FrameSend(Control(), ACT_CTL_LOGIN_MSG_GET_CREDENTIALS, &credentials, nullptr);
        EXPECT_EQ(std::u16string(credentials.units), c.account) << c.install << " " << c.server;
        // An at sign of the player's own takes the domain away.
        CtlEditSetText(Field(1), u"abc@x");
        Touch(Field(1));
        FrameSend(Control(), ACT_CTL_LOGIN_MSG_GET_CREDENTIALS, &credentials, nullptr);
        EXPECT_EQ(std::u16string(credentials.units), u"abc@x");
        FrameDestroy(m_frame);
        Step();
    }
    // Choosing a territory in the list changes the domain at once.
    m_shell.installTerritory = 5;
    m_shell.serverTerritory = -1;
    Open();
    CtlEditSetText(Field(1), u"abc");
    Touch(Field(1));
    FrameNotify(FrameGetChild(Dialog(), 4), CTL_DROPLIST_NOTIFY_SELECT, 2, nullptr);
    ActCredentials credentials;
    FrameSend(Control(), ACT_CTL_LOGIN_MSG_GET_CREDENTIALS, &credentials, nullptr);
    EXPECT_EQ(std::u16string(credentials.units), u"abc@t6.hollowmere");
}

}  // namespace
