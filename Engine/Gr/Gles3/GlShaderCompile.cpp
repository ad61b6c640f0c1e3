// The shader cache's compiler on OpenGL ES 3. See GlShaderCompile.h.
#include "Engine/Gr/Gles3/GlShaderCompile.h"

#include <GLES3/gl3.h>

#include <cstdio>
#include <cstring>

#include "Base/Rtl/Log.h"

namespace IGles3 {

namespace {

std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(size_t(length > 0 ? length : 0), '\0');
    if (length > 0) {
        GLsizei written = 0;
        glGetShaderInfoLog(shader, length, &written, log.data());
        log.resize(size_t(written));
    }
    return log;
}

std::string ProgramLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(size_t(length > 0 ? length : 0), '\0');
    if (length > 0) {
        GLsizei written = 0;
        glGetProgramInfoLog(program, length, &written, log.data());
        log.resize(size_t(written));
    }
    return log;
}

// The first line of a driver log, short enough for one log line.
std::string FirstLine(const std::string& log) {
    size_t end = log.find('\n');
    std::string line = log.substr(0, end == std::string::npos ? log.size() : end);
    if (line.size() > 400)
        line.resize(400);
    return line;
}

}  // namespace

uint32_t GlShaderCompilerGles::CompileShaderText(uint32_t type, const std::string& text) {
    if (type != GL_VERTEX_SHADER && type != GL_FRAGMENT_SHADER)
        return 0;
    ++m_compiles;
    GLuint shader = glCreateShader(type);
    if (!shader) {
        m_lastLog = "glCreateShader failed";
        LogWrite(LOG_ERROR, "Invalid shader program: no shader object (GL error 0x%x)",
                 unsigned(glGetError()));
        return 0;
    }
    // The stage rides along as a closing comment. Mesa's shader cache knows
    // a compiled text by its characters alone: the same text compiled
    // before for the other stage (a material's program under the wrong
    // stage) would pass its compile unchecked and then fail inside the
    // driver's link, which reads memory it has already freed.
    const char* stage = type == GL_VERTEX_SHADER ? "\n// vertex stage\n" : "\n// fragment stage\n";
    const GLchar* sources[2] = {text.data(), stage};
    const GLint lengths[2] = {GLint(text.size()), GLint(strlen(stage))};
    glShaderSource(shader, 2, sources, lengths);
    glCompileShader(shader);
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status != GL_TRUE) {
        m_lastLog = ShaderLog(shader);
        LogWrite(LOG_ERROR, "Invalid shader program: %s shader does not compile: %s",
                 type == GL_VERTEX_SHADER ? "vertex" : "fragment", FirstLine(m_lastLog).c_str());
        glDeleteShader(shader);
        return 0;
    }
    m_lastLog.clear();
    return shader;
}

uint32_t GlShaderCompilerGles::LinkProgram(uint32_t vertexShader, uint32_t fragmentShader) {
    if (!vertexShader || !fragmentShader)
        return 0;
    ++m_links;
    GLuint program = glCreateProgram();
    if (!program) {
        m_lastLog = "glCreateProgram failed";
        LogWrite(LOG_ERROR, "Invalid shader program: no program object (GL error 0x%x)",
                 unsigned(glGetError()));
        return 0;
    }
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    GLint status = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    if (status != GL_TRUE) {
        m_lastLog = ProgramLog(program);
        LogWrite(LOG_ERROR, "Invalid shader program: shaders %u and %u do not link: %s", vertexShader,
                 fragmentShader, FirstLine(m_lastLog).c_str());
        glDeleteProgram(program);
        return 0;
    }
    // The program keeps the shaders' code; detaching lets the cache delete
    // a shader without waiting for every program that uses it.
    glDetachShader(program, vertexShader);
    glDetachShader(program, fragmentShader);
    m_lastLog.clear();
    return program;
}

void GlShaderCompilerGles::DeleteShader(uint32_t shader) {
    if (shader)
        glDeleteShader(shader);
}

void GlShaderCompilerGles::DeleteProgram(uint32_t program) {
    if (program)
        glDeleteProgram(program);
}

void GlProgramBindUniforms(uint32_t program, uint32_t samplerCount) {
    glUseProgram(program);
    char name[16];
    for (uint32_t i = 0; i < samplerCount && i < GL_PROGRAM_SAMPLER_UNITS; ++i) {
        snprintf(name, sizeof(name), "s_tex%u", i);
        GLint location = glGetUniformLocation(program, name);
        if (location >= 0)
            glUniform1i(location, GLint(i));
    }
    GLint depth = glGetUniformLocation(program, "s_fragmentDepth");
    if (depth >= 0)
        glUniform1i(depth, GLint(GL_PROGRAM_DEPTH_UNIT));
    GLuint block = glGetUniformBlockIndex(program, "GlFragmentRenderState");
    if (block != GL_INVALID_INDEX)
        glUniformBlockBinding(program, block, 0);
}

}  // namespace IGles3
