// The character client context: bounded table growth, what a reset clears
// and keeps, the slot-11 lifecycle and the agent factory.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Base/Rtl/Prop.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Char/CharCli.h"
#include "Game/Char/CharCliInt.h"
#include "Game/Net/Cli/GcNetTestUtil.h"

namespace {

// Exercises the character client context that CharCliCtx returns: bounded tables and bit arrays,
// sorted tables, what a reset clears and keeps, character objects with their hooks, and one
// context per property context. The fixture runs CharCliStart before each test and CharCliStop
// after it. Checks of a logged refusal open a log capture first and then look for a fragment of
// the line. The last test uses no fixture, because the skill search reads constant tables and not
// the context.
class CharContext : public ::testing::Test {
protected:
    void SetUp() override { CharCliStart(); }
    // The hooks are statics outside the context, so they must be cleared by hand. Clearing them
    // before the stop also keeps objects that end with the context from calling a test's lambdas.
    void TearDown() override {
        CharCliSetObjectHooks(nullptr, nullptr);
        CharCliStop();
    }
};

// Tests the fields directly instead of through CharPointIsNone. isinf accepts both signs, so the
// comparison with 0 is what rules out negative infinity.
void ExpectNoPoint(const CharPoint& p) {
    EXPECT_TRUE(std::isinf(p.x) && p.x > 0);
    EXPECT_TRUE(std::isinf(p.y) && p.y > 0);
    EXPECT_EQ(p.plane, 0u);
    EXPECT_EQ(p.spare, 0u);
}

TEST_F(CharContext, GrowingToAnIndexZeroFillsTheNewRecords) {
    CharCliContext& c = CharCliCtx();
    CharPlayer* p = c.players.Grow(1, "test");
    ASSERT_NE(p, nullptr);
    p->agent = 7;
    p->group.members.push_back(3);
    ASSERT_EQ(c.players.Count(), 2u);
    // Growing from 2 to 6 records can move the vector's storage, so p must not be used from here
    // on; the old record is looked up again with Find(1).
    ASSERT_NE(c.players.Grow(5, "test"), nullptr);
    ASSERT_EQ(c.players.Count(), 6u);
    EXPECT_EQ(c.players.Find(1)->agent, 7u);
    for (uint32_t i = 2; i < 6; ++i) {
        const CharPlayer* q = c.players.Find(i);
        EXPECT_EQ(q->agent, 0u);
        EXPECT_FALSE(q->name.Has());
        EXPECT_EQ(std::u16string(q->name.Get()), u"");
        EXPECT_TRUE(q->group.members.empty());
    }
    // Find does not grow: index 6 equals the count, so it lies just past the last record.
    EXPECT_EQ(c.players.Find(6), nullptr);
}

// The tables hold different record types, so each row reaches its table through a plain function
// pointer. The lambda fetches the context when called, as the rows are built before SetUp has run.
struct Bound {
    const char* table;
    uint32_t (*grow)(uint32_t index);  // 1 when grown
    uint32_t max;
};

template <class T>
uint32_t GrowIn(CharTable<T>& table, uint32_t index) {
    return table.Grow(index, "test") != nullptr;
}

class CharContextBound : public CharContext, public ::testing::WithParamInterface<Bound> {};

TEST_P(CharContextBound, AnIndexAtTheBoundIsLoggedAndGrowsNothing) {
    GcTestLogCapture log;
    const Bound& b = GetParam();
    // The bound itself is the first index refused; the last one accepted is max - 1.
    EXPECT_EQ(b.grow(b.max), 0u);
    // Adding 1 to this index in 32 bits would wrap to 0, so Grow has to compare with the bound
    // before it works out a new size.
    EXPECT_EQ(b.grow(0xFFFFFFFFu), 0u);
    EXPECT_EQ(b.grow(0x0FFFFFFFu), 0u);
    // The name is widened character by character because the log is searched as UTF-16. It must
    // equal the name the context gives its table.
    EXPECT_TRUE(log.Contains(u"beyond the " + std::u16string(b.table, b.table + strlen(b.table))));
    // A refusal leaves the table usable: a small index still grows it.
    EXPECT_EQ(b.grow(3), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, CharContextBound,
    ::testing::Values(Bound{"players", [](uint32_t i) { return GrowIn(CharCliCtx().players, i); }, CHAR_PLAYERS_MAX},
                      Bound{"non-player classes", [](uint32_t i) { return GrowIn(CharCliCtx().classes, i); },
                            CHAR_CLASSES_MAX},
                      Bound{"vitals", [](uint32_t i) { return GrowIn(CharCliCtx().vitals, i); }, CHAR_AGENT_ID_MAX},
                      Bound{"agent visual records", [](uint32_t i) { return GrowIn(CharCliCtx().visuals, i); },
                            CHAR_AGENT_ID_MAX},
                      Bound{"markers", [](uint32_t i) { return GrowIn(CharCliCtx().markers, i); }, CHAR_MARKERS_MAX},
                      Bound{"titles", [](uint32_t i) { return GrowIn(CharCliCtx().titles, i); }, CHAR_TITLES_MAX},
                      Bound{"title texts", [](uint32_t i) { return GrowIn(CharCliCtx().titleTexts, i); },
                            CHAR_TITLES_MAX}));

TEST_F(CharContext, BitArraysReadClearBeyondTheirWordsAndRefuseBitsBeyondTheBound) {
    CharBits bits(100);
    // Bit 5000 would be in word 156; with no words yet it reads as clear.
    EXPECT_FALSE(bits.Get(5000));
    EXPECT_TRUE(bits.Set(99, true));
    EXPECT_TRUE(bits.Get(99));
    // Bit 99 is in word 3 (99 >> 5), so setting it makes four words.
    EXPECT_EQ(bits.Words().size(), 4u);
    // The bound counts bits, not words: bit 100 would fit into word 3 and is refused all the same.
    EXPECT_FALSE(bits.Set(100, true));
    EXPECT_FALSE(bits.Set(0xFFFFFFFFu, true));
    EXPECT_EQ(bits.Words().size(), 4u);
    // Clearing a bit beyond the words grows nothing.
    CharBits other(1000);
    EXPECT_TRUE(other.Set(900, false));
    EXPECT_TRUE(other.Words().empty());
    const uint32_t words[5] = {1, 2, 3, 4, 5};
    // Assign compares whole words with the bound rounded up to a multiple of 32. Here 100 becomes
    // 128, so five words (160 bits) are refused and four (128 bits) fit.
    EXPECT_FALSE(bits.Assign(words, 5));
    EXPECT_TRUE(bits.Assign(words, 4));
    // Bit 33 is bit 1 of word 1, and that word's value 2 has just this bit set.
    EXPECT_TRUE(bits.Get(32 + 1));
}

TEST_F(CharContext, SortedTablesKeepKeyOrderAndRefuseDuplicates) {
    CharSorted<CharDisplay> displays(3, "display entries");
    bool inserted;
    for (uint32_t agent : {30u, 10u, 20u})
        ASSERT_NE(displays.Insert(CharDisplay{agent, agent + 1, 0x20000001}, &inserted, "test"), nullptr);
    // A duplicate key gets the record already there, unchanged: partyKey is still 20 + 1 from the
    // first insertion, not 99.
    EXPECT_EQ(displays.Insert(CharDisplay{20, 99, 0}, &inserted, "test")->partyKey, 21u);
    EXPECT_FALSE(inserted);
    EXPECT_EQ(displays.At(0)->key, 10u);
    EXPECT_EQ(displays.At(2)->key, 30u);
    GcTestLogCapture log;
    // The table holds its three entries, so a new key is refused with null and a log line that
    // carries the table's name.
    EXPECT_EQ(displays.Insert(CharDisplay{40, 0, 0}, &inserted, "test"), nullptr);
    EXPECT_TRUE(log.Contains(u"display entries"));
    EXPECT_TRUE(displays.Remove(20));
    EXPECT_FALSE(displays.Remove(20));
    EXPECT_EQ(displays.Find(30)->partyKey, 31u);
}

TEST_F(CharContext, PerAgentTablesAddZeroFilledRecordsUpToTheirBound) {
    // Has no default initialisers, so the value 0 read after Add comes from the table. The agent
    // is the key.
    struct Record {
        uint32_t agent;
        uint32_t value;
    };
    CharSorted<Record> records(2, "test records");
    Record* first = records.Add(7, "test");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->agent, 7u);
    EXPECT_EQ(first->value, 0u);
    first->value = 5;
    EXPECT_EQ(records.Add(7, "test"), nullptr);  // the agent has one already
    // Get differs from Add on a key that exists: it hands out the record, where Add answers null.
    // For a missing key, as with 3 below, it adds one.
    EXPECT_EQ(records.Get(7, "test")->value, 5u);
    ASSERT_NE(records.Get(3, "test"), nullptr);
    // Agent 3 was added after 7 but sorts before it.
    EXPECT_EQ(records.At(0)->agent, 3u);
    GcTestLogCapture log;
    EXPECT_EQ(records.Get(9, "test"), nullptr);
    EXPECT_TRUE(log.Contains(u"test records"));
    EXPECT_EQ(records.Count(), 2u);
}

TEST_F(CharContext, PointsReadAsNoPointAfterCreationAndAfterAReset) {
    CharCliContext& c = CharCliCtx();
    ExpectNoPoint(c.sharedPoint);
    ExpectNoPoint(c.lastSentPosition);
    // Finite points are written first, so the checks after the reset cannot pass on the values
    // left from creation.
    c.sharedPoint = CharPoint{1, 2, 3, 0};
    c.lastSentPosition = CharPoint{4, 5, 0, 0};
    CharCliContextReset();
    ExpectNoPoint(c.sharedPoint);
    ExpectNoPoint(c.lastSentPosition);
}

TEST_F(CharContext, AResetEmptiesTheGameAndKeepsTheAccount) {
    CharCliContext& c = CharCliCtx();
    uint32_t stopped = 0;
    static uint32_t* s_stopped;
    s_stopped = &stopped;
    CharCliWorld world;
    // Adding handle times fade checks both arguments in one number: handle 2 with the 500 ms fade
    // gives 1000. The lambda captures nothing and reaches the counter through the static pointer.
    world.soundStop = [](uint32_t handle, uint32_t fade) { *s_stopped += handle * fade; };
    CharCliSetWorld(world);

    c.players.Grow(3, "test")->agent = 9;
    c.markers.Grow(4, "test")->markerId = 4;
    c.titles.Grow(2, "test");
    c.titleTexts.Grow(2, "test")->text.Set(u"Champion");
    bool inserted;
    CharQuest quest;
    quest.key = 12;
    c.challengeSortArray.Insert(quest, &inserted, "test");
    c.currentQuest = 12;
    c.completedQuests.Set(12, true);
    c.mapBits.Set(40, true);
    c.mapDimX = 64;
    c.mapDimY = 2;
    c.missionNormalA.Set(5, true);
    c.missionHardB.Set(6, true);
    c.missionFifth.Set(7, true);
    c.extraBits.Set(8, true);
    c.stat[14] = CharStat{5, 5};
    // Indexes 2 and 3 lie on either side of the split: the reset zeroes 0 to 2 and keeps 3.
    c.sheetValues[2] = 3;
    c.sheetValues[3] = 4;
    c.ownName.Set(u"Aria");
    c.clientFlags = 2;
    c.sounds.push_back(CharSound{2});
    c.acctNameData = std::make_unique<CharAcctName>();
    CharCliAgentCreate(50, 0x30000003);

    // The reset empties the context in place, so the reference c stays valid for the checks.
    CharCliContextReset();
    EXPECT_EQ(c.players.Count(), 0u);
    EXPECT_EQ(c.markers.Count(), 0u);
    EXPECT_EQ(c.titles.Count(), 0u);
    EXPECT_EQ(c.challengeSortArray.Count(), 0u);
    EXPECT_EQ(c.currentQuest, 0u);
    // Index 14 is the last of the CHAR_STATS entries, so the reset's loop has to run to its end.
    EXPECT_EQ(c.stat[14].value, 0u);
    EXPECT_EQ(c.sheetValues[2], 0u);
    EXPECT_FALSE(c.ownName.Has());
    EXPECT_EQ(c.clientFlags, 0u);
    EXPECT_TRUE(c.sounds.empty());
    EXPECT_EQ(stopped, 2u * 500u);
    EXPECT_EQ(c.acctNameData, nullptr);

    EXPECT_TRUE(c.completedQuests.Get(12));
    EXPECT_TRUE(c.mapBits.Get(40));
    EXPECT_EQ(c.mapDimX, 64u);
    EXPECT_TRUE(c.missionNormalA.Get(5));
    EXPECT_TRUE(c.missionHardB.Get(6));
    EXPECT_TRUE(c.missionFifth.Get(7));
    EXPECT_TRUE(c.extraBits.Get(8));
    EXPECT_EQ(c.sheetValues[3], 4u);
    EXPECT_EQ(std::u16string(c.titleTexts.Find(2)->text.Get()), u"Champion");
    EXPECT_NE(CharCliObjectFind(50), nullptr);
    // The world is a static that TearDown leaves alone; without this line it would still hold the
    // lambda that writes to this test's counter.
    CharCliSetWorld(CharCliWorld{});
}

TEST_F(CharContext, ACharacterObjectStartsWithTheStatusOfItsVitals) {
    CharCliContext& c = CharCliCtx();
    CharObject* early = CharCliAgentCreate(20, 0x20000004);
    ASSERT_NE(early, nullptr);
    // Agent 20 has no vitals record yet, so its object keeps the default status.
    EXPECT_EQ(early->status, 0u);
    c.vitals.Grow(21, "test")->status = CHAR_STATUS_DEAD;
    CharObject* late = CharCliAgentCreate(21, 0x30000001);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->status, CHAR_STATUS_DEAD);
    EXPECT_EQ(late->classId, 0x30000001u);
    // Linked in creation order.
    ASSERT_EQ(c.objects.size(), 2u);
    EXPECT_EQ(c.objects[0]->agent, 20u);
    EXPECT_EQ(c.objects[1]->agent, 21u);

