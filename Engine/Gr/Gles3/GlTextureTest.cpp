// Textures of the OpenGL ES device on Mesa's software rasteriser: every
// stored format uploaded and read back texel by texel, block formats with
// and without the driver's S3TC support, render targets drawn into and
// captured, region updates, accounting and the rebuild after a reset.
#include "Engine/Gr/Gles3/GlTexture.h"

#include "Engine/Gr/Gles3/GlContextTestUtil.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/Gles3/GlDev.h"
#include "Engine/Gr/Gles3/GlTestUtil.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrId.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

using namespace IGles3;

constexpr uint32_t kContext = 3;

class GlTextures : public GlFakeContextTest {
protected:
    GlTextures() : GlFakeContextTest(kContext) {}
    void SetUp() override {
        GlFakeContextTest::SetUp();
        GlTextureSetBlockCompression(GlBlockCompression::AUTO);
    }
    void TearDown() override {
        GlFakeContextTest::TearDown();
        GlTextureSetBlockCompression(GlBlockCompression::AUTO);
    }
};

// Expected texels of a level as the device samples it, per channel.
std::vector<uint8_t> Expected(uint32_t id, uint32_t level, uint32_t deviceFormat) {
    const GlFakeTexture& t = GlFake().textures[id];
    if (t.storedFormat == GR_FORMAT_R32F) {
        std::vector<uint8_t> out;
        const auto& bits = t.bits[level];
        for (size_t i = 0; i + 4 <= bits.size(); i += 4) {
            float value;
            memcpy(&value, &bits[i], 4);
            const uint8_t b = uint8_t(std::lround(value * 255));
            out.insert(out.end(), {b, 0, 0, 255});
        }
        return out;
    }
    if (t.storedFormat == GR_FORMAT_V8U8) {
        // Stored V8U8 reaches the device as G8R8_SIGNED with the bytes of
        // each pair swapped, and is fetched with scale 0.5 and bias 0.5: a
        // signed byte s reads as max(s / 127, -1) * 0.5 + 0.5.
        std::vector<uint8_t> out;
        const auto& bits = t.bits[level];
        auto map = [](uint8_t byte) {
            const float s = std::max(float(int8_t(byte)) / 127.0f, -1.0f);
            return uint8_t(std::lround((s * 0.5f + 0.5f) * 255));
        };
        for (size_t i = 0; i + 2 <= bits.size(); i += 2)
            out.insert(out.end(), {map(bits[i + 1]), map(bits[i]), 128, 255});
        return out;
    }
    std::vector<uint8_t> rgba = GlFakeLevelRgba(id, level);
    if (deviceFormat == GR_FORMAT_B8G8R8)
        for (size_t i = 3; i < rgba.size(); i += 4)
            rgba[i] = 255;
    return rgba;
}

struct FormatCase {
    const char* name;
    uint32_t stored;
    std::vector<uint32_t> candidates;
    bool blockCompression;
    uint32_t wantDevice;
    int tolerance;  // drivers interpolate DXT colours with their own rounding
};

