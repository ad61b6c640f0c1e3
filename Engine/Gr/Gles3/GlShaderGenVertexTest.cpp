#include "Engine/Gr/Gles3/GlShaderGenVertex.h"

#include <gtest/gtest.h>

#include <set>

#include "Engine/Gr/Gles3/GlShaderGlsl.h"
#include "Engine/Gr/Gles3/GlShaderTestUtil.h"

namespace IGles3 {
namespace {

constexpr uint32_t POS = GLSL_FVF_POSITION, SKIN = GLSL_FVF_GROUP, NRM = GLSL_FVF_NORMAL,
                   COL = GLSL_FVF_COLOR, TAN = GLSL_FVF_TANGENT, BIN = GLSL_FVF_BINORMAL,
                   FRAME = GLSL_FVF_TANGENT_FRAME, TEX1 = GLSL_FVF_TEXCOORD0, TEX2 = GLSL_FVF_TEXCOORD0 << 1;
constexpr uint32_t NO_HAZE = VS_HAZE_NONE << VS_FLAG_HAZE_SHIFT;

struct Generated {
    bool ok;
    std::vector<uint32_t> tokens;
    ConstMap map;
};

Generated Gen(uint32_t flags, uint32_t format, std::vector<uint32_t> texGen = {}, uint32_t bones = 0) {
    Generated g;
    g.ok =
        GenerateVertexShader(&g.tokens, &g.map, flags, format, uint32_t(texGen.size()), texGen.data(), bones);
    return g;
}

// The text the OpenGL ES back-end compiles for a generated shader.
bool ToGlsl(const Generated& g, uint32_t format, GlslText* out) {
    std::vector<const char*> names;
    std::vector<uint32_t> regs;
    for (const ConstPair& p : g.map) {
        names.push_back(GrConstName(p.id));
        regs.push_back(p.regWord);
    }
    GlslSource src;
    src.tokens = g.tokens.data();
    src.tokenCount = g.tokens.size();
    src.constCount = uint32_t(names.size());
    src.names = names.data();
    src.regWords = regs.data();
    src.vertexFormat = format;
    return GlslTranslate(src, out);
}

std::vector<uint32_t> Defs(const std::vector<uint32_t>& tokens) {
    std::vector<uint32_t> regs;
    for (size_t i = 1; i + 5 < tokens.size() && tokens[i] == 81; i += 6)
        regs.push_back(tokens[i + 1] & 0x7FF);
    return regs;
}

TEST(GlShaderGenVertex, PositionOnlyNoHazeNoLighting) {
    Generated g = Gen(0x80, POS);
    ASSERT_TRUE(g.ok);
    const std::vector<uint32_t> expected = {0xFFFE0101, 31,         0x80000000, 0x900F0000, 20,
                                            0xC00F0000, 0x90E40000, 0xA0E40000, 0x0000FFFF};
    EXPECT_EQ(g.tokens, expected);
    ASSERT_EQ(g.map.size(), 1u);
    EXPECT_EQ(g.map[0].id, 5u);
    EXPECT_EQ(g.map[0].regWord, 0x00040000u);
}

TEST(GlShaderGenVertex, ConstantsAreRequestedOnce) {
    // Light 0's direction serves the lighting and the half-angle texture coordinate.
    Generated g = Gen(NO_HAZE | VS_FLAG_DIFFUSE | 1, POS | NRM | TEX1, {0x39 | 0x200});
    ASSERT_TRUE(g.ok);
    std::set<uint32_t> ids;
    for (const ConstPair& p : g.map)
        EXPECT_TRUE(ids.insert(p.id).second) << p.id;
    EXPECT_TRUE(ids.count(GR_CONST_LIGHT_DIR_DIR0));
}

TEST(GlShaderGenVertex, LiteralsShareOneDefAfterTheNamedConstants) {
    // Half-Lambert uses 0.5, the clamp 0.0 and the alpha 1.0.
    Generated g = Gen(NO_HAZE | VS_FLAG_DIFFUSE | VS_FLAG_HALF_LAMBERT | 1, POS | NRM);
    ASSERT_TRUE(g.ok);
    uint32_t named = 0;
    for (const ConstPair& p : g.map)
        named += p.regWord >> 16;
    std::vector<uint32_t> defs = Defs(g.tokens);
    ASSERT_EQ(defs.size(), 1u);
    EXPECT_EQ(defs[0], named);
    std::multiset<float> values;
    for (int c = 0; c < 4; ++c) {
        float f;
        memcpy(&f, &g.tokens[3 + c], 4);
        values.insert(f);
    }
    EXPECT_EQ(values, (std::multiset<float>{0.0f, 0.0f, 0.5f, 1.0f}));
}

TEST(GlShaderGenVertex, SkinnedPaletteStartsAtC53) {
    Generated g = Gen(NO_HAZE, POS | SKIN | NRM, {}, 20);
    ASSERT_TRUE(g.ok);
    bool found = false;
    for (const ConstPair& p : g.map)
        if (p.id == GR_CONST_BONES) {
            found = true;
            EXPECT_EQ(p.regWord, 53u | 60u << 16);
        }
    EXPECT_TRUE(found);
}

TEST(GlShaderGenVertex, ImpossibleKeysAreRefusedNotFatal) {
    EXPECT_FALSE(Gen(3u << VS_FLAG_HAZE_SHIFT, POS).ok);  // no haze mode 3
    EXPECT_FALSE(Gen(NO_HAZE, POS | TEX1, {0xE}).ok);     // no source 14
    std::vector<uint32_t> eight(8, 0);
    EXPECT_FALSE(Gen(NO_HAZE, POS | TEX1, eight).ok);  // at most 7 words
    // Seven of each light with three transformed coordinates: more constants than vs 1.1 has.
    EXPECT_FALSE(Gen(VS_FLAG_DIFFUSE | 7 | 7 << 3, POS | NRM | TEX1,
                     {0x10000, 0x10001, 0x10000, 0x10000, 0x10000, 0x10000, 0x10000})
                     .ok);
}

TEST(GlShaderGenVertex, UnhandledCombinationWritesZero) {
    Generated g = Gen(NO_HAZE, POS | NRM, {0x08});  // eye direction in object space
    ASSERT_TRUE(g.ok);
    GlslText t;
    ASSERT_TRUE(ToGlsl(g, POS | NRM, &t)) << t.error;
    EXPECT_NE(t.text.find("v_texcoord0.xy = "), std::string::npos) << t.text;
}

TEST(GlShaderGenVertex, InputsTheFormatLacksAreNeverRead) {
    // Sphere map of the object normal and tangent-space eye and light
    // vectors on formats without a normal or a tangent frame: zero, not a read
    // of an attribute the vertices do not carry.
    struct Case {
        uint32_t format;
        uint32_t word;
        const char* absent;
    } cases[] = {{POS | COL | TEX1, 0x40B, "a_normal"},
                 {POS | NRM | TEX1, 0x18 | 0x200, "a_tangent"},
                 {POS | NRM | TEX1, 0x1A, "a_binormal"},
                 {POS | TEX1, 0x2B | 0x2000, "a_normal"}};
    for (const Case& c : cases) {
        Generated g = Gen(NO_HAZE, c.format, {c.word});
        ASSERT_TRUE(g.ok);
        GlslText t;
        ASSERT_TRUE(ToGlsl(g, c.format, &t)) << t.error;
        EXPECT_EQ(t.text.find(c.absent), std::string::npos) << t.text;
        EXPECT_NE(t.text.find("v_texcoord0.xy = "), std::string::npos) << t.text;
    }
}

// A sweep over keys: every generated shader translates, and every text is
// accepted by glslangValidator as ES 3.00 (one run of the tool for all).
TEST(GlShaderGenVertex, KeySweepTranslatesAndValidates) {
    std::vector<TestVertexKey> keys = TestVertexKeys(false);
    std::vector<std::string> texts;
    std::vector<const char*> stages;
    size_t generated = 0;
    for (const TestVertexKey& k : keys) {
        Generated g = Gen(k.flags, k.format, k.texGen, k.bones);
        if (!g.ok)
            continue;  // the cache reduces such keys
        ++generated;
        GlslText t;
        ASSERT_TRUE(ToGlsl(g, k.format, &t)) << t.error << " flags " << k.flags << " format " << k.format;
        texts.push_back(t.text);
        stages.push_back("vert");
    }
    EXPECT_GT(generated, keys.size() * 3 / 4);
    std::string log;
    int rc = TestGlslangValidateAll(texts, stages, &log);
    TEST_NEED(rc >= 0, "glslangValidator (package glslang-tools)");
    EXPECT_EQ(rc, 1) << log.substr(0, 4000);
}

}  // namespace
}  // namespace IGles3
