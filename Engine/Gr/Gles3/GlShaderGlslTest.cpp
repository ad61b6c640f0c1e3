/*
 * Hand-assembles small shader token streams, runs each through GlslTranslate and checks the GLSL
 * text that comes back. A test fills a Program, Translate points a GlslSource at its vectors, and
 * the resulting GlslText is searched for exact fragments. ExpectValid then hands accepted text to
 * an external GLSL validator, because a matching fragment alone does not prove that the whole
 * shader compiles. The later tests feed malformed or cut-off streams and expect a refusal.
 * Expected strings mirror the translator's spelling down to spaces and brackets, so a change in
 * its formatting shows up here.
 */
#include "Engine/Gr/Gles3/GlShaderGlsl.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Engine/Gr/Gles3/GlShaderTestUtil.h"

namespace IGles3 {
namespace {

// Register type numbers as Direct3D 9 encodes them in operand tokens. Type 3 serves two purposes
// there: the address register in vertex shaders and the texture coordinate register in pixel
// shaders, which is why the pixel tests below use T_ADDR for t0.
enum : uint32_t {
    T_TEMP = 0, T_INPUT = 1, T_CONST = 2, T_ADDR = 3, T_RASTOUT = 4, T_ATTROUT = 5, T_TEXOUT = 6,
    T_CONSTINT = 7, T_COLOROUT = 8, T_SAMPLER = 10, T_CONSTBOOL = 14,
};
// The high half tells the stage (0xFFFE vertex, 0xFFFF pixel) and the low two bytes hold major and
// minor version, so 0xFFFE0101 is vs 1.1.
constexpr uint32_t VS11 = 0xFFFE0101, VS20 = 0xFFFE0200, VS30 = 0xFFFE0300;
constexpr uint32_t PS11 = 0xFFFF0101, PS14 = 0xFFFF0104, PS20 = 0xFFFF0200;
constexpr uint32_t END = 0x0000FFFF;

// names and regs run in parallel: regs[i] places the constant called names[i].
struct Program {
    std::vector<uint32_t> tokens;
    std::vector<const char*> names;
    std::vector<uint32_t> regs;
    uint32_t format = 0, flip = 0, proj = 0;
};

// The GlslSource only borrows p's storage, which outlives the call. tokenCount is the vector's
// exact size, so the translator's bounds checks work against the real end of the data.
bool Translate(const Program& p, GlslText* out) {
    GlslSource src;
    src.tokens = p.tokens.data();
    src.tokenCount = p.tokens.size();
    // The count comes from names alone, so regs needs at least as many entries.
    src.constCount = uint32_t(p.names.size());
    src.names = p.names.data();
    src.regWords = p.regs.data();
    src.vertexFormat = p.format;
    src.flipMask = p.flip;
    src.projMask = p.proj;
    return GlslTranslate(src, out);
}

// The stage comes from the translator's own isPixelShader, so a wrongly detected stage is likely
// to fail validation as well. A negative result means the validator could not be used, which
// TEST_NEED handles separately from a shader that was rejected.
void ExpectValid(const GlslText& t) {
    std::string log;
    int rc = TestGlslangValidate(t.text, t.isPixelShader ? "frag" : "vert", &log);
    TEST_NEED(rc >= 0, "glslangValidator (package glslang-tools)");
    EXPECT_EQ(rc, 1) << log << "\n" << t.text;
}

// m4x4 oPos, v0, c0 of the generator's position-only shader.
Program PositionOnly() {
    Program p;
    p.tokens = {VS11,
                TestIns(31), 0x80000000u, TestRegDst(T_INPUT, 0),
                TestIns(20), TestRegDst(T_RASTOUT, 0), TestRegSrc(T_INPUT, 0), TestRegSrc(T_CONST, 0),
                END};
    p.names = {"grWorldViewProj"};
    // Four registers from c0 on: 4 in the high half, 0 in the low half. m4x4 names only c0 but
    // reads c0 to c3, so the constant has to span all four.
    p.regs = {0x00040000};
    p.format = GLSL_FVF_POSITION;
    return p;
}

TEST(GlShaderGlsl, PositionOnlyVertexShader) {
    GlslText t;
    ASSERT_TRUE(Translate(PositionOnly(), &t)) << t.error;
    EXPECT_FALSE(t.isPixelShader);
    // rfind with position 0 can match only at the start, making this a prefix test. GLSL ES
    // requires the #version line to come first.
    EXPECT_EQ(t.text.rfind("#version 300 es // vertex shader\nprecision highp float;\n", 0), 0u);
    EXPECT_NE(t.text.find("layout(location = 0) in vec3 a_position;\n"), std::string::npos);
    EXPECT_NE(t.text.find("uniform vec4 grWorldViewProj[4];\n"), std::string::npos);
    // With the vector on the left, each result component is its dot product with one matrix
    // column. Passing c0 to c3 as columns therefore gives the four dot products m4x4 defines. The
    // attribute is a vec3, so w is filled in as 1.0.
    EXPECT_NE(t.text.find("gl_Position.xyzw = ((vec4(a_position, 1.0).xyzw) * mat4(vec4(grWorldViewProj[0]),"),
              std::string::npos)
        << t.text;
    EXPECT_NE(t.text.find("vec4(grWorldViewProj[3])))"), std::string::npos);
    EXPECT_NE(t.text.find("out vec4 v_fog;\n"), std::string::npos);
    // Every vertex shader hands the texture factor on to the fragment stage.
    EXPECT_NE(t.text.find("uniform vec4 grTextureFactor;\nflat out vec4 v_textureFactor;\n"), std::string::npos);
    // These assignments must close main. The program never writes fog, yet the fragment stage
    // declares v_fog as an input, so a value is written for it anyway.
    const std::string tail = "    v_fog = vec4(0.0);\n    v_textureFactor = grTextureFactor;\n}\n";
    EXPECT_EQ(t.text.substr(t.text.size() - tail.size()), tail);
    ExpectValid(t);
}

// Under CI a validator missing from the PATH fails the test and names it
// instead of skipping: this test program runs the test above again so.
TEST(GlShaderGlsl, UnderCiAMissingValidatorFailsAndIsNamed) {
    const std::string self = TestSelfPath();
    ASSERT_FALSE(self.empty());
    // The variables apply to the child process alone. The filter selects just the one test, so the
    // child cannot run this test again and recurse, and 2>&1 brings its error output into the same
    // pipe.
    const std::string command = "CI=true PATH=/nonexistent '" + self +
                                "' --gtest_filter=GlShaderGlsl.PositionOnlyVertexShader 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string out;
    char buffer[512];
    size_t n;
    // The pipe is drained to its end before pclose, since a child facing a full pipe would block
    // and closing early could cut its output short.
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        out.append(buffer, n);
    const int status = pclose(pipe);
    EXPECT_NE(status, 0) << out;
    EXPECT_NE(out.find("glslangValidator (package glslang-tools) is missing; CI needs it installed"),
              std::string::npos)
        << out;
    // A skipped test leaves the exit status at zero, so this line and the status check together
    // tell a failure from a skip.
    EXPECT_NE(out.find("[  FAILED  ] GlShaderGlsl.PositionOnlyVertexShader"), std::string::npos) << out;
}

// In ps 1.1, tex names only a destination: t0 selects both sampler 0 and coordinate set 0, and
// later reads of t0 yield the sampled colour. There is no separate output register, so the final
// r0 becomes fragColor.
TEST(GlShaderGlsl, Ps11TexThenMov) {
    Program p;
    p.tokens = {PS11, TestIns(66), TestRegDst(T_ADDR, 0),
                TestIns(1), TestRegDst(T_TEMP, 0), TestRegSrc(T_ADDR, 0), END};
    GlslText t;
    ASSERT_TRUE(Translate(p, &t)) << t.error;
    EXPECT_TRUE(t.isPixelShader);
    EXPECT_NE(t.text.find("s0 = texture(s_tex0, v_texcoord0.xy);"), std::string::npos) << t.text;
    EXPECT_NE(t.text.find("fragColor.xyzw = (s0.xyzw).xyzw;"), std::string::npos) << t.text;
    EXPECT_NE(t.text.find("uniform sampler2D s_tex0;"), std::string::npos);
    EXPECT_NE(t.text.find("in vec4 v_fog;"), std::string::npos);
    EXPECT_NE(t.text.find("// Handle fog shading"), std::string::npos);
    ExpectValid(t);
}

// Both lookups use opcode 66. The control value in the instruction token separates them: 2 asks
// for a bias, 1 for projection.
TEST(GlShaderGlsl, Ps20SamplerBiasAndProjection) {
    Program p;
    // dcl_2d s5; dcl t0; texldb r0, t0, s5; texldp r1, t0, s5; mov oC0, r0
    p.tokens = {PS20,
                TestIns(31, 2), 0x80000000u | 2u << 27, TestRegDst(T_SAMPLER, 5),
                TestIns(31, 2), 0x80000000u, TestRegDst(T_ADDR, 0),
                TestIns(66, 3, 2), TestRegDst(T_TEMP, 0), TestRegSrc(T_ADDR, 0), TestRegSrc(T_SAMPLER, 5),
                TestIns(66, 3, 1), TestRegDst(T_TEMP, 1), TestRegSrc(T_ADDR, 0), TestRegSrc(T_SAMPLER, 5),
                TestIns(2, 3), TestRegDst(T_COLOROUT, 0), TestRegSrc(T_TEMP, 0), TestRegSrc(T_TEMP, 1),
                END};
    p.flip = 1u << 5;
    GlslText t;
    ASSERT_TRUE(Translate(p, &t)) << t.error;
    // Biases are packed four to a vector: sampler 5 is element 5 / 4 = 1, component 5 % 4 = 1,
    // hence [1].y.
    EXPECT_NE(t.text.find("gr_fragmentRenderState.samplerBiases[1].y)"), std::string::npos) << t.text;
    EXPECT_NE(t.text.find("v_texcoord0.xy / (v_texcoord0.xyzw).w"), std::string::npos) << t.text;
    // Comes from bit 5 of the flip mask, which turns the y coordinate over for s5.
    EXPECT_NE(t.text.find("1.0 - ("), std::string::npos);
    ExpectValid(t);
}

TEST(GlShaderGlsl, ResultShiftAndSaturate) {
    // The high nibble of resultMod is a signed four-bit shift: 2 multiplies by 4, while 15 stands
    // for -1 and halves. Bit 0 of the low nibble saturates.
    struct Case {
        uint32_t resultMod;
        const char* line;
    } cases[] = {
        {0x20, "r0.xyzw = r0.xyzw * 4.0;"},  // _x4: shift 2
        {0xF0, "r0.xyzw = r0.xyzw * 1.0/2.0;"},  // _d2: shift 15
        {0x1, "r0.xyzw = clamp(("},  // _sat
    };
    for (const Case& c : cases) {
        Program p;
        p.tokens = {VS11, TestIns(4), TestRegDst(T_TEMP, 0, 0xF, c.resultMod), TestRegSrc(T_INPUT, 0),
                    TestRegSrc(T_INPUT, 0), TestRegSrc(T_INPUT, 0),
                    TestIns(1), TestRegDst(T_RASTOUT, 0), TestRegSrc(T_TEMP, 0), END};
        GlslText t;
        ASSERT_TRUE(Translate(p, &t)) << t.error;
        // The shift lines read r0 back, so they work as a separate statement after the one that
        // computes the result.
        EXPECT_NE(t.text.find(c.line), std::string::npos) << t.text;
        ExpectValid(t);
    }
}

TEST(GlShaderGlsl, DefAndDefbAndReplicatedScalar) {
    Program p;
    // defb b0, 1; def c12, 0.5, 1, 2, 3; mul r0.w, v0.x, c12.y; mov oPos, r0
    float f[4] = {0.5f, 1.0f, 2.0f, 3.0f};
    uint32_t u[4];
    // Copies the bit patterns, since def carries raw IEEE floats in its tokens. A numeric cast
    // would turn 0.5 into 0.
    memcpy(u, f, sizeof(u));
    p.tokens = {VS11, TestIns(47), TestRegDst(T_CONSTBOOL, 0), 1,
                TestIns(81), TestRegDst(T_CONST, 12), u[0], u[1], u[2], u[3],
                TestIns(5), TestRegDst(T_TEMP, 0, 0x8), TestRegSrc(T_INPUT, 0, TestSwzRep(0)),
                TestRegSrc(T_CONST, 12, TestSwzRep(1)),
                TestIns(1), TestRegDst(T_RASTOUT, 0), TestRegSrc(T_TEMP, 0), END};
    GlslText t;
    ASSERT_TRUE(Translate(p, &t)) << t.error;
    // A def constant becomes an initialised local named by its four-digit register number, so the
    // application has no uniform to set for it.
    EXPECT_NE(t.text.find("    vec4 c_0012 = vec4(0.500000, 1.000000, 2.000000, 3.000000);\n"), std::string::npos)
        << t.text;
    // Mask 0x8 writes only w. Both operands are replicated scalars, so the product holds the same
    // value in all four components and taking .x of it is enough.
    EXPECT_NE(t.text.find("r0.w = ((a_texcoord0.xxxx) * (c_0012.yyyy)).x;"), std::string::npos) << t.text;
    ExpectValid(t);
}

TEST(GlShaderGlsl, RepAndIfBlocks) {
    Program p;
    // vs 2.0: defi i0, 3, 0, 0, 0; mov r0, c0; rep i0; add r0, r0, c1; endrep;
    // if_gt r0.x, c2.x; mov r0, c2; else; mov r0, c3; endif; mov oPos, r0
    p.tokens = {VS20, TestIns(48, 5), TestRegDst(T_CONSTINT, 0), 3, 0, 0, 0,
                TestIns(1, 2), TestRegDst(T_TEMP, 0), TestRegSrc(T_CONST, 0),
                TestIns(38, 1), TestRegSrc(T_CONSTINT, 0),
                TestIns(2, 3), TestRegDst(T_TEMP, 0), TestRegSrc(T_TEMP, 0), TestRegSrc(T_CONST, 1),
                TestIns(39),
                TestIns(41, 2, 1), TestRegSrc(T_TEMP, 0, TestSwzRep(0)), TestRegSrc(T_CONST, 2, TestSwzRep(0)),
                TestIns(1, 2), TestRegDst(T_TEMP, 0), TestRegSrc(T_CONST, 2),
                TestIns(42),
                TestIns(1, 2), TestRegDst(T_TEMP, 0), TestRegSrc(T_CONST, 3),
                TestIns(43),
                TestIns(1, 2), TestRegDst(T_RASTOUT, 0), TestRegSrc(T_TEMP, 0), END};
    GlslText t;
    ASSERT_TRUE(Translate(p, &t)) << t.error;
    EXPECT_NE(t.text.find("    vec4 i_0000 = vec4(3.0, 0.0, 0.0, 0.0);\n"), std::string::npos) << t.text;
    // defi values are emitted as floats, so the counter is a float too. With i0.x = 3 it takes 3,
    // 2 and 1 and stops at 0, giving three passes; a count of zero or less would give none.
    EXPECT_NE(t.text.find("for (float i = (i_0000.xyzw).x; i > 0.0; i -= 1.0) {"), std::string::npos) << t.text;
    EXPECT_NE(t.text.find("        r0.xyzw = ((r0.xyzw) + (c_0001.xyzw)).xyzw;"), std::string::npos) << t.text;
    // Comparison code 1 is "greater than". Both operands replicate x, so all() over four equal
    // comparisons amounts to the single scalar test.
    EXPECT_NE(t.text.find("if (all(greaterThan(r0.xxxx, c_0002.xxxx))) {"), std::string::npos) << t.text;
    ExpectValid(t);
}

TEST(GlShaderGlsl, AttributeLocationsFollowTheVertexFormat) {
    // dcl_position v0; dcl_normal v2; dcl_texcoord0 v7; dcl_texcoord1 v8
    Program p;
    // In a declaration token the low bits give the usage and bits 16 up its index: 0x80010005 is
    // texture coordinate usage 5, index 1.
    p.tokens = {VS11,
                TestIns(31), 0x80000000u, TestRegDst(T_INPUT, 0),
                TestIns(31), 0x80000003u, TestRegDst(T_INPUT, 2),
                TestIns(31), 0x80000005u, TestRegDst(T_INPUT, 7),
                TestIns(31), 0x80010005u, TestRegDst(T_INPUT, 8),
                TestIns(1), TestRegDst(T_RASTOUT, 0), TestRegSrc(T_INPUT, 0),
                TestIns(1), TestRegDst(T_TEXOUT, 0), TestRegSrc(T_INPUT, 7),
                TestIns(1), TestRegDst(T_TEXOUT, 1), TestRegSrc(T_INPUT, 8),
                TestIns(1), TestRegDst(T_ATTROUT, 0), TestRegSrc(T_INPUT, 2),
                END};
    // Locations are handed out by counting the format's set bits from the lowest, whatever the
    // input register. Position, normal and sets 0 and 1 take 0 to 3, so v7 lands on location 2.
    p.format = GLSL_FVF_POSITION | GLSL_FVF_NORMAL | GLSL_FVF_TEXCOORD0 | GLSL_FVF_TEXCOORD0 << 1;
    GlslText t;
    ASSERT_TRUE(Translate(p, &t)) << t.error;
    for (const char* decl : {"layout(location = 0) in vec3 a_position;", "layout(location = 1) in vec4 a_normal;",
                             "layout(location = 2) in vec4 a_texcoord0;", "layout(location = 3) in vec4 a_texcoord1;"})
        EXPECT_NE(t.text.find(decl), std::string::npos) << decl << "\n" << t.text;
    ExpectValid(t);
}

TEST(GlShaderGlsl, TangentFrameAndColourReadSwapped) {
    Program p;
    p.tokens = {VS11,
                TestIns(31), 0x80000000u, TestRegDst(T_INPUT, 0),
                TestIns(31), 0x80000003u, TestRegDst(T_INPUT, 2),
                TestIns(31), 0x8000000Au, TestRegDst(T_INPUT, 5),
                TestIns(31), 0x80000005u, TestRegDst(T_INPUT, 7),
                TestIns(1), TestRegDst(T_RASTOUT, 0), TestRegSrc(T_INPUT, 0),
                TestIns(2), TestRegDst(T_ATTROUT, 0), TestRegSrc(T_INPUT, 2), TestRegSrc(T_INPUT, 5),
                TestIns(1), TestRegDst(T_TEXOUT, 0), TestRegSrc(T_INPUT, 7),
                END};
    // No normal bit is set: a_normal is the first vector of the tangent frame. Colour and normal
    // are both read as .zyxw, exchanging x and z before the operand's own swizzle applies.
    p.format = GLSL_FVF_POSITION | GLSL_FVF_COLOR | GLSL_FVF_TANGENT_FRAME | GLSL_FVF_TEXCOORD0;
    GlslText t;
    ASSERT_TRUE(Translate(p, &t)) << t.error;
    // position 0, colour 1, frame 2..4 (normal first), set 0 after the frame's two extra slots.
    for (const char* s : {"layout(location = 1) in vec4 a_color;", "layout(location = 2) in vec4 a_normal;",
                          "layout(location = 5) in vec4 a_texcoord0;", "a_normal.zyxw.xyzw", "a_color.zyxw.xyzw"})
        EXPECT_NE(t.text.find(s), std::string::npos) << s << "\n" << t.text;
    ExpectValid(t);
}

TEST(GlShaderGlsl, SamplerTypesCompile) {
    // 1-D reads a 2-D texture at (x, 0.5); 3-D needs a precision; face sign.
    for (uint32_t type : {1u, 2u, 3u, 4u}) {
        Program p;
        // ps 3.0 is needed for the face register, read below as type 17, number 1, with x
        // replicated. It must come out as an expression based on gl_FrontFacing.
        p.tokens = {0xFFFF0300,
                    TestIns(31, 2), 0x80000000u | type << 27, TestRegDst(T_SAMPLER, 0),
                    TestIns(31, 2), 0x80000005u, TestRegDst(T_INPUT, 0),
                    TestIns(66, 3), TestRegDst(T_TEMP, 0), TestRegSrc(T_INPUT, 0), TestRegSrc(T_SAMPLER, 0),
                    TestIns(5, 3), TestRegDst(T_COLOROUT, 0), TestRegSrc(T_TEMP, 0), TestRegSrc(17, 1, 0),
                    END};
        GlslText t;
        ASSERT_TRUE(Translate(p, &t)) << t.error;
        EXPECT_NE(t.text.find("gl_FrontFacing"), std::string::npos);
        ExpectValid(t);
    }
}

// lit is well formed, so translation succeeds and error stays out of it. The #error line makes the
// GLSL compiler reject the shader instead, which is why the text is not passed to ExpectValid.
TEST(GlShaderGlsl, UnimplementedOpcodeFailsToCompile) {
    Program p;
    p.tokens = {VS11, TestIns(16), TestRegDst(T_TEMP, 0), TestRegSrc(T_INPUT, 0),
                TestIns(1), TestRegDst(T_RASTOUT, 0), TestRegSrc(T_TEMP, 0), END};
    GlslText t;
    ASSERT_TRUE(Translate(p, &t));
    EXPECT_NE(t.text.find("#error Not implemented GLSL function lit."), std::string::npos);
}

TEST(GlShaderGlsl, CommentTextCannotEscape) {
    const char text[] = "a\nb\\";
    // Five bytes with the terminator, padded with zeros to two whole tokens.
    uint32_t w[2] = {};
    memcpy(w, text, sizeof(text));
    Program p = PositionOnly();
    // A comment token has 0xFFFE in its low half and its length in tokens above that, here 2. It
    // goes right after the version token, which must stay first.
    p.tokens.insert(p.tokens.begin() + 1, {0xFFFEu | 2u << 16, w[0], w[1]});
    GlslText t;
    ASSERT_TRUE(Translate(p, &t)) << t.error;
    // A raw newline would end the GLSL comment and leave "b" as code, and a trailing backslash
    // would join the following line to the comment. Both come out as '?'.
    EXPECT_NE(t.text.find("\n// a?b?\n"), std::string::npos) << t.text;
    ExpectValid(t);
}

// Downloaded programs: every malformation is "invalid program", never a crash.
TEST(GlShaderGlsl, MalformedProgramsAreRefused) {
    struct Case {
        const char* what;
        std::vector<uint32_t> tokens;
        std::vector<const char*> names;
        std::vector<uint32_t> regs;
    };
    // A complete vs 1.1 mov oPos, v0. Cases drop or replace one of its three tokens so that the
    // rest of the instruction remains valid.
    const uint32_t mov[] = {TestIns(1), TestRegDst(T_RASTOUT, 0), TestRegSrc(T_INPUT, 0)};
    // Each entry breaks one rule, so a wrongly accepted stream points at one check. In the name
    // cases 0x10000 means one register at c0; most of them pair it with a program that never reads
    // the constant, so names have to be checked even when unused.
    std::vector<Case> cases = {
        {"empty", {}, {}, {}},
        {"no end", {VS11, mov[0], mov[1], mov[2]}, {}, {}},
        {"truncated operand", {VS11, mov[0], mov[1]}, {}, {}},
        {"bad version", {0x12340101, END}, {}, {}},
        {"version 4", {0xFFFE0400, END}, {}, {}},
        {"unknown opcode", {VS11, 0x77, END}, {}, {}},
        {"not a register", {VS11, mov[0], 0x1234, mov[2], END}, {}, {}},
        {"bad source modifier", {VS11, mov[0], mov[1], TestRegSrc(T_INPUT, 0, 0xE4, 14), END}, {}, {}},
        {"bad shift", {VS11, TestIns(1), TestRegDst(T_TEMP, 0, 0xF, 0x70), mov[2], END}, {}, {}},
        {"bad sampler type", {PS20, TestIns(31, 2), 0x80000000u | 7u << 27, TestRegDst(T_SAMPLER, 0), END}, {}, {}},
        {"bad usage", {VS11, TestIns(31), 0x80000004u, TestRegDst(T_INPUT, 0), END}, {}, {}},
        {"bad comparison", {VS20, TestIns(41, 2, 7), TestRegSrc(T_TEMP, 0), TestRegSrc(T_TEMP, 1),
                            TestIns(43), END}, {}, {}},
        {"endif without if", {VS20, TestIns(43), END}, {}, {}},
        {"if left open", {VS20, TestIns(41, 2, 1), TestRegSrc(T_TEMP, 0), TestRegSrc(T_TEMP, 1), END}, {}, {}},
        {"length past end", {VS20, TestIns(1, 9), TestRegDst(T_TEMP, 0), END}, {}, {}},
        {"length mismatch", {VS20, TestIns(1, 3), TestRegDst(T_TEMP, 0), TestRegSrc(T_TEMP, 1),
                             TestRegSrc(T_TEMP, 1), END}, {}, {}},
        {"comment past end", {VS11, 0xFFFEu | 100u << 16, END}, {}, {}},
        {"write to constant", {VS11, TestIns(1), TestRegDst(T_CONST, 0), mov[2], END}, {}, {}},
        {"name injection", {VS11, mov[0], mov[1], TestRegSrc(T_CONST, 0), END}, {"x;\nvoid f(){}//"}, {0x10000}},
        {"reserved name", {VS11, END}, {"gl_Position"}, {0x10000}},
        {"collides", {VS11, END}, {"v_fog"}, {0x10000}},
        {"no registers", {VS11, END}, {"grTime"}, {0}},
        {"null name", {VS11, END}, {nullptr}, {0x10000}},
    };
    for (const Case& c : cases) {
        Program p;
        p.tokens = c.tokens;
        p.names = c.names;
        p.regs = c.regs;
        GlslText t;
        EXPECT_FALSE(Translate(p, &t)) << c.what << "\n" << t.text;
        EXPECT_FALSE(t.error.empty()) << c.what;
        // Refusal must also leave no partial text behind, even when the fault is found after some
        // instructions have been translated.
        EXPECT_TRUE(t.text.empty()) << c.what;
    }
}

// Every prefix of a valid program is read without a step past its end.
TEST(GlShaderGlsl, EveryTruncationIsRefused) {
    Program full = PositionOnly();
    for (size_t n = 0; n + 1 < full.tokens.size(); ++n) {
        Program p = full;
        p.tokens.resize(n);
        // Asks the vector to drop its spare capacity, so that a read past the last token is more
        // likely to leave the allocation, where a memory checker can notice it.
        p.tokens.shrink_to_fit();
        GlslText t;
        EXPECT_FALSE(Translate(p, &t)) << n;
    }
}

}  // namespace
}  // namespace IGles3