TEST_F(GlTextures, EveryFormatUploadsAndReadsBackTexelForTexel) {
    const FormatCase cases[] = {
        {"A8R8G8B8 as RGBA", GR_FORMAT_A8R8G8B8, {GR_FORMAT_A8R8G8B8, GR_FORMAT_A8B8G8R8}, true, GR_FORMAT_A8B8G8R8, 0},
        {"X8R8G8B8 as RGB", GR_FORMAT_X8R8G8B8, {GR_FORMAT_X8R8G8B8, GR_FORMAT_B8G8R8}, true, GR_FORMAT_B8G8R8, 0},
        {"R5G6B5 as RGBA", GR_FORMAT_R5G6B5, {GR_FORMAT_R5G6B5, GR_FORMAT_A8B8G8R8}, true, GR_FORMAT_A8B8G8R8, 0},
        {"A4R4G4B4 as RGBA", GR_FORMAT_A4R4G4B4, {GR_FORMAT_A4R4G4B4}, true, GR_FORMAT_A8B8G8R8, 0},
        {"R32F", GR_FORMAT_R32F, {GR_FORMAT_R32F}, true, GR_FORMAT_R32F, 0},
        {"V8U8 as G8R8 signed", GR_FORMAT_V8U8, {GR_FORMAT_V8U8, GR_FORMAT_G8R8_SIGNED}, true, GR_FORMAT_G8R8_SIGNED, 1},
        {"DXT1 native", GR_FORMAT_DXT1, {GR_FORMAT_DXT1, GR_FORMAT_A8B8G8R8}, true, GR_FORMAT_DXT1, 1},
        {"DXT3 native", GR_FORMAT_DXT3, {GR_FORMAT_DXT3, GR_FORMAT_A8B8G8R8}, true, GR_FORMAT_DXT3, 1},
        {"DXT5 native", GR_FORMAT_DXT5, {GR_FORMAT_DXT5, GR_FORMAT_A8B8G8R8}, true, GR_FORMAT_DXT5, 1},
        {"DXT1 decoded", GR_FORMAT_DXT1, {GR_FORMAT_DXT1, GR_FORMAT_A8B8G8R8}, false, GR_FORMAT_A8B8G8R8, 1},
        {"DXT5 decoded", GR_FORMAT_DXT5, {GR_FORMAT_DXT5, GR_FORMAT_A8B8G8R8}, false, GR_FORMAT_A8B8G8R8, 1},
        {"DXT5 only, decoded", GR_FORMAT_DXT5, {GR_FORMAT_DXT5}, false, GR_FORMAT_A8B8G8R8, 1},
    };
    for (bool compression : {true, false}) {
        GlTextureSetBlockCompression(compression ? GlBlockCompression::ON : GlBlockCompression::OFF);
        GlContext* context = Create();
        ASSERT_TRUE(context);
        if (compression) {
            ASSERT_TRUE(context->textures.blockCompression) << "llvmpipe offers GL_EXT_texture_compression_s3tc";
        }
        uint32_t id = 1;
        for (const FormatCase& c : cases) {
            if (c.blockCompression != compression)
                continue;
            SCOPED_TRACE(c.name);
            GlFakeAddTexture(id, c.stored, 16, 8, 5, c.candidates, id * 77);
            ASSERT_EQ(GlStream().Touch({id}).Run(kContext), DDI_RESULT_OK);
            GlTexture* texture = context->textures.texArray[id];
            ASSERT_TRUE(texture);
            EXPECT_EQ(texture->format, c.wantDevice);
            ASSERT_NE(texture->name, 0u);
            for (uint32_t level = 0; level < 5; ++level) {
                SCOPED_TRACE(level);
                const uint32_t w = std::max(16u >> level, 1u), h = std::max(8u >> level, 1u);
                const float half[4] = {0.5f, 0.5f, 0.5f, 0.5f};
                const bool signedFormat = c.stored == GR_FORMAT_V8U8;
                std::vector<uint8_t> got =
                    GlTestFetchTexture(texture->name, w, h, level, signedFormat ? half : nullptr,
                                       signedFormat ? half : nullptr);
                std::vector<uint8_t> want = Expected(id, level, c.wantDevice);
                ASSERT_EQ(got.size(), want.size());
                int worst = 0;
                for (size_t i = 0; i < got.size(); ++i) {
                    // Signed formats fetch blue as 0 * 0.5 + 0.5 and alpha as 1.
                    if (signedFormat && i % 4 >= 2)
                        continue;
                    // A transparent DXT1 texel has no colour to compare.
                    if (i % 4 < 3 && want[i - i % 4 + 3] == 0 && got[i - i % 4 + 3] == 0)
                        continue;
                    worst = std::max(worst, std::abs(int(got[i]) - int(want[i])));
                }
                EXPECT_LE(worst, c.tolerance);

            }
            ++id;
        }
        GlStream().Destroy().Run(kContext);
        m_created = false;
    }
}

