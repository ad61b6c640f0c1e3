// The party window and the formation panel: the content and size by map,
// the title, the target action and its confirmation, the kick rules, the
// remove and leave buttons, the invite line with its click guard and the
// accept and decline buttons of the invitations received.
#include "Game/Ui/Game/Party/PtFrame.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharAgent.h"
#include "Game/Char/CharCli.h"
#include "Game/Party/PartyCli.h"
#include "Game/Ui/Game/Party/PtFormation.h"
#include "Game/Ui/Game/Party/PtRoster.h"
#include "Game/Ui/Game/Party/PtTestUtil.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::vector<uint32_t>> Words(std::initializer_list<std::vector<uint32_t>> list) {
    return list;
}

// The leading words of each request.
std::vector<std::vector<uint32_t>> Heads(const std::vector<std::vector<uint32_t>>& sent, size_t words) {
    std::vector<std::vector<uint32_t>> heads;
    for (const auto& s : sent)
        heads.emplace_back(s.begin(), s.begin() + std::min(words, s.size()));
    return heads;
}

// Shows a caption's coded words as they are, so a test reads which text and
// numbers the window chose rather than their English wording.
const FrameTitleDecoder kCodedWords = {
    [](const char16_t codedText[], uintptr_t cookie, void (*done)(uintptr_t, const char16_t[])) {
        done(cookie, codedText);
    },
    nullptr};

class PtFrameTest : public PtTest {
protected:
    void SetUp() override {
        PtTest::SetUp();
        FrameSetTitleDecoder(&kCodedWords);
    }
    void TearDown() override {
        FrameSetTitleDecoder(nullptr);
        PtTest::TearDown();
    }
    // parentProc: the game view's stand-in that answers the window's
    // notifications; by default a parent that logs them.
    FrameId Open(FrameProc parentProc = nullptr) {
        m_parent =
            parentProc ? Make(0, parentProc, 0, 950, {0, 0}, {800, 600}) : MakeParent({0, 0}, {800, 600});
        m_window = FrameCreate(m_parent, 0x20, 99, PtFrameProc, 0, u"Party");
        FrameSetRect(m_window, {500, 100}, {200, 300});
        PtFrameDecorate(m_window);
        Pass();
        TakeNotices();
        TakeSent();
        return m_window;
    }
    FrameId Panel() { return FrameGetChild(m_window, PT_CODE_FORMATION); }
    FrameId Invite() { return FrameGetChild(Panel(), PT_FORM_CODE_INVITE); }
    FrameId Roster() { return FrameGetChild(Invite(), PT_SECTION_CODE_ROSTER); }
    FrameId Join() { return FrameGetChild(Panel(), PT_FORM_CODE_JOIN); }
    void Click(FrameId parent, uint32_t code) {
        FrameNotify(FrameGetChild(parent, code), CTL_BTN_NOTIFY_CLICK, 0, nullptr);
    }
    void Select(uint32_t list, uint32_t id, uint32_t type) {
        const PtSelection s{type, 1, id};
        FrameNotify(PtRosterRow(Roster(), list, id), PT_ROW_NOTIFY_SELECT, reinterpret_cast<uintptr_t>(&s), nullptr);
    }
    std::u16string Title() { return TextWords(FrameGetTitle(m_window)); }
    FrameId m_parent = 0, m_window = 0;
};

TEST_F(PtFrameTest, AnOutpostShowsTheFormationAGameMapTheRoster) {
    Own(12, {1}, true);
    Open();
    EXPECT_NE(Panel(), 0u);
    EXPECT_EQ(FrameGetChild(m_window, PT_CODE_ROSTER), 0u);
    FrameDestroy(m_window);
    m_map.kind = PT_MAP_GAME;
    Open();
    EXPECT_EQ(Panel(), 0u);
    EXPECT_NE(FrameGetChild(m_window, PT_CODE_ROSTER), 0u);
}

// An invitation held before the window is made is chosen as the join
// section is made, and the rows are laid out in the invite section.
TEST_F(PtFrameTest, AnInvitationHeldBeforeTheWindowIsChosenAtOnce) {
    Own(12, {1}, true);
    Other(13, {20});
    Server(0x1c4, {13});
    Open();
    EXPECT_TRUE(FrameIsShown(Join()));
    EXPECT_TRUE(FrameIsEnabled(FrameGetChild(Join(), PT_JOIN_CODE_ACCEPT)));
    const MathRect row = FrameGetOuterRect(PtRosterRow(Roster(), PT_LIST_PLAYERS, 1));
    EXPECT_GT(row.y1 - row.y0, 0.0f);
    EXPECT_GT(row.x1 - row.x0, 0.0f);
}

