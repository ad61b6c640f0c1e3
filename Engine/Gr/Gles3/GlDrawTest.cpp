// Draw batches on the OpenGL ES device: a frame drawn off screen into a
// render-target texture with block-compressed textures, sampled back onto
// the window and captured; the order of passes and vertex-format chains;
// light selection.
#include "Engine/Gr/Gles3/GlDraw.h"

#include "Engine/Gr/Gles3/GlContextTestUtil.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/Gles3/GlDev.h"
#include "Engine/Gr/Gles3/GlFvf.h"
#include "Engine/Gr/Gles3/GlTestUtil.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/LogTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace IGles3;

constexpr uint32_t kContext = 14;
constexpr uint32_t kQuadFormat = GR_FVF_POSITION | GR_FVF_TEXCOORD0;

// A quad in clip space from (x0, y0) to (x1, y1) at depth z, texture
// coordinates 0..1 with v = 0 at y0, wound clockwise as the renderer's
// front faces are.
void AddQuad(uint32_t id, float x0, float y0, float x1, float y1, float z = 0.5f, uint32_t format = kQuadFormat) {
    GlFakeGeoset& g = GlFake().geosets[id];
    g.format = format;
    const float corners[4][4] = {{x0, y0, 0, 0}, {x1, y0, 1, 0}, {x0, y1, 0, 1}, {x1, y1, 1, 1}};
    const uint32_t stride = FvfStride(format);
    g.vertices.assign(size_t(stride) * 4, 0);
    for (int v = 0; v < 4; ++v) {
        const float position[3] = {corners[v][0], corners[v][1], z};
        memcpy(&g.vertices[size_t(v) * stride], position, 12);
        if (format & GR_FVF_DIFFUSE) {
            const uint32_t white = 0xFFFFFFFF;
            memcpy(&g.vertices[size_t(v) * stride + FvfOffset(format, GR_FVF_DIFFUSE)], &white, 4);
        }
        memcpy(&g.vertices[size_t(v) * stride + FvfOffset(format, GR_FVF_TEXCOORD0)], &corners[v][2], 8);
    }
    g.indices = {0, 2, 1, 2, 3, 1};
}

// Every block of every level of a stored DXT texture set to one block.
void FillBlocks(uint32_t id, const std::vector<uint8_t>& block) {
    for (auto& level : GlFake().textures[id].bits)
        for (size_t at = 0; at + block.size() <= level.size(); at += block.size())
            memcpy(&level[at], block.data(), block.size());
}

uint32_t At(const std::vector<uint32_t>& pixels, uint32_t width, uint32_t x, uint32_t y) {
    return pixels[size_t(y) * width + x];
}

class GlDraws : public GlFakeContextTest {
protected:
    GlDraws() : GlFakeContextTest(kContext) {}
    void SetUp() override {
        GlFakeContextTest::SetUp();
        GlDrawSetShaderHooks(nullptr);
    }
    void TearDown() override {
        GlFakeContextTest::TearDown();
        GlDrawSetShaderHooks(nullptr);
    }
};

