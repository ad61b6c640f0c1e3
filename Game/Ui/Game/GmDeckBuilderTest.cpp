// The deck builder window over a fake world: editing in town and not in a
// combat area, the remembered selection on returning from a hero, the bar
// rows and the list view, learned copies, the secondary profession request,
// and the server's professions and agents that do not fit.
#include "Game/Ui/Game/GmDeckBuilder.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlDropList.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Party/PartyCli.h"
#include "Game/Ui/Game/Controls/GmCtlSkList.h"
#include "Game/Ui/Game/Controls/GmCtlSkListEntry.h"
#include "Game/Ui/Game/GmCompanionTestUtil.h"
#include "Game/Ui/Game/GmItemTestUtil.h"
#include "Game/Ui/Game/GmPosseRoster.h"
#include "Game/Ui/Game/GmSkHelpers.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kPlayer = 100, kHero = 200, kStranger = 300;

struct Fake {
    bool combat = false;
    bool showList = true;
    std::map<uint32_t, std::pair<uint32_t, uint32_t>> professions = {{kPlayer, {2, 5}}, {kHero, {3, 0}}};
    std::vector<std::pair<uint32_t, uint32_t>> learned = {{1, 1}, {2, 2}, {4, 1}};
    std::vector<uint32_t> unlocked = {0x60};  // 5, 6
    std::vector<std::string> sent;
    uint32_t remembered[GM_DECK_REMEMBERED] = {};
};
Fake* g_fake = nullptr;
std::map<uint32_t, ConstSkillData> s_skills;

ConstSkillData Skill(uint32_t id, uint8_t profession) {
    ConstSkillData s{};
    s.id = id;
    s.profession = profession;
    s.attribute = ATTRIB_NONE;
    s.title = GM_SK_TITLE_NONE;
    s.nameTextId = 888;
    return s;
}

const GmDeckBuilderWorld kWorld = {
    []() -> uint32_t { return kPlayer; },
    [](uint32_t agent) -> uint32_t { return agent == kHero ? 1 : 0; },
    [](uint32_t, uint32_t* word) {
        *word = 1;
        return true;
    },
    [](uint32_t agent) -> uint32_t {
        return g_fake->professions.count(agent) ? g_fake->professions[agent].first : 0;
    },
    [](uint32_t agent) -> uint32_t {
        return g_fake->professions.count(agent) ? g_fake->professions[agent].second : 0;
    },
    [](uint32_t) -> uint32_t { return 0x64; },  // 2, 5, 6
    [](uint32_t) { return TextEncodeId(888); },
    [] { return g_fake->combat; },
    [] { return false; },
    [] { return false; },
    []() -> uint32_t { return 0; },
    [] { return g_fake->learned; },
    []() -> const std::vector<uint32_t>& { return g_fake->unlocked; },
    [](uint32_t, uint32_t hotkey) -> uint32_t { return hotkey == 0 ? 4 : 0; },
    [](uint32_t) { return g_fake->showList; },
    [](uint32_t, bool on) { g_fake->showList = on; },
    [](uint32_t agent, uint32_t profession) {
        g_fake->sent.push_back("65 " + std::to_string(agent) + " " + std::to_string(profession));
    },
    []() -> uint32_t* { return g_fake->remembered; },
};

void* Value(uintptr_t v) {
    return reinterpret_cast<void*>(v);
}

class GmDeckBuilderTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        g_fake = &m_fake;
        m_party.playerAgent = kPlayer;
        m_world = GmSkWorldDefault();
        m_world.skillData = [](uint32_t skill) -> const ConstSkillData* {
            auto it = s_skills.find(skill);
            return it == s_skills.end() ? nullptr : &it->second;
        };
        m_world.prefValue = [](uint32_t pref) -> uint32_t { return pref == 18 ? 2 : 0; };
        GmSkWorldSet(&m_world);
        GmDeckBuilderSetWorld(&kWorld);
        s_skills = {{1, Skill(1, 0)}, {2, Skill(2, 2)}, {4, Skill(4, 5)}, {5, Skill(5, 3)}, {6, Skill(6, 0)}};
        m_parent = MakeParent({0, 0}, {500, 700});
    }
    void TearDown() override {
        if (FrameIsValid(m_parent))
            FrameDestroy(m_parent);
        Pass();
        GmDeckBuilderSetWorld(nullptr);
        CtlTest::TearDown();
        GmSkWorldSet(nullptr);
        g_fake = nullptr;
    }
    FrameId Open(uint32_t agent = 0) {
        m_window = Make(m_parent, GmDeckBuilderProc, 0, 20, {0, 0}, {500, 700}, agent);
        Pass();
        return m_window;
    }
    FrameId Panel() const { return FrameGetChild(m_window, GM_DECK_CODE_SKILLS); }
    FrameId List() const { return FrameGetChild(Panel(), GM_DECK_PANEL_CODE_LIST); }
    FrameId Professions() const { return FrameGetChild(m_window, GM_DECK_CODE_PROFESSIONS); }
    uint32_t Copies(uint32_t skill) const {
        uint32_t copies = 0;
        FrameSend(List(), GM_CTL_SKILL_LIST_MSG_GET_COPY_COUNT, Value(skill), &copies);
        return copies;
    }
    uint32_t MayDrag() const {
        uint32_t answer = 0;
        FrameNotify(List(), GM_CTL_SKILL_LIST_NOTIFY_MAY_DRAG, 0, &answer);
        return answer;
    }
    uint32_t Selected() const {
        GmCtlSkListEntryRec selection{};
        FrameSend(List(), GM_CTL_SKILL_LIST_MSG_GET_SELECTION, nullptr, &selection);
        return selection.skillId;
    }
    Fake m_fake;
    GmSkWorld m_world{};
    GmFakeItemWorld m_items;
    GmCompanionFakes m_party;
    FrameId m_parent = 0, m_window = 0;
};

TEST_F(GmDeckBuilderTest, InTownSkillsDragOutAndTheProfessionListIsEnabled) {
    Open();
    EXPECT_EQ(GmDeckBuilderGetAgent(m_window), kPlayer);
    EXPECT_EQ(MayDrag(), 1u);
    EXPECT_TRUE(FrameIsEnabled(Professions()));
    EXPECT_FALSE(FrameGetChild(Panel(), GM_DECK_PANEL_CODE_NO_EDITING));
    // Two copies of a learned skill are listed twice.
    EXPECT_EQ(Copies(2), 2u);
    EXPECT_EQ(Copies(1), 1u);
}

// The window's selector is the party roster: a hero chosen there, or in
// any other roster, becomes the window's agent and its skills are listed.
TEST_F(GmDeckBuilderTest, TheWindowEditsTheAgentTheRosterSelects) {
    m_party.heroes = {{kHero, m_party.playerId}};
    Open();
    const FrameId selector = FrameGetChild(m_window, GM_DECK_CODE_SELECTOR);
    EXPECT_EQ(GmPosseRosterGetAgents(selector), (std::vector<uint32_t>{kPlayer, kHero}));
    EXPECT_EQ(GmDeckBuilderGetAgent(m_window), kPlayer);

    const FrameId other = Make(m_parent, GmPosseRosterProc, 0, 21, {0, 0}, {400, 100});
    GmPosseRosterSelect(other, kHero);
    EXPECT_EQ(GmPosseRosterGetSelected(selector), kHero);
    EXPECT_EQ(GmDeckBuilderGetAgent(m_window), kHero);
    // The hero's unlocked skills, not the character's learned ones.
    EXPECT_EQ(Copies(5), 1u);
    EXPECT_EQ(Copies(6), 1u);
    EXPECT_EQ(Copies(2), 0u);

    GmPosseRosterSelect(selector, kPlayer);
    EXPECT_EQ(GmDeckBuilderGetAgent(m_window), kPlayer);
    EXPECT_EQ(GmPosseRosterGetSelected(other), kPlayer);
    FrameDestroy(other);

    // The roster's row sits above the profession row, which moves down by it.
    Pass();
    const MathRect roster = FrameGetClientRect(selector), professions = FrameGetClientRect(Professions());
    EXPECT_FLOAT_EQ(roster.y1 - roster.y0, 67.5f);
    EXPECT_LE(professions.y1, roster.y0 - 3);

    // An agent asked for at creation becomes the roster's selection.
    FrameDestroy(m_window);
    Open(kHero);
    EXPECT_EQ(GmPosseRosterGetSelected(FrameGetChild(m_window, GM_DECK_CODE_SELECTOR)), kHero);
    EXPECT_EQ(GmDeckBuilderGetAgent(m_window), kHero);
}

