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

// The texture factor (the model's colour of most draws) comes flat from the
// vertex stage, neither a fragment uniform nor in the fragment block, so a
// new colour changes no fragment constant.
TEST(GlShaderGenTss, TheTextureFactorComesFlatFromTheVertexStage) {
    std::string t = Gen({1u << 0 | 1u << 1 | 1u << 2 | 1u << 4 | 1u << 5, 0x80FF0000, 2, 3, 2, 0x13, 0});
    EXPECT_TRUE(Has(t, "flat in vec4 v_textureFactor;\n")) << t;
    EXPECT_TRUE(Has(t, "    s0.rgb = (v_textureFactor.rgb);")) << t;
    EXPECT_TRUE(Has(t, "    s0.a = (1.0 - v_textureFactor.a);")) << t;
    EXPECT_FALSE(Has(t, "grTextureFactor")) << t;
    EXPECT_FALSE(Has(t, "gr_fragmentRenderState.textureFactor")) << t;
}

TEST(GlShaderGenTss, FlipAndProjection) {
    std::string t = Gen({1u << 11, 2, 0}, 1u << 2, 1u << 2);
    EXPECT_TRUE(Has(t, "vec2(v_texcoord2.x, 1.0 - v_texcoord2.y) / v_texcoord2.w")) << t;
}

// When the alpha the stages write is 1 exactly, and on what: the textures
// of some stages and the texture factor; never through a vertex colour, a
// complement, a constant below 255 or an operation other than a selection
// or a product.
TEST(GlShaderGenTss, TheAlphaIsKnownOneOnlyThroughSelectionsAndProducts) {
    constexpr uint32_t kAlpha = 1u << 4 | 1u << 5 | 1u << 6;  // alpha op, arg 1, arg 2
    struct Case {
        const char* name;
        uint32_t colorFlag;
        std::vector<uint32_t> words;
        bool possible;
        uint32_t textureMask;
        bool factor;
    } const cases[] = {
        {"texture by vertex colour", 1, {0, 0}, false, 0, false},
        {"texture by white (no vertex colour)", 0, {0, 0}, true, 1, false},
        {"texture by texture factor", 1, {kAlpha, 4, 2, 3, 0}, true, 1, true},
        {"texture by the factor's complement", 1, {kAlpha, 4, 2, 0x13, 0}, false, 0, false},
        {"the factor alone", 1, {kAlpha, 3, 2, 3, 0}, true, 0, true},
        {"an opaque constant", 1, {1u << 0 | 1u << 4 | 1u << 5, 0xFF00FF00, 2, 6, 0}, true, 0, false},
        {"a translucent constant", 1, {1u << 0 | 1u << 4 | 1u << 5, 0xFE00FF00, 2, 6, 0}, false, 0, false},
        {"a sum", 1, {kAlpha, 7, 2, 3, 0}, false, 0, false},
        {"a second stage passing the first's on", 1, {kAlpha, 4, 2, 3, 0, 1u << 1, 4, 0}, true, 1, true},
        {"a second stage by the first", 1, {kAlpha, 4, 2, 3, 0, 1u << 1 | kAlpha, 4, 4, 2, 1, 0}, true, 3, true},
        {"malformed", 1, {0xFF, 1, 2}, false, 0, false},
    };
    for (const Case& c : cases) {
        const GlTssOpaqueAlpha got = TssOpaqueAlpha(c.colorFlag, uint32_t(c.words.size()), c.words.data());
        EXPECT_EQ(got.possible, c.possible) << c.name;
        if (!c.possible)
            continue;
        EXPECT_EQ(got.textureMask, c.textureMask) << c.name;
        EXPECT_EQ(got.factor, c.factor) << c.name;
    }
}

TEST(GlShaderGenTss, MalformedWordsAreRefused) {
    std::string text;
    const uint32_t words[] = {0xFF, 1, 2};
    EXPECT_FALSE(GenerateTssFragmentText(0, 0, 1, 0, 3, words, &text));
    EXPECT_FALSE(GenerateTssFragmentText(0, 0, 1, 0, 1, words, &text));
}

// A draw's variant writes only the tests it has on and takes one-colour
// stages from the fragment block; the dynamic form keeps every test behind
// the block's switches. Every variant is valid ES 3.00.
TEST(GlShaderGenTss, VariantsWriteOnlyWhatTheDrawHasOn) {
    // Two stages: stage 1 modulates its texture (coordinate set 1) with stage 0.
    const std::vector<uint32_t> words = {0, 0, 1u << 1 | 1u << 2 | 1u << 3, 4, 2, 1, 0};
    struct Case {
        uint32_t variant;
        std::vector<const char*> present, absent;
    };
    const Case cases[] = {
        {FRAG_VARIANT_DYNAMIC,
         {"discardSettings.x != 0.0", "discardSettings.z != 0.0", "fogColor.r >= 0.0", "texture(s_tex0",
          "texture(s_tex1", "in vec4 v_fog;"},
         {"solidTexel[0];", "solidTexel[1];"}},
        {0, {"texture(s_tex0", "texture(s_tex1"}, {"discard;", "fogColor.", "s_fragmentDepth, vec3", "in vec4 v_fog;"}},
        {FRAG_VARIANT_ALPHA_TEST, {"if (fragColor.a < gr_fragmentRenderState.discardSettings.y)"},
         {"discardSettings.x", "fogColor.", "s_fragmentDepth, vec3"}},
        {FRAG_VARIANT_SCENE_DEPTH, {"texture(s_fragmentDepth, vec3("}, {"discardSettings.", "fogColor."}},
        {FRAG_VARIANT_FOG, {"fragColor.rgb = mix(gr_fragmentRenderState.fogColor.rgb", "in vec4 v_fog;"},
         {"discard;", "fogColor.r >= 0.0"}},
        {1u << FRAG_VARIANT_SOLID_SHIFT,
         {"vec4 s0 = gr_fragmentRenderState.solidTexel[0];", "vec4 s1 = texture(s_tex1, v_texcoord1.xy);"},
         {"texture(s_tex0", "in vec4 v_texcoord0;"}},
        {3u << FRAG_VARIANT_SOLID_SHIFT | FRAG_VARIANT_ALPHA_TEST | FRAG_VARIANT_FOG,
         {"solidTexel[0];", "solidTexel[1];", "    s1.rgb = (s1.rgb) * (s0.rgb);", "discard;", "mix("},
         {"texture(s_tex", "v_texcoord"}},
    };
    std::vector<std::string> texts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        std::string t;
        ASSERT_TRUE(GenerateTssFragmentText(0, 0, 1, 0, uint32_t(words.size()), words.data(), &t, c.variant));
        for (const char* want : c.present)
            EXPECT_TRUE(Has(t, want)) << want << "\n" << t;
        for (const char* unwanted : c.absent)
            EXPECT_FALSE(Has(t, unwanted)) << unwanted << "\n" << t;
        texts.push_back(t);
    }
    std::string log;
    const int rc = TestGlslangValidateAll(texts, std::vector<const char*>(texts.size(), "frag"), &log);
    TEST_NEED(rc >= 0, "glslangValidator (package glslang-tools)");
    EXPECT_EQ(rc, 1) << log.substr(0, 4000);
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
