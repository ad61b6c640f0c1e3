// The platform-native login dialog against a fake shell that stands for the
// store platform: its ticket (result 213), its login (result 14 with errors
// 11, no game account, and 3061, a display name needed), the choice between
// an existing account and the platform account, and the display name.
#include "Game/Ui/Account/ActDlgPlatform.h"
#include "Game/Ui/Account/ActFrLogin.h"
#include "Game/Ui/Account/ActLogin.h"
#include "Game/Ui/Account/ActLoginTestUtil.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameSys.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Lines = std::vector<std::string>;

// What the dialog told its parent: the notification and, for 7, the
// accepted login's platform flag (read while the record lives).
std::vector<std::pair<uint32_t, uint32_t>> s_told;

int32_t HostProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_NOTIFY) {
        const auto& n = *static_cast<const FrameNotifyRec*>(data);
        if (n.childFrameId != hdr.frameId && n.notifyId >= FRAME_NOTIFY_EX)
            s_told.push_back({n.notifyId, n.notifyId == 7 && n.param
                                              ? reinterpret_cast<const ActLoginAccepted*>(n.param)->platformLinked
                                              : 0u});
    }
    return FrameCallBase(hdr, data, out);
}

class ActDlgPlatformTest : public CtlTest {
protected:
    TestDefaultArchive m_archive;
    ActFakeShell m_shell;
    FrameId m_parent = 0;
    FrameId m_dlg = 0;

    void SetUp() override {
        CtlTest::SetUp();
        m_parent = MakeParent({0, 0}, {1280, 720});
        m_shell.platformNative = true;
    }
    void TearDown() override {
        FrameDestroy(m_parent);
        CtlTest::TearDown();
    }
    void Open() {
        s_told.clear();
        const FrameId host = FrameCreate(m_parent, FRAME_STYLE_FILL_PARENT, 20, HostProc, 0, nullptr);
        m_dlg = FrameCreate(host, 0, 11, ActDlgLoginPlatformNativeProc, 0, u"Login");
        TakeNotices();
    }
    void Close() {
        FrameDestroy(FrameGetParent(m_dlg));
        Step();
    }
    uint32_t State() const { return ActDlgPlatformGetState(m_dlg); }
    FrameId Page() const { return FrameGetChild(m_dlg, ACT_DLG_PLATFORM_CHILD_PAGE); }
    FrameId PageChild(uint32_t code) const { return FrameGetChild(Page(), code); }
    FrameId Live(FrameId parent, uint32_t code) const {
        const FrameId child = FrameGetChild(parent, code);
        return child && !FrameIsDestroying(child) ? child : 0;
    }
    void PostWord(uint32_t code, uint32_t value) {
        uint32_t record[7] = {value};
        ActPost(code, record, sizeof(record));
    }
    void PostLogin(uint32_t error) {
        const std::vector<uint8_t> record = ActLoginRecord(error, u"tester@realm.test");
        ActPost(ACT_RESULT_LOGIN, record.data(), uint32_t(record.size()));
    }
    void Type(FrameId edit, const std::u16string& chars) {
        FrameSetFocus(edit);
        for (char16_t ch : chars) {
            FrameKeyRec rec = {ch, 0, 0};
            FrameSendSys(edit, FRAME_MSG_KEY, &rec, nullptr);
        }
    }
    // The dialog's notifications to the login frame: id and, for 7, the
    // accepted login's platform flag.
    std::vector<std::pair<uint32_t, uint32_t>> Told() {
        std::vector<std::pair<uint32_t, uint32_t>> told;
        told.swap(s_told);
        return told;
    }
};

