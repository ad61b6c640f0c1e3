// Material shader blocks from the file servers: the blob parser must stay
// inside the block, and what it accepts goes through the cache's whole path
// (translation, constant map) with a stand-in compiler.
#include "Engine/Gr/Gles3/GlShaderCache.h"

#include <cstddef>
#include <cstdint>

namespace {

class NullCompiler : public IGles3::GlShaderCompiler {
public:
    uint32_t CompileShaderText(uint32_t, const std::string& text) override { return text.empty() ? 0 : ++m_next; }
    uint32_t LinkProgram(uint32_t, uint32_t) override { return ++m_next; }
    void DeleteShader(uint32_t) override {}
    void DeleteProgram(uint32_t) override {}

private:
    uint32_t m_next = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NullCompiler gl;
    IGles3::GlShaderCache cache(&gl, [](const char*, uint32_t count) { return count; });
    uint32_t id = cache.AddShaderData(data, size);
    if (id == IGles3::SHADER_INVALID_ID)
        return 0;
    const IGles3::ConstMap* map;
    if (cache.IsPixelShader(id))
        cache.GetPixelShader(id, 0x5, 0x3, &map);
    else
        cache.GetVertexShader(id, 0, 0x10F, 0, nullptr, 0, &map);
    if (cache.AddShaderData(data, size) != id)
        __builtin_trap();
    cache.ReleaseShaderData(id);
    cache.ReleaseShaderData(id);
    return 0;
}
