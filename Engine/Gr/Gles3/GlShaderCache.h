// The OpenGL ES back-end's shader cache: material shader blobs kept once
// under small reference-counted ids, their fragment shaders translated on
// first use, vertex shaders per key (precompiled or generated for the
// fixed-function state, reduced until the device accepts them), the
// texture-stage fragment shaders and the default shaders. Every key costs
// one translation and one compile; anything that cannot be made falls back
// to a default shader. The GL calls go through GlShaderCompiler so the
// cache's rules are testable without a device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Engine/Gr/Gles3/GlShaderGenTss.h"
#include "Engine/Gr/Gles3/GlShaderGenVertex.h"

namespace IGles3 {

constexpr uint32_t GL_SHADER_TYPE_FRAGMENT = 0x8B30;
constexpr uint32_t GL_SHADER_TYPE_VERTEX = 0x8B31;
constexpr uint32_t SHADER_INVALID_ID = 0xFFFFFFFFu;

// The device calls the cache makes. Names are GL object names; 0 is failure.
class GlShaderCompiler {
public:
    virtual ~GlShaderCompiler() = default;
    virtual uint32_t CompileShaderText(uint32_t type, const std::string& text) = 0;
    virtual uint32_t LinkProgram(uint32_t vertexShader, uint32_t fragmentShader) = 0;
    virtual void DeleteShader(uint32_t shader) = 0;
    virtual void DeleteProgram(uint32_t program) = 0;
};

// A shader blob of material data, checked and copied: tokens, register
// words and names all lie inside the block.
struct ShaderBlob {
    std::vector<uint32_t> tokens;
    std::vector<uint32_t> regWords;
    std::vector<std::string> names;
};

// Parses one blob {chunk id, size, tokenCount, tokens offset, constant
// count, registers offset, names offset} with self-relative offsets. False
// for anything that does not fit the block.
bool ShaderBlobParse(const uint8_t* data, size_t bytes, ShaderBlob* out);

// The GLSL ES text a blob's tokens carry in place of shader tokens
// (OMAT_SHADER_GLSL); false when they carry none or it is not terminated.
bool ShaderBlobGlslText(const std::vector<uint32_t>& tokens, std::string* text);

class GlShaderCache {
public:
    // materialConst(name, registerCount) gives a material constant's id in
    // the renderer's registry (the map stores 54 + that id).
    using MaterialConstFn = std::function<uint32_t(const char* name, uint32_t registerCount)>;

    GlShaderCache(GlShaderCompiler* compiler, MaterialConstFn materialConst = nullptr);
    ~GlShaderCache();
    GlShaderCache(const GlShaderCache&) = delete;
    GlShaderCache& operator=(const GlShaderCache&) = delete;

    // The id of the blob (added when new) with one more reference, or
    // SHADER_INVALID_ID for a malformed blob.
    uint32_t AddShaderData(const uint8_t* blob, size_t bytes);
    void ReleaseShaderData(uint32_t id);
    uint32_t RefCount(uint32_t id) const;
    bool IsPixelShader(uint32_t id) const;

    // The fragment shader of a pixel-shader id (the default one when it does
    // not translate or compile); 0 for an id that is no pixel shader.
    uint32_t GetPixelShader(uint32_t id, uint32_t flipMask, uint32_t projMask, const ConstMap** map);
    // id SHADER_INVALID_ID: generated for flags, format and texGen words.
    uint32_t GetVertexShader(uint32_t id, uint32_t flags, uint32_t vertexFormat, uint32_t texGenCount,
                             const uint32_t* texGen, uint32_t boneCount, const ConstMap** map);
    // variant: what the draw needs besides the stages (FRAG_VARIANT_*).
    uint32_t GetTssFragmentShader(uint32_t flipMask, uint32_t projMask, uint32_t colorFlag, uint32_t stageFlags,
                                  uint32_t wordCount, const uint32_t* words, uint32_t variant = FRAG_VARIANT_DYNAMIC);

    uint32_t GetDefaultVertexShader();
    uint32_t GetDefaultFragmentShader();
    uint32_t GetDefaultProgram();

    // Counters for tests and the performance overlay.
    uint32_t TranslationCount() const { return m_translations; }

private:
    struct ShaderData {
        ShaderBlob blob;
        uint32_t id = 0;
        uint32_t refCount = 0;
        bool isPixelShader = false;
        std::string key;
        uint32_t shader = 0;  // pixel shaders, made on first use
        bool ownsShader = false;
        ConstMap map;
    };
    struct VertexKey {
        uint32_t flags, format, id, texGenCount;
        uint32_t texGen[VS_TEXGEN_MAX];
        bool operator<(const VertexKey& o) const;
    };
    struct VertexInstance {
        uint32_t shader = 0;
        bool ownsShader = false;
        ConstMap map;
    };
    struct TssRecord {
        uint32_t shader = 0;
        bool ownsShader = false;
    };

    void BuildConstMap(const ShaderData& data, ConstMap* map);
    uint32_t Translate(const std::vector<uint32_t>& tokens, const std::vector<const char*>& names,
                       const std::vector<uint32_t>& regWords, uint32_t format, uint32_t flip, uint32_t proj,
                       uint32_t type);
    void DropInstances(uint32_t id);

    GlShaderCompiler* m_compiler;
    MaterialConstFn m_materialConst;
    std::vector<uint32_t> m_tokens;  // the generator's buffer, reused
    std::map<VertexKey, VertexInstance> m_keyTable;
    std::map<std::string, TssRecord> m_tssTable;
    std::vector<std::unique_ptr<ShaderData>> m_shaderData;
    std::vector<uint32_t> m_freeIds;
    std::unordered_map<std::string, uint32_t> m_blobTable;
    uint32_t m_defaultFragment = 0;
    uint32_t m_defaultVertex = 0;
    uint32_t m_defaultProgram = 0;
    uint32_t m_translations = 0;
};

}  // namespace IGles3
