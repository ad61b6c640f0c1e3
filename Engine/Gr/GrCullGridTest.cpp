// The frustum's footprint on a grid, checked against the cells whose centres
// project inside the frustum.
#include "Engine/Gr/GrCullGrid.h"

#include "Engine/Gr/GrTransform.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class GrCullGridTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (uint32_t stack = 0; stack < GR_TRANSFORMS; ++stack)
            GrTransformIdentity(stack);
        GrTransShutdown();
    }
};

// True when the ground point (x, y, 0) lies inside the current frustum.
bool Visible(float x, float y) {
    const GrPlane* planes;
    const MathVec3* corners;
    GrTransGetFrustum(GrTransGetCurrent(), &planes, &corners);
    for (int k = 0; k < 5; ++k)
        if (planes[k].normal.x * x + planes[k].normal.y * y + planes[k].d > 0)
            return false;
    return true;
}

TEST_F(GrCullGridTest, LookingDownTheRowsHoldTheVisibleGround) {
    for (uint32_t stack = 0; stack < GR_TRANSFORMS; ++stack)
        GrTransformIdentity(stack);
    GrTransformPerspective(GR_TRANSFORM_PROJECTION, 1.0f, 2000, 1.5f, GR_PERSPECTIVE_VERTICAL);
    // Down and forward from 500 units up; the far plane reaches past the ground.
    GrTransformLookAt(GR_TRANSFORM_VIEW, {100, 50, 500}, {300, 400, 0}, {0, 0, 1});
    const MathVec2 step = {64, 64};
    MathRectI bounds;
    GrCullGrid(step, {0, 0}, nullptr, &bounds);
    const GrCullRange range = {bounds.y0 - 2, bounds.y1 + 2};
    std::vector<GrCullRange> rows(size_t(range.max - range.min));
    GrCullGrid(step, range, rows.data(), nullptr);
    EXPECT_EQ(rows.front().min, 0);
    EXPECT_EQ(rows.front().max, 0);
    EXPECT_EQ(rows.back().max, 0);
    // Every cell whose centre is visible lies within its row's range.
    int visible = 0;
    for (int32_t j = bounds.y0; j < bounds.y1; ++j) {
        const GrCullRange& r = rows[size_t(j - range.min)];
        for (int32_t i = bounds.x0 - 1; i <= bounds.x1; ++i) {
            if (!Visible((float(i) + 0.5f) * step.x, (float(j) + 0.5f) * step.y))
                continue;
            ++visible;
            EXPECT_GE(i, r.min) << "row " << j;
            EXPECT_LT(i, r.max) << "row " << j;
        }
    }
    EXPECT_GT(visible, 50);
    // The rows are cut by the footprint's lines, not just the bounding box.
    int64_t covered = 0;
    for (const GrCullRange& r : rows)
        covered += r.max - r.min;
    EXPECT_LT(covered, int64_t(bounds.x1 - bounds.x0) * (bounds.y1 - bounds.y0) * 3 / 4);
    EXPECT_DEATH(GrCullGrid({0, 64}, {0, 0}, nullptr, &bounds), "gridStep.x > 0");
    EXPECT_DEATH(GrCullGrid(step, {0, 4}, nullptr, &bounds), "horzLineData");
}

}  // namespace
