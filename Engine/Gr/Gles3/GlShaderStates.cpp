// State defaults of the shader state blocks. See GlShaderStates.h.
#include "Engine/Gr/Gles3/GlShaderStates.h"

namespace IGles3 {

// Maps a state number to the value a block may assume when it leaves that state out, with one
// switch each for render, sampler and texture-stage states. The lookups share no data and call
// nothing. NODEF has all bits set, so a caller has to compare the result with it before using it
// as a value; named states without a case, such as RS_TEXTUREFACTOR, give it too.
uint32_t ShaderGetRenderStateDefault(uint32_t state) {
    switch (state) {
        case RS_FILLMODE:
            return 3;
        case RS_ALPHATESTENABLE:
            return 0;
        case RS_SRCBLEND:
            return 2;
        case RS_DESTBLEND:
            return 1;
        case RS_CULLMODE:
            return 3;
        case RS_ALPHAREF:
            return 0;
        case RS_ALPHAFUNC:
            return 8;
        case RS_ALPHABLENDENABLE:
            return 0;
        case RS_FOGCOLOR:
            return 0;
        case RS_STENCILPASS:
            return 1;
        case RS_STENCILFUNC:
            return 8;
        default:
            return NODEF;
    }
}

uint32_t ShaderGetSamplerStateDefault(uint32_t state) {
    switch (state) {
        case SAMP_ADDRESSU:
        case SAMP_ADDRESSV:
            return 1;
        case SAMP_MAGFILTER:
        case SAMP_MINFILTER:
            return 1;
        case SAMP_MIPFILTER:
        case SAMP_MIPMAPLODBIAS:
            return 0;
        case SAMP_MAXANISOTROPY:
            return 1;
        default:
            return NODEF;
    }
}

uint32_t ShaderGetStageStateDefault(uint32_t stage, uint32_t state) {
    switch (state) {
        case TSS_STATE_COLOROP:
            // Stage 0 differs from the later ones: COLOROP gives 4 there and 1 on stages 1 and up.
            return stage == 0 ? 4 : 1;
        case TSS_STATE_COLORARG1:
            return 2;
        case TSS_STATE_COLORARG2:
            return 1;
        case TSS_STATE_ALPHAOP:
            return stage == 0 ? 2 : 1;
        case TSS_STATE_ALPHAARG1:
            return 2;
        case TSS_STATE_ALPHAARG2:
            return 1;
        case 7:
        case 8:
        case 9:
        case 10:
            return 0;
        case TSS_STATE_TEXCOORDINDEX:
            // The number passes through unchecked, so stage 3 gives 3.
            return stage;
        case TSS_STATE_TEXTURETRANSFORMFLAGS:
            return 0;
        default:
            return NODEF;
    }
}

}  // namespace IGles3
