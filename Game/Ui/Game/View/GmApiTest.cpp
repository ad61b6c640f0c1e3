// The game-UI API's rules as tables: option choice orders, text display
// times, the world map's state of a map, the texts of unlockable items and
// who may ask the server to focus whom.
#include "Game/Ui/Game/View/GmApi.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace {

// Runs the game-UI API against a scripted world and compares its answers with tables of expected
// values. The callbacks installed by the fixture read the global w, so a test changes a field and
// the next API call sees it. SetUp resets w and installs the callbacks before a test body runs,
// and TearDown takes them away again. The icon cache's reference count is outside w, so a test
// that takes references has to give them back.
struct FakeWorld {
    bool observing = false;
    uint32_t localPlayer = 0, controlled = 0;
    std::map<uint32_t, uint32_t> agentPlayer;
    bool ownDead = false, controlledDead = false;
    std::set<uint32_t> partyPlayers, partyHeroes;
    std::vector<uint32_t> sets[3];
    std::set<uint32_t> completed;
    // The default state 7 is neither open (5), locked (10) nor the 0 of a missing record, so a 7
    // in a result shows that the record's state was passed through.
    uint32_t kind = 0, flags = 0, unlockBit = 0, state = 7;
};
// Global because the callbacks are plain function pointers and cannot carry a pointer to the
// fixture.
FakeWorld w;

void SetBit(std::vector<uint32_t>& set, uint32_t bit) {
    // Grows the set just far enough: bit 116 in an empty set makes four words and sets bit 20 of
    // the last. Words already there keep their bits.
    if (set.size() <= bit / 32)
        set.resize(bit / 32 + 1);
    set[bit / 32] |= 1u << (bit % 32);
}

class GmApiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The callback table is static and shared by the tests, so this reset is what keeps one
        // test's world out of the next.
        w = FakeWorld{};
        static const GmApiWorld world = {
            [] { return w.observing; },
            [] { return w.localPlayer; },
            [] { return w.controlled; },
            [](uint32_t agent) { return w.agentPlayer.count(agent) ? w.agentPlayer[agent] : 0u; },
            [] { return w.ownDead; },
            [] { return w.controlledDead; },
            [](uint32_t player) { return w.partyPlayers.count(player) > 0; },
            [](uint32_t agent) { return w.partyHeroes.count(agent) > 0; },
            [](uint32_t set, const uint32_t** words, uint32_t* count) {
                *words = w.sets[set].data();
                *count = uint32_t(w.sets[set].size());
                // Even an empty set is reported as present, with a count of 0, so the bounds test
                // in GmApiTestBit has to answer for it.
                return true;
            },
            [](uint32_t map) { return w.completed.count(map) > 0; },
            [](uint32_t, uint32_t* kind, uint32_t* flags, uint32_t* unlockBit, uint32_t* state) {
                *kind = w.kind, *flags = w.flags, *unlockBit = w.unlockBit, *state = w.state;
                return true;
            },
            nullptr,
            nullptr,
            nullptr,
            nullptr,
        };
        GmApiSetWorld(&world);
    }
    // Leaves the API with an empty world, so no callback into w stays installed after a test.
    void TearDown() override { GmApiSetWorld(nullptr); }
};

TEST_F(GmApiTest, OptionSeventeenShowsChoiceThreeAtPositionThreeWithIndexSeven) {
    const GmOptionChoice* table = nullptr;
    uint32_t count = 0;
    GmApiGetOptionChoices(17, &table, &count);
    // Asserted, not just expected, because the subscripts below would read past a shorter table.
    ASSERT_EQ(count, 8u);
    EXPECT_EQ(table[3].position, 3u);
    EXPECT_EQ(table[3].index, 7u);
    // Choices 4 to 7 must give indices 3 to 6, the shift caused by index 7 standing at position 3.
    for (uint32_t choice = 4; choice < 8; ++choice)
        EXPECT_EQ(table[choice].index, choice - 1);
    GmApiGetOptionChoices(16, &table, &count);
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(table[0].position, 2u);
    // table and count still hold option 16's values here, so this also shows that the call clears
    // them.
    GmApiGetOptionChoices(0, &table, &count);
    EXPECT_EQ(table, nullptr);
    EXPECT_EQ(count, 0u);
    GmApiGetOptionChoices(19, &table, &count);
    EXPECT_EQ(count, 0u);
}

TEST_F(GmApiTest, TextsStayShownLongerTheLongerTheyAre) {
    EXPECT_FLOAT_EQ(GmApiGetTextDisplaySeconds(u""), 1.0f);
    const std::u16string forty(40, u'x');
    // 40 units give 1 + 40 * 0.075 = 4 seconds.
    EXPECT_FLOAT_EQ(GmApiGetTextDisplaySeconds(forty.c_str()), 4.0f);
}

TEST_F(GmApiTest, MapThirtyEightNeedsAllThreeProgressBitsInEitherSet) {
    // The bits are spread over both sets on purpose: a rule that wanted them together in one set
    // would fail the open case below.
    SetBit(w.sets[0], 116);
    SetBit(w.sets[1], 117);
    EXPECT_EQ(GmApiGetMapUnlockState(38), GM_MAP_STATE_LOCKED) << "118 in neither";
    SetBit(w.sets[0], 118);
    SetBit(w.sets[1], 118);
    EXPECT_EQ(GmApiGetMapUnlockState(38), GM_MAP_STATE_OPEN);
    w.sets[1].resize(3);  // a set of three words holds none of them
    // Set 0 still holds 116 and 118, so the loss of 117 alone turns the answer back to locked.
    EXPECT_EQ(GmApiGetMapUnlockState(38), GM_MAP_STATE_LOCKED) << "117 lost with the short set";
}