// The renderer's stream for an off-screen pass: quads textured with DXT1 and
// DXT5 drawn into a render-target texture, which a full-window quad then
// samples onto the window; the capture is 640 x 480 with the top row first.
TEST_F(GlDraws, QuadsIntoARenderTargetThenSampledOntoTheWindow) {
    // The device keeps the blocks compressed (software rasterisers decode
    // them at upload unless told otherwise).
    struct KeepCompressed {
        KeepCompressed() { GlTextureSetBlockCompression(GlBlockCompression::ON); }
        ~KeepCompressed() { GlTextureSetBlockCompression(GlBlockCompression::AUTO); }
    } keepCompressed;
    // DXT1: both end points pure red, all indices 0.
    GlFakeAddTexture(1, GR_FORMAT_DXT1, 16, 16, 5, {GR_FORMAT_DXT1, GR_FORMAT_A8B8G8R8}, 1);
    FillBlocks(1, {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0});
    // DXT5: alpha 255, colour pure green.
    GlFakeAddTexture(2, GR_FORMAT_DXT5, 16, 16, 5, {GR_FORMAT_DXT5, GR_FORMAT_A8B8G8R8}, 2);
    FillBlocks(2, {0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0xE0, 0x07, 0xE0, 0x07, 0, 0, 0, 0});
    // A plain texture in a format the device converts: yellow.
    GlFakeAddSolidTexture(3, 8, 8, 0xFFFFFF00);
    GlFakeAddRenderTarget(9, 128, 128);
    GlFake().collages[1] = {1};
    GlFake().collages[2] = {2};
    GlFake().collages[3] = {3};
    GlFake().collages[9] = {9};
    AddQuad(1, -1, -1, 0, 1);   // left half: red
    AddQuad(2, 0, 0, 1, 1);     // top right: green
    AddQuad(3, 0.5f, -1, 1, -0.5f, 0.5f, kQuadFormat | GR_FVF_DIFFUSE);  // bottom-right corner: yellow
    AddQuad(4, -1, -1, 1, 1);   // the whole target
    GlContext* context = Create();
    ASSERT_TRUE(context);
    std::vector<uint32_t> target(128 * 128), window(640 * 480);
    GlStream stream;
    stream.SetRenderTarget(9, true)
        .Clear(DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, 0xFF000000)
        .BatchBegin()
        .Shader(1, 0)
        .Material(1)
        .Draw(true, 1, 1, 0, 0xFFFFFFFF, 0)
        .Material(2)
        .Draw(true, 1, 2, 0, 0xFFFFFFFF, 0)
        .Material(3)
        .Draw(true, 1, 3, 0, 0xFFFFFFFF, 0)
        .BatchEnd()
        .Capture(target.data(), 128, 128)
        .SetRenderTarget(DDI_INVALID_ID, false)
        .Clear(DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, 0xFF0000FF)
        .BatchBegin()
        .Shader(1, 0)
        .Material(9)
        .Draw(true, 2, 4, 0, 0xFFFFFFFF, 0)
        .BatchEnd()
        .Capture(window.data(), 640, 480)
        .EndFrame();
    ASSERT_EQ(stream.Run(kContext), DDI_RESULT_OK);
    EXPECT_EQ(context->textures.texArray[1]->format, uint32_t(GR_FORMAT_DXT1));
    EXPECT_EQ(context->textures.texArray[2]->format, uint32_t(GR_FORMAT_DXT5));
    EXPECT_EQ(context->draw.draws, 4u);
    // The target, top row first.
    EXPECT_EQ(At(target, 128, 10, 10), 0xFFFF0000u);    // top left: red
    EXPECT_EQ(At(target, 128, 10, 120), 0xFFFF0000u);   // bottom left: red
    EXPECT_EQ(At(target, 128, 100, 10), 0xFF00FF00u);   // top right: green
    EXPECT_EQ(At(target, 128, 80, 80), 0xFF000000u);    // lower right: cleared
    EXPECT_EQ(At(target, 128, 120, 120), 0xFFFFFF00u);  // bottom-right corner: yellow
    // The window shows the target the same way up.
    EXPECT_EQ(At(window, 640, 50, 50), 0xFFFF0000u);
    EXPECT_EQ(At(window, 640, 50, 430), 0xFFFF0000u);
    EXPECT_EQ(At(window, 640, 600, 50), 0xFF00FF00u);
    EXPECT_EQ(At(window, 640, 400, 300), 0xFF000000u);
    EXPECT_EQ(At(window, 640, 620, 470), 0xFFFFFF00u);
}