TEST_F(PtFrameTest, ATownWithoutPartyFormationStartsTheWindow150Wide) {
    m_map.flags = 0x80000;
    Own(12, {1}, true);
    Open();
    const MathRect r = FrameGetOuterRect(m_window);
    EXPECT_FLOAT_EQ(r.x1 - r.x0, 150.0f);
    EXPECT_EQ(FrameGetChild(Panel(), PT_FORM_CODE_INVITE), 0u);
}

// The game view may make the window in a game map before the server names
// the own party: it shows an empty roster untinted under the plain title,
// and the party's members fill it as they come.
TEST_F(PtFrameTest, AGameMapWindowMadeBeforeTheOwnPartyArrivedFillsWhenItComes) {
    m_map.kind = PT_MAP_GAME;
    ASSERT_EQ(PartyCliGetPartyId(), 0u);
    Open();
    const FrameId roster = FrameGetChild(m_window, PT_CODE_ROSTER);
    ASSERT_NE(roster, 0u);
    EXPECT_EQ(PtRosterTotal(roster), 0u);
    EXPECT_EQ(Title(), TextWords(TextEncodeId(PT_TEXT_TITLE)));
    Own(12, {1, 2}, true, {{1, 500, 3}}, {600});
    Pass();
    EXPECT_EQ(PartyCliGetPartyId(), 12u);
    EXPECT_EQ(PtRosterCount(roster, PT_MEMBER_PLAYER), 2u);
    EXPECT_EQ(PtPlayerRowHero(PtRosterRow(roster, PT_LIST_PLAYERS, 1), 0), 500u);
    EXPECT_EQ(PtRosterCount(roster, PT_MEMBER_HENCHMAN), 1u);
    // A change of the leader flag only keeps the rows and the selection;
    // another own party replaces them.
    const FrameId second = PtRosterRow(roster, PT_LIST_PLAYERS, 2);
    const PtSelection chosen{PT_MEMBER_PLAYER, 1, 2};
    FrameNotify(second, PT_ROW_NOTIFY_SELECT, reinterpret_cast<uintptr_t>(&chosen), nullptr);
    ASSERT_TRUE(PtRowIsSelected(second));
    Server(0x1b1, {12, 0});
    EXPECT_EQ(PtRosterRow(roster, PT_LIST_PLAYERS, 2), second);
    EXPECT_TRUE(PtRowIsSelected(second));
    Own(13, {1, 3}, false);
    Pass();
    EXPECT_EQ(PtRosterRow(roster, PT_LIST_PLAYERS, 2), 0u);
    EXPECT_NE(PtRosterRow(roster, PT_LIST_PLAYERS, 3), 0u);
    EXPECT_EQ(PtRosterCount(roster, PT_MEMBER_PLAYER), 2u);
    EXPECT_EQ(PtRosterCount(roster, PT_MEMBER_HENCHMAN), 0u);
}

TEST_F(PtFrameTest, TheTitleCountsTheOwnPartyOnlyOnItsOwnBroadcasts) {
    Own(12, {1}, true, {}, {600});
    Other(13, {20});
    Open();
    EXPECT_EQ(Title(), TextWords(TextEncode(PT_TEXT_TITLE_SIZE, {TextParam::Num(TEXT_PARAM_NUM1, 2),
                                                                     TextParam::Num(TEXT_PARAM_NUM1 + 1, 4)})));
    FrameSetTitle(m_window, TextEncodeId(PT_TEXT_TITLE));
    Server(0x1ca, {13, 21, 0});  // another party grows: the title stays
    EXPECT_EQ(Title(), TextWords(TextEncodeId(PT_TEXT_TITLE)));
    Server(0x1ca, {0, 7, 0});
    EXPECT_EQ(Title(), TextWords(TextEncode(PT_TEXT_TITLE_SIZE, {TextParam::Num(TEXT_PARAM_NUM1, 3),
                                                                     TextParam::Num(TEXT_PARAM_NUM1 + 1, 4)})));
}

uint32_t s_searchOpened = 0;
int32_t SearchListener(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == PT_MSG_PARTY_SEARCH_OPEN)
        ++s_searchOpened;
    return FrameCallBase(hdr, data, out);
}

