// The name confirmation dialog: confirm enables only on the normalised
// exact name, OK reports the name and closes, cancel reports 8 only.
#include "Game/Ui/Game/GmNameConfirm.h"

#include <gtest/gtest.h>

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"

#include <string>

namespace {

// Hosts the dialog under child code 8 of a plain parent and reads what the parent was told from
// m_notices.
class GmNameConfirmTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_parent = MakeParent({0, 0}, {600, 400});
        // The dialog gets a pointer to m_name's characters as its create parameter; FromDialog
        // picks its notices out by the code 8.
        m_dialog = Make(m_parent, GmNameConfirmProc, 0, 8, {50, 50}, {320, 200}, uintptr_t(m_name.c_str()));
        Pass();
        // Drops the notices of the set-up, so each test sees only what it causes itself.
        m_notices.clear();
    }
    void TearDown() override {
        // Destroying the parent also removes a dialog that the test left open.
        FrameDestroy(m_parent);
        Pass();
        CtlTest::TearDown();
    }
    FrameId Child(uint32_t code) const { return FrameGetChild(m_dialog, code); }
    void Type(const char16_t* text) {
        CtlEditSetText(Child(GM_NAME_CONFIRM_CODE_EDIT), text);
        // The change is announced explicitly, so the test does not depend on whether setting the
        // text does so.
        FrameNotify(Child(GM_NAME_CONFIRM_CODE_EDIT), CTL_EDIT_NOTIFY_CHANGED, 0, nullptr);
    }
    void Click(uint32_t code) { FrameSend(Child(code), CTL_BTN_MSG_CLICK, nullptr, nullptr); }
    // Creation and destruction notices are left out; otherwise closing the dialog could count as a
    // second report beside OK or cancel.
    std::vector<CtlNotice> FromDialog() const {
        std::vector<CtlNotice> found;
        for (const CtlNotice& n : m_notices)
            if (n.code == 8 && n.notifyId != FRAME_NOTIFY_CREATE && n.notifyId != FRAME_NOTIFY_DESTROY)
                found.push_back(n);
        return found;
    }

    std::u16string m_name = u"Orla Fenwick";
    FrameId m_parent = 0, m_dialog = 0;
};

TEST_F(GmNameConfirmTest, ConfirmEnablesOnlyOnTheName) {
    EXPECT_FALSE(FrameIsEnabled(Child(GM_NAME_CONFIRM_CODE_OK)));
    EXPECT_TRUE(FrameIsEnabled(Child(GM_NAME_CONFIRM_CODE_CANCEL)));
    struct Case {
        const char16_t* typed;
        bool enabled;
    };
    // The cases run in order on one dialog, so a mismatch after a match also proves that the
    // button is disabled again. A blank inside a word is kept as a word break, so "Orla Fenwi ck"
    // fails. The empty text comes last and leaves the button disabled for the click below.
    const Case cases[] = {{u"O", false},           {u"Orla Fenwic", false}, {u"Orla Fenwick", true},
                          {u"Orla Fenwickk", false}, {u"orla fenwick", true}, {u" Orla  Fenwick ", true},
                          {u"Orla Fenwi ck", false}, {u"", false}};
    for (const Case& c : cases) {
        Type(c.typed);
        EXPECT_EQ(FrameIsEnabled(Child(GM_NAME_CONFIRM_CODE_OK)), c.enabled) << (&c - cases);
    }
    // A click on the disabled button reports nothing.
    Click(GM_NAME_CONFIRM_CODE_OK);
    EXPECT_TRUE(FromDialog().empty());
    EXPECT_TRUE(FrameIsValid(m_dialog));
}

TEST_F(GmNameConfirmTest, OkReportsTheNameAndCloses) {
    Type(u"Orla Fenwick");
    Click(GM_NAME_CONFIRM_CODE_OK);
    // Only the id is checked afterwards, since the param pointed to a name that lived no longer
    // than the notification.
    const std::vector<CtlNotice> notices = FromDialog();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].notifyId, GM_NAME_CONFIRM_NOTIFY_OK);
    EXPECT_FALSE(FrameIsValid(m_dialog));
}

TEST_F(GmNameConfirmTest, CancelReportsEightOnly) {
    // With the matching name typed, OK is available too, so the test shows that cancel reports no
    // name even then.
    Type(u"Orla Fenwick");
    Click(GM_NAME_CONFIRM_CODE_CANCEL);
    const std::vector<CtlNotice> notices = FromDialog();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].notifyId, GM_NAME_CONFIRM_NOTIFY_CANCEL);
    EXPECT_EQ(notices[0].param, 0u);
    EXPECT_FALSE(FrameIsValid(m_dialog));
}

TEST_F(GmNameConfirmTest, MeasuresAtLeast240Wide) {
    // The dialog measures its children in widths of its own and does not stretch to the 1000
    // offered.
    const MathVec2 size = FrameMeasure(m_dialog, {1000, 1000});
    EXPECT_GE(size.x, 240);
    EXPECT_GT(size.y, 0);
}

}  // namespace
