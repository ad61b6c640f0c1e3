// The marketplace removal confirmation: the switch keeps callers from
// creating it; forced on, the dialog names the context item when one is
// given, reports 7 or 8 with the target item and lays out its buttons at
// the right below the message.
#include "Game/Ui/Game/Marketplace/MarpConfirmRemoval.h"

#include <gtest/gtest.h>

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Game/GmItemTestUtil.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <string>
#include <vector>

namespace {

// Of the three ids, SetUp gives names to kTarget and kContext; kGone stays without an entry and
// stands for an item the client cannot name.
constexpr uint32_t kTarget = 41, kContext = 42, kGone = 43;
constexpr uint32_t kDialogCode = 12;
constexpr uint32_t kTextLiteral = 8;  // "%str1%"

// Builds a coded string whose single literal parameter is the name, so that decoding it gives back
// exactly the name passed in.
std::u16string CodedName(const char16_t* name) {
    return TextEncode(kTextLiteral, {TextParam::Str(TEXT_PARAM_LITERAL1, name)});
}

// Runs each test with the confirmation switch forced on, under one 800 by 600 parent. TearDown
// puts the switch back to off, because it outlives the fixture and would otherwise leak into later
// tests.
class MarpConfirmRemovalTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_items.items[kTarget].name = CodedName(u"Ember Pike");
        m_items.items[kContext].name = CodedName(u"Gloam Lantern");
        m_parent = MakeParent({0, 0}, {800, 600});
        MarpConfirmationsSetForTest(true);
    }
    void TearDown() override {
        MarpConfirmationsSetForTest(false);
        FrameDestroy(m_parent);
        Pass();
        CtlTest::TearDown();
    }
    // Returns 0 when the switch is off, and otherwise the dialog, sized and taken through one
    // pass. Notices gathered up to that point are dropped, so FromDialog sees just what happens
    // after the dialog stands.
    FrameId Open(uint32_t target, uint32_t context, uint32_t reason) {
        const MarpConfirmRemovalParams params = {target, context, reason};
        const FrameId dialog = MarpConfirmRemovalAsk(m_parent, kDialogCode, params);
        if (dialog) {
            FrameSetRect(dialog, {100, 100}, {400, 200});
            Pass();
        }
        m_notices.clear();
        return dialog;
    }
    // Leaves out the create and destroy notices: a clicked button destroys the dialog, and its
    // destroy notice would otherwise be counted beside the one answer the tests expect.
    std::vector<CtlNotice> FromDialog() const {
        std::vector<CtlNotice> found;
        for (const CtlNotice& n : m_notices)
            if (n.code == kDialogCode && n.notifyId != FRAME_NOTIFY_CREATE && n.notifyId != FRAME_NOTIFY_DESTROY)
                found.push_back(n);
        return found;
    }
    // Sends the click message straight to the button with that child code, so no pointer position
    // or layout is involved.
    static void Click(FrameId dialog, uint32_t code) {
        FrameSend(FrameGetChild(dialog, code), CTL_BTN_MSG_CLICK, nullptr, nullptr);
    }

    GmFakeItemWorld m_items;
    FrameId m_parent = 0;
};

// Reason 1 is missing from the list because it has no message and is a programming error to ask
// with.
TEST_F(MarpConfirmRemovalTest, TheSwitchIsOffAndThenNoCallerCreatesTheDialog) {
    MarpConfirmationsSetForTest(false);
    EXPECT_FALSE(MarpConfirmationsEnabled());
    for (uint32_t reason : {0u, 2u, 3u, 9u}) {
        EXPECT_EQ(Open(kTarget, 0, reason), 0u) << reason;
        EXPECT_EQ(FrameGetChild(m_parent, kDialogCode), 0u) << reason;
    }
    // The same call with the switch on does create the dialog, which shows that the zeros above
    // came from the switch and not from the arguments.
    MarpConfirmationsSetForTest(true);
    const FrameId dialog = Open(kTarget, 0, 0);
    ASSERT_NE(dialog, 0u);
    EXPECT_EQ(FrameGetChild(m_parent, kDialogCode), dialog);
}