// The ticket comes, the platform login finds no game account (11): the
// player chooses the platform account, the servers want a display name
// (3061), a name of 2 or 28 characters is refused, one of 4 creates the
// account and the login counts as a platform login.
TEST_F(ActDlgPlatformTest, NoGameAccountThenADisplayNameCreatesOne) {
    Open();
    EXPECT_EQ(State(), uint32_t(ACT_PLATFORM_STATE_TICKET));
    EXPECT_EQ(m_shell.Take(), (Lines{"ticket"}));
    EXPECT_NE(Live(m_dlg, ACT_DLG_PLATFORM_CHILD_WAIT), 0u);
    PostWord(ACT_RESULT_PLATFORM_TICKET, 0);
    EXPECT_EQ(Live(m_dlg, ACT_DLG_PLATFORM_CHILD_WAIT), 0u);
    EXPECT_EQ(State(), uint32_t(ACT_PLATFORM_STATE_LOGIN));
    EXPECT_EQ(m_shell.Take(), (Lines{"platform login 0"}));
    PostLogin(11);
    EXPECT_EQ(State(), uint32_t(ACT_PLATFORM_STATE_CHOOSE));
    CtlBtnClick(PageChild(ACT_PLATFORM_CHOOSE_CHILD_CREATE));
    EXPECT_EQ(State(), uint32_t(ACT_PLATFORM_STATE_CREATE));
    EXPECT_EQ(m_shell.Take(), (Lines{"platform login 1"}));
    PostLogin(3061);
    EXPECT_EQ(State(), uint32_t(ACT_PLATFORM_STATE_DISPLAY_NAME));
    const FrameId submit = PageChild(ACT_PLATFORM_NAME_CHILD_SUBMIT);
    const FrameId edit = PageChild(ACT_PLATFORM_NAME_CHILD_EDIT);
    struct Case {
        std::u16string name;
        bool enabled;
    };
    const Case kCases[] = {
        {u"Ro", false}, {u"Roo", true}, {std::u16string(27, u'r'), true}, {std::u16string(28, u'r'), false},
        {u"Rook", true},
    };
    for (const Case& c : kCases) {
        CtlEditSetText(edit, u"");
        Type(edit, c.name);
        EXPECT_EQ(FrameIsEnabled(submit), c.enabled) << c.name.size();
    }
    CtlBtnClick(submit);
    EXPECT_EQ(m_shell.Take(), (Lines{"platform login 1 Rook"}));
    EXPECT_FALSE(FrameIsEnabled(submit));
    EXPECT_FALSE(FrameIsEnabled(Page()));
    EXPECT_TRUE(Told().empty());
    PostLogin(0);
    EXPECT_EQ(Told(), (std::vector<std::pair<uint32_t, uint32_t>>{{7, 1}}));
    EXPECT_EQ(m_shell.values[ACT_PREF_VALUE_LAST_LOGIN_METHOD], 2u);
    EXPECT_EQ(m_shell.flags[ACT_PREF_FLAG_PLATFORM_AUTO_LOGIN], 1u);
}

// Every way out of each state: a missing ticket shows its error and the
// account page; a cancelled ticket wait too; the first platform login on
// this machine waits for the choice, and choosing another account logs it
// out (after the player confirms, who may say not to be asked again).
TEST_F(ActDlgPlatformTest, TicketRefusedOrCancelledFallsBackToTheAccountPage) {
    struct Case {
        bool cancel;
    };
    for (const Case c : {Case{false}, Case{true}}) {
        Open();
        m_shell.Take();
        if (c.cancel) {
            FrameNotify(Live(m_dlg, ACT_DLG_PLATFORM_CHILD_WAIT), DLG_MSG_NOTIFY_CANCEL, 0, nullptr);
            EXPECT_EQ(m_shell.Take(), (Lines{"cancel ticket"}));
            EXPECT_EQ(Live(m_dlg, ACT_DLG_PLATFORM_CHILD_MESSAGE), 0u);
        } else {
            PostWord(ACT_RESULT_PLATFORM_TICKET, 250);
            EXPECT_NE(Live(m_dlg, ACT_DLG_PLATFORM_CHILD_MESSAGE), 0u);  // the error box
        }
        EXPECT_EQ(State(), uint32_t(ACT_PLATFORM_STATE_EXISTING));
        EXPECT_FALSE(FrameIsShown(FrameGetChild(m_dlg, ACT_DLG_PLATFORM_CHILD_HEADER)));
        // Back to the platform from the account page.
        CtlBtnClick(PageChild(ACT_PLATFORM_EXISTING_CHILD_CANCEL));
        EXPECT_EQ(State(), uint32_t(ACT_PLATFORM_STATE_TICKET));
        EXPECT_EQ(m_shell.Take(), (Lines{"ticket"}));
        Close();
    }
}

