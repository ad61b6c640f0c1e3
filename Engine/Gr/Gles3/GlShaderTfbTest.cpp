// The fixed-function vertex shaders as the device runs them: each generated
// token stream is translated to GLSL, run on Mesa through transform
// feedback, and every output component the stream writes is compared with
// a CPU interpreter of the same tokens. This checks the generator and the
// translator together without rasterisation.
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <sstream>

#include "Engine/Gr/Gles3/GlShaderCompile.h"
#include "Engine/Gr/Gles3/GlShaderGenVertex.h"
#include "Engine/Gr/Gles3/GlShaderGlsl.h"
#include "Engine/Gr/Gles3/GlShaderTestUtil.h"
#include "Engine/Gr/Gles3/GlShaderVmTestUtil.h"

namespace IGles3 {
namespace {

// Runs each vertex key down two paths and compares the results. CheckKey generates the tokens and
// their GLSL text, reads the text's declarations to learn its inputs and outputs, and feeds the
// same random constants and attributes to GL and to TestVsMachine. GL's outputs come back through
// a transform feedback buffer, while the interpreter runs once per vertex. The tests choose the
// keys and need a working TestGlContext before they call CheckKey; KeyRun hands them the address
// register values for further checks.
constexpr int kVertices = 6;
// OpenGL ES links a program only with a fragment shader present. This one never colours anything,
// because the draw runs with rasterisation switched off.
const char kSinkFragment[] =
    "#version 300 es\nprecision highp float;\nout vec4 fragColor;\nvoid main() { fragColor = vec4(1.0); }\n";

struct Attribute {
    std::string name;
    GLuint location;
};

// Direct3D usage and index of a GLSL attribute name.
bool Usage(const std::string& name, uint32_t* usage, uint32_t* index) {
    static const std::map<std::string, uint32_t> usages = {{"a_position", 0}, {"a_blendindices", 2},
                                                           {"a_normal", 3},   {"a_tangent", 6},
                                                           {"a_binormal", 7}, {"a_color", 10}};
    *index = 0;
    // The prefix is ten characters long, so a_texcoord2 gives usage 5 and index 2. Names from the
    // map keep index 0.
    if (name.compare(0, 10, "a_texcoord") == 0) {
        *usage = 5;
        *index = uint32_t(std::stoul(name.substr(10)));
        return true;
    }
    auto found = usages.find(name);
    if (found == usages.end())
        return false;
    *usage = found->second;
    return true;
}

struct KeyRun {
    std::vector<uint32_t> tokens;
    ConstMap map;
    std::string text;
    int a0[kVertices] = {};
};

// The tolerance is 0.002 up to magnitude 1 and grows with the expected value beyond that, so 100
// allows 0.2. A NaN from GL against a finite expectation fails, since the comparison is then
// false.
bool Near(float got, float want) {
    if (std::isnan(want) || std::isinf(want))
        return true;  // undefined in both languages
    return std::fabs(got - want) <= 2e-3f * std::max(1.0f, std::fabs(want));
}

// Generates, translates, runs and compares one key; blendBytes gives the
// blend index byte of each vertex.
void CheckKey(const TestVertexKey& key, uint32_t seed, const std::vector<uint32_t>& blendBytes, KeyRun* out) {
    KeyRun& run = *out;
    // TestVertexKeyText generates the key again but keeps its tokens to itself; the interpreter
    // needs them, and the constant map, from this call.
    ASSERT_TRUE(GenerateVertexShader(&run.tokens, &run.map, key.flags, key.format,
                                     uint32_t(key.texGen.size()), key.texGen.data(), key.bones));
    std::string error;
    ASSERT_TRUE(TestVertexKeyText(key, &run.text, &error)) << error;
    const std::string where = "flags " + std::to_string(key.flags) + " format " + std::to_string(key.format) +
                              " words " + ::testing::PrintToString(key.texGen);

    // Outputs and attributes as the text declares them.
    std::vector<std::string> varyings = {"gl_Position"};
    std::vector<Attribute> attributes;
    // This relies on the translator printing one declaration per line. gl_Position is built in and
    // has no such line, so it is entered by hand as the first output.
    std::istringstream lines(run.text);
    for (std::string line; std::getline(lines, line);) {
        const std::string output = "out vec4 ", layout = "layout(location = ";
        if (line.compare(0, output.size(), output) == 0 && line.back() == ';') {
            varyings.push_back(line.substr(output.size(), line.size() - output.size() - 1));
        } else if (line.compare(0, layout.size(), layout) == 0 && line.back() == ';') {
            // In "layout(location = 3) in vec4 a_color;" close is the bracket after 3, and close +
            // 8 is the digit of vec4. The next space precedes the name, and the 2 taken off the
            // length drops that space and the semicolon.
            const size_t close = line.find(") in vec");
            const size_t name = line.find(' ', close + 8);
            if (close != std::string::npos && name != std::string::npos)
                attributes.push_back({line.substr(name + 1, line.size() - name - 2),
                                      GLuint(std::stoul(line.substr(layout.size(), close - layout.size())))});
        }
    }

    GlShaderCompilerGles gl;
    GLuint vs = gl.CompileShaderText(GL_SHADER_TYPE_VERTEX, run.text);
    ASSERT_NE(vs, 0u) << gl.LastLog() << run.text;
    GLuint fs = gl.CompileShaderText(GL_SHADER_TYPE_FRAGMENT, kSinkFragment);
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    std::vector<const char*> names;
    for (const std::string& v : varyings)
        names.push_back(v.c_str());
    // The list of captured outputs takes effect at the next link, so it has to be set before
    // glLinkProgram. Interleaved capture stores a vertex's outputs side by side in the order of
    // varyings, which the comparison below uses as its index.
    glTransformFeedbackVaryings(program, GLsizei(names.size()), names.data(), GL_INTERLEAVED_ATTRIBS);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    ASSERT_EQ(linked, GL_TRUE) << where;
    glUseProgram(program);

    // Random constants, overridden by the stream's literals in the interpreter.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> uni(-1.0f, 1.0f);
    TestVsMachine vm;
    for (TestVec4& c : vm.c)
        for (float& f : c)
            f = uni(rng);
    for (const ConstPair& p : run.map) {
        // A register word of 0x30005 means three registers starting at 5.
        const uint32_t first = p.regWord & 0xFFFF, count = p.regWord >> 16;
        GLint location = glGetUniformLocation(program, GrConstName(p.id));
        // The location is -1 when the linked program does not use the constant, and there is then
        // nothing to upload.
        if (location >= 0)
            glUniform4fv(location, GLsizei(count), vm.c[first].data());
    }

    // Attributes: four floats each per vertex.
    std::map<std::string, std::vector<float>> values;
    GLuint vao, buffers[16];
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(GLsizei(attributes.size()), buffers);
    for (size_t i = 0; i < attributes.size(); ++i) {
        std::vector<float>& data = values[attributes[i].name];
        for (int vtx = 0; vtx < kVertices; ++vtx)
            for (int k = 0; k < 4; ++k) {
                // A number is drawn even where it is replaced below, so the random sequence does
                // not depend on the attribute's name.
                float f = uni(rng);
                // The list repeats over the vertices, so {0, 5, 19} serves six of them as 0, 5,
                // 19, 0, 5, 19. It must not be empty.
                if (attributes[i].name == "a_blendindices")  // the index byte reaches register z
                    f = k == 0 ? float(blendBytes[size_t(vtx) % blendBytes.size()]) / 255.0f : 0.0f;
                else if (attributes[i].name == "a_color")
                    f = f * 0.5f + 0.5f;
                data.push_back(f);
            }
        glBindBuffer(GL_ARRAY_BUFFER, buffers[i]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * 4), data.data(), GL_STATIC_DRAW);
        // Positions pass three of their four floats, and GL fills in w as 1. The interpreter's
        // register gets the same 1 further down.
        const GLint components = attributes[i].name == "a_position" ? 3 : 4;
        glVertexAttribPointer(attributes[i].location, components, GL_FLOAT, GL_FALSE, 16, nullptr);
        glEnableVertexAttribArray(attributes[i].location);
    }