// A picture drawn into a render target is copied into a texture of its
// size that is never drawn into; the window samples the copy and shows the
// same picture as the target holds. A copy into a texture of another size
// is refused.
TEST_F(GlDraws, RenderTargetCopiedIntoATextureShowsTheSamePicture) {
    GlFakeAddSolidTexture(1, 8, 8, 0xFFFF0000);
    GlFakeAddSolidTexture(2, 8, 8, 0xFF00FF00);
    GlFakeAddRenderTarget(9, 128, 128);
    GlFakeAddRenderTarget(10, 128, 128);
    GlFakeAddRenderTarget(11, 64, 64);
    GlFake().collages[1] = {1};
    GlFake().collages[2] = {2};
    GlFake().collages[10] = {10};
    AddQuad(1, -1, -1, 0, 1);  // left half: red
    AddQuad(2, 0, 0, 1, 1);    // top right: green
    AddQuad(3, -1, -1, 1, 1);  // the whole target
    GlContext* context = Create();
    ASSERT_TRUE(context);
    std::vector<uint32_t> target(128 * 128), window(640 * 480);
    GlStream stream;
    stream.SetRenderTarget(9, true)
        .Clear(DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, 0xFF0000FF)
        .BatchBegin()
        .Shader(1, 0)
        .Material(1)
        .Draw(true, 1, 1, 0, 0xFFFFFFFF, 0)
        .Material(2)
        .Draw(true, 1, 2, 0, 0xFFFFFFFF, 0)
        .BatchEnd()
        .Capture(target.data(), 128, 128)
        .CopyBackBuffer(10)
        .SetRenderTarget(DDI_INVALID_ID, false)
        .Clear(DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, 0xFF000000)
        .BatchBegin()
        .Shader(1, 0)
        .Material(10)
        .Draw(true, 2, 3, 0, 0xFFFFFFFF, 0)
        .BatchEnd()
        .Capture(window.data(), 640, 480)
        .EndFrame();
    ASSERT_EQ(stream.Run(kContext), DDI_RESULT_OK);
    // The copy's texels are the target's, every one.
    EXPECT_EQ(GlTestFetchTexture(context->textures.texArray[10]->name, 128, 128, 0),
              GlTestFetchTexture(context->textures.texArray[9]->name, 128, 128, 0));
    EXPECT_EQ(At(target, 128, 10, 10), 0xFFFF0000u);    // top left: red
    EXPECT_EQ(At(target, 128, 100, 10), 0xFF00FF00u);   // top right: green
    EXPECT_EQ(At(target, 128, 100, 100), 0xFF0000FFu);  // lower right: cleared
    // The window shows the copy the same way up.
    EXPECT_EQ(At(window, 640, 50, 50), 0xFFFF0000u);
    EXPECT_EQ(At(window, 640, 600, 50), 0xFF00FF00u);
    EXPECT_EQ(At(window, 640, 600, 400), 0xFF0000FFu);

    LogQueue* log = LogQueueCreate(0);
    EXPECT_EQ(GlStream().SetRenderTarget(9, false).CopyBackBuffer(11).Run(kContext), DDI_RESULT_FAILED);
    GlStream().SetRenderTarget(DDI_INVALID_ID, false).Run(kContext);
    bool refused = false;
    for (const std::string& line : TestLogTake(log))
        refused |= line.find("copy into a 64x64 texture from a 128x128 target refused") != std::string::npos;
    EXPECT_TRUE(refused);
    LogQueueDestroy(log);
}

