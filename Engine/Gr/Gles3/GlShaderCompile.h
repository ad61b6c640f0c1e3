// The shader cache's compiler on OpenGL ES 3: compiles GLSL ES 3.00 texts
// and links programs in the current context. A text the driver refuses is
// an invalid program, not an error of the client: the driver's info log
// goes to the log and the caller falls back to its default shader.
#pragma once

#include <cstdint>
#include <string>

#include "Engine/Gr/Gles3/GlShaderCache.h"

namespace IGles3 {

class GlShaderCompilerGles : public GlShaderCompiler {
public:
    uint32_t CompileShaderText(uint32_t type, const std::string& text) override;
    uint32_t LinkProgram(uint32_t vertexShader, uint32_t fragmentShader) override;
    void DeleteShader(uint32_t shader) override;
    void DeleteProgram(uint32_t program) override;

    // The info log of the last refused compile or link (empty after a
    // success), for tests and the log line.
    const std::string& LastLog() const { return m_lastLog; }
    uint32_t CompileCount() const { return m_compiles; }
    uint32_t LinkCount() const { return m_links; }

private:
    std::string m_lastLog;
    uint32_t m_compiles = 0;
    uint32_t m_links = 0;
};

// Binds what a program's texts name by convention, once after linking:
// s_tex0 .. s_tex{samplerCount - 1} to texture units 0 .., s_fragmentDepth to
// unit 8 and the GlFragmentRenderState block to uniform-buffer binding 0,
// each only when the program has it. Leaves the program in use.
void GlProgramBindUniforms(uint32_t program, uint32_t samplerCount);

constexpr uint32_t GL_PROGRAM_DEPTH_UNIT = 8;
constexpr uint32_t GL_PROGRAM_SAMPLER_UNITS = 8;

}  // namespace IGles3
