#include "Engine/Gr/Gles3/GlShaderGenTss.h"

#include <gtest/gtest.h>

#include "Engine/Gr/Gles3/GlShaderTestUtil.h"

namespace IGles3 {
namespace {

std::string Gen(std::vector<uint32_t> words, uint32_t flip = 0, uint32_t proj = 0, uint32_t color = 1,
                uint32_t flags = 0) {
    std::string text;
    EXPECT_TRUE(GenerateTssFragmentText(flip, proj, color, flags, uint32_t(words.size()), words.data(), &text));
    return text;
}

bool Has(const std::string& text, const char* s) { return text.find(s) != std::string::npos; }

TEST(GlShaderGenTss, OneEmptyStageModulatesTextureAndVertexColour) {
    std::string t = Gen({0, 0});
    EXPECT_TRUE(Has(t, "    vec4 s0 = texture(s_tex0, v_texcoord0.xy);\n")) << t;
    EXPECT_TRUE(Has(t, "    s0.rgb = (s0.rgb) * (v_output0.rgb);\n")) << t;
    EXPECT_TRUE(Has(t, "    s0.a = (s0.a) * (v_output0.a);\n")) << t;
    EXPECT_TRUE(Has(t, "    fragColor = s0;\n"));
}

TEST(GlShaderGenTss, DisabledSecondStageEndsTheList) {
    std::string t = Gen({0, 0, 1u << 1, 1, 0});
    EXPECT_FALSE(Has(t, "s_tex1"));
    EXPECT_TRUE(Has(t, "in vec4 v_texcoord0;"));
    EXPECT_FALSE(Has(t, "v_texcoord1"));
}

TEST(GlShaderGenTss, StageReadsAnotherCoordinateSet) {
    // Stage 1: colour op 4, coordinate index 0.
    std::string t = Gen({0, 0, 1u << 1 | 1u << 11, 4, 0, 0});
    EXPECT_TRUE(Has(t, "vec4 s1 = texture(s_tex1, v_texcoord0.xy);")) << t;
    EXPECT_FALSE(Has(t, "v_texcoord1"));
    EXPECT_TRUE(Has(t, "    s1.rgb = (s1.rgb) * (s0.rgb);")) << t;
    EXPECT_TRUE(Has(t, "    s1.a = (s0.a);")) << t;  // alpha disabled: current passes through
}

TEST(GlShaderGenTss, ArgumentsAndConstantColour) {
    // Colour op 2 (select arg1) with arg1 = texture | alpha replicate, alpha
    // op 2 with arg1 = constant; constant colour 0x80FF0000.
    std::string t = Gen({1u << 0 | 1u << 1 | 1u << 2 | 1u << 4 | 1u << 5, 0x80FF0000, 2, 0x22, 2, 6, 0});
    EXPECT_TRUE(Has(t, "    s0.rgb = (s0.aaa);")) << t;
    EXPECT_TRUE(Has(t, "vec4(1.000000, 0.000000, 0.000000, 0.501961).a")) << t;
}

TEST(GlShaderGenTss, FlipAndProjection) {
    std::string t = Gen({1u << 11, 2, 0}, 1u << 2, 1u << 2);
    EXPECT_TRUE(Has(t, "vec2(v_texcoord2.x, 1.0 - v_texcoord2.y) / v_texcoord2.w")) << t;
}

TEST(GlShaderGenTss, MalformedWordsAreRefused) {
    std::string text;
    const uint32_t words[] = {0xFF, 1, 2};
    EXPECT_FALSE(GenerateTssFragmentText(0, 0, 1, 0, 3, words, &text));
    EXPECT_FALSE(GenerateTssFragmentText(0, 0, 1, 0, 1, words, &text));
}

// Every operation and argument, with and without a vertex colour, and the
// default shaders: all valid ES 3.00 (one run of the tool).
TEST(GlShaderGenTss, SweepAndDefaultsValidate) {
    std::vector<std::string> texts = {GL_DEFAULT_FRAGMENT_SHADER, GL_DEFAULT_VERTEX_SHADER};
    std::vector<const char*> stages = {"frag", "vert"};
    for (uint32_t op = 1; op <= 22; ++op)
        for (uint32_t color = 0; color < 2; ++color) {
            uint32_t arg1 = (op * 5) % 7 | (op & 1 ? 0x10 : 0), arg2 = (op * 3) % 7 | (op & 2 ? 0x20 : 0);
            const uint32_t stateMask = 1u << 1 | 1u << 2 | 1u << 3 | 1u << 4 | 1u << 5 | 1u << 6;
            texts.push_back(Gen({0, 0, stateMask | 1u, 0x40808080, op, arg1, arg2, op, arg2, arg1, 0}, op & 1,
                                op & 2, color, op & 4 ? TSS_STAGE_HALF_TEXEL : 0));
            stages.push_back("frag");
        }
    std::string log;
    int rc = TestGlslangValidateAll(texts, stages, &log);
    TEST_NEED(rc >= 0, "glslangValidator (package glslang-tools)");
    EXPECT_EQ(rc, 1) << log.substr(0, 4000);
    // No stage at all names no existing stage and must not compile.
    std::string none = Gen({});
    EXPECT_EQ(TestGlslangValidate(none, "frag", &log), 0);
}

}  // namespace
}  // namespace IGles3
