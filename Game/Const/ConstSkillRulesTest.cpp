// A skill's value at an attribute level, the bar-conflict mask and the
// attribute enumeration by profession.
#include "Game/Const/ConstSkill.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the scaling, skill-bar and attribute rules against the real tables, not made-up records.
// Scaling runs through a list of fixed cases. The bar tests pick skills by flag, mostly through
// BarFixture, lay out eight slots and compare the returned mask, so they depend on the table
// holding enough skills of each sort. The enumeration tests reuse one cursor for a profession
// until ATTRIB_NONE comes back.
TEST(ConstSkillScale, RoundsAndFloorsAtZero) {
    const struct {
        uint32_t level, value0, value15, expected;
    } cases[] = {
        {3, 10, 25, 13},                     // 10 + 45 / 15
        {15, 5, uint32_t(-40), 0},           // -40 becomes 0
        {0, 7, 99, 7},
        {15, 7, 99, 99},
        {1, 0, 22, 1},                       // 22 / 15 = 1.47
        {1, 0, 23, 2},                       // 1.53
        {5, 0, 3, 1},                        // exactly 1.0
        {1, 0, 30, 2},
        {7, 0, 15, 7},
        {1, 10, uint32_t(-35), 7},           // 10 - 45 / 15 = 7
        {3, 10, uint32_t(-5), 7},            // -45 / 15 = -3
        {1, 10, uint32_t(-12), 9},           // -22 / 15 = -1.47 rounds to -1
        {1, 0, uint32_t(-45 / 2), 0},        // negative result
        {9, 0, 5, 3},                        // 45 / 15 = 3
        {3, 0, 5, 1},                        // 15 / 15
        {4, 0, 30, 8},
        {13, 12, 60, 54},                    // 12 + 624 / 15 = 12 + 41.6
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConstSkillScaleValue(c.level, c.value0, c.value15), c.expected)
            << c.level << " " << int32_t(c.value0) << " " << int32_t(c.value15);
    // (value15 - value0) * level is an integer, so a quotient by 15 is never
    // exactly a half; rounding to nearest is what the cases above check.
}

struct BarFixture {
    // Takes ids from 1 upward that have all bits of flag and none of without; a flag of 0 matches
    // any skill, so plain skills are chosen by without alone. Titles 5 and 6 are left out because
    // the title rule could mark a slot whatever the flags say. The result is shorter than count if
    // the table runs out.
    std::vector<uint32_t> byFlag(uint32_t flag, uint32_t without, unsigned count) const {
        std::vector<uint32_t> found;
        for (uint32_t id = 1; id < SKILLS && found.size() < count; ++id) {
            const ConstSkillData* s = ConstSkillGetData(id);
            if ((s->flags & flag) == flag && !(s->flags & without) && s->title != 5 && s->title != 6)
                found.push_back(id);
        }
        return found;
    }
};

TEST(ConstSkillBar, SameSkill) {
    BarFixture f;
    // With these three flags and both titles ruled out, only the same-skill test can mark a slot.
    std::vector<uint32_t> plain = f.byFlag(0, SKILLFLAG_REPEATABLE | SKILLFLAG_ELITE | SKILLFLAG_LIMITED_THREE, 8);
    uint32_t repeatable = f.byFlag(SKILLFLAG_REPEATABLE, SKILLFLAG_ELITE | SKILLFLAG_LIMITED_THREE, 1)[0];
    uint32_t bar[8];
    for (unsigned i = 0; i < 8; ++i)
        bar[i] = plain[i];
    // The same skill is marked, even in the slot being replaced.
    EXPECT_EQ(ConstSkillGetBarConflicts(plain[0], 0, bar), 1u);
    // plain[6] already stands in slot 6, so putting it into slot 2 would give two copies, and the
    // old one is marked.
    EXPECT_EQ(ConstSkillGetBarConflicts(plain[6], 2, bar), 1u << 6);
    // A skill that may stand twice is not.
    bar[4] = repeatable;
    EXPECT_EQ(ConstSkillGetBarConflicts(repeatable, 2, bar), 0u);
    // Unknown ids in the bar are skipped.
    bar[1] = SKILLS + 5;
    // The walk goes from slot 7 down and meets the unknown id in slot 1 before slot 0, so the bit
    // for slot 0 shows that such an id does not end the walk.
    EXPECT_EQ(ConstSkillGetBarConflicts(plain[0], 3, bar), 1u);
}

TEST(ConstSkillBar, OneElitePerBar) {
    BarFixture f;
    std::vector<uint32_t> elites = f.byFlag(SKILLFLAG_ELITE, SKILLFLAG_REPEATABLE | SKILLFLAG_LIMITED_THREE, 2);
    std::vector<uint32_t> plain = f.byFlag(0, SKILLFLAG_ELITE | SKILLFLAG_LIMITED_THREE, 8);
    uint32_t bar[8];
    for (unsigned i = 0; i < 8; ++i)
        bar[i] = plain[i];
    bar[5] = elites[0];
    EXPECT_EQ(ConstSkillGetBarConflicts(elites[1], 2, bar), 1u << 5);
    // Replacing the elite itself is no conflict.
    EXPECT_EQ(ConstSkillGetBarConflicts(elites[1], 5, bar), 0u);
    // bar[0] is plain[0], so the skill tried is plain[1], which may also mark its own slot 1. The
    // mask keeps only bit 5, to ask whether a plain skill conflicts with the elite.
    EXPECT_EQ(ConstSkillGetBarConflicts(plain[0] == bar[0] ? plain[1] : plain[0], 0, bar) & (1u << 5), 0u);
}

