// The corners of convex solids against qhull's half-space intersection:
// random solids bounded by planes touching a sphere, whose corners each
// lie on three planes.
#include "Engine/Map/Sight/StBuild.h"

extern "C" {
#include <libqhull_r/libqhull_r.h>
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

namespace {

// The corners qhull finds for the half-spaces n . x + d <= 0 around the
// origin (inside every solid made here).
std::vector<std::array<double, 3>> QhullCorners(const std::vector<std::array<float, 4>>& planes) {
    std::vector<coordT> input;
    for (const auto& p : planes)
        input.insert(input.end(), {coordT(p[0]), coordT(p[1]), coordT(p[2]), coordT(p[3])});
    qhT context;
    qhT* qh = &context;
    QHULL_LIB_CHECK
    qh_zero(qh, stderr);
    char command[] = "qhull H0 0 0";
    std::vector<std::array<double, 3>> corners;
    if (!qh_new_qhull(qh, 4, int(planes.size()), input.data(), False, command, nullptr, stderr)) {
        facetT* facet;
        FORALLfacets {
            if (facet->offset < -qh->MINdenom) {
                std::array<double, 3> p;
                for (int k = 0; k < 3; ++k)
                    p[size_t(k)] = facet->normal[k] / -facet->offset + qh->feasible_point[k];
                corners.push_back(p);
            }
        }
    }
    qh_freeqhull(qh, !qh_ALL);
    int curlong, totlong;
    qh_memfreeshort(qh, &curlong, &totlong);
    return corners;
}

// The smallest |n_i . (n_j x n_k)| among the planes through the corner.
double TightestTriple(const std::vector<std::array<float, 4>>& planes, const std::array<double, 3>& p) {
    std::vector<const std::array<float, 4>*> through;
    for (const auto& pl : planes)
        if (std::fabs(pl[0] * p[0] + pl[1] * p[1] + pl[2] * p[2] + pl[3]) < 1e-3)
            through.push_back(&pl);
    double tightest = 1;
    for (size_t i = 0; i < through.size(); ++i)
        for (size_t j = i + 1; j < through.size(); ++j)
            for (size_t k = j + 1; k < through.size(); ++k) {
                const auto &a = *through[i], &b = *through[j], &c = *through[k];
                const double det = a[0] * (double(b[1]) * c[2] - double(b[2]) * c[1]) -
                                   a[1] * (double(b[0]) * c[2] - double(b[2]) * c[0]) +
                                   a[2] * (double(b[0]) * c[1] - double(b[1]) * c[0]);
                tightest = std::min(tightest, std::fabs(det));
            }
    return tightest;
}

TEST(StSolidVertices, RandomSolidsMatchQhull) {
    std::mt19937 rng(5);
    std::normal_distribution<float> normal(0, 1);
    std::uniform_real_distribution<float> radius(5, 50);
    int compared = 0;
    for (int s = 0; s < 200; ++s) {
        const float r = radius(rng);
        std::vector<std::array<float, 4>> planes;
        const int count = 6 + s % 9;
        for (int i = 0; i < count; ++i) {
            float n[3] = {normal(rng), normal(rng), normal(rng)};
            const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            planes.push_back({n[0] / length, n[1] / length, n[2] / length, -r});
        }
        std::vector<std::array<double, 3>> ours;
        StSolidVertices(planes.data(), uint32_t(planes.size()), &ours);
        const std::vector<std::array<double, 3>> theirs = QhullCorners(planes);
        if (theirs.empty())
            continue;  // an unbounded solid: too few planes to close it
        // Ill-conditioned solids are left out: a corner far out where three
        // nearly coplanar normals meet (the build skips such triples), or
        // two corners so close that the build's 0.01 slack admits points
        // just outside.
        bool wellShaped = true;
        for (size_t i = 0; i < theirs.size() && wellShaped; ++i) {
            const auto& a = theirs[i];
            wellShaped = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]) < 5 * r &&
                         !(TightestTriple(planes, a) < 0.02);
            for (size_t j = i + 1; j < theirs.size() && wellShaped; ++j) {
                const auto& b = theirs[j];
                wellShaped = std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2]) > 0.1;
            }
        }
        if (!wellShaped)
            continue;
        ++compared;
        // Every corner qhull finds is one of ours, and every one of ours
        // lies on the solid (within the 0.01 the build allows) near one of
        // qhull's: ours may repeat a corner where near-parallel planes meet.
        auto near = [](const std::array<double, 3>& a, const std::vector<std::array<double, 3>>& set) {
            for (const auto& b : set)
                if (std::fabs(a[0] - b[0]) < 1e-3 && std::fabs(a[1] - b[1]) < 1e-3 && std::fabs(a[2] - b[2]) < 1e-3)
                    return true;
            return false;
        };
        for (const auto& corner : theirs)
            EXPECT_TRUE(near(corner, ours)) << s;
        for (const auto& corner : ours)
            EXPECT_TRUE(near(corner, theirs)) << s;
    }
    EXPECT_GT(compared, 120);
}

}  // namespace
