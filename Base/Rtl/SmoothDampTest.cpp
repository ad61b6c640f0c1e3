/*
 * Steps damped springs and compares them with the closed-form motion worked out in double
 * precision, then checks the extremes: a step far longer than the smooth time, and a smooth time
 * of zero. The tests fill a spring in the order smooth time, value, target, velocity, step it, and
 * read value and velocity back from the same struct. Exact measures positions from the target, so
 * its callers subtract the target first. The vector forms are held to the scalar one, component by
 * component.
 */
#include "Base/Rtl/SmoothDamp.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

// The exact critically damped motion x'' = -2w x' - w^2 x about the target.
void Exact(double x0, double v0, double omega, double t, double* x, double* v) {
    double e = std::exp(-omega * t);
    // This constant makes the slope at t = 0 come out as v0: the derivative there is c - omega *
    // x0.
    double c = v0 + omega * x0;
    *x = (x0 + c * t) * e;
    *v = (v0 - omega * c * t) * e;
}

TEST(SmoothDamp, SmallStepsFollowTheClosedForm) {
    struct Case {
        float smoothTime, value, target, velocity;
    };
    const Case kCases[] = {{1.0f, 0.0f, 1.0f, 0.0f}, {0.3f, 5.0f, -2.0f, 3.0f}, {2.0f, -1.0f, 4.0f, -6.0f}};
    for (const Case& c : kCases) {
        SmoothDamp s = {c.smoothTime, c.value, c.target, c.velocity};
        const float dt = 1.0f / 240.0f;
        double omega = 2.0 / c.smoothTime;
        // 480 steps of 1/240 s cover two seconds; comparing at each 48th step checks every 0.2 s,
        // ten times per case.
        for (int i = 1; i <= 480; ++i) {
            SmoothDampStep(&s, dt);
            if (i % 48)
                continue;
            double x, v;
            Exact(c.value - c.target, c.velocity, omega, i * double(dt), &x, &v);
            // Scales the tolerance to the motion, turning speed into distance by dividing by
            // omega. The second case gives 7 + 3 / 6.67 = 7.45, so the value may be off by about
            // 0.015.
            double scale = std::fabs(c.value - c.target) + std::fabs(c.velocity) / omega;
            EXPECT_NEAR(s.value - c.target, x, 2e-3 * scale) << "step " << i;
            EXPECT_NEAR(s.velocity, v, 2e-3 * scale * omega) << "step " << i;
        }
    }
}

// The springs of the UI (colour swatches, the doll's camera) step once a
// frame: at 60 Hz the value stays within 1 % of the start distance of the
// exact motion for a whole second.
TEST(SmoothDamp, FrameStepsAt60HzStayWithinOnePercentForOneSecond) {
    const float kSmoothTimes[] = {0.075f, 0.25f, 0.5f};
    for (float smoothTime : kSmoothTimes) {
        SmoothDamp s = {smoothTime, 0.85f, 1.0f, 0.0f};
        const double start = 0.85 - 1.0;
        for (int i = 1; i <= 60; ++i) {
            SmoothDampStep(&s, 1.0f / 60.0f);
            double x, v;
            Exact(start, 0, 2.0 / smoothTime, i / 60.0, &x, &v);
            EXPECT_NEAR(s.value - 1.0, x, 0.01 * std::fabs(start)) << "smooth time " << smoothTime << " step " << i;
        }
    }
}

TEST(SmoothDamp, LongStepNeitherOvershootsNorExplodes) {
    SmoothDamp s = {0.1f, 10.0f, 0.0f, 0.0f};
    // One step of 50 smooth times: the exact motion has all but ended, so the value must land just
    // above the target.
    SmoothDampStep(&s, 5.0f);
    EXPECT_GE(s.value, 0.0f);
    EXPECT_LT(s.value, 0.01f);
    for (int i = 0; i < 100; ++i) {
        SmoothDampStep(&s, 1.0f);
        EXPECT_GE(s.value, -1e-3f);
        EXPECT_LT(std::fabs(s.velocity), 1.0f);
    }
}

TEST(SmoothDamp, VectorFormsStepEachComponentLikeTheScalar) {
    SmoothDamp3 v = {0.5f, {1, 2, 3}, {4, -5, 6}, {0.5f, 0, -1}};
    SmoothDamp2 w = {0.5f, {1, 2}, {4, -5}, {0.5f, 0}};
    SmoothDamp3Step(&v, 0.05f);
    SmoothDamp2Step(&w, 0.05f);
    const float start[3] = {1, 2, 3}, target[3] = {4, -5, 6}, vel[3] = {0.5f, 0, -1};
    for (int i = 0; i < 3; ++i) {
        SmoothDamp s = {0.5f, start[i], target[i], vel[i]};
        SmoothDampStep(&s, 0.05f);
        // Exact equality, so the vector forms must do the same float arithmetic as the scalar one.
        EXPECT_EQ(v.value[i], s.value);
        EXPECT_EQ(v.velocity[i], s.velocity);
        if (i < 2) {
            EXPECT_EQ(w.value[i], s.value);
            EXPECT_EQ(w.velocity[i], s.velocity);
        }
    }
}

TEST(SmoothDamp, ZeroSmoothTimeSnapsToTheTarget) {
    SmoothDamp s = {0.0f, 3.0f, 7.0f, 1.0f};
    SmoothDampStep(&s, 0.016f);
    EXPECT_EQ(s.value, 7.0f);
    EXPECT_EQ(s.velocity, 0.0f);
}

}  // namespace
