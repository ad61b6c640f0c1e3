// Morale, player groups, the observer ranking and the score table.
#include "Game/Char/CharScore.h"

#include <gtest/gtest.h>

#include <map>

#include "Game/Char/CharCliInt.h"
#include "Game/Char/CharModTestUtil.h"
#include "Game/Char/CharObj.h"

namespace {

// Runs the score functions on the client context and checks both the stored state and the
// broadcasts heard. The fixture swaps the agent view for lambdas that look agents up in a map;
// they capture nothing and reach the fixture's map through this pointer. Tests use Listen before
// the calls whose messages they count with Heard.
std::map<uint32_t, std::pair<CharPoint, uint32_t>>* s_agents = nullptr;  // point, team token

class CharScoreFixture : public CharModTest {
protected:
    void SetUp() override {
        CharModTest::SetUp();
        s_agents = &agents;
        CharAgentApi api;
        api.isValid = [](uint32_t a) { return s_agents->count(a) > 0; };
        api.getPos = [](uint32_t a, CharPoint* p) {
            auto it = s_agents->find(a);
            if (it == s_agents->end())
                return false;
            *p = it->second.first;
            return true;
        };
        // The count check comes first because operator[] would add an unknown agent to the map and
        // so make it valid.
        api.teamToken = [](uint32_t a) { return s_agents->count(a) ? (*s_agents)[a].second : 0u; };
        CharObjSetAgentApi(api);
    }
    void TearDown() override {
        // The client stops while the replaced view still works. The view is reset before the
        // pointer is cleared, so no lambda is left installed with a null map.
        CharCliStop();
        CharObjSetAgentApi(CharAgentApi{});
        s_agents = nullptr;
        CharModTest::TearDown();
    }
    // A player with an agent at (x, 0) on team `team`.
    void Player(uint32_t player, uint32_t agent, float x, uint32_t team) {
        agents[agent] = {CharPoint{x, 0, 0, 0}, team};
        // The ranking needs both steps: the player entry makes the team a group, and the created
        // agent gives that group its weight.
        CharCliCtx().players.Grow(player, "test")->agent = agent;
        CharCliAgentCreate(agent, 0x30000000 + player);
    }
    CharScoreState& S() { return CharCliCtx().scores; }
    std::map<uint32_t, std::pair<CharPoint, uint32_t>> agents;
};

// Distances sit on and just past the two limits. The resulting weights are 100, 1, 0.5 + 0.25 =
// 0.75 and 0.25, and the agent with token 0 forms no group.
TEST_F(CharScoreFixture, ObserverWeightsGroupsByDistanceFromTheFollowedAgent) {
    Listen(CHAR_MSG_OBSERVER_RANKING, [](const void* data) {
        const auto* p = static_cast<const CharMsgObserverRanking*>(data);
        return std::vector<uint32_t>(p->groups, p->groups + p->count);
    });
    Player(1, 10, 0, 100);     // followed: 100
    Player(2, 11, 1250, 200);  // 1
    Player(3, 12, 1251, 300);  // 0.5
    Player(4, 13, 2001, 300);  // 0.25 -> 300 has 0.75
    Player(5, 14, 3000, 400);  // 0.25
    Player(6, 15, 3000, 0);    // no team: no group
    CharObserverFollowAgent(S(), 10, 0, 0);
    ASSERT_EQ(Heard(CHAR_MSG_OBSERVER_RANKING).size(), 1u);
    EXPECT_EQ(Heard(CHAR_MSG_OBSERVER_RANKING)[0].words, (std::vector<uint32_t>{100, 200, 300, 400}));
    // The list stays sorted by group, and the ranking comes again after 5000 ms.
    EXPECT_EQ(S().groups.front().group, 100u);
    // The ranking at time 0 set the next one to 5000, so 4999 is 1 ms short.
    CharObserverTick(S(), 4999);
    EXPECT_EQ(Heard(CHAR_MSG_OBSERVER_RANKING).size(), 1u);
    CharObserverTick(S(), 5000);
    EXPECT_EQ(Heard(CHAR_MSG_OBSERVER_RANKING).size(), 2u);
}

// The groups are rebuilt before the centre is looked for, and the missing centre ends the ranking
// before its broadcast. That is why one group is stored though nothing is heard.
TEST_F(CharScoreFixture, GroupsWithoutACentreAreListedButNotRanked) {
    Listen(CHAR_MSG_OBSERVER_RANKING, 1);
    Player(1, 10, 0, 100);
    CharObserverFollowMarker(S(), 3, 0);  // no such marker
    EXPECT_TRUE(Heard(CHAR_MSG_OBSERVER_RANKING).empty());
    EXPECT_EQ(S().groups.size(), 1u);
}

TEST_F(CharScoreFixture, ScoreTableFillsTheMasksColumnsFromTheGatheredValues) {
    Listen(CHAR_MSG_SCORE_RESET, 0);
    std::vector<uint32_t> values(12);
    for (uint32_t i = 0; i < 12; ++i)
        values[i] = i;
    CharScoreGather(S(), values.data(), 12);
    CharScoreTableReset(S(), 2, 0b101);
    uint32_t cursor = 0, column;
    std::vector<uint32_t> columns;
    while (CharScoreEnumColumns(S(), &cursor, &column))
        columns.push_back(column);
    EXPECT_EQ(columns, (std::vector<uint32_t>{0, 2}));
    std::vector<uint32_t> got;
    CharScoreGetValues(S(), 2, 1, &got);
    EXPECT_EQ(got, (std::vector<uint32_t>{7, 10}));
    // Slice 2 appends; slice 5 is out of order and dropped; values left over too.
    CharScoreGather(S(), values.data(), 6);
    // Two columns and one slice need 2 * 3 = 6 values, and 2 is the next slice number after a
    // table of two.
    CharScoreAddSlice(S(), 2, 0b101);
    EXPECT_EQ(S().m_timeSliceCount, 3u);
    CharScoreGather(S(), values.data(), 6);
    CharScoreAddSlice(S(), 5, 0b101);
    EXPECT_EQ(S().m_timeSliceCount, 3u);
    // The slice number is right this time, so only the count, 7 against 6, can cause the refusal.
    CharScoreGather(S(), values.data(), 7);
    CharScoreAddSlice(S(), 3, 0b101);
    EXPECT_EQ(S().m_timeSliceCount, 3u);
    EXPECT_TRUE(S().pending.empty());
    CharScoreGather(S(), values.data(), 3);
    CharScoreTableReset(S(), 1, 0b11);  // 3 values for 6
    // Still one: the refused table announced nothing.
    EXPECT_EQ(Heard(CHAR_MSG_SCORE_RESET).size(), 1u);
}

TEST_F(CharScoreFixture, PlayerGroupsMoveMembersBetweenLeaders) {
    Listen(CHAR_MSG_PLAYER_GROUP, 0);
    CharGroupSetLeader(3, 1);
    CharGroupSetLeader(3, 1);  // unchanged: nothing
    CharGroupSetLeader(3, 2);
    CharCliContext& c = CharCliCtx();
    EXPECT_TRUE(c.players.Find(1)->group.members.empty());
    EXPECT_EQ(c.players.Find(2)->group.members, (std::vector<uint32_t>{3}));
    // One for joining leader 1 and one for moving to leader 2; the repeated call is silent.
    EXPECT_EQ(Heard(CHAR_MSG_PLAYER_GROUP).size(), 2u);
    CharGroupSetLeader(4, 2);
    Forget();
    CharGroupSetValue(2, 9);
    EXPECT_EQ(c.players.Find(2)->group.value, 9u);
    // The value belongs to player 2, but the messages name members 3 and 4, in the order they
    // joined.
    ASSERT_EQ(Heard(CHAR_MSG_PLAYER_GROUP).size(), 2u);
    EXPECT_EQ(Heard(CHAR_MSG_PLAYER_GROUP)[1].words[0], 4u);
    CharGroupSetLeader(CHAR_PLAYERS_MAX, 1);  // beyond the table: dropped
}

TEST_F(CharScoreFixture, MoraleIsKeptPerAgent) {
    CharMoraleSet(S(), 5, -10);
    EXPECT_EQ(CharMoraleGet(S(), 5), -10);
    // The plain getter gives 0 for an unknown agent, not the neutral 100.
    EXPECT_EQ(CharMoraleGet(S(), 6), 0);
}

TEST_F(CharScoreFixture, TheClientsMoraleIsNeutralUntilTheServerNamesOne) {
    EXPECT_EQ(CharCliAgentGetMorale(7), CHAR_MORALE_NEUTRAL);
    CharMoraleSet(S(), 7, 85);
    EXPECT_EQ(CharCliAgentGetMorale(7), 85);
}

}  // namespace
