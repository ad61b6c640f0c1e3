// Transform-stack operations, cameras and projections checked against GLM
// and Eigen, and the stack limits.
#include "Engine/Gr/GrTransform.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <random>

namespace {

// The transform stacks are global and outlive a test, so the fixture puts the tops back to
// identity both before and after each one. The tests then drive the stacks through the public
// calls and compare the top, its device form or the snapshot with GLM, Eigen or numbers worked out
// by hand.
class GrTransformGlmTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override {
        // Changing stacks 0 and 1 already lets go of the current snapshot; the shutdown after it
        // leaves none behind for the next test.
        Reset();
        GrTransShutdown();
    }
    // Identity clears only the current push level and leaves no level, so a test that pushes has
    // to pop back to level 0 itself.
    static void Reset() {
        for (uint32_t stack = 0; stack < GR_TRANSFORMS; ++stack)
            GrTransformIdentity(stack);
    }
};

// The top as a GLM matrix (column-major, column vectors).
glm::mat4 TopGlm(uint32_t stack) {
    const GrMatrix& m = *GrTransformGetMatrix(stack);
    // The 3 x 4 matrix has no fourth row; starting from identity supplies 0, 0, 0, 1. The flags
    // are not read, so this suits affine tops, not the divide of a perspective.
    glm::mat4 g(1.0f);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            g[c][r] = m.m[r][c];
    return g;
}

// Eigen indexes by row then column, so nothing is swapped here as it is for GLM. Doubles keep the
// rounding of a reference inverse well below that of the float stack.
Eigen::Matrix4d TopEigen(uint32_t stack) {
    const GrMatrix& m = *GrTransformGetMatrix(stack);
    Eigen::Matrix4d e = Eigen::Matrix4d::Identity();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            e(r, c) = m.m[r][c];
    return e;
}

// The tolerance is absolute per element, so callers with large translations must pass a larger
// one.
void ExpectNear(const glm::mat4& a, const glm::mat4& b, float tolerance) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(a[c][r], b[c][r], tolerance) << "row " << r << " column " << c;
}

MathVec3 RandomVec(std::mt19937& rng, float range) {
    std::uniform_real_distribution<float> v(-range, range);
    // Braces evaluate left to right, so x, y and z take their draws in a fixed order; a function
    // call's arguments would not guarantee that.
    return {v(rng), v(rng), v(rng)};
}

TEST_F(GrTransformGlmTest, LookAtIsTheLeftHandedGlmView) {
    std::mt19937 rng(11);
    for (int i = 0; i < 100; ++i) {
        const MathVec3 eye = RandomVec(rng, 100), target = RandomVec(rng, 100);
        // Without this the views would multiply onto each other, and 100 rounds of products on one
        // level would run past the 96 matrix slots.
        GrTransformIdentity(GR_TRANSFORM_VIEW);
        GrTransformLookAt(GR_TRANSFORM_VIEW, eye, target, {0, 0, 1});
        const glm::mat4 want =
            glm::lookAtLH(glm::vec3(eye.x, eye.y, eye.z), glm::vec3(target.x, target.y, target.z), glm::vec3(0, 0, 1));
        // The bound is 0.02: the translation column holds dot products with an eye of up to 100
        // per coordinate, so its rounding error grows with that range.
        ExpectNear(TopGlm(GR_TRANSFORM_VIEW), want, 2e-4f * 100);
        // Exact equality: a look-at matrix is rigid, so no scale bit may be set beside the
        // rotation.
        EXPECT_EQ(GrTransformGetMatrix(GR_TRANSFORM_VIEW)->flags, GR_MATRIX_ROTATION);
    }
}