// Reasons 6 to 9 share one message. Reason 1, the first value past the range (10) and the largest
// uint32_t all give 0.
TEST_F(MarpConfirmRemovalTest, EachReasonHasItsMessage) {
    struct Case {
        uint32_t reason, text;
    };
    const Case cases[] = {{0, 78775}, {1, 0},      {2, 79421}, {3, 78776}, {4, 78777}, {5, 78778},
                          {6, 78779}, {7, 78779}, {8, 78779}, {9, 78779}, {10, 0},    {0xFFFFFFFF, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(MarpConfirmRemovalText(c.reason), c.text) << c.reason;
}

TEST_F(MarpConfirmRemovalTest, TheMessageNamesTheContextItemWhenOneIsGiven) {
    struct Case {
        uint32_t context, reason;
        const char16_t* shown;
    };
    const Case cases[] = {
        {0, 0, u"Customising Ember Pike takes it off the marketplace. Go on?"},
        {kContext, 0, u"Customising Gloam Lantern takes it off the marketplace. Go on?"},
        {kContext, 2, u"Selling Gloam Lantern to the trader takes it off the marketplace. Go on?"},
        {0, 3, u"Moving Ember Pike takes it off the marketplace. Go on?"},
        {kContext, 7, u"This takes Gloam Lantern off the marketplace. Go on?"},
        // An item the client no longer knows is shown as a blank name.
        {kGone, 6, u"This takes  off the marketplace. Go on?"},
    };
    // The coded texts are copied into strings here, so they can be decoded after their dialogs are
    // gone.
    std::vector<std::u16string> coded;
    for (const Case& c : cases) {
        const FrameId dialog = Open(kTarget, c.context, c.reason);
        ASSERT_NE(dialog, 0u);
        coded.push_back(CtlTextMlGetCodedText(FrameGetChild(dialog, MARP_CONFIRM_REMOVAL_CODE_MESSAGE)));
        // Each dialog goes before the next is opened, since all of them use the child code
        // kDialogCode under the same parent.
        FrameDestroy(dialog);
    }
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready());
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(texts.Decode(coded[i].c_str()), cases[i].shown) << i;
}

TEST_F(MarpConfirmRemovalTest, ButtonsReportTheTargetAndCloseOnlyRefuses) {
    struct Case {
        uint32_t button;  // 0xFFFFFFFF: a request to close
        uint32_t notifyId;
        bool destroyed;
    };
    const Case cases[] = {
        {MARP_CONFIRM_REMOVAL_CODE_CONFIRM, MARP_CONFIRM_REMOVAL_NOTIFY_CONFIRM, true},
        {MARP_CONFIRM_REMOVAL_CODE_REFUSE, MARP_CONFIRM_REMOVAL_NOTIFY_REFUSE, true},
        // Closing leaves the dialog to its parent.
        {0xFFFFFFFF, MARP_CONFIRM_REMOVAL_NOTIFY_REFUSE, false},
    };
    for (const Case& c : cases) {
        // Target 41 and context 42 are both given, so a notification that carried the context item
        // by mistake would fail the param check.
        const FrameId dialog = Open(kTarget, kContext, 4);
        ASSERT_NE(dialog, 0u);
        // The close request returns 0 because the dialog does not go away by itself; it reports
        // the refusal and stays valid.
        if (c.button == 0xFFFFFFFF)
            EXPECT_EQ(FrameClose(dialog), 0u);
        else
            Click(dialog, c.button);
        const std::vector<CtlNotice> notices = FromDialog();
        ASSERT_EQ(notices.size(), 1u) << c.button;
        EXPECT_EQ(notices[0].notifyId, c.notifyId) << c.button;
        // The target, not the context item, is what the parent acts on.
        EXPECT_EQ(notices[0].param, kTarget) << c.button;
        // Checked without a Pass in between: after a click the dialog must already be invalid when
        // the call returns.
        EXPECT_EQ(FrameIsValid(dialog), !c.destroyed) << c.button;
        if (FrameIsValid(dialog))
            FrameDestroy(dialog);
    }
}

TEST_F(MarpConfirmRemovalTest, KeepsTheCallersContext) {
    const FrameId dialog = Open(kTarget, 0, 5);
    ASSERT_NE(dialog, 0u);
    uint32_t item = 0;
    FrameSend(dialog, MARP_CONFIRM_REMOVAL_MSG_GET_TARGET_ITEM, nullptr, &item);
    EXPECT_EQ(item, kTarget);
    const uint32_t agent = 977;
    FrameSend(dialog, MARP_CONFIRM_REMOVAL_MSG_SET_CONTEXT_AGENT, const_cast<uint32_t*>(&agent), nullptr);
    // The two words differ, so a slot stored or returned with its words swapped is noticed.
    const MarpConfirmRemovalSlot slot = {{3, 17}};
    FrameSend(dialog, MARP_CONFIRM_REMOVAL_MSG_SET_CONTEXT_SLOT, const_cast<MarpConfirmRemovalSlot*>(&slot), nullptr);
    // The outputs start at zero, unlike the stored values, so a getter that writes nothing fails
    // the checks below.
    uint32_t agentOut = 0;
    MarpConfirmRemovalSlot slotOut = {};
    FrameSend(dialog, MARP_CONFIRM_REMOVAL_MSG_GET_CONTEXT_AGENT, nullptr, &agentOut);
    FrameSend(dialog, MARP_CONFIRM_REMOVAL_MSG_GET_CONTEXT_SLOT, nullptr, &slotOut);
    EXPECT_EQ(agentOut, agent);
    EXPECT_EQ(slotOut.words[0], 3u);
    EXPECT_EQ(slotOut.words[1], 17u);
}

TEST_F(MarpConfirmRemovalTest, ButtonsSitBelowTheMessageAtTheRightEdge) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready());
    const FrameId dialog = Open(kTarget, 0, 0);
    ASSERT_NE(dialog, 0u);
    // The message's own decode arrives while the text system runs.
    texts.Decode(CtlTextMlGetCodedText(FrameGetChild(dialog, MARP_CONFIRM_REMOVAL_CODE_MESSAGE)).c_str());
    Pass();
    Pass();
    // The rectangles are read after the passes above, once the message has its decoded text and
    // therefore its real height.
    const MathRect message = FrameGetOuterRect(FrameGetChild(dialog, MARP_CONFIRM_REMOVAL_CODE_MESSAGE));
    const MathRect confirm = FrameGetOuterRect(FrameGetChild(dialog, MARP_CONFIRM_REMOVAL_CODE_CONFIRM));
    const MathRect refuse = FrameGetOuterRect(FrameGetChild(dialog, MARP_CONFIRM_REMOVAL_CODE_REFUSE));
    const MathRect client = FrameGetClientRect(dialog);
    EXPECT_GT(message.y1 - message.y0, 0);
    EXPECT_FLOAT_EQ(message.x0, client.x0);
    EXPECT_FLOAT_EQ(message.x1, client.x1);
    EXPECT_FLOAT_EQ(refuse.x1, client.x1);
    EXPECT_FLOAT_EQ(confirm.x1, refuse.x0);
    // Y grows upwards in these rectangles: y1 is the upper edge and y0 the lower, so a button
    // whose y1 is less than the message's y0 stands below it.
    EXPECT_LT(confirm.y1, message.y0);
    EXPECT_LT(refuse.y1, message.y0);
    // The desired width is the two buttons together.
    const MathVec2 size = FrameMeasure(dialog, {1000, 1000});
    // The measured size includes the dialog's insets. Entries 0 and 2 are taken off the width and
    // 1 and 3 off the height before comparing with the children.
    float insets[4] = {};
    FrameGetInsets(dialog, insets);
    EXPECT_FLOAT_EQ(size.x - insets[0] - insets[2], (confirm.x1 - confirm.x0) + (refuse.x1 - refuse.x0));
    // Strictly greater, since the height also holds the gap between the message and the buttons.
    EXPECT_GT(size.y - insets[1] - insets[3], (message.y1 - message.y0) + (refuse.y1 - refuse.y0));
}

using MarpConfirmRemovalDeathTest = MarpConfirmRemovalTest;

// The expected strings are matched against the output of the dying process, so rewording one of
// these assertions means changing its case here too. Each death runs in a child process, which
// lets the loop go on to the next case.
TEST_F(MarpConfirmRemovalDeathTest, CallersMistakesAreProgrammingErrors) {
    struct Case {
        uint32_t target, reason;
        const char* message;
    };
    const Case cases[] = {
        {0, 0, "m_targetItemId"},
        {kTarget, 1, "reason has a message"},
        {kTarget, 10, "reason < MARKETPLACE_CONFIRM_REMOVAL_REASONS"},
    };
    for (const Case& c : cases)
        EXPECT_DEATH(Open(c.target, 0, c.reason), c.message) << c.reason;
}

}  // namespace
