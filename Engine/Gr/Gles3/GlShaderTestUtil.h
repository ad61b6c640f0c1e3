// Test helpers for the shader units: a small assembler of Direct3D 9 shader
// token streams (so tests write programs instead of hex) and a check of GLSL
// text against glslangValidator as strict "#version 300 es".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace IGles3 {

// Register token fields.
uint32_t TestRegDst(uint32_t type, uint32_t number, uint32_t mask = 0xF, uint32_t resultMod = 0);
uint32_t TestRegSrc(uint32_t type, uint32_t number, uint32_t swizzle = 0xE4, uint32_t sourceMod = 0);
// Instruction token; length counts the tokens that follow (vs/ps 2.0 and up).
uint32_t TestIns(uint32_t opcode, uint32_t length = 0, uint32_t control = 0);
// Replicate swizzle of component c (0-3).
constexpr uint32_t TestSwzRep(uint32_t c) { return c | c << 2 | c << 4 | c << 6; }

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

}  // namespace IGles3