TEST_F(GrTransformGlmTest, RotationsAndScalesCompose) {
    std::mt19937 rng(12);
    std::uniform_real_distribution<float> angle(-3, 3), scale(0.1f, 5);
    glm::mat4 want(1.0f);
    for (int i = 0; i < 20; ++i) {
        MathVec3 axis = RandomVec(rng, 1);
        const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
        // GrTransformRotate asserts that the squared axis length is within 0.02 of 1, so the
        // random axis has to be normalised first.
        axis = {axis.x / length, axis.y / length, axis.z / length};
        const float a = angle(rng);
        GrTransformRotate(GR_TRANSFORM_WORLD, a, axis);
        // The factor is the transpose of GLM's rotation by the same angle.
        want = want * glm::transpose(glm::rotate(glm::mat4(1.0f), a, glm::vec3(axis.x, axis.y, axis.z)));
        const MathVec3 s = {scale(rng), scale(rng), scale(rng)};
        GrTransformScale(GR_TRANSFORM_WORLD, s);
        want = glm::scale(want, glm::vec3(s.x, s.y, s.z));
        // Each round restarts the level from the GLM product, so the next rotation multiplies that
        // matrix and the level's slots don't pile up over the rounds.
        GrTransformIdentity(GR_TRANSFORM_WORLD);
        GrTransformSetMatrix(GR_TRANSFORM_WORLD, [&] {
            GrMatrix m;
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 4; ++c)
                    m.m[r][c] = want[c][r];
            // GrTransformSetMatrix copies the flags as given, so they must describe the elements:
            // a product of rotations and unequal scales needs all three bits.
            m.flags = GR_MATRIX_ROTATION | GR_MATRIX_SCALE | GR_MATRIX_NON_UNIFORM_SCALE;
            return m;
        }());
    }
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    GrTransformRotate(GR_TRANSFORM_WORLD, 0.7f, {0, 0, 1});
    ExpectNear(TopGlm(GR_TRANSFORM_WORLD), glm::transpose(glm::rotate(glm::mat4(1.0f), 0.7f, glm::vec3(0, 0, 1))),
               1e-6f);
    // 1.1 squared is 1.21, which is 0.21 away from 1 and trips the assertion. A death test runs
    // its statement in a child process, so the stacks here stay as they were.
    EXPECT_DEATH(GrTransformRotate(GR_TRANSFORM_WORLD, 1, {0, 0, 1.1f}), "fabs\\(magSq - 1.0f\\) < 0.02f");
}

TEST_F(GrTransformGlmTest, PerspectiveDeviceFormIsGlmsWithTheNearPlaneAtFarOver1024) {
    const float fov = 1.1f, aspect = 1.6f, farDistance = 2048;
    // The vertical type is needed for the comparison, since GLM's perspective takes the vertical
    // field of view.
    GrTransformPerspective(GR_TRANSFORM_PROJECTION, fov, farDistance, aspect, GR_PERSPECTIVE_VERTICAL);
    float view[16], projection[16];
    GrTransGetDeviceMatrices(view, projection);
    const glm::mat4 want = glm::perspectiveLH_ZO(fov, aspect, farDistance / 1024, farDistance);
    const float* w = glm::value_ptr(want);  // column-major: the row-vector form's row-major layout
    // The allowance grows with the element, so entries near 0 and the depth translation of about
    // -2 are both held to a few float roundings.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(projection[i], w[i], 2e-6f * (1 + std::fabs(w[i]))) << i;
    // A view point on the near plane has device depth 0; on the far plane 1 - 2^-20 - 2^-30.
    auto depth = [&](float z) {
        // The point is (0, 0, z, 1) as a row vector, so only rows 2 and 3 contribute: column 2
        // gives z and column 3 gives w. With far 2048 the near plane is at z = 2, where the two
        // terms of zc cancel.
        const float zc = z * projection[10] + projection[14], wc = z * projection[11] + projection[15];
        return zc / wc;
    };
    EXPECT_NEAR(depth(farDistance / 1024), 0.0f, 1e-6f);
    EXPECT_NEAR(depth(farDistance), 1.0f - std::ldexp(1.0f, -20) - std::ldexp(1.0f, -30), 1e-6f);
}

TEST_F(GrTransformGlmTest, OrthographicDeviceFormIsGlms) {
    const MathRect rect = {-40, -30, 60, 20};
    GrTransformOrtho(GR_TRANSFORM_PROJECTION, rect, 500);
    // The value includes GR_MATRIX_ORTHOGRAPHIC (0x10), the bit that marks a projection with no
    // perspective divide.
    EXPECT_EQ(GrTransformGetMatrix(GR_TRANSFORM_PROJECTION)->flags, 0x16u);
    float view[16], projection[16];
    GrTransGetDeviceMatrices(view, projection);
    // The near plane is at 0, so device depth is z / 500. The rect is 100 by 50, giving scales of
    // 0.02 and 0.04 and offsets of -0.2 and 0.2.
    const glm::mat4 want = glm::orthoLH_ZO(rect.x0, rect.x1, rect.y0, rect.y1, 0.0f, 500.0f);
    const float* w = glm::value_ptr(want);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(projection[i], w[i], 1e-6f) << i;
    // The hidden inverse maps projection space back.
    MathVec3 p[1] = {{0.5f, -0.25f, 0.3f}};
    // The inverse runs first, so the point starts in projection space; the forward top must then
    // bring it back to where it began.
    GrTransformPoints(GR_TRANSFORM_PROJECTION, true, 1, p);
    GrTransformPoints(GR_TRANSFORM_PROJECTION, false, 1, p);
    EXPECT_NEAR(p[0].x, 0.5f, 1e-6f);
    EXPECT_NEAR(p[0].z, 0.3f, 1e-6f);
}

