// Transform stacks, projections and the camera snapshot.
#include "Engine/Gr/GrTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

class GrTransformTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (uint32_t stack = 0; stack < GR_TRANSFORMS; ++stack)
            GrTransformIdentity(stack);
    }
    void TearDown() override {
        for (uint32_t stack = 0; stack < GR_TRANSFORMS; ++stack)
            GrTransformIdentity(stack);
        GrTransShutdown();
        EXPECT_EQ(GrTransLiveCount(), 0u);
    }
};

// The device form applied to a row vector (x, y, z, 1).
void Project(const float d[16], const float p[3], float out[4]) {
    for (int c = 0; c < 4; ++c)
        out[c] = p[0] * d[c] + p[1] * d[4 + c] + p[2] * d[8 + c] + d[12 + c];
}

TEST_F(GrTransformTest, PushTranslatePopRestoresTheTopAndTranslatesInPlaceAtAPrivateTop) {
    GrTransformTranslate(GR_TRANSFORM_WORLD, {1, 2, 3});
    const GrMatrix* base = GrTransformGetMatrix(GR_TRANSFORM_WORLD);
    GrTransformPush(GR_TRANSFORM_WORLD);
    EXPECT_EQ(GrTransformGetMatrix(GR_TRANSFORM_WORLD), base);  // shared until changed
    GrTransformTranslate(GR_TRANSFORM_WORLD, {10, 0, 0});
    const GrMatrix* first = GrTransformGetMatrix(GR_TRANSFORM_WORLD);
    EXPECT_EQ(first, base + 1);
    GrTransformTranslate(GR_TRANSFORM_WORLD, {10, 0, 0});
    EXPECT_EQ(GrTransformGetMatrix(GR_TRANSFORM_WORLD), first);  // one slot for both
    EXPECT_FLOAT_EQ(first->m[0][3], 21);
    GrTransformPop(GR_TRANSFORM_WORLD, 1);
    EXPECT_EQ(GrTransformGetMatrix(GR_TRANSFORM_WORLD), base);
    EXPECT_FLOAT_EQ(base->m[0][3], 1);
}

TEST_F(GrTransformTest, ScaleFlagsAndTheirChecks) {
    GrTransformScale(GR_TRANSFORM_WORLD, {1, 1, 1});
    EXPECT_EQ(GrTransformGetMatrix(GR_TRANSFORM_WORLD)->flags, GR_MATRIX_SCALE);
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    GrTransformScale(GR_TRANSFORM_WORLD, {1, 1, 1.02f});
    EXPECT_EQ(GrTransformGetMatrix(GR_TRANSFORM_WORLD)->flags, GR_MATRIX_SCALE | GR_MATRIX_NON_UNIFORM_SCALE);
    GrTransformScale(GR_TRANSFORM_TEXTURE, {-1, 1, 1});  // texture stacks may mirror
    EXPECT_DEATH(GrTransformScale(GR_TRANSFORM_WORLD, {-1, 1, 1}), "scale.x > 0");
    EXPECT_DEATH(GrTransformScale(GR_TRANSFORM_VIEW, {2, 2, 2}), "transform != GR_TRANSFORM_VIEW");
    EXPECT_DEATH(GrTransformIdentity(GR_TRANSFORMS), "transform < GR_TRANSFORMS");
}

TEST_F(GrTransformTest, PushLevelsAndPopsAreBounded) {
    for (int i = 0; i < 29; ++i)
        GrTransformPush(GR_TRANSFORM_TEXTURE);
    EXPECT_DEATH(GrTransformPush(GR_TRANSFORM_TEXTURE), "m_pushIndex != PUSH_COUNT");
    GrTransformPop(GR_TRANSFORM_TEXTURE, 29);
    EXPECT_DEATH(GrTransformPop(GR_TRANSFORM_TEXTURE, 1), "m_pushIndex >= popCount");
    EXPECT_DEATH(GrTransformPop(GR_TRANSFORM_TEXTURE, 0), "popCount");
}

// The camera snapshot follows stacks 0 and 1 only; a model's hold keeps an
// old one (and its id) alive.
TEST_F(GrTransformTest, SnapshotsChangeWithTheCameraStacksOnly) {
    CGrTransSnapshot* first = GrTransGetCurrent();
    EXPECT_EQ(GrTransGetCurrent(), first);
    GrTransformTranslate(GR_TRANSFORM_WORLD, {1, 0, 0});
    EXPECT_EQ(GrTransGetCurrent(), first);
    GrTransAddRef(first);
    const uint32_t id = GrTransGetId(first);
    GrTransformTranslate(GR_TRANSFORM_VIEW, {0, 0, 5});
    CGrTransSnapshot* second = GrTransGetCurrent();
    EXPECT_NE(second, first);
    EXPECT_NE(GrTransGetId(second), id);
    EXPECT_EQ(GrTransGetId(first), id);
    float view[16], projection[16], eye[3];
    GrTransDdiGetCamera(GrTransGetId(second), view, projection, eye);
    EXPECT_FLOAT_EQ(view[14], 5);
    EXPECT_FLOAT_EQ(eye[2], -5);
    GrTransRelease(first);
    EXPECT_EQ(GrTransLiveCount(), 1u);
    // An id let go of answers identities rather than failing.
    GrTransDdiGetCamera(id, view, projection, eye);
    EXPECT_FLOAT_EQ(view[14], 0);
    EXPECT_FLOAT_EQ(projection[0], 1);
}

