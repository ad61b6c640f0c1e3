/*
 * Checks the runtime's base helpers with fixed inputs whose results can be worked out by hand:
 * program identity, memory primitives, the global allocation operators, rounding, bits, geometry,
 * colour conversion and step chains. Each test builds its own data, so none depends on another
 * having run. Results that are exact in binary floating point are compared with EXPECT_EQ,
 * approximate ones with a tolerance. Preconditions guarded by assertions are tested as process
 * deaths.
 */
#include "Base/Rtl/Math.h"
#include "Base/Rtl/MemOps.h"
#include "Base/Rtl/Program.h"
#include "Base/Rtl/TArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

TEST(Program, Identity) {
    EXPECT_EQ(ProgramGetId(), 1u);
    EXPECT_EQ(ProgramGetBuild(), 30412u);
    // Wrapping the result in a std::u16string compares characters; two bare pointers would compare
    // addresses.
    EXPECT_EQ(std::u16string(ProgramGetShortName()), u"Hm");
    EXPECT_EQ(std::u16string(ProgramGetName()), u"Hollowmere");
    EXPECT_STREQ(ProgramGetGameCode(), "hm1");
    EXPECT_EQ(std::u16string(ProgramGetGameCodeW()), u"hm1");
}

TEST(MemOps, CompareAndCopy) {
    const uint8_t a[] = {1, 2, 3, 0x80};
    const uint8_t b[] = {1, 2, 3, 0x7F};
    // As signed chars 0x80 would be -128 and sort below 0x7F, reversing both results.
    EXPECT_EQ(MemCompare(a, b, 4), 1);  // unsigned bytes
    EXPECT_EQ(MemCompare(b, a, 4), -1);
    EXPECT_EQ(MemCompare(a, b, 3), 0);
    uint32_t words[5] = {1, 2, 3, 4, 5};
    MemCopyWords(words, words + 1, 4);  // ascending: a copy down is safe
    EXPECT_EQ(words[0], 2u);
    // The words are now 2, 3, 4, 5, 5: each source word is read before the copy reaches it.
    EXPECT_EQ(words[3], 5u);
    MemZero(words, sizeof(words));
    EXPECT_EQ(words[4], 0u);
}

TEST(MemNew, ObjectsComeFromTheProgramHeap) {
    auto* value = new uint64_t(5);
    // The allocator may round a block up, so the usable size can exceed the request.
    EXPECT_GE(MemSize(value), sizeof(uint64_t));
    delete value;
    // An alignment of 64 exceeds that of max_align_t, so new[] and delete[] here pick the
    // std::align_val_t overloads.
    struct alignas(64) Wide {
        char bytes[64];
    };
    auto* wide = new Wide[3];
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 64, 0u);
    delete[] wide;
}

TEST(Math, Rounding) {
    struct Case {
        float value;
        int floor, ceil, round;
    };
    // The halves 2.5 and -2.5 tell rounding away from zero (3, -3) from rounding to even (2, -2),
    // and -0.4 tells floor from truncation.
    const Case kCases[] = {
        {2.5f, 2, 3, 3}, {-2.5f, -3, -2, -3}, {1.49f, 1, 2, 1}, {-0.4f, -1, 0, 0}, {7.0f, 7, 7, 7}};
    for (const Case& c : kCases) {
        EXPECT_EQ(MathFloorToInt(c.value), c.floor) << c.value;
        EXPECT_EQ(MathCeilToInt(c.value), c.ceil) << c.value;
        EXPECT_EQ(MathRoundToInt(c.value), c.round) << c.value;
        EXPECT_EQ(MathRound(c.value), float(c.round)) << c.value;
    }
    // Slightly negative input is legal where the result is still 0; the death test below covers
    // values past each bound.
    EXPECT_EQ(MathRoundToUnsigned(-0.4f), 0u);
    EXPECT_EQ(MathRoundToUnsigned(2.5f), 3u);
    EXPECT_EQ(MathCeilToUnsigned(-0.5f), 0u);
    EXPECT_EQ(MathFloorToUnsigned(3.9f), 3u);
}

TEST(MathDeathTest, UnsignedRoundingBounds) {
    // The second argument is a pattern searched for in the dying process's error output, so part
    // of the assertion text is enough.
    EXPECT_DEATH(MathRoundToUnsigned(-0.6f), "val >= -0.5f");
    EXPECT_DEATH(MathFloorToUnsigned(-0.1f), "val >= 0");
    EXPECT_DEATH(MathCeilToUnsigned(-1.0f), "val > -1");
    EXPECT_DEATH(MathBitMaskCreate(33), "count <= 8");
}