// Blocks decoded at upload read exactly as the driver's own S3TC sampling
// of the same blocks (Mesa's decoder is the reference): random blocks, the
// renderer's placeholder block (three-colour mode, every texel transparent
// black) and, for DXT3 and DXT5, colour halves with the first end point not
// above the second (always four colours there).
TEST_F(GlTextures, DecodedBlocksReadAsTheDriverSamplesThem) {
    struct Case {
        const char* name;
        uint32_t format;
        std::vector<uint8_t> block;  // every block of the level, or random ones when empty
    };
    const Case cases[] = {
        {"DXT1 random", GR_FORMAT_DXT1, {}},
        {"DXT3 random", GR_FORMAT_DXT3, {}},
        {"DXT5 random", GR_FORMAT_DXT5, {}},
        {"DXT1 placeholder", GR_FORMAT_DXT1, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"DXT1 three colours", GR_FORMAT_DXT1, {0x10, 0x42, 0x1F, 0xF8, 0xE4, 0x1B, 0xB1, 0x4E}},
        {"DXT3 low first end point", GR_FORMAT_DXT3,
         {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE, 0x10, 0x42, 0x1F, 0xF8, 0xE4, 0x1B, 0xB1, 0x4E}},
        {"DXT5 low first end point, six alphas", GR_FORMAT_DXT5,
         {0x20, 0xD0, 0x88, 0xC6, 0xFA, 0x05, 0x39, 0xA7, 0x10, 0x42, 0x1F, 0xF8, 0xE4, 0x1B, 0xB1, 0x4E}},
    };
    uint32_t seed = 11;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> texels[2];
        for (bool keep : {true, false}) {
            GlTextureSetBlockCompression(keep ? GlBlockCompression::ON : GlBlockCompression::OFF);
            GlContext* context = Create();
            ASSERT_TRUE(context);
            ASSERT_EQ(context->textures.blockCompression, keep) << "llvmpipe offers GL_EXT_texture_compression_s3tc";
            GlFakeAddTexture(1, c.format, 32, 16, 1, {c.format, GR_FORMAT_A8B8G8R8}, seed);
            if (!c.block.empty())
                for (auto& level : GlFake().textures[1].bits)
                    for (size_t at = 0; at + c.block.size() <= level.size(); at += c.block.size())
                        memcpy(&level[at], c.block.data(), c.block.size());
            ASSERT_EQ(GlStream().Touch({1}).Run(kContext), DDI_RESULT_OK);
            GlTexture* texture = context->textures.texArray[1];
            ASSERT_TRUE(texture && texture->name);
            EXPECT_EQ(texture->format, keep ? c.format : GR_FORMAT_A8B8G8R8);
            texels[keep] = GlTestFetchTexture(texture->name, 32, 16, 0);
            GlStream().Destroy().Run(kContext);
            m_created = false;
        }
        ASSERT_EQ(texels[0].size(), texels[1].size());
        int worst = 0;
        for (size_t i = 0; i < texels[0].size(); ++i)
            worst = std::max(worst, std::abs(int(texels[0][i]) - int(texels[1][i])));
        EXPECT_EQ(worst, 0);
        ++seed;
    }
}

// By default a software rasteriser gets block-compressed textures decoded
// once at upload (it would decode a block at every texel fetch); hardware
// keeps them compressed.
TEST_F(GlTextures, ByDefaultOnlyHardwareKeepsBlocksCompressed) {
    GlContext* context = Create();
    ASSERT_TRUE(context);
    const bool software = GlIsSoftwareRenderer();
    EXPECT_EQ(context->textures.blockCompression, !software);
    GlFakeAddTexture(1, GR_FORMAT_DXT5, 16, 16, 5, {GR_FORMAT_DXT5, GR_FORMAT_A8B8G8R8}, 77);
    ASSERT_EQ(GlStream().Touch({1}).Run(kContext), DDI_RESULT_OK);
    ASSERT_TRUE(context->textures.texArray[1]);
    EXPECT_EQ(context->textures.texArray[1]->format, software ? GR_FORMAT_A8B8G8R8 : GR_FORMAT_DXT5);
}