    GcTestLogCapture log;
    EXPECT_EQ(CharCliAgentCreate(21, 0x30000001), nullptr);
    EXPECT_TRUE(log.Contains(u"exists already"));
    // This pointer does not own the object, so destroying the agent has to clear it before the
    // object is freed.
    c.playerControlledChar = late;
    CharCliAgentDestroy(21);
    EXPECT_EQ(c.playerControlledChar, nullptr);
    EXPECT_EQ(CharCliObjectFind(21), nullptr);
    CharCliAgentDestroy(21);  // gone already: nothing
    EXPECT_EQ(c.objects.size(), 1u);
}

TEST_F(CharContext, ObjectHooksSeeEachObjectCreatedAndDestroyed) {
    // Creations are noted as the agent number and destructions as its negative, so one list shows
    // both kinds and their order.
    static std::vector<int> s_seen;
    s_seen.clear();
    CharCliSetObjectHooks([](CharObject* o) { s_seen.push_back(int(o->agent)); },
                          [](CharObject* o) { s_seen.push_back(-int(o->agent)); });
    CharCliAgentCreate(4, 0x20000000);
    CharCliAgentCreate(5, 0x20000000);
    CharCliAgentDestroy(4);
    CharCliStop();  // the context ends with its remaining objects
    // Starts the client again so that the stop in TearDown has a matching start.
    CharCliStart();
    EXPECT_EQ(s_seen, (std::vector<int>{4, 5, -4, -5}));
}