// A camera set again while its snapshot lives gets that snapshot back (the
// frame system sets one per frame in every render step); once let go of it
// is freed. Occluders belong to one use of a camera: added to a snapshot
// found again they go to a snapshot of its own, and the camera is not found
// with them later.
TEST_F(GrTransformTest, ACameraSetAgainFindsItsLiveSnapshot) {
    auto setCamera = [](float x) {
        GrTransformIdentity(GR_TRANSFORM_PROJECTION);
        GrTransformIdentity(GR_TRANSFORM_VIEW);
        GrTransformProjectRect(GR_TRANSFORM_PROJECTION, {-2, -1, 2, 1}, 100);
        GrTransformTranslate(GR_TRANSFORM_VIEW, {x, 0, 1});
    };
    setCamera(3);
    CGrTransSnapshot* first = GrTransGetCurrent();
    GrTransAddRef(first);
    const uint32_t id = GrTransGetId(first);
    setCamera(4);
    CGrTransSnapshot* other = GrTransGetCurrent();
    EXPECT_NE(other, first);
    setCamera(3);
    EXPECT_EQ(GrTransGetCurrent(), first);
    EXPECT_EQ(GrTransGetId(GrTransGetCurrent()), id);
    EXPECT_EQ(GrTransLiveCount(), 1u);  // the other one was let go of

    // Occluders on the snapshot found again: the current one becomes its own.
    const MathVec3 quad[4] = {{-1, -1, 50}, {1, -1, 50}, {1, 1, 50}, {-1, 1, 50}};
    GrTransAddOccluders(1, quad);
    CGrTransSnapshot* occluded = GrTransGetCurrent();
    EXPECT_NE(occluded, first);
    uint32_t cullId, count = 0, firstCount = 0;
    const GrPlane* planes;
    const GrPlane* occluders;
    float depthRange;
    GrTransGetCullInfo(occluded, &cullId, &planes, &depthRange, &count, &occluders);
    EXPECT_EQ(count, 5u);
    GrTransGetCullInfo(first, &cullId, &planes, &depthRange, &firstCount, &occluders);
    EXPECT_EQ(firstCount, 0u);
    // Neither the one with occluders nor, once let go of, the first comes back.
    setCamera(4);
    setCamera(3);
    EXPECT_NE(GrTransGetCurrent(), occluded);
    EXPECT_EQ(GrTransGetCurrent(), first);
    setCamera(4);
    GrTransRelease(first);
    EXPECT_EQ(GrTransLiveCount(), 0u);
    setCamera(3);
    GrTransGetCurrent();
    EXPECT_EQ(GrTransLiveCount(), 1u);
}

// A matrix set on a camera stack is a new camera, also right after a held
// snapshot was set (it is the current one at once, not made on first use).
TEST_F(GrTransformTest, AMatrixSetOnACameraStackIsANewCamera) {
    GrTransformTranslate(GR_TRANSFORM_VIEW, {1, 2, 3});
    CGrTransSnapshot* held = GrTransHoldCurrent();
    GrTransSetCamera(held);
    GrMatrix view = *GrTransformGetMatrix(GR_TRANSFORM_VIEW);
    view.m[0][3] = 7;
    GrTransformSetMatrix(GR_TRANSFORM_VIEW, view);
    CGrTransSnapshot* current = GrTransGetCurrent();
    EXPECT_NE(current, held);
    float d[16], projection[16], eye[3];
    GrTransDdiGetCamera(GrTransGetId(current), d, projection, eye);
    EXPECT_EQ(d[12], 7.0f);
    // A world matrix leaves the camera alone.
    GrTransformSetMatrix(GR_TRANSFORM_WORLD, view);
    EXPECT_EQ(GrTransGetCurrent(), current);
    GrTransReleaseHeld(held);
}