// The stream the renderer writes for an off-screen pass: a render-target
// texture cleared and captured, then the window again with its own colour
// and a 640 x 480 capture with the top row first.
TEST_F(GlTextures, RenderTargetTextureTakesClearsAndCapturesThenTheWindowReturns) {
    GlFakeAddRenderTarget(9, 64, 32);
    GlContext* context = Create();
    ASSERT_TRUE(context);
    std::vector<uint32_t> target(64 * 32), window(640 * 480);
    EXPECT_EQ(GlStream()
                  .Clear(DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, 0xff0000ff)
                  .SetRenderTarget(9, true)
                  .Clear(DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, 0xffff0000)
                  .Capture(target.data(), 64, 32)
                  .SetRenderTarget(DDI_INVALID_ID, false)
                  .Capture(window.data(), 640, 480)
                  .Run(kContext),
              DDI_RESULT_OK);
    EXPECT_EQ(target[0], 0xffff0000u);
    EXPECT_EQ(target[64 * 32 - 1], 0xffff0000u);
    EXPECT_EQ(window[0], 0xff0000ffu);
    EXPECT_EQ(window[640 * 480 - 1], 0xff0000ffu);
    GlTexture* texture = context->textures.texArray[9];
    ASSERT_TRUE(texture && texture->depth);
    EXPECT_EQ(texture->format, GR_FORMAT_A8B8G8R8);
    // The window's size differs from the target's: back on the window the
    // scene depth texture is forgotten.
    EXPECT_EQ(context->sceneDepth, 0u);

    // A second target of the same size shares the depth texture.
    GlFakeAddRenderTarget(10, 64, 32);
    EXPECT_EQ(GlStream().SetRenderTarget(10, true).SetRenderTarget(DDI_INVALID_ID, false).Run(kContext),
              DDI_RESULT_OK);
    ASSERT_TRUE(context->textures.texArray[10]);
    EXPECT_EQ(context->textures.texArray[10]->depth, texture->depth);
    EXPECT_EQ(texture->depth->refCount, 2u);
    EXPECT_EQ(GlStream().SetRenderTarget(10, true).Run(kContext), DDI_RESULT_OK);
    EXPECT_EQ(context->sceneDepth, texture->depth->name);
    EXPECT_EQ(context->sceneDepthWidth, 64);
    GlStream().SetRenderTarget(DDI_INVALID_ID, false).Run(kContext);

    // Sampling the drawn target: its texels are the cleared colour.
    std::vector<uint8_t> texels = GlTestFetchTexture(texture->name, 64, 32, 0);
    EXPECT_EQ(texels[0], 255);  // red
    EXPECT_EQ(texels[2], 0);

    // Freeing both drops the shared depth texture.
    GlStream().Free(DDI_ID_TEXTURE, 9).Free(DDI_ID_TEXTURE, 10).Run(kContext);
    EXPECT_TRUE(context->textures.depthTable.empty());
}

TEST_F(GlTextures, RenderTargetWithoutDepthDetachesIt) {
    GlFakeAddRenderTarget(4, 16, 16);
    GlContext* context = Create();
    ASSERT_EQ(GlStream().SetRenderTarget(4, false).Run(kContext), DDI_RESULT_OK);
    EXPECT_EQ(context->depthDisabled, 1u);
    GLint attached = -1;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME,
                                          &attached);
    EXPECT_EQ(attached, 0);
    GlStream().SetRenderTarget(DDI_INVALID_ID, false).Run(kContext);
    EXPECT_EQ(context->depthDisabled, 0u);
    EXPECT_EQ(context->framebufferBound, 0u);
}

