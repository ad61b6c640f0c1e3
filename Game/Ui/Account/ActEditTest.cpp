// The account edit screen against a fake shell: the menu each kind of
// account gets, the menu's choices and the account web page.
#include "Game/Ui/Account/ActEdit.h"
#include "Game/Ui/Account/ActLoginTestUtil.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/FrameInput.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// Checks the state rules first as plain functions, then through a live screen under a fake shell.
// The fixture's screen reads the login kind and account type while it is being created, so a test
// sets them on the shell before calling Open. Input goes in as clicks and notices on child frames.
// Results come back as the shell's recorded request lines, the state message and the notices the
// parent collected.
TEST(ActEditRules, InitialState) {
    struct Case {
        bool reset;
        uint32_t loginKind, accountType, state;
    };
    const Case kCases[] = {
        {true, 2, 8, 13},   // a reset first, whatever the login
        {false, 2, 8, 21},  // a provider's login: the short menu, whatever the type
        {false, 2, 0, 21},
        {false, 1, 4, 19},  {false, 1, 13, 19}, {false, 1, 8, 22}, {false, 1, 9, 18},
        {false, 1, 0, 15},  {false, 0, 5, 15},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(ActEditInitialState(c.reset, c.loginKind, c.accountType), c.state)
            << c.reset << " " << c.loginKind << " " << c.accountType;
}

// Both buttons are tried in states 18, 19, 20 and 22, because they share a result in the first two
// and differ in the last two. State 22 with the password button expects 3, the fallback, as that
// button has no special case there.
TEST(ActEditRules, MenuChoices) {
    struct Case {
        uint32_t button, state, next;
    };
    const Case kCases[] = {
        {ACT_EDIT_CHILD_TYPE_ACCOUNT_NAME, 17, 5}, {ACT_EDIT_CHILD_TYPE_ACCOUNT_NAME, 15, 11},
        {ACT_EDIT_CHILD_TYPE_PASSWORD, 18, 7},     {ACT_EDIT_CHILD_TYPE_PASSWORD, 19, 6},
        {ACT_EDIT_CHILD_TYPE_PASSWORD, 20, 9},     {ACT_EDIT_CHILD_TYPE_PASSWORD, 22, 3},
        {ACT_EDIT_CHILD_TYPE_ADDRESS, 18, 7},      {ACT_EDIT_CHILD_TYPE_ADDRESS, 19, 6},
        {ACT_EDIT_CHILD_TYPE_ADDRESS, 20, 8},      {ACT_EDIT_CHILD_TYPE_ADDRESS, 22, 10},
        {ACT_EDIT_CHILD_TYPE_ADDRESS, 15, 2},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(ActEditMenuNext(c.button, c.state), c.next) << c.button << " in " << c.state;
}

class ActEditTest : public CtlTest {
protected:
    TestDefaultArchive m_archive;
    // Outlives the screens, because TearDown destroys the frames before the fixture's members go.
    ActFakeShell m_shell;
    FrameId m_parent = 0;
    void SetUp() override {
        CtlTest::SetUp();
        m_parent = MakeParent({0, 0}, {1280, 720});
    }
    void TearDown() override {
        // Takes any screen still open with it, so the screen's record is freed before the base
        // fixture is torn down.
        FrameDestroy(m_parent);
        CtlTest::TearDown();
    }
    FrameId Open(uint32_t styles = 0) {
        return FrameCreate(m_parent, FRAME_STYLE_FILL_PARENT | styles, 2, ActEditProc, 0, u"ActEdit");
    }
    // A page that the state does not use may not exist as a frame at all, so a missing child
    // counts as not shown.
    static bool Shown(FrameId screen, uint32_t code) {
        const FrameId child = FrameGetChild(screen, code);
        return child && FrameIsShown(child);
    }
    static ActEditState State(FrameId screen) {
        // Zeroed because the screen leaves it untouched when it has no record.
        ActEditState state{};
        FrameSend(screen, ACT_EDIT_MSG_GET_STATE, nullptr, &state);
        return state;
    }
};

TEST_F(ActEditTest, MenusByAccountKind) {
    struct Case {
        uint32_t loginKind, accountType;
        bool name, password, address;
    };
    // Types 0, 4 and 8 lead to states 15, 19 and 22, where only 15 offers the account name. The
    // provider login leads to 21, which has no choices.
    const Case kCases[] = {
        {1, 0, true, true, true}, {1, 4, false, true, true}, {1, 8, false, true, true}, {2, 0, false, false, false}};
    for (const Case& c : kCases) {
        m_shell.loginKind = c.loginKind;
        m_shell.accountType = c.accountType;
        const FrameId screen = Open();
        EXPECT_EQ(Shown(screen, ACT_EDIT_CHILD_TYPE_ACCOUNT_NAME), c.name) << c.accountType;
        EXPECT_EQ(Shown(screen, ACT_EDIT_CHILD_TYPE_PASSWORD), c.password) << c.accountType;
        EXPECT_EQ(Shown(screen, ACT_EDIT_CHILD_TYPE_ADDRESS), c.address) << c.accountType;
        EXPECT_TRUE(Shown(screen, ACT_EDIT_CHILD_BTN_NEXT));
        // Nothing has been chosen yet, so no next state is pending.
        EXPECT_FALSE(FrameIsEnabled(FrameGetChild(screen, ACT_EDIT_CHILD_BTN_NEXT)));
        // Each round opens its screen under the same parent with the same child code, so the last
        // one has to go first.
        FrameDestroy(screen);
    }
}

// Type 9 starts in state 18, where the address button makes 7 pending. As 7 lies within 2 to 11,
// Next asks for web page 17 and leaves the state at 18.
TEST_F(ActEditTest, AChoiceAndNextOpenTheAccountPageAndStay) {
    m_shell.loginKind = 1;
    m_shell.accountType = 9;
    const FrameId screen = Open();
    EXPECT_EQ(State(screen).state, 18u);
    CtlBtnClick(FrameGetChild(screen, ACT_EDIT_CHILD_TYPE_ADDRESS));
    EXPECT_EQ(State(screen).next, 7u);
    const FrameId next = FrameGetChild(screen, ACT_EDIT_CHILD_BTN_NEXT);
    EXPECT_TRUE(FrameIsEnabled(next));
    CtlBtnClick(next);
    EXPECT_EQ(m_shell.Take(), (Lines{"url 17"}));
    EXPECT_EQ(State(screen).state, 18u);
    // Sends the link notice directly instead of clicking in the markup; parameter 1 is the only
    // one the screen answers.
    FrameNotify(FrameGetChild(screen, ACT_EDIT_CHILD_EXPLAIN_LINK), CTL_TEXTML_NOTIFY_LINK, 1, nullptr);
    EXPECT_EQ(m_shell.Take(), (Lines{"url 34"}));
    // Drops the notices gathered so far, so that what follows counts only those caused by Back.
    TakeNotices();
    // Back fades the screen out first, taking no input meanwhile; the
    // parent hears of it once the fade has ended.
    CtlBtnClick(FrameGetChild(screen, ACT_EDIT_CHILD_BTN_BACK));
    EXPECT_TRUE(m_notices.empty());
    EXPECT_FALSE(FrameIsEnabled(screen));
    Pass(100);
    EXPECT_TRUE(m_notices.empty());
    // Strictly between the two ends shows that the fade is gradual and still running when no
    // notice has come.
    EXPECT_LT(FrameGetOpacity(screen), 1.0f);
    EXPECT_GT(FrameGetOpacity(screen), 0.0f);
    // Stops at the first notice, with a limit of 20 steps of 50 so that a fade that never ends
    // fails the test instead of hanging it.
    for (int i = 0; i < 20 && m_notices.empty(); ++i)
        Pass(50);
    // An assertion that ends the test here, since the next line indexes the first notice.
    ASSERT_EQ(m_notices.size(), 1u);
    EXPECT_EQ(m_notices[0].notifyId, 7u);
    EXPECT_EQ(FrameGetOpacity(screen), 0.0f);
}

// State 13 shows no menu button, so no next state gets set, and the reset button is enabled only
// with one.
TEST_F(ActEditTest, PasswordResetKeepsItsButtonDisabled) {
    const FrameId screen = Open(ACT_EDIT_STYLE_PASSWORD_RESET);
    EXPECT_EQ(State(screen).state, 13u);
    EXPECT_TRUE(Shown(screen, ACT_EDIT_CHILD_PASSWORD_RESET));
    EXPECT_TRUE(Shown(screen, ACT_EDIT_CHILD_BTN_RESET));
    EXPECT_FALSE(FrameIsEnabled(FrameGetChild(screen, ACT_EDIT_CHILD_BTN_RESET)));
    EXPECT_FALSE(Shown(screen, ACT_EDIT_CHILD_TYPE_PASSWORD));
}

}  // namespace
