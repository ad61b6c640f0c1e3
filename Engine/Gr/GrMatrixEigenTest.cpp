// Matrix construction, classification and inversion, checked against Eigen
// on random matrices.
#include "Engine/Gr/GrMatrix.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>

#include <random>

namespace {

// Runs the GrMatrix functions on matrices and compares the results element by element with the
// same operation done by Eigen in double precision. ToEigen widens a GrMatrix to a full 4 x 4
// matrix, and Random fills one from a generator that each random test seeds with a fixed number.
// Products, general inverses and fast inverses are checked that way. Mirrors, exact scales, row
// classification and the largest scale use small hand-written matrices whose results can be worked
// out on paper.
Eigen::Matrix4d ToEigen(const GrMatrix& m) {
    Eigen::Matrix4d e = Eigen::Matrix4d::Identity();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            e(r, c) = m.m[r][c];
    return e;
}

GrMatrix Random(std::mt19937& rng, float range = 3.0f) {
    std::uniform_real_distribution<float> value(-range, range);
    GrMatrix m;
    for (auto& row : m.m)
        for (float& c : row)
            c = value(rng);
    // The flags are stated, not classified from the coefficients. The product test needs them only
    // as bits to combine, and the inverse test to see that they survive.
    m.flags = GR_MATRIX_ROTATION | GR_MATRIX_SCALE | GR_MATRIX_NON_UNIFORM_SCALE;
    return m;
}

TEST(GrMatrixEigen, ProductsAgree) {
    std::mt19937 rng(1);
    for (int i = 0; i < 500; ++i) {
        const GrMatrix a = Random(rng), b = Random(rng);
        GrMatrix p;
        GrMatrixSetProduct(&p, a, b);
        const Eigen::Matrix4d want = ToEigen(a) * ToEigen(b);
        // Only three rows are compared, since GrMatrix does not store the fourth.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                ASSERT_NEAR(p.m[r][c], want(r, c), 1e-4);
        EXPECT_EQ(p.flags, a.flags | b.flags);
    }
}

TEST(GrMatrixEigen, InversesAgreeAndNonPositiveDeterminantsGiveZeros) {
    std::mt19937 rng(2);
    // Both outcomes are counted so that the test fails if the random matrices stop reaching either
    // branch often enough.
    int inverted = 0, zeroed = 0;
    for (int i = 0; i < 2000; ++i) {
        GrMatrix m = Random(rng);
        const GrMatrix original = m;
        const Eigen::Matrix4d e = ToEigen(m);
        const double det = e.topLeftCorner<3, 3>().determinant();
        GrMatrixInvert(&m);
        // Checked ahead of the branch, so it covers the zeroed matrices as well as the inverted
        // ones.
        EXPECT_EQ(m.flags, original.flags);
        if (det <= 1e-8) {
            ++zeroed;
            for (auto& row : m.m)
                for (float c : row)
                    ASSERT_EQ(c, 0.0f) << "determinant " << det;
            continue;
        }
        if (det < 0.05)
            continue;  // too ill-conditioned for a float comparison
        ++inverted;
        const Eigen::Matrix4d want = e.inverse();
        // The tolerance grows with the expected value, as inverse elements get large when the
        // determinant is small: for 10 it is 2e-3 * 11 = 0.022.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                ASSERT_NEAR(m.m[r][c], want(r, c), 2e-3 * (1 + std::fabs(want(r, c))));
    }
    EXPECT_GT(inverted, 500);
    EXPECT_GT(zeroed, 500);  // about half of random matrices mirror
}

TEST(GrMatrixEigen, MirrorsInvertToZerosAndScalesExactly) {
    GrMatrix mirror = {{{-1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}, 0};
    GrMatrixInvert(&mirror);
    for (auto& row : mirror.m)
        for (float c : row)
            EXPECT_EQ(c, 0.0f);
    // The determinant is 64, and with powers of two each step is exact in float, so equality can
    // be asked for. The last translation is -(0.125 * 3) = -0.375.
    GrMatrix scale = {{{2, 0, 0, 1}, {0, 4, 0, 2}, {0, 0, 8, 3}}, GR_MATRIX_SCALE | GR_MATRIX_NON_UNIFORM_SCALE};
    GrMatrixInvert(&scale);
    EXPECT_EQ(scale.m[0][0], 0.5f);
    EXPECT_EQ(scale.m[1][1], 0.25f);
    EXPECT_EQ(scale.m[2][2], 0.125f);
    EXPECT_EQ(scale.m[0][3], -0.5f);
    EXPECT_EQ(scale.m[1][3], -0.5f);
    EXPECT_EQ(scale.m[2][3], -0.375f);
}

TEST(GrMatrixEigen, FastInverseOfRotationsWithUniformScale) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    for (int i = 0; i < 200; ++i) {
        // Normalising makes the quaternion a pure rotation, which the fast inverse depends on.
        const Eigen::Quaterniond q = Eigen::Quaterniond(value(rng), value(rng), value(rng), value(rng)).normalized();
        // The scale lies between 0.5 and 3.5, well away from zero, because the fast inverse
        // divides by its square.
        const double s = 0.5 + std::fabs(value(rng)) * 3;
        Eigen::Matrix4d e = Eigen::Matrix4d::Identity();
        e.topLeftCorner<3, 3>() = q.toRotationMatrix() * s;
        e.col(3).head<3>() = Eigen::Vector3d(value(rng), value(rng), value(rng)) * 10;
        GrMatrix m;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                m.m[r][c] = float(e(r, c));
        // Leaving out the non-uniform flag gets past the assertion, and the scale flag makes the
        // inverse point transform divide by the squared scale.
        m.flags = GR_MATRIX_ROTATION | GR_MATRIX_SCALE;
        GrMatrixInvertFast(&m);
        const Eigen::Matrix4d want = e.inverse();
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                ASSERT_NEAR(m.m[r][c], want(r, c), 1e-4 * (1 + std::fabs(want(r, c))));
        float p[3];
        // m already holds the inverse by now, so the forward matrix is built again from e.
        GrMatrixInverseTransformPoint({{{float(e(0, 0)), float(e(0, 1)), float(e(0, 2)), float(e(0, 3))},
                                        {float(e(1, 0)), float(e(1, 1)), float(e(1, 2)), float(e(1, 3))},
                                        {float(e(2, 0)), float(e(2, 1)), float(e(2, 2)), float(e(2, 3))}},
                                       GR_MATRIX_ROTATION | GR_MATRIX_SCALE},
                                      p, 1, 2, 3);
        const Eigen::Vector4d wantP = want * Eigen::Vector4d(1, 2, 3, 1);
        for (int k = 0; k < 3; ++k)
            ASSERT_NEAR(p[k], wantP[k], 1e-4 * (1 + std::fabs(wantP[k])));
    }
    // The coefficients are the identity, so the shear flag alone has to trigger the assertion.
    GrMatrix shear = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}, GR_MATRIX_SHEAR};
    EXPECT_DEATH(GrMatrixInvertFast(&shear), "GR_MATRIX_NON_UNIFORM_SCALE \\| GR_MATRIX_SHEAR");
}

