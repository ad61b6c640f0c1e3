// Appearance choices and their flat lists, weekly rotations, and the
// character data helpers: appearance packing, attribute costs, skill points
// from experience and pools.
#include "Game/Const/CharData.h"
#include "Game/Const/ConstChar.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The expected lengths are sums over the runs. Slot 1 of profession 5 has 8 + 1 + 2 + 3 + 16 = 30,
// and slot 2 of profession 4 and sex 1 has 32, the full capacity of a list. Professions 7 to 10
// simply show the limit of their single set.
TEST(ConstCharAppearance, ListLengths) {
    const unsigned slot1[10] = {24, 27, 24, 28, 30, 30, 7, 7, 16, 16};
    const unsigned slot2[2][10] = {{26, 27, 28, 27, 25, 27, 8, 9, 11, 12}, {29, 29, 26, 32, 29, 28, 10, 10, 13, 11}};
    const unsigned slot7[10] = {22, 21, 20, 20, 18, 22, 6, 7, 8, 8};
    for (unsigned p = 1; p <= 10; ++p) {
        EXPECT_EQ(ConstCharSlot1Count(p), slot1[p - 1]) << p;
        EXPECT_EQ(ConstCharSlot2Count(p, 0), slot2[0][p - 1]) << p;
        EXPECT_EQ(ConstCharSlot2Count(p, 1), slot2[1][p - 1]) << p;
        EXPECT_EQ(ConstCharSlot7Count(p), slot7[p - 1]) << p;
    }
    // Bad arguments must give an empty list: profession 0 has no choices, and sex 2 is out of
    // range.
    EXPECT_EQ(ConstCharSlot1Count(0), 0u);
    EXPECT_EQ(ConstCharSlot2Count(1, 2), 0u);
}

TEST(ConstCharAppearance, Limits) {
    EXPECT_EQ(ConstCharGetAppearanceLimit(0, 0, 1, 1), 16u);
    EXPECT_EQ(ConstCharGetAppearanceLimit(0, 1, 6, 1), 8u);
    EXPECT_EQ(ConstCharGetAppearanceLimit(2, 2, 9, 1), 13u);
    EXPECT_EQ(ConstCharGetAppearanceLimit(7, 1, 8, 0), 7u);
    // The slots between 2 and 7 are valid arguments but have no choices, whatever the set,
    // profession or sex.
    for (unsigned set = 0; set < 3; ++set)
        for (unsigned p = 1; p <= 10; ++p)
            for (unsigned sex = 0; sex < 2; ++sex)
                for (unsigned slot = 3; slot <= 6; ++slot)
                    EXPECT_EQ(ConstCharGetAppearanceLimit(slot, set, p, sex), 0u);
}

// The cases sit on the seams between runs. In slot 1 of profession 2, flat 7 is the first choice
// after the seven of set 0, and 11 follows the four of set 1. In slot 2 of profession 1, flats 18
// and 19 step from index 0 to 2 of set 2, since index 1 is a duplicate.
TEST(ConstCharAppearance, FromFlatCases) {
    const struct {
        unsigned slot, flat, profession, sex, index, set;
    } cases[] = {
        {1, 7, 2, 0, 0, 1}, {1, 11, 2, 0, 0, 2}, {1, 3, 2, 0, 3, 0}, {2, 18, 1, 0, 0, 2}, {2, 19, 1, 0, 2, 2},
        {1, 40, 2, 0, 0, 0},                      // 32 and above read as 0
        {1, 20, 7, 0, 20, 1}, {7, 31, 10, 0, 31, 2},  // professions 7 to 10 in their one set
        {7, 17, 5, 0, 6, 2}, {2, 9, 7, 1, 9, 1},
    };
    for (const auto& c : cases) {
        // 99 appears in no expected result, so an output left unwritten fails the comparison.
        unsigned index = 99, set = 99;
        if (c.slot == 1)
            ConstCharSlot1FromFlat(c.flat, c.profession, &index, &set);
        else if (c.slot == 2)
            ConstCharSlot2FromFlat(c.flat, c.profession, c.sex, &index, &set);
        else
            ConstCharSlot7FromFlat(c.flat, c.profession, &index, &set);
        EXPECT_EQ(index, c.index) << c.slot << " " << c.flat << " " << c.profession;
        EXPECT_EQ(set, c.set) << c.slot << " " << c.flat << " " << c.profession;
    }
    // Beyond the list the index comes back and the set is left alone.
    unsigned index = 0, set = 77;
    // This list has 26 choices. 30 is past its end but still below 32, so it isn't turned into 0.
    ConstCharSlot2FromFlat(30, 1, 0, &index, &set);
    EXPECT_EQ(index, 30u);
    EXPECT_EQ(set, 77u);
}

