#include "Engine/Gr/Gles3/GlShaderRegistry.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <string>

#include "Engine/Gr/Gles3/GlShaderGlsl.h"
#include "Engine/Gr/Gles3/GlShaderStage.h"
#include "Engine/Gr/Gles3/GlShaderTestUtil.h"
#include "Engine/Gr/GrDdi.h"

namespace IGles3 {
namespace {

constexpr uint32_t NONE = 0xFFFFFFFFu;

// A textured stage (modulate texture by diffuse) on coordinate set `set`,
// then the final entry with the frame blend.
std::vector<std::array<uint32_t, 9>> OneStage(uint32_t blend, uint32_t colorOp = 13) {
    return {{0x1 | 0x10, colorOp, 16, 0, 0, 0, NONE, NONE, NONE},
            {0, blend, 16, 0, NONE, NONE, NONE, NONE, NONE}};
}

// vs 1.1: position through, oD0 = the material constant "tint" (c4).
const std::vector<uint32_t> kTintVs = {0xFFFE0101, 31, 0x80000000, 0x900F0000, 1,         0xC00F0000,
                                       0x90E40000, 1,  0xD00F0000, 0xA0E40004, 0x0000FFFF};
const std::vector<uint32_t> kPs = {0xFFFF0101, 1, 0x800F0000, 0x90E40000, 0x0000FFFF};  // mov r0, v0

// A renderer with stage materials by id, precompiled blocks by id and a
// material-constant registry.
struct FakeRenderer {
    std::map<uint32_t, std::vector<std::vector<std::array<uint32_t, 9>>>> stages;
    std::map<uint32_t, std::vector<uint8_t>> binaries;
    std::map<uint32_t, std::vector<uint32_t>> pixelPrograms;
    std::map<std::string, uint32_t> constIds;
    std::vector<std::string> constNames;
    std::vector<std::array<float, 4>> deviceConsts;
    uint32_t stageCalls = 0, prepared = 0;

