#include "Engine/Gr/Gles3/GlShaderCompile.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "Engine/Gr/Gles3/GlShaderGenTss.h"
#include "Engine/Gr/Gles3/GlShaderGlsl.h"
#include "Engine/Gr/Gles3/GlShaderTestUtil.h"

namespace IGles3 {
namespace {

#define REQUIRE_GL(ctx) TEST_NEED((ctx).Ok(), "an OpenGL ES 3 context on Mesa's surfaceless display")

TEST(GlShaderCompile, DefaultProgramLinksAndBindsItsNames) {
    TestGlContext ctx;
    REQUIRE_GL(ctx);
    GlShaderCompilerGles gl;
    {
        GlShaderCache cache(&gl);
        uint32_t program = cache.GetDefaultProgram();
        ASSERT_NE(program, 0u) << gl.LastLog();
        EXPECT_TRUE(glIsProgram(program));
        GlProgramBindUniforms(program, 1);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        EXPECT_EQ(gl.CompileCount(), 2u);
        EXPECT_EQ(gl.LinkCount(), 1u);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(GlShaderCompile, RefusedTextsAreInvalidProgramsWithTheDriverLog) {
    TestGlContext ctx;
    REQUIRE_GL(ctx);
    GlShaderCompilerGles gl;
    EXPECT_EQ(gl.CompileShaderText(GL_SHADER_TYPE_VERTEX, "#version 300 es\nvoid main() { x = 1; }\n"), 0u);
    EXPECT_FALSE(gl.LastLog().empty());
    EXPECT_EQ(gl.CompileShaderText(GL_SHADER_TYPE_FRAGMENT, ""), 0u);
    EXPECT_EQ(gl.CompileShaderText(0x1234, GL_DEFAULT_VERTEX_SHADER), 0u);  // no such shader type
    // A fragment input that no vertex output feeds does not link.
    uint32_t vs = gl.CompileShaderText(GL_SHADER_TYPE_VERTEX, GL_DEFAULT_VERTEX_SHADER);
    uint32_t fs = gl.CompileShaderText(GL_SHADER_TYPE_FRAGMENT,
                                       "#version 300 es\nprecision highp float;\nin vec4 v_missing;\n"
                                       "out vec4 fragColor;\nvoid main() { fragColor = v_missing; }\n");
    ASSERT_NE(vs, 0u);
    ASSERT_NE(fs, 0u);
    EXPECT_EQ(gl.LinkProgram(vs, fs), 0u);
    EXPECT_NE(gl.LastLog().find("v_missing"), std::string::npos) << gl.LastLog();
    EXPECT_EQ(gl.LinkProgram(vs, 0), 0u);
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A text that compiled as one stage is refused as the other, also when the
// driver has compiled it before (its shader cache would otherwise let it
// through to a link that fails on freed memory).
TEST(GlShaderCompile, ATextIsCheckedForTheStageItIsCompiledAs) {
    TestGlContext ctx;
    REQUIRE_GL(ctx);
    GlShaderCompilerGles gl;
    const char* text =
        "#version 300 es\nprecision highp float;\nin vec2 v_uv;\nout vec4 fragColor;\n"
        "uniform sampler2D s_tex0;\n"
        "void main() { fragColor = vec4(texelFetch(s_tex0, ivec2(gl_FragCoord.xy), 0).rgb, 1.0); }\n";
    for (int round = 0; round < 2; ++round) {
        const uint32_t fragment = gl.CompileShaderText(GL_SHADER_TYPE_FRAGMENT, text);
        EXPECT_NE(fragment, 0u) << gl.LastLog();
        gl.DeleteShader(fragment);
        EXPECT_EQ(gl.CompileShaderText(GL_SHADER_TYPE_VERTEX, text), 0u);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The fragment shader a key's pass would draw with: one texture stage per
// coordinate set the vertex shader writes (at most two), reading its colour
// when it writes one; the default shader when it writes no coordinates.
std::string StageText(const std::string& vertexText) {
    auto writes = [&](const std::string& name) {
        return vertexText.find("out vec4 " + name + ";") != std::string::npos;
    };
    if (!writes("v_texcoord0"))
        return GL_DEFAULT_FRAGMENT_SHADER;
    std::vector<uint32_t> words = {0, 0};
    if (writes("v_texcoord1"))
        words.insert(words.end(), {1u << 1 | 1u << 11, 4, 1, 0});  // stage 1 modulates set 1
    std::string text;
    EXPECT_TRUE(GenerateTssFragmentText(0, 0, writes("v_output0") ? 1 : 0, 0, uint32_t(words.size()),
                                        words.data(), &text));
    return text;
}

// Compiles every key's text on Mesa and links it with its stage shader;
// returns how many keys the generator produced.
size_t CompileAndLinkKeys(const std::vector<TestVertexKey>& keys, std::vector<std::string>* texts) {
    GlShaderCompilerGles gl;
    size_t made = 0;
    for (const TestVertexKey& key : keys) {
        std::string text, error;
        if (!TestVertexKeyText(key, &text, &error)) {
            EXPECT_EQ(error, "generator refused the key")
                << "flags " << key.flags << " format " << key.format;
            continue;  // the cache reduces such keys
        }
        ++made;
        uint32_t vs = gl.CompileShaderText(GL_SHADER_TYPE_VERTEX, text);
        EXPECT_NE(vs, 0u) << gl.LastLog() << text;
        uint32_t fs = gl.CompileShaderText(GL_SHADER_TYPE_FRAGMENT, StageText(text));
        EXPECT_NE(fs, 0u) << gl.LastLog();
        uint32_t program = gl.LinkProgram(vs, fs);
        EXPECT_NE(program, 0u) << "flags " << key.flags << " format " << key.format << " words "
                               << ::testing::PrintToString(key.texGen) << "\n"
                               << gl.LastLog();
        if (::testing::Test::HasFailure())
            return made;
        gl.DeleteProgram(program);
        gl.DeleteShader(vs);
        gl.DeleteShader(fs);
        if (texts)
            texts->push_back(std::move(text));
    }
    return made;
}

TEST(GlShaderCompile, KeySampleCompilesAndLinksWithStageShaders) {
    TestGlContext ctx;
    REQUIRE_GL(ctx);
    std::vector<TestVertexKey> keys = TestVertexKeys(false);
    EXPECT_GT(CompileAndLinkKeys(keys, nullptr), keys.size() * 3 / 4);
}

// Every directional x point light count for every format, haze and
// coordinate list: tens of thousands of keys, so only on request
// (HM_SHADER_SWEEP=full); each text also goes through glslangValidator.
TEST(GlShaderCompile, FullKeySweepOnRequest) {
    const char* sweep = getenv("HM_SHADER_SWEEP");
    if (!sweep || std::string(sweep) != "full")
        GTEST_SKIP() << "set HM_SHADER_SWEEP=full for the whole key sweep";
    TestGlContext ctx;
    REQUIRE_GL(ctx);
    std::vector<std::string> texts;
    std::vector<TestVertexKey> keys = TestVertexKeys(true);
    size_t made = CompileAndLinkKeys(keys, &texts);
    EXPECT_GT(made, keys.size() / 2);
    for (size_t at = 0; at < texts.size(); at += 500) {
        std::vector<std::string> chunk(texts.begin() + long(at),
                                       texts.begin() + long(std::min(texts.size(), at + 500)));
        std::vector<const char*> stages(chunk.size(), "vert");
        std::string log;
        int rc = TestGlslangValidateAll(chunk, stages, &log);
        if (rc < 0)
            break;
        ASSERT_EQ(rc, 1) << log.substr(0, 4000);
    }
}

}  // namespace
}  // namespace IGles3