// The operations do not commute, so a hidden-stack step that is missing or applied on the wrong
// side shows up as a failed round trip.
TEST_F(GrTransformGlmTest, TheHiddenStackStaysTheInverseOfTheProjection) {
    std::mt19937 rng(13);
    GrTransformPerspective(GR_TRANSFORM_PROJECTION, 1.0f, 1000, 1.3f, GR_PERSPECTIVE_HORIZONTAL);
    GrTransformPush(GR_TRANSFORM_PROJECTION);
    GrTransformTranslate(GR_TRANSFORM_PROJECTION, {1, 2, 3});
    GrTransformRotate(GR_TRANSFORM_PROJECTION, 0.4f, {0, 1, 0});
    GrTransformScale(GR_TRANSFORM_PROJECTION, {2, 3, 4});
    GrTransformScaleUniform(GR_TRANSFORM_PROJECTION, 0.5f);
    // These rows map (x, y, z) to (y + 5, 6 - x, z + 7), a quarter turn with a translation. On
    // stack 0 the basis has to be rigid.
    const GrMatrixRow r0 = {0, 1, 0, 5}, r1 = {-1, 0, 0, 6}, r2 = {0, 0, 1, 7};
    GrTransformMultiplyBasis(GR_TRANSFORM_PROJECTION, r0, r1, r2);
    GrTransformMapRect(GR_TRANSFORM_PROJECTION, {-1, -1, 1, 1}, {0, 0, 1, 1}, {0.1f, 0}, {1, 1}, true);
    GrTransformScaleTranslate(GR_TRANSFORM_PROJECTION, {1, 2, 1}, {3, 0, 0});
    for (int i = 0; i < 50; ++i) {
        const MathVec3 original = RandomVec(rng, 10);
        MathVec3 p[1] = {original};
        GrTransformPoints(GR_TRANSFORM_PROJECTION, false, 1, p);
        GrTransformPoints(GR_TRANSFORM_PROJECTION, true, 1, p);
        EXPECT_NEAR(p[0].x, original.x, 1e-3f);
        EXPECT_NEAR(p[0].y, original.y, 1e-3f);
        EXPECT_NEAR(p[0].z, original.z, 1e-3f);
    }
    // Leaves the level pushed above; the fixture's reset would only clear it and later tests would
    // start one level deep.
    GrTransformPop(GR_TRANSFORM_PROJECTION, 1);
}

TEST_F(GrTransformGlmTest, UnprojectionRoundTripsThroughTheCamera) {
    std::mt19937 rng(14);
    GrTransformPerspective(GR_TRANSFORM_PROJECTION, 1.2f, 5000, 1.5f, GR_PERSPECTIVE_DIAGONAL);
    const MathVec3 eye = {100, -50, 30};
    GrTransformLookAt(GR_TRANSFORM_VIEW, eye, {400, 200, 0}, {0, 0, 1});
    std::uniform_real_distribution<float> screen(-0.9f, 0.9f), depth(0.01f, 0.9f);
    for (int i = 0; i < 100; ++i) {
        const float x = screen(rng), y = screen(rng);
        const MathVec3 nearPoint = GrTransformUnproject(x, y, false);
        const MathVec3 farPoint = GrTransformUnproject(x, y, true);
        // Both project back to (x, y) and lie on one ray from the eye.
        for (const MathVec3& p : {nearPoint, farPoint}) {
            const MathVec2 back = GrTransformProjectPoint(p);
            EXPECT_NEAR(back.x, x, 1e-3f);
            EXPECT_NEAR(back.y, y, 1e-3f);
        }
        const Eigen::Vector3d a(nearPoint.x - eye.x, nearPoint.y - eye.y, nearPoint.z - eye.z);
        const Eigen::Vector3d b(farPoint.x - eye.x, farPoint.y - eye.y, farPoint.z - eye.z);
        // The cross product of two unit vectors has the sine of their angle as its length, so 0
        // means that both points lie on one ray.
        EXPECT_NEAR(a.normalized().cross(b.normalized()).norm(), 0.0, 1e-3);
        // The near plane is at far / 1024, so along a single ray the distances from the eye have
        // the same ratio.
        EXPECT_NEAR(b.norm() / a.norm(), 1024.0, 1.0);
        const MathVec3 direction = GrTransformScreenDirection(x, y);
        const Eigen::Vector3d d(direction.x, direction.y, direction.z);
        // The dot product also changes when the direction's length strays from 1, so this bounds
        // both its angle and its length.
        EXPECT_NEAR(d.dot(b.normalized()), 1.0, 5e-3);
    }
}