// Without a hero to choose the roster takes no room; a hero joining the
// party brings it in above the profession row, and its leaving takes it out.
TEST_F(GmDeckBuilderTest, TheRosterShowsWhileThereIsAHeroToChoose) {
    Open();
    const FrameId selector = FrameGetChild(m_window, GM_DECK_CODE_SELECTOR);
    const float alone = FrameGetClientRect(Professions()).y1;
    EXPECT_FALSE(FrameIsShown(selector));
    const PartyHeroEntry hero = {kHero, m_party.playerId, 1, 0, 0, 0};
    const PartyMsgHero joined = {0, &hero};
    FrameBroadcast(PARTY_MSG_HERO_ADDED, const_cast<PartyMsgHero*>(&joined), nullptr);
    Pass();
    EXPECT_TRUE(FrameIsShown(selector));
    EXPECT_FLOAT_EQ(FrameGetClientRect(Professions()).y1, alone - 71) << "67.5 rounded up, and 3";
    const PartyMsgHeroRemoved left = {0, kHero, m_party.playerId, 1};
    FrameBroadcast(PARTY_MSG_HERO_REMOVED, const_cast<PartyMsgHeroRemoved*>(&left), nullptr);
    Pass();
    EXPECT_FALSE(FrameIsShown(selector));
    EXPECT_FLOAT_EQ(FrameGetClientRect(Professions()).y1, alone);
}

// A shared selection without a cell (an agent another window chose) falls
// back to the character while the window's roster is being made, before
// the skill panel exists.
TEST_F(GmDeckBuilderTest, ARosterSelectionWithoutACellOpensOnTheCharacter) {
    const FrameId other = Make(m_parent, GmPosseRosterProc, 0, 21, {0, 0}, {400, 100});
    GmPosseRosterSelect(other, kStranger);
    Open();
    EXPECT_EQ(GmDeckBuilderGetAgent(m_window), kPlayer);
    EXPECT_EQ(GmPosseRosterGetSelected(other), kPlayer);
}

TEST_F(GmDeckBuilderTest, InACombatAreaNeitherAndTheNoEditingNoticeShows) {
    m_fake.combat = true;
    Open();
    EXPECT_EQ(MayDrag(), 0u);
    EXPECT_FALSE(FrameIsEnabled(Professions()));
    const FrameId notice = FrameGetChild(Panel(), GM_DECK_PANEL_CODE_NO_EDITING);
    ASSERT_TRUE(notice);
    EXPECT_TRUE(FrameIsShown(notice));
}

TEST_F(GmDeckBuilderTest, ReturningFromAHeroSelectsThePlayersSkillAgain) {
    Open();
    FrameSend(List(), GM_CTL_SKILL_LIST_MSG_SELECT, Value(4), nullptr);
    GmDeckBuilderSetAgent(m_window, kHero);
    EXPECT_EQ(Copies(5), 1u);  // the hero's unlocked skill of its profession
    EXPECT_EQ(Copies(2), 0u);
    FrameSend(List(), GM_CTL_SKILL_LIST_MSG_SELECT, Value(6), nullptr);
    GmDeckBuilderSetAgent(m_window, kPlayer);
    EXPECT_EQ(Selected(), 4u);
    EXPECT_EQ(m_fake.remembered[1], 6u);
    GmDeckBuilderSetAgent(m_window, kHero);
    EXPECT_EQ(Selected(), 6u);
}

