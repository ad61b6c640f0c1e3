/*
 * Checks the shared animation sets and the table that feeds them: letter indexes and sequence ids,
 * sharing by name, the idle sweep, stance fall-back with remembered answers, random variants, and
 * point and fidget queries. The tests build their sets from plain id lists, so no model file is
 * needed. Time is a counter that the fixture hands to the sweep and the tests move by hand. The
 * sets live in shared state, so each test releases what it got, and the fixture then sweeps and
 * shuts down before the next one.
 */
#include "Game/AgentView/AvCharAnimSet.h"

#include "Game/AgentView/AvCharAnimTable.h"
#include "Game/AgentView/AvUtil.h"

#include <gtest/gtest.h>

#include <set>

namespace {

uint32_t s_clock = 0;
uint32_t Clock() {
    return s_clock;
}

// The id a model holds for the animation's first base in that letter: Seq(2, 'u') is 23 *
// 0x33e46f23 + 19 - 0x20000000, cut to 32 bits, which gives 0x8985fc38.
uint32_t Seq(uint32_t animation, char stance) {
    return AvCharSequenceId(AvCharAnimGetRow(animation).base[0], AvCharAlphabetIndex(stance));
}

class AvCharAnimSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        AvSeqInit();
        s_clock = 1000000;
        AvCharAnimSetClock(Clock);
    }
    void TearDown() override {
        // 200 s is well past the minute an idle set is kept, so the null release sweeps out what
        // the test released before the shut-down, which wants no set in use.
        s_clock += 200000;
        AvCharAnimSetRelease(nullptr);
        AvCharAnimShutdown();
        AvCharAnimSetClock(nullptr);
    }
};

TEST_F(AvCharAnimSetTest, SequenceIdsOfTheStances) {
    EXPECT_EQ(AvCharSequenceId(0x33e46f23, AvCharStanceLetter(0)), 0x8985FC38u);
    EXPECT_EQ(AvCharSequenceId(0x33e46f23, AvCharStanceLetter(2)), 0x8985FC39u);
    // The alphabet shares j, v and z with k, q and x.
    const struct {
        char letter;
        uint32_t index;
    } kCases[] = {{'a', 0}, {'b', 1}, {'j', 9}, {'k', 9}, {'q', 15}, {'u', 19}, {'v', 15}, {'w', 20}, {'x', 21},
                  {'y', 22},  {'z', 21}};
    for (const auto& c : kCases)
        EXPECT_EQ(AvCharAlphabetIndex(c.letter), c.index) << c.letter;
    for (uint32_t s = 0; s < AV_CHAR_STANCES; ++s)
        EXPECT_EQ(AvCharStanceFallbacks(s)[0], s);
}

TEST_F(AvCharAnimSetTest, SharedByNameAndKeptAMinuteAfterTheLastUser) {
    AvCharAnimSet* a = AvCharAnimSetGetFromIds(u"Hero.model", {Seq(2, 'u')}, {}, false);
    // Another case and an empty id list still give the first set: the name alone decides, and its
    // case does not count.
    AvCharAnimSet* b = AvCharAnimSetGetFromIds(u"HERO.MODEL", {}, {}, false);
    EXPECT_EQ(a, b);
    // Two gets read as three references, so the count stands one above the number of users.
    EXPECT_EQ(AvCharAnimSetRefs(a), 3u);
    AvCharAnimSetRelease(a);
    AvCharAnimSetRelease(b);
    EXPECT_EQ(AvCharAnimSetCount(), 1u);
    s_clock += 59000;
    AvCharAnimSetRelease(nullptr);
    AvCharAnimSet* c = AvCharAnimSetGetFromIds(u"other", {}, {}, false);
    EXPECT_EQ(AvCharAnimSetCount(), 2u);  // 59 s idle: kept
    s_clock += 16000;
    AvCharAnimSetRelease(c);  // the sweep: 75 s idle goes, c was just released
    EXPECT_EQ(AvCharAnimSetCount(), 1u);
}