// The pushed level starts from the base, so its top is base x M, with M the level's own products.
// Then inverse(base x M) x base reduces to inverse(M), and the base drops out.
TEST_F(GrTransformGlmTest, PopInverseExpressesTheLowerTopRelativeToTheLocalMatrix) {
    GrTransformTranslate(GR_TRANSFORM_WORLD, {5, 0, 0});
    GrTransformRotate(GR_TRANSFORM_WORLD, 0.5f, {0, 0, 1});
    const Eigen::Matrix4d base = TopEigen(GR_TRANSFORM_WORLD);
    GrTransformPush(GR_TRANSFORM_WORLD);
    GrTransformRotate(GR_TRANSFORM_WORLD, -1.1f, {1, 0, 0});
    GrTransformTranslate(GR_TRANSFORM_WORLD, {1, 2, 3});
    GrTransformScaleUniform(GR_TRANSFORM_WORLD, 2);
    const Eigen::Matrix4d local = TopEigen(GR_TRANSFORM_WORLD);
    GrTransformPopInverse(GR_TRANSFORM_WORLD);
    const Eigen::Matrix4d want = local.inverse() * base;
    const Eigen::Matrix4d got = TopEigen(GR_TRANSFORM_WORLD);
    EXPECT_TRUE(got.isApprox(want, 1e-4)) << got << "\n" << want;
    // The first call already returned to level 0, so no level is left to pop.
    EXPECT_DEATH(GrTransformPopInverse(GR_TRANSFORM_WORLD), "m_pushIndex >= popCount");
}

TEST_F(GrTransformGlmTest, RestoreRevertsTheLevel) {
    GrTransformTranslate(GR_TRANSFORM_WORLD, {1, 0, 0});
    GrTransformPush(GR_TRANSFORM_WORLD);
    GrTransformTranslate(GR_TRANSFORM_WORLD, {2, 0, 0});
    // Taken before the push because the pointer itself is compared later: a new level starts on
    // the very matrix below it, and restoring goes back to that slot instead of making a copy.
    const GrMatrix* levelBase = GrTransformGetMatrix(GR_TRANSFORM_WORLD);
    GrTransformPush(GR_TRANSFORM_WORLD);
    GrTransformScale(GR_TRANSFORM_WORLD, {2, 2, 2});
    GrTransformRotate(GR_TRANSFORM_WORLD, 1, {0, 1, 0});
    GrTransformRestore(GR_TRANSFORM_WORLD, 1);
    EXPECT_EQ(GrTransformGetMatrix(GR_TRANSFORM_WORLD), levelBase);
    GrTransformScale(GR_TRANSFORM_WORLD, {2, 2, 2});
    // Leaves the level too, back to the start of the level below.
    GrTransformRestore(GR_TRANSFORM_WORLD, 2);
    // The lower level had reached 1 + 2 = 3, but a count of 2 also reverts that level to its entry
    // matrix, where x is 1.
    EXPECT_EQ(GrTransformGetMatrix(GR_TRANSFORM_WORLD)->m[0][3], 1.0f);
    GrTransformPop(GR_TRANSFORM_WORLD, 1);
    EXPECT_EQ(GrTransformGetMatrix(GR_TRANSFORM_WORLD)->m[0][3], 1.0f);
    EXPECT_DEATH(GrTransformPop(GR_TRANSFORM_WORLD, 1), "m_pushIndex >= popCount");
}

TEST_F(GrTransformGlmTest, NinetySixSlotsAtOneLevel) {
    // Identity at level 0 writes slot 1; 94 more products reach slot 95.
    for (int i = 0; i < 94; ++i)
        GrTransformScale(GR_TRANSFORM_TEXTURE, {1, 1, 1});
    // Slot 95 is the last of 96, so one more product fails. Scaling by 1 still takes a slot: the
    // factor's value does not matter.
    EXPECT_DEATH(GrTransformScale(GR_TRANSFORM_TEXTURE, {1, 1, 1}), "m_matrixIndex != MATRIX_COUNT");
}

TEST_F(GrTransformGlmTest, UniformScaleChecksDependOnTheStack) {
    // A mirrored texture mapping is accepted, whereas the perturbation stack insists on a positive
    // scale. The upper bound is strict, so exactly 10000 fails on the world stack.
    GrTransformScaleUniform(GR_TRANSFORM_TEXTURE, -1);
    EXPECT_DEATH(GrTransformScaleUniform(GR_TRANSFORM_PERTURB, -1), "scale > 0");
    EXPECT_DEATH(GrTransformScaleUniform(GR_TRANSFORM_WORLD, 10000), "scale < 10000.0f");
}