// A texture whose texels all have one colour is known as such at upload,
// with the colour as the device samples it (a draw reads it from the
// fragment block instead of sampling); a texture with two colours, or one
// a region update has written, is sampled.
TEST_F(GlTextures, OneColourTexturesAreKnownAtUpload) {
    GlFakeAddSolidTexture(1, 8, 8, 0x80FF4020);
    GlFakeAddTexture(2, GR_FORMAT_A8R8G8B8, 8, 8, 2, {GR_FORMAT_A8B8G8R8}, 5);
    GlFakeAddSolidTexture(3, 8, 8, 0xFF102030);
    GlFake().textures[3].bits[0][0] ^= 1;  // one texel of another colour
    GlContext* context = Create();
    ASSERT_EQ(GlStream().Touch({1, 2, 3}).Run(kContext), DDI_RESULT_OK);
    const GlTexture* solid = context->textures.texArray[1];
    ASSERT_TRUE(solid && solid->name);
    EXPECT_TRUE(solid->solid);
    const std::vector<uint8_t> sampled = GlTestFetchTexture(solid->name, 8, 8, 0);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(std::lround(solid->solidColor[k] * 255), sampled[size_t(k)]) << k;
    EXPECT_FALSE(context->textures.texArray[2]->solid);
    EXPECT_FALSE(context->textures.texArray[3]->solid);
    GlStream().Region(1, 0, 0, 4, 4).Run(kContext);
    EXPECT_FALSE(context->textures.texArray[1]->solid);
}

// A texture is known opaque at upload when every texel of every level has
// alpha 255, or when the device keeps it in a format without alpha; one
// texel below 255 in any level, or a region update, makes it blend again.
TEST_F(GlTextures, OpaqueTexturesAreKnownAtUpload) {
    GlFakeAddSolidTexture(1, 8, 8, 0xFF102030);
    GlFakeAddTexture(2, GR_FORMAT_A8R8G8B8, 8, 8, 2, {GR_FORMAT_A8B8G8R8}, 5);  // random alpha
    GlFakeAddTexture(3, GR_FORMAT_X8R8G8B8, 8, 8, 1, {GR_FORMAT_B8G8R8}, 6);
    GlFakeAddTexture(4, GR_FORMAT_A8R8G8B8, 8, 8, 2, {GR_FORMAT_A8B8G8R8}, 7);
    GlFakeAddTexture(5, GR_FORMAT_A8R8G8B8, 8, 8, 2, {GR_FORMAT_A8B8G8R8}, 8);
    for (uint32_t id : {4u, 5u})
        for (auto& level : GlFake().textures[id].bits)
            for (size_t at = 3; at < level.size(); at += 4)
                level[at] = 0xFF;
    GlFake().textures[5].bits[1][3] = 0xFE;  // one texel of the second level
    GlContext* context = Create();
    ASSERT_EQ(GlStream().Touch({1, 2, 3, 4, 5}).Run(kContext), DDI_RESULT_OK);
    const bool want[] = {false, true, false, true, true, false};
    for (uint32_t id = 1; id <= 5; ++id) {
        const GlTexture* texture = context->textures.texArray[id];
        ASSERT_TRUE(texture && texture->name) << id;
        EXPECT_EQ(texture->opaque, want[id]) << id;
    }
    EXPECT_EQ(context->textures.texArray[3]->format, uint32_t(GR_FORMAT_B8G8R8));
    // Every change of the texels counts in the texture's version.
    const uint32_t uploaded = context->textures.texArray[4]->version;
    EXPECT_GT(uploaded, 0u);
    GlStream().Region(4, 0, 0, 4, 4).Run(kContext);
    EXPECT_FALSE(context->textures.texArray[4]->opaque);
    EXPECT_GT(context->textures.texArray[4]->version, uploaded);
}

