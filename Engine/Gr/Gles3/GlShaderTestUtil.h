// Test helpers for the shader units: a small assembler of Direct3D 9 shader
// token streams (so tests write programs instead of hex) and a check of GLSL
// text against glslangValidator as strict "#version 300 es".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Base/Os/Posix/ProgramTestUtil.h"
#include "Engine/Gr/Gles3/GlEgl.h"
#include "Engine/Gr/Gles3/GlShaderCache.h"

class GrWindow;

namespace IGles3 {

// Register token fields.
uint32_t TestRegDst(uint32_t type, uint32_t number, uint32_t mask = 0xF, uint32_t resultMod = 0);
uint32_t TestRegSrc(uint32_t type, uint32_t number, uint32_t swizzle = 0xE4, uint32_t sourceMod = 0);
// Instruction token; length counts the tokens that follow (vs/ps 2.0 and up).
uint32_t TestIns(uint32_t opcode, uint32_t length = 0, uint32_t control = 0);
// Replicate swizzle of component c (0-3).
constexpr uint32_t TestSwzRep(uint32_t c) {
    return c | c << 2 | c << 4 | c << 6;
}

struct TestTokens {
    std::vector<uint32_t> tokens;
    TestTokens& operator<<(uint32_t t) {
        tokens.push_back(t);
        return *this;
    }
};

// 1: glslangValidator accepts text as an ES 3.00 stage ("vert" or "frag");
// 0: it refuses it (log in *log); -1: the tool is not installed.
int TestGlslangValidate(const std::string& text, const char* stage, std::string* log);

// The same for many texts in one run of the tool (it takes a noticeable
// fraction of a second to start): stages[i] is "vert" or "frag".
int TestGlslangValidateAll(const std::vector<std::string>& texts, const std::vector<const char*>& stages,
                           std::string* log);

// A current OpenGL ES 3 context on an off-screen surface of Mesa's
// surfaceless display, for tests that compile, link and run shaders.
class TestGlContext {
public:
    explicit TestGlContext(int width = 16, int height = 16);
    ~TestGlContext();
    TestGlContext(const TestGlContext&) = delete;
    TestGlContext& operator=(const TestGlContext&) = delete;
    bool Ok() const { return m_ok; }

private:
    GrWindow* m_window = nullptr;
    GlEglTarget m_target;
    bool m_acquired = false;
    bool m_ok = false;
};

// One fixed-function vertex shader key of the generator.
struct TestVertexKey {
    uint32_t flags, format;
    std::vector<uint32_t> texGen;
    uint32_t bones;
};

// Generator keys over lights (directional and point counts, dual, facing,
// half-Lambert, halve), haze modes, vertex formats with and without skinning
// and tangent frames, and texture-coordinate generation. The sample crosses
// every format with every lighting and haze once, rotating through the
// texture-coordinate words; full adds every directional x point light count
// for every format, haze and word list.
std::vector<TestVertexKey> TestVertexKeys(bool full);

// The GLSL text of a generated key; false when the generator or the
// translator refuses it (*error says which).
bool TestVertexKeyText(const TestVertexKey& key, std::string* text, std::string* error);

// A shader blob as material data carries it: {tag, size, tokenCount, tokens,
// constant count, register words, name offsets} with everything inside size.
std::vector<uint8_t> TestShaderBlob(const std::vector<uint32_t>& tokens,
                                    const std::vector<std::string>& names = {},
                                    const std::vector<uint32_t>& regs = {});

// Hands out names, remembers texts and deletions; refuses what refuse() says.
class TestFakeCompiler : public GlShaderCompiler {
public:
    std::function<bool(uint32_t type, const std::string&)> refuse = [](uint32_t, const std::string&) {
        return false;
    };
    std::vector<std::string> texts;
    std::vector<uint32_t> deleted;
    uint32_t compiles = 0;
    uint32_t next = 1;
    uint32_t CompileShaderText(uint32_t type, const std::string& text) override {
        ++compiles;
        texts.push_back(text);
        if (refuse(type, text))
            return 0;
        return next++;
    }
    uint32_t LinkProgram(uint32_t, uint32_t) override { return next++; }
    void DeleteShader(uint32_t s) override { deleted.push_back(s); }
    void DeleteProgram(uint32_t p) override { deleted.push_back(p); }
};

// A "DX9S" block of precompiled shader techniques, built from its parts.
struct TestDx9sPass {
    std::vector<uint32_t> renderStates = {0, 0};
    std::vector<uint32_t> samplers;  // sampler block index per stage
    uint32_t pixelShader = 0;
    uint32_t vertexShader = 0xFFFFFFFFu;
    std::vector<uint32_t> texGen;
    std::vector<uint32_t> samplerWords;  // as many as texGen
    uint32_t flags = 0;
    uint32_t cullFlags = 0;
};
struct TestDx9sTechnique {
    std::string name;
    std::vector<TestDx9sPass> passes;
};
struct TestDx9sSampler {
    uint32_t slot;
    std::vector<uint32_t> record;  // {mask, values}
};
struct TestDx9s {
    std::vector<TestDx9sSampler> samplers;
    std::vector<std::vector<uint8_t>> shaders;  // TestShaderBlob
    std::vector<TestDx9sTechnique> techniques;
};
std::vector<uint8_t> TestDx9sBuild(const TestDx9s& spec);

}  // namespace IGles3
