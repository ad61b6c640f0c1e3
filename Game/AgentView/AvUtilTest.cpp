#include "Game/AgentView/AvUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

TEST(AvUtil, WrapAngleStepsOnce) {
    const struct {
        float in, out;
    } kCases[] = {{4.0f, -2.2831855f}, {10.0f, 3.7168145f}, {-4.0f, 2.2831855f}, {1.0f, 1.0f}, {3.1415927f, 3.1415927f}};
    for (const auto& c : kCases) {
        float a = c.in;
        AvWrapAngle(&a);
        EXPECT_NEAR(a, c.out, 1e-6f) << c.in;
    }
}

TEST(AvUtil, SequencePickInGroup) {
    EXPECT_EQ(AvSeqPickInRange(0, 5, 1), -1);
    EXPECT_EQ(AvSeqPickInRange(1, 5, 7), 5);
    EXPECT_EQ(AvSeqPickInRange(2, 5, 3), 5);
    EXPECT_EQ(AvSeqPickInRange(2, 5, 2), 6);
    for (int i = 0; i < 20; ++i) {
        const int32_t any = AvSeqPickInRange(3, 10, 0);
        EXPECT_TRUE(any >= 10 && any <= 12);
    }
    EXPECT_EQ(AvSeqGetLength(nullptr, -1), 1.0f);
    EXPECT_TRUE(std::isinf(AvSeqGetEventTime(nullptr, -1, 3)));
}