TEST_F(GlTextures, RegionUpdatesClampToTheTextureAndEmptyRegionsDoNothing) {
    GlFakeAddTexture(2, GR_FORMAT_A8R8G8B8, 8, 8, 2, {GR_FORMAT_A8B8G8R8}, 5);
    GlContext* context = Create();
    GlStream().Touch({2}).Run(kContext);
    const std::vector<uint8_t> before = GlTestFetchTexture(GlTextureGetName(context, 2), 8, 8, 0);
    // New stored pixels; only the region reaches the device.
    GlFakeTexture& t = GlFake().textures[2];
    for (auto& level : t.bits)
        for (auto& byte : level)
            byte = uint8_t(~byte);
    GlStream().Region(2, 3, 3, 3, 8).Run(kContext);  // x0 = x1: nothing
    EXPECT_EQ(GlTestFetchTexture(GlTextureGetName(context, 2), 8, 8, 0), before);
    GlStream().Region(2, 4, 2, 100, 6).Run(kContext);
    const std::vector<uint8_t> after = GlTestFetchTexture(GlTextureGetName(context, 2), 8, 8, 0);
    const std::vector<uint8_t> stored = GlFakeLevelRgba(2, 0);
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 8; ++x) {
            const bool inside = x >= 4 && y >= 2 && y < 6;
            const size_t at = (size_t(y) * 8 + x) * 4;
            EXPECT_EQ(0, memcmp(&after[at], inside ? &stored[at] : &before[at], 4)) << x << "," << y;
        }
    // Level 1 gets the halved rectangle.
    const std::vector<uint8_t> level1 = GlTestFetchTexture(GlTextureGetName(context, 2), 4, 4, 1);
    const std::vector<uint8_t> stored1 = GlFakeLevelRgba(2, 1);
    EXPECT_EQ(0, memcmp(&level1[(1 * 4 + 2) * 4], &stored1[(1 * 4 + 2) * 4], 4));
}

TEST_F(GlTextures, TransferredTexturesTellTheRendererAndKeepNoCopy) {
    GlFakeAddTexture(6, GR_FORMAT_A8R8G8B8, 8, 8, 1, {GR_FORMAT_A8B8G8R8}, 1).flags = DDI_TEXTURE_TRANSFER_DEVICE;
    GlFakeAddTexture(7, GR_FORMAT_A8R8G8B8, 8, 8, 1, {GR_FORMAT_A8B8G8R8}, 2);
    GlContext* context = Create();
    GlStream().Touch({6, 7}).Run(kContext);
    EXPECT_EQ(GlFake().textures[6].releases, 1u);
    EXPECT_FALSE(context->textures.texArray[6]->buffer);
    EXPECT_EQ(GlFake().textures[7].releases, 0u);
    EXPECT_EQ(context->textures.texArray[7]->bufferBytes, 8u * 8 * 4);
}

TEST_F(GlTextures, CubeTexturesFillEveryFace) {
    GlFakeTexture& cube = GlFakeAddTexture(5, GR_FORMAT_A8R8G8B8, 4, 4, 1, {GR_FORMAT_A8B8G8R8}, 9);
    cube.type = DDI_TEXTURE_CUBE;
    for (uint32_t face = 1; face < 6; ++face) {
        std::vector<uint8_t> bits(4 * 4 * 4, uint8_t(face * 40));
        cube.bits.push_back(bits);
    }
    GlContext* context = Create();
    const uint32_t ids[1] = {5};
    TextureBindSamplers(context, 1, ids, 1.0f);
    GlTexture* texture = context->textures.texArray[5];
    ASSERT_TRUE(texture && texture->name);
    EXPECT_EQ(texture->type, DDI_TEXTURE_CUBE);
    EXPECT_FALSE(texture->buffer);
    GLint bound = 0;
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP, &bound);
    EXPECT_EQ(GLuint(bound), texture->name);
    TextureUnbindAll(context);
    glGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP, &bound);
    EXPECT_EQ(bound, 0);
}

// A texture the driver refused storage for has no GL copy: a draw with it
// samples nothing rather than the texture the unit held before, and the
// texture bound again afterwards is bound for real.
TEST_F(GlTextures, ATextureWithoutAGlCopyLeavesNothingBoundOnItsUnit) {
    GlFakeAddTexture(1, GR_FORMAT_A8R8G8B8, 4, 4, 1, {GR_FORMAT_A8B8G8R8}, 1);
    GlFakeAddTexture(2, GR_FORMAT_A8R8G8B8, 65536, 1, 1, {GR_FORMAT_A8B8G8R8}, 2);  // over any size limit
    GlContext* context = Create();
    GLint bound = 0;
    const uint32_t first[1] = {1}, refused[1] = {2};
    TextureBindSamplers(context, 1, first, 1.0f);
    const GLuint firstName = context->textures.texArray[1]->name;
    ASSERT_NE(firstName, 0u);
    TextureBindSamplers(context, 1, refused, 1.0f);
    ASSERT_EQ(context->textures.texArray[2]->name, 0u);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    EXPECT_EQ(context->textures.samplers[0], DDI_INVALID_ID);
    TextureBindSamplers(context, 1, first, 1.0f);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), firstName);
    TextureUnbindAll(context);
}

