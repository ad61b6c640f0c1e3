// Shader state blocks on the OpenGL ES device: what reaches GL, what the
// cache keeps back, and the fragment uniform block.
#include "Engine/Gr/Gles3/GlState.h"

#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/Gles3/GlDev.h"
#include "Engine/Gr/Gles3/GlTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace IGles3;

constexpr uint32_t kContext = 12;

class GlStates : public ::testing::Test {
protected:
    void SetUp() override {
        GlFakeReset();
        GlDdiSetHeadless(true);
        ASSERT_EQ(GlStream().Create().Update(GR_PENDING_ALL).Run(kContext), DDI_RESULT_OK);
        m_context = GlDdiGetContext(kContext);
        ASSERT_TRUE(m_context);
    }
    void TearDown() override { GlStream().Destroy().Run(kContext); }

    // The uniform buffer's contents as GL holds them.
    GlFragmentRenderState Uploaded() {
        GlFragmentRenderState block{};
        glBindBuffer(GL_UNIFORM_BUFFER, m_context->states.uniformBuffer);
        const void* mapped = glMapBufferRange(GL_UNIFORM_BUFFER, 0, sizeof block, GL_MAP_READ_BIT);
        if (mapped)
            memcpy(&block, mapped, sizeof block);
        glUnmapBuffer(GL_UNIFORM_BUFFER);
        return block;
    }
    GlContext* m_context = nullptr;
};

uint32_t Bit(uint32_t state) {
    return 1u << (state & 31);
}

TEST_F(GlStates, TheSameBlockTwiceSendsNothingTheSecondTime) {
    const uint32_t block[] = {Bit(RS_ALPHABLENDENABLE), 0, 1};
    ShaderApplyRenderStates(m_context, 3, block);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    glDisable(GL_BLEND);  // behind the cache's back
    ShaderApplyRenderStates(m_context, 3, block);
    EXPECT_FALSE(glIsEnabled(GL_BLEND)) << "the second apply sent the state again";
}

TEST_F(GlStates, OmittedStatesReturnToTheirDefaultsButExternalOnesStay) {
    const uint32_t blend[] = {Bit(RS_ALPHABLENDENABLE) | Bit(RS_CULLMODE), 0, 2, 1};  // cull 22 before blend 27
    ShaderApplyRenderStates(m_context, 4, blend);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLint cull = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &cull);
    EXPECT_EQ(cull, GL_BACK);
    ShaderSetRenderState(m_context, RS_TEXTUREFACTOR, 0xFF336699);
    const uint32_t empty[] = {0, 0};
    ShaderApplyRenderStates(m_context, 2, empty);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    glGetIntegerv(GL_CULL_FACE_MODE, &cull);
    EXPECT_EQ(cull, GL_FRONT);  // default 3: counter-clockwise faces are culled
    EXPECT_EQ(ShaderGetRenderState(m_context, RS_TEXTUREFACTOR), 0xFF336699u);
    // The texture factor is kept for the draw, which sends it to the stage
    // shader's own uniform (not uploaded with the block).
    const GlFragmentRenderState& block = m_context->states.block;
    EXPECT_FLOAT_EQ(block.textureFactor[0], 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(block.textureFactor[2], 0x99 / 255.0f);
    EXPECT_FLOAT_EQ(block.textureFactor[3], 1.0f);
    EXPECT_FALSE(m_context->states.blockDirty);
}

TEST_F(GlStates, AlphaTestAndFogReachTheUniformBlock) {
    // Alpha test on with "greater or equal" and reference 0x80.
    const uint32_t test[] = {Bit(RS_ALPHATESTENABLE) | Bit(RS_ALPHAREF) | Bit(RS_ALPHAFUNC), 0, 1, 0x80, 7};
    ShaderApplyRenderStates(m_context, 5, test);
    GlFragmentRenderState block = Uploaded();
    EXPECT_FLOAT_EQ(block.discardSettings[0], 1.0f);
    EXPECT_FLOAT_EQ(block.discardSettings[1], 128 / 255.0f);
    // "Less or equal" is not implemented: discarding below the reference stays.
    const uint32_t lessEqual[] = {Bit(RS_ALPHATESTENABLE) | Bit(RS_ALPHAREF) | Bit(RS_ALPHAFUNC), 0, 1, 0x40, 4};
    ShaderApplyRenderStates(m_context, 5, lessEqual);
    EXPECT_FLOAT_EQ(Uploaded().discardSettings[1], 64 / 255.0f);
    // "Always" turns discarding off.
    const uint32_t always[] = {Bit(RS_ALPHATESTENABLE) | Bit(RS_ALPHAFUNC), 0, 1, 8};
    ShaderApplyRenderStates(m_context, 4, always);
    block = Uploaded();
    EXPECT_FLOAT_EQ(block.discardSettings[0], 0.0f);
    EXPECT_FLOAT_EQ(block.discardSettings[1], -1.0f);

    // Fog colour while fog is off: the block says off until fog is enabled.
    EXPECT_FLOAT_EQ(block.fogColor[0], -1.0f);
    ShaderSetRenderState(m_context, RS_FOGCOLOR, 0xFF0000FF);
    EXPECT_FLOAT_EQ(Uploaded().fogColor[0], -1.0f);
    ShaderSetRenderState(m_context, RS_FOGENABLE, 1);
    block = Uploaded();
    EXPECT_FLOAT_EQ(block.fogColor[0], 0.0f);
    EXPECT_FLOAT_EQ(block.fogColor[2], 1.0f);
}