TEST_F(ActDlgPlatformTest, AFirstPlatformLoginWaitsForTheChoice) {
    struct Case {
        bool existing;     // the player chooses another account
        bool dontAskAgain;
    };
    const Case kCases[] = {{false, false}, {true, false}, {true, true}};
    for (const Case& c : kCases) {
        m_shell.flags.clear();
        m_shell.values.clear();
        Open();
        PostWord(ACT_RESULT_PLATFORM_TICKET, 0);
        m_shell.Take();
        PostLogin(0);
        EXPECT_EQ(State(), uint32_t(ACT_PLATFORM_STATE_CHOOSE));
        EXPECT_TRUE(Told().empty());
        if (!c.existing) {
            CtlBtnClick(PageChild(ACT_PLATFORM_CHOOSE_CHILD_CREATE));
            EXPECT_EQ(Told(), (std::vector<std::pair<uint32_t, uint32_t>>{{7, 1}}));
            EXPECT_EQ(m_shell.flags[ACT_PREF_FLAG_PLATFORM_AUTO_LOGIN], 1u);
        } else {
            CtlBtnClick(PageChild(ACT_PLATFORM_CHOOSE_CHILD_EXISTING));
            const FrameId confirm = Live(Page(), ACT_PLATFORM_CHOOSE_CHILD_CONFIRM);
            ASSERT_NE(confirm, 0u);
            FrameSend(confirm, DLG_MSG_MSG_SET_CHECKED, reinterpret_cast<void*>(uintptr_t(c.dontAskAgain)), nullptr);
            FrameNotify(confirm, DLG_MSG_NOTIFY_OK, 0, nullptr);
            EXPECT_EQ(m_shell.Take(), (Lines{"disconnect"}));
            EXPECT_EQ(State(), uint32_t(ACT_PLATFORM_STATE_EXISTING));
            EXPECT_EQ(m_shell.flags[ACT_PREF_FLAG_SUPPRESS_UNLINKED_ACCOUNT], c.dontAskAgain ? 1u : 0u);
            // Then the account and password, as the login dialog does.
            const FrameId control = PageChild(ACT_PLATFORM_EXISTING_CHILD_LOGIN);
            Type(FrameGetChild(control, 1), u"tester@realm.test");
            Type(FrameGetChild(control, 4), u"pw");
            CtlBtnClick(PageChild(ACT_PLATFORM_EXISTING_CHILD_LOGIN_BUTTON));
            EXPECT_EQ(m_shell.Take(), (Lines{"login tester@realm.test pw"}));
            PostLogin(0);
            EXPECT_EQ(Told(), (std::vector<std::pair<uint32_t, uint32_t>>{{7, 0}}));
            EXPECT_EQ(m_shell.values[ACT_PREF_VALUE_LAST_LOGIN_METHOD], 1u);
        }
        Close();
    }
}

// The platform's login: a refusal other than 11 shows its box and stays;
// closing the box goes to the choice. A password login last time opens the
// account page at once; so does a machine without the platform.
TEST_F(ActDlgPlatformTest, WhereItStarts) {
    struct Case {
        bool native;
        uint32_t lastMethod;
        uint32_t state;
        Lines requests;
    };
    const Case kCases[] = {
        {true, 0, ACT_PLATFORM_STATE_TICKET, {"ticket"}},
        {true, 2, ACT_PLATFORM_STATE_TICKET, {"ticket"}},
        {true, 1, ACT_PLATFORM_STATE_EXISTING, {}},
        {false, 0, ACT_PLATFORM_STATE_EXISTING, {}},
    };
    for (const Case& c : kCases) {
        m_shell.platformNative = c.native;
        m_shell.values[ACT_PREF_VALUE_LAST_LOGIN_METHOD] = c.lastMethod;
        Open();
        EXPECT_EQ(State(), c.state) << c.native << " " << c.lastMethod;
        EXPECT_EQ(m_shell.Take(), c.requests);
        Close();
    }
    m_shell.values.clear();
    m_shell.platformNative = true;
    Open();
    PostWord(ACT_RESULT_PLATFORM_TICKET, 0);
    PostLogin(32);
    EXPECT_EQ(State(), uint32_t(ACT_PLATFORM_STATE_LOGIN));
    const FrameId box = Live(m_dlg, ACT_DLG_PLATFORM_CHILD_MESSAGE);
    ASSERT_NE(box, 0u);
    FrameNotify(box, 7, 0, nullptr);
    EXPECT_EQ(State(), uint32_t(ACT_PLATFORM_STATE_CHOOSE));
}