// Bytes used in a frame count a texture once, from the frame after the one
// that created it.
TEST_F(GlTextures, FrameAccountingCountsFirstUseOfLaterFrames) {
    GlFakeAddTexture(1, GR_FORMAT_A8R8G8B8, 16, 16, 1, {GR_FORMAT_A8B8G8R8}, 1);
    GlFakeAddTexture(2, GR_FORMAT_A8R8G8B8, 16, 16, 2, {GR_FORMAT_A8B8G8R8}, 2);
    GlContext* context = Create();
    const uint32_t ids[2] = {1, 2};
    TextureBindSamplers(context, 2, ids, 3.0f);
    EXPECT_EQ(context->textureBytesThisFrame, 0u);
    EXPECT_EQ(context->textures.texArray[1]->memorySize, 16u * 16 * 4);
    EXPECT_EQ(context->textures.texArray[2]->memorySize, 16u * 16 * 4 * 4 / 3);
    GlStream().EndFrame().Run(kContext);
    TextureUnbindAll(context);
    TextureBindSamplers(context, 2, ids, 5.0f);
    EXPECT_EQ(context->textureBytesThisFrame, 1024u + 1365u);
    EXPECT_EQ(context->textures.texArray[1]->drawValue, 5.0f);
    TextureUnbindAll(context);
    TextureBindSamplers(context, 1, ids, 2.0f);
    EXPECT_EQ(context->textureBytesThisFrame, 1024u + 1365u);
    EXPECT_EQ(context->textures.texArray[1]->drawValue, 2.0f);
    // The list ends with the texture bound last.
    EXPECT_EQ(context->textures.tail, context->textures.texArray[1]);
}

// Textures stay bound from one draw batch to the next: one still bound from
// an earlier frame counts as used again in the frame that draws with it.
TEST_F(GlTextures, ATextureStillBoundFromAnEarlierFrameCountsAsUsedAgain) {
    GlFakeAddTexture(1, GR_FORMAT_A8R8G8B8, 16, 16, 1, {GR_FORMAT_A8B8G8R8}, 1);
    GlFakeAddTexture(2, GR_FORMAT_A8R8G8B8, 16, 16, 1, {GR_FORMAT_A8B8G8R8}, 2);
    GlContext* context = Create();
    const uint32_t both[2] = {1, 2};
    TextureBindSamplers(context, 2, both, 3.0f);
    GlStream().EndFrame().Run(kContext);
    ASSERT_EQ(context->textureBytesThisFrame, 0u);
    // Texture 1 is still bound on unit 0: drawing with it again binds
    // nothing, yet it counts in this frame and becomes the latest used.
    const uint32_t first[1] = {1};
    TextureBindSamplers(context, 1, first, 2.0f);
    EXPECT_EQ(context->textureBytesThisFrame, 1024u);
    EXPECT_EQ(context->textures.texArray[1]->drawValue, 2.0f);
    EXPECT_EQ(context->textures.tail, context->textures.texArray[1]);
    GLint bound = 0;
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), context->textures.texArray[1]->name);
    glActiveTexture(GL_TEXTURE1);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);  // the unit beyond the draw's textures is cleared
    glActiveTexture(GL_TEXTURE0 + context->textures.activeUnit);
    TextureUnbindAll(context);
}