TEST_F(CharContext, EachPropertyContextHasAContextOfItsOwn) {
    CharCliCtx().ownPlayer = 3;
    PropContext* previous = PropContextGet();
    // Without the other slots' constructors, which belong to other modules.
    PropContext* own = PropContextCreate(PROP_CREATE_INTERACTIVE | PROP_CREATE_NO_CONSTRUCTORS);
    PropContextSet(own);
    EXPECT_EQ(CharCliCtx().ownPlayer, 0u);
    // No constructor filled the slot, so the CharCliCtx call above created this context on first
    // use.
    EXPECT_NE(own->slots[PROP_SLOT_CHAR], 0u);
    CharCliCtx().ownPlayer = 9;
    // The previous property context must be current again before the other one is destroyed.
    PropContextSet(previous);
    EXPECT_EQ(CharCliCtx().ownPlayer, 3u);
    // Frees the context it holds.
    PropContextDestroy(own);
}

}  // namespace

namespace {

TEST(CharTables, FindSkillStepsToEachSkillOfKindOneWithBothKeys) {
    // The keys of the first skill of kind 1 in the table.
    uint32_t first = SKILLS;
    // SKILLS stands for "none found yet". The loop starts at 1 because a search from cursor 0 also
    // looks at skill 1 first.
    for (uint32_t skill = 1; skill < SKILLS && first == SKILLS; ++skill)
        if (ConstSkillGetData(skill)->kind == 1)
            first = skill;
    ASSERT_LT(first, SKILLS);
    const ConstSkillData* data = ConstSkillGetData(first);
    uint32_t second;
    // Reads the same four bytes as CharCliFindSkill does, so the two keys compare equal.
    memcpy(&second, &data->profession, 4);
    uint32_t cursor = 0;
    ASSERT_EQ(CharCliFindSkill(data->campaign, second, &cursor), 1u);
    EXPECT_EQ(cursor, first);
    // Every further match also has both keys; the end answers 0.
    unsigned found = 1;
    // Each call goes on from the skill after the cursor, so the loop moves forward and ends when
    // no match is left.
    while (CharCliFindSkill(data->campaign, second, &cursor)) {
        EXPECT_EQ(ConstSkillGetData(cursor)->kind, 1u);
        EXPECT_EQ(ConstSkillGetData(cursor)->campaign, data->campaign);
        ++found;
    }
    EXPECT_GE(found, 1u);
    cursor = 0;
    // On a little-endian machine this turns the zero byte, the last of the four, into 0xff, which
    // gives a key that no skill has.
    EXPECT_EQ(CharCliFindSkill(data->campaign, second ^ 0xff000000u, &cursor), 0u);
}

}  // namespace