TEST_F(GlDraws, ModelColourAndDepthTestApply) {
    GlFakeAddSolidTexture(1, 4, 4, 0xFFFFFFFF);
    GlFake().collages[1] = {1};
    AddQuad(1, -1, -1, 1, 1, 0.2f);  // near
    AddQuad(2, -1, -1, 1, 1, 0.8f);  // far, drawn second: hidden
    GlContext* context = Create();
    std::vector<uint32_t> window(640 * 480);
    GlStream stream;
    stream.Clear(DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, 0xFF000000)
        .BatchBegin()
        .Shader(1, 0)
        .Material(1)
        .Draw(true, 1, 1, 0, 0xFF808000, 0)
        .Draw(true, 1, 2, 0, 0xFF0000FF, 0)
        .BatchEnd()
        .Capture(window.data(), 640, 480);
    ASSERT_EQ(stream.Run(kContext), DDI_RESULT_OK);
    const uint32_t pixel = At(window, 640, 320, 240);
    EXPECT_NEAR(int((pixel >> 16) & 0xFF), 0x80, 1);
    EXPECT_NEAR(int((pixel >> 8) & 0xFF), 0x80, 1);
    EXPECT_EQ(pixel & 0xFF, 0u);
    EXPECT_EQ(context->draw.draws, 2u);
    // Depth write off (shader flag 0x100): the far quad is no longer hidden
    // by a near one drawn without depth.
    stream.Clear(DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, 0xFF000000)
        .BatchBegin()
        .Shader(2, 0x100)
        .Material(1)
        .Draw(true, 1, 1, 0, 0xFF808000, 0)
        .Shader(3, 0)
        .Material(1)
        .Draw(true, 1, 2, 0, 0xFF0000FF, 0)
        .BatchEnd()
        .Capture(window.data(), 640, 480);
    ASSERT_EQ(stream.Run(kContext), DDI_RESULT_OK);
    EXPECT_EQ(At(window, 640, 320, 240), 0xFF0000FFu);
}

// The window's depth clear is left out while nothing has written depth since
// the last whole clear, and a whole clear waits for the first draw that
// tests depth: after each sequence of a near quad (writing depth), clears,
// frames and draws without the depth test, a far quad drawn with the depth
// test shows wherever the depth was cleared last.
TEST_F(GlDraws, ADepthClearClearsWhateverWroteDepthBefore) {
    GlFakeAddSolidTexture(1, 4, 4, 0xFFFFFFFF);
    GlFake().collages[1] = {1};
    AddQuad(1, -1, -1, 1, 1, 0.2f);  // near
    AddQuad(2, -1, -1, 1, 1, 0.8f);  // far
    Create();
    auto near = [](GlStream& s, uint32_t shaderFlags) {
        s.BatchBegin()
            .Shader(shaderFlags ? 2 + shaderFlags : 1, shaderFlags)
            .Material(1)
            .Draw(true, 1, 1, 0, 0xFF808000, 0)
            .BatchEnd();
    };
    auto clearDepth = [](GlStream& s) { s.Clear(DDI_CLEAR_DEPTH, 0); };
    auto leftHalf = [](GlStream& s) { s.SetViewport(0, 0, 0.5f, 1); };
    auto whole = [](GlStream& s) { s.SetViewport(0, 0, 1, 1); };
    struct Case {
        const char* name;
        std::vector<std::function<void(GlStream&)>> steps;
        bool farLeft, farRight;
    } cases[] = {
        {"depth written, then cleared", {[&](GlStream& s) { near(s, 0); }, clearDepth}, true, true},
        {"cleared twice around a depth write",
         {clearDepth, [&](GlStream& s) { near(s, 0); }, clearDepth}, true, true},
        {"left half cleared", {[&](GlStream& s) { near(s, 0); }, leftHalf, clearDepth, whole}, true, false},
        {"left half, then the whole window",
         {[&](GlStream& s) { near(s, 0); }, leftHalf, clearDepth, whole, clearDepth}, true, true},
        {"a frame ends between", {[&](GlStream& s) { near(s, 0); }, [](GlStream& s) { s.EndFrame(); }, clearDepth},
         true, true},
        {"no depth written", {[&](GlStream& s) { near(s, 0x100); }, clearDepth}, true, true},
        {"cleared, then a frame ends", {[&](GlStream& s) { near(s, 0); }, clearDepth, [](GlStream& s) { s.EndFrame(); }},
         true, true},
        {"cleared, then a draw without the depth test",
         {[&](GlStream& s) { near(s, 0); }, clearDepth, [&](GlStream& s) { near(s, 0x80); }}, true, true},
        {"no clear", {[&](GlStream& s) { near(s, 0); }}, false, false},
    };
    std::vector<uint32_t> window(640 * 480);
    for (const Case& c : cases) {
        GlStream stream;
        stream.Clear(DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, 0xFF000000);
        for (const auto& step : c.steps)
            step(stream);
        stream.BatchBegin().Shader(3, 0).Material(1).Draw(true, 1, 2, 0, 0xFF0000FF, 0).BatchEnd();
        stream.Capture(window.data(), 640, 480);
        ASSERT_EQ(stream.Run(kContext), DDI_RESULT_OK) << c.name;
        const uint32_t left = At(window, 640, 160, 240), right = At(window, 640, 480, 240);
        EXPECT_EQ(left == 0xFF0000FFu, c.farLeft) << c.name << std::hex << " " << left;
        EXPECT_EQ(right == 0xFF0000FFu, c.farRight) << c.name << std::hex << " " << right;
    }
}

