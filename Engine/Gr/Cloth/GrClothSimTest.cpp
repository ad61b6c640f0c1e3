/*
 * Drives the simulation core directly with hand-made matrices, without a cloth object or a model.
 * Most tests build a small hanging strip, pass a frame time through the gate and run a step only
 * when the gate allows it, then read the point arrays. A frame of 0.04 s is longer than one step,
 * so it always triggers one. Tests that pass zero iterations switch off edges, colliders and
 * pinning to see the bare integration; the others check the constraints, timing, interpolation and
 * refusal of bad input.
 */
#include "Engine/Gr/Cloth/GrClothSim.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

GrMatrix Translation(float x, float y, float z) {
    GrMatrix m;
    GrMatrixIdentity(&m);
    m.m[0][3] = x;
    m.m[1][3] = y;
    m.m[2][3] = z;
    return m;
}

// A hanging strip: point 0 locked to the root, points 1..n-1 below it, one
// unit apart, joined by edges at rest.
struct Strip {
    GrClothSim sim;
    GrMatrix root = Translation(0, 0, 0);
    uint32_t group = 0;

    explicit Strip(uint32_t n = 4) {
        std::vector<float> pos;
        for (uint32_t j = 0; j < n; ++j) {
            pos.push_back(0.0f);
            pos.push_back(-float(j));
            pos.push_back(0.0f);
        }
        // The stride of 12 bytes is three packed floats. Only point 0 is locked.
        EXPECT_TRUE(GrClothSimInit(&sim, n, pos.data(), 12, 1));
        std::vector<uint16_t> pairs;
        std::vector<float> rest;
        for (uint32_t j = 0; j + 1 < n; ++j) {
            pairs.push_back(uint16_t(j));
            pairs.push_back(uint16_t(j + 1));
            rest.push_back(1.0f);
        }
        GrClothSimAddEdges(&sim, 0, n - 1, pairs.data(), rest.data());
    }
    // The input points at this strip's root and group, so the strip must outlive it, and a later
    // change to root shows through an input already made. Zeroed fields mean no acceleration and
    // no collider parts.
    GrClothStepInput Input(uint32_t iterations = 4) const {
        GrClothStepInput in = {};
        in.groups = &root;
        in.groupCount = 1;
        in.vertGroups = &group;
        in.vertGroupCount = 1;
        in.mass = 1.0f;
        in.iterations = iterations;
        return in;
    }
    // Follows the order the core expects: the gate first, then a step only if it says so. Returns
    // whether a step ran.
    bool Frame(float seconds, uint32_t iterations = 4) {
        if (!GrClothSimGate(&sim, seconds))
            return false;
        EXPECT_TRUE(GrClothSimStep(&sim, Input(iterations)));
        return true;
    }
    const float* Cur(uint32_t j) const { return &sim.cps[0].cur[j * 3]; }
    const float* Prev(uint32_t j) const { return &sim.cps[0].prev[j * 3]; }
};

// A step lasts 3.33 frames of 10 ms, so the gaps must alternate between 3 and 4. The pending reset
// makes frame 0 step at once.
TEST(GrClothSim, TenMillisecondFramesStepEveryThirdOrFourthFrame) {
    Strip s;
    std::vector<int> stepFrames;
    for (int f = 0; f < 100; ++f)
        if (s.Frame(0.01f))
            stepFrames.push_back(f);
    ASSERT_GE(stepFrames.size(), 30u);
    EXPECT_EQ(stepFrames[0], 0);
    for (size_t i = 1; i < stepFrames.size(); ++i) {
        int gap = stepFrames[i] - stepFrames[i - 1];
        EXPECT_TRUE(gap == 3 || gap == 4) << "gap " << gap << " at step " << i;
    }
}

TEST(GrClothSim, LongFrameTakesOneStepAndClearsTheBacklog) {
    Strip s;
    ASSERT_TRUE(s.Frame(0.01f));
    // About 0.0233 s are left after the first frame. Taking off 0.2 and adding one step still
    // leaves about -0.143, which is clamped to zero.
    ASSERT_TRUE(s.Frame(0.2f));
    EXPECT_EQ(s.sim.stepTimeLeft, 0.0f);
    // The next frame steps again at once: no debt was kept.
    EXPECT_TRUE(s.Frame(0.001f));
}

