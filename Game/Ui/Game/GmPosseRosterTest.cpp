// The party roster over a fake party: cells, padding, the shared
// selection between rosters, heroes joining and leaving, clicks and size.
#include "Game/Ui/Game/GmPosseRoster.h"

#include <gtest/gtest.h>

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Party/PartyCli.h"
#include "Game/Ui/Game/GmAgentDoll.h"
#include "Game/Ui/Game/GmCompanionTestUtil.h"
#include "Game/Ui/Game/GmItemTestUtil.h"

#include <vector>

namespace {

// Drives real roster frames from outside: a test edits the fake party's hero list or builds a
// party message, broadcasts it, and reads the cells back by child code. The listed agents and the
// selection are read through the roster's getters, the highlight through the state of the agent's
// cell, so a mismatch between them shows. The selection is shared by the rosters, so TearDown
// checks after each test that it is back to 0.
constexpr uint32_t ME = 3, OTHER = 4, PLAYER_AGENT = 10;

class GmPosseRosterTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_parent = MakeParent({0, 0}, {800, 400});
    }
    void TearDown() override {
        // The rosters are children of this parent, so they go with it; the shared selection can be
        // expected at 0 only after that.
        FrameDestroy(m_parent);
        Pass();
        EXPECT_EQ(GmPosseRosterSharedSelection(), 0u) << "the last roster clears the selection";
        CtlTest::TearDown();
    }
    FrameId MakeRoster(float width = 600) {
        return Make(m_parent, GmPosseRosterProc, 0, m_nextCode++, {0, 0}, {width, 100});
    }
    // Empty cells have the child codes 0 to 7, far below the agents' codes from 0x1000000 on, so
    // an agent's cell is never counted here.
    static uint32_t EmptyCells(FrameId roster) {
        uint32_t n = 0;
        for (uint32_t code = 0; code < 8; ++code)
            n += FrameGetChild(roster, code) ? 1 : 0;
        return n;
    }
    // Gives 0 when the agent has no cell; agent 21 is looked up as child 0x1000015.
    static FrameId Cell(FrameId roster, uint32_t agent) { return FrameGetChild(roster, GM_ROSTER_AGENT_CODE_FIRST + agent); }
    static bool Highlighted(FrameId roster, uint32_t agent) {
        return (GmAgentDollGetState(Cell(roster, agent)).highlight & 2) != 0;
    }
    // Sends the notice from the agent's cell, so that cell must exist.
    static void Press(FrameId roster, uint32_t agent, uint32_t button) {
        FrameMouseRec mouse = {};
        mouse.button = button;
        FrameNotify(Cell(roster, agent), GM_AGENT_DOLL_NOTIFY_PRESS, uintptr_t(&mouse), nullptr);
    }
    static void HeroLeaves(uint32_t agent, uint32_t owner) {
        PartyMsgHeroRemoved msg = {0, agent, owner, 1};
        FrameBroadcast(PARTY_MSG_HERO_REMOVED, &msg, nullptr);
    }

    TestDefaultArchive m_archive;
    GmFakeItemWorld m_fake;
    GmCompanionFakes m_fakes;
    // Refers into m_fakes, which must therefore stay declared before it.
    std::vector<GmRosterHero>& m_heroes = m_fakes.heroes;
    FrameId m_parent = 0;
};

TEST_F(GmPosseRosterTest, PlayerAloneThenThreeHeroes) {
    const FrameId roster = MakeRoster();
    EXPECT_EQ(GmPosseRosterGetAgents(roster), (std::vector<uint32_t>{PLAYER_AGENT}));
    EXPECT_EQ(EmptyCells(roster), 7u);
    EXPECT_EQ(GmPosseRosterGetSelected(roster), PLAYER_AGENT);
    EXPECT_TRUE(Highlighted(roster, PLAYER_AGENT));

    m_heroes = {{21, ME}, {22, ME}, {30, OTHER}, {23, ME}, {0x1000000, ME}};
    // Editing the list tells the roster nothing; the broadcast makes it rebuild. Of the five
    // heroes, 30 has another owner and 0x1000000 does not fit, which leaves 1 + 3 agent cells and
    // 8 - 4 = 4 empty ones.
    FrameBroadcast(PARTY_MSG_OWN_PARTY, nullptr, nullptr);
    EXPECT_EQ(GmPosseRosterGetAgents(roster), (std::vector<uint32_t>{PLAYER_AGENT, 21, 22, 23}));
    EXPECT_EQ(EmptyCells(roster), 4u);
    EXPECT_FALSE(Cell(roster, 30)) << "another player's hero";
}

