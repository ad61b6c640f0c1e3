// Texture-coordinate and perturbation matrices through the whole renderer on
// the OpenGL ES device (an EGL pbuffer on Mesa's software rasteriser): a
// quad whose material layer reads its coordinates through the model's stored
// texture matrix, drawn plain and through a turned and scaled matrix; and a
// stored material whose program moves its coordinates by a bump map through
// the model's perturbation matrix (the fragment block's bumpEnvMat, written
// by the draw batch). Each picture is compared with a stored reference.
//
// Tolerance: a pixel matches when each colour channel is within 16 of the
// reference's; a picture matches when at least 99.5 % of its pixels do.
// To renew the reference after an intended change: run the test with
// HM_GL_PICTURE_DUMP=/tmp/gl (a folder), then
// convert /tmp/gl/NAME.ppm PNG24:Engine/Gr/Gles3/TestData/NAME.png
#include "Base/Rtl/ByteOrder.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/Gles3/GlPictureTestUtil.h"
#include "Engine/Gr/Gles3/GlShaderGlsl.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrMatData.h"
#include "Engine/Gr/GrMatWriter.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrMaterialFile.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexOp.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Img/ImgCalc.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgMem.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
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

// A bump map of 64 x 64 signed texel pairs: rings of shifts from the centre,
// the same shift on both axes (so the picture does not depend on which
// channel the device reads as the first).
HGrTexture BumpMap() {
    const Coord2u dims = {64, 64};
    const uint32_t levels = ImgCalcLevelCount(dims);
    ImgLevelTable bits = ImgMemAlloc(GR_FORMAT_V8U8, dims, levels, nullptr);
    for (uint32_t level = 0; level < levels; ++level) {
        const Coord2u d = ImgCalcLevelDims(dims, level);
        auto* texels = reinterpret_cast<int8_t*>(bits[level]);
        for (uint32_t y = 0; y < d.y; ++y)
            for (uint32_t x = 0; x < d.x; ++x) {
                const int dx = int(x << level) - 32, dy = int(y << level) - 32;
                const int8_t shift = ((dx * dx + dy * dy) / 90) % 2 ? 100 : -60;
                texels[(y * d.x + x) * 2] = shift;
                texels[(y * d.x + x) * 2 + 1] = shift;
            }
    }
    HGrTexture texture = GrTextureCreate(bits, GR_FORMAT_V8U8, dims, levels, 0);
    ImgMemFree(bits);
    return texture;
}

// A stored material's writer with shader blobs of GLSL text.
struct MatWriter : GrMatWriter {
    // A shader blob carrying GLSL text and no constants.
    void Shader(uint32_t version, const std::string& text) {
        const size_t textWords = (text.size() + 1 + 3) / 4;
        std::vector<uint32_t> tokens = {version, 0xFFFEu | uint32_t(1 + textWords) << 16, OMAT_SHADER_GLSL};
        const size_t first = tokens.size();
        tokens.resize(first + textWords, 0);
        memcpy(&tokens[first], text.data(), text.size());
        tokens.push_back(0x0000FFFFu);
        const size_t at = Word(OMAT_DATA_CHUNK_SHADER);
        const size_t size = Word(0);
        Word(uint32_t(tokens.size()));
        const size_t tokensField = Word(0);
        Word(0);
        const size_t regsField = Word(0);
        const size_t namesField = Word(0);
        Rel(tokensField, b.size());
        for (uint32_t t : tokens)
            Word(t);
        Rel(regsField, b.size());
        Rel(namesField, b.size());
        Set(size, uint32_t(b.size() - at - 8));
    }
};

// The program: the bump map's shift at the fragment, moved through the
// stage's perturbation matrix (M00, M01, M10, M11), offsets the checker's
// coordinates, as a bump-environment stage does.
const char kBumpVertex[] =
    "#version 300 es\n"
    "layout(location = 0) in vec3 a_position;\n"
    "out vec2 v_uv;\n"
    "void main() {\n"
    "    v_uv = a_position.xy * 0.5 + 0.5;\n"
    "    gl_Position = vec4(a_position.xy, 0.0, 1.0);\n"
    "}\n";
