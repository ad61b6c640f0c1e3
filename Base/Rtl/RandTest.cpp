/*
 * Pins both generators to fixed sequences, since recorded runs depend on exact values, and checks
 * the ranges and floats derived from them. The thread generator is reached through the current
 * property context, so its tests install a context, draw, and set the context back to null before
 * destroying it. The Park-Miller tests need no context, because their state is a local object.
 */
#include "Base/Rtl/Prop.h"
#include "Base/Rtl/Rand.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>

// Sequences below were computed independently from the generator's definition.
TEST(Rand, DefaultSequence) {
    PropContext* context = PropContextCreate(0);
    PropContextSet(context);
    const uint32_t kDefault[] = {0x30ED45A2, 0x8AF31F06, 0xF0696900, 0xBCF1D885, 0x995A2466};
    // First draw from the default seeds: z = 36969 * 0x55E5 + 0x159A, whose low half is 0x2087,
    // and w = 18000 * 0x3BB5 + 0x1F12 = 0x106645A2. Then 0x20870000 + 0x106645A2 = 0x30ED45A2.
    for (uint32_t value : kDefault)
        EXPECT_EQ(RandGetU32(), value);
    RandSeed(0, 0);  // restores the default sequence
    EXPECT_EQ(RandGetU32(), kDefault[0]);
    RandSeed(12345, 67890);
    EXPECT_EQ(RandGetU32(), 0xF2C1A7D0u);
    EXPECT_EQ(RandGetU32(), 0x06015E3Eu);
    EXPECT_EQ(RandGetU32(), 0xCA539577u);
    PropContextSet(nullptr);
    PropContextDestroy(context);
}

TEST(Rand, ContextsHaveTheirOwnSequences) {
    PropContext* a = PropContextCreate(0);
    PropContext* b = PropContextCreate(0);
    PropContextSet(a);
    RandSeed(7, 9);
    uint32_t a1 = RandGetU32();
    PropContextSet(b);
    RandSeed(7, 9);
    EXPECT_EQ(RandGetU32(), a1);
    PropContextSet(a);
    // b has drawn since a1, so a match between a2 and b's second value shows that neither context
    // advances the other.
    uint32_t a2 = RandGetU32();
    PropContextSet(b);
    EXPECT_EQ(RandGetU32(), a2);
    // The default context has its own state, shared by threads without a context.
    PropContextSet(nullptr);
    // Reseeding first makes the next value predictable, whatever was drawn earlier from the shared
    // state.
    RandSeed(0, 0);
    EXPECT_EQ(RandGetU32(), 0x30ED45A2u);
    PropContextDestroy(a);
    PropContextDestroy(b);
}

TEST(Rand, RangesAndFloats) {
    PropContext* context = PropContextCreate(0);
    PropContextSet(context);
    for (int i = 0; i < 1000; ++i) {
        // A width of 1 leaves only remainder 0, so the lower bound is the one possible result.
        EXPECT_EQ(RandGetIntRange(5, 6), 5);
        // The width is taken in unsigned arithmetic: 3 - (-3) wraps to 6, giving -3 to 2.
        int value = RandGetIntRange(-3, 3);
        EXPECT_GE(value, -3);
        EXPECT_LT(value, 3);
        float f = RandGetFloat();
        EXPECT_GE(f, 0.0f);
        EXPECT_LT(f, 1.0f);
        float g = RandGetFloatRange(2.0f, 4.0f);
        EXPECT_GE(g, 2.0f);
        // The upper bound is reachable here through rounding: the largest fraction, 1 - 2^-24,
        // gives 4 - 2^-23, which rounds to 4 as a float.
        EXPECT_LE(g, 4.0f);
    }
    // The largest value stays below 1.
    EXPECT_LT(float(0xFFFFFFFFu) * 2.3283062977608182e-10f, 1.0f);
    PropContextSet(nullptr);
    PropContextDestroy(context);
}