TEST_F(GrTransformGlmTest, MapRectAndFovTangents) {
    GrTransformMapRect(GR_TRANSFORM_WORLD, {-1, -1, 1, 1}, {0, 0, 1, 1}, {0, 0}, {1, 1}, false);
    const GrMatrix& m = *GrTransformGetMatrix(GR_TRANSFORM_WORLD);
    // A source width of 2 onto a target width of 1 gives scale 0.5; the source edge -1 then lands
    // on -0.5, so an offset of 0.5 moves it to 0. These values are exact in binary, hence the
    // equality checks.
    EXPECT_EQ(m.m[0][0], 0.5f);
    EXPECT_EQ(m.m[1][1], 0.5f);
    EXPECT_EQ(m.m[0][3], 0.5f);
    EXPECT_EQ(m.m[1][3], 0.5f);
    EXPECT_EQ(m.flags, GR_MATRIX_SCALE);
    GrTransformPerspective(GR_TRANSFORM_PROJECTION, 1.0f, 100, 2.0f, GR_PERSPECTIVE_HORIZONTAL);
    const MathVec2 t = GrTransGetFovTangents();
    EXPECT_NEAR(t.x, std::tan(0.5f), 1e-6f);
    // The tangent, not the angle, is divided by the aspect: tan(0.5) is about 0.546 across, so
    // 0.273 upwards at aspect 2.
    EXPECT_NEAR(t.y, std::tan(0.5f) / 2, 1e-6f);
}

TEST_F(GrTransformGlmTest, SnapshotFrustumCullsAndGivesTheNearDepth) {
    GrTransformPerspective(GR_TRANSFORM_PROJECTION, 1.0f, 1024, 1.0f, GR_PERSPECTIVE_VERTICAL);
    GrTransformLookAt(GR_TRANSFORM_VIEW, {0, 0, 0}, {0, 0, 10}, {0, 1, 0});
    CGrTransSnapshot* s = GrTransGetCurrent();
    uint32_t id, occluderCount;
    const GrPlane *planes, *occluders;
    float range;
    GrTransGetCullInfo(s, &id, &planes, &range, &occluderCount, &occluders);
    // The depth range is far minus near: 1024 - 1024 / 1024 = 1023.
    EXPECT_NEAR(range, 1023.0f, 0.01f);
    // A visible sphere touching the near plane (z = 1).
    GrBound b = {{0, 0, 1.5f}, 0.5f, {0.3f, 0.3f, 0.3f}};
    float depth;
    // An assertion, since the depth is read next and means something only for a visible bound.
    ASSERT_TRUE(GrBoundTestFrustum(b, planes, range, occluderCount, occluders, &depth));
    // The planes are normalised by the table-driven reciprocal root (within
    // 0.4 %), which moves the far plane by up to 4 units of its 1024 and the
    // depth by up to 4/1024; a frustum of exact planes gives 1/1024 exactly.
    EXPECT_NEAR(depth, 0.0009765625f, 4.0f / 1024);
    b.m_center = {0, 0, -5};
    EXPECT_FALSE(GrBoundTestFrustum(b, planes, range, occluderCount, occluders, &depth));
    // At z = 500 the half width is 500 x tan(0.5), about 273, so x = 600 is far outside even with
    // the radius of 0.5.
    b.m_center = {600, 0, 500};  // outside the right side (half angle 0.5 rad)
    EXPECT_FALSE(GrBoundTestFrustum(b, planes, range, occluderCount, occluders, &depth));
    // An occluder quad at z = 100 hides what lies behind it.
    const MathVec3 quad[4] = {{-50, -50, 100}, {50, -50, 100}, {50, 50, 100}, {-50, 50, 100}};
    GrTransAddOccluders(1, quad);
    // Fetched again because the occluder count and pointer changed. The stacks were not touched,
    // so the snapshot is still the current one that received the quad.
    GrTransGetCullInfo(s, &id, &planes, &range, &occluderCount, &occluders);
    ASSERT_EQ(occluderCount, 5u);
    // The side planes pass through the eye, so the hidden region widens with depth: 50 either way
    // at z = 100 becomes 150 at z = 300.
    b.m_center = {0, 0, 300};
    EXPECT_FALSE(GrBoundTestFrustum(b, planes, range, occluderCount, occluders, &depth));
    // On the same axis but nearer than the quad, so the plane facing the eye must keep it visible.
    b.m_center = {0, 0, 50};
    EXPECT_TRUE(GrBoundTestFrustum(b, planes, range, occluderCount, occluders, &depth));
}

}  // namespace