TEST(Math, Bits) {
    struct Case {
        uint32_t x;
        unsigned high, low, count;
    };
    // There is no row for 0, because the bit position functions have no defined result for it.
    const Case kCases[] = {{1, 0, 0, 1},
                           {0x80000000u, 31, 31, 1},
                           {0x00010001u, 16, 0, 2},
                           {0x00010000u, 16, 16, 1},
                           {0xFFFFFFFFu, 31, 0, 32}};
    for (const Case& c : kCases) {
        EXPECT_EQ(MathHighBitPos(c.x), c.high) << c.x;
        EXPECT_EQ(MathLowBitPos(c.x), c.low) << c.x;
        EXPECT_EQ(MathBitCount(c.x), c.count) << c.x;
    }
    EXPECT_TRUE(MathIsPow2(64));
    EXPECT_FALSE(MathIsPow2(96));
    // 17 + 15 = 32 is already a multiple of 16; 32 + 15 = 47 is masked back to 32, so exact
    // multiples stay put.
    EXPECT_EQ(MathNextMultiplePow2(17, 16), 32u);
    EXPECT_EQ(MathNextMultiplePow2(32, 16), 32u);
    EXPECT_EQ(MathLowBitValue(96), 32u);
    EXPECT_EQ(MathBitMaskCreate(0), 0u);
    EXPECT_EQ(MathBitMaskCreate(5), 31u);
    EXPECT_EQ(MathBitMaskCreate(32), 0xFFFFFFFFu);
}

TEST(Math, FastApproximations) {
    EXPECT_EQ(MathRsqrtTable()[0], 0xB450FDu);
    EXPECT_EQ(MathRsqrtTable()[128], 0x7F017Fu);
    EXPECT_EQ(MathSqrtTable()[0], 0x35B99Du);
    EXPECT_EQ(MathSqrtTable()[128], 0x807FC0u);
    float x = 2.0f;
    MathFastRecip(&x);
    // The exact value is 0.5; the narrow tolerance pins the table's own result, about 0.2 percent
    // low, rather than the true reciprocal.
    EXPECT_NEAR(x, 0.49903f, 0.00001f);
    x = 2.0f;
    MathFastRsqrt(&x);
    EXPECT_NEAR(x, 0.70436f, 0.00002f);
    x = 2.0f;
    MathFastSqrt(&x);
    EXPECT_NEAR(x, 1.41973f, 0.00001f);
    // Within about half a percent over a wide range.
    for (float v = 1e-6f; v < 1e6f; v *= 1.37f) {
        // Each function overwrites its argument, so each gets its own copy of v. The products and
        // the quotient below would be exactly 1 without error, which makes the tolerance relative
        // at every magnitude.
        float r = v, q = v, s = v;
        MathFastRecip(&r);
        MathFastRsqrt(&q);
        MathFastSqrt(&s);
        EXPECT_NEAR(r * v, 1.0f, 0.006f) << v;
        EXPECT_NEAR(q * std::sqrt(v), 1.0f, 0.006f) << v;
        EXPECT_NEAR(s / std::sqrt(v), 1.0f, 0.006f) << v;
    }
}

TEST(Math, Rectangles) {
    MathRect zero = {0, 0, 0, 0};
    EXPECT_TRUE(MathRectIsValid(zero));
    EXPECT_TRUE(MathRectIsEmpty(zero));
    // x1 = 1 lies below x0 = 5, which makes the rectangle invalid although its y range is fine.
    MathRectI inverted = {5, 0, 1, 4};
    EXPECT_FALSE(MathRectIsValid(inverted));
    MathRectI box = {0, 0, 4, 4};
    EXPECT_FALSE(MathRectIsEmpty(box));
}

