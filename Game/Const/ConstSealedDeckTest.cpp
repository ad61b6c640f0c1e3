// Sealed decks: the generator against the standard library's minimal
// standard engine, deck shapes, determinism and membership.
#include "Game/Const/ConstSealedDeck.h"

#include "Base/Rtl/Rand.h"
#include "Game/Const/ConstSkill.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

namespace {

std::vector<uint32_t> Build(uint32_t seed, unsigned size, unsigned profession, bool noElite) {
    TArray<uint32_t> deck;
    EXPECT_TRUE(ConstSealedDeckBuild(&deck, seed, size, profession, noElite));
    return std::vector<uint32_t>(deck.Ptr(), deck.Ptr() + deck.Count());
}

bool InList(const uint32_t* list, unsigned count, uint32_t skill) {
    for (unsigned i = 0; i < count; ++i)
        if (list[i] == skill)
            return true;
    return false;
}

TEST(ConstSealedDeck, GeneratorIsMinimalStandard) {
    // Each step is the minimal standard step from the previous value, except
    // that the generator's wrap correction adds 2^31 where the exact step
    // adds 2^31 - 1: such a step comes out one higher.
    unsigned agreed = 0, corrected = 0;
    for (uint32_t seed : {1u, 42u, 123459876u, 0x7FFFFFFEu, 987654321u}) {
        RandPm pm;
        RandPmSeed(&pm, seed);
        std::minstd_rand whole(seed);
        bool together = true;
        uint32_t previous = seed;
        for (int i = 0; i < 2000; ++i) {
            uint32_t ours = RandPmNext(&pm);
            std::minstd_rand step(previous);
            uint32_t exact = uint32_t(step());
            ASSERT_TRUE(ours == exact || ours == exact + 1) << seed << " step " << i;
            agreed += ours == exact;
            corrected += ours != exact;
            // Until the first corrected step the whole sequences agree.
            together = together && ours == exact;
            if (together) {
                ASSERT_EQ(ours, whole());
            }
            previous = ours;
        }
    }
    EXPECT_GT(agreed, corrected);
    // Seed 0 stands for 123459876, where the standard engine would use 1.
    RandPm zero, fixed;
    RandPmSeed(&zero, 0);
    RandPmSeed(&fixed, RAND_PM_DEFAULT_SEED);
    EXPECT_EQ(RandPmNext(&zero), RandPmNext(&fixed));
}

TEST(ConstSealedDeck, SeedZero) {
    EXPECT_TRUE(Build(0, 20, 11, false).empty());
    EXPECT_TRUE(ConstSealedDeckHasSkill(1234, 0, 3, false));
    EXPECT_TRUE(ConstSealedDeckHasSkill(1234, 0, 3, true));
}

TEST(ConstSealedDeck, DeckShapes) {
    // Profession 3: no fixed skill, 16 normal and 4 elite.
    std::vector<uint32_t> deck = Build(77, 20, 3, false);
    ASSERT_EQ(deck.size(), 20u);
    const ConstSealedPool* pool3 = ConstSealedDeckGetPool(3);
    for (unsigned i = 0; i < 16; ++i)
        EXPECT_TRUE(InList(pool3->main, pool3->mainCount, deck[i]));
    for (unsigned i = 16; i < 20; ++i) {
        EXPECT_TRUE(InList(pool3->elite, pool3->eliteCount, deck[i]));
        EXPECT_TRUE(ConstSkillGetData(deck[i])->flags & SKILLFLAG_ELITE);
    }
    EXPECT_EQ(std::set<uint32_t>(deck.begin(), deck.end()).size(), deck.size());
    // Profession 2: its two fixed skills, then 17 drawn, then 4 elite.
    deck = Build(77, 20, 2, false);
    ASSERT_EQ(deck.size(), 23u);
    EXPECT_EQ(deck[0], 446u);
    EXPECT_EQ(deck[1], 3068u);
    // Profession 7: one skill from each extra pool first.
    const ConstSealedPool* pool7 = ConstSealedDeckGetPool(7);
    EXPECT_EQ(pool7->main[0], 1018u);
    EXPECT_EQ(pool7->main[4], 949u);
    deck = Build(5, 20, 7, true);
    ASSERT_EQ(deck.size(), 17u);
    EXPECT_EQ(deck[0], 814u);
    EXPECT_TRUE(InList(pool7->extra1, pool7->extra1Count, deck[1]));
    EXPECT_TRUE(InList(pool7->extra2, pool7->extra2Count, deck[2]));
    // Other sizes: a quarter elite.
    deck = Build(5, 8, 5, false);
    EXPECT_EQ(deck.size(), 8u);
    // Profession 0: the common skills only.
    EXPECT_EQ(Build(5, 20, 0, false), (std::vector<uint32_t>{0, 2}));
}

TEST(ConstSealedDeck, AllProfessionsInOrder) {
    std::vector<uint32_t> all = Build(31337, 20, 11, true);
    std::vector<uint32_t> expected;
    for (unsigned p : {7u, 5u, 4u, 6u, 3u, 1u, 2u, 10u, 8u, 9u}) {
        std::vector<uint32_t> one = Build(31337, 20, p, true);
        expected.insert(expected.end(), one.begin(), one.end());
    }
    expected.push_back(0);
    expected.push_back(2);
    EXPECT_EQ(all, expected);
    // 17+19+16+20+20+20+17+16+17+17 normal skills and the two common ones.
    EXPECT_EQ(all.size(), 179u + 2u);
}

TEST(ConstSealedDeck, DeterministicAndSeedDependent) {
    EXPECT_EQ(Build(99, 20, 11, false), Build(99, 20, 11, false));
    EXPECT_NE(Build(99, 20, 6, false), Build(100, 20, 6, false));
}

TEST(ConstSealedDeck, MembershipMatchesTheBuiltDeck) {
    for (uint32_t seed : {1u, 555u, 0xBEEFu}) {
        for (unsigned p = 1; p <= 10; ++p) {
            std::vector<uint32_t> normal = Build(seed, 20, p, true);
            std::vector<uint32_t> full = Build(seed, 20, p, false);
            std::set<uint32_t> normalSet(normal.begin(), normal.end());
            std::set<uint32_t> eliteSet(full.begin() + normal.size(), full.end());
            const ConstSealedPool* pool = ConstSealedDeckGetPool(p);
            for (unsigned i = 0; i < pool->mainCount; ++i)
                EXPECT_EQ(ConstSealedDeckHasSkill(pool->main[i], seed, p, false), normalSet.count(pool->main[i]) == 1);
            for (unsigned i = 0; i < pool->eliteCount; ++i)
                EXPECT_EQ(ConstSealedDeckHasSkill(pool->elite[i], seed, p, true), eliteSet.count(pool->elite[i]) == 1);
            for (uint32_t skill : normal)
                EXPECT_TRUE(ConstSealedDeckHasSkill(skill, seed, p, false)) << skill;
            EXPECT_FALSE(ConstSealedDeckHasSkill(SKILL_NONE, seed, p, false));
        }
    }
    EXPECT_TRUE(ConstSealedDeckHasSkill(2, 9, 0, false));
    EXPECT_FALSE(ConstSealedDeckHasSkill(1, 9, 0, false));
}

}  // namespace
