// Shader preparation through the renderer's command stream on the OpenGL ES
// device: the registry answers, and a material without stages or data is
// reported unusable instead of ending the program.
#include "Engine/Gr/Gles3/GlShaderDdi.h"

#include <gtest/gtest.h>

#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/GrDdiEntry.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrTestUtil.h"

namespace {

class GlShaderDdi : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        GlDdiSetHeadless(true);
        GlDdiInstall();
    }
};

TEST_F(GlShaderDdi, PrepareShaderAnswersFromTheRegistry) {
    HGrDevice device = GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr);
    ASSERT_TRUE(device) << "no OpenGL ES 3 device on the surfaceless EGL display";
    m_device = device;
    ASSERT_EQ(GrDevGetInterface(device), DDI_INTERFACE_GLES3);
    // The renderer has no material modules yet: no stages, no data.
    EXPECT_FALSE(GrDevPrepareShader(device, 5));
    EXPECT_FALSE(GrDevPrepareShader(device, 5));
}

}  // namespace
