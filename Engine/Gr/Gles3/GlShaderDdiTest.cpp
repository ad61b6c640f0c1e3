// The shader registry as the OpenGL ES device reaches it: shader
// preparation and freeing, and the draw code's shader hooks, on a context
// whose state cache is made.
#include "Engine/Gr/Gles3/GlShaderDdi.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Engine/Gr/Gles3/GlDrawShader.h"
#include "Engine/Gr/Gles3/GlShaderTestUtil.h"
#include "Engine/Gr/Gles3/GlState.h"
#include "Engine/Gr/GrDdiCallbacks.h"

namespace {

// Stage entries of a material with one textured pass: modulate texture by
// diffuse, then an opaque final entry (shader 3) or one blended with an
// alpha test (shader 5).
bool OnePassStages(uint32_t shaderId, uint32_t pass, uint32_t counts[], uint32_t entries[][9],
                   uint32_t* flags, uint32_t* layerMask, bool* last) {
    if ((shaderId != 3 && shaderId != 5) || pass != 0 || counts[0] < 2)
        return false;
    const uint32_t none = 0xFFFFFFFFu;
    const uint32_t list[2][9] = {{0x1 | 0x10, 13, 16, 0, 0, 0, none, none, none},
                                 {0, shaderId == 5 ? 1u : 0u, 16, 0, none, none, none, none, none}};
    memcpy(entries, list, sizeof list);
    counts[0] = 2;
    *flags = 0;
    *layerMask = 0;
    *last = true;
    return true;
}

// The registry behind the draw code's hooks, on a context whose state cache
// is made: a pass is set up, its program linked and made current, and the
// built-in table filled; the hooks forget every program on request.
TEST(GlShaderDrawHooks, DrawCodeReachesTheRegistry) {
    IGles3::TestGlContext gl;
    TEST_NEED(gl.Ok(), "an OpenGL ES 3 context on Mesa's surfaceless display");
    // The renderer's table with its material and device entries answering
    // for shader 3 alone.
    GrDdiCallbacks callbacks = *GrDdiGetCallbacks();
    callbacks.materialGetStages = OnePassStages;
    callbacks.materialIsBinary = [](uint32_t) { return false; };
    callbacks.idMarkPresent = [](uint32_t, uint32_t, uint32_t) {};
    callbacks.devQueryMetric = [](uint32_t, uint32_t, uint32_t*) { return false; };
    callbacks.devGetConstants = [](uint32_t, const float(**constants)[4]) {
        *constants = nullptr;
        return 0u;
    };
    IGles3::GlContext context;
    context.callbacks = &callbacks;
    IGles3::ShaderResetDeviceStates(&context);
    EXPECT_EQ(IGles3::GlShaderPrepare(&context, 3), DDI_RESULT_OK);
    EXPECT_EQ(IGles3::GlShaderPrepare(&context, 4), DDI_RESULT_UNSUPPORTED);
    IGles3::GlShaderFree(&context, 4);
    IGles3::GlShaderInstallDrawHooks();
    const IGles3::GlShaderHooks& hooks = IGles3::GlDrawShaderHooks();
    IGles3::GlDrawPass pass;
    bool last = false;
    ASSERT_TRUE(hooks.getPass(&context, 3, 0, &pass, &last));
    EXPECT_TRUE(last);
    EXPECT_EQ(pass.samplerCount, 1u);
    EXPECT_EQ(pass.stageLayer[0], 0);
    EXPECT_EQ(pass.texCoordSources[0], 0u);
    uint32_t table[IGles3::GL_BUILTIN_CONSTS];
    ASSERT_TRUE(hooks.bindVertexStage(&context, 3, 0, 0, 0x1 | 0x8 | 0x100, 0, 0, nullptr, 0, table));
    const GLuint program = hooks.currentProgram(&context);
    ASSERT_NE(program, 0u);
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(GLuint(current), program);
    EXPECT_NE(table[IGles3::GR_CONST_WORLD_VIEW_PROJ], IGles3::GL_NO_LOCATION);
    EXPECT_FALSE(hooks.getPass(&context, 4, 1, &pass, &last));  // no such pass
    // Freeing the shader deletes its program, whose name a later program may
    // get: no uniform value stays cached under it.
    context.draw.uniformCache[program].assign(4, 1.0f);
    IGles3::GlShaderFree(&context, 3);
    EXPECT_TRUE(context.draw.uniformCache.empty());
    hooks.destroyAll(&context);
    EXPECT_EQ(hooks.currentProgram(&context), 0u);
    IGles3::ShaderDestroyDeviceStates(&context);
    IGles3::GlDrawSetShaderHooks(nullptr);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The source of the fragment shader the registry selected for the draw.
std::string SelectedFragmentSource(IGles3::GlContext* context) {
    const GLuint shader = IGles3::GlShaderGetRegistry(context)->DrawSelected().fragmentShader;
    GLint length = 0;
    glGetShaderiv(shader, GL_SHADER_SOURCE_LENGTH, &length);
    if (length <= 0)
        return {};
    std::string text(size_t(length), '\0');
    glGetShaderSource(shader, length, nullptr, text.data());
    return text;
}

// A stage shader's fragment shader is made for what the draw has on when it
// is bound: no alpha, depth or fog test unless the state asks for it, and a
// one-colour texture read from the fragment block instead of sampled.
TEST(GlShaderDrawHooks, TheFragmentShaderCarriesOnlyWhatTheDrawHasOn) {
    IGles3::TestGlContext gl;
    TEST_NEED(gl.Ok(), "an OpenGL ES 3 context on Mesa's surfaceless display");
    GrDdiCallbacks callbacks = *GrDdiGetCallbacks();
    callbacks.materialGetStages = OnePassStages;
    callbacks.materialIsBinary = [](uint32_t) { return false; };
    callbacks.idMarkPresent = [](uint32_t, uint32_t, uint32_t) {};
    callbacks.devQueryMetric = [](uint32_t, uint32_t, uint32_t*) { return false; };
    callbacks.devGetConstants = [](uint32_t, const float(**constants)[4]) {
        *constants = nullptr;
        return 0u;
    };
    IGles3::GlContext context;
    context.callbacks = &callbacks;
    IGles3::ShaderResetDeviceStates(&context);
    IGles3::GlShaderInstallDrawHooks();
    const IGles3::GlShaderHooks& hooks = IGles3::GlDrawShaderHooks();
    struct Case {
        const char* name;
        uint32_t shaderId;
        void (*set)(IGles3::GlContext*);
        std::vector<const char*> present, absent;
    };
    const Case cases[] = {
        {"plain", 3, [](IGles3::GlContext*) {}, {"texture(s_tex0"}, {"discard;", "fogColor.rgb", "solidTexel[0];"}},
        {"alpha test (the pass's blend)", 5, [](IGles3::GlContext*) {},
         {"discard;"},
         {"fogColor.rgb"}},
        {"fog", 3, [](IGles3::GlContext* c) { IGles3::ShaderSetRenderState(c, IGles3::RS_FOGENABLE, 1); },
         {"mix(gr_fragmentRenderState.fogColor.rgb"},
         {"discard;"}},
        {"one-colour texture", 3,
         [](IGles3::GlContext* c) {
             IGles3::ShaderSetRenderState(c, IGles3::RS_FOGENABLE, 0);
             c->textures.solidMask = 1;
         },
         {"vec4 s0 = gr_fragmentRenderState.solidTexel[0];"},
         {"texture(s_tex0", "discard;", "fogColor.rgb"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(&context);
        IGles3::GlDrawPass pass;
        bool last = false;
        ASSERT_TRUE(hooks.getPass(&context, c.shaderId, 0, &pass, &last));
        uint32_t table[IGles3::GL_BUILTIN_CONSTS];
        ASSERT_TRUE(hooks.bindVertexStage(&context, c.shaderId, 0, 0, 0x1 | 0x8 | 0x100, 0, 0, nullptr, 0, table));
        const std::string text = SelectedFragmentSource(&context);
        ASSERT_FALSE(text.empty());
        for (const char* want : c.present)
            EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
        for (const char* unwanted : c.absent)
            EXPECT_EQ(text.find(unwanted), std::string::npos) << unwanted << "\n" << text;
    }
    hooks.destroyAll(&context);
    IGles3::ShaderDestroyDeviceStates(&context);
    IGles3::GlDrawSetShaderHooks(nullptr);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