TEST(GrClothSim, ZeroFrameDoesNothingExceptTheFirstReset) {
    Strip s;
    s.root = Translation(5, 0, 0);
    // The pending reset passes the gate at zero seconds; the second zero frame finds no reset and
    // is refused.
    EXPECT_TRUE(s.Frame(0.0f));
    EXPECT_FLOAT_EQ(s.Cur(2)[0], 5.0f);  // re-seated on the root
    EXPECT_FALSE(s.Frame(0.0f));
}

TEST(GrClothSim, RestingClothStaysAtRest) {
    Strip s;
    // With edges exactly at rest the correction is zero, so thirty steps must not make the strip
    // creep.
    for (int f = 0; f < 30; ++f)
        ASSERT_TRUE(s.Frame(0.04f));
    for (uint32_t j = 0; j < 4; ++j) {
        EXPECT_NEAR(s.Cur(j)[0], 0.0f, 1e-5f);
        EXPECT_NEAR(s.Cur(j)[1], -float(j), 1e-4f);
    }
}

TEST(GrClothSim, FarRootJumpShiftsEveryPointAndStopsIt) {
    struct Case {
        float dx, dy;
        bool teleports;
    };
    // The limit is on the squared distance, 1600: 30 and 30 give 1800 and jump, 20 and 20 give 800
    // and drag.
    const Case kCases[] = {{30, 30, true}, {20, 20, false}};
    for (const Case& c : kCases) {
        Strip s;
        s.Frame(0.04f);
        // Give the strip a velocity first, so that stopping it shows.
        s.sim.cps[0].prev[3 * 3 + 2] -= 0.1f;
        std::vector<float> before = s.sim.cps[0].cur;
        s.root = Translation(c.dx, c.dy, 0);
        // Zero iterations, so neither edges nor pinning hide the shift being measured.
        ASSERT_TRUE(s.Frame(0.04f, 0));
        for (uint32_t j = 0; j < 4; ++j) {
            float moved[3] = {s.Cur(j)[0] - before[j * 3], s.Cur(j)[1] - before[j * 3 + 1],
                              s.Cur(j)[2] - before[j * 3 + 2]};
            if (c.teleports) {
                EXPECT_NEAR(moved[0], c.dx, 1e-4f) << j;
                EXPECT_NEAR(moved[1], c.dy, 1e-4f) << j;
                for (int i = 0; i < 3; ++i)
                    EXPECT_EQ(s.Cur(j)[i], s.Prev(j)[i]) << "point " << j << " keeps a velocity";
            } else {
                // Dragged: the free points are pushed back against the root's
                // motion, by v * step for a mass of 1.
                if (j == 0)
                    continue;
                // For a move of 20 units this is about -0.67.
                EXPECT_NEAR(moved[0], -c.dx * GR_CLOTH_STEP, 0.01f) << j;
                EXPECT_NEAR(moved[1], -c.dy * GR_CLOTH_STEP, 0.01f) << j;
            }
        }
    }
}

// The lag is the root's move times the step over the mass: about -0.33 for mass 1 and -0.083 for
// mass 4. The lighter cloth therefore ends at the smaller x, and both stay below zero.
TEST(GrClothSim, HeavierClothLagsLess) {
    auto lag = [](float mass) {
        Strip s;
        s.Frame(0.04f);
        s.root = Translation(10, 0, 0);
        GrClothStepInput in = s.Input(0);
        in.mass = mass;
        EXPECT_TRUE(GrClothSimGate(&s.sim, 0.04f));
        EXPECT_TRUE(GrClothSimStep(&s.sim, in));
        return s.Cur(3)[0];
    };
    EXPECT_LT(lag(1.0f), lag(4.0f));
    EXPECT_LT(lag(4.0f), 0.0f);
}

TEST(GrClothSim, GravityFallsByVerletSteps) {
    // Without iterations the edge to the locked point does not hold point 1 back, so it falls
    // freely.
    Strip s(2);
    s.Frame(0.04f, 0);
    GrClothStepInput in = s.Input(0);
    in.acceleration[1] = -10.0f;
    float y0 = s.Cur(1)[1];
    // The expected falls are 1, 3 and 6 times 10 / 900, or about 0.011, 0.033 and 0.067.
    for (int k = 1; k <= 3; ++k) {
        ASSERT_TRUE(GrClothSimGate(&s.sim, 0.04f));
        ASSERT_TRUE(GrClothSimStep(&s.sim, in));
        // k(k+1)/2 steps of a * h^2 from rest.
        EXPECT_NEAR(s.Cur(1)[1], y0 - 10.0f * GR_CLOTH_STEP_SQ * float(k * (k + 1) / 2), 1e-5f);
    }
}