// A context made without constructors gets a generator of its own: the
// default sequence, apart from the shared state of threads without one, and
// a second attach keeps the one it has.
TEST(Rand, AttachGivesABareContextItsOwnGenerator) {
    const uint32_t kDefault[] = {0x30ED45A2, 0x8AF31F06, 0xF0696900};
    PropContext* context = PropContextCreate(PROP_CREATE_NO_CONSTRUCTORS);
    PropContextSet(context);
    EXPECT_EQ(PropGet(PROP_SLOT_RANDOM), 0u);
    RandAttach();
    const uintptr_t state = PropGet(PROP_SLOT_RANDOM);
    ASSERT_NE(state, 0u);
    EXPECT_NE(state, PropDefaultContext()->slots[PROP_SLOT_RANDOM]);
    EXPECT_EQ(RandGetU32(), kDefault[0]);
    // The slot is already filled, so this call changes nothing and the sequence goes on with its
    // second value.
    RandAttach();
    EXPECT_EQ(PropGet(PROP_SLOT_RANDOM), state);
    EXPECT_EQ(RandGetU32(), kDefault[1]);
    PropContextSet(nullptr);
    // The attached generator is freed here through the slot's registered destructor.
    PropContextDestroy(context);
}

TEST(RandDeathTest, NoPropertiesMeansNoGenerator) {
    // Under the marker PropGet returns 0, which trips the state assertion. It is set in the test's
    // own thread, so it has to be reset below.
    PropContextSet(PROP_CONTEXT_NONE);
    EXPECT_DEATH(RandGetU32(), "context");
    PropContextSet(nullptr);
}

TEST(RandPm, Sequence) {
    RandPm generator;
    RandPmSeed(&generator, 0);
    EXPECT_EQ(generator.state, 123459876u);
    // Seed 0 stands for 123459876. First step: 123459876 / 44488 = 2775, and 123459876 * 48271 -
    // 2775 * (2^31 - 1) = 264553971, which needs no correction.
    const uint32_t kFirst[] = {264553971, 1346969079, 182032190, 1520243613, 2015741486};
    for (uint32_t value : kFirst)
        EXPECT_EQ(RandPmNext(&generator), value);
}

// Equal to the standard minimal-standard generator until the first negative
// correction, where the kept +2^31 makes the value one larger.
TEST(RandPm, MatchesMinstdUntilTheFirstCorrection) {
    RandPm generator;
    RandPmSeed(&generator, 0);
    // The library generator uses the same multiplier, 48271, and modulus, 2^31 - 1.
    std::minstd_rand reference(123459876);
    int step = 0;
    for (;; ++step) {
        uint32_t ours = RandPmNext(&generator);
        uint32_t theirs = uint32_t(reference());
        if (ours != theirs) {
            EXPECT_EQ(ours, theirs + 1);
            break;
        }
        // Bounds the loop in case the two sequences never part.
        ASSERT_LT(step, 1000);
    }
    // Steps count from 0, so 38 draws agree and the 39th is the first to differ.
    EXPECT_EQ(step, 38);
}

TEST(RandPm, RangeIsInclusive) {
    RandPm generator;
    RandPmSeed(&generator, 99);
    // Indexed by the drawn value, 1 to 6; element 0 stays unused.
    bool seen[7] = {};
    for (int i = 0; i < 1000; ++i) {
        int value = RandPmGetRange(&generator, 1, 6);
        ASSERT_GE(value, 1);
        ASSERT_LE(value, 6);
        seen[value] = true;
        float f = RandPmGetFloat(&generator);
        ASSERT_GT(f, 0.0f);
        // Unlike RandGetFloat, 1 is allowed: a state of 2^31 - 1 rounds to 2^31 as a float. Zero
        // is excluded because the state is at least 1.
        ASSERT_LE(f, 1.0f);
    }
    for (int v = 1; v <= 6; ++v)
        EXPECT_TRUE(seen[v]) << v;
}

TEST(RandPm, TheWholeIntegerRangeDrawsWithoutFault) {
    RandPm generator, same;
    RandPmSeed(&generator, 7);
    // A twin with the same seed supplies the raw draws to compare with.
    RandPmSeed(&same, 7);
    for (int i = 0; i < 100; ++i) {
        const int value = RandPmGetRange(&generator, INT_MIN, INT_MAX);
        // The width wraps to 0 for this range, so the draw is added unreduced. Comparing as
        // unsigned keeps the sum clear of signed overflow.
        EXPECT_EQ(uint32_t(value), uint32_t(INT_MIN) + RandPmNext(&same));
    }
}
