// Drawing transforms and the projection of 3-D frames on the renderer's
// transform stacks.
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameSysTestUtil.h"
#include "Engine/Frame/FrameTestUtil.h"

#include "Engine/Gr/GrTransform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class FrameTransformTest : public FrameSysTest {
protected:
    void TearDown() override {
        GrTransformIdentity(GR_TRANSFORM_PROJECTION);
        GrTransformIdentity(GR_TRANSFORM_VIEW);
        FrameSysTest::TearDown();
    }

    // A point of the frame's client space through view and projection, as
    // clip x, y over w.
    static MathVec2 Clip(float x, float y) {
        const GrMatrix& v = *GrTransformGetMatrix(GR_TRANSFORM_VIEW);
        const GrMatrix& p = *GrTransformGetMatrix(GR_TRANSFORM_PROJECTION);
        float q[3], r[3];
        for (int i = 0; i < 3; ++i)
            q[i] = v.m[i][0] * x + v.m[i][1] * y + v.m[i][3];
        for (int i = 0; i < 3; ++i)
            r[i] = p.m[i][0] * q[0] + p.m[i][1] * q[1] + p.m[i][2] * q[2] + p.m[i][3];
        return {r[0] / r[2], r[1] / r[2]};
    }

    // A frame drawing 3-D content (its visible rect is its client rect
    // within its parent's) or a plain one (its visible rect is its parent's).
    FrameId Child(MathVec2 pos, MathVec2 size, uint32_t styles = FRAME_STYLE_MOUSE_NDC) {
        const FrameId frame = FrameCreate(0, styles, 1, FrameTestProc(0), 0, nullptr);
        FrameSetRect(frame, pos, size);
        Step();
        return frame;
    }
};

// The client transform maps the frame's visible rect onto clip space, with
// client coordinates measured from the client origin: for a plain frame the
// rect it may show in, its parent's (here the screen).
TEST_F(FrameTransformTest, ClientTransformMapsTheVisibleRectOntoClipSpace) {
    const FrameId plain = Child({100, 200}, {300, 100}, 0);
    FrameUseClientTransform(plain);
    const MathVec2 screen = FrameGetScreenSize();
    const MathVec2 origin = Clip(0, 0);
    EXPECT_NEAR(origin.x, 100 / screen.x * 2 - 1, 1e-5);
    EXPECT_NEAR(origin.y, 200 / screen.y * 2 - 1, 1e-5);

    const FrameId frame = Child({100, 200}, {300, 100});
    FrameUseClientTransform(frame);
    const MathVec2 lowerLeft = Clip(0, 0), upperRight = Clip(300, 100), centre = Clip(150, 50);
    EXPECT_NEAR(lowerLeft.x, -1, 1e-5);
    EXPECT_NEAR(lowerLeft.y, -1, 1e-5);
    EXPECT_NEAR(upperRight.x, 1, 1e-5);
    EXPECT_NEAR(upperRight.y, 1, 1e-5);
    EXPECT_NEAR(centre.x, 0, 1e-5);
    // The view puts the UI on the near plane: w is the depth factor.
    const GrMatrix& p = *GrTransformGetMatrix(GR_TRANSFORM_PROJECTION);
    EXPECT_FLOAT_EQ(p.m[2][2], 1.0f / 1024);
    EXPECT_FLOAT_EQ(GrTransformGetMatrix(GR_TRANSFORM_VIEW)->m[2][3], 1);
}

// The frame transform maps the parent's clip rect (the screen for a child of
// the root) with coordinates from the frame's outer origin.
TEST_F(FrameTransformTest, FrameTransformMapsTheParentsClipRect) {
    const FrameId frame = Child({100, 200}, {300, 100});
    FrameUseFrameTransform(frame);
    const MathVec2 screen = FrameGetScreenSize();
    const MathVec2 origin = Clip(0, 0);
    EXPECT_NEAR(origin.x, 100 / screen.x * 2 - 1, 1e-5);
    EXPECT_NEAR(origin.y, 200 / screen.y * 2 - 1, 1e-5);
    const MathVec2 corner = Clip(screen.x - 100, screen.y - 200);
    EXPECT_NEAR(corner.x, 1, 1e-5);
    EXPECT_NEAR(corner.y, 1, 1e-5);
}

TEST_F(FrameTransformTest, EmptyRectsSetNothing) {
    const FrameId frame = Child({100, 200}, {0, 100});
    GrTransformIdentity(GR_TRANSFORM_PROJECTION);
    GrTransformTranslate(GR_TRANSFORM_PROJECTION, {7, 0, 0});
    FrameUseClientTransform(frame);
    FrameSetProjection(frame, 1.0f, 100, 0);
    EXPECT_FLOAT_EQ(GrTransformGetMatrix(GR_TRANSFORM_PROJECTION)->m[0][3], 7);
}

// The projection takes the aspect of the visible rect; with flags the field
// of view is the diagonal one of a 4:3 view, converted to the flags' extent.
TEST_F(FrameTransformTest, ProjectionTakesTheVisibleAspect) {
    const FrameId frame = Child({0, 0}, {400, 200});
    FrameSetProjection(frame, 1.0f, 1000, 0);
    const GrMatrix* p = GrTransformGetMatrix(GR_TRANSFORM_PROJECTION);
    EXPECT_NEAR(p->m[1][1] / p->m[0][0], 2, 1e-5);  // aspect 2
    EXPECT_NEAR(p->m[2][2], 1.0f / 1000, 1e-9);

    FrameSetProjection(frame, 1.0f, 1000, GR_PERSPECTIVE_VERTICAL);
    p = GrTransformGetMatrix(GR_TRANSFORM_PROJECTION);
    // Vertical: the half height at the far plane is far x tan(fov' / 2).
    const float vertical =
        GrPerspectiveConvertFov(1.0f, 1.3333334f, GR_PERSPECTIVE_DIAGONAL, GR_PERSPECTIVE_VERTICAL);
    EXPECT_NEAR(p->m[1][1], 1 / (1000 * std::tan(vertical / 2)), 1e-6);
    EXPECT_NEAR(p->m[1][1] / p->m[0][0], 2, 1e-5);
    EXPECT_DEATH(FrameSetProjection(frame, 0, 1000, 0), "fov > 0.0f");
    EXPECT_DEATH(FrameSetProjection(frame, 1, 0, 0), "zFar > 0.0f");
}

}  // namespace
