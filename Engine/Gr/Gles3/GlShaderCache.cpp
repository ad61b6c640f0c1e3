// The OpenGL ES shader cache. See GlShaderCache.h.
#include "Engine/Gr/Gles3/GlShaderCache.h"

#include <algorithm>
#include <cstring>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrMatData.h"
#include "Engine/Gr/Gles3/GlShaderGenTss.h"
#include "Engine/Gr/Gles3/GlShaderGlsl.h"

namespace IGles3 {

namespace {

constexpr uint32_t kMaxBlobConsts = 4096;
constexpr size_t kMaxNameLength = 255;

uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Resolves the self-relative offset stored at field, checking that `need`
// bytes from there lie inside the block; SIZE_MAX when they do not.
size_t Resolve(const uint8_t* data, size_t bytes, size_t field, uint64_t need) {
    if (field + 4 > bytes)
        return SIZE_MAX;
    uint64_t target = uint64_t(field) + ReadU32(data + field);
    if (target > bytes || need > bytes - target)
        return SIZE_MAX;
    return size_t(target);
}

void AppendU32(std::string* s, uint32_t v) {
    s->append(reinterpret_cast<const char*>(&v), 4);
}

}  // namespace

bool ShaderBlobParse(const uint8_t* data, size_t bytes, ShaderBlob* out) {
    if (!data || bytes < 28)
        return false;
    uint64_t total = uint64_t(ReadU32(data + 4)) + 8;
    if (total < 28 || total > bytes)
        return false;
    size_t size = size_t(total);
    uint32_t tokenCount = ReadU32(data + 8);
    uint32_t constCount = ReadU32(data + 16);
    if (tokenCount == 0 || constCount > kMaxBlobConsts)
        return false;
    size_t tokens = Resolve(data, size, 12, uint64_t(tokenCount) * 4);
    size_t regs = Resolve(data, size, 20, uint64_t(constCount) * 4);
    size_t names = Resolve(data, size, 24, uint64_t(constCount) * 4);
    if (tokens == SIZE_MAX || regs == SIZE_MAX || names == SIZE_MAX)
        return false;
    out->tokens.resize(tokenCount);
    for (uint32_t i = 0; i < tokenCount; ++i)
        out->tokens[i] = ReadU32(data + tokens + 4 * size_t(i));
    out->regWords.resize(constCount);
    out->names.resize(constCount);
    for (uint32_t i = 0; i < constCount; ++i) {
        out->regWords[i] = ReadU32(data + regs + 4 * size_t(i));
        size_t name = Resolve(data, size, names + 4 * size_t(i), 1);
        if (name == SIZE_MAX)
            return false;
        const void* end = memchr(data + name, 0, std::min(size - name, kMaxNameLength + 1));
        if (!end)
            return false;
        out->names[i].assign(reinterpret_cast<const char*>(data + name),
                             size_t(static_cast<const uint8_t*>(end) - (data + name)));
    }
    return true;
}

bool ShaderBlobGlslText(const std::vector<uint32_t>& tokens, std::string* text) {
    if (tokens.size() < 4 || (tokens[1] & 0xFFFF) != 0xFFFE || tokens[2] != OMAT_SHADER_GLSL)
        return false;
    const size_t words = (tokens[1] >> 16) & 0x7FFF;
    if (words < 2 || 2 + words > tokens.size())
        return false;
    const auto* bytes = reinterpret_cast<const char*>(&tokens[3]);
    const size_t capacity = (words - 1) * 4;
    const void* end = memchr(bytes, 0, capacity);
    if (!end)
        return false;
    text->assign(bytes, size_t(static_cast<const char*>(end) - bytes));
    return true;
}

bool GlShaderCache::VertexKey::operator<(const VertexKey& o) const {
    if (flags != o.flags)
        return flags < o.flags;
    if (format != o.format)
        return format < o.format;
    if (id != o.id)
        return id < o.id;
    if (texGenCount != o.texGenCount)
        return texGenCount < o.texGenCount;
    return memcmp(texGen, o.texGen, sizeof(uint32_t) * texGenCount) < 0;
}

GlShaderCache::GlShaderCache(GlShaderCompiler* compiler, MaterialConstFn materialConst)
    : m_compiler(compiler), m_materialConst(std::move(materialConst)) {}

GlShaderCache::~GlShaderCache() {
    for (auto& [key, rec] : m_tssTable)
        if (rec.ownsShader)
            m_compiler->DeleteShader(rec.shader);
    for (auto& [key, inst] : m_keyTable)
        if (inst.ownsShader)
            m_compiler->DeleteShader(inst.shader);
    for (auto& data : m_shaderData)
        if (data && data->ownsShader)
            m_compiler->DeleteShader(data->shader);
    if (m_defaultProgram)
        m_compiler->DeleteProgram(m_defaultProgram);
    if (m_defaultVertex)
        m_compiler->DeleteShader(m_defaultVertex);
    if (m_defaultFragment)
        m_compiler->DeleteShader(m_defaultFragment);
}

uint32_t GlShaderCache::AddShaderData(const uint8_t* blob, size_t bytes) {
    auto data = std::make_unique<ShaderData>();
    if (!ShaderBlobParse(blob, bytes, &data->blob)) {
        LogWrite(2, "Shader data is malformed; the default shader stands in");
        return SHADER_INVALID_ID;
    }
    data->isPixelShader = data->blob.tokens[0] >= SHADER_VERSION_PIXEL;
    std::string& key = data->key;
    key.push_back(data->isPixelShader ? 'p' : 'v');
    AppendU32(&key, uint32_t(data->blob.tokens.size()));
    key.append(reinterpret_cast<const char*>(data->blob.tokens.data()), data->blob.tokens.size() * 4);
    AppendU32(&key, uint32_t(data->blob.regWords.size()));
    key.append(reinterpret_cast<const char*>(data->blob.regWords.data()), data->blob.regWords.size() * 4);
    for (const std::string& name : data->blob.names) {
        key += name;
        key.push_back('\0');
    }
    auto found = m_blobTable.find(key);
    if (found != m_blobTable.end()) {
        ++m_shaderData[found->second]->refCount;
        return found->second;
    }
    uint32_t id;
    if (!m_freeIds.empty()) {
        id = m_freeIds.back();
        m_freeIds.pop_back();
    } else {
        id = uint32_t(m_shaderData.size());
        m_shaderData.emplace_back();
    }
    data->id = id;
    data->refCount = 1;
    m_blobTable[key] = id;
    m_shaderData[id] = std::move(data);
    return id;
}

void GlShaderCache::DropInstances(uint32_t id) {
    for (auto it = m_keyTable.begin(); it != m_keyTable.end();) {
        if (it->first.id == id) {
            if (it->second.ownsShader)
                m_compiler->DeleteShader(it->second.shader);
            it = m_keyTable.erase(it);
        } else {
            ++it;
        }
    }
}

void GlShaderCache::ReleaseShaderData(uint32_t id) {
    ASSERTMSG(id < m_shaderData.size() && m_shaderData[id], "ptr");
    ShaderData& data = *m_shaderData[id];
    ASSERTMSG(data.refCount, "prevCount");
    if (--data.refCount)
        return;
    if (!data.isPixelShader)
        DropInstances(id);
    if (data.ownsShader)
        m_compiler->DeleteShader(data.shader);
    m_blobTable.erase(data.key);
    m_shaderData[id].reset();
    m_freeIds.push_back(id);
}

uint32_t GlShaderCache::RefCount(uint32_t id) const {
    return id < m_shaderData.size() && m_shaderData[id] ? m_shaderData[id]->refCount : 0;
}

bool GlShaderCache::IsPixelShader(uint32_t id) const {
    return id < m_shaderData.size() && m_shaderData[id] && m_shaderData[id]->isPixelShader;
}

void GlShaderCache::BuildConstMap(const ShaderData& data, ConstMap* map) {
    map->clear();
    for (size_t i = 0; i < data.blob.names.size(); ++i) {
        const char* name = data.blob.names[i].c_str();
        uint32_t word = data.blob.regWords[i];
        uint32_t id = GrConstFind(name);
        if (id == GR_CONST_BUILTIN_COUNT && m_materialConst)
            id += m_materialConst(name, word >> 16);
        map->push_back({id, word});
    }
    std::stable_sort(map->begin(), map->end(), [](const ConstPair& a, const ConstPair& b) { return a.id < b.id; });
}

uint32_t GlShaderCache::Translate(const std::vector<uint32_t>& tokens, const std::vector<const char*>& names,
                                  const std::vector<uint32_t>& regWords, uint32_t format, uint32_t flip,
                                  uint32_t proj, uint32_t type) {
    std::string glsl;
    if (ShaderBlobGlslText(tokens, &glsl)) {
        // Written for this back-end: compiled as it stands.
        if ((type == GL_SHADER_TYPE_FRAGMENT) != (tokens[0] >= SHADER_VERSION_PIXEL))
            return 0;
        return m_compiler->CompileShaderText(type, glsl);
    }
    GlslSource src;
    src.tokens = tokens.data();
    src.tokenCount = tokens.size();
    src.constCount = uint32_t(names.size());
    src.names = names.data();
    src.regWords = regWords.data();
    src.vertexFormat = format;
    src.flipMask = flip;
    src.projMask = proj;
    GlslText text;
    ++m_translations;
    if (!GlslTranslate(src, &text)) {
        LogWrite(2, "Invalid shader program: %s", text.error.c_str());
        return 0;
    }
    if ((type == GL_SHADER_TYPE_FRAGMENT) != text.isPixelShader)
        return 0;
    return m_compiler->CompileShaderText(type, text.text);
}

uint32_t GlShaderCache::GetPixelShader(uint32_t id, uint32_t flipMask, uint32_t projMask, const ConstMap** map) {
    if (id >= m_shaderData.size() || !m_shaderData[id] || !m_shaderData[id]->isPixelShader) {
        // Ids come from the renderer's material records; a wrong one gets
        // the default shader rather than ending the program.
        LogWrite(2, "Pixel shader %u does not exist", id);
        static const ConstMap kEmpty;
        if (map)
            *map = &kEmpty;
        return GetDefaultFragmentShader();
    }
    ShaderData& data = *m_shaderData[id];
    if (!data.shader) {
        std::vector<const char*> names;
        for (const std::string& n : data.blob.names)
            names.push_back(n.c_str());
        data.shader = Translate(data.blob.tokens, names, data.blob.regWords, 0, flipMask, projMask,
                                GL_SHADER_TYPE_FRAGMENT);
        data.ownsShader = data.shader != 0;
        if (!data.shader)
            data.shader = GetDefaultFragmentShader();
        BuildConstMap(data, &data.map);
    }
    if (map)
        *map = &data.map;
    return data.shader;
}

uint32_t GlShaderCache::GetVertexShader(uint32_t id, uint32_t flags, uint32_t vertexFormat, uint32_t texGenCount,
                                        const uint32_t* texGen, uint32_t boneCount, const ConstMap** map) {
    ASSERTMSG(texGenCount < VS_TEXGEN_MAX, "texGenCount < arrsize(key.texGen)");
    VertexKey key{};
    key.id = id;
    key.format = vertexFormat;
    if (id == SHADER_INVALID_ID) {
        key.flags = flags;
        key.texGenCount = texGenCount;
        for (uint32_t i = 0; i < texGenCount; ++i)
            key.texGen[i] = texGen[i];
    }
    auto found = m_keyTable.find(key);
    if (found != m_keyTable.end()) {
        if (map)
            *map = &found->second.map;
        return found->second.shader;
    }
    VertexInstance inst;
    if (id == SHADER_INVALID_ID) {
        uint32_t f = flags;
        for (;;) {
            m_tokens.clear();
            inst.map.clear();
            if (GenerateVertexShader(&m_tokens, &inst.map, f, vertexFormat, texGenCount, texGen, boneCount)) {
                std::vector<const char*> names;
                std::vector<uint32_t> regs;
                for (const ConstPair& p : inst.map) {
                    names.push_back(GrConstName(p.id));
                    regs.push_back(p.regWord);
                }
                inst.shader = Translate(m_tokens, names, regs, vertexFormat, 0, 0, GL_SHADER_TYPE_VERTEX);
                if (inst.shader)
                    break;
            }
            LogWrite(2, "Failed to create vertex shader, reducing complexity.\n");
            if (f & VS_FLAG_PT_LIGHTS_MASK)
                f -= 1u << VS_FLAG_PT_LIGHTS_SHIFT;
            else if (f & VS_FLAG_DIR_LIGHTS_MASK)
                f -= 1;
            else if ((f & VS_FLAG_HAZE_MASK) >> VS_FLAG_HAZE_SHIFT == VS_HAZE_NONE)
                break;
            else
                f = (f & ~(VS_FLAG_HAZE_MASK | VS_FLAG_DIR_LIGHTS_MASK | VS_FLAG_PT_LIGHTS_MASK)) |
                    VS_HAZE_NONE << VS_FLAG_HAZE_SHIFT;
        }
        inst.ownsShader = inst.shader != 0;
        if (!inst.shader) {
            inst.map.clear();
            inst.shader = GetDefaultVertexShader();
        }
    } else {
        if (id >= m_shaderData.size() || !m_shaderData[id] || m_shaderData[id]->isPixelShader) {
            LogWrite(2, "Vertex shader %u does not exist", id);
            inst.shader = GetDefaultVertexShader();
        } else {
            ShaderData& data = *m_shaderData[id];
            BuildConstMap(data, &inst.map);
            std::vector<const char*> names;
            for (const std::string& n : data.blob.names)
                names.push_back(n.c_str());
            inst.shader = Translate(data.blob.tokens, names, data.blob.regWords, vertexFormat, 0, 0,
                                    GL_SHADER_TYPE_VERTEX);
            inst.ownsShader = inst.shader != 0;
            if (!inst.shader) {
                LogWrite(2, u"Failed to transpile vertex shader %u, using default", id);
                inst.shader = GetDefaultVertexShader();
            }
        }
    }
    auto& stored = m_keyTable[key] = std::move(inst);
    if (map)
        *map = &stored.map;
    return stored.shader;
}

uint32_t GlShaderCache::GetTssFragmentShader(uint32_t flipMask, uint32_t projMask, uint32_t colorFlag,
                                             uint32_t stageFlags, uint32_t wordCount, const uint32_t* words,
                                             uint32_t variant) {
    std::string key;
    for (uint32_t v : {flipMask, projMask, colorFlag, stageFlags, variant, wordCount})
        AppendU32(&key, v);
    key.append(reinterpret_cast<const char*>(words), size_t(wordCount) * 4);
    auto found = m_tssTable.find(key);
    if (found != m_tssTable.end())
        return found->second.shader;
    TssRecord rec;
    std::string text;
    if (GenerateTssFragmentText(flipMask, projMask, colorFlag, stageFlags, wordCount, words, &text, variant))
        rec.shader = m_compiler->CompileShaderText(GL_SHADER_TYPE_FRAGMENT, text);
    rec.ownsShader = rec.shader != 0;
    if (!rec.shader)
        rec.shader = GetDefaultFragmentShader();
    m_tssTable[key] = rec;
    return rec.shader;
}

uint32_t GlShaderCache::GetDefaultFragmentShader() {
    if (!m_defaultFragment) {
        m_defaultFragment = m_compiler->CompileShaderText(GL_SHADER_TYPE_FRAGMENT, GL_DEFAULT_FRAGMENT_SHADER);
        ASSERTMSG(m_defaultFragment, "GL ES 3.0 default fragment shader compilation failed");
    }
    return m_defaultFragment;
}

uint32_t GlShaderCache::GetDefaultVertexShader() {
    if (!m_defaultVertex) {
        m_defaultVertex = m_compiler->CompileShaderText(GL_SHADER_TYPE_VERTEX, GL_DEFAULT_VERTEX_SHADER);
        ASSERTMSG(m_defaultVertex, "GL ES 3.0 default vertex shader compilation failed");
    }
    return m_defaultVertex;
}

uint32_t GlShaderCache::GetDefaultProgram() {
    if (!m_defaultProgram) {
        m_defaultProgram = m_compiler->LinkProgram(GetDefaultVertexShader(), GetDefaultFragmentShader());
        ASSERTMSG(m_defaultProgram, "GL ES 3.0 default program link failed");
    }
    return m_defaultProgram;
}

}  // namespace IGles3
