// Precompiled material shader blocks ("DX9S") from the file servers: the
// pass reader must stay inside the block, and every pass it accepts is
// applied through the cache (translation of its pixel and vertex shaders)
// with a stand-in compiler; a refused block leaves no reference behind.
#include "Engine/Gr/Gles3/GlShaderBinary.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

class NullCompiler : public IGles3::GlShaderCompiler {
public:
    uint32_t CompileShaderText(uint32_t, const std::string& text) override {
        return text.empty() ? 0 : ++m_next;
    }
    uint32_t LinkProgram(uint32_t, uint32_t) override { return ++m_next; }
    void DeleteShader(uint32_t) override {}
    void DeleteProgram(uint32_t) override {}

private:
    uint32_t m_next = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace IGles3;
    if (size < 4)
        return 0;
    // The first word picks the quality, the forced anisotropy and the remap table.
    uint32_t control;
    memcpy(&control, data, 4);
    data += 4;
    size -= 4;
    const uint32_t remap[4] = {3, 1, 2, 0};
    GlBinaryParams params;
    params.quality = control & 3;
    params.anisotropyLevel = BinaryAnisotropyLevel(control & 4, control >> 3 & 0xF);
    params.remapCount = control >> 7 & 7;
    params.remap = remap;
    params.programFlags = control >> 10;
    if (params.remapCount > 4)
        params.remapCount = 4;
    NullCompiler gl;
    GlShaderCache cache(&gl, [](const char*, uint32_t count) { return count; });
    std::vector<GlBinaryPass> passes;
    if (!BinaryLoadPasses(data, size, 1, params, &cache, &passes)) {
        for (uint32_t id = 0; id < 64; ++id)
            if (cache.RefCount(id))
                __builtin_trap();
        return 0;
    }
    for (const GlBinaryPass& pass : passes) {
        const ConstMap* map;
        cache.GetPixelShader(pass.pixelShader, 0x5, 0x3, &map);
        cache.GetVertexShader(pass.vertexShader, 0, 0x10F, uint32_t(pass.texGen.size()), pass.texGen.data(),
                              20, &map);
        if (pass.samplerStates.empty() || pass.samplerStates[0] != pass.textureSlots.size())
            __builtin_trap();
        cache.ReleaseShaderData(pass.pixelShader);
        if (pass.vertexShader != SHADER_INVALID_ID)
            cache.ReleaseShaderData(pass.vertexShader);
    }
    return 0;
}
