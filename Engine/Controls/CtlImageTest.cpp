#include "Engine/Controls/CtlImage.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <gtest/gtest.h>

namespace {

void ExpectRect(const MathRect& r, MathRect e, const char* what) {
    EXPECT_NEAR(r.x0, e.x0, 0.001f) << what;
    EXPECT_NEAR(r.y0, e.y0, 0.001f) << what;
    EXPECT_NEAR(r.x1, e.x1, 0.001f) << what;
    EXPECT_NEAR(r.y1, e.y1, 0.001f) << what;
}

// A 200 x 100 picture in a 100 x 100 frame.
TEST(CtlImgPlace, FitFillAndFillAtStart) {
    const CtlImgImage image = {7, {1, 1}, {0, 0}, {200, 100}};
    const CtlImgPlacement fit = CtlImgPlace(CTL_IMG_STYLE_FIT, {100, 100}, image);
    ExpectRect(fit.quad, {0, 25, 100, 75}, "fit: 100 x 50, centred");
    const CtlImgPlacement fill = CtlImgPlace(CTL_IMG_STYLE_FILL, {100, 100}, image);
    ExpectRect(fill.quad, {0, 0, 100, 100}, "fill covers the frame");
    EXPECT_FLOAT_EQ(fill.texSize.x, 0.5f);
    EXPECT_FLOAT_EQ(fill.texStart.x, 0.25f) << "the middle half";
    ExpectRect(fill.picture, {-50, 0, 150, 100}, "fill: the whole picture");
    const CtlImgPlacement start = CtlImgPlace(CTL_IMG_STYLE_FILL_AT_START, {100, 100}, image);
    EXPECT_FLOAT_EQ(start.texSize.x, 0.5f);
    EXPECT_FLOAT_EQ(start.texStart.x, 0) << "the left half";
    const CtlImgPlacement plain = CtlImgPlace(0, {100, 100}, image);
    ExpectRect(plain.quad, {0, 0, 100, 100}, "stretched");
}

TEST(CtlImgPlace, MeasureScalesDownToTheMaximum) {
    const MathVec2 size = CtlImgMeasure({64, 32}, {32, 100});
    EXPECT_FLOAT_EQ(size.x, 32);
    EXPECT_FLOAT_EQ(size.y, 16);
    const MathVec2 tall = CtlImgMeasure({64, 32}, {1000, 8});
    EXPECT_FLOAT_EQ(tall.x, 16);
    EXPECT_FLOAT_EQ(tall.y, 8);
}

class CtlImgTest : public CtlTest {};

TEST_F(CtlImgTest, PointsMapBetweenTextureAndClient) {
    const FrameId parent = MakeParent({0, 0}, {300, 300});
    const CtlImgImage image = {0, {1, 1}, {0, 0}, {100, 100}};
    const FrameId img = Make(parent, CtlImgProc, 0, 1, {10, 10}, {100, 100}, uintptr_t(&image));
    CtlImgSetImage(img, 3, {100, 100}, {1, 1}, {0, 0});
    Pass();
    const MathVec2 tex = CtlImgClientToTex(img, {0, 0});
    EXPECT_FLOAT_EQ(tex.x, 0);
    EXPECT_FLOAT_EQ(tex.y, 1) << "the bottom-left corner is the texture's last row";
    const MathVec2 client = CtlImgTexToClient(img, {0.5f, 0.25f});
    EXPECT_FLOAT_EQ(client.x, 50);
    EXPECT_FLOAT_EQ(client.y, 75);
    MouseDown(img, 5, 5);
    EXPECT_EQ(m_notices.size(), 1u);
}

TEST_F(CtlImgTest, ImageListControlKeepsItsOwnHandle) {
    const FrameId parent = MakeParent({0, 0}, {300, 300});
    const FrameId empty = Make(parent, CtlImageListProc, 0, 1, {0, 0}, {40, 40});
    EXPECT_EQ(FrameMeasure(empty, {0, 0}).x, 0);
    EXPECT_DEATH(CtlImageListSetIndex(empty, 2), "m_imageList");
    HFrameImageList list = FrameImageListCreateEmpty(GR_FORMAT_A8R8G8B8, 7, 0, {16, 8});
    const uint32_t index = FrameImageListAllocIndex(list);
    CtlImageListSetImage(empty, list, int32_t(index));
    FrameImageListClose(list);  // the control holds its own handle
    const MathVec2 size = FrameMeasure(empty, {0, 0});
    EXPECT_FLOAT_EQ(size.x, 16);
    EXPECT_FLOAT_EQ(size.y, 8);
    Pass();
    HFrameImageList copy = nullptr;
    int32_t copyIndex = -1;
    CtlImageListGetImage(empty, &copy, &copyIndex);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copyIndex, int32_t(index));
    FrameImageListClose(copy);
}

}  // namespace
