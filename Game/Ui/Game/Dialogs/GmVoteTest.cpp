// The vote window over the preference "Vote": the reason it opens with, the
// disabled leech reason, what a click stores and what a vote sends, and its
// smallest size.
#include "Game/Ui/Game/Dialogs/GmVote.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Pref/PrInt.h"
#include "Game/Pref/Pref.h"

namespace {

// Drives the vote window through its own buttons and collects what it sends in a list. A test
// stores a reason in the preference, opens the window from a create record, clicks, then compares
// the list with the preference, since the shown, stored and sent reasons may differ. SetUp resets
// the preferences and empties the list, so no test sees another's votes.
struct Sent {
    std::u16string name;
    uint32_t reason;
};
std::vector<Sent> s_sent;

void Record(const char16_t name[], uint32_t reason) {
    s_sent.push_back({name, reason});
}

class GmVoteTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        PrefResetForTest();
        PrefLoad();
        s_sent.clear();
        GmVoteSetSender(Record);
        m_parent = MakeParent({0, 0}, {800, 700});
    }
    void TearDown() override {
        FrameDestroy(m_parent);
        GmVoteSetSender(nullptr);
        PrefResetForTest();
        CtlTest::TearDown();
    }
    FrameId Open(uint32_t leech, const char16_t* name) {
        GmVoteCreate create = {leech, name};
        // The record is a local of this call, so its address is good only while the window is
        // being created.
        m_window = Make(m_parent, GmVoteProc, 0, 1, {0, 0}, {0, 0}, reinterpret_cast<uintptr_t>(&create));
        return m_window;
    }
    // A reason button's child code is its position, not its reason: button 5 carries reason 3 and
    // button 3 carries reason 0.
    bool Checked(uint32_t button) const { return CtlBtnIsChecked(FrameGetChild(m_window, button)); }
    void Click(uint32_t code) { CtlBtnClick(FrameGetChild(m_window, code)); }
    FrameId m_parent = 0, m_window = 0;
};

TEST_F(GmVoteTest, StoredLeechWithoutLeechOpensOnTheFirstButtonAndVotesTheStoredReason) {
    PrefSetValue(PREF_VALUE_VOTE, 3);
    Open(0, u"Orrin Vale");
    EXPECT_TRUE(Checked(0));
    EXPECT_FALSE(Checked(5));
    EXPECT_FALSE(FrameIsEnabled(FrameGetChild(m_window, 5)));
    EXPECT_EQ(PrefGetValue(PREF_VALUE_VOTE), 3u);
    Click(GM_VOTE_CODE_VOTE);
    ASSERT_EQ(s_sent.size(), 1u);
    EXPECT_EQ(s_sent[0].name, u"Orrin Vale");
    EXPECT_EQ(s_sent[0].reason, 3u);
    EXPECT_FALSE(FrameIsValid(m_window));
}

TEST_F(GmVoteTest, TheFourthButtonStoresReasonZeroAndALongNameIsCut) {
    PrefSetValue(PREF_VALUE_VOTE, 1);
    const std::u16string name = u"Abcdefghijklmnopqrstuvwxyz Abcdefghijklm";  // 40 characters
    Open(1, name.c_str());
    EXPECT_TRUE(Checked(1));
    EXPECT_TRUE(FrameIsEnabled(FrameGetChild(m_window, 5)));
    // Button 3 stands for reason 0, so a stored 0 is a real choice and must not be taken for an
    // unset one.
    Click(3);
    EXPECT_EQ(PrefGetValue(PREF_VALUE_VOTE), 0u);
    EXPECT_TRUE(Checked(3));
    EXPECT_FALSE(Checked(1));
    Click(GM_VOTE_CODE_VOTE);
    ASSERT_EQ(s_sent.size(), 1u);
    // The cut keeps 31 of the 40 characters: the alphabet, the space and "Abcd".
    EXPECT_EQ(s_sent[0].name, name.substr(0, 31));
    EXPECT_EQ(s_sent[0].reason, 0u);
}

TEST_F(GmVoteTest, AStoredReasonWithoutButtonShowsAndSendsTwoAndIsKept) {
    PrefSetValue(PREF_VALUE_VOTE, 9);
    Open(1, u"Tamsin");
    EXPECT_TRUE(Checked(0));
    Click(GM_VOTE_CODE_VOTE);
    ASSERT_EQ(s_sent.size(), 1u);
    EXPECT_EQ(s_sent[0].reason, 2u);
    // No button was clicked, so the fallback to 2 must not have been written back.
    EXPECT_EQ(PrefGetValue(PREF_VALUE_VOTE), 9u);
}

TEST_F(GmVoteTest, CancelSendsNothing) {
    Open(1, u"Tamsin");
    Click(GM_VOTE_CODE_CANCEL);
    EXPECT_TRUE(s_sent.empty());
    EXPECT_FALSE(FrameIsValid(m_window));
}

TEST_F(GmVoteTest, TheWindowIsAtLeastItsSmallestWidthAndTheDescriptionEightyHigh) {
    Open(1, u"Tamsin");
    Pass();
    const float h = FrameGetFontHeight(m_window) / 2;
    const MathVec2 size = FrameMeasure(m_window, {0, 0});
    EXPECT_GE(size.x, 506 + h);
    // Both parts are measured at the window's own width, because a text's height can depend on it;
    // what is left over is the description's share.
    float height = 0;
    for (uint32_t code : {GM_VOTE_CODE_HEADER, GM_VOTE_CODE_VOTE})
        height += FrameMeasure(FrameGetChild(m_window, code), {size.x, 0}).y;
    EXPECT_GE(size.y, height + 80);
}

TEST_F(GmVoteTest, ANamelessRecordIsAProgrammingError) {
    // The death test runs the statement in a child process, so the failed creation leaves this
    // fixture as it was.
    EXPECT_DEATH(Open(1, nullptr), "create.name");
}

}  // namespace