// A held snapshot set again gives back its camera as the stacks had it
// (view, projection and the inverse projection the unprojections use) and
// is the current snapshot, without another being made; occluders added
// while it is current go to a copy, as on any snapshot others hold.
TEST_F(GrTransformTest, AHeldSnapshotSetAgainIsTheCameraItWasMadeWith) {
    auto setCamera = [](float x) {
        GrTransformIdentity(GR_TRANSFORM_PROJECTION);
        GrTransformIdentity(GR_TRANSFORM_VIEW);
        GrTransformProjectRect(GR_TRANSFORM_PROJECTION, {-2, -1, 2 + x, 1}, 100);
        GrTransformTranslate(GR_TRANSFORM_VIEW, {x, 0, 1});
    };
    auto sameMatrix = [](const GrMatrix& a, const GrMatrix& b) { return memcmp(&a, &b, sizeof a) == 0; };
    setCamera(3);
    const GrMatrix view = *GrTransformGetMatrix(GR_TRANSFORM_VIEW);
    const GrMatrix projection = *GrTransformGetMatrix(GR_TRANSFORM_PROJECTION);
    const MathVec3 unprojected = GrTransformUnproject(0.5f, -0.25f, true);
    CGrTransSnapshot* held = GrTransHoldCurrent();

    // Another camera with the stacks pushed, then the held one set again.
    setCamera(7);
    const GrMatrix projection7 = *GrTransformGetMatrix(GR_TRANSFORM_PROJECTION);
    GrTransformPush(GR_TRANSFORM_PROJECTION);
    GrTransformScaleUniform(GR_TRANSFORM_PROJECTION, 2);
    CGrTransSnapshot* other = GrTransGetCurrent();
    EXPECT_NE(other, held);
    GrTransSetCamera(held);
    EXPECT_EQ(GrTransGetCurrent(), held);
    EXPECT_TRUE(sameMatrix(*GrTransformGetMatrix(GR_TRANSFORM_VIEW), view));
    EXPECT_TRUE(sameMatrix(*GrTransformGetMatrix(GR_TRANSFORM_PROJECTION), projection));
    const MathVec3 again = GrTransformUnproject(0.5f, -0.25f, true);
    EXPECT_EQ(again.x, unprojected.x);
    EXPECT_EQ(again.y, unprojected.y);
    EXPECT_EQ(again.z, unprojected.z);
    EXPECT_EQ(GrTransLiveCount(), 1u);  // the other camera's snapshot was let go of
    // It was set at the pushed level: the level below is still there to
    // pop back to.
    GrTransformPop(GR_TRANSFORM_PROJECTION, 1);
    EXPECT_TRUE(sameMatrix(*GrTransformGetMatrix(GR_TRANSFORM_PROJECTION), projection7));

    GrTransSetCamera(held);
    const MathVec3 quad[4] = {{-1, -1, 50}, {1, -1, 50}, {1, 1, 50}, {-1, 1, 50}};
    GrTransAddOccluders(1, quad);
    CGrTransSnapshot* occluded = GrTransGetCurrent();
    EXPECT_NE(occluded, held);
    uint32_t id, count = 1;
    const GrPlane* planes;
    const GrPlane* occluders;
    float depthRange;
    GrTransGetCullInfo(held, &id, &planes, &depthRange, &count, &occluders);
    EXPECT_EQ(count, 0u);
    // Set again, the held one comes back without the occluders.
    GrTransSetCamera(held);
    EXPECT_EQ(GrTransGetCurrent(), held);
    setCamera(7);
    GrTransReleaseHeld(held);
    EXPECT_EQ(GrTransLiveCount(), 0u);
}

// The current snapshot set from a hold borrows it: a holder letting go while
// it is current leaves it current (and alive) until the camera changes.
TEST_F(GrTransformTest, AHeldSnapshotLetGoOfWhileCurrentLivesUntilTheCameraChanges) {
    GrTransformTranslate(GR_TRANSFORM_VIEW, {1, 2, 3});
    CGrTransSnapshot* held = GrTransHoldCurrent();
    const uint32_t id = GrTransGetId(held);
    GrTransformTranslate(GR_TRANSFORM_VIEW, {1, 0, 0});
    GrTransSetCamera(held);
    GrTransReleaseHeld(held);
    EXPECT_EQ(GrTransGetCurrent(), held);
    EXPECT_EQ(GrTransFind(id), held);
    EXPECT_EQ(GrTransLiveCount(), 1u);
    // Held again, set twice and let go of while another camera is current.
    CGrTransSnapshot* again = GrTransHoldCurrent();
    EXPECT_EQ(again, held);
    GrTransSetCamera(again);
    GrTransformTranslate(GR_TRANSFORM_VIEW, {0, 1, 0});
    EXPECT_NE(GrTransGetCurrent(), held);
    EXPECT_EQ(GrTransFind(id), held);
    GrTransReleaseHeld(again);
    EXPECT_EQ(GrTransFind(id), nullptr);
    EXPECT_EQ(GrTransLiveCount(), 1u);
}