TEST_F(PtFrameTest, TheTargetActionOpensTheSearchWithoutATargetAndNothingInAGameMap) {
    Own(12, {1}, true);
    s_searchOpened = 0;
    FrameRegisterMsg(FrameCreate(0, 0, 900, SearchListener, 0, nullptr), PT_MSG_PARTY_SEARCH_OPEN);
    Open();
    FrameSend(m_window, PT_MSG_TARGET_ACTION, nullptr, nullptr);
    EXPECT_EQ(s_searchOpened, 1u);
    m_map.kind = PT_MAP_GAME;
    FrameDestroy(m_window);
    Open();
    FrameSend(m_window, PT_MSG_TARGET_ACTION, nullptr, nullptr);
    m_map.target = 300;
    FrameSend(m_window, PT_MSG_TARGET_ACTION, nullptr, nullptr);
    EXPECT_EQ(s_searchOpened, 1u);
    EXPECT_TRUE(TakeNotices().empty());
}

TEST_F(PtFrameTest, TheTargetActionAsksBeforeInvitingAndTheAnswerInvites) {
    Own(12, {1}, true);
    m_map.target = 300;
    m_map.playerAgents = {300, 5};
    Open();
    FrameSend(m_window, PT_MSG_TARGET_ACTION, nullptr, nullptr);
    const std::vector<std::string> notices = TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].substr(0, 3), "10:");
    const uint32_t answer[3] = {1, PT_MEMBER_PLAYER, 300};
    FrameSend(m_window, PT_MSG_CONFIRM, const_cast<uint32_t*>(answer), nullptr);
    EXPECT_EQ(Heads(TakeSent(), 2), Words({{0xa0, 5}}));
}

// The questions the window asked its parent, as {action, member type, id}.
std::vector<std::vector<uint32_t>> s_asked;
int32_t AskingParent(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_NOTIFY) {
        const FrameNotifyRec* rec = static_cast<const FrameNotifyRec*>(data);
        if (rec->notifyId == PT_NOTIFY_CONFIRM) {
            const PtConfirm* c = reinterpret_cast<const PtConfirm*>(rec->param);
            s_asked.push_back({c->action, c->memberType, c->id});
        }
    }
    return FrameCallBase(hdr, data, out);
}

// A target that is not a player's character: one that cannot join a party
// opens the party search instead of a question, whether or not it is a
// henchman already; an invitable one is asked about and invited, an own
// henchman kicked while leading. The answer is checked again.
TEST_F(PtFrameTest, TheTargetActionOnAnAgentAsksOnlyWhenItCanBeInvited) {
    Own(12, {1}, true, {}, {600});
    s_searchOpened = 0;
    FrameRegisterMsg(FrameCreate(0, 0, 900, SearchListener, 0, nullptr), PT_MSG_PARTY_SEARCH_OPEN);
    Open(AskingParent);
    struct Case {
        uint32_t target, flags;
        bool leader;
        uint32_t searches;
        std::vector<std::vector<uint32_t>> asked, sent;
    };
    const Case cases[] = {
        {300, 0, true, 1, {}, {}},
        {300, 0x4500, true, 1, {}, {}},  // other display flags only
        {600, 0, true, 1, {}, {}},       // an own henchman that could not join
        {300, PT_AGENT_FLAG_INVITABLE, true, 0, {{1, PT_MEMBER_PLAYER, 300}}, {{0x9f, 300}}},
        // Not leading: asked, but the party client sends a leader's request only.
        {300, PT_AGENT_FLAG_INVITABLE | 0x4100, false, 0, {{1, PT_MEMBER_PLAYER, 300}}, {}},
        {600, PT_AGENT_FLAG_INVITABLE, true, 0, {{2, PT_MEMBER_HENCHMAN, 600}}, {{0xa8, 600}}},
        {600, PT_AGENT_FLAG_INVITABLE, false, 0, {}, {}},
    };
    for (const Case& c : cases) {
        Server(0x1b1, {12, c.leader ? 1u : 0u});
        m_map.target = c.target;
        m_map.agentFlags = {c.target, c.flags};
        s_searchOpened = 0;
        s_asked.clear();
        TakeSent();
        FrameSend(m_window, PT_MSG_TARGET_ACTION, nullptr, nullptr);
        EXPECT_EQ(s_searchOpened, c.searches) << c.target << " " << c.flags << " " << c.leader;
        EXPECT_EQ(s_asked, c.asked) << c.target << " " << c.flags << " " << c.leader;
        for (const auto& q : s_asked)
            FrameSend(m_window, PT_MSG_CONFIRM, const_cast<uint32_t*>(q.data()), nullptr);
        EXPECT_EQ(Heads(TakeSent(), 2), c.sent) << c.target << " " << c.flags << " " << c.leader;
    }
    // An answer to an old question about an agent that can no longer be
    // invited, or has become a henchman meanwhile, sends nothing.
    for (const uint32_t agent : {300u, 600u}) {
        m_map.agentFlags = {agent, agent == 600 ? PT_AGENT_FLAG_INVITABLE : 0u};
        const uint32_t answer[3] = {1, PT_MEMBER_PLAYER, agent};
        FrameSend(m_window, PT_MSG_CONFIRM, const_cast<uint32_t*>(answer), nullptr);
        EXPECT_TRUE(TakeSent().empty()) << agent;
    }
}