const char kBumpFragmentMain[] =
    "uniform sampler2D s_tex0;\n"
    "uniform sampler2D s_tex1;\n"
    "in vec2 v_uv;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    vec2 d = texture(s_tex0, v_uv).xy;\n"
    "    vec4 m = gr_fragmentRenderState.bumpEnvMat[0];\n"
    "    fragColor = texture(s_tex1, v_uv + vec2(dot(d, m.xz), dot(d, m.yw)));\n"
    "}\n";

// A stored material of one pass drawing the program with two textures (the
// bump map point-sampled, the checker repeated and filtered); coordinate set
// 0 asks for perturbation matrix 0 (stage word 0x100 | 0) and the pass for
// perturbation matrices (0x400), without depth test or writes.
std::vector<uint8_t> BumpMaterialData() {
    MatWriter w;
    w.Word(OMAT_SIGNATURE);
    w.Word(OMAT_VERSION);
    w.Word(OMAT_CHUNK_GRMT);
    w.Word(24);
    const size_t grmt = w.Table(6);
    w.b[grmt + 0] = 1;  // coordinate arrays
    w.b[grmt + 1] = 2;  // textures
    w.b[grmt + 2] = 1;  // texture transforms
    w.b[grmt + 3] = 1;  // sort index
    w.b[grmt + 4] = 1;  // flags: bump
    for (uint32_t usage = 0; usage < OMAT_TEXTURE_MASKS; ++usage)
        w.Set(grmt + 8 + 4 * usage, 3);

    const size_t dx9s = w.Word(OMAT_CHUNK_DX9S);
    const size_t size = w.Word(0);
    w.Word(2);
    const size_t samplerField = w.Word(0);
    w.Word(2);
    const size_t shaderField = w.Word(0);
    w.Word(1);
    const size_t techniqueField = w.Word(0);
    const size_t samplerTable = w.Table(2);
    const size_t shaderTable = w.Table(2);
    const size_t techniqueTable = w.Table(1);
    w.Rel(samplerField, samplerTable);
    w.Rel(shaderField, shaderTable);
    w.Rel(techniqueField, techniqueTable);
    // Sampler states 1-2 (addressing), 5-7 (filters): clamped and point for
    // the bump map, repeated and bilinear for the checker.
    const uint32_t mask = 1u << 1 | 1u << 2 | 1u << 5 | 1u << 6 | 1u << 7;
    const uint32_t values[2][5] = {{3, 3, 1, 1, 0}, {1, 1, 2, 2, 0}};
    for (uint32_t i = 0; i < 2; ++i) {
        const size_t block = w.Word(i);
        w.Word(1 + 5);
        const size_t recordField = w.Word(0);
        w.Rel(recordField, w.b.size());
        w.Word(mask);
        for (uint32_t v : values[i])
            w.Word(v);
        w.Rel(samplerTable + 4 * i, block);
    }
    w.Rel(shaderTable, w.b.size());
    w.Shader(0xFFFE0300u, kBumpVertex);
    w.Rel(shaderTable + 4, w.b.size());
    w.Shader(0xFFFF0300u, std::string("#version 300 es\nprecision highp float;\n") +
                              IGles3::GLSL_FRAGMENT_RENDER_STATE + kBumpFragmentMain);

    const size_t tech = w.Word(OMAT_DATA_CHUNK_TECHNIQUE);
    const size_t techSize = w.Word(0);
    const size_t nameField = w.Word(0);
    w.Word(0);
    w.Word(1);
    const size_t passField = w.Word(0);
    w.Word(0);
    const size_t passTable = w.Table(1);
    w.Rel(passField, passTable);
    w.Rel(nameField, w.Text("low"));
    const size_t pass = w.Word(OMAT_DATA_CHUNK_PASS);
    w.Word(44);
    w.Word(2);  // render-state words: none set
    const size_t statesField = w.Word(0);
    w.Word(2);  // stages
    const size_t samplersField = w.Word(0);
    w.Word(1);  // pixel shader
    w.Word(0);  // vertex shader
    w.Word(1);  // coordinate sets
    const size_t texGenField = w.Word(0);
    const size_t samplerWordsField = w.Word(0);
    w.Word(0x400 | 0x20 | 0x40);  // perturbation matrices; no depth test, no depth writes
    w.Word(0);                    // no culling
    w.Rel(statesField, w.b.size());
    w.Word(0);
    w.Word(0);
    w.Rel(samplersField, w.b.size());
    w.Word(0);
    w.Word(1);
    w.Rel(texGenField, w.b.size());
    w.Word(0);
    w.Rel(samplerWordsField, w.b.size());
    w.Word(0x100 | 0);
    w.Rel(passTable, pass);
    w.Set(techSize, uint32_t(w.b.size() - tech - 8));
    w.Rel(techniqueTable, tech);
    w.Set(size, uint32_t(w.b.size() - dx9s - 8));
    return w.b;
}