TEST_F(GlStates, SamplerBlocksCombineMinificationAndMipFilters) {
    GLint value = 0;
    const GLuint sampler = m_context->states.samplers[1];
    const uint32_t linear[] = {Bit(SAMP_MINFILTER) | Bit(SAMP_MAGFILTER) | Bit(SAMP_ADDRESSU), 3, 2, 2};
    ShaderApplySamplerStates(m_context, 1, 4, linear);
    glGetSamplerParameteriv(sampler, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR);
    glGetSamplerParameteriv(sampler, GL_TEXTURE_MAG_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR);
    glGetSamplerParameteriv(sampler, GL_TEXTURE_WRAP_S, &value);
    EXPECT_EQ(value, GL_CLAMP_TO_EDGE);
    // Naming only the mip filter puts the minification filter back at point.
    const uint32_t mip[] = {Bit(SAMP_MIPFILTER), 2};
    ShaderApplySamplerStates(m_context, 1, 2, mip);
    glGetSamplerParameteriv(sampler, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_NEAREST_MIPMAP_LINEAR);
    glGetSamplerParameteriv(sampler, GL_TEXTURE_WRAP_S, &value);
    EXPECT_EQ(value, GL_REPEAT);
    // The LOD bias goes to the uniform block as a float.
    const float bias = -0.5f;
    uint32_t bits;
    memcpy(&bits, &bias, 4);
    const uint32_t lod[] = {Bit(SAMP_MIPMAPLODBIAS), bits};
    ShaderApplySamplerStates(m_context, 1, 2, lod);
    EXPECT_FLOAT_EQ(Uploaded().samplerBiases[1], -0.5f);
    // Anisotropy is clamped to the device's maximum.
    const uint32_t aniso[] = {Bit(SAMP_MAXANISOTROPY), 1000};
    ShaderApplySamplerStates(m_context, 1, 2, aniso);
    if (m_context->maxAnisotropy > 1.0f) {
        GLfloat level = 0;
        glGetSamplerParameterfv(sampler, 0x84FE, &level);
        EXPECT_FLOAT_EQ(level, m_context->maxAnisotropy);
    }
}

TEST_F(GlStates, TheResetPutsEveryDefaultOnTheDevice) {
    GLint front = 0;
    glGetIntegerv(GL_FRONT_FACE, &front);
    EXPECT_EQ(front, GL_CCW);
    GLint bound = 0;
    glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, 0, &bound);
    EXPECT_EQ(GLuint(bound), m_context->states.uniformBuffer);
    GLint mode = 0;
    glGetSamplerParameteriv(m_context->states.depthSampler, GL_TEXTURE_COMPARE_MODE, &mode);
    EXPECT_EQ(mode, GL_COMPARE_REF_TO_TEXTURE);
    const GlFragmentRenderState block = Uploaded();
    EXPECT_FLOAT_EQ(block.textureFactor[0], 1.0f);
    EXPECT_FLOAT_EQ(block.fogColor[3], -1.0f);
}

// Blocks come from the renderer's own stage compiler: a malformed one is a
// programming error, caught before anything reaches GL.
TEST(GlStatesDeathTest, MalformedBlocksAreProgrammingErrors) {
    GlContext context;
    const uint32_t shortBlock[] = {Bit(RS_SRCBLEND), 0};
    EXPECT_DEATH(ShaderApplyRenderStates(&context, 2, shortBlock), "");
    const uint32_t unknown[] = {Bit(3), 0, 1};
    EXPECT_DEATH(ShaderApplyRenderStates(&context, 3, unknown), "");
}

}  // namespace