TEST(AvUtil, SequenceFallbacks) {
    const struct {
        uint32_t id, attempt, expected;
    } kCases[] = {
        {0x3712868a, 0, 0x3712868a}, {0x3712868a, 1, 0x33e46f23}, {0x3712868a, 2, AV_SEQ_NONE},
        {0x34d2901f, 2, 0x3712868a}, {0x365be353, 2, 0x337428c9}, {0x12345678, 1, AV_SEQ_NONE},
        {0x33e47bf0, 1, AV_SEQ_NONE}, {0x3712868a, 3, AV_SEQ_NONE},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(AvSeqFallback(c.id, c.attempt), c.expected) << std::hex << c.id << " " << c.attempt;
}

TEST(AvUtil, LetterVariants) {
    const uint32_t (*v)[2] = AvSeqVariants();
    EXPECT_EQ(v[0][0], 0x80318B58u);
    EXPECT_EQ(v[0][1], 0x9F04883Fu);
    std::set<uint32_t> ids;
    for (uint32_t i = 0; i < AV_SEQ_VARIANTS; ++i) {
        EXPECT_EQ(v[i][1], 0x9F04883Fu);
        ids.insert(v[i][0]);
    }
    EXPECT_EQ(ids.size(), size_t(AV_SEQ_VARIANTS));
    // Letter values: 23 of them, 0 to 22.
    const struct {
        char letter;
        uint32_t value;
    } kLetters[] = {{'a', 0}, {'b', 1}, {'h', 7}, {'w', 20}, {'s', 17}, {'u', 19},
                    {'t', 18}, {'p', 14}, {'d', 3}, {'k', 9}, {'v', 15}, {'z', 21}};
    for (const auto& c : kLetters)
        EXPECT_EQ(AvSeqLetterValue(c.letter), c.value) << c.letter;
}

TEST(AvUtil, HitCylinderCases) {
    // The cylinder stands at the origin, radius 10, from z -50 (head) to 0.
    const MathVec2 centre = {0, 0};
    const struct {
        MathVec3 origin, dir;
        float limit;
        bool hit;
        float dist;
    } kCases[] = {
        {{-100, 0, -20}, {1, 0, 0}, 1000, true, 90},     // through the middle
        {{-100, 0, -20}, {1, 0, 0}, 80, false, 0},       // limit before the entry
        {{-100, 0, 10}, {1, 0, 0}, 1000, false, 0},      // wholly below the feet (z above 0)
        {{-100, 0, -60}, {1, 0, 0}, 1000, false, 0},     // wholly over the head
        {{-100, 30, -20}, {1, 0, 0}, 1000, false, 0},    // beside it
        {{3, 4, -500}, {0, 0, 1}, 1000, true, 450},      // straight down into the top
        {{30, 0, -500}, {0, 0, 1}, 1000, false, 0},      // straight down beside it
        {{3, 4, -500}, {0, 0, 1}, 400, false, 0},        // straight down, too short
    };
    for (const auto& c : kCases) {
        float d = c.limit;
        EXPECT_EQ(AvHitCylinder(centre, 10, -50, 0, c.origin, c.dir, &d), c.hit)
            << c.origin.x << " " << c.origin.y << " " << c.origin.z;
        if (c.hit) {
            EXPECT_NEAR(d, c.dist, 1e-3f);
        }
    }
}

TEST(AvUtil, PickSurelyMissesOnlyWhatNoCylinderTestHits) {
    // Rays aimed to pass the axis at distances about the hit radius and the
    // widened hover radius, where a careless margin would first go wrong;
    // every ray the cheap test refuses must miss both precise tests.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0, 1);
    uint32_t refused = 0, hitsKept = 0;
    for (int i = 0; i < 200000; ++i) {
        const MathVec2 centre = {(unit(rng) - 0.5f) * 8000, (unit(rng) - 0.5f) * 8000};
        const float radius = unit(rng) * 40;
        const float hitRadius = radius * (1 + unit(rng) * 0.5f);
        const float height = 10 + unit(rng) * 100;
        const float maxDist = unit(rng) * 5000;
        const float slack = unit(rng) < 0.5f ? 0.025f : 0.0f;
        const float grow = maxDist * slack;
        // A direction, never vertical, and an origin beside the centre at a
        // chosen distance from the ray's line.
        const float yaw = unit(rng) * 6.2831853f, pitch = (unit(rng) - 0.5f) * 3.1f;
        const MathVec3 dir = {std::cos(pitch) * std::cos(yaw), std::cos(pitch) * std::sin(yaw), std::sin(pitch)};
        // The hit circle's edge, or the hover test's (its measure grows as
        // the ray steepens).
        const float edge = unit(rng) < 0.5f ? hitRadius : (radius + grow) * std::cos(pitch);
        const float gap = edge * (0.98f + unit(rng) * 0.04f);
        const float back = unit(rng) * 5000;
        const MathVec3 origin = {centre.x - dir.x * back - std::sin(yaw) * gap,
                                 centre.y - dir.y * back + std::cos(yaw) * gap, -height * unit(rng) - dir.z * back};
        const float zLow = -height, zHigh = 0;
        float dist = 1e30f;
        const bool hit = AvHitCylinder(centre, hitRadius, zLow, zHigh, origin, dir, &dist);
        const bool near = AvRayNearCylinder(centre, radius, zLow, zHigh, origin, dir, maxDist, slack);
        if (AvPickSurelyMisses(centre, radius, hitRadius, grow, origin, dir)) {
            ++refused;
            ASSERT_FALSE(hit || near) << i;
        } else {
            hitsKept += hit || near;
        }
    }
    // Both sides of the boundary were met often.
    EXPECT_GT(refused, 20000u);
    EXPECT_GT(hitsKept, 20000u);
}

TEST(AvUtil, PickSurelyMissesLeavesEdgeCasesToThePreciseTests) {
    const MathVec3 o = {0, 1000, -20};
    const struct {
        MathVec2 centre;
        float radius, grow;
        MathVec3 dir;
    } kCases[] = {
        {{0, 0}, 10, 0, {0, 0, 1}},                       // vertical: no ground-plane line
        {{0, 0}, -10, 0, {1, 0, 0}},                      // a negative radius
        {{0, 0}, 10, -5, {1, 0, 0}},                      // a negative widening
        {{NAN, 0}, 10, 0, {1, 0, 0}},                     // a position out of range
        {{3e30f, 0}, 10, 0, {0.70710677f, 0.70710677f, 0}},  // a square out of range
    };
    for (const auto& c : kCases)
        EXPECT_FALSE(AvPickSurelyMisses(c.centre, c.radius, c.radius, c.grow, o, c.dir)) << c.radius;
    // The plain case: a ray 1000 beside a view of radius 10 is refused.
    EXPECT_TRUE(AvPickSurelyMisses({0, 0}, 10, 15, 125, o, {1, 0, 0}));
}