class GlTexMatrixPicture : public GlPictureTest {
protected:
    GlTexMatrixPicture() : GlPictureTest(kWidth, kHeight, "HM_GL_PICTURE_DUMP") {}
    void SetUp() override {
        GlPictureTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        GrDevUpdate(m_device);
        for (uint32_t stack = 0; stack < GR_TRANSFORMS; ++stack)
            GrTransformIdentity(stack);
        GrTransformPerspective(GR_TRANSFORM_PROJECTION, 1.0f, 100, float(kWidth) / float(kHeight),
                               GR_PERSPECTIVE_VERTICAL);
        GrTransformLookAt(GR_TRANSFORM_VIEW, {0, -10, 0}, {0, 0, 0}, {0, 0, 1});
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

    // One frame of a quad over most of the window drawn with the bump
    // material, the model's perturbation matrix 0 set from the perturbation
    // stack as it stands.
    std::vector<uint32_t> DrawBumped() {
        const float vertices[4][3] = {{-0.8f, -0.8f, 0}, {0.8f, -0.8f, 0}, {-0.8f, 0.8f, 0}, {0.8f, 0.8f, 0}};
        const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
        HGrGeoset geoset = GrGeosetCreate(4, GR_FVF_POSITION, vertices, 6, indices, 0);
        EXPECT_TRUE(geoset);
        const HGrTexture textures[2] = {BumpMap(), Checker()};
        const std::vector<uint8_t> data = BumpMaterialData();
        const int32_t transform = 0;
        HGrMaterial material = GrMaterialCreateFromData(data.size(), data.data(), 2, textures, 1, &transform, 0);
        EXPECT_TRUE(material);
        for (HGrTexture t : textures)
            GrTextureClose(t);
        const HandleRec* geometry = HandleRecOf(geoset);
        HGrModel model = GrModelCreate(1, &geometry, &material, nullptr, nullptr);
        GrModelStorePerturbMatrix(model, 0);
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
        ImgTestDumpWhenAsked("HM_GL_PICTURE_DUMP", name, kWidth, kHeight, pixels.data());
        EXPECT_TRUE(ImgTestMatchesReference("Engine/Gr/Gles3/TestData/" + name + ".png", kWidth, kHeight, pixels));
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

// With a zero perturbation matrix the bump map moves nothing: the checker
// lies straight. A matrix turned by a quarter and scaled by a fifth moves
// each ring of the bump map's shifts its own way, which the reference
// holds.
TEST_F(GlTexMatrixPicture, APerturbationMatrixMovesTheCoordinatesByTheBumpMap) {
    GrMatrix zero = {};
    GrTransformSetMatrix(GR_TRANSFORM_PERTURB, zero);
    const std::vector<uint32_t> straight = DrawBumped();
    GrTransformIdentity(GR_TRANSFORM_PERTURB);
    GrTransformScale(GR_TRANSFORM_PERTURB, {0.2f, 0.2f, 1});
    GrTransformRotate(GR_TRANSFORM_PERTURB, 1.3f, {0, 0, 1});
    const std::vector<uint32_t> bumped = DrawBumped();
    GrTransformIdentity(GR_TRANSFORM_PERTURB);
    uint32_t differ = 0, drawn = 0;
    for (size_t i = 0; i < straight.size(); ++i) {
        differ += straight[i] != bumped[i];
        drawn += straight[i] != kBackground;
    }
    EXPECT_GT(drawn, kWidth * kHeight / 2);
    EXPECT_GT(differ, drawn / 4);  // the matrix reached the program
    ExpectReference(straight, "GlPerturbStraight");
    ExpectReference(bumped, "GlPerturbBumped");
}

}  // namespace