// Hooks that record the order of draws and pass counts, drawing through the
// built-in program.
struct Recorder {
    static inline std::vector<std::string> calls;
    static inline uint32_t passes = 3;
    static inline uint32_t lastDir = 0, lastOmni = 0;
    static bool GetPass(GlContext* context, uint32_t shaderId, uint32_t pass, GlDrawPass* info, bool* isLast) {
        GlDrawSetShaderHooks(nullptr);
        GlDrawShaderHooks().getPass(context, shaderId, 0, info, isLast);
        GlDrawSetShaderHooks(&kHooks);
        *isLast = pass + 1 >= passes;
        return pass < passes;
    }
    static bool Bind(GlContext* context, uint32_t shaderId, uint32_t flags, uint32_t pass, uint32_t format,
                     uint32_t dir, uint32_t omni, const GlMaterialConstant* c, uint32_t n, uint32_t table[54]) {
        calls.push_back("s" + std::to_string(shaderId) + "p" + std::to_string(pass) + "m" +
                        std::to_string(context->draw.state.item ? DdiRead<DdiCmdDraw>(context->draw.state.item).modelId : 0));
        lastDir = dir;
        lastOmni = omni;
        GlDrawSetShaderHooks(nullptr);
        const bool ok = GlDrawShaderHooks().bindVertexStage(context, shaderId, flags, pass, format, dir, omni, c, n, table);
        GlDrawSetShaderHooks(&kHooks);
        return ok;
    }
    static GLuint Current(GlContext* context) {
        GlDrawSetShaderHooks(nullptr);
        const GLuint program = GlDrawShaderHooks().currentProgram(context);
        GlDrawSetShaderHooks(&kHooks);
        return program;
    }
    static void DestroyAll(GlContext* context) {
        GlDrawSetShaderHooks(nullptr);
        GlDrawShaderHooks().destroyAll(context);
        GlDrawSetShaderHooks(&kHooks);
    }
    static const GlShaderHooks kHooks;
};
const GlShaderHooks Recorder::kHooks = {Recorder::GetPass, Recorder::Bind, Recorder::Current, Recorder::DestroyAll};

TEST_F(GlDraws, PassesRunOverEachRunOfAShader) {
    for (uint32_t id = 1; id <= 6; ++id)
        AddQuad(id, -1, -1, 1, 1);
    Create();
    Recorder::calls.clear();
    Recorder::passes = 3;
    GlDrawSetShaderHooks(&Recorder::kHooks);
    GlStream stream;
    stream.BatchBegin().Shader(7, 0);
    for (uint32_t model = 1; model <= 5; ++model)
        stream.Draw(true, model, model, 0, 0xFFFFFFFF, 0);
    stream.Shader(8, 0).Draw(true, 6, 6, 0, 0xFFFFFFFF, 0).BatchEnd();
    ASSERT_EQ(stream.Run(kContext), DDI_RESULT_OK);
    std::vector<std::string> want;
    for (uint32_t pass = 0; pass < 3; ++pass)
        for (uint32_t model = 1; model <= 5; ++model)
            want.push_back("s7p" + std::to_string(pass) + "m" + std::to_string(model));
    for (uint32_t pass = 0; pass < 3; ++pass)
        want.push_back("s8p" + std::to_string(pass) + "m6");
    EXPECT_EQ(Recorder::calls, want);
}

