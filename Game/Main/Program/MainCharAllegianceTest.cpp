// The allegiance the agent views take from the character client, with the
// program's own connections: the character client reads each agent's team
// token from the agent simulation and compares it with the own team's, so
// the own character and the players of its team are allies, a creature of
// no team is a foe, and the special tokens keep their kinds.
#include "Game/Main/Program/MainChar.h"

#include <gtest/gtest.h>

#include <ostream>

#include "Engine/Agent/AgTestUtil.h"
#include "Game/Char/CharAgent.h"
#include "Game/Char/CharCli.h"
#include "Game/Char/CharRelay.h"
#include "Game/Char/CharReq.h"

namespace {

constexpr uint32_t kOwnTeam = 1;

struct AllegianceCase {
    const char* what;
    uint32_t classId;
    uint32_t teamToken;
    uint32_t expected;  // 1 ally, 2 animal, 3 foe, 6 no side
};

void PrintTo(const AllegianceCase& c, std::ostream* os) {
    *os << c.what;
}

class MainCharAllegiance : public AgentTestBase, public ::testing::WithParamInterface<AllegianceCase> {
protected:
    void SetUp() override {
        AgentTestBase::SetUp();
        CharCliStart();
        MainCharInstallHooks();
        CharCliSetOwnTeamToken(kOwnTeam);
    }
    void TearDown() override {
        CharRelaySetApi(CharRelayApi{});
        CharReqSetWorld(CharReqWorld{});
        CharCliSetWorld(CharCliWorld{});
        CharCliStop();
        AgentTestBase::TearDown();
    }
};

TEST_P(MainCharAllegiance, FollowsTheAgentsTeamToken) {
    const AllegianceCase& c = GetParam();
    constexpr uint32_t kAgent = 101;
    AgTestAgent agent;
    agent.id = kAgent;
    agent.x = agent.y = 1000;
    agent.teamToken = c.teamToken;
    Add(agent);
    ASSERT_TRUE(AgentIsValid(kAgent));
    CharCliAgentCreate(kAgent, c.classId);
    EXPECT_EQ(CharCliAgentGetAllegiance(kAgent), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MainCharAllegiance,
    ::testing::Values(AllegianceCase{"the own character", CHAR_CLASS_PLAYER_BASE | 1, kOwnTeam, 1},
                      AllegianceCase{"a player of the own team", CHAR_CLASS_PLAYER_BASE | 2, kOwnTeam, 1},
                      AllegianceCase{"a player of another team", CHAR_CLASS_PLAYER_BASE | 2, 7, 3},
                      AllegianceCase{"a player of no side", CHAR_CLASS_PLAYER_BASE | 2, CHAR_TEAM_NONN, 6},
                      AllegianceCase{"a creature of no team", CHAR_CLASS_MONSTER_BASE | 3, 0, 3},
                      AllegianceCase{"an animal", CHAR_CLASS_MONSTER_BASE | 3, CHAR_TEAM_ANIMAL, 2},
                      AllegianceCase{"a creature of no side", CHAR_CLASS_MONSTER_BASE | 3, CHAR_TEAM_NONC, 6}));

}  // namespace
