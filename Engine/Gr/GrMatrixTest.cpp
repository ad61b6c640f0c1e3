// Matrix products, translations and stripping, against a double-precision
// reference rounded once per element.
#include "Engine/Gr/GrMatrix.h"

#include "Base/Rtl/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

GrMatrix Random(std::mt19937& rng, uint32_t flags) {
    std::uniform_real_distribution<float> value(-4.0f, 4.0f);
    GrMatrix m;
    for (auto& row : m.m)
        for (float& v : row)
            v = value(rng);
    m.flags = flags;
    return m;
}

// l x q with the implied last row, in double, rounded once.
GrMatrix Reference(const float l[3][4], const float q[3][4]) {
    GrMatrix d = {};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            double sum = c == 3 ? double(l[r][3]) : 0.0;
            for (int k = 0; k < 3; ++k)
                sum += double(l[r][k]) * double(q[k][c]);
            d.m[r][c] = float(sum);
        }
    }
    return d;
}

// Within a couple of float steps of the operands' size (the products are
// summed in float).
void ExpectClose(const GrMatrix& a, const GrMatrix& b) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(a.m[r][c], b.m[r][c], 64 * 4.0f * 4.0f * 1.2e-7f) << r << "," << c;
}

TEST(GrMatrix, ProductsMatchTheReference) {
    std::mt19937 rng(7);
    for (int i = 0; i < 200; ++i) {
        const GrMatrix a = Random(rng, 2), b = Random(rng, 1);
        GrMatrix d;
        GrMatrixMultiply(&d, a, b);
        ExpectClose(d, Reference(a.m, b.m));
        EXPECT_EQ(d.flags, 3u);

        GrMatrixPostMultiplyRows(&d, a, b.m[0], b.m[1], b.m[2], 8);
        ExpectClose(d, Reference(a.m, b.m));
        EXPECT_EQ(d.flags, 10u);
        GrMatrixPreMultiplyRows(&d, b.m[0], b.m[1], b.m[2], 4, a);
        ExpectClose(d, Reference(b.m, a.m));
        EXPECT_EQ(d.flags, 6u);
    }
}

TEST(GrMatrix, IdentityReproducesExactly) {
    std::mt19937 rng(3);
    const GrMatrix m = Random(rng, 5);
    const GrMatrix identity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}, 0};
    GrMatrix d;
    GrMatrixMultiply(&d, m, identity);
    EXPECT_EQ(memcmp(&d, &m, sizeof(d)), 0);
    GrMatrixMultiply(&d, identity, m);
    EXPECT_EQ(memcmp(&d, &m, sizeof(d)), 0);
}

TEST(GrMatrix, Translations) {
    const GrMatrix m = {{{2, 0, 0, 1}, {0, 3, 0, 2}, {0, 0, 4, 3}}, 6};
    const float offset[3] = {1, 1, 1};
    GrMatrix d;
    GrMatrixPostTranslate(&d, m, offset);  // the offset goes through m first
    EXPECT_EQ(d.m[0][3], 3.0f);
    EXPECT_EQ(d.m[1][3], 5.0f);
    EXPECT_EQ(d.m[2][3], 7.0f);
    EXPECT_EQ(d.m[1][1], 3.0f);
    EXPECT_EQ(d.flags, 6u);
    GrMatrix same = m;
    GrMatrixPreTranslate(&same, offset, same);  // in place
    EXPECT_EQ(same.m[0][3], 2.0f);
    EXPECT_EQ(same.m[2][3], 4.0f);
    EXPECT_EQ(same.flags, 6u);
}

TEST(GrMatrix, Strip) {
    const float c = std::cos(0.7f), s = std::sin(0.7f);
    const GrMatrix rotation = {{{c, -s, 0, 5}, {s, c, 0, 6}, {0, 0, 1, 7}}, 1 | 8};

    GrMatrix m = rotation;
    GrMatrixStrip(&m, 0);
    EXPECT_EQ(memcmp(&m, &rotation, sizeof(m)), 0);

    // Rotation alone: the diagonal holds the fast square roots of the row
    // lengths, within 0.4 % of 1 but not exact.
    m = rotation;
    GrMatrixStrip(&m, GR_MATRIX_STRIP_ROTATION);
    for (int r = 0; r < 3; ++r) {
        EXPECT_NEAR(m.m[r][r], 1.0f, 0.004f);
        for (int k = 0; k < 3; ++k) {
            if (k != r) {
                EXPECT_EQ(m.m[r][k], 0.0f);
            }
        }
    }
    EXPECT_EQ(m.m[1][3], 6.0f);
    EXPECT_EQ(m.flags, 8u);

    // Rotation and scale: the identity, flags 1, 2 and 4 gone, shear kept.
    m = {{{3, 1, 0, 0}, {0, 2, 9, 0}, {1, 1, 1, 0}}, 1 | 2 | 4 | 8};
    GrMatrixStrip(&m, GR_MATRIX_STRIP_ROTATION | GR_MATRIX_STRIP_SCALE);
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(m.m[r][k], r == k ? 1.0f : 0.0f);
    EXPECT_EQ(m.flags, 8u);

    // Scale alone on a zero row: no infinity, no NaN.
    m = {{{0, 0, 0, 1}, {0, 4, 0, 2}, {3, 0, 4, 3}}, 2};
    GrMatrixStrip(&m, GR_MATRIX_STRIP_SCALE);
    EXPECT_EQ(m.m[0][0], 0.0f);
    EXPECT_FALSE(std::isnan(m.m[0][1]));
    EXPECT_NEAR(m.m[1][1], 1.0f, 0.004f);
    EXPECT_NEAR(m.m[2][0], 0.6f, 0.6f * 0.004f);
    EXPECT_EQ(m.m[2][3], 3.0f);
    EXPECT_EQ(m.flags, 0u);

    // Translation alone.
    m = rotation;
    GrMatrixStrip(&m, GR_MATRIX_STRIP_TRANSLATION);
    EXPECT_EQ(m.m[0][3], 0.0f);
    EXPECT_EQ(m.m[2][3], 0.0f);
    EXPECT_EQ(m.m[0][0], c);
    EXPECT_EQ(m.flags, rotation.flags);
}

// The table-driven roots the strip uses stay within 0.4 % of the exact ones
// over the row lengths a transform meets (1e-4 to 1e4, squared).
TEST(GrMatrix, FastRootsWithinBound) {
    constexpr double kBound = 0.004;
    double worstSqrt = 0, worstRsqrt = 0;
    for (double v = 1e-8; v < 1e8; v *= 1.0009) {
        float s = float(v), q = float(v);
        MathFastSqrt(&s);
        MathFastRsqrt(&q);
        const double exact = std::sqrt(double(float(v)));
        worstSqrt = std::max(worstSqrt, std::abs(s / exact - 1));
        worstRsqrt = std::max(worstRsqrt, std::abs(q * exact - 1));
    }
    EXPECT_LT(worstSqrt, kBound);
    EXPECT_LT(worstRsqrt, kBound);
    RecordProperty("worstSqrt", std::to_string(worstSqrt));
    RecordProperty("worstRsqrt", std::to_string(worstRsqrt));
}

}  // namespace