// The client's own table reads an agent's display flags from the flag word
// of the agent's class; an agent the character client does not hold has none.
TEST_F(PtFrameTest, TheClientsAgentFlagsAreTheFlagWordOfTheAgentsClass) {
    PtWorldSet(nullptr);
    const uint32_t data[8] = {0, 0, 0, 0, PT_AGENT_FLAG_INVITABLE | 0x100, 0, 0, 7};
    CharCliClassSet(3, data, u"\x101\x102");
    ASSERT_NE(CharCliAgentCreate(300, CHAR_CLASS_MONSTER_BASE | 3), nullptr);
    EXPECT_EQ(PtWorldGet().agentFlags(300), PT_AGENT_FLAG_INVITABLE | 0x100);
    EXPECT_EQ(PtWorldGet().agentFlags(301), 0u);
    EXPECT_EQ(PtWorldGet().agentFlags(0), 0u);
    CharCliAgentDestroy(300);
    EXPECT_EQ(PtWorldGet().agentFlags(300), 0u);
}

TEST_F(PtFrameTest, KickRules) {
    Own(12, {1, 2}, true, {{1, 500, 3}, {2, 501, 4}}, {600});
    struct Case {
        PtSelection s;
        bool leader, can;
    };
    const Case cases[] = {
        {{}, true, false},
        {{PT_MEMBER_HERO, 1, 1 << 16 | 500}, false, true},   // an own hero, leading or not
        {{PT_MEMBER_HERO, 1, 2 << 16 | 501}, true, false},   // another player's hero
        {{PT_MEMBER_PLAYER, 1, 2}, true, true},
        {{PT_MEMBER_PLAYER, 1, 2}, false, false},
        {{PT_MEMBER_PLAYER, 1, 1}, true, false},             // never oneself
        {{PT_MEMBER_HENCHMAN, 1, 600}, true, true},
        {{PT_MEMBER_HENCHMAN, 1, 600}, false, false},
        {{PT_MEMBER_INVITE_OUT, 1, 14}, true, true},
    };
    for (const Case& c : cases) {
        Server(0x1b1, {12, c.leader ? 1u : 0u});
        EXPECT_EQ(PtCanKick(c.s), c.can) << c.s.memberType << " " << c.s.id << " " << c.leader;
    }
}

TEST_F(PtFrameTest, TheRemoveButtonCancelsASentInvitationWithItsOwnTooltip) {
    Own(12, {1}, true);
    Other(14, {21});
    Server(0x1c3, {14});
    Open();
    EXPECT_FALSE(FrameIsEnabled(FrameGetChild(Panel(), PT_FORM_CODE_REMOVE)));
    EXPECT_EQ(PtFormationRemoveTooltip(Panel()), 1209u);
    Select(PT_LIST_INVITES_OUT, 14, PT_MEMBER_INVITE_OUT);
    EXPECT_TRUE(FrameIsEnabled(FrameGetChild(Panel(), PT_FORM_CODE_REMOVE)));
    EXPECT_EQ(PtFormationRemoveTooltip(Panel()), 1211u);
    Click(Panel(), PT_FORM_CODE_REMOVE);
    EXPECT_EQ(Heads(TakeSent(), 2), Words({{0x9d, 14}}));
}

