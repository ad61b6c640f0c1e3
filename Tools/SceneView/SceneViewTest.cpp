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
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Model/MdlTestUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

std::string ReferencePath(const char* name = "scene.ppm") {
    const char* root = getenv("HM_TEST_DATA");
    return std::string(root ? root : ".") + "/Tools/SceneView/TestData/" + name;
}

// Pixels of which some channel differs by more than 12.
uint32_t Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    uint32_t off = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        for (int shift : {0, 8, 16})
            if (std::abs(int(a[i] >> shift & 0xFF) - int(b[i] >> shift & 0xFF)) > 12) {
                ++off;
                break;
            }
    return off;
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

// The animated arm with its sword in the hand after 120 frames of 1/60 s at
// a fixed clock: two runs give the same picture, and it matches the stored
// reference (each channel within 12 on all but 1 % of the pixels). After a
// deliberate change, hm_scene_view --content Content/Models --model 0x100460
// --child 0x100461 --key 0x68616e00 --out Tools/SceneView/TestData/arm.ppm
// writes the new reference.
TEST_F(SceneViewTest, AnimatedArmWithItsSwordAtAFixedClockMatchesTheReference) {
    TestDefaultArchive archive("hm-sceneview");
    ASSERT_TRUE(archive.Made());
    SceneViewModelScene scene;
    for (const char* name : {"inst_arm", "inst_sword"}) {
        const ContentModel model = TestModelFixture(name);
        TestModelStore(model);
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(model.fileId, path);
        (scene.model.empty() ? scene.model : scene.child) = path;
    }
    scene.childKey = 0x68616e00;
    std::vector<uint32_t> first, second, reference;
    ASSERT_TRUE(SceneViewRenderModel(m_device, SCENE_VIEW_WIDTH, SCENE_VIEW_HEIGHT, scene, &first));
    ASSERT_TRUE(SceneViewRenderModel(m_device, SCENE_VIEW_WIDTH, SCENE_VIEW_HEIGHT, scene, &second));
    EXPECT_EQ(first, second);
    ASSERT_TRUE(SceneViewReadPpm(ReferencePath("arm.ppm"), SCENE_VIEW_WIDTH, SCENE_VIEW_HEIGHT, &reference));
    EXPECT_LE(Differing(first, reference), first.size() / 100);
    // Something was drawn over the background.
    uint32_t covered = 0;
    for (uint32_t p : first)
        covered += (p & 0xFFFFFF) != 0x203040;
    EXPECT_GT(covered, 500u);
}

}  // namespace