TEST(Math, Segments) {
    MathVec3 out;
    MathClosestPointOnSegment3(&out, {5, 1, 0}, {0, 0, 0}, {2, 0, 0});
    EXPECT_EQ(out.x, 2.0f);  // beyond b: b exactly
    MathClosestPointOnSegment3(&out, {1, 3, 0}, {0, 0, 0}, {2, 0, 0});
    EXPECT_EQ(out.x, 1.0f);
    EXPECT_EQ(out.y, 0.0f);
    MathClosestPointOnSegment3(&out, {-1, 3, 0}, {0, 0, 0}, {2, 0, 0});
    EXPECT_EQ(out.x, 0.0f);

    float t = -1;
    // The projection gives t = 1 * 4 / 16 = 0.25, so the closest point is (1, 0), at squared
    // distance 4.
    EXPECT_EQ(MathDistSqPointSegment2({1, 2}, {0, 0}, {4, 0}, &t), 4.0f);
    EXPECT_EQ(t, 0.25f);
    EXPECT_EQ(MathDistSqPointSegment2({7, 4}, {0, 0}, {4, 0}, &t), 25.0f);
    EXPECT_EQ(t, 1.0f);
    // With both ends equal the segment is a point, so the result is 9 + 16 = 25 with no division
    // by the zero length.
    EXPECT_EQ(MathDistSqPointSegment2({3, 4}, {0, 0}, {0, 0}), 25.0f);

    float u = 99;
    // 99 is a marker that shows whether the call wrote to t.
    t = 99;
    EXPECT_EQ(MathIntersectLines2d({0, 0}, {1, 1}, {0, 1}, {2, 2}, &t, &u), 0u);
    EXPECT_EQ(t, 99.0f);  // parallel: left unset
    EXPECT_EQ(MathIntersectLines2d({0, 0}, {2, 0}, {1, -1}, {0, 2}, &t, &u), 1u);
    EXPECT_EQ(t, 0.5f);
    EXPECT_EQ(u, 0.5f);

    EXPECT_EQ(MathSegmentsIntersect2d({0, 0}, {2, 2}, {0, 2}, {2, -2}), 1u);
    // The lines meet at t = 3.2, u = 0.8: inside the second segment but past the end of the first.
    EXPECT_EQ(MathSegmentsIntersect2d({0, 0}, {1, 1}, {0, 4}, {4, -1}), 0u);
    // The cross product of the directions is 8 here and -8 in the first case, so both signs of the
    // determinant are covered.
    EXPECT_EQ(MathSegmentsIntersect2d({0, 0}, {2, -2}, {0, -2}, {2, 2}), 1u);  // the other orientation
    EXPECT_EQ(MathSegmentsIntersect2d({0, 0}, {1, 0}, {0, 1}, {1, 0}), 0u);
}

TEST(Math, Circles) {
    MathCircle circle = {0, 0, 2};
    float t0, t1;
    EXPECT_EQ(MathIntersectRayCircle2d(circle, {-4, 0}, {1, 0}, &t0, &t1), 1u);
    EXPECT_EQ(t0, 2.0f);
    EXPECT_EQ(t1, 6.0f);
    EXPECT_EQ(MathIntersectRayCircle2d(circle, {-4, 3}, {1, 0}, &t0, &t1), 0u);
    EXPECT_EQ(MathIntersectRayCircle2d(circle, {-4, 0}, {0, 0}, &t0, &t1), 0u);
    // The line crosses the circle at t = -1.5 and 2.5; neither is in [0, 1], yet the segment lies
    // between them and counts.
    EXPECT_EQ(MathSegmentTouchesCircle2d(circle, {-0.5f, 0}, {1, 0}, &t0, &t1), 1u);  // wholly inside
    EXPECT_EQ(MathSegmentTouchesCircle2d(circle, {-4, 0}, {1, 0}, &t0, &t1), 0u);     // stops short
    // The first crossing is at t = 2/3, within the segment; with d = (1, 0) above it was at t = 2.
    EXPECT_EQ(MathSegmentTouchesCircle2d(circle, {-4, 0}, {3, 0}, &t0, &t1), 1u);
}

TEST(Math, NormalizeAndPlanes) {
    MathVec3 v = {3, 0, 4};
    MathNormalize3(&v);
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.z, 0.8f);
    MathVec3 zero = {0, 0, 0};
    MathNormalize3(&zero);
    EXPECT_EQ(zero.x, 0.0f);
    MathVec2 w;
    MathNormalizeCopy2(&w, {0, -5});
    EXPECT_EQ(w.y, -1.0f);
    MathPlane plane;
    MathPlaneFromPoints(&plane, {0, 0, 2}, {1, 0, 2}, {0, 1, 2});
    // The normal may point either way along z, depending on winding, so only its size is checked;
    // the next check holds for both signs.
    EXPECT_FLOAT_EQ(std::fabs(plane.nz), 1.0f);
    EXPECT_FLOAT_EQ(plane.nz * 2 + plane.d, 0.0f);
}