TEST_F(GlDraws, ItemsOfAGroupAreChainedByVertexFormat) {
    const uint32_t formats[5] = {kQuadFormat, kQuadFormat | GR_FVF_DIFFUSE, kQuadFormat | GR_FVF_NORMAL,
                                 kQuadFormat | GR_FVF_NORMAL | GR_FVF_DIFFUSE, kQuadFormat | (GR_FVF_TEXCOORD0 << 1)};
    for (uint32_t i = 0; i < 5; ++i)
        AddQuad(i + 1, -1, -1, 1, 1, 0.5f, formats[i]);
    Create();
    Recorder::calls.clear();
    Recorder::passes = 1;
    GlDrawSetShaderHooks(&Recorder::kHooks);
    struct Case {
        std::vector<uint32_t> geosets;  // model id = position in the batch
        std::vector<uint32_t> groups;
        std::vector<uint32_t> wantModels;
    };
    const Case cases[] = {
        {{1, 2, 1}, {0, 0, 0}, {1, 3, 2}},                        // A, B, A -> A, A, B
        {{1, 2, 3, 4, 5}, {0, 0, 0, 0, 0}, {1, 2, 3, 4, 5}},       // F4 and F5 share the last chain
        {{1, 5, 4, 3, 2, 1}, {0, 0, 0, 0, 0, 0}, {1, 6, 2, 3, 4, 5}},
        {{1, 2, 1}, {1, 2, 2}, {1, 2, 3}},                        // a new group flushes the chains
    };
    for (const Case& c : cases) {
        Recorder::calls.clear();
        GlStream stream;
        stream.BatchBegin().Shader(1, 0);
        for (size_t i = 0; i < c.geosets.size(); ++i)
            stream.Draw(true, uint32_t(i + 1), c.geosets[i], 0, 0xFFFFFFFF, c.groups[i]);
        stream.BatchEnd();
        ASSERT_EQ(stream.Run(kContext), DDI_RESULT_OK);
        std::vector<std::string> want;
        for (uint32_t model : c.wantModels)
            want.push_back("s1p0m" + std::to_string(model));
        EXPECT_EQ(Recorder::calls, want);
    }
}

TEST_F(GlDraws, LightsAreSelectedHighestSlotFirstAndEveryAmbientCounts) {
    AddQuad(1, -1, -1, 1, 1);
    GlContext* context = Create();
    GlStream stream;
    for (uint32_t slot = 0; slot < 20; ++slot) {
        const float diffuse[3] = {0.1f, 0.2f, 0.3f}, ambient[3] = {0.0f, 0.0f, 0.01f};
        const float position[3] = {0, 0, 1};
        stream.SetLight(slot, slot < 10 ? GR_LIGHT_DIRECTIONAL : GR_LIGHT_OMNI, diffuse, ambient, position, 64.0f);
    }
    ASSERT_EQ(stream.Run(kContext), DDI_RESULT_OK);
    EXPECT_FLOAT_EQ(context->draw.lights[3].diffuse[0], 0.3f);  // stored red, green, blue
    EXPECT_FLOAT_EQ(context->draw.lights[3].invFar32, 0.5f);
    GlDrawSetShaderHooks(&Recorder::kHooks);
    Recorder::passes = 1;
    struct Case {
        uint32_t mask;
        uint32_t flags;
        uint32_t wantDir, wantOmni;
        float wantAmbient;
        int32_t wantFirstDir;
    };
    const Case cases[] = {
        {0x3FF, 0, 8, 0, 0.10f, 9},              // ten directional lights: eight, all ambients
        {0xFFFFF, 0, 8, 8, 0.20f, 9},
        {0x3FF | 0xC0000, 0x1000, 0, 2, 0.12f, -1},  // no directional lights, ambients still count
    };
    for (const Case& c : cases) {
        GlStream batch;
        batch.BatchBegin().Shader(1, 0x80000).Draw(true, 1, 1, c.flags, 0xFFFFFFFF, 0, c.mask).BatchEnd();
        ASSERT_EQ(batch.Run(kContext), DDI_RESULT_OK);
        EXPECT_EQ(Recorder::lastDir, c.wantDir) << c.mask;
        EXPECT_EQ(Recorder::lastOmni, c.wantOmni) << c.mask;
        EXPECT_NEAR(context->draw.state.ambient[0], c.wantAmbient, 1e-5) << c.mask;
        EXPECT_EQ(context->draw.state.dirSlots[0], c.wantFirstDir) << c.mask;
    }
}

