// The shader registry as the draw code's shader hooks. See GlShaderDdi.h.
#include <algorithm>

#include "Engine/Gr/Gles3/GlDev.h"
#include "Engine/Gr/Gles3/GlDrawShader.h"
#include "Engine/Gr/Gles3/GlShaderDdi.h"
#include "Engine/Gr/Gles3/GlState.h"

namespace IGles3 {

namespace {

// Lets the registry resolve the pass, then copies the result into the draw code's fixed-size form.
// info is cleared and written only once GetPass succeeds, so a failed lookup leaves the caller's
// old contents there.
bool HookGetPass(GlContext* context, uint32_t shaderId, uint32_t pass, GlDrawPass* info, bool* isLast) {
    GlShaderRegistry* registry = GlShaderGetRegistry(context);
    GlStateSink sink(context);
    GlPassContext passContext;
    passContext.states = &sink;
    passContext.fogOn = context->fogOn;
    passContext.fogColor = context->fogColor;
    GlPassInfo out;
    if (!registry->GetPass(shaderId, pass, &passContext, &out, isLast))
        return false;
    *info = GlDrawPass{};
    if (out.pixelMap) {
        for (const ConstPair& p : *out.pixelMap) {
            // Pairs past the limit are dropped, which keeps the writes inside the array.
            if (info->pixelConstCount == GL_PASS_MAX_PIXEL_CONSTS)
                break;
            info->pixelConsts[info->pixelConstCount][0] = p.id;
            info->pixelConsts[info->pixelConstCount][1] = p.regWord;
            ++info->pixelConstCount;
        }
    }
    info->samplerCount = std::min(out.stageCount, SHADER_MAX_STAGES);
    for (uint32_t s = 0; s < info->samplerCount; ++s)
        info->stageLayer[s] = out.textures ? int32_t(out.textures[s]) : -1;
    info->texCoordCount = std::min(out.texCoordCount, 8u);
    for (uint32_t s = 0; s < info->texCoordCount; ++s) {
        info->texCoordSources[s] = out.texCoords[s];
        // One source serves the whole pass: transforms win over samplerMap, and with neither, each
        // value is 0xFFFFFFFF.
        info->stageValues[s] = out.transforms   ? out.transforms[s]
                               : out.samplerMap ? out.samplerMap[s]
                                                : 0xFFFFFFFFu;
    }
    info->passFlags = out.passFlags;
    // Has to follow GetPass. With a fragment shader the stage words do not decide the alpha, so
    // opaqueAlpha keeps its cleared value.
    if (!passContext.fragmentShader && passContext.tss.words)
        info->opaqueAlpha = TssOpaqueAlpha(passContext.tss.colorFlag, passContext.tss.wordCount, passContext.tss.words);
    return true;
}

// Gathers the draw's inputs and the device state into one stage description, then has the registry
// bind it with the caller's table.
bool HookBindVertexStage(GlContext* context, uint32_t shaderId, uint32_t drawFlags, uint32_t pass,
                         uint32_t vertexFormat, uint32_t dirLights, uint32_t omniLights,
                         const GlMaterialConstant* constants, uint32_t constantCount,
                         uint32_t table[GL_BUILTIN_CONSTS]) {
    GlVertexStage stage;
    stage.drawFlags = drawFlags;
    stage.pass = pass;
    stage.vertexFormat = vertexFormat;
    stage.dirLights = dirLights;
    stage.ptLights = omniLights;
    stage.consts = constants;
    stage.constCount = constantCount;
    // Height haze when the device has it, else distance haze (its fog).
    stage.fogOn = context->fogOn || context->hazeOn;
    stage.fogMode = context->hazeOn ? VS_HAZE_HEIGHT : VS_HAZE_DISTANCE;
    stage.boneCount = context->boneGroupLimit;
    // A stage shader's fragment shader carries only the tests the draw has
    // on, and takes one-colour textures from the fragment block.
    const GlFragmentRenderState& block = context->states.block;
    // Solid stages start at bit 8: a mask of 3 gives 0x300, and with alpha test and fog on the
    // variant is 0x305.
    stage.fragmentVariant = context->textures.solidMask << FRAG_VARIANT_SOLID_SHIFT;
    if (block.discardSettings[0] != 0.0f)
        stage.fragmentVariant |= FRAG_VARIANT_ALPHA_TEST;
    if (block.discardSettings[2] != 0.0f)
        stage.fragmentVariant |= FRAG_VARIANT_SCENE_DEPTH;
    // A negative red marks fog as off; black fog, with red 0, still counts as on.
    if (block.fogColor[0] >= 0.0f)
        stage.fragmentVariant |= FRAG_VARIANT_FOG;
    GlShaderRegistry* registry = GlShaderGetRegistry(context);
    if (!registry->BindVertexStage(shaderId, stage, table))
        return false;
    // The factor is a uniform of the vertex stage, so it is sent after the bind and not at all
    // when the bind fails.
    registry->SendTextureFactor(block.textureFactor);
    return true;
}

// Returns 0, GL's name for no program, when the context has no registry or the selection has no
// program.
GLuint HookCurrentProgram(GlContext* context) {
    if (!context->shaders)
        return 0;
    const GlProgramRecord* program = context->shaders->DrawSelected().program;
    return program ? program->program : 0;
}

void HookDestroyAll(GlContext* context) {
    GlShaderDestroyAll(context);
}

// The initialisers are positional, so their order must match the fields of GlShaderHooks. Static
// storage keeps the installed pointer valid.
const GlShaderHooks kHooks = {HookGetPass, HookBindVertexStage, HookCurrentProgram, HookDestroyAll};

}  // namespace

void GlShaderInstallDrawHooks() {
    GlDrawSetShaderHooks(&kHooks);
}

}  // namespace IGles3
