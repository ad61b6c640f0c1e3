// The built-in program of the draw code, used until the shader registry
// installs its hooks: one pass per shader, the material's first texture on
// unit 0, position through grWorldViewProj, colour = texture x vertex colour
// x grModelColor.
#include "Engine/Gr/Gles3/GlDrawShader.h"

#include "Base/Rtl/Log.h"
#include "Engine/Gr/Gles3/GlDev.h"
#include "Engine/Gr/Gles3/GlFvf.h"
#include "Engine/Gr/Gles3/GlShaderGenVertex.h"

#include <cstdio>
#include <map>
#include <string>

namespace IGles3 {
namespace {

// Null until GlDrawSetShaderHooks is called. Only the pointer is kept, so the table passed in must
// outlive its use.
const GlShaderHooks* s_hooks;

// A program of 0 marks a failed build; a location of -1 is GL's answer for a uniform that is not
// active.
struct BuiltinProgram {
    GLuint program = 0;
    GLint worldViewProj = -1;
    GLint modelColor = -1;
};

// Programs by vertex format, per EGL context (names are per context).
std::map<std::pair<GlContext*, uint32_t>, BuiltinProgram> s_programs;
// The program BuiltinBind last bound in each context, kept to skip repeated glUseProgram calls.
// Looking up a new context inserts 0, meaning none bound yet.
std::map<GlContext*, GLuint> s_current;

// Returns the shader name even when compiling fails. The link in Make then fails too, and that is
// where the failure is turned into program 0.
GLuint Compile(GLenum type, const std::string& text) {
    GLuint shader = glCreateShader(type);
    const char* source = text.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        LogWrite(LOG_ERROR, "built-in shader does not compile: %s", log);
    }
    return shader;
}

// Declares only the attributes the vertex format has. Without a vertex colour, grModelColor is
// used alone; without texture coordinates, every vertex samples at (0, 0).
BuiltinProgram Make(uint32_t format) {
    char layout[256];
    const bool diffuse = (format & GR_FVF_DIFFUSE) != 0, uv = (format & GR_FVF_TEXCOORD0) != 0;
    snprintf(layout, sizeof layout,
             "layout(location = 0) in vec3 a_position;\n%s%s",
             diffuse ? ("layout(location = " + std::to_string(FvfGetAttribute(format, GR_FVF_DIFFUSE)) +
                        ") in vec4 a_color;\n").c_str()
                     : "",
             uv ? ("layout(location = " + std::to_string(FvfGetAttribute(format, GR_FVF_TEXCOORD0)) +
                   ") in vec2 a_texcoord0;\n").c_str()
                : "");
    // With the vector on the left, each clip component is the dot product of the position and one
    // grWorldViewProj entry, so the four entries must hold the columns of a row-vector matrix. The
    // zyxw swizzle swaps the first and third colour components.
    const std::string vs = std::string("#version 300 es\n") + layout +
                           "uniform vec4 grWorldViewProj[4];\n"
                           "uniform vec4 grModelColor;\n"
                           "out vec4 v_color;\n"
                           "out vec2 v_uv;\n"
                           "void main() {\n"
                           "  gl_Position = vec4(a_position, 1.0) * mat4(grWorldViewProj[0], grWorldViewProj[1],"
                           " grWorldViewProj[2], grWorldViewProj[3]);\n" +
                           (diffuse ? "  v_color = a_color.zyxw * grModelColor;\n" : "  v_color = grModelColor;\n") +
                           (uv ? "  v_uv = a_texcoord0;\n" : "  v_uv = vec2(0.0);\n") + "}\n";
    const std::string fs = "#version 300 es\n"
                           "precision mediump float;\n"
                           "uniform sampler2D s_tex0;\n"
                           "in vec4 v_color;\n"
                           "in vec2 v_uv;\n"
                           "out vec4 fragColor;\n"
                           "void main() { fragColor = texture(s_tex0, v_uv) * v_color; }\n";
    BuiltinProgram p;
    GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
    p.program = glCreateProgram();
    glAttachShader(p.program, v);
    glAttachShader(p.program, f);
    glLinkProgram(p.program);
    // While attached, the shaders are only flagged for deletion; GL frees them along with the
    // program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint linked = 0;
    glGetProgramiv(p.program, GL_LINK_STATUS, &linked);
    if (!linked) {
        LogWrite(LOG_ERROR, "built-in program does not link");
        glDeleteProgram(p.program);
        p.program = 0;
        return p;
    }
    p.worldViewProj = glGetUniformLocation(p.program, "grWorldViewProj");
    p.modelColor = glGetUniformLocation(p.program, "grModelColor");
    // glUniform1i writes to the program in use, so this must come first. BuiltinBind still sees a
    // different name in s_current and binds again.
    glUseProgram(p.program);
    glUniform1i(glGetUniformLocation(p.program, "s_tex0"), 0);
    GLuint block = glGetUniformBlockIndex(p.program, "GlFragmentRenderState");
    if (block != GL_INVALID_INDEX)
        glUniformBlockBinding(p.program, block, 0);
    return p;
}

// For a pass other than 0 it returns false and leaves both outputs untouched.
bool BuiltinGetPass(GlContext*, uint32_t, uint32_t pass, GlDrawPass* info, bool* isLast) {
    if (pass != 0)
        return false;
    *info = GlDrawPass{};
    info->samplerCount = 1;
    info->stageLayer[0] = 0;
    info->texCoordCount = 1;
    *isLast = true;
    return true;
}

bool BuiltinBind(GlContext* context, uint32_t, uint32_t, uint32_t, uint32_t format, uint32_t, uint32_t,
                 const GlMaterialConstant*, uint32_t, uint32_t table[GL_BUILTIN_CONSTS]) {
    auto key = std::make_pair(context, format);
    // A failed build is cached as well, so a broken format is compiled and logged once, not at
    // every draw.
    auto found = s_programs.find(key);
    if (found == s_programs.end())
        found = s_programs.emplace(key, Make(format)).first;
    const BuiltinProgram& p = found->second;
    if (!p.program)
        return false;
    if (s_current[context] != p.program) {
        glUseProgram(p.program);
        s_current[context] = p.program;
    }
    // Clears entries left by another program, so that absent constants read as GL_NO_LOCATION.
    for (uint32_t i = 0; i < GL_BUILTIN_CONSTS; ++i)
        table[i] = GL_NO_LOCATION;
    // The low 16 bits hold the location and the high bits the vec4 count: location 2 with four
    // vectors gives 0x00040002. Packing -1 would set every bit, hence the test.
    if (p.worldViewProj >= 0)
        table[GR_CONST_WORLD_VIEW_PROJ] = uint32_t(p.worldViewProj) | 4u << 16;
    if (p.modelColor >= 0)
        table[GR_CONST_MODEL_COLOR] = uint32_t(p.modelColor) | 1u << 16;
    return true;
}

GLuint BuiltinCurrent(GlContext* context) {
    return s_current[context];
}

// The context must be current, since glDeleteProgram acts on the current one.
void BuiltinDestroyAll(GlContext* context) {
    for (auto it = s_programs.begin(); it != s_programs.end();) {
        if (it->first.first == context) {
            if (it->second.program)
                glDeleteProgram(it->second.program);
            it = s_programs.erase(it);
        } else {
            ++it;
        }
    }
    // Otherwise a later context at the same address could inherit a stale program name.
    s_current.erase(context);
}

const GlShaderHooks kBuiltin = {BuiltinGetPass, BuiltinBind, BuiltinCurrent, BuiltinDestroyAll};

}  // namespace

// Null brings the built-in table back. Programs already made stay until their table's destroy hook
// runs.
void GlDrawSetShaderHooks(const GlShaderHooks* hooks) {
    s_hooks = hooks;
}

const GlShaderHooks& GlDrawShaderHooks() {
    return s_hooks ? *s_hooks : kBuiltin;
}

}  // namespace IGles3
