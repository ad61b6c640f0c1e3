// The skill lists' memory of open groups over a world of one controlled
// character and a few heroes: defaults, toggles, attribute groups that
// follow ranks, strangers and hero indexes past the slots.
#include "Game/Ui/Game/Controls/GmCtlSkListContext.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

// The tests drive the real context through a fake world table whose functions read the current
// fixture's FakeWorld. A test sets ranks or the controlled agent, calls the context and checks
// both the resulting states and the broadcasts collected in sent. The context's slots are shared
// by the whole program, so the fixture clears them before and after each test.
constexpr uint32_t kPlayer = 100;
constexpr uint32_t kHero = 200;       // hero index 3
constexpr uint32_t kFarHero = 201;    // hero index 40: no slot
constexpr uint32_t kStranger = 300;
constexpr uint32_t kLocalPlayerId = 7;

struct FakeWorld {
    uint32_t controlled = kPlayer;
    std::map<uint32_t, uint32_t> heroIndex = {{kHero, 3}, {kFarHero, 40}};
    std::set<std::pair<uint32_t, uint32_t>> ranks;  // {agent, attribute}
    std::vector<SkillListGroupExpanded> sent;
};
// The table holds plain function pointers, which only lambdas without captures convert to, so the
// fakes reach their data through this global. It must be set before the context calls into the
// table.
FakeWorld* g_world;

// The entries stand in the field order of SkillListContextWorld.
const SkillListContextWorld kFakeTable = {
    [] { return g_world->controlled; },
    [](uint32_t agent, uint32_t* index) {
        auto it = g_world->heroIndex.find(agent);
        if (it == g_world->heroIndex.end())
            return false;
        *index = it->second;
        return true;
    },
    [](uint32_t agent, uint32_t attribute) { return g_world->ranks.count({agent, attribute}) != 0; },
    [] { return kLocalPlayerId; },
    [](unsigned* cursor) -> uint32_t {
        // The cursor counts the heroes already returned. The map is ordered, so 200 comes before
        // 201, and the clamp keeps advance from running past the end.
        auto it = g_world->heroIndex.begin();
        std::advance(it, std::min<size_t>(*cursor, g_world->heroIndex.size()));
        if (it == g_world->heroIndex.end())
            return 0;
        ++*cursor;
        return it->first;
    },
    [](const SkillListGroupExpanded& msg) { g_world->sent.push_back(msg); },
};

class SkillListContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_world = &m_world;
        SkillListContextSetWorld(&kFakeTable);
        SkillListContextClear();
    }
    void TearDown() override {
        // Cleared while the fake table is still in place, and g_world is reset last, after nothing
        // can call the fakes any more.
        SkillListContextClear();
        SkillListContextSetWorld(nullptr);
        g_world = nullptr;
    }
    FakeWorld m_world;
};