TEST_F(GlTextures, QualitySkipIsAccountedPerTexture) {
    GlFakeAddTexture(1, GR_FORMAT_A8R8G8B8, 64, 64, 7, {GR_FORMAT_A8B8G8R8}, 1);
    GlFakeAddTexture(2, GR_FORMAT_A8R8G8B8, 64, 64, 7, {GR_FORMAT_A8B8G8R8}, 2).flags = DDI_TEXTURE_SKIP_ONE_LESS;
    GlFakeAddTexture(3, GR_FORMAT_A8R8G8B8, 64, 64, 7, {GR_FORMAT_A8B8G8R8}, 3).flags = DDI_TEXTURE_NEVER_SKIP;
    GlFakeAddTexture(4, GR_FORMAT_A8R8G8B8, 4, 4, 3, {GR_FORMAT_A8B8G8R8}, 4);
    GlContext* context = Create();
    GlStream().Touch({1, 2, 3, 4}).Run(kContext);
    TextureSetQualitySkip(context, 3);
    auto& a = context->textures.texArray;
    EXPECT_EQ(a[1]->skippedLevels, 3u);
    EXPECT_EQ(a[2]->skippedLevels, 2u);
    EXPECT_EQ(a[3]->skippedLevels, 0u);
    EXPECT_EQ(a[4]->skippedLevels, 2u);  // never all of its levels
    EXPECT_EQ(a[1]->memorySize, 8u * 8 * 4 * 4 / 3);
    EXPECT_EQ(context->textures.aboveQualitySkip, 0u);
    // The texture-quality metric reaches the device through an update.
    GlFake().metrics[2][GR_METRIC_TEXTURE_LOD] = 1;
    GlFake().metricSet[2] |= 1u << GR_METRIC_TEXTURE_LOD;
    GlStream().Update(0x8000).Run(kContext);
    EXPECT_EQ(context->textures.qualitySkip, 1u);
    EXPECT_EQ(a[1]->skippedLevels, 1u);
    TextureSetQualitySkip(context, 3);
    // Textures made later take the skip as they are created.
    GlFakeAddTexture(8, GR_FORMAT_A8R8G8B8, 32, 32, 6, {GR_FORMAT_A8B8G8R8}, 8);
    GlStream().Touch({8}).Run(kContext);
    EXPECT_EQ(a[8]->skippedLevels, 3u);
}

// A reset replaces the surface: every texture is made again from the
// renderer's pixels, render targets first, and keeps its contents.
TEST_F(GlTextures, ResetRebuildsEveryTexture) {
    GlFakeAddTexture(1, GR_FORMAT_A8R8G8B8, 8, 8, 1, {GR_FORMAT_A8B8G8R8}, 1);
    GlFakeAddTexture(2, GR_FORMAT_DXT5, 8, 8, 1, {GR_FORMAT_DXT5}, 2);
    GlFakeAddRenderTarget(3, 8, 8);
    GlContext* context = Create();
    GlStream().Touch({1, 2}).SetRenderTarget(3, true).SetRenderTarget(DDI_INVALID_ID, false).Run(kContext);
    GrDdiCommand reset{8, DDI_CMD_RESET};
    ASSERT_EQ(GlDdiExecute(kContext, 8, &reset), DDI_RESULT_OK);
    for (uint32_t id : {1u, 2u, 3u})
        ASSERT_NE(GlTextureGetName(context, id), 0u) << id;
    EXPECT_EQ(GlTestFetchTexture(GlTextureGetName(context, 1), 8, 8, 0), GlFakeLevelRgba(1, 0));
    ASSERT_TRUE(context->textures.texArray[3]->depth);
    EXPECT_NE(context->textures.texArray[3]->depth->name, 0u);
    // Render targets were rebuilt first: they sit at the front of the list.
    EXPECT_EQ(context->textures.head->textureId, 3u);
}

TEST_F(GlTextures, UnknownTexturesAndFreesOfUnusedIdsDoNothing) {
    GlContext* context = Create();
    EXPECT_EQ(GlStream().Touch({40}).Free(DDI_ID_TEXTURE, 1000).Region(77, 0, 0, 4, 4).Run(kContext),
              DDI_RESULT_OK);
    EXPECT_EQ(GlTextureGetName(context, 40), 0u);
    EXPECT_EQ(context->textures.head, nullptr);
}

}  // namespace