TEST(ConstSkillBar, ThreeLimitedSkills) {
    BarFixture f;
    // Five are taken so that limited[4], the one tried, is not on the bar itself; otherwise the
    // same-skill test would mark its slot before the count is reached.
    std::vector<uint32_t> limited = f.byFlag(SKILLFLAG_LIMITED_THREE, SKILLFLAG_ELITE | SKILLFLAG_REPEATABLE, 5);
    std::vector<uint32_t> plain = f.byFlag(0, SKILLFLAG_ELITE | SKILLFLAG_LIMITED_THREE | SKILLFLAG_REPEATABLE, 8);
    ASSERT_EQ(limited.size(), 5u);
    uint32_t bar[8];
    for (unsigned i = 0; i < 8; ++i)
        bar[i] = plain[i];
    bar[7] = limited[0];
    bar[4] = limited[1];
    // Two others: adding a third is allowed.
    EXPECT_EQ(ConstSkillGetBarConflicts(limited[4], 0, bar), 0u);
    bar[1] = limited[2];
    // Three others, counted from slot 7 down: the third found (slot 1) is marked.
    EXPECT_EQ(ConstSkillGetBarConflicts(limited[4], 0, bar), 1u << 1);
    // The slot being replaced does not count.
    EXPECT_EQ(ConstSkillGetBarConflicts(limited[4], 4, bar), 0u);
}

TEST(ConstSkillBar, ExclusiveTitles) {
    // SKILLS means not found yet. Only the first skill of each title is kept, and the ASSERT_LT
    // checks end the test if either is missing.
    uint32_t title5 = SKILLS, title6 = SKILLS;
    for (uint32_t id = 1; id < SKILLS; ++id) {
        const ConstSkillData* s = ConstSkillGetData(id);
        if (s->flags & (SKILLFLAG_ELITE | SKILLFLAG_LIMITED_THREE))
            continue;
        if (s->title == 5 && title5 == SKILLS)
            title5 = id;
        if (s->title == 6 && title6 == SKILLS)
            title6 = id;
    }
    ASSERT_LT(title5, SKILLS);
    ASSERT_LT(title6, SKILLS);
    BarFixture f;
    std::vector<uint32_t> plain = f.byFlag(0, SKILLFLAG_ELITE | SKILLFLAG_LIMITED_THREE, 8);
    uint32_t bar[8];
    for (unsigned i = 0; i < 8; ++i)
        bar[i] = plain[i];
    bar[3] = title6;
    EXPECT_EQ(ConstSkillGetBarConflicts(title5, 3, bar), 1u << 3);  // even the replaced slot
    EXPECT_EQ(ConstSkillGetBarConflicts(title5, 0, bar), 1u << 3);
}

TEST(ConstAttribEnum, ProfessionElevenThenEnd) {
    unsigned cursor = 0;
    std::vector<uint32_t> got;
    for (;;) {
        uint32_t a = ConstAttribEnumProfession(11, &cursor);
        if (a == ATTRIB_NONE)
            break;
        got.push_back(a);
    }
    EXPECT_EQ(got, (std::vector<uint32_t>{26, 27, 28, 45, 46, 47, 48, 49, 50}));
    // The nine attributes of profession 11 fill positions 42 to 50, so the cursor rests at 51 and
    // the range test answers each further call without starting again.
    EXPECT_EQ(ConstAttribEnumProfession(11, &cursor), ATTRIB_NONE);
    EXPECT_EQ(ConstAttribEnumProfession(11, &cursor), ATTRIB_NONE);
}

TEST(ConstAttribEnum, EveryProfession) {
    const std::vector<uint32_t> expected[11] = {
        {},
        {17, 18, 19, 20, 21},
        {22, 23, 24, 25},
        {13, 14, 15, 16},
        {4, 5, 6, 7},
        {0, 1, 2, 3},
        {8, 9, 10, 11, 12},
        {29, 30, 31, 35},
        {32, 33, 34, 36},
        {37, 38, 39, 40},
        {41, 42, 43, 44},
    };
    // Profession 0 has no attributes: its search stops at position 0, which belongs to profession
    // 1. Ids within a profession may have gaps, as 31 and 35 do in profession 7, but still come
    // out in ascending order.
    for (uint32_t p = 0; p < 11; ++p) {
        unsigned cursor = 0;
        std::vector<uint32_t> got;
        for (uint32_t a; (a = ConstAttribEnumProfession(p, &cursor)) != ATTRIB_NONE;)
            got.push_back(a);
        EXPECT_EQ(got, expected[p]) << p;
    }
}

}  // namespace
