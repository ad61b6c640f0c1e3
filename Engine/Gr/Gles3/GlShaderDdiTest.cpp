// The shader registry as the OpenGL ES device reaches it: shader
// preparation and freeing, and the draw code's shader hooks, on a context
// whose state cache is made.
#include "Engine/Gr/Gles3/GlShaderDdi.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstring>

#include "Engine/Gr/Gles3/GlDrawShader.h"
#include "Engine/Gr/Gles3/GlShaderTestUtil.h"
#include "Engine/Gr/Gles3/GlState.h"
#include "Engine/Gr/GrDdiCallbacks.h"

namespace {

// Stage entries of a material with one textured pass: modulate texture by
// diffuse, then an opaque final entry.
bool OnePassStages(uint32_t shaderId, uint32_t pass, uint32_t counts[], uint32_t entries[][9],
                   uint32_t* flags, uint32_t* layerMask, bool* last) {
    if (shaderId != 3 || pass != 0 || counts[0] < 2)
        return false;
    const uint32_t none = 0xFFFFFFFFu;
    const uint32_t list[2][9] = {{0x1 | 0x10, 13, 16, 0, 0, 0, none, none, none},
                                 {0, 0, 16, 0, none, none, none, none, none}};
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
    hooks.destroyAll(&context);
    EXPECT_EQ(hooks.currentProgram(&context), 0u);
    IGles3::ShaderDestroyDeviceStates(&context);
    IGles3::GlDrawSetShaderHooks(nullptr);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
