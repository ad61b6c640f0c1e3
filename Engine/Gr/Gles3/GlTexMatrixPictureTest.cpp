// Texture-coordinate matrices through the whole renderer on the OpenGL ES
// device (an EGL pbuffer on Mesa's software rasteriser): a quad whose
// material layer reads its coordinates through the model's stored texture
// matrix, drawn plain and through a turned and scaled matrix, compared with
// a stored reference picture.
//
// Tolerance: a pixel matches when each colour channel is within 16 of the
// reference's; a picture matches when at least 99.5 % of its pixels do.
// To renew the reference after an intended change: run the test with
// HM_GL_PICTURE_DUMP=/tmp/gl (a folder), then
// convert /tmp/gl/NAME.ppm PNG24:Engine/Gr/Gles3/TestData/NAME.png
#include "Base/Os/Posix/ProgramTestUtil.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/GrTexOp.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Img/ImgCalc.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgMem.h"
#include "Engine/Gr/Img/ImgTestUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 320, kHeight = 240;
constexpr uint32_t kBackground = 0xff101820;

// A 64 x 64 checker of 8-texel cells, red and white, with a blue cell in
// the first row's first place so that turns and flips show.
HGrTexture Checker() {
    const Coord2u dims = {64, 64};
    const uint32_t levels = ImgCalcLevelCount(dims);
    ImgLevelTable bits = ImgMemAlloc(GR_FORMAT_A8R8G8B8, dims, levels, nullptr);
    for (uint32_t level = 0; level < levels; ++level) {
        const Coord2u d = ImgCalcLevelDims(dims, level);
        const uint32_t cell = std::max(1u, 8u >> level);
        auto* texels = reinterpret_cast<uint32_t*>(bits[level]);
        for (uint32_t y = 0; y < d.y; ++y)
            for (uint32_t x = 0; x < d.x; ++x)
                texels[y * d.x + x] = x < cell && y < cell                ? 0xff2040ff
                                      : ((x / cell + y / cell) & 1) != 0 ? 0xffe03020
                                                                          : 0xfff0f0f0;
    }
    HGrTexture texture = GrTextureCreate(bits, GR_FORMAT_A8R8G8B8, dims, levels, 0);
    ImgMemFree(bits);
    return texture;
}

class GlTexMatrixPicture : public GrRecordTest {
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
        for (uint32_t stack : {GR_TRANSFORM_PROJECTION, GR_TRANSFORM_VIEW, GR_TRANSFORM_WORLD, GR_TRANSFORM_TEXTURE})
            GrTransformIdentity(stack);
        GrTransformPerspective(GR_TRANSFORM_PROJECTION, 1.0f, 100, float(kWidth) / float(kHeight),
                               GR_PERSPECTIVE_VERTICAL);
        GrTransformLookAt(GR_TRANSFORM_VIEW, {0, -10, 0}, {0, 0, 0}, {0, 0, 1});
    }
    void TearDown() override {
        for (uint32_t stack : {GR_TRANSFORM_PROJECTION, GR_TRANSFORM_VIEW, GR_TRANSFORM_WORLD, GR_TRANSFORM_TEXTURE})
            GrTransformIdentity(stack);
        GrRecordTest::TearDown();
    }

    // One frame of a square facing the camera whose only layer reads the
    // checker through texture matrix 0 of the model, set from the texture
    // stack as it stands.
    std::vector<uint32_t> Draw() {
        struct Vertex {
            float x, y, z, u, v;
        };
        const Vertex vertices[4] = {
            {-3, 0, 3, 0, 0}, {3, 0, 3, 1, 0}, {-3, 0, -3, 0, 1}, {3, 0, -3, 1, 1}};
        const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
        HGrGeoset geoset = GrGeosetCreate(4, GR_FVF_POSITION | GR_FVF_TEXCOORD0, vertices, 6, indices, 0);
        EXPECT_TRUE(geoset);
        const HGrTexture texture = Checker();
        const uint32_t op = GR_TEXOP_LOAD, flags = GR_TEXFLAG_TEXTURE_TRANSFORM;
        const int32_t array = 0, transform = 0;
        HGrMaterial material = GrMaterialCreate(1, &texture, &op, &flags, &array, &transform, 0x80, 0);
        GrTextureClose(texture);
        const HandleRec* geometry = HandleRecOf(geoset);
        HGrModel model = GrModelCreate(1, &geometry, &material, nullptr, nullptr);
        GrTransformIdentity(GR_TRANSFORM_WORLD);
        GrModelSetTransform(model, 0);
        GrModelStoreMatrix(model, 0);
        GrModelCaptureTransform(model);
        GrDevClear(m_device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, kBackground);
        GrDevDrawModels(m_device, 1, &model, 0);
        GrDevFlush(m_device);
        std::vector<uint32_t> pixels(size_t(kWidth) * kHeight, 0);
        GrDevCapture(m_device, GR_FORMAT_A8R8G8B8, kWidth, kHeight, pixels.data());
        GrDevEndFrame(m_device);
        GrModelClose(model);
        GrMaterialClose(material);
        GrGeosetClose(geoset);
        return pixels;
    }

    static void ExpectReference(const std::vector<uint32_t>& pixels, const std::string& name) {
        if (const char* dump = getenv("HM_GL_PICTURE_DUMP")) {
            std::ofstream out(std::string(dump) + "/" + name + ".ppm", std::ios::binary);
            out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
            for (uint32_t argb : pixels) {
                const char rgb[3] = {char((argb >> 16) & 0xFF), char((argb >> 8) & 0xFF), char(argb & 0xFF)};
                out.write(rgb, 3);
            }
        }
        const char* data = getenv("HM_TEST_DATA");
        std::ifstream in(std::string(data ? data : ".") + "/Engine/Gr/Gles3/TestData/" + name + ".png",
                         std::ios::binary);
        const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ImgTestImage reference;
        ASSERT_TRUE(!file.empty() && ImgTestStbDecode(file.data(), file.size(), &reference)) << name;
        ASSERT_EQ(reference.dims.x, kWidth);
        ASSERT_EQ(reference.dims.y, kHeight);
        EXPECT_LE(ImgTestCountMismatches(reference, pixels.data(), kWidth, 16), kWidth * kHeight / 200) << name;
    }
};

// The plain matrix shows the checker once across the square; a matrix
// turned by a quarter and scaled by three shows it turned, three times
// over, which the reference holds.
TEST_F(GlTexMatrixPicture, ACoordinateMatrixTurnsAndRepeatsTheTexture) {
    const std::vector<uint32_t> plain = Draw();
    GrTransformScale(GR_TRANSFORM_TEXTURE, {3, 3, 1});
    GrTransformRotate(GR_TRANSFORM_TEXTURE, 0.6f, {0, 0, 1});
    GrTransformTranslate(GR_TRANSFORM_TEXTURE, {0.25f, 0.5f, 0});
    const std::vector<uint32_t> turned = Draw();
    uint32_t differ = 0, drawn = 0;
    for (size_t i = 0; i < plain.size(); ++i) {
        differ += plain[i] != turned[i];
        drawn += plain[i] != kBackground;
    }
    EXPECT_GT(drawn, kWidth * kHeight / 6);
    EXPECT_GT(differ, drawn / 3);  // the matrix reached the draw
    ExpectReference(plain, "GlTexMatrixPlain");
    ExpectReference(turned, "GlTexMatrixTurned");
}

}  // namespace