    // Counted in floats, so byte sizes need another factor of 4: three outputs make 12 floats per
    // vertex and 288 bytes for six vertices.
    const size_t stride = varyings.size() * 4;
    GLuint feedback;
    glGenBuffers(1, &feedback);
    glBindBuffer(GL_TRANSFORM_FEEDBACK_BUFFER, feedback);
    glBufferData(GL_TRANSFORM_FEEDBACK_BUFFER, GLsizeiptr(stride * kVertices * 4), nullptr, GL_STATIC_READ);
    glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, feedback);
    glEnable(GL_RASTERIZER_DISCARD);
    glBeginTransformFeedback(GL_POINTS);
    glDrawArrays(GL_POINTS, 0, kVertices);
    glEndTransformFeedback();
    glDisable(GL_RASTERIZER_DISCARD);
    const float* got = static_cast<const float*>(glMapBufferRange(
        GL_TRANSFORM_FEEDBACK_BUFFER, 0, GLsizeiptr(stride * kVertices * 4), GL_MAP_READ_BIT));
    ASSERT_TRUE(got);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    const bool frame = key.format & GLSL_FVF_TANGENT_FRAME;
    // Every vertex starts from a fresh copy of vm, so registers changed by one run cannot leak
    // into the next.
    for (int vtx = 0; vtx < kVertices; ++vtx) {
        // Registers as Direct3D reads them: colours, blend indices and packed
        // tangent frames arrive in byte order b, g, r, a.
        TestVsMachine machine = vm;
        // A declaration is token 31, then a word with the usage in its low five bits and the index
        // in bits 16 to 19, then the register in the low 11 bits of the third token. The scan
        // starts behind the version token.
        for (const Attribute& a : attributes) {
            const float* f = &values[a.name][size_t(vtx) * 4];
            uint32_t usage, index;
            ASSERT_TRUE(Usage(a.name, &usage, &index)) << a.name;
            TestVec4 reg = {f[0], f[1], f[2], f[3]};
            if (usage == 0)
                reg[3] = 1.0f;
            // Swapping moves the first float to z, which is how the blend index byte gets there.
            const bool swap =
                usage == 10 || usage == 2 || (frame && (usage == 3 || usage == 6 || usage == 7));
            if (swap)
                reg = {f[2], f[1], f[0], f[3]};
            // The register comes from the stream's own declaration.
            for (uint32_t t = 1; t + 2 < run.tokens.size(); ++t)
                if (run.tokens[t] == 31 && (run.tokens[t + 1] & 0x1F) == usage &&
                    (run.tokens[t + 1] >> 16 & 0xF) == index)
                    machine.v[run.tokens[t + 2] & 0x7FF] = reg;
        }
        ASSERT_TRUE(machine.Run(run.tokens, &error)) << error;
        run.a0[vtx] = machine.a0;
        const float* row = got + size_t(vtx) * stride;
        for (size_t o = 0; o < varyings.size(); ++o) {
            const std::string& name = varyings[o];
            // An output that matches none of the names below leaves this null and fails the test
            // instead of going unchecked.
            const TestVec4* want = nullptr;
            uint32_t mask = 0;
            if (name == "gl_Position") {
                want = &machine.oPos;
                mask = machine.oPosMask;
            } else if (name == "v_fog") {
                want = &machine.oFog;
                mask = machine.oFogMask;
            } else if (name.compare(0, 8, "v_output") == 0) {
                const int n = name[8] - '0';
                want = &machine.oD[n];
                mask = machine.oDMask[n];
            } else if (name.compare(0, 10, "v_texcoord") == 0) {
                const int n = name[10] - '0';
                want = &machine.oT[n];
                mask = machine.oTMask[n];
            }
            ASSERT_TRUE(want) << name;
            for (int k = 0; k < 4; ++k) {
                // Components the stream never writes have no defined value in GL, so they are left
                // out.
                if (!(mask >> k & 1))
                    continue;
                EXPECT_TRUE(Near(row[o * 4 + size_t(k)], (*want)[size_t(k)]))
                    << where << " vertex " << vtx << " " << name << "[" << k << "]: GL "
                    << row[o * 4 + size_t(k)] << ", interpreter " << (*want)[size_t(k)];
            }
        }
    }
    // The mapped floats have all been read by now; got is invalid from here on.
    glUnmapBuffer(GL_TRANSFORM_FEEDBACK_BUFFER);
    glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, 0);
    glDeleteBuffers(1, &feedback);
    glDeleteBuffers(GLsizei(attributes.size()), buffers);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
}