TEST(GrClothSim, StretchedEdgeRelaxesTowardsItsRestLength) {
    Strip s(2);
    s.Frame(0.04f, 0);
    // Index 4 is the y of point 1. Setting both arrays stretches the edge to 1.5 without giving
    // the point a velocity.
    s.sim.cps[0].cur[4] = -1.5f;
    s.sim.cps[0].prev[4] = -1.5f;
    for (int f = 0; f < 10; ++f)
        s.Frame(0.04f, 4);
    // The corrections themselves create velocity and nothing damps it, so the tolerance is wider
    // than in the resting test.
    EXPECT_NEAR(s.Cur(1)[1], -1.0f, 0.02f);
    EXPECT_EQ(s.Cur(0)[1], 0.0f);  // the locked point is put back
}

TEST(GrClothSim, SpherePushesOutByOneNewtonStep) {
    // A free point at (1, 0, 0) inside a sphere of radius 2 at the origin
    // lands at 2 / ((4 + 1) / 4) = 1.6 after one pass.
    const float pos[6] = {0, 10, 0, 1, 0, 0};
    GrClothSim sim;
    ASSERT_TRUE(GrClothSimInit(&sim, 2, pos, 12, 1));
    sim.colliders.push_back({GR_CLOTH_COLLIDER_SPHERE, 0, {0, 0, 0}, {0, 0, 1}, 2.0f});
    GrMatrix id = Translation(0, 0, 0);
    uint32_t group = 0;
    // One part is supplied, so the collider's bone 0 passes the range check. There are no edges,
    // so only the sphere can move the free point.
    GrClothStepInput in = {&id, 1, &group, 1, &id, 1, {0, 0, 0}, 1.0f, 1};
    ASSERT_TRUE(GrClothSimGate(&sim, 0.04f));
    ASSERT_TRUE(GrClothSimStep(&sim, in));
    EXPECT_NEAR(sim.cps[0].cur[3], 1.6f, 1e-5f);
}

TEST(GrClothSim, CylinderIgnoresPointsBehindItsCentreAndPlanePushesToItsSide) {
    // Points 1 and 2 have the same radial offset of 0.5 and differ only in z, one on each side of
    // the centre.
    const float pos[9] = {0, 10, 0, 0.5f, 0, -1, 0.5f, 0, 1};
    GrClothSim sim;
    ASSERT_TRUE(GrClothSimInit(&sim, 3, pos, 12, 1));
    // The axis has length 2 on purpose: it must be normalised, or the distance along it would come
    // out wrong.
    sim.colliders.push_back({GR_CLOTH_COLLIDER_CYLINDER, 0, {0, 0, 0}, {0, 0, 2}, 1.0f});
    GrMatrix id = Translation(0, 0, 0);
    uint32_t group = 0;
    GrClothStepInput in = {&id, 1, &group, 1, &id, 1, {0, 0, 0}, 1.0f, 1};
    ASSERT_TRUE(GrClothSimGate(&sim, 0.04f));
    ASSERT_TRUE(GrClothSimStep(&sim, in));
    EXPECT_EQ(sim.cps[0].cur[3], 0.5f);  // behind the centre: untouched
    // One Newton step takes 0.5 to about 0.8, short of the radius of 1, hence the loose limit.
    EXPECT_GT(sim.cps[0].cur[6], 0.75f);  // in front: pushed out radially
    EXPECT_EQ(sim.cps[0].cur[8], 1.0f);

    // Replaces the cylinder. Point 1 is still at z = -1, behind the plane, and must land on it.
    sim.colliders.assign(1, {GR_CLOTH_COLLIDER_PLANE, 0, {0, 0, 0}, {0, 0, 1}, 0.0f});
    ASSERT_TRUE(GrClothSimGate(&sim, 0.04f));
    ASSERT_TRUE(GrClothSimStep(&sim, in));
    EXPECT_NEAR(sim.cps[0].cur[5], 0.0f, 1e-6f);
}