// Hooks drawing through the built-in program with a pass that asks for
// texture-coordinate matrices (0x800) and perturbation matrices (0x400):
// three coordinate sets with the stage values of the case, the second one 3-D.
struct MatrixPass {
    static inline uint32_t values[3] = {};
    static bool GetPass(GlContext* context, uint32_t shaderId, uint32_t pass, GlDrawPass* info, bool* isLast) {
        GlDrawSetShaderHooks(nullptr);
        const bool ok = GlDrawShaderHooks().getPass(context, shaderId, pass, info, isLast);
        GlDrawSetShaderHooks(&kHooks);
        info->passFlags |= 0xC00;
        info->texCoordCount = 3;
        const uint32_t sources[3] = {0, 0x10000, 0};
        for (uint32_t k = 0; k < 3; ++k) {
            info->texCoordSources[k] = sources[k];
            info->stageValues[k] = values[k];
        }
        return ok;
    }
    static bool Bind(GlContext* context, uint32_t shaderId, uint32_t flags, uint32_t pass, uint32_t format,
                     uint32_t dir, uint32_t omni, const GlMaterialConstant* c, uint32_t n, uint32_t table[54]) {
        GlDrawSetShaderHooks(nullptr);
        const bool ok = GlDrawShaderHooks().bindVertexStage(context, shaderId, flags, pass, format, dir, omni, c, n, table);
        GlDrawSetShaderHooks(&kHooks);
        return ok;
    }
    static GLuint Current(GlContext* context) {
        GlDrawSetShaderHooks(nullptr);
        const GLuint program = GlDrawShaderHooks().currentProgram(context);
        GlDrawSetShaderHooks(&kHooks);
        return program;
    }
    static void DestroyAll(GlContext* context) {
        GlDrawSetShaderHooks(nullptr);
        GlDrawShaderHooks().destroyAll(context);
        GlDrawSetShaderHooks(&kHooks);
    }
    static const GlShaderHooks kHooks;
};
const GlShaderHooks MatrixPass::kHooks = {MatrixPass::GetPass, MatrixPass::Bind, MatrixPass::Current,
                                          MatrixPass::DestroyAll};

