#include "Game/Ui/Store/ConnStatus.h"

#include "Base/Os/OsSysInfo.h"

#include <gtest/gtest.h>

namespace {

struct FakeDownloads {
    static inline bool active = false;
    static inline uint32_t bytes = 0;
    static inline int begun = 0, ended = 0;
    static constexpr ConnStatusDownloads kSource = {
        [] { return active; }, [] { return bytes; }, [] { ++begun; }, [] { ++ended; }};
};

struct ConnStatusTest : ::testing::Test {
    void SetUp() override {
        FakeDownloads::active = false;
        FakeDownloads::bytes = 0;
        FakeDownloads::begun = FakeDownloads::ended = 0;
        ConnStatusSetDownloads(&FakeDownloads::kSource);
        ConnStatusSetEnabled(true);
    }
    void TearDown() override {
        ConnStatusSetEnabled(false);
        ConnStatusSetDownloads(nullptr);
    }
};

TEST_F(ConnStatusTest, LatencyLevels) {
    struct Case {
        uint32_t current, last, average, level;
    };
    const Case kCases[] = {{3, 249, 100, 0}, {3, 250, 100, 1}, {0, 749, 0, 1}, {0, 750, 900, 2},
                           {3, 0, 0, 3},     {1, 0, 0, 1},     {2, 0, 40, 0}};
    for (const Case& c : kCases)
        EXPECT_EQ(ConnStatusLevel(c.current, c.last, c.average), c.level) << c.last << " " << c.average;
}

TEST_F(ConnStatusTest, AmountLines) {
    struct Case {
        uint32_t bytes, textId, first, second;
        unsigned count;
    };
    const Case kCases[] = {{1024000, 47337, 1, 0, 2}, {1023999, 47336, 999, 0, 1}, {1536000, 47337, 1, 5, 2},
                           {2048, 47336, 2, 0, 1},    {0xFFFFFFFF, 47337, 4194, 3, 2}};
    for (const Case& c : kCases) {
        const ConnStatusAmount amount = ConnStatusAmountText(c.bytes);
        EXPECT_EQ(amount.textId, c.textId) << c.bytes;
        EXPECT_EQ(amount.count, c.count) << c.bytes;
        EXPECT_EQ(amount.numbers[0], c.first) << c.bytes;
        if (c.count == 2) {
            EXPECT_EQ(amount.numbers[1], c.second) << c.bytes;
        }
    }
}

TEST_F(ConnStatusTest, IconHoldsThreeSecondsAfterTheLastChange) {
    ConnStatusState state;
    EXPECT_FALSE(ConnStatusTick(&state, 0.1f).iconChanged) << "nothing downloading";
    FakeDownloads::active = true;
    FakeDownloads::bytes = 5000;
    const ConnStatusTickResult first = ConnStatusTick(&state, 0.1f);
    EXPECT_TRUE(first.iconChanged);
    EXPECT_TRUE(first.amountChanged);
    EXPECT_TRUE(state.iconShown);
    EXPECT_EQ(state.downloadBytes, 5000u);
    EXPECT_EQ(FakeDownloads::begun, 1);

    FakeDownloads::active = false;  // done; the amount stays
    float held = 0;
    while (state.iconShown && held < 10) {
        ConnStatusTick(&state, 0.25f);
        held += 0.25f;
    }
    EXPECT_FLOAT_EQ(held, 3.25f) << "shown while quiet for 3 s, hidden on the next tick";
    EXPECT_EQ(FakeDownloads::ended, 1);
    EXPECT_FALSE(ConnStatusTracking());
}

TEST_F(ConnStatusTest, SwitchingOffEndsTracking) {
    ConnStatusState state;
    FakeDownloads::active = true;
    ConnStatusTick(&state, 0.1f);
    ASSERT_TRUE(ConnStatusTracking());
    ConnStatusSetEnabled(false);
    EXPECT_EQ(FakeDownloads::ended, 1);
    EXPECT_TRUE(ConnStatusTick(&state, 0.1f).iconChanged);
    EXPECT_FALSE(state.iconShown);
    EXPECT_EQ(FakeDownloads::ended, 1);
}

TEST(ClockDisplay, ByPreferenceAndTimeFormat) {
    unsigned flags = 0;
    EXPECT_FALSE(ClockDisplayFlags(0, 5, &flags));
    EXPECT_FALSE(ClockDisplayFlags(3, 5, &flags));
    ASSERT_TRUE(ClockDisplayFlags(1, OsTimeFormatFlagsFromPattern("%H:%M:%S"), &flags));
    EXPECT_EQ(flags, 5u);
    ASSERT_TRUE(ClockDisplayFlags(2, OsTimeFormatFlagsFromPattern("%I:%M:%S %p"), &flags));
    EXPECT_EQ(flags, 4u | 2u | 8u);
}

}  // namespace