TEST_F(GmApiTest, LockedMapsFollowTheirUnlockBit) {
    struct Case {
        uint32_t kind, flags, unlockBit;
        bool completed, unlocked;
        uint32_t expected;
    };
    // The first two rows are the locked ones. The others each differ from the first in a single
    // field, so a failure points to the condition that broke.
    const Case cases[] = {
        {4, 0x100, 200, false, false, GM_MAP_STATE_LOCKED},
        {5, 0x100, 200, false, false, GM_MAP_STATE_LOCKED},
        {4, 0x100, GM_MAP_NO_UNLOCK_BIT, false, false, 7},  // no unlock bit: never locked
        {4, 0x100, 200, true, false, 7},
        {4, 0x100, 200, false, true, 7},
        {4, 0, 200, false, false, 7},
        {6, 0x100, 200, false, false, 7},
    };
    for (const Case& c : cases) {
        w.kind = c.kind, w.flags = c.flags, w.unlockBit = c.unlockBit;
        // w lives through the whole loop, so the previous row's completion and unlock bit must go
        // before the next row is set up.
        w.completed.clear();
        w.sets[2].clear();
        if (c.completed)
            w.completed.insert(12);
        if (c.unlocked)
            SetBit(w.sets[2], c.unlockBit);
        // Map 12 stands for an ordinary map; 38 would take the progress bit path and ignore the
        // record.
        EXPECT_EQ(GmApiGetMapUnlockState(12), c.expected) << c.kind << " " << c.unlockBit;
    }
}

TEST_F(GmApiTest, UnlockableItemTexts) {
    struct Case {
        uint32_t type, flags, text;
    };
    // Besides plain lookups the rows cover the order of the rules: 0x4000000 beats the type,
    // unlocked beats special for type 36 with 0x110000, type 12 has no unlocked text, and the
    // unknown type 99 has no text at all.
    const Case cases[] = {
        {2, 0x4000000, 39906}, {0, 0, 8629},        {7, 0x10000, 53717},    {2, 0x10000, 8624},
        {2, 0x100000, 8636},   {2, 0, GM_TEXT_NONE}, {36, 0x110000, 39536}, {12, 0x10000, GM_TEXT_NONE},
        {12, 0x100000, 39659}, {24, 0x100000, 39661}, {99, 0x10000, GM_TEXT_NONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GmApiGetItemUnlockTextId(c.type, c.flags), c.text) << c.type << " " << std::hex << c.flags;
}

TEST_F(GmApiTest, FocusRulesForDeadLivingAndObservingPlayers) {
    w.localPlayer = 5;
    w.controlled = 50;
    // Agents 80 and 90 are left out, so the callback answers 0 for them and they take the path for
    // agents that are not a player's.
    w.agentPlayer = {{50, 5}, {60, 6}, {70, 7}};
    w.partyPlayers = {5, 6};
    w.partyHeroes = {80};
    struct Case {
        const char* what;
        bool observing, dead;
        uint32_t agent;
        bool allowed;
    };
    // The last row shows that agent 0 is refused even while observing, which otherwise allows any
    // agent.
    const Case cases[] = {
        {"living: own agent", false, false, 50, true},
        {"living: party member", false, false, 60, false},
        {"dead: party member", false, true, 60, true},
        {"dead: stranger", false, true, 70, false},
        {"dead: own hero", false, true, 80, true},
        {"living: own hero", false, false, 80, false},
        {"observing: stranger", true, false, 70, true},
        {"observing: some agent", true, false, 90, true},
        {"no agent", true, false, 0, false},
    };
    for (const Case& c : cases) {
        w.observing = c.observing;
        // Both flags are set together because agents 60 and 70 are judged by ownDead and agent 80
        // by controlledDead.
        w.ownDead = w.controlledDead = c.dead;
        EXPECT_EQ(GmApiCanFocusAgent(c.agent), c.allowed) << c.what;
    }
    // The loop's last row leaves observing on, which would make the refusal of player 6 below
    // fail.
    w.observing = false;
    w.ownDead = false;
    EXPECT_TRUE(GmApiCanFocusPlayer(5));
    EXPECT_FALSE(GmApiCanFocusPlayer(6));
    EXPECT_FALSE(GmApiCanFocusPlayer(0));
    w.ownDead = true;
    EXPECT_TRUE(GmApiCanFocusPlayer(6));
    // The own agent is still dead and player 6 still in the party, so only the missing local
    // player can cause the refusal.
    w.localPlayer = 0;
    EXPECT_FALSE(GmApiCanFocusPlayer(6)) << "no local player";
}

TEST_F(GmApiTest, TheIconCacheLivesWhileReferenced) {
    // The fixture's cache callbacks are null, so this test follows the count alone. It starts from
    // 0 only if earlier tests in the process released what they acquired.
    EXPECT_EQ(GmApiSkillIconCacheReferences(), 0u);
    GmApiSkillIconCacheAcquire();
    GmApiSkillIconCacheAcquire();
    GmApiSkillIconCacheRelease();
    EXPECT_EQ(GmApiSkillIconCacheReferences(), 1u);
    GmApiSkillIconCacheRelease();
    EXPECT_EQ(GmApiSkillIconCacheReferences(), 0u);
}

}  // namespace