TEST_F(PtFrameTest, RemoveTooltips) {
    Own(12, {1, 2}, false);
    struct Case {
        PtSelection s;
        bool enabled;
        uint32_t text;
    };
    const Case cases[] = {
        {{PT_MEMBER_INVITE_OUT, 1, 14}, true, 1211}, {{PT_MEMBER_PLAYER, 1, 2}, true, 1209},
        {{}, false, 1209},                           {{PT_MEMBER_HERO, 1, 2 << 16 | 5}, false, 51805},
        {{PT_MEMBER_PLAYER, 1, 2}, false, 51806},    {{PT_MEMBER_HENCHMAN, 1, 600}, false, 51806},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PtRemoveTooltip(c.s, c.enabled), c.text) << c.s.memberType;
}

TEST_F(PtFrameTest, TheLeaveButtonNeedsTwoMembers) {
    Own(12, {1}, true);
    Open();
    const FrameId leave = FrameGetChild(Panel(), PT_FORM_CODE_LEAVE);
    EXPECT_FALSE(FrameIsShown(leave));
    Server(0x1c1, {0, 1, 500, 3, 0});  // a hero joins
    EXPECT_TRUE(FrameIsShown(leave));
    Click(Panel(), PT_FORM_CODE_LEAVE);
    EXPECT_EQ(Heads(TakeSent(), 1), Words({{0xa2}}));
    EXPECT_EQ(m_map.heroKicks, std::vector<uint32_t>{38});
    Server(0x1c2, {0, 1, 500});
    EXPECT_FALSE(FrameIsShown(leave));
}

TEST_F(PtFrameTest, AFullPartyHidesTheInviteLineExceptInMapsOfType4) {
    m_map.partyMax = 2;
    Own(12, {1}, true);
    Open();
    const FrameId edit = FrameGetChild(Invite(), PT_INVITE_CODE_EDIT);
    EXPECT_TRUE(FrameIsShown(edit));
    Server(0x1ca, {0, 7, 0});
    EXPECT_FALSE(FrameIsShown(edit));
    FrameDestroy(m_window);
    m_map.type = 4;
    Open();
    EXPECT_TRUE(FrameIsShown(FrameGetChild(Invite(), PT_INVITE_CODE_EDIT)));
    // A player who does not lead has no invite line.
    Server(0x1c9, {0});
    EXPECT_FALSE(FrameIsShown(FrameGetChild(Invite(), PT_INVITE_CODE_EDIT)));
}

TEST_F(PtFrameTest, ATypedNameIsInvitedByNameOnceASecond) {
    Own(12, {1}, true);
    m_map.target = 300;  // a target is there, but the typed name goes first
    Open();
    CtlEditSetText(FrameGetChild(Invite(), PT_INVITE_CODE_EDIT), u"Aria Swift");
    FrameSend(Invite(), PT_FORM_MSG_INVITE_CLICK, nullptr, nullptr);
    m_map.now += 999;
    FrameSend(Invite(), PT_FORM_MSG_INVITE_CLICK, nullptr, nullptr);
    m_map.now += 1;
    FrameSend(Invite(), PT_FORM_MSG_INVITE_CLICK, nullptr, nullptr);
    EXPECT_EQ(Heads(TakeSent(), 2), Words({{0xa1, 'A' | 'r' << 16}, {0xa1, 'A' | 'r' << 16}}));
    // Without a name the target is invited.
    CtlEditSetText(FrameGetChild(Invite(), PT_INVITE_CODE_EDIT), u"");
    m_map.now += 1000;
    FrameSend(Invite(), PT_FORM_MSG_INVITE_CLICK, nullptr, nullptr);
    EXPECT_EQ(Heads(TakeSent(), 2), Words({{0x9f, 300}}));
}

TEST_F(PtFrameTest, TheJoinSectionShowsWithInvitationsAndAnswersTheChosenOne) {
    Own(12, {1}, true);
    Other(13, {20});
    Open();
    EXPECT_FALSE(FrameIsShown(Join()));
    Server(0x1c4, {13});
    EXPECT_TRUE(FrameIsShown(Join()));
    const FrameId accept = FrameGetChild(Join(), PT_JOIN_CODE_ACCEPT);
    EXPECT_TRUE(FrameIsEnabled(accept));  // the first invitation is chosen
    Click(Join(), PT_JOIN_CODE_ACCEPT);
    EXPECT_EQ(Heads(TakeSent(), 2), Words({{0x9c, 13}}));
    EXPECT_FALSE(FrameIsEnabled(accept));
    Server(0x1c6, {13});
    EXPECT_FALSE(FrameIsShown(Join()));
    // A player who does not lead sees no answer buttons.
    Server(0x1c9, {0});
    EXPECT_FALSE(FrameIsShown(accept));
}

}  // namespace
