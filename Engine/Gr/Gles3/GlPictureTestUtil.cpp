// Off-screen picture tests of the OpenGL ES device (see GlPictureTestUtil.h).
#include "Engine/Gr/Gles3/GlPictureTestUtil.h"

#include "Base/Os/Posix/ProgramTestUtil.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"

// The headless choice is made before the device is created. The metrics give the windowed mode the
// picture's size, which DrawModels then captures.
void GlPictureTest::SetUp() {
    GrRecordTest::SetUp();
    GlDdiSetHeadless(true);
    GlDdiInstall();
    m_device = GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr);
    TEST_NEED(m_device != nullptr, "an OpenGL ES 3 device on the surfaceless EGL display");
    GrDevSetModeMetric(m_device, GR_MODE_WINDOWED, GR_METRIC_WIDTH, m_width);
    GrDevSetModeMetric(m_device, GR_MODE_WINDOWED, GR_METRIC_HEIGHT, m_height);
    GrModelInstall();
}

void GlPictureTest::TearDown() {
    // The transform calls take no device: the stacks are shared, and what one test leaves there
    // would reach the next.
    for (uint32_t stack = 0; stack < GR_TRANSFORMS; ++stack)
        GrTransformIdentity(stack);
    GrRecordTest::TearDown();
}

void GlPictureTest::DrawModels(uint32_t count, const HGrModel* models, uint32_t clearArgb, bool captureTransforms) {
    // Without captureTransforms the loop ends at once and the models keep what they captured
    // earlier.
    for (uint32_t i = 0; captureTransforms && i < count; ++i)
        GrModelCaptureTransform(models[i]);
    GrDevClear(m_device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, clearArgb);
    GrDevDrawModels(m_device, count, models, 0);
    GrDevFlush(m_device);
    // Zeroing first means that a capture that writes nothing cannot pass for the previous frame.
    // The capture comes after the flush and before the frame ends.
    m_pixels.assign(size_t(m_width) * m_height, 0);
    GrDevCapture(m_device, GR_FORMAT_A8R8G8B8, m_width, m_height, m_pixels.data());
    GrDevEndFrame(m_device);
}

uint32_t GlPictureTest::CountNear(uint32_t argb, uint32_t tolerance) const {
    uint32_t near = 0;
    // The bound is inclusive, so a tolerance of 0 counts exact matches.
    for (uint32_t p : m_pixels)
        near += ImgTestMaxChannelDifference(p, argb) <= tolerance;
    return near;
}

void GlPictureTest::ExpectReference(const std::string& treePath) {
    // m_pixels is empty until DrawModels has run.
    ASSERT_EQ(m_pixels.size(), size_t(m_width) * m_height) << "nothing was drawn";
    const size_t slash = treePath.find_last_of('/');
    const size_t dot = treePath.find_last_of('.');
    // The name without folder and extension: "a/b/Fog.png" gives "Fog". Without a slash, npos + 1
    // wraps to 0 and the name starts at the beginning.
    const std::string name = treePath.substr(slash + 1, dot - slash - 1);
    // Dumped before the comparison, so a picture that does not match is written as well.
    ImgTestDumpWhenAsked(m_dumpVariable, name, m_width, m_height, m_pixels.data());
    EXPECT_TRUE(ImgTestMatchesReference(treePath, m_width, m_height, m_pixels.data()));
}