TEST(GrMatrixEigen, ClassificationOfRows) {
    struct Case {
        float rows[3][4];
        uint32_t flags;
    };
    const float c = std::cos(0.3f), s = std::sin(0.3f);
    // The translations 5 and 9 must not influence the flags. In the last case 1.004 squares to
    // about 1.008, inside the 0.01 tolerance, so no flag is expected.
    const Case kCases[] = {
        {{{c, -s, 0, 5}, {s, c, 0, 0}, {0, 0, 1, 0}}, GR_MATRIX_ROTATION},
        {{{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}}, GR_MATRIX_SCALE},
        {{{1, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 1, 0}}, GR_MATRIX_SCALE | GR_MATRIX_NON_UNIFORM_SCALE},
        {{{1, 0, 0, 9}, {0, 1.004f, 0, 0}, {0, 0, 1, 0}}, 0},
    };
    for (const Case& k : kCases) {
        GrMatrix m;
        GrMatrixFromRows(&m, k.rows[0], k.rows[1], k.rows[2]);
        EXPECT_EQ(m.flags, k.flags);
    }
    GrMatrix m;
    // The third elements, 1 and 2, are translations and must land in column 3, not in the z
    // column.
    const float row0[3] = {c, -s, 1}, row1[3] = {s, c, 2};
    GrMatrixFrom2dRows(&m, row0, row1);
    EXPECT_EQ(m.flags, GR_MATRIX_ROTATION);
    EXPECT_EQ(m.m[1][0], s);
    EXPECT_EQ(m.m[0][1], -s);
    EXPECT_EQ(m.m[1][3], 2.0f);
    const float scaled0[3] = {2, 0, 0}, scaled1[3] = {0, 3, 0};
    GrMatrixFrom2dRows(&m, scaled0, scaled1);
    EXPECT_EQ(m.flags, GR_MATRIX_SCALE | GR_MATRIX_NON_UNIFORM_SCALE);
}

TEST(GrMatrixEigen, MaxScale) {
    GrMatrix m = {{{5, 0, 0, 0}, {0, 5, 0, 0}, {0, 0, 5, 0}}, 0};
    EXPECT_EQ(GrMatrixGetMaxScale(m), 1.0f);  // no scale flag: taken as unscaled
    m.flags = GR_MATRIX_SCALE;
    // The fast root may be off by about 0.4 %, which is 0.02 at 5 and 0.036 at 9; both tolerances
    // leave room for that.
    EXPECT_NEAR(GrMatrixGetMaxScale(m), 5.0f, 0.03f);
    // Only row 2 grows, so the result is right only if the rows beyond the first are measured too.
    m.m[2][2] = 9;
    m.flags |= GR_MATRIX_NON_UNIFORM_SCALE;
    EXPECT_NEAR(GrMatrixGetMaxScale(m), 9.0f, 0.05f);
}

}  // namespace