#define REQUIRE_GL(ctx) TEST_NEED((ctx).Ok(), "an OpenGL ES 3 context on Mesa's surfaceless display")

// A sample of the key sweep (every fifth key: each format, lighting and
// haze still appear), generated vertex shaders against the interpreter.
TEST(GlShaderTfb, GeneratedShadersMatchTheInterpreter) {
    TestGlContext ctx;
    REQUIRE_GL(ctx);
    std::vector<TestVertexKey> keys = TestVertexKeys(false);
    uint32_t seed = 1;
    size_t checked = 0;
    // A step of 5 over 168 keys visits 34 of them.
    for (size_t i = 0; i < keys.size(); i += 5) {
        std::vector<uint32_t> tokens;
        ConstMap map;
        // CheckKey treats a refused key as a failure, so keys the generator does not support are
        // skipped beforehand.
        if (!GenerateVertexShader(&tokens, &map, keys[i].flags, keys[i].format,
                                  uint32_t(keys[i].texGen.size()), keys[i].texGen.data(), keys[i].bones))
            continue;
        KeyRun run;
        // Each key has 20 bones, so byte 19 is the last valid one.
        CheckKey(keys[i], seed++, {0, 5, 19}, &run);
        ++checked;
        // A fatal assertion in CheckKey leaves only that function, so the loop has to stop by
        // itself.
        if (HasFailure())
            return;
    }
    // Keeps the test from passing when nearly every key is refused: 168 / 10 is 16, so at least 17
    // keys must have run.
    EXPECT_GT(checked, keys.size() / 10);
}

// The bone index is 768 x byte / 255 truncated: byte 66 gives 198.8, bone
// 66's rows at 198; rounding would take the row after.
TEST(GlShaderTfb, SkinningTruncatesTheBoneIndex) {
    TestGlContext ctx;
    REQUIRE_GL(ctx);
    // 67 bones make byte 66 the highest valid index.
    const TestVertexKey key{VS_HAZE_NONE << VS_FLAG_HAZE_SHIFT, GLSL_FVF_POSITION | GLSL_FVF_GROUP, {}, 67};
    KeyRun run;
    CheckKey(key, 7, {66, 65, 1, 0, 43, 66}, &run);
    // a0 comes from the interpreter; GL's own index is covered by the position comparison in
    // CheckKey, since another row holds other random constants. Vertex 4 has byte 43: 768 x 43 /
    // 255 is 129.5, which truncates to 129, or 3 x 43.
    EXPECT_EQ(run.a0[0], 198);
    EXPECT_EQ(run.a0[4], 129);
}

}  // namespace
}  // namespace IGles3