// Mixes choices found in the list, duplicates answered with their twin, and cases where the index
// passes straight through. Slot 1 of profession 2 puts stored (1, 6) at 7 + 2 = 9, because set 1
// contributes only indexes 0 and 1 before it.
TEST(ConstCharAppearance, ToFlatCases) {
    EXPECT_EQ(ConstCharSlot2ToFlat(1, 2, 1, 0), 0u);
    EXPECT_EQ(ConstCharSlot1ToFlat(7, 1, 1), 7u);
    EXPECT_EQ(ConstCharSlot1ToFlat(3, 1, 1), 6u);
    EXPECT_EQ(ConstCharSlot1ToFlat(6, 1, 2), 9u);
    EXPECT_EQ(ConstCharSlot1ToFlat(3, 1, 2), 0u);
    EXPECT_EQ(ConstCharSlot1ToFlat(10, 1, 4), 9u);
    EXPECT_EQ(ConstCharSlot1ToFlat(5, 2, 2), 7u + 4u + 5u);
    EXPECT_EQ(ConstCharSlot2ToFlat(6, 1, 3, 1), 4u);
    EXPECT_EQ(ConstCharSlot2ToFlat(0, 2, 3, 0), 0u);
    EXPECT_EQ(ConstCharSlot7ToFlat(5, 1, 4), 0u);
    EXPECT_EQ(ConstCharSlot7ToFlat(7, 2, 5), 6u);
    EXPECT_EQ(ConstCharSlot7ToFlat(5, 2, 9), 5u);
    EXPECT_EQ(ConstCharSlot1ToFlat(4, 0, 6), 4u);
}

// Checks only the direction from flat to stored and back. The reverse can't hold for duplicates,
// as two stored choices share one flat index. Slots 1 and 7 stay outside the sex loop because
// their functions take no sex.
TEST(ConstCharAppearance, EveryFlatChoiceRoundTrips) {
    for (unsigned p = 1; p <= 10; ++p) {
        for (unsigned sex = 0; sex < 2; ++sex) {
            for (unsigned flat = 0; flat < ConstCharSlot2Count(p, sex); ++flat) {
                unsigned index, set = 0;
                ConstCharSlot2FromFlat(flat, p, sex, &index, &set);
                EXPECT_LT(index, ConstCharGetAppearanceLimit(2, set, p, sex));
                EXPECT_EQ(ConstCharSlot2ToFlat(index, set, p, sex), flat) << p << " " << sex;
            }
        }
        for (unsigned flat = 0; flat < ConstCharSlot1Count(p); ++flat) {
            unsigned index, set = 0;
            ConstCharSlot1FromFlat(flat, p, &index, &set);
            EXPECT_LT(index, ConstCharGetAppearanceLimit(1, set, p, 0));
            EXPECT_EQ(ConstCharSlot1ToFlat(index, set, p), flat) << p;
        }
        for (unsigned flat = 0; flat < ConstCharSlot7Count(p); ++flat) {
            unsigned index, set = 0;
            ConstCharSlot7FromFlat(flat, p, &index, &set);
            EXPECT_LT(index, ConstCharGetAppearanceLimit(7, set, p, 0));
            EXPECT_EQ(ConstCharSlot7ToFlat(index, set, p), flat) << p;
        }
    }
}

// Covers both sides of a week boundary, the return to the first entry after nine weeks, and the
// last of the six entries in the second rotation.
TEST(ConstCharWeekly, RotatesMondaysAtFifteen) {
    EXPECT_EQ(ConstCharGetWeeklyAAt(CONST_CHAR_WEEK_START_MINUTES), 12u);
    EXPECT_EQ(ConstCharGetWeeklyAAt(CONST_CHAR_WEEK_START_MINUTES + 10079), 12u);
    EXPECT_EQ(ConstCharGetWeeklyAAt(CONST_CHAR_WEEK_START_MINUTES + 10080), 130u);
    EXPECT_EQ(ConstCharGetWeeklyAAt(CONST_CHAR_WEEK_START_MINUTES + 9 * 10080), 12u);
    EXPECT_EQ(ConstCharGetWeeklyBAt(CONST_CHAR_WEEK_START_MINUTES + 5 * 10080), 30u);
}

