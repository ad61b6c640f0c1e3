/*
 * Checks the generator's range, its repeatability and the stored ranges built on it. The generator
 * state is shared by the whole process, so each test that draws seeds it first and does not depend
 * on test order.
 */
#include "Engine/Gr/Effect/GrRand.h"

#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(GrRand, StaysInFifteenBitsAndCoversTheRange) {
    GrRandSeed(7);
    uint32_t lo = GR_RAND_MAX, hi = 0;
    std::set<uint32_t> seen;
    // About six draws per possible value, enough to expect both ends; the fixed seed makes the
    // outcome repeatable.
    for (int i = 0; i < 200000; ++i) {
        uint32_t r = GrRand();
        ASSERT_LE(r, GR_RAND_MAX);
        lo = std::min(lo, r);
        hi = std::max(hi, r);
        seen.insert(r);
    }
    EXPECT_EQ(lo, 0u);
    EXPECT_EQ(hi, GR_RAND_MAX);
    EXPECT_GT(seen.size(), 32000u);
}

TEST(GrRand, OneSeedGivesOneSequence) {
    auto run = [](uint32_t seed) {
        GrRandSeed(seed);
        std::vector<uint32_t> v;
        for (int i = 0; i < 64; ++i)
            v.push_back(GrRand());
        return v;
    };
    EXPECT_EQ(run(12345), run(12345));
    EXPECT_NE(run(12345), run(12346));
    // The classic 15-bit sequence of this generator from seed 1.
    GrRandSeed(1);
    // By hand: 1 * 214013 + 2531011 = 2745024, and shifted right by 16 that is 41.
    EXPECT_EQ(GrRand(), 41u);
    EXPECT_EQ(GrRand(), 18467u);
    EXPECT_EQ(GrRand(), 6334u);
}

TEST(GrRand, RangesDrawBetweenTheirEnds) {
    GrRandSeed(3);
    GrStoredRange r = GrRangeStore({2.0f, 5.0f});
    EXPECT_EQ(r.min, 2.0f);
    EXPECT_EQ(r.span, 3.0f);
    for (int i = 0; i < 1000; ++i) {
        float v = GrRangeDraw(r);
        EXPECT_GE(v, 2.0f);
        EXPECT_LE(v, 5.0f);
    }
    // Equal ends store span 0, so the draw returns min exactly.
    EXPECT_EQ(GrRangeDraw(GrRangeStore({4.0f, 4.0f})), 4.0f);
    EXPECT_TRUE(GrRangeIsZero(GrRangeStore({0.0f, 0.0f})));
}

TEST(GrRand, InvertedRangeFromDataIsClampedNotFatal) {
    GrStoredRange r = GrRangeStore({3.0f, 1.0f});
    EXPECT_EQ(r.min, 3.0f);
    EXPECT_EQ(r.span, 0.0f);
}

}  // namespace