// A perturbed set's matrix reaches the fragment block, the model's matrix
// named by the value's low byte; unperturbed sets keep theirs; elements
// beyond -1..1 and matrices the model lacks are logged, not asserted.
TEST_F(GlDraws, PerturbationMatricesReachTheFragmentBlock) {
    AddQuad(1, -1, -1, 1, 1);
    GlContext* context = Create();
    GlFake().modelPerturb[4] = {{0.1f, 0.2f, 0.3f, 0.4f}, {0.5f, -0.5f, 2.0f, -3.0f}};
    GlFake().modelTexMatrices[4] = {{}};
    GlDrawSetShaderHooks(&MatrixPass::kHooks);
    LogQueue* log = LogQueueCreate(0);
    struct Case {
        uint32_t values[3];
        float want[2][4];
        const char* logged;
    };
    const Case cases[] = {
        {{0x100, 0, 0xFFFFFFFF}, {{0.1f, 0.2f, 0.3f, 0.4f}, {0, 0, 0, 0}}, nullptr},
        {{0x101, 0x100, 0xFFFFFFFF}, {{0.5f, -0.5f, 1, -1}, {0.1f, 0.2f, 0.3f, 0.4f}}, "outside -1..1"},
        {{0x105, 0, 0xFFFFFFFF}, {{0, 0, 0, 0}, {0.1f, 0.2f, 0.3f, 0.4f}}, "perturbation matrix it does not have"},
    };
    for (const Case& c : cases) {
        std::copy(c.values, c.values + 3, MatrixPass::values);
        GlStream batch;
        batch.BatchBegin().Shader(1, 0).Material(1).Draw(true, 4, 1, 0, 0xFFFFFFFF, 0).BatchEnd();
        ASSERT_EQ(batch.Run(kContext), DDI_RESULT_OK);
        for (uint32_t k = 0; k < 2; ++k)
            for (uint32_t e = 0; e < 4; ++e)
                EXPECT_FLOAT_EQ(context->states.block.bumpEnvMat[k][e], c.want[k][e]) << c.values[0] << " set " << k;
        EXPECT_FALSE(context->states.blockDirty);  // uploaded
        const std::vector<std::string> lines = TestLogTake(log);
        bool found = !c.logged;
        for (const std::string& line : lines)
            found |= c.logged && line.find(c.logged) != std::string::npos;
        EXPECT_TRUE(found) << c.values[0];
    }
    // Texture matrices were asked for the named sets, the second one 3-D.
    EXPECT_EQ(GlFake().lastTexValues, (std::vector<int32_t>{0x105, 0, -1}));
    EXPECT_EQ(GlFake().lastTexFlags, (std::vector<int32_t>{0, 1, 0}));
    LogQueueDestroy(log);
}

TEST_F(GlDraws, EmptyBatchesAndUnknownGeometryDrawNothing) {
    GlContext* context = Create();
    EXPECT_EQ(GlStream().BatchBegin().BatchEnd().Run(kContext), DDI_RESULT_OK);
    EXPECT_EQ(GlStream().BatchBegin().Shader(1, 0).Draw(true, 1, 99, 0, 0, 0).BatchEnd().Run(kContext),
              DDI_RESULT_OK);
    EXPECT_EQ(context->draw.draws, 0u);
}

TEST(GlDrawMatrices, InvertMultiplyAndTranspose) {
    const float m[16] = {2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 1, 2, 3, 1};
    float inverse[16], product[16];
    DrawMatrixInvert(inverse, m);
    DrawMatrixMultiply(product, m, inverse);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(product[i], i % 5 == 0 ? 1.0f : 0.0f, 1e-6) << i;
    const float singular[16] = {1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1};
    DrawMatrixInvert(inverse, singular);
    for (float v : inverse)
        EXPECT_EQ(v, 0.0f);
    float t[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    DrawMatrixTranspose(t);
    EXPECT_EQ(t[1], 4.0f);
    EXPECT_EQ(t[4], 1.0f);
}

}  // namespace

namespace {

TEST(GlDrawHaze, ConstantsFollowTheFogAndHazeSettings) {
    IGles3::GlContext context;
    context.fogOn = true;
    context.fogStart = 10;
    context.fogEnd = 20;
    context.hazeOn = true;
    context.hazeStart = 5;
    context.hazeEnd = 5;  // an empty range: no division by zero
    float height[4], distance[4];
    IGles3::DrawHazeConstants(context, height, distance);
    EXPECT_FLOAT_EQ(distance[0], 10);
    EXPECT_FLOAT_EQ(distance[1], 20);
    EXPECT_FLOAT_EQ(distance[2], 0.1f);
    EXPECT_FLOAT_EQ(distance[3], 2);
    EXPECT_FLOAT_EQ(height[0], 5);
    EXPECT_FLOAT_EQ(height[1], 0);
    EXPECT_FLOAT_EQ(height[3], 0);
    context.fogOn = false;
    IGles3::DrawHazeConstants(context, height, distance);
    EXPECT_FLOAT_EQ(distance[1], 0);
}

}  // namespace