// Fixes the bit layout of the packed word: slot 4 reaches the top two bits, slot 6 starts at bit
// 0, and slot 0 keeps five bits from bit 15, so 0xFF is cut to 31. Words for different slots can
// be joined with OR, and slot 6 still reading 0 shows that they don't spill into it.
TEST(CharData, AppearanceWord) {
    EXPECT_EQ(CharDataAppearanceSet(4, 3), 0xC0000000u);
    EXPECT_EQ(CharDataAppearanceSet(6, 1), 1u);
    EXPECT_EQ(CharDataAppearanceSet(0, 0xFF), 31u << 15);
    uint32_t word = CharDataAppearanceSet(2, 45) | CharDataAppearanceSet(7, 9) | CharDataAppearanceSet(5, 15);
    EXPECT_EQ(CharDataAppearanceGet(2, word), 45u);
    EXPECT_EQ(CharDataAppearanceGet(7, word), 9u);
    EXPECT_EQ(CharDataAppearanceGet(5, word), 15u);
    EXPECT_EQ(CharDataAppearanceGet(6, word), 0u);
    EXPECT_EQ(CharDataAppearanceSet(8, 1), 0u);
}

// A refund at rank 12 returns the 20 points that the step from 11 cost. -1 marks a rank that can't
// be raised, and a table index as large as 500 gives the same value as 20.
TEST(CharData, AttributePoints) {
    EXPECT_EQ(CharDataAttribCost(11), 20);
    EXPECT_EQ(CharDataAttribCost(12), -1);
    EXPECT_EQ(CharDataAttribRefund(0), 0);
    EXPECT_EQ(CharDataAttribRefund(12), 20);
    EXPECT_EQ(CharDataAttribCost(13), -1);
    EXPECT_EQ(CharDataGetTableValue(20), 1000u);
    EXPECT_EQ(CharDataGetTableValue(6), 125u);
    EXPECT_EQ(CharDataGetTableValue(500), 1000u);
}

// The thresholds checked here fit steps that start at 2000 and grow by 600: step 22 is 2000 + 21 *
// 600 = 14600, which is 182600 - 168000. The next step is 15000.
TEST(CharData, SkillPointsFromExperience) {
    EXPECT_EQ(CharDataExperienceGetSkillRequirement(22), 182600u);
    EXPECT_EQ(CharDataExperienceGetSkillRequirement(21), 168000u);
    EXPECT_EQ(CharDataExperienceGetSkillRequirement(1), 2000u);
    uint64_t current, next;
    EXPECT_EQ(CharDataExperienceGetSkillRange(182600, &current, &next), 22u);
    EXPECT_EQ(current, 182600u);
    EXPECT_EQ(next, 197600u);
    EXPECT_EQ(CharDataExperienceGetSkillRange(182599, &current, &next), 21u);
    EXPECT_EQ(CharDataExperienceGetSkillRange(0, &current, &next), 0u);
    EXPECT_EQ(next, 2000u);
    // With steps of 15000 after 182600, the largest 32-bit experience completes 286318 more, and
    // 22 + 286318 = 286340. The following threshold is 4294967600, which no longer fits 32 bits,
    // hence the 64-bit outputs.
    EXPECT_EQ(CharDataExperienceGetSkillRange(0xFFFFFFFFu, &current, &next), 286340u);
    EXPECT_GT(next, 0xFFFFFFFFull);
    // Every experience lies in [requirement(b), requirement(b + 1)).
    for (uint32_t xp = 0; xp < 400000; xp += 97) {
        uint32_t b = CharDataExperienceGetSkillRange(xp, &current, &next);
        ASSERT_LE(current, xp) << xp;
        ASSERT_GT(next, xp) << xp;
        ASSERT_EQ(current, CharDataExperienceGetSkillRequirement(b));
    }
    // The exact thresholds around each step of the quadratic part.
    for (uint32_t n = 1; n <= 22; ++n) {
        uint32_t req = uint32_t(CharDataExperienceGetSkillRequirement(n));
        EXPECT_EQ(CharDataExperienceGetSkillRange(req, &current, &next), n);
        EXPECT_EQ(CharDataExperienceGetSkillRange(req - 1, &current, &next), n - 1);
    }
}

