// Pictures of the scene effects (see GrEffectPictureTestUtil.h).
#include "Engine/Gr/Effect/GrEffectPictureTestUtil.h"

#include "Base/Os/Posix/ProgramTestUtil.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexOp.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgTestUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

uint32_t MaxChannelDifference(uint32_t a, uint32_t b) {
    uint32_t most = 0;
    for (int shift : {0, 8, 16}) {
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        most = std::max(most, uint32_t(d < 0 ? -d : d));
    }
    return most;
}

}  // namespace

void GrEffectPictureTest::SetUp() {
    GrRecordTest::SetUp();
    GlDdiSetHeadless(true);
    GlDdiInstall();
    m_device = GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr);
    TEST_NEED(m_device != nullptr, "an OpenGL ES 3 device on the surfaceless EGL display");
    GrDevSetModeMetric(m_device, GR_MODE_WINDOWED, GR_METRIC_WIDTH, GR_EFFECT_PICTURE_WIDTH);
    GrDevSetModeMetric(m_device, GR_MODE_WINDOWED, GR_METRIC_HEIGHT, GR_EFFECT_PICTURE_HEIGHT);
    GrDevUpdate(m_device);
    GrModelInstall();
    for (uint32_t stack : {GR_TRANSFORM_PROJECTION, GR_TRANSFORM_VIEW, GR_TRANSFORM_WORLD})
        GrTransformIdentity(stack);
    GrTransformPerspective(GR_TRANSFORM_PROJECTION, 1.0f, 100,
                           float(GR_EFFECT_PICTURE_WIDTH) / float(GR_EFFECT_PICTURE_HEIGHT), GR_PERSPECTIVE_VERTICAL);
    GrTransformLookAt(GR_TRANSFORM_VIEW, {0, -10, 3}, {0, 0, 3}, {0, 0, 1});
}

void GrEffectPictureTest::TearDown() {
    for (uint32_t stack : {GR_TRANSFORM_PROJECTION, GR_TRANSFORM_VIEW, GR_TRANSFORM_WORLD})
        GrTransformIdentity(stack);
    GrRecordTest::TearDown();
}

std::vector<uint32_t> GrEffectPictureTest::Draw(const HandleRec* geometry, bool vertexColor) {
    const uint32_t white = 0xffffffff;
    const HGrTexture texture = GrBuildSolidColorTexture(&white);
    const uint32_t op = GR_TEXOP_LOAD;
    const uint32_t texFlags = vertexColor ? GR_TEXFLAG_MODULATE_ARG | GR_TEXFLAG_ARG_COLOR_VERTEX : 0;
    HGrMaterial material = GrMaterialCreate(1, &texture, &op, &texFlags, nullptr, nullptr, 0x80, 0);
    GrTextureClose(texture);
    HGrModel model = GrModelCreate(1, &geometry, &material, nullptr, nullptr);
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    GrModelSetTransform(model, 0);
    GrModelCaptureTransform(model);
    GrDevClear(m_device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, GR_EFFECT_PICTURE_BACKGROUND);
    GrDevDrawModels(m_device, 1, &model, 0);
    GrDevFlush(m_device);
    std::vector<uint32_t> pixels(size_t(GR_EFFECT_PICTURE_WIDTH) * GR_EFFECT_PICTURE_HEIGHT, 0);
    GrDevCapture(m_device, GR_FORMAT_A8R8G8B8, GR_EFFECT_PICTURE_WIDTH, GR_EFFECT_PICTURE_HEIGHT, pixels.data());
    GrDevEndFrame(m_device);
    GrModelClose(model);
    GrMaterialClose(material);
    return pixels;
}

uint32_t GrEffectPictureTest::Drawn(const std::vector<uint32_t>& pixels) {
    uint32_t drawn = 0;
    for (uint32_t argb : pixels)
        drawn += MaxChannelDifference(argb, GR_EFFECT_PICTURE_BACKGROUND) > 16;
    return drawn;
}

void GrEffectPictureTest::ExpectReference(const std::vector<uint32_t>& pixels, const std::string& folder,
                                          const std::string& name) {
    if (const char* dump = getenv("HM_EFFECT_DUMP")) {
        std::ofstream out(std::string(dump) + "/" + name + ".ppm", std::ios::binary);
        out << "P6\n" << GR_EFFECT_PICTURE_WIDTH << " " << GR_EFFECT_PICTURE_HEIGHT << "\n255\n";
        for (uint32_t argb : pixels) {
            const char rgb[3] = {char((argb >> 16) & 0xFF), char((argb >> 8) & 0xFF), char(argb & 0xFF)};
            out.write(rgb, 3);
        }
    }
    const char* data = getenv("HM_TEST_DATA");
    std::ifstream in(std::string(data ? data : ".") + "/Engine/Gr/" + folder + "/TestData/" + name + ".png",
                     std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ImgTestImage reference;
    ASSERT_TRUE(!file.empty() && ImgTestStbDecode(file.data(), file.size(), &reference)) << name;
    ASSERT_EQ(reference.dims.x, GR_EFFECT_PICTURE_WIDTH);
    ASSERT_EQ(reference.dims.y, GR_EFFECT_PICTURE_HEIGHT);
    uint32_t mismatched = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
        mismatched += MaxChannelDifference(pixels[i], reference.argb[i]) > 16;
    EXPECT_LE(mismatched, GR_EFFECT_PICTURE_WIDTH * GR_EFFECT_PICTURE_HEIGHT / 200) << name;
}