TEST(GrClothSim, EdgesAreOrderedAndBadOnesDropped) {
    Strip s(4);
    s.sim.cps[0].edges.clear();
    // The pair 9, 0 names a point the strip of four does not have. The other three must come back
    // as (0, 2), (3, 0), (3, 1).
    const uint16_t pairs[] = {3, 1, 0, 2, 3, 0, 9, 0};
    const float rest[] = {1, 2, 3, 4};
    EXPECT_EQ(GrClothSimAddEdges(&s.sim, 0, 4, pairs, rest), 3u);
    const auto& e = s.sim.cps[0].edges;
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].index[0], 0u);
    EXPECT_EQ(e[0].index[1], 2u);
    EXPECT_EQ(e[1].index[0], 3u);
    EXPECT_EQ(e[1].index[1], 0u);
    EXPECT_EQ(e[2].index[0], 3u);
    EXPECT_EQ(e[2].index[1], 1u);
}

TEST(GrClothSim, BadGroupsFromDataAreRefused) {
    Strip s;
    // The input has one group, so 5 is out of range.
    uint32_t badGroup = 5;
    GrClothStepInput in = s.Input();
    in.vertGroups = &badGroup;
    ASSERT_TRUE(GrClothSimGate(&s.sim, 0.04f));
    EXPECT_FALSE(GrClothSimStep(&s.sim, in));
    // Even a bad index must not be read once the count says there are no entries.
    in.vertGroupCount = 0;
    EXPECT_FALSE(GrClothSimStep(&s.sim, in));
    float p[3] = {};
    EXPECT_FALSE(GrClothSimInit(&s.sim, 1, p, 12, 2));
}

TEST(GrClothSim, OutputInterpolatesBetweenTheLastTwoSteps) {
    Strip s(2);
    s.Frame(0.04f, 0);
    GrClothStepInput in = s.Input(0);
    in.acceleration[1] = -30.0f;
    ASSERT_TRUE(GrClothSimGate(&s.sim, 0.04f));
    ASSERT_TRUE(GrClothSimStep(&s.sim, in));
    // The step used up the frame: the next output shows the newest state.
    EXPECT_EQ(GrClothSimLerpFactor(s.sim), 1.0f);
    // Uses 0.001 s of a fresh step, so the factor starts just above 0.
    ASSERT_TRUE(GrClothSimGate(&s.sim, 0.001f));
    ASSERT_TRUE(GrClothSimStep(&s.sim, in));
    EXPECT_NEAR(GrClothSimLerpFactor(s.sim), 0.001f / GR_CLOTH_STEP, 1e-5f);
    float p[3];
    GrClothSimLerpPoint(s.sim, 1, 0.0f, p);
    EXPECT_EQ(p[1], s.Prev(1)[1]);
    // Brings the time since the step to exactly half a step. The gate refuses, but the factor
    // still advances.
    ASSERT_FALSE(GrClothSimGate(&s.sim, GR_CLOTH_STEP / 2 - 0.001f));
    float t = GrClothSimLerpFactor(s.sim);
    EXPECT_NEAR(t, 0.5f, 1e-5f);
    GrClothSimLerpPoint(s.sim, 1, t, p);
    EXPECT_NEAR(p[1], 0.5f * (s.Prev(1)[1] + s.Cur(1)[1]), 1e-6f);

    // The input made earlier sees this move through its pointer. Two units are below the jump
    // limit, so the previous root stays at 0 and a quarter of the way is 0.5.
    s.root = Translation(2, 0, 0);
    ASSERT_TRUE(GrClothSimGate(&s.sim, GR_CLOTH_STEP));
    ASSERT_TRUE(GrClothSimStep(&s.sim, in));
    GrMatrix r;
    GrClothSimLerpRoot(s.sim, 0.25f, &r);
    EXPECT_NEAR(r.m[0][3], 0.5f, 1e-6f);
}

// The reset doubles the positions through the root matrix and the rest lengths through its scale,
// so the edge is at rest at its new size.
TEST(GrClothSim, RootScaleScalesRestLengths) {
    Strip s(2);
    s.root.m[0][0] = s.root.m[1][1] = s.root.m[2][2] = 2.0f;
    s.root.flags = GR_MATRIX_SCALE;
    s.Frame(0.04f);
    // The matrix's scale estimate is within half a percent.
    EXPECT_NEAR(s.sim.cps[0].edges[0].restLength, 2.0f, 0.01f);
    EXPECT_NEAR(s.Cur(1)[1], -2.0f, 0.01f);
}

}  // namespace