TEST_F(GmDeckBuilderTest, WithFlag12OffTheBarRowsShowAndTheToggleSwitchesToTheList) {
    m_fake.showList = false;
    Open();
    EXPECT_TRUE(FrameIsShown(FrameGetChild(Panel(), GM_DECK_PANEL_CODE_BAR_ROWS)));
    EXPECT_FALSE(FrameIsShown(List()));
    FrameNotify(FrameGetChild(Panel(), GM_DECK_PANEL_CODE_TOGGLE), CTL_BTN_NOTIFY_CLICK, 0, nullptr);
    EXPECT_TRUE(m_fake.showList);
    EXPECT_FALSE(FrameIsShown(FrameGetChild(Panel(), GM_DECK_PANEL_CODE_BAR_ROWS)));
    EXPECT_TRUE(FrameIsShown(List()));
}

TEST_F(GmDeckBuilderTest, ChoosingASecondaryProfessionSendsIt) {
    Open();
    // Offered: 5 (chosen) and 6; primary 2 is not.
    ASSERT_EQ(CtlDropListGetCount(Professions()), 2u);
    EXPECT_EQ(CtlDropListGetSelection(Professions()), 0u);
    // The player's choice in the open list.
    CtlDropListSelect(Professions(), 1);
    FrameNotify(Professions(), CTL_DROPLIST_NOTIFY_SELECT, 1, nullptr);
    EXPECT_EQ(m_fake.sent, (std::vector<std::string>{"65 100 6"}));
}

TEST_F(GmDeckBuilderTest, ProfessionsAndAgentsTheServerGotWrongShowWithoutStopping) {
    m_fake.professions[kPlayer] = {2, 2};
    Open();
    EXPECT_EQ(CtlDropListGetSelection(Professions()), CTL_DROPLIST_INDEX_NULL);
    EXPECT_FALSE(FrameIsEnabled(Professions()));
    // A hero that just left the party: an empty list with its notice.
    GmDeckBuilderSetAgent(m_window, kStranger);
    uint32_t empty = 0;
    FrameSend(List(), GM_CTL_SKILL_LIST_MSG_IS_EMPTY, nullptr, &empty);
    EXPECT_EQ(empty, 1u);
    EXPECT_TRUE(FrameGetChild(Panel(), GM_DECK_PANEL_CODE_EMPTY));
    EXPECT_EQ(CtlDropListGetCount(Professions()), 0u);
}

TEST_F(GmDeckBuilderTest, TheSlotsAskForTheAgentAndHearTheWindowGo) {
    Open(kHero);
    uint32_t agent = 0;
    FrameBroadcast(UI_MSG_DECK_BUILDER_QUERY, nullptr, &agent);
    EXPECT_EQ(agent, kHero);
}

// A skill dragged from a bar over the window is thrown away there (drop
// result 5) in town; a skill from a list is not, nor anything in a combat
// area.
TEST_F(GmDeckBuilderTest, ABarSkillOverTheWindowIsThrownAwayOnlyInTown) {
    struct Case {
        bool combat;
        uint32_t hotkey;
        int32_t result;
    };
    const Case cases[] = {{false, 3, 5}, {false, GM_CTL_SKILL_DRAG_NOT_FROM_BAR, 0}, {true, 3, 0}};
    for (const Case& c : cases) {
        m_fake.combat = c.combat;
        Open();
        const GmCtlSkDragData drag = {2, kPlayer, c.hotkey};
        int32_t result = 0;
        FrameDragRec rec = {1, 1, MOUSE_OP_DRAG_SKILL, &drag, 0, &result, 0, 0};
        FrameSendSys(m_window, FRAME_MSG_DRAG_OVER, &rec, nullptr);
        EXPECT_EQ(result, c.result) << c.combat << " " << c.hotkey;
        FrameDestroy(m_window);
    }
}

}  // namespace
