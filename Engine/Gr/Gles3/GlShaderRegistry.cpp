// The shader registry of an OpenGL ES context. See GlShaderRegistry.h.
#include "Engine/Gr/Gles3/GlShaderRegistry.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Base/Rtl/Log.h"
#include "Engine/Gr/Gles3/GlShaderBinary.h"
#include "Engine/Gr/Gles3/GlShaderStage.h"
#include "Engine/Gr/GrDdi.h"
#include "Engine/Gr/GrDdiCallbacks.h"
#include "Engine/Gr/GrId.h"

namespace IGles3 {

namespace {

constexpr uint32_t NONE = 0xFFFFFFFFu;
constexpr uint32_t kCachedLocations = 256;

// Rows of vec4 a built-in constant takes.
uint32_t BuiltinRows(uint32_t id, uint32_t boneCount) {
    switch (id) {
        case GR_CONST_PROJECTION:
        case GR_CONST_VIEW_PROJ:
        case GR_CONST_WORLD_VIEW_PROJ:
            return 4;
        case GR_CONST_VIEW:
        case GR_CONST_WORLD:
        case GR_CONST_WORLD_VIEW:
            return 3;
        case GR_CONST_BONES:
            return 3 * boneCount;
        default:
            return id >= GR_CONST_TEX_TRANS0 && id < GR_CONST_TEX_TRANS0 + 8 ? 3 : 1;
    }
}

bool SameValue(const float a[4], const float b[4]) {
    for (int i = 0; i < 4; ++i)
        if (!(a[i] == b[i]))  // a NaN always differs
            return false;
    return true;
}

}  // namespace

GlShaderEnv GlShaderEnvFromCallbacks(const GrDdiCallbacks* cb, uint32_t deviceId) {
    GlShaderEnv env;
    if (!cb)
        return env;
    env.getStages = [cb](uint32_t id, uint32_t pass, uint32_t counts[], uint32_t entries[][9],
                         uint32_t* flags, uint32_t* mask, bool* last) {
        return cb->materialGetStages(id, pass, counts, entries, flags, mask, last);
    };
    env.getBinary = [cb](uint32_t id, uint32_t* bytes, uint32_t* flags, uint32_t* flip, uint32_t* remapCount,
                         const uint32_t** remap) {
        return cb->materialGetBinary(id, 0x53395844 /* "DX9S" */, bytes, flags, flip, remapCount, remap);
    };
    env.isBinary = [cb](uint32_t id) { return cb->materialIsBinary(id); };
    if (cb->materialGetPixelProgram)
        env.getPixelProgram = [cb](uint32_t id, uint32_t* bytes) { return cb->materialGetPixelProgram(id, bytes); };
    env.queryMetric = [cb, deviceId](uint32_t metric, uint32_t* value) {
        return cb->devQueryMetric(deviceId, metric, value);
    };
    env.markPrepared = [cb, deviceId](uint32_t id) { cb->idMarkPresent(deviceId, DDI_ID_SHADER, id); };
    env.getConstants = [cb, deviceId](const float(**constants)[4]) {
        return cb->devGetConstants(deviceId, constants);
    };
    env.matConstName = [cb](uint32_t id) { return cb->matConstGetName(id); };
    env.matConstRegister = [cb](const char* name, uint32_t registers) {
        return cb->matConstRegister(name, registers);
    };
    return env;
}

// GL calls other than compiling and linking are made only when the registry
// compiles with OpenGL ES itself; tests that hand in a recording compiler
// check the registry's decisions without a context.
GlShaderRegistry::GlShaderRegistry(GlShaderEnv env, GlShaderCompiler* compiler)
    : m_env(std::move(env)), m_compiler(compiler ? compiler : &m_glCompiler) {}

GlShaderRegistry::~GlShaderRegistry() {
    DestroyAll();
}

GlShaderCache* GlShaderRegistry::Cache() {
    if (!m_cache)
        m_cache = std::make_unique<GlShaderCache>(m_compiler, m_env.matConstRegister);
    return m_cache.get();
}

uint32_t GlShaderRegistry::ShaderCount() const {
    return uint32_t(m_order.size());
}

GlShaderObject* GlShaderRegistry::Get(uint32_t shaderId) {
    if (shaderId >= GL_SHADER_ID_LIMIT) {
        LogWrite(LOG_ERROR, "Shader id %u is out of range", shaderId);
        return nullptr;
    }
    if (shaderId >= m_shaders.size())
        m_shaders.resize(size_t(shaderId) + 1);
    if (m_shaders[shaderId])
        return m_shaders[shaderId].get();
    std::unique_ptr<GlShaderObject> shader;
    if (m_env.isBinary && m_env.isBinary(shaderId)) {
        shader = std::make_unique<GlShaderBinary>(shaderId, m_env, Cache());
        if (!shader->IsValid())
            shader.reset();
    }
    if (!shader)
        shader = std::make_unique<GlShaderStage>(shaderId, m_env, Cache());
    m_shaders[shaderId] = std::move(shader);
    m_order.push_back(shaderId);
    return m_shaders[shaderId].get();
}

int32_t GlShaderRegistry::Prepare(uint32_t shaderId) {
    GlShaderObject* shader = Get(shaderId);
    return shader && shader->IsValid() ? DDI_RESULT_OK : DDI_RESULT_UNSUPPORTED;
}

void GlShaderRegistry::Destroy(uint32_t shaderId) {
    GlShaderObject* shader = m_shaders[shaderId].get();
    for (auto& [key, record] : shader->programs) {
        if (!record->isDefault)
            m_compiler->DeleteProgram(record->program);
        if (m_currentProgram == record->program)
            m_currentProgram = 0;
        if (m_selected.program == record.get())
            m_selected.program = nullptr;
    }
    if (m_selected.shader == shader)
        m_selected = Selected{};
    m_shaders[shaderId].reset();
    m_order.erase(std::find(m_order.begin(), m_order.end(), shaderId));
}

void GlShaderRegistry::Free(uint32_t shaderId) {
    if (shaderId < m_shaders.size() && m_shaders[shaderId])
        Destroy(shaderId);
}

void GlShaderRegistry::DestroyAll() {
    while (!m_order.empty())
        Destroy(m_order.front());
    m_shaders.clear();
    m_cache.reset();
    m_selected = Selected{};
    m_currentProgram = 0;
}

GlShaderObject* GlShaderRegistry::GetPass(uint32_t shaderId, uint32_t pass, GlPassContext* context,
                                          GlPassInfo* out, bool* isLast) {
    GlShaderObject* shader = Get(shaderId);
    if (!shader || !shader->IsValid() || pass >= shader->GetPassCount())
        return nullptr;
    *isLast = shader->GetPassCount() == pass + 1;
    context->cache = Cache();
    if (!shader->ApplyPass(pass, context, out))
        return nullptr;
    m_selected.shader = shader;
    m_selected.pass = pass;
    m_selected.tss = context->fragmentShader ? GlTssRequest{} : context->tss;
    m_selected.fragmentShader = context->fragmentShader ? context->fragmentShader
                                : m_selected.tss.words ? 0
                                                       : Cache()->GetDefaultFragmentShader();
    return shader;
}

GlProgramRecord* GlShaderRegistry::GetProgram(GlShaderObject* shader) {
    uint32_t pixelShaderId, samplerCount;
    shader->GetPassPixelInfo(m_selected.pass, &pixelShaderId, &samplerCount);
    const std::pair<uint32_t, uint32_t> key{m_selected.fragmentShader, m_selected.vertexShader};
    auto found = shader->programs.find(key);
    if (found != shader->programs.end())
        return found->second.get();
    auto record = std::make_unique<GlProgramRecord>();
    record->fragmentShader = key.first;
    record->vertexShader = key.second;
    record->program = m_compiler->LinkProgram(key.second, key.first);
    ++m_programLinks;
    if (!record->program) {
        record->program = Cache()->GetDefaultProgram();
        record->isDefault = true;
    }
    if (m_compiler == &m_glCompiler) {
        GlProgramBindUniforms(record->program, samplerCount);
        m_currentProgram = record->program;
        ++m_programSwitches;
    }
    GlProgramRecord* stored = record.get();
    shader->programs[key] = std::move(record);
    return stored;
}

int32_t GlShaderRegistry::Location(GlProgramRecord* record, uint32_t constId) {
    auto found = record->locations.find(constId);
    if (found != record->locations.end())
        return found->second;
    const char* name =
        constId < GR_CONST_BUILTIN_COUNT
            ? GrConstName(constId)
            : (m_env.matConstName ? m_env.matConstName(constId - GR_CONST_BUILTIN_COUNT) : nullptr);
    int32_t location = -1;
    if (name && m_compiler == &m_glCompiler)
        location = glGetUniformLocation(record->program, name);
    record->locations[constId] = location;
    return location;
}

void GlShaderRegistry::SendConstant(GlProgramRecord* record, int32_t location, const float value[4]) {
    if (location < int32_t(kCachedLocations)) {
        float* cached = record->vertexCache[location];
        if (SameValue(cached, value))
            return;
        memcpy(cached, value, sizeof(float) * 4);
    }
    ++m_uniformSends;
    if (m_compiler == &m_glCompiler)
        glUniform4fv(location, 1, value);
}

void GlShaderRegistry::SendTextureFactor(const float factor[4]) {
    GlProgramRecord* record = m_selected.program;
    if (!record)
        return;
    if (record->textureFactorLocation == -2)
        record->textureFactorLocation =
            m_compiler == &m_glCompiler ? glGetUniformLocation(record->program, "grTextureFactor") : -1;
    if (record->textureFactorLocation < 0)
        return;
    // The default program serves many records: its value is not known here.
    if (!record->isDefault && SameValue(record->textureFactor, factor))
        return;
    memcpy(record->textureFactor, factor, sizeof(float) * 4);
    ++m_uniformSends;
    glUniform4fv(record->textureFactorLocation, 1, factor);
}

bool GlShaderRegistry::BindVertexStage(uint32_t shaderId, const GlVertexStage& stage,
                                       uint32_t builtin[GL_BUILTIN_CONSTS]) {
    if (shaderId >= m_shaders.size() || !m_shaders[shaderId] ||
        m_selected.shader != m_shaders[shaderId].get() || (!m_selected.fragmentShader && !m_selected.tss.words)) {
        LogWrite(LOG_ERROR, "Shader %u is bound to a draw without a selected pass", shaderId);
        return false;
    }
    if (const GlTssRequest& tss = m_selected.tss;
        tss.words && (!m_selected.fragmentShader || m_selected.tssVariant != stage.fragmentVariant)) {
        m_selected.fragmentShader = Cache()->GetTssFragmentShader(tss.flipMask, tss.projMask, tss.colorFlag,
                                                                  tss.stageFlags, tss.wordCount, tss.words,
                                                                  stage.fragmentVariant);
        m_selected.tssVariant = stage.fragmentVariant;
    }
    GlShaderObject* shader = m_shaders[shaderId].get();
    const GlPassVertexInfo info = shader->GetPassVertexInfo(stage.pass);
    uint32_t programFlags = info.programFlags + ((stage.drawFlags & 0x800) ? 8 : 0);
    const uint32_t haze = (!stage.fogOn || (stage.drawFlags & 0x100)) ? VS_HAZE_NONE : stage.fogMode;
    const uint32_t key = programFlags * 256 + haze * 64 + (stage.ptLights & 7) * 8 + (stage.dirLights & 7);
    const ConstMap* map = nullptr;
    const uint32_t texCoordCount = std::min(info.texCoordCount, VS_TEXGEN_MAX - 1);
    m_selected.vertexShader = Cache()->GetVertexShader(info.vertexShaderId, key, stage.vertexFormat,
                                                       texCoordCount, info.texCoords, stage.boneCount, &map);
    GlProgramRecord* record = GetProgram(shader);
    m_selected.program = record;
    if (record->program != m_currentProgram) {
        if (m_compiler == &m_glCompiler)
            glUseProgram(record->program);
        m_currentProgram = record->program;
        ++m_programSwitches;
    }
    const float(*deviceConsts)[4] = nullptr;
    const uint32_t deviceCount = m_env.getConstants ? m_env.getConstants(&deviceConsts) : 0;
    std::fill(builtin, builtin + GL_BUILTIN_CONSTS, NONE);
    if (record->isDefault || !map)
        return true;
    for (const ConstPair& pair : *map) {
        if (pair.id < GR_CONST_BUILTIN_COUNT) {
            const int32_t location = Location(record, pair.id);
            if (location >= 0)
                builtin[pair.id] = uint32_t(location) | BuiltinRows(pair.id, stage.boneCount) << 16;
            continue;
        }
        const uint32_t c = pair.id - GR_CONST_BUILTIN_COUNT;
        const float* value = nullptr;
        const GlMaterialConst* end = stage.consts + stage.constCount;
        const GlMaterialConst* it = std::lower_bound(
            stage.consts, end, c, [](const GlMaterialConst& m, uint32_t id) { return m.id < id; });
        if (it != end && it->id == c)
            value = it->value;
        else if (c < deviceCount && deviceConsts)
            value = deviceConsts[c];
        if (!value)
            continue;
        const int32_t location = Location(record, pair.id);
        if (location >= 0)
            SendConstant(record, location, value);
    }
    return true;
}

}  // namespace IGles3
