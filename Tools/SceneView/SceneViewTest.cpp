// The small scene through the OpenGL ES device on a headless EGL display
// (llvmpipe in CI) against its stored reference picture. After a deliberate
// change of the scene, hm_scene_view --out Tools/SceneView/TestData/scene.ppm
// writes the new reference.
#include "Tools/SceneView/SceneView.h"

#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrLight.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrTestUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

std::string ReferencePath() {
    const char* root = getenv("HM_TEST_DATA");
    return std::string(root ? root : ".") + "/Tools/SceneView/TestData/scene.ppm";
}

class SceneViewTest : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        GlDdiSetHeadless(true);
        GlDdiInstall();
        m_device = GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr);
        ASSERT_TRUE(m_device) << "no OpenGL ES 3 device on the surfaceless EGL display";
    }
};

// Each channel within 12 of the reference on all but 1 % of the pixels:
// llvmpipe versions may round the lighting and the edges differently.
TEST_F(SceneViewTest, ShapesUnderLightsMatchTheReference) {
    std::vector<uint32_t> pixels;
    SceneViewRender(m_device, SCENE_VIEW_WIDTH, SCENE_VIEW_HEIGHT, &pixels);
    EXPECT_EQ(GrGeosetLiveCount(), 0u);
    EXPECT_EQ(GrLightLiveCount(), 0u);
    std::vector<uint32_t> reference;
    ASSERT_TRUE(SceneViewReadPpm(ReferencePath(), SCENE_VIEW_WIDTH, SCENE_VIEW_HEIGHT, &reference));
    uint32_t off = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        for (int shift : {0, 8, 16}) {
            const int a = int(pixels[i] >> shift & 0xFF), b = int(reference[i] >> shift & 0xFF);
            if (std::abs(a - b) > 12) {
                ++off;
                break;
            }
        }
    }
    EXPECT_LE(off, pixels.size() / 100) << off << " pixels differ";
}

// The device skins a geoset by the model's combined transforms exactly as
// the vertex converter does on the CPU: the same pixels are covered, up to
// an edge pixel here and there from the other order of arithmetic.
TEST_F(SceneViewTest, DeviceSkinningMatchesTheCpuConverter) {
    std::vector<uint32_t> device, cpu;
    SceneViewRenderSkinned(m_device, SCENE_VIEW_WIDTH, SCENE_VIEW_HEIGHT, false, &device);
    SceneViewRenderSkinned(m_device, SCENE_VIEW_WIDTH, SCENE_VIEW_HEIGHT, true, &cpu);
    uint32_t lit = 0, differ = 0;
    for (size_t i = 0; i < cpu.size(); ++i) {
        const bool a = (device[i] & 0xFFFFFF) != 0, b = (cpu[i] & 0xFFFFFF) != 0;
        lit += b;
        differ += a != b;
    }
    EXPECT_GT(lit, 200u);
    EXPECT_LE(differ, lit / 50) << differ << " of " << lit << " covered pixels differ";
}

}  // namespace