TEST_F(SkillListContextTest, DefaultStates) {
    struct Case {
        uint32_t agent, prefType, sortMethod, key, expanded;
    };
    // Keys 50 and 51 stand on the two sides of the last attribute key. The rows after them change
    // the grouping, the kind of list or the agent.
    const Case kCases[] = {
        {kPlayer, 1, 0, 7, 0},     // attribute group of the attribute grouping
        {kPlayer, 1, 0, 50, 0},    // the last attribute key
        {kPlayer, 1, 0, 51, 1},    // no attribute
        {kPlayer, 1, 0, 60, 1},    // a title group
        {kPlayer, 1, 1, 7, 1},     // another grouping
        {kPlayer, 0, 0, 7, 1},     // another kind of list
        {kPlayer, 5, 0, 7, 1},     // remembers nothing
        {0, 1, 0, 7, 1},           // no agent
        {kHero, 1, 0, 7, 0},
        {kFarHero, 1, 0, 7, 1},    // past the slots: as agent 0
        {kStranger, 1, 0, 7, 1},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(SkillListContextIsExpanded(c.agent, c.prefType, c.sortMethod, c.key), c.expanded)
            << c.agent << " " << c.prefType << " " << c.sortMethod << " " << c.key;
    // Asking for a state neither stores nor announces anything.
    EXPECT_TRUE(m_world.sent.empty());
}

TEST_F(SkillListContextTest, ToggleTwiceRestoresAndBroadcastsTwice) {
    // Groups of type 2 start open, so the first toggle sends 0 and the second sends 1.
    SkillListContextToggleExpanded(kPlayer, 2, 3, 1);
    EXPECT_EQ(SkillListContextIsExpanded(kPlayer, 2, 3, 1), 0u);
    SkillListContextToggleExpanded(kPlayer, 2, 3, 1);
    EXPECT_EQ(SkillListContextIsExpanded(kPlayer, 2, 3, 1), 1u);
    ASSERT_EQ(m_world.sent.size(), 2u);
    EXPECT_EQ(m_world.sent[0].agentId, kPlayer);
    EXPECT_EQ(m_world.sent[0].prefType, 2u);
    EXPECT_EQ(m_world.sent[0].sortMethod, 3u);
    EXPECT_EQ(m_world.sent[0].groupKey, 1u);
    EXPECT_EQ(m_world.sent[0].expanded, 0u);
    EXPECT_EQ(m_world.sent[1].expanded, 1u);
}

TEST_F(SkillListContextTest, StatesAreKeptPerUserKindAndGrouping) {
    SkillListContextToggleExpanded(kPlayer, 2, 3, 1);
    EXPECT_EQ(SkillListContextIsExpanded(kPlayer, 2, 3, 1), 0u);
    // From here each check differs from the toggled group in one part only: the agent, the type,
    // the sort method or the group key.
    EXPECT_EQ(SkillListContextIsExpanded(kHero, 2, 3, 1), 1u);
    EXPECT_EQ(SkillListContextIsExpanded(kPlayer, 3, 3, 1), 1u);
    EXPECT_EQ(SkillListContextIsExpanded(kPlayer, 2, 4, 1), 1u);
    EXPECT_EQ(SkillListContextIsExpanded(kPlayer, 2, 3, 2), 1u);
    SkillListContextClear();
    EXPECT_EQ(SkillListContextIsExpanded(kPlayer, 2, 3, 1), 1u);
}

TEST_F(SkillListContextTest, FirstRankOpensTheAttributeGroupAndLastRankClosesIt) {
    // Without ranks every report matches the empty bit set and returns before a state is made.
    SkillListContextRefreshAll();
    EXPECT_TRUE(m_world.sent.empty());  // no ranks, every attribute group at its default

    m_world.ranks.insert({kPlayer, 9});
    SkillListContextAttributeChanged(kPlayer, 9);
    ASSERT_EQ(m_world.sent.size(), 1u);
    EXPECT_EQ(m_world.sent[0].agentId, kPlayer);
    EXPECT_EQ(m_world.sent[0].prefType, 1u);
    EXPECT_EQ(m_world.sent[0].sortMethod, 0u);
    EXPECT_EQ(m_world.sent[0].groupKey, 9u);
    EXPECT_EQ(m_world.sent[0].expanded, 1u);
    EXPECT_EQ(SkillListContextIsExpanded(kPlayer, 1, 0, 9), 1u);

    // A second report of the same rank state changes nothing, even after the
    // player closed the group by hand.
    SkillListContextToggleExpanded(kPlayer, 1, 0, 9);
    SkillListContextAttributeChanged(kPlayer, 9);
    EXPECT_EQ(SkillListContextIsExpanded(kPlayer, 1, 0, 9), 0u);
    EXPECT_EQ(m_world.sent.size(), 2u);

    // Losing the rank clears the remembered bit, but the group was closed by hand, so SetExpanded
    // finds 0 already there.
    m_world.ranks.clear();
    SkillListContextAttributeChanged(kPlayer, 9);
    EXPECT_EQ(SkillListContextIsExpanded(kPlayer, 1, 0, 9), 0u);
    EXPECT_EQ(m_world.sent.size(), 2u);  // already closed: no broadcast

    // The bit is clear again, so the new rank counts as a first one: gaining it sends the third
    // message and losing it the fourth.
    m_world.ranks.insert({kPlayer, 9});
    SkillListContextAttributeChanged(kPlayer, 9);
    m_world.ranks.clear();
    SkillListContextAttributeChanged(kPlayer, 9);
    ASSERT_EQ(m_world.sent.size(), 4u);
    EXPECT_EQ(m_world.sent[3].expanded, 0u);
}

TEST_F(SkillListContextTest, RefreshAllReadsThePlayerAndEveryHero) {
    // Attributes 0 and 50 are the ends of the range and fall into different words of the bit set.
    // The far hero is enumerated too, but index 40 has no slot, so two messages are expected and
    // not three.
    m_world.ranks = {{kPlayer, 0}, {kHero, 50}, {kFarHero, 4}};
    SkillListContextRefreshAll();
    EXPECT_EQ(SkillListContextIsExpanded(kPlayer, 1, 0, 0), 1u);
    EXPECT_EQ(SkillListContextIsExpanded(kHero, 1, 0, 50), 1u);
    EXPECT_EQ(SkillListContextIsExpanded(kHero, 1, 0, 0), 0u);
    ASSERT_EQ(m_world.sent.size(), 2u);
    // The controlled character is refreshed before the heroes, which fixes the order of the
    // messages.
    EXPECT_EQ(m_world.sent[0].agentId, kPlayer);
    EXPECT_EQ(m_world.sent[1].agentId, kHero);
}

TEST_F(SkillListContextTest, StrangersAndHeroesPastTheSlotsChangeNothing) {
    m_world.ranks = {{kStranger, 3}, {kFarHero, 3}};
    // FindUser returns null for each for another reason: 300 is no hero, 201 has index 40, and 0
    // is no agent.
    for (uint32_t agent : {kStranger, kFarHero, 0u}) {
        SkillListContextAttributeChanged(agent, 3);
        SkillListContextRefreshUser(agent);
        SkillListContextToggleExpanded(agent, 1, 0, 3);
        SkillListContextToggleExpanded(agent, 2, 2, 0x20005);
        EXPECT_EQ(SkillListContextIsExpanded(agent, 1, 0, 3), 1u) << agent;
        EXPECT_EQ(SkillListContextIsExpanded(agent, 2, 2, 0x20005), 1u) << agent;
    }
    EXPECT_TRUE(m_world.sent.empty());
    // The same attribute of the player stays untouched.
    EXPECT_EQ(SkillListContextIsExpanded(kPlayer, 1, 0, 3), 0u);
}

TEST_F(SkillListContextTest, ListsThatRememberNothingStayOpen) {
    // Type 5 passes the kind check and returns before a slot is looked up, so nothing is flipped.
    SkillListContextToggleExpanded(kPlayer, 5, 2, 0);
    EXPECT_EQ(SkillListContextIsExpanded(kPlayer, 5, 2, 0), 1u);
    EXPECT_TRUE(m_world.sent.empty());
}

TEST_F(SkillListContextTest, PlayerCharacterChangedRefreshesOnlyTheLocalPlayers) {
    m_world.ranks = {{kPlayer, 12}};
    // The player id differs from the local one, so the rank is not read and group 12 keeps its
    // closed default.
    SkillListContextPlayerCharacterChanged({kPlayer, kLocalPlayerId + 1});
    EXPECT_EQ(SkillListContextIsExpanded(kPlayer, 1, 0, 12), 0u);
    SkillListContextPlayerCharacterChanged({kPlayer, kLocalPlayerId});
    EXPECT_EQ(SkillListContextIsExpanded(kPlayer, 1, 0, 12), 1u);
}

TEST_F(SkillListContextTest, ControlledCharacterChangeMovesSlotZero) {
    SkillListContextToggleExpanded(kPlayer, 0, 1, 2);
    // The closed state stays in slot 0, which 101 now reads. Agent 100 is neither controlled nor a
    // hero any more, so it has no slot and its groups read as open.
    m_world.controlled = 101;
    EXPECT_EQ(SkillListContextIsExpanded(101, 0, 1, 2), 0u);  // slot 0 belongs to the controlled one
    EXPECT_EQ(SkillListContextIsExpanded(kPlayer, 0, 1, 2), 1u);
}

// Needs no fixture, because the kinds are checked before the world table is used. Type 6 and sort
// method 8 are the first values refused.
TEST(SkillListContextDeathTest, KindsPastTheTablesAreProgrammingErrors) {
    EXPECT_DEATH(SkillListContextIsExpanded(1, 6, 0, 0), "m_prefType < GM_CTL_SKILL_LIST_PREF_TYPES");
    EXPECT_DEATH(SkillListContextIsExpanded(1, 0, 8, 0), "m_sortMethod < SKILL_LIST_SORT_METHODS");
}

}  // namespace