// Through the login frame: a password login under the platform's client,
// when the platform account needs a link, ends with the link dialog; the
// link request answers 253, whose box closes the dialog unlinked, and "do
// not link" asks first. Either way the login then finishes.
TEST_F(ActDlgPlatformTest, ThePasswordLoginEndsWithTheLinkQuestion) {
    struct Case {
        bool link;         // the player asks for the link
        bool cancelFirst;  // and first cancels the "do not link" question
    };
    const Case kCases[] = {{true, false}, {false, true}};
    m_shell.canStore = false;
    m_shell.platformNeedsLink = true;
    for (const Case& c : kCases) {
        m_shell.values[ACT_PREF_VALUE_LAST_LOGIN_METHOD] = 1;
        const FrameId frame = FrameCreate(m_parent, FRAME_STYLE_FILL_PARENT, 0, ActFrLoginProc, 0, u"ActFrLogin");
        m_dlg = FrameGetChild(frame, ACT_FR_LOGIN_CHILD_LOGIN);
        ASSERT_TRUE(FrameHasClass(m_dlg, ActDlgLoginPlatformNativeProc));
        EXPECT_EQ(State(), uint32_t(ACT_PLATFORM_STATE_EXISTING));
        const FrameId control = PageChild(ACT_PLATFORM_EXISTING_CHILD_LOGIN);
        Type(FrameGetChild(control, 1), u"tester@realm.test");
        Type(FrameGetChild(control, 4), u"pw");
        CtlBtnClick(PageChild(ACT_PLATFORM_EXISTING_CHILD_LOGIN_BUTTON));
        PostLogin(0);
        EXPECT_EQ(m_shell.Take(), (Lines{"login tester@realm.test pw"}));
        const FrameId link = FrameGetChild(frame, ACT_FR_LOGIN_CHILD_PLATFORM_LINK);
        ASSERT_NE(link, 0u);
        if (c.link) {
            CtlBtnClick(FrameGetChild(link, ACT_DLG_LINK_CHILD_LINK));
            EXPECT_EQ(m_shell.Take(), (Lines{"link"}));
            EXPECT_FALSE(FrameIsEnabled(FrameGetChild(link, ACT_DLG_LINK_CHILD_LINK)));
            EXPECT_FALSE(FrameIsEnabled(FrameGetChild(link, ACT_DLG_LINK_CHILD_DO_NOT_LINK)));
            PostWord(ACT_RESULT_PLATFORM_LINK, 253);
            const FrameId box = Live(link, ACT_DLG_LINK_CHILD_ERROR);
            ASSERT_NE(box, 0u);
            EXPECT_TRUE(m_shell.Take().empty());
            FrameNotify(box, 7, 0, nullptr);
        } else {
            CtlBtnClick(FrameGetChild(link, ACT_DLG_LINK_CHILD_DO_NOT_LINK));
            FrameNotify(Live(link, ACT_DLG_LINK_CHILD_CONFIRM), DLG_MSG_NOTIFY_CANCEL, 0, nullptr);
            EXPECT_EQ(Live(link, ACT_DLG_LINK_CHILD_CONFIRM), 0u);
            EXPECT_TRUE(FrameIsEnabled(FrameGetChild(link, ACT_DLG_LINK_CHILD_LINK)));
            EXPECT_TRUE(FrameIsEnabled(FrameGetChild(link, ACT_DLG_LINK_CHILD_DO_NOT_LINK)));
            EXPECT_TRUE(m_shell.Take().empty());
            CtlBtnClick(FrameGetChild(link, ACT_DLG_LINK_CHILD_DO_NOT_LINK));
            FrameNotify(Live(link, ACT_DLG_LINK_CHILD_CONFIRM), DLG_MSG_NOTIFY_OK, 0, nullptr);
        }
        EXPECT_EQ(m_shell.Take(), (Lines{"done"}));
        FrameDestroy(frame);
        Step();
    }
}

}  // namespace
