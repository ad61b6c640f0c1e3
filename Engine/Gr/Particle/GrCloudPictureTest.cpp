// A particle cloud drawn by the OpenGL ES device off screen (an EGL pbuffer
// on Mesa's software rasteriser) at 640 x 360: a seeded fountain of quads
// rising from a disc, coloured and scaled by their ramps, compared with the
// stored reference Engine/Gr/Particle/TestData/GrCloudFountain.png. Two runs
// with one seed give the same picture.
//
// Tolerance: a pixel matches when each colour channel is within 16 of the
// reference's; the picture matches when at least 99.5 % of its pixels do.
//
// To renew the reference after an intended change: run this test with
// HM_CLOUD_DUMP=/tmp/cloud.ppm, then
// convert /tmp/cloud.ppm PNG24:Engine/Gr/Particle/TestData/GrCloudFountain.png
#include "Base/Os/Posix/ProgramTestUtil.h"
#include "Engine/Gr/Effect/GrRand.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrTexOp.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgTestUtil.h"
#include "Engine/Gr/Particle/GrCloud.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 640, kHeight = 360;
constexpr uint32_t kBackground = 0xff101820;

uint32_t MaxChannelDifference(uint32_t a, uint32_t b) {
    uint32_t most = 0;
    for (int shift : {0, 8, 16}) {
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        most = std::max(most, uint32_t(d < 0 ? -d : d));
    }
    return most;
}

class GrCloudPictureTest : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        GlDdiSetHeadless(true);
        GlDdiInstall();
        m_device = GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr);
        TEST_NEED(m_device != nullptr, "an OpenGL ES 3 device on the surfaceless EGL display");
        GrDevSetModeMetric(m_device, GR_MODE_WINDOWED, GR_METRIC_WIDTH, kWidth);
        GrDevSetModeMetric(m_device, GR_MODE_WINDOWED, GR_METRIC_HEIGHT, kHeight);
        GrDevUpdate(m_device);
        GrModelInstall();
        for (uint32_t stack : {GR_TRANSFORM_PROJECTION, GR_TRANSFORM_VIEW, GR_TRANSFORM_WORLD})
            GrTransformIdentity(stack);
        GrTransformPerspective(GR_TRANSFORM_PROJECTION, 1.0f, 100, float(kWidth) / float(kHeight),
                               GR_PERSPECTIVE_VERTICAL);
        GrTransformLookAt(GR_TRANSFORM_VIEW, {0, -10, 3}, {0, 0, 3}, {0, 0, 1});
    }
    void TearDown() override {
        for (uint32_t stack : {GR_TRANSFORM_PROJECTION, GR_TRANSFORM_VIEW, GR_TRANSFORM_WORLD})
            GrTransformIdentity(stack);
        GrRecordTest::TearDown();
    }

    // Two seconds of a fountain in 1/30 s steps, drawn once.
    std::vector<uint32_t> Fountain() {
        GrRandSeed(2024);
        const float up[3] = {0, 0, 4}, gravity[3] = {0, 0, -2};
        const GrRange life = {1.5f, 2.0f};
        HGrCloud cloud = GrCloudCreate(0, 1.0f, nullptr, gravity, 0.2f, &life, 0.0f, HGrCloud{},
                                       GR_CLOUD_QUAD_GEOMETRY);
        const GrRange size = {0.0f, 1.0f}, spread = {0.2f, 0.8f}, mass = {1.0f, 1.0f}, none = {0.0f, 0.0f};
        GrCloudAddEmitter(cloud, GR_CLOUD_SHAPE_DISC, 0.01f, &size, up, &none, &spread, &spread, &mass);
        const float times[3] = {0.0f, 0.8f, 2.0f};
        const uint32_t colors[3] = {0xffffff40, 0xffff6020, 0x40802010};
        GrCloudSetColorRamp(cloud, 3, times, colors);
        const float scales[3] = {0.3f, 0.2f, 0.05f};
        GrCloudSetScaleRamp(cloud, 3, times, scales);
        GrTransformIdentity(GR_TRANSFORM_WORLD);
        GrCloudSetEmitterTransform(cloud, 0);
        const uint32_t on = 1;
        for (int i = 0; i < 60; ++i)
            GrCloudUpdate(cloud, 1.0f / 30, nullptr, 1, &on);

        // White, modulated by the particles' ramp colour.
        const uint32_t white = 0xffffffff;
        const HGrTexture texture = GrBuildSolidColorTexture(&white);
        const uint32_t op = GR_TEXOP_LOAD, texFlags = GR_TEXFLAG_MODULATE_ARG | GR_TEXFLAG_ARG_COLOR_VERTEX;
        HGrMaterial material = GrMaterialCreate(1, &texture, &op, &texFlags, nullptr, nullptr, 0x80, 0);
        GrTextureClose(texture);
        const HandleRec* geometry = HandleRecOf(cloud);
        HGrModel model = GrModelCreate(1, &geometry, &material, nullptr, nullptr);
        GrModelSetTransform(model, 0);
        GrModelCaptureTransform(model);
        GrDevClear(m_device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, kBackground);
        GrDevDrawModels(m_device, 1, &model, 0);
        GrDevFlush(m_device);
        std::vector<uint32_t> pixels(size_t(kWidth) * kHeight, 0);
        GrDevCapture(m_device, GR_FORMAT_A8R8G8B8, kWidth, kHeight, pixels.data());
        GrDevEndFrame(m_device);
        GrModelClose(model);
        GrMaterialClose(material);
        GrCloudClose(cloud);
        return pixels;
    }
};

TEST_F(GrCloudPictureTest, FountainMatchesItsReference) {
    const std::vector<uint32_t> pixels = Fountain();
    if (const char* dump = getenv("HM_CLOUD_DUMP")) {
        std::ofstream out(dump, std::ios::binary);
        out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
        for (uint32_t argb : pixels) {
            const char rgb[3] = {char((argb >> 16) & 0xFF), char((argb >> 8) & 0xFF), char(argb & 0xFF)};
            out.write(rgb, 3);
        }
    }
    uint32_t drawn = 0;
    for (uint32_t argb : pixels)
        drawn += MaxChannelDifference(argb, kBackground) > 16;
    EXPECT_GT(drawn, kWidth * kHeight / 100) << "the cloud is not on the picture";
    // One seed, one picture.
    EXPECT_EQ(Fountain(), pixels);

    const char* data = getenv("HM_TEST_DATA");
    std::ifstream in(std::string(data ? data : ".") + "/Engine/Gr/Particle/TestData/GrCloudFountain.png",
                     std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ImgTestImage reference;
    ASSERT_TRUE(!file.empty() && ImgTestStbDecode(file.data(), file.size(), &reference));
    ASSERT_EQ(reference.dims.x, kWidth);
    ASSERT_EQ(reference.dims.y, kHeight);
    uint32_t mismatched = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
        mismatched += MaxChannelDifference(pixels[i], reference.argb[i]) > 16;
    EXPECT_LE(mismatched, kWidth * kHeight / 200);
}

}  // namespace
