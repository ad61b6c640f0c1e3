// Players, non-player classes, visual records, display entries and the
// character-agent set, driven by hand-built character messages.
#include "Game/Char/CharAgent.h"

#include "Base/Rtl/LogTestUtil.h"

#include <gtest/gtest.h>

#include "Game/Char/CharCli.h"
#include "Game/Char/CharCliInt.h"
#include "Game/Char/CharModTestUtil.h"
#include "Game/Char/CharObject.h"
#include "Game/Const/ConstAccount.h"
#include "Tools/TestRealm/TestCharMsg.h"
#include "Game/Net/Cli/GcNetTestUtil.h"

namespace {

using Words = std::u16string;

uint32_t s_teamOf[8];
std::vector<std::pair<uint32_t, uint32_t>> s_partyCalls;
std::vector<uint32_t> s_removed;

class CharAgent : public CharClientTest {
protected:
    void SetUp() override {
        CharClientTest::SetUp();
        for (uint32_t msg : {CHAR_MSG_AGENT_ADDED, CHAR_MSG_AGENT_REMOVED, CHAR_MSG_PLAYER_VALUE})
            Listen(msg, msg == CHAR_MSG_PLAYER_VALUE ? 2 : 1);
        Listen(CHAR_MSG_VISUAL_NAME, 1);
        std::fill(std::begin(s_teamOf), std::end(s_teamOf), 0u);
        s_partyCalls.clear();
        s_removed.clear();
        CharCliWorld world;
        world.teamToken = [](uint32_t agent) { return agent < 8 ? s_teamOf[agent] : 0u; };
        world.mapKind = [] { return uint32_t(MISSION_MAP_GAME); };
        world.findParty = [](uint32_t key, uint32_t i, uint32_t* party) {
            *party = key * 10 + i;
            return i < 2;
        };
        world.partyAddAgent = [](uint32_t party, uint32_t agent) { s_partyCalls.emplace_back(party, agent); };
        world.partyRemoveAgent = [](uint32_t party, uint32_t agent) {
            s_partyCalls.emplace_back(party, agent | 0x80000000u);
        };
        world.characterRemoved = [](uint32_t agent) { s_removed.push_back(agent); };
        CharCliSetWorld(world);
    }

