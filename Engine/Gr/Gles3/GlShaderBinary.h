// Precompiled material shaders: a material whose data carries a "DX9S"
// block of shader techniques. Preparation checks the whole block, picks one
// technique for the quality setting, registers its shaders in the shader
// cache and keeps, per pass, the cull mode, texture slots, sampler map and
// sampler states (with anisotropic filtering forced where the device asks
// for it). The block is downloaded data: any malformation leaves the
// program invalid, so draws skip it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Engine/Gr/Gles3/GlShaderObject.h"

namespace IGles3 {

// One pass of the chosen technique, read from the block.
struct GlBinaryPass {
    uint32_t cullMode = 1;
    uint32_t pixelShader = SHADER_INVALID_ID;   // cache id
    uint32_t vertexShader = SHADER_INVALID_ID;  // cache id, or generated
    uint32_t passFlags = 0;
    uint32_t cullFlags = 0;
    std::vector<uint32_t> renderStates;   // the render-state block
    std::vector<uint32_t> textureSlots;   // per stage
    std::vector<uint32_t> texGen;         // per texGen word
    std::vector<uint32_t> samplerMap;     // per texGen word
    std::vector<uint32_t> samplerStates;  // {N, N record offsets, records}
};

// Everything preparation reads besides the block.
struct GlBinaryParams {
    uint32_t programFlags = 0;
    uint32_t remapCount = 0;
    const uint32_t* remap = nullptr;
    uint32_t quality = 3;          // device metric 9 (1 low, 2 medium, 3 high; 0 none)
    uint32_t anisotropyLevel = 0;  // forced anisotropy, 0 for none
};

// The forced anisotropy level from device metrics 12 and 19 (0: none).
uint32_t BinaryAnisotropyLevel(bool metric12IsOne, uint32_t metric19);

// Reads the technique's passes out of a "DX9S" block (`bytes` from its id
// word), registering each pass's shaders with the cache. False, with no
// reference left in the cache, for a block that does not hold together or
// has no technique for the quality.
bool BinaryLoadPasses(const uint8_t* block, size_t bytes, uint32_t shaderId, const GlBinaryParams& params,
                      GlShaderCache* cache, std::vector<GlBinaryPass>* passes);

class GlShaderBinary : public GlShaderObject {
public:
    GlShaderBinary(uint32_t shaderId, const GlShaderEnv& env, GlShaderCache* cache);
    ~GlShaderBinary() override;

    bool ApplyPass(uint32_t pass, GlPassContext* context, GlPassInfo* out) override;
    uint32_t GetPassCount() const override { return uint32_t(m_passes.size()); }
    void GetPassPixelInfo(uint32_t pass, uint32_t* pixelShaderId, uint32_t* stageCount) const override;
    GlPassVertexInfo GetPassVertexInfo(uint32_t pass) const override;

    const GlBinaryPass& Pass(uint32_t pass) const { return m_passes[pass]; }

private:
    GlShaderCache* m_cache;
    uint32_t m_flipMask = 0;
    std::vector<GlBinaryPass> m_passes;
};

}  // namespace IGles3