// Ticks count milliseconds and regen is per second. From tick 1000 to 4000 a regen of -5 takes 15
// from a value of 10, which would leave -5, but the drain stops at 0.
TEST(CharPool, DrainStopsAtZero) {
    CharPool pool;
    EXPECT_EQ(pool.value, 1.0f);
    pool.max = 100;
    CharPoolSetValue(&pool, 1000, 10);
    CharPoolSetRegen(&pool, 1000, -5);
    EXPECT_FLOAT_EQ(CharPoolGet(pool, 4000), 0.0f);
    CharPoolUpdate(&pool, 4000);
    EXPECT_FLOAT_EQ(pool.value, 0.0f);
    // A negative value is not pushed further down.
    pool.value = -5;
    CharPoolUpdate(&pool, 6000);
    EXPECT_FLOAT_EQ(pool.value, -5.0f);
    // Regeneration stops at the max; the tick difference wraps.
    CharPool up;
    up.max = 50;
    up.value = 40;
    up.regen = 2;
    // From 0xFFFFFF00 to 0x100 the unsigned difference is 0x200, or 512 ms, adding 1.024 to 40.
    // Without wrapping arithmetic the elapsed time would come out negative or huge.
    up.lastTick = 0xFFFFFF00u;
    EXPECT_FLOAT_EQ(CharPoolGet(up, 0x100), 40.0f + 2.0f * 0x200 * 0.001f);
    EXPECT_FLOAT_EQ(CharPoolGet(up, 0x100 + 100000), 50.0f);
}

// With the last argument true, the value moves by the same amount as the max: 80 becomes 130 when
// the max goes from 100 to 150. A shrinking max can push it below zero, 20 - 50 = -30. The result
// is 0 when the max stays the same.
TEST(CharPool, MaxChanges) {
    CharPool pool;
    pool.max = 100;
    pool.value = 80;
    EXPECT_EQ(CharPoolSetMax(&pool, 0, 100, true), 0u);
    EXPECT_EQ(CharPoolSetMax(&pool, 0, 150, true), 1u);
    EXPECT_FLOAT_EQ(pool.value, 130.0f);
    pool = CharPool{};
    pool.max = 100;
    pool.value = 80;
    CharPoolSetMax(&pool, 0, 50, true);
    EXPECT_FLOAT_EQ(pool.value, 30.0f);
    pool.max = 100;
    pool.value = 20;
    CharPoolSetMax(&pool, 0, 50, true);
    EXPECT_FLOAT_EQ(pool.value, -30.0f);
    pool.max = 100;
    pool.value = 80;
    // With false the value stays at 80, above the new max of 50, until the next update caps it.
    CharPoolSetMax(&pool, 0, 50, false);
    EXPECT_FLOAT_EQ(pool.value, 80.0f);
    CharPoolUpdate(&pool, 10);
    EXPECT_FLOAT_EQ(pool.value, 50.0f);
    EXPECT_EQ(CharPoolSetMax(&pool, 0, 0, false), 0u);
}

// The third argument acts as the base and the fourth as the change. With true, a loss stops at
// zero, and a base already negative stays at -10; with false, 10 - 30 gives -20. A gain is capped
// at the max in the case shown.
TEST(CharPool, SetAndFraction) {
    CharPool pool;
    pool.max = 100;
    EXPECT_FLOAT_EQ(CharPoolSet(&pool, 5, 10, 200, false), 100.0f);
    EXPECT_FLOAT_EQ(CharPoolSet(&pool, 5, 10, -30, true), 0.0f);
    EXPECT_FLOAT_EQ(CharPoolSet(&pool, 5, -10, -30, true), -10.0f);
    EXPECT_FLOAT_EQ(CharPoolSet(&pool, 5, 10, -30, false), -20.0f);
    EXPECT_TRUE(CharPoolSetFraction(&pool, 7, 0.25f));
    EXPECT_FLOAT_EQ(pool.value, 25.0f);
    // A fraction above 1 is refused as a whole: the tick stays at 7 from the call before, not 8.
    EXPECT_FALSE(CharPoolSetFraction(&pool, 8, 1.5f));
    EXPECT_EQ(pool.lastTick, 7u);
    EXPECT_EQ(CharPoolSetRegen(&pool, 9, 0.0f), 0u);
}

}  // namespace
