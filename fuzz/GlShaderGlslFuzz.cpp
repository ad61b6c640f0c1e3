// Shader token streams from material data: the translator must read only
// inside the stream and answer either a text or "invalid program".
#include "Engine/Gr/Gles3/GlShaderGlsl.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8)
        return 0;
    // Header: vertex format, then flip and projection masks and the number
    // of named constants (low 2 bits), each named from a fixed list.
    uint32_t format, masks;
    memcpy(&format, data, 4);
    memcpy(&masks, data + 4, 4);
    data += 8;
    size -= 8;
    static const char* const kNames[] = {"grWorldViewProj", "grBones", "matColor", "grLightDirDir0"};
    const uint32_t regs[] = {0x00040000, 0x003C0035, 0x00010004 | (masks & 0xFF00), 0x00010005};
    std::vector<uint32_t> tokens(size / 4);
    if (!tokens.empty())
        memcpy(tokens.data(), data, tokens.size() * 4);
    IGles3::GlslSource src;
    src.tokens = tokens.data();
    src.tokenCount = tokens.size();
    src.constCount = masks & 3;
    src.names = kNames;
    src.regWords = regs;
    src.vertexFormat = format;
    src.flipMask = masks >> 16 & 0xFF;
    src.projMask = masks >> 24;
    IGles3::GlslText out;
    bool ok = IGles3::GlslTranslate(src, &out);
    if (ok == out.text.empty() || ok != out.error.empty())
        __builtin_trap();
    return 0;
}