    // A non-player class with flags in data word 4 (message 0x55).
    static void ClassSet(uint32_t index, uint32_t flags, const Words& name, uint32_t word2 = 0) {
        TestCharMsg(0x55).U(index).U(0).U(0).U(word2).U(0).U(flags).U(0).U(7).S(name).Send();
    }
};

TEST_F(CharAgent, ThePlayerMessagesFillAndClearTheTableAndARemovedPlayerKeepsItsNames) {
    TestCharMsg(0x58).U(4).U(40).U(0x11).U(0x22).U(0x33).U(0x44).S(u"Aria Swift").Send();
    EXPECT_EQ(CharCliPlayerGetAgent(4), 40u);
    EXPECT_EQ(CharCliPlayerGetData(4)[4], 0x22u | 8u);
    TestCharSend(0x70, {40});
    EXPECT_EQ(CharCliPlayerFindByName(u"Aria Swift"), 4u);
    EXPECT_EQ(CharCliPlayerFindByName(u"aria swift"), 0u);
    TestCharSend(0x59, {4});
    EXPECT_EQ(CharCliPlayerGetAgent(4), 0u);
    EXPECT_EQ(Words(CharCliPlayerGetNameText(4)), u"Aria Swift");
    EXPECT_NE(CharCliPlayerGetName(4), nullptr);
    // The removal took the player's agent out of the set.
    ASSERT_EQ(Heard(CHAR_MSG_AGENT_REMOVED).size(), 1u);
    EXPECT_EQ(Heard(CHAR_MSG_AGENT_REMOVED)[0].words[0], 40u);
    EXPECT_EQ(s_removed, std::vector<uint32_t>{40});
}

// The player record carries data word 4 as one byte, so its competitive bit
// (0x800) never arrives: the played character's own summary tells it.
TEST_F(CharAgent, TheCompetitiveFlagComesFromThePlayedCharacter) {
    TestCharMsg(0x58).U(4).U(40).U(0).U(0).U(0).U(0).S(u"Aria Swift").Send();
    EXPECT_EQ(CharCliPlayerHasFlag11(), 0u);  // no own player yet
    CharCliSetOwnCompetitive(true);
    EXPECT_EQ(CharCliPlayerHasFlag11(), 0u);
    CharCliSetOwnPlayer(4);
    EXPECT_EQ(CharCliPlayerHasFlag11(), 1u);
    CharCliSetOwnCompetitive(false);
    EXPECT_EQ(CharCliPlayerHasFlag11(), 0u);
    CharCliSetOwnPlayer(0);
}

TEST_F(CharAgent, TheControlledAgentIsZeroAndGrowsNothingBeforeTheOwnPlayerIsKnown) {
    EXPECT_EQ(CharCliAgentGetControlled(), 0u);
    EXPECT_EQ(CharCliPlayerCount(), 0u);
    CharCliSetOwnPlayer(5);
    EXPECT_EQ(CharCliAgentGetControlled(), 0u);
    EXPECT_EQ(CharCliPlayerCount(), 6u);
}

TEST_F(CharAgent, AnAgentEntersTheSetOnceAndLeavingClearsItsVisualRecordInAnyCase) {
    TestCharSend(0x70, {9});
    TestCharSend(0x70, {9});
    TestCharSend(0x70, {3});
    EXPECT_EQ(Heard(CHAR_MSG_AGENT_ADDED).size(), 2u);
    uint32_t cursor = 0;
    EXPECT_EQ(CharCliAgentEnum(&cursor), 3u);
    EXPECT_EQ(CharCliAgentEnum(&cursor), 9u);
    EXPECT_EQ(CharCliAgentEnum(&cursor), 0u);

    TestCharMsg(0x9a).U(12).S(u"Ghost").Send();
    TestCharSend(0x3d, {12});  // not in the set
    EXPECT_TRUE(Heard(CHAR_MSG_AGENT_REMOVED).empty());
    EXPECT_FALSE(CharCliCtx().visuals.Find(12)->name.Has());
    TestCharSend(0x3d, {9});
    ASSERT_EQ(Heard(CHAR_MSG_AGENT_REMOVED).size(), 1u);
}

TEST_F(CharAgent, AVisualNameBroadcastsOnlyWhenItChangesForADisplayedAgent) {
    TestCharSend(0xa9, {6, 3, CHAR_CLASS_MONSTER_BASE | 2});
    // Added to both parties of key 3 while the map is a game.
    EXPECT_EQ(s_partyCalls, (std::vector<std::pair<uint32_t, uint32_t>>{{30, 6}, {31, 6}}));
    TestCharMsg(0x9a).U(6).S(u"Scout").Send();
    TestCharMsg(0x9a).U(6).S(u"Scout").Send();
    TestCharMsg(0x9a).U(6).S(u"Scout Two").Send();
    TestCharMsg(0x9a).U(7).S(u"Not displayed").Send();
    EXPECT_EQ(Heard(CHAR_MSG_VISUAL_NAME).size(), 2u);
    EXPECT_TRUE(CharCliAgentIsDisplayed(6));
    EXPECT_EQ(CharCliDisplayGetClass(6), CHAR_CLASS_MONSTER_BASE | 2);
    s_partyCalls.clear();
    TestCharSend(0x3d, {6});
    EXPECT_FALSE(CharCliAgentIsDisplayed(6));
    EXPECT_EQ(s_partyCalls.size(), 2u);
}

TEST_F(CharAgent, NamesFollowTheControlledAgentThenTheVisualRecordThenTheClass) {
    ClassSet(2, 0, u"\x101\x102");
    CharCliAgentCreate(30, CHAR_CLASS_MONSTER_BASE | 2);
    EXPECT_EQ(Words(CharCliAgentGetName(30)), u"\x101\x102");
    TestCharMsg(0x9a).U(30).S(u"").Send();  // an empty stored name still counts
    EXPECT_EQ(Words(CharCliAgentGetName(30)), u"");
    TestCharMsg(0x58).U(1).U(31).U(0).U(0).U(0).U(0).S(u"Aria").Send();
    CharCliAgentCreate(31, CHAR_CLASS_PLAYER_BASE | 1);
    const TextCodedString coded = CharCliPlayerGetName(1);
    EXPECT_EQ(Words(CharCliAgentGetName(31)), Words(coded, TextCodedLength(coded)));
    CharCliSetOwnPlayer(1);
    TestCharMsg(0xae).S(u"Aria Swift").Send();
    EXPECT_NE(Words(CharCliAgentGetName(31)), Words(coded, TextCodedLength(coded)));
    // An agent without a character object is named by text 3.
    const TextCodedString unknown = CharCliAgentGetName(99);
    EXPECT_EQ(Words(unknown, TextCodedLength(unknown)), Words(TextEncodeId(CHAR_TEXT_NO_AGENT)));
}

// Names come from the server as coded text: a visual name that is not
// (plain letters, as a careless server sends) gives way to the class name,
// and a class name that is not to text 3, each logged; nothing reaches the
// text decoder, which would stop the program.
TEST_F(CharAgent, ServerNamesThatAreNoCodedTextAreNotShown) {
    LogQueue* log = LogQueueCreate(0);
    ClassSet(2, 0, u"\x101\x102");
    ClassSet(3, 0, u"Wolf");
    CharCliAgentCreate(30, CHAR_CLASS_MONSTER_BASE | 2);
    CharCliAgentCreate(32, CHAR_CLASS_MONSTER_BASE | 3);
    TestCharMsg(0x9a).U(30).S(u"Grey Wolf").Send();
    EXPECT_EQ(Words(CharCliAgentGetName(30)), u"\x101\x102");
    const TextCodedString unnamed = CharCliAgentGetName(32);
    EXPECT_EQ(Words(unnamed, TextCodedLength(unnamed)), Words(TextEncodeId(CHAR_TEXT_NO_AGENT)));
    unsigned logged = 0;
    for (const std::string& line : TestLogTake(log))
        logged += line.find("is no coded text") != std::string::npos;
    EXPECT_EQ(logged, 2u);
    LogQueueDestroy(log);
}

// An active hero is named by its hero's name text; a hero id the table
// lacks names nothing and the agent is named as any other.
TEST_F(CharAgent, AnActiveHeroIsNamedByItsHerosText) {
    ClassSet(2, 0, u"\x101\x102");
    CharCliAgentCreate(40, CHAR_CLASS_MONSTER_BASE | 2);
    CharCliAgentCreate(41, CHAR_CLASS_MONSTER_BASE | 2);
    CharHeroState& heroes = CharCliCtx().heroes;
    for (uint32_t hero : {5u, 200u}) {
        CharHeroAdd add{};
        add.hero = hero;
        add.name = u"";
        HeroDataAdd(heroes, add);
    }
    HeroActivate(heroes, 5, 40, 0, 0);
    HeroActivate(heroes, 200, 41, 0, 0);
    const TextCodedString name = CharCliAgentGetName(40);
    EXPECT_EQ(Words(name, TextCodedLength(name)),
              Words(TextEncodeId(ConstHeroGetClientData(5)->textId[0])));
    GcTestLogCapture log;
    EXPECT_EQ(Words(CharCliAgentGetName(41)), u"\x101\x102");
    EXPECT_TRUE(log.Contains(u"hero 200, which has no name"));
}

// The visible slots map onto the object's equipment in the windows' order;
// a bundle is the first item when it is one.
TEST_F(CharAgent, EquipmentSlotsAndTheCarriedBundle) {
    ClassSet(2, 0, u"x");
    CharObject* object = CharCliAgentCreate(50, CHAR_CLASS_MONSTER_BASE | 2);
    for (uint32_t i = 0; i < CHAR_EQUIP_VISIBLE; ++i)
        object->equip[i] = 100 + i;
    const uint32_t kExpected[CHAR_EQUIP_VISIBLE] = {100, 101, 102, 104, 106, 103, 105, 107, 108};
    for (uint32_t slot = 0; slot < CHAR_EQUIP_VISIBLE; ++slot)
        EXPECT_EQ(CharCliAgentGetEquipItem(50, slot), kExpected[slot]) << slot;
    EXPECT_EQ(CharCliAgentGetEquipItem(50, CHAR_EQUIP_VISIBLE), 0u);
    EXPECT_EQ(CharCliAgentGetEquipItem(51, 0), 0u);
    EXPECT_EQ(CharCliAgentGetBundle(50), 0u);
    object->itemKind = CHAR_ITEM_KIND_BUNDLE;
    EXPECT_EQ(CharCliAgentGetBundle(50), 100u);
    EXPECT_EQ(CharCliAgentGetBundle(51), 0u);  // not a character
    EXPECT_EQ(CharCliGetControlledBundle(), 0u);  // no controlled character yet
}

// The class message's values fill the data block from word 0: a monster's
// model file and skin come first, so its figure can be made at all.
TEST_F(CharAgent, AClassRecordHoldsTheMessageValuesFromWordZero) {
    TestCharMsg(0x55).U(5).U(0x100480).U(0x1df30).U(0x64000000).U(0x33).U(0x100).U(6).U(12).S(u"x").Send();
    const uint32_t* data = CharCliClassGetData(CHAR_CLASS_MONSTER_BASE | 5);
    EXPECT_EQ(std::vector<uint32_t>(data, data + CHAR_DATA_WORDS),
              (std::vector<uint32_t>{0x100480, 0x1df30, 0x64000000, 0x33, 0x100, 6, 12, 0}));
}

TEST_F(CharAgent, AScaleOverrideCountsOnlyWithItsTopByte) {
    ClassSet(1, 0, u"x", 0x64000000);
    CharCliAgentCreate(20, CHAR_CLASS_MONSTER_BASE | 1);
    TestCharSend(0x99, {20, 0x00ffffff});
    EXPECT_EQ(CharCliAgentGetScaleWord(20), 0x64000000u);
    TestCharSend(0x99, {20, 0x96000000});
    EXPECT_EQ(CharCliAgentGetScaleWord(20), 0x96000000u);
}

TEST_F(CharAgent, CompositeValuesSkipHiddenPartsAndPlayersHaveNone) {
    ClassSet(3, 0, u"x");
    TestCharMsg(0x56).U(3).N({10, 11, 12}).Send();
    CharObject* object = CharCliAgentCreate(21, CHAR_CLASS_MONSTER_BASE | 3);
    object->hiddenParts = 2;
    uint32_t cursor = 0, value = 0;
    std::vector<uint32_t> seen;
    while (CharCliCharacterEnumCompositeData(21, &cursor, &value))
        seen.push_back(value);
    EXPECT_EQ(seen, (std::vector<uint32_t>{10, 12}));
    CharCliAgentCreate(22, CHAR_CLASS_PLAYER_BASE | 3);
    cursor = 0;
    EXPECT_EQ(CharCliCharacterEnumCompositeData(22, &cursor, &value), 0u);
}

struct AllegianceCase {
    uint32_t token;     // the agent's team token; the own token is 1
    uint32_t classId;
    uint32_t flags;     // data word 4 of the class
    uint32_t expected;
};

class CharAllegiance : public CharAgent, public ::testing::WithParamInterface<AllegianceCase> {};

TEST_P(CharAllegiance, FollowsTheTeamTokenAndTheClassFlags) {
    const AllegianceCase& c = GetParam();
    TestCharSend(0xf1, {1});
    ClassSet(1, c.flags, u"x");
    TestCharMsg(0x58).U(1).U(0).U(0).U(c.flags).U(0).U(0).S(u"P").Send();
    CharCliAgentCreate(5, c.classId);
    s_teamOf[5] = c.token;
    EXPECT_EQ(CharCliAgentGetAllegiance(5), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CharAllegiance,
    ::testing::Values(AllegianceCase{1, CHAR_CLASS_PLAYER_BASE | 1, 0, 1},
                      AllegianceCase{CHAR_TEAM_NONN, CHAR_CLASS_PLAYER_BASE | 1, 0, 6},
                      AllegianceCase{CHAR_TEAM_NONC, CHAR_CLASS_MONSTER_BASE | 1, 0, 6},
                      AllegianceCase{CHAR_TEAM_ANIMAL, CHAR_CLASS_MONSTER_BASE | 1, 0, 2},
                      AllegianceCase{2, CHAR_CLASS_PLAYER_BASE | 1, 0, 3},
                      AllegianceCase{1, CHAR_CLASS_MONSTER_BASE | 1, 0x20, 1},
                      AllegianceCase{1, CHAR_CLASS_MONSTER_BASE | 1, 0x300, 6},
                      AllegianceCase{1, CHAR_CLASS_MONSTER_BASE | 1, 0x100, 5},
                      AllegianceCase{1, CHAR_CLASS_MONSTER_BASE | 1, 0, 4}));

TEST_F(CharAgent, TargetTestsAskTheControlledCharacterAndTheTargetsState) {
    TestCharSend(0xf1, {1});
    s_teamOf[2] = s_teamOf[3] = 1;
    s_teamOf[4] = 2;
    TestCharMsg(0x58).U(1).U(2).U(0).U(0).U(0).U(0).S(u"Me").Send();
    CharCliSetOwnPlayer(1);
    CharCliAgentCreate(2, CHAR_CLASS_PLAYER_BASE | 1);
    ClassSet(1, 0x4000, u"ally");
    CharCliAgentCreate(3, CHAR_CLASS_MONSTER_BASE | 1);
    CharObject* foe = CharCliAgentCreate(4, CHAR_CLASS_MONSTER_BASE | 1);
    EXPECT_TRUE(CharCliTestTarget(0, 2));
    EXPECT_FALSE(CharCliTestTarget(2, 2));
    EXPECT_TRUE(CharCliTestTarget(4, 3));
    EXPECT_FALSE(CharCliTestTarget(18, 3));
    EXPECT_TRUE(CharCliTestTarget(19, 3));
    EXPECT_TRUE(CharCliTestTarget(5, 4));
    EXPECT_TRUE(CharCliTestTarget(12, 2));
    EXPECT_FALSE(CharCliTestTarget(13, 2));
    foe->status = CHAR_STATUS_DEAD;
    EXPECT_FALSE(CharCliTestTarget(5, 4));
    EXPECT_TRUE(CharCliTestTarget(11, 4));
    EXPECT_FALSE(CharCliTestTarget(8, 4));
    EXPECT_FALSE(CharCliTestTarget(3, 99));  // not a character
    // Type 7: a dead target the score state counts for the controlled agent.
    EXPECT_FALSE(CharCliTestTarget(7, 4));
    CharCliCtx().scores.morale[4] = 3;
    EXPECT_FALSE(CharCliTestTarget(7, 4));
    CharCliCtx().scores.morale[4] = 2;
    EXPECT_TRUE(CharCliTestTarget(7, 4));
    foe->status = 0;
    EXPECT_FALSE(CharCliTestTarget(7, 4));
    GcTestLogCapture log;
    EXPECT_FALSE(CharCliTestTarget(17, 4));
    EXPECT_TRUE(log.Contains(u"unknown type 17"));
}

TEST_F(CharAgent, NumbersBeyondTheTablesAndWrongClassKindsAreLoggedAndDropped) {
    GcTestLogCapture log;
    ClassSet(0x0FFFFFFF, 0, u"huge");
    TestCharSend(0x99, {0xFFFFFFF0u, 1});
    TestCharMsg(0x9a).U(0x7FFFFFFF).S(u"far").Send();
    TestCharSend(0xa9, {8, 1, CHAR_CLASS_PLAYER_BASE | 1});
    TestCharSend(0xf3, {0xFFFF, 5});
    CharCliClassSetComposite(1, 9, std::vector<uint32_t>(9).data());
    EXPECT_EQ(CharCliCtx().classes.Count(), 0u);
    EXPECT_EQ(CharCliCtx().visuals.Count(), 0u);
    EXPECT_FALSE(CharCliAgentIsDisplayed(8));
    EXPECT_TRUE(log.Contains(u"non-player classes"));
    EXPECT_TRUE(log.Contains(u"agent visual records"));
    EXPECT_TRUE(log.Contains(u"not a non-player class"));
    EXPECT_TRUE(log.Contains(u"composite list of 9"));
    // A player value inside the bounds is kept and broadcast.
    ASSERT_EQ(Heard(CHAR_MSG_PLAYER_VALUE).size(), 1u);
    EXPECT_EQ(CharCliPlayerGetValue(0xFFFF), 5u);
}

}  // namespace
