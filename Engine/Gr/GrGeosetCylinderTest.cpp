// Cylinder and cone picks against a brute-force reference: the nearest point
// along the axis of the part of a triangle inside the volume, found by
// sampling the triangle densely.
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// The smallest z of the samples of the triangle within radius r of the z
// axis; +infinity when none is.
float SampledNearest(const float p[3][3], float r) {
    constexpr int kSteps = 400;
    float best = kInf;
    for (int i = 0; i <= kSteps; ++i) {
        for (int j = 0; i + j <= kSteps; ++j) {
            const float a = float(i) / kSteps, b = float(j) / kSteps, c = 1 - a - b;
            const float x = a * p[0][0] + b * p[1][0] + c * p[2][0];
            const float y = a * p[0][1] + b * p[1][1] + c * p[2][1];
            const float z = a * p[0][2] + b * p[1][2] + c * p[2][2];
            if (x * x + y * y <= r * r)
                best = std::min(best, z);
        }
    }
    return best;
}

TEST(GrGeosetCylinder, NearestHitsAgreeWithSampling) {
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    std::mt19937 rng(21);
    std::uniform_real_distribution<float> xy(-3, 3), z(5, 15), radius(0.2f, 1.5f);
    int hits = 0, misses = 0;
    for (int t = 0; t < 300; ++t) {
        float p[3][3];
        for (auto& v : p)
            v[0] = xy(rng), v[1] = xy(rng), v[2] = z(rng);
        // Wind it to face the ray (along +z), as picks see only front faces.
        const float w = (p[0][1] - p[1][1]) * (p[2][0] - p[1][0]) - (p[0][0] - p[1][0]) * (p[2][1] - p[1][1]);
        if (w > 0)
            std::swap(p[1], p[2]);
        const uint16_t indices[3] = {0, 1, 2};
        HGrGeoset g = GrGeosetCreate(3, GR_FVF_POSITION, p, 3, indices, 0);
        ASSERT_TRUE(g);
        const float r = radius(rng);
        float got = kInf;
        GrGeosetIntersectCylinder(g, {0, 0, 0}, {0, 0, 1}, r, &got);
        const float want = SampledNearest(p, r);
        if (want == kInf) {
            // Sampling can miss a sliver just inside the cylinder.
            EXPECT_TRUE(got == kInf || got >= 5 - 1e-3f) << t;
            ++misses;
        } else {
            // The exact answer is at most the sampled one, and close to it.
            EXPECT_LE(got, want + 1e-3f) << t;
            EXPECT_GE(got, want - 0.1f) << t;
            ++hits;
        }
        GrGeosetClose(g);
    }
    EXPECT_GT(hits, 40);
    EXPECT_GT(misses, 40);
}

// The same for cones with their apex at the origin: inside means
// x^2 + y^2 <= (t z)^2 with z > 0.
float SampledNearestCone(const float p[3][3], float t) {
    constexpr int kSteps = 400;
    float best = kInf;
    for (int i = 0; i <= kSteps; ++i) {
        for (int j = 0; i + j <= kSteps; ++j) {
            const float a = float(i) / kSteps, b = float(j) / kSteps, c = 1 - a - b;
            const float x = a * p[0][0] + b * p[1][0] + c * p[2][0];
            const float y = a * p[0][1] + b * p[1][1] + c * p[2][1];
            const float z = a * p[0][2] + b * p[1][2] + c * p[2][2];
            if (z > 0 && x * x + y * y <= t * t * z * z)
                best = std::min(best, z);
        }
    }
    return best;
}

TEST(GrGeosetCone, NearestHitsAgreeWithSampling) {
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    std::mt19937 rng(22);
    std::uniform_real_distribution<float> xy(-3, 3), z(5, 15), tangent(0.02f, 0.2f);
    int hits = 0, misses = 0;
    for (int t = 0; t < 300; ++t) {
        float p[3][3];
        for (auto& v : p)
            v[0] = xy(rng), v[1] = xy(rng), v[2] = z(rng);
        const float w = (p[0][1] - p[1][1]) * (p[2][0] - p[1][0]) - (p[0][0] - p[1][0]) * (p[2][1] - p[1][1]);
        if (w > 0)
            std::swap(p[1], p[2]);
        const uint16_t indices[3] = {0, 1, 2};
        HGrGeoset g = GrGeosetCreate(3, GR_FVF_POSITION, p, 3, indices, 0);
        ASSERT_TRUE(g);
        const float k = tangent(rng);
        float got = kInf;
        GrGeosetIntersectCone(g, {0, 0, 0}, {0, 0, 1}, k, &got);
        const float want = SampledNearestCone(p, k);
        if (want == kInf) {
            EXPECT_TRUE(got == kInf || got >= 5 - 1e-3f) << t;
            ++misses;
        } else {
            EXPECT_LE(got, want + 1e-3f) << t;
            EXPECT_GE(got, want - 0.1f) << t;
            ++hits;
        }
        GrGeosetClose(g);
    }
    EXPECT_GT(hits, 40);
    EXPECT_GT(misses, 40);
}

}  // namespace
