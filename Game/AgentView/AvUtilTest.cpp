#include "Game/AgentView/AvUtil.h"

#include <gtest/gtest.h>

#include <cmath>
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