    GlShaderEnv Env() {
        GlShaderEnv env;
        env.getStages = [this](uint32_t id, uint32_t pass, uint32_t counts[], uint32_t entries[][9],
                               uint32_t* flags, uint32_t* layerMask, bool* last) {
            ++stageCalls;
            auto found = stages.find(id);
            if (found == stages.end() || pass >= found->second.size())
                return false;
            const auto& list = found->second[pass];
            if (list.size() > counts[pass])
                return false;
            for (size_t i = 0; i < list.size(); ++i)
                memcpy(entries[i], list[i].data(), 36);
            counts[pass] = uint32_t(list.size());
            *flags = 0;
            *layerMask = 0;
            *last = pass + 1 == found->second.size();
            return true;
        };
        env.isBinary = [this](uint32_t id) { return binaries.count(id) != 0; };
        env.getBinary = [this](uint32_t id, uint32_t* bytes, uint32_t* flags, uint32_t* flip,
                               uint32_t* remapCount, const uint32_t** remap) -> const void* {
            auto found = binaries.find(id);
            if (found == binaries.end())
                return nullptr;
            *bytes = uint32_t(found->second.size());
            *flags = *flip = *remapCount = 0;
            *remap = nullptr;
            return found->second.data();
        };
        env.getPixelProgram = [this](uint32_t id, uint32_t* bytes) -> const void* {
            auto found = pixelPrograms.find(id);
            if (found == pixelPrograms.end())
                return nullptr;
            *bytes = uint32_t(4 * found->second.size());
            return found->second.data();
        };
        env.markPrepared = [this](uint32_t) { ++prepared; };
        env.matConstRegister = [this](const char* name, uint32_t) {
            auto [it, added] = constIds.emplace(name, uint32_t(constNames.size()));
            if (added)
                constNames.push_back(name);
            return it->second;
        };
        env.matConstName = [this](uint32_t id) {
            return id < constNames.size() ? constNames[id].c_str() : nullptr;
        };
        env.getConstants = [this](const float(**c)[4]) {
            *c = reinterpret_cast<const float(*)[4]>(deviceConsts.data());
            return uint32_t(deviceConsts.size());
        };
        return env;
    }
};

TEST(GlShaderRegistry, PrepareBuildsOnceAndFreeForgets) {
    FakeRenderer r;
    r.stages[40] = {OneStage(0)};
    TestFakeCompiler gl;
    GlShaderRegistry reg(r.Env(), &gl);
    EXPECT_EQ(reg.Prepare(40), DDI_RESULT_OK);
    const uint32_t calls = r.stageCalls;
    EXPECT_EQ(reg.Prepare(40), DDI_RESULT_OK);
    EXPECT_EQ(r.stageCalls, calls);
    EXPECT_EQ(r.prepared, 1u);
    EXPECT_EQ(reg.Prepare(7), DDI_RESULT_UNSUPPORTED);  // no passes: invalid, still kept
    EXPECT_EQ(reg.ShaderCount(), 2u);
    reg.Free(1000);  // never used
    reg.Free(40);
    EXPECT_EQ(reg.ShaderCount(), 1u);
    EXPECT_EQ(reg.Prepare(40), DDI_RESULT_OK);
    EXPECT_GT(r.stageCalls, calls);
    EXPECT_EQ(reg.Prepare(GL_SHADER_ID_LIMIT), DDI_RESULT_UNSUPPORTED);
    GlPassContext ctx;
    GlPassInfo info;
    bool last;
    EXPECT_EQ(reg.GetPass(7, 0, &ctx, &info, &last), nullptr);  // draws skip invalid shaders
}

TEST(GlShaderRegistry, PrecompiledDataWinsAndMalformedDataFallsBackToStages) {
    FakeRenderer r;
    TestDx9s d;
    d.samplers = {{0, {0}}};
    d.shaders = {TestShaderBlob(kPs)};
    TestDx9sPass pass;
    pass.samplers = {0};
    d.techniques = {{"high", {pass}}};
    r.binaries[3] = TestDx9sBuild(d);
    r.binaries[4] = r.binaries[3];
    r.binaries[4][20] ^= 0x40;  // the shader table's offset points nowhere
    r.stages[4] = {OneStage(0)};
    TestFakeCompiler gl;
    GlShaderRegistry reg(r.Env(), &gl);
    EXPECT_EQ(reg.Prepare(3), DDI_RESULT_OK);
    uint32_t ps, stages;
    reg.Get(3)->GetPassPixelInfo(0, &ps, &stages);
    EXPECT_NE(ps, SHADER_INVALID_ID);
    EXPECT_EQ(reg.Prepare(4), DDI_RESULT_OK);
    reg.Get(4)->GetPassPixelInfo(0, &ps, &stages);
    EXPECT_EQ(ps, SHADER_INVALID_ID);  // a stage shader
}

TEST(GlShaderRegistry, APixelProgramDrawsItsPassOverTheStagesTextures) {
    FakeRenderer r;
    r.pixelPrograms[9] = kPs;
    r.pixelPrograms[11] = kTintVs;  // a vertex shader's tokens
    r.pixelPrograms[12] = {0x0000FFFF};
    struct Case {
        const char* name;
        uint32_t pixelProgram, vertexProgram;
        int32_t result;
    };
    const Case cases[] = {
        {"a pixel program", 9, NONE, DDI_RESULT_OK},
        {"with a vertex program of its own", 9, 10, DDI_RESULT_UNSUPPORTED},
        {"vertex shader tokens", 11, NONE, DDI_RESULT_UNSUPPORTED},
        {"no version token", 12, NONE, DDI_RESULT_UNSUPPORTED},
        {"a program the renderer does not have", 13, NONE, DDI_RESULT_UNSUPPORTED},
    };
    TestFakeCompiler gl;
    GlShaderRegistry reg(r.Env(), &gl);
    uint32_t id = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto stages = OneStage(0, 0);
        stages[1][7] = c.pixelProgram;
        stages[1][8] = c.vertexProgram;
        r.stages[++id] = {stages};
        ASSERT_EQ(reg.Prepare(id), c.result);
        if (c.result != DDI_RESULT_OK)
            continue;
        uint32_t ps, samplers;
        reg.Get(id)->GetPassPixelInfo(0, &ps, &samplers);
        EXPECT_NE(ps, SHADER_INVALID_ID);
        GlPassContext ctx;
        GlPassInfo info;
        bool last = false;
        ASSERT_TRUE(reg.GetPass(id, 0, &ctx, &info, &last));
        EXPECT_TRUE(last);
        EXPECT_EQ(info.pixelShaderId, ps);
        EXPECT_NE(ctx.fragmentShader, 0u) << "the program, not a texture-stage shader";
        EXPECT_EQ(info.stageCount, 1u);
        EXPECT_EQ(info.textures[0], 0u) << "the stage's texture";
    }
}

TEST(GlShaderRegistry, DrawBindingLinksPerShaderPairAndSendsOnlyChanges) {
    TestGlContext context;
    TEST_NEED(context.Ok(), "an OpenGL ES 3 context on Mesa's surfaceless display");
    FakeRenderer r;
    r.stages[2] = {OneStage(0), OneStage(3, 14)};  // two passes with different stage shaders
    TestDx9s d;
    d.samplers = {{0, {0}}};
    d.shaders = {TestShaderBlob(kPs), TestShaderBlob(kTintVs, {"tint"}, {4 | 1u << 16})};
    TestDx9sPass pass;
    pass.samplers = {0};
    pass.vertexShader = 1;
    d.techniques = {{"high", {pass}}};
    r.binaries[5] = TestDx9sBuild(d);
    r.constNames = {"other", "tint"};  // the renderer knows the material's constants
    r.constIds = {{"other", 0}, {"tint", 1}};
    GlShaderRegistry reg(r.Env());
    uint32_t builtin[GL_BUILTIN_CONSTS];
    GlPassContext ctx;
    GlPassInfo info;
    bool last;

    // Stage shader: each pass's fragment shader with the same generated vertex shader.
    GlVertexStage stage;
    stage.vertexFormat = GLSL_FVF_POSITION | GLSL_FVF_NORMAL | GLSL_FVF_COLOR | GLSL_FVF_TEXCOORD0;
    stage.dirLights = 1;
    ASSERT_TRUE(reg.GetPass(2, 0, &ctx, &info, &last));
    EXPECT_FALSE(last);
    stage.pass = 0;
    ASSERT_TRUE(reg.BindVertexStage(2, stage, builtin));
    const uint32_t firstProgram = reg.DrawSelected().program->program;
    EXPECT_FALSE(reg.DrawSelected().program->isDefault);
    EXPECT_NE(builtin[GR_CONST_WORLD_VIEW_PROJ], NONE);
    EXPECT_EQ(builtin[GR_CONST_WORLD_VIEW_PROJ] >> 16, 4u);
    EXPECT_EQ(builtin[GR_CONST_TIME], NONE);
    ctx = GlPassContext{};
    ASSERT_TRUE(reg.GetPass(2, 1, &ctx, &info, &last));
    EXPECT_TRUE(last);
    stage.pass = 1;
    ASSERT_TRUE(reg.BindVertexStage(2, stage, builtin));
    EXPECT_NE(reg.DrawSelected().program->program, firstProgram);
    EXPECT_EQ(reg.ProgramLinks(), 2u);
    EXPECT_EQ(reg.Get(2)->programs.size(), 2u);
    // Back to pass 0: the program exists.
    ctx = GlPassContext{};
    reg.GetPass(2, 0, &ctx, &info, &last);
    stage.pass = 0;
    reg.BindVertexStage(2, stage, builtin);
    EXPECT_EQ(reg.ProgramLinks(), 2u);
    EXPECT_EQ(reg.DrawSelected().program->program, firstProgram);

    // Precompiled: the material constant "tint" from the draw, else the device.
    ctx = GlPassContext{};
    ASSERT_TRUE(reg.GetPass(5, 0, &ctx, &info, &last));
    const uint32_t tint = r.constIds.at("tint");
    GlMaterialConst consts[2] = {{tint + 7, {9, 9, 9, 9}}, {tint, {0.25f, 0.5f, 0.75f, 1.0f}}};
    std::sort(consts, consts + 2,
              [](const GlMaterialConst& a, const GlMaterialConst& b) { return a.id < b.id; });
    GlVertexStage draw;
    draw.vertexFormat = GLSL_FVF_POSITION;
    draw.consts = consts;
    draw.constCount = 2;
    ASSERT_TRUE(reg.BindVertexStage(5, draw, builtin));
    const uint32_t program = reg.DrawSelected().program->program;
    ASSERT_FALSE(reg.DrawSelected().program->isDefault);
    GLint location = glGetUniformLocation(program, "tint");
    ASSERT_GE(location, 0);
    float value[4];
    glGetUniformfv(program, location, value);
    EXPECT_EQ(value[2], 0.75f);
    EXPECT_EQ(reg.UniformSends(), 1u);
    const uint32_t switches = reg.ProgramSwitches();
    ASSERT_TRUE(reg.BindVertexStage(5, draw, builtin));
    EXPECT_EQ(reg.UniformSends(), 1u);  // nothing changed: nothing sent
    EXPECT_EQ(reg.ProgramSwitches(), switches);
    // Neither the draw nor the device has it: the uniform keeps its value.
    draw.constCount = 0;
    ASSERT_TRUE(reg.BindVertexStage(5, draw, builtin));
    EXPECT_EQ(reg.UniformSends(), 1u);
    // The device's vector stands in.
    r.deviceConsts.resize(tint + 1, {0, 0, 0, 0});
    r.deviceConsts[tint] = {1, 1, 0, 1};
    ASSERT_TRUE(reg.BindVertexStage(5, draw, builtin));
    EXPECT_EQ(reg.UniformSends(), 2u);
    glGetUniformfv(program, location, value);
    EXPECT_EQ(value[2], 0.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // Binding a shader whose pass is not selected is refused, not fatal.
    EXPECT_FALSE(reg.BindVertexStage(2, stage, builtin));
    EXPECT_FALSE(reg.BindVertexStage(99, stage, builtin));
    reg.Free(5);
    GLint deleted = GL_FALSE;  // still current, so only marked for deletion
    glGetProgramiv(program, GL_DELETE_STATUS, &deleted);
    EXPECT_EQ(deleted, GL_TRUE);
}

}  // namespace
}  // namespace IGles3