TEST(Color, HslRoundTrip) {
    struct Case {
        float r, g, b, h, s, l;
    };
    // Hue is a fraction of a full turn, so green is 1/3 and blue 2/3. Greys have no hue, and both
    // h and s come out as 0.
    const Case kCases[] = {
        {1, 0, 0, 0, 1, 0.5f},
        {0, 1, 0, 0.333333f, 1, 0.5f},
        {0, 0, 1, 0.666666f, 1, 0.5f},
        {0.5f, 0.5f, 0.5f, 0, 0, 0.5f},
        {1, 1, 1, 0, 0, 1},
    };
    for (const Case& c : kCases) {
        float h, s, l;
        ColorRgbToHsl(c.r, c.g, c.b, &h, &s, &l);
        EXPECT_NEAR(h, c.h, 1e-5f);
        EXPECT_NEAR(s, c.s, 1e-5f);
        EXPECT_NEAR(l, c.l, 1e-5f);
    }
    // 7, 11 and 13 share no factor, so the 200 colours all differ; i = 0 is black.
    for (int i = 0; i < 200; ++i) {
        float r = float(i % 7) / 6, g = float(i % 11) / 10, b = float(i % 13) / 12;
        float h, s, l, r2, g2, b2;
        ColorRgbToHsl(r, g, b, &h, &s, &l);
        ColorHslToRgb(h, s, l, &r2, &g2, &b2);
        EXPECT_NEAR(r2, r, 2e-5f);
        EXPECT_NEAR(g2, g, 2e-5f);
        EXPECT_NEAR(b2, b, 2e-5f);
    }
}

TEST(Color, AverageRoundsUp) {
    // First channel: 255 - (255 + 254) / 2 = 255 - 254 = 1, where a truncating average of 0 and 1
    // would give 0.
    const uint8_t triples[2][3] = {{0, 255, 10}, {1, 254, 11}};
    uint8_t out[3];
    ColorAverageRgb(triples, 2, out);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 255);
    EXPECT_EQ(out[2], 11);
}

namespace {
// Copies the input and appends the byte context points to, so context must not be null. Output is
// emptied before data is read, so the two must not share storage.
unsigned StepAppend(unsigned bytes, const uint8_t data[], void* context, TArray<uint8_t>* output) {
    output->SetCount(0);
    output->Add(data, bytes);
    output->Add(*static_cast<uint8_t*>(context));
    return 1;
}
// Doubles each byte modulo 256, so 200 would become 144; context is unused.
unsigned StepDouble(unsigned bytes, const uint8_t data[], void*, TArray<uint8_t>* output) {
    output->SetCount(0);
    for (unsigned i = 0; i < bytes; ++i)
        output->Add(uint8_t(data[i] * 2));
    return 1;
}
// Reports failure without touching output.
unsigned StepFail(unsigned, const uint8_t[], void*, TArray<uint8_t>*) {
    return 0;
}
}  // namespace

TEST(Math, StepChain) {
    const MathStepFunc table[] = {StepAppend, StepDouble, StepAppend, nullptr, StepDouble};
    uint8_t marker = 7;
    const uint8_t input[] = {1, 2};
    TArray<uint8_t> out;
    // The data goes {1, 2}, {1, 2, 7}, {2, 4, 14}, {2, 4, 14, 7}; the StepDouble after the empty
    // entry is not reached.
    EXPECT_EQ(RunStepChain(2, input, 0, 5, table, &marker, &out), 3u);  // stops at the empty entry
    ASSERT_EQ(out.Count(), 4u);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[2], 14);
    EXPECT_EQ(out[3], 7);

    EXPECT_EQ(RunStepChain(2, input, 1, 2, table, &marker, &out), 1u);  // one step, from the middle
    ASSERT_EQ(out.Count(), 2u);
    EXPECT_EQ(out[1], 4);

    const MathStepFunc failing[] = {StepDouble, StepFail, StepDouble};
    // The failing step is not counted, and out keeps {2, 4} from the step before it. A null
    // context will do, as neither step reads it.
    EXPECT_EQ(RunStepChain(2, input, 0, 3, failing, nullptr, &out), 1u);
    EXPECT_EQ(out[1], 4);

    // The caller's array may hold the input.
    EXPECT_EQ(RunStepChain(out.Count(), out.Ptr(), 1, 3, table, &marker, &out), 2u);
    // {2, 4} was doubled to {4, 8}, then the marker 7 was appended.
    ASSERT_EQ(out.Count(), 3u);
    EXPECT_EQ(out[1], 8);
}