TEST_F(GrTransformTest, ProjectionFlagsAndDepthRange) {
    GrTransformProjectRect(GR_TRANSFORM_PROJECTION, {-2, -1, 2, 1}, 100);
    EXPECT_EQ(GrTransformGetMatrix(GR_TRANSFORM_PROJECTION)->flags, 0x6u);
    GrTransformIdentity(GR_TRANSFORM_PROJECTION);
    GrTransformProjectRect(GR_TRANSFORM_PROJECTION, {0, -1, 2, 1}, 100);
    EXPECT_EQ(GrTransformGetMatrix(GR_TRANSFORM_PROJECTION)->flags, 0xEu);
    GrTransformIdentity(GR_TRANSFORM_PROJECTION);
    GrTransformPerspective(GR_TRANSFORM_PROJECTION, 1.0f, 1024, 4.0f / 3, GR_PERSPECTIVE_VERTICAL);
    float d[16];
    GrMatrixProjectionToDevice(*GrTransformGetMatrix(GR_TRANSFORM_PROJECTION), d);
    float out[4];
    const float nearPoint[3] = {0, 0, 1};  // far / 1024
    Project(d, nearPoint, out);
    EXPECT_NEAR(out[2] / out[3], 0, 1e-6);
    const float farPoint[3] = {0, 0, 1024};
    Project(d, farPoint, out);
    EXPECT_NEAR(out[2] / out[3], 1 - std::ldexp(1.0, -20) - std::ldexp(1.0, -30), 1e-6);
    // The vertical field of view spans the height.
    const float top[3] = {0, 1024 * std::tan(0.5f), 1024};
    Project(d, top, out);
    EXPECT_NEAR(out[1] / out[3], 1, 1e-5);
}

TEST_F(GrTransformTest, DiagonalFieldOfViewCapsTheAspect) {
    GrTransformPerspective(GR_TRANSFORM_PROJECTION, 1.0f, 10, 2.0f, GR_PERSPECTIVE_DIAGONAL);
    const GrMatrix* p = GrTransformGetMatrix(GR_TRANSFORM_PROJECTION);
    // Y = far t / sqrt(1 + 1.777778^2), X = 2 Y: the scales are 2 / (2X), 2 / (2Y).
    const float y = 10 * std::tan(0.5f) / std::sqrt(1 + 1.777778f * 1.777778f);
    EXPECT_NEAR(p->m[1][1], 1 / y, 1e-5);
    EXPECT_NEAR(p->m[0][0], 1 / (2 * y), 1e-5);
}

TEST_F(GrTransformTest, FieldOfViewConversionsRoundTrip) {
    EXPECT_NEAR(GrPerspectiveConvertFov(0.8f, 1, GR_PERSPECTIVE_HORIZONTAL, GR_PERSPECTIVE_VERTICAL), 0.8f,
                1e-6);
    const float diagonal =
        GrPerspectiveConvertFov(0.8f, 1.5f, GR_PERSPECTIVE_HORIZONTAL, GR_PERSPECTIVE_DIAGONAL);
    EXPECT_GT(diagonal, 0.8f);
    EXPECT_NEAR(GrPerspectiveConvertFov(diagonal, 1.5f, GR_PERSPECTIVE_DIAGONAL, GR_PERSPECTIVE_HORIZONTAL),
                0.8f, 1e-5);
}

// The hidden inverse keeps unprojection exact: near and far points of one
// screen point lie on one ray from the eye, and a translated projection
// maps the moved origin back.
TEST_F(GrTransformTest, UnprojectionFollowsTheProjection) {
    GrTransformPerspective(GR_TRANSFORM_PROJECTION, 1.2f, 500, 1.5f, GR_PERSPECTIVE_HORIZONTAL);
    const MathVec3 nearPoint = GrTransformUnproject(0.5f, -0.25f, false);
    const MathVec3 farPoint = GrTransformUnproject(0.5f, -0.25f, true);
    EXPECT_NEAR(farPoint.z, 500, 1e-3);
    EXPECT_NEAR(nearPoint.x / nearPoint.z, farPoint.x / farPoint.z, 1e-5);
    EXPECT_NEAR(nearPoint.y / nearPoint.z, farPoint.y / farPoint.z, 1e-5);
    GrTransformIdentity(GR_TRANSFORM_PROJECTION);
    GrTransformTranslate(GR_TRANSFORM_PROJECTION, {3, 4, 0});
    const MathVec3 origin = GrTransformUnproject(3, 4, true);
    EXPECT_NEAR(origin.x, 0, 1e-6);
    EXPECT_NEAR(origin.y, 0, 1e-6);
}

}  // namespace