// The party as the server describes it, rebuilt into cells: the player's
// own character, then its own heroes, padded with empty cells to eight.
TEST_F(GmPosseRosterTest, CellsOfThePartyTable) {
    struct Case {
        const char* what;
        std::vector<GmRosterHero> heroes;
        std::vector<uint32_t> agents;
        uint32_t empty;
    };
    const Case cases[] = {
        {"the player alone", {}, {PLAYER_AGENT}, 7},
        {"three own heroes", {{21, ME}, {22, ME}, {23, ME}}, {PLAYER_AGENT, 21, 22, 23}, 4},
        {"another player's hero", {{30, OTHER}}, {PLAYER_AGENT}, 7},
        {"an id past the cells", {{0x1000000, ME}, {21, ME}}, {PLAYER_AGENT, 21}, 6},
        {"seven own heroes", {{21, ME}, {22, ME}, {23, ME}, {24, ME}, {25, ME}, {26, ME}, {27, ME}},
         {PLAYER_AGENT, 21, 22, 23, 24, 25, 26, 27}, 0},
    };
    // One roster goes through all the cases, so each rebuild must also remove what the case before
    // left: after the three own heroes, the case with only hero 30 has to bring the empty cells
    // from 4 back to 7.
    const FrameId roster = MakeRoster();
    for (const Case& c : cases) {
        m_heroes = c.heroes;
        FrameBroadcast(PARTY_MSG_OWN_PARTY, nullptr, nullptr);
        EXPECT_EQ(GmPosseRosterGetAgents(roster), c.agents) << c.what;
        EXPECT_EQ(EmptyCells(roster), c.empty) << c.what;
        for (const GmRosterHero& hero : c.heroes)
            EXPECT_EQ(Cell(roster, hero.agent) != 0,
                      hero.owner == ME && GmRosterAgentFits(hero.agent)) << c.what << ", agent " << hero.agent;
    }
}

TEST_F(GmPosseRosterTest, SelectionIsSharedBetweenRosters) {
    m_heroes = {{21, ME}, {22, ME}};
    const FrameId first = MakeRoster(), second = MakeRoster();
    // Drops the notices from creating the rosters, so that only what follows the press can set
    // told.
    m_notices.clear();
    Press(first, 21, 0);
    EXPECT_EQ(GmPosseRosterGetSelected(first), 21u);
    // The second roster got no press; it has to follow the shared selection and move its highlight
    // too.
    EXPECT_EQ(GmPosseRosterGetSelected(second), 21u);
    EXPECT_TRUE(Highlighted(second, 21));
    EXPECT_FALSE(Highlighted(second, PLAYER_AGENT));
    bool told = false;
    for (const CtlNotice& n : m_notices)
        told |= n.notifyId == GM_ROSTER_NOTIFY_SELECTED && n.param == 21;
    EXPECT_TRUE(told);

    Press(first, 22, 1);  // another button selects nothing
    EXPECT_EQ(GmPosseRosterGetSelected(first), 21u);
}

TEST_F(GmPosseRosterTest, HeroesJoinAndLeave) {
    const FrameId roster = MakeRoster();
    const PartyHeroEntry own = {21, ME, 1, 0, 0, 0}, others = {30, OTHER, 2, 0, 0, 0}, far = {0x1000000, ME, 3, 0, 0, 0};
    for (const PartyHeroEntry* entry : {&own, &others, &far}) {
        // The fake's hero list is not touched here: each entry reaches the roster through the
        // message alone, and just 21 passes both the owner and the range test.
        PartyMsgHero msg = {0, entry};
        FrameBroadcast(PARTY_MSG_HERO_ADDED, &msg, nullptr);
    }
    EXPECT_EQ(GmPosseRosterGetAgents(roster), (std::vector<uint32_t>{PLAYER_AGENT, 21}));
    EXPECT_EQ(EmptyCells(roster), 6u);

    GmPosseRosterSelect(roster, 21);
    HeroLeaves(99, ME);         // never had a cell: ignored
    HeroLeaves(0x1000000, ME);  // out of range: ignored
    // The selected hero loses its cell, so the selection falls back to the player, and an empty
    // cell takes the free place: 6 + 1 = 7.
    HeroLeaves(21, ME);
    EXPECT_EQ(GmPosseRosterGetSelected(roster), PLAYER_AGENT) << "the controlled character";
    EXPECT_TRUE(Highlighted(roster, PLAYER_AGENT));
    EXPECT_EQ(EmptyCells(roster), 7u);
}

TEST_F(GmPosseRosterTest, CellsAreAtMost45Wide) {
    const FrameId roster = MakeRoster(1000);
    Pass();
    const MathVec2 size = FrameMeasure(roster, {1000, 1000});
    // A share of 1000 / 8 = 125 is cut to 45, so the row is 360 wide and 45 x 1.5 = 67.5 high.
    EXPECT_FLOAT_EQ(size.x, 8 * 45);
    EXPECT_FLOAT_EQ(size.y, 67.5f);
    const MathRect cell = FrameGetClientRect(Cell(roster, PLAYER_AGENT));
    // The extra 0.01 allows for float rounding in the laid-out edges.
    EXPECT_LE(cell.x1 - cell.x0, 45.01f);
    const MathVec2 narrow = FrameMeasure(roster, {160, 1000});
    // 160 / 8 = 20 is under the cap, so the row fills the width and is 20 x 1.5 = 30 high.
    EXPECT_FLOAT_EQ(narrow.x, 160);
    EXPECT_FLOAT_EQ(narrow.y, 30);
}

}  // namespace