TEST_F(AvCharAnimSetTest, FallsBackThroughTheStancesAndRemembers) {
    // Idle 2 only in stance s: w falls back to s first.
    AvCharAnimSet* set = AvCharAnimSetGetFromIds(u"s-only", {Seq(2, 's')}, {}, false);
    uint32_t id = 0, index = 0;
    // Stance 2 is letter w and its fall-back row starts 2, 1; stance 1 is letter s, so the second
    // stance tried has the sequence.
    ASSERT_TRUE(AvCharAnimLookup(set, 2, 2, &id, &index));
    EXPECT_EQ(id, Seq(2, 's'));
    const uint64_t searches = AvCharAnimSearchCount();
    ASSERT_TRUE(AvCharAnimLookup(set, 2, 2, &id, &index));
    EXPECT_EQ(AvCharAnimSearchCount(), searches);
    // Missing everywhere: none, remembered.
    EXPECT_FALSE(AvCharAnimLookup(set, 0, 41, &id, &index));
    EXPECT_EQ(id, AV_SEQ_NONE);
    const uint64_t after = AvCharAnimSearchCount();
    EXPECT_FALSE(AvCharAnimLookup(set, 0, 41, &id, &index));
    EXPECT_EQ(AvCharAnimSearchCount(), after);
    AvCharAnimSetRelease(set);
}

TEST_F(AvCharAnimSetTest, VariantsArePickedPerCall) {
    const uint32_t idle = Seq(2, 'u');
    // The idle fills indexes 1 to 3, with a stranger on either side, so a pick that runs over the
    // group's edge shows.
    AvCharAnimSet* set = AvCharAnimSetGetFromIds(u"variants", {1, idle, idle, idle, idle + 5}, {}, false);
    std::set<uint32_t> seen;
    for (int i = 0; i < 64; ++i) {
        uint32_t id = 0, index = 0;
        ASSERT_TRUE(AvCharAnimLookup(set, 0, 2, &id, &index));
        EXPECT_EQ(id, idle);
        EXPECT_GE(index, 1u);
        EXPECT_LE(index, 3u);
        seen.insert(index);
    }
    EXPECT_GT(seen.size(), 1u);
    AvCharAnimSetRelease(set);
}

TEST_F(AvCharAnimSetTest, GroupsPastTheByteRangeAreFound) {
    // 300 groups: the idle's group lands at index 255 and beyond.
    std::vector<uint32_t> ids;
    const uint32_t idle = Seq(2, 'u');
    // The idle itself comes at i = 255, and each id occurs once, so the index must be exactly 255
    // with no variant to choose from.
    for (uint32_t i = 0; i < 300; ++i)
        ids.push_back(idle - 255 + i);
    AvCharAnimSet* set = AvCharAnimSetGetFromIds(u"many", ids, {}, false);
    uint32_t id = 0, index = 0;
    ASSERT_TRUE(AvCharAnimLookup(set, 0, 2, &id, &index));
    EXPECT_EQ(id, idle);
    EXPECT_EQ(index, 255u);
    ASSERT_TRUE(AvCharAnimLookup(set, 0, 2, &id, &index));
    EXPECT_EQ(index, 255u);
    AvCharAnimSetRelease(set);
}

TEST_F(AvCharAnimSetTest, PointsFidgetsAndSequencesByBase) {
    const uint32_t* fidgets = AvCharFidgetIds();
    // The point ids are given in no order, signed or unsigned, so the query may not rely on the
    // caller sorting them.
    AvCharAnimSet* set =
        AvCharAnimSetGetFromIds(u"points", {fidgets[3], Seq(2, 'u')}, {0x8ebf, 0xaff10225, 0x9a20}, true);
    EXPECT_TRUE(AvCharAnimHasPoint(set, 0xaff10225));  // negative as a signed value
    EXPECT_TRUE(AvCharAnimHasPoint(set, 0x8ebf));
    EXPECT_FALSE(AvCharAnimHasPoint(set, 0x5f19ea9b));
    // Only one of the 23 fidgets is in the set, which leaves the random choice a single outcome.
    EXPECT_EQ(AvCharAnimRandomFidget(set), fidgets[3]);
    uint32_t index = 9;
    EXPECT_TRUE(AvCharAnimHasSequence(set, 2, 0x33e46f23, &index));  // w, then letter u
    EXPECT_EQ(index, 1u);
    EXPECT_FALSE(AvCharAnimHasSequence(set, 0, 0x12345, &index));
    AvCharAnimSetRelease(set);
    // The set does hold a fidget sequence, but without withFidgets none may be offered.
    AvCharAnimSet* plain = AvCharAnimSetGetFromIds(u"no fidgets", {fidgets[0]}, {}, false);
    EXPECT_EQ(AvCharAnimRandomFidget(plain), AV_SEQ_NONE);
    AvCharAnimSetRelease(plain);
}

}  // namespace
