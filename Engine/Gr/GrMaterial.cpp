// Collages, shaders and materials with their intern tables; layered and
// pass materials; the material queries and back-end callbacks.
#include "Engine/Gr/GrMaterial.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Hash.h"
#include "Base/Rtl/Prop.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrMaterialFlags.h"
#include "Engine/Gr/GrMaterialLayers.h"
#include "Engine/Gr/GrMaterialObjects.h"
#include "Engine/Gr/GrMaterialPasses.h"
#include "Engine/Gr/GrStageCompile.h"
#include "Engine/Gr/GrTextureData.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {

// Intern tables by hash; equal keys are looked for among equal hashes.
template <class T>
using InternTable = std::unordered_multimap<uint32_t, T*>;

InternTable<CGrCollage>& Collages() {
    static auto* const s_table = new InternTable<CGrCollage>;
    return *s_table;
}
InternTable<CGrShader>& Shaders() {
    static auto* const s_table = new InternTable<CGrShader>;
    return *s_table;
}
InternTable<CGrMaterial>& Materials() {
    static auto* const s_table = new InternTable<CGrMaterial>;
    return *s_table;
}

template <class T>
void InternRemove(InternTable<T>& table, T* object) {
    auto [first, last] = table.equal_range(object->m_hash);
    for (auto it = first; it != last; ++it) {
        if (it->second == object) {
            table.erase(it);
            return;
        }
    }
}

uint32_t HashOf(const void* bytes, size_t count, uint32_t seed = HASH_BYTES_SEED) {
    HashState state;
    state.value = seed;
    HashBytes(&state, bytes, count);
    return state.value;
}

enum : uint32_t {
    SHADER_KIND_LAYERED = 1,
    SHADER_KIND_PASSES = 2,
};

// A material of texture layers compiled into passes on demand.
class CGrLayeredShader final : public CGrShader {
public:
    bool GetStages(uint32_t pass, uint32_t capacity[], GrStage records[], bool* last) override {
        const uint32_t n = uint32_t(m_texOp.size());
        if (!GrStageCheckLoadOp(n, m_texOp.data(), m_texFlags.data(), pass, capacity, records, last))
            return false;
        GrStagePostProcess(capacity[pass], records, m_texArray.data(), m_texTransform.data());
        return true;
    }
    bool Equals(const CGrShader& other) const override {
        if (other.Kind() != Kind() || other.m_flags != m_flags)
            return false;
        const auto& o = static_cast<const CGrLayeredShader&>(other);
        return o.m_texOp == m_texOp && o.m_texFlags == m_texFlags && o.m_texArray == m_texArray &&
               o.m_texTransform == m_texTransform;
    }
    uint32_t Kind() const override { return SHADER_KIND_LAYERED; }

    void ComputeHash() override {
        uint32_t h = HashOf(m_texOp.data(), 4 * m_texOp.size(), m_flags ^ m_renderTargetMask);
        h = HashOf(m_texFlags.data(), 4 * m_texFlags.size(), h);
        h = HashOf(m_texArray.data(), 4 * m_texArray.size(), h);
        m_hash = HashOf(m_texTransform.data(), 4 * m_texTransform.size(), h);
    }

    std::vector<uint32_t> m_texOp;
    std::vector<uint32_t> m_texFlags;
    std::vector<int32_t> m_texArray;
    std::vector<int32_t> m_texTransform;
};

class CGrPassShader final : public CGrRecordShader {
public:
    bool Equals(const CGrShader& other) const override {
        return other.Kind() == Kind() && RecordsEqual(static_cast<const CGrRecordShader&>(other));
    }
    uint32_t Kind() const override { return SHADER_KIND_PASSES; }
};

CGrMaterial* CreateLayered(uint32_t count, CGrTexture* const textures[], const uint32_t texOp[],
                           const uint32_t texFlags[], const int32_t texArray[], const int32_t texTransform[],
                           uint32_t flags, uint32_t sortOrder) {
    ASSERTMSG(count <= GR_STAGE_MAX_LAYERS, "layerCount <= 32");
    ASSERTMSG(sortOrder < GR_SORTS, "sortOrder < GR_SORTS");
    auto* shader = new CGrLayeredShader;
    shader->m_texOp.assign(texOp, texOp + count);
    shader->m_texFlags.assign(count, 0);
    shader->m_texArray.assign(count, 0);
    shader->m_texTransform.assign(count, 0);
    for (uint32_t i = 0; i < count; ++i) {
        if (texFlags)
            shader->m_texFlags[i] = texFlags[i];
        if (texArray)
            shader->m_texArray[i] = texArray[i];
        if (texTransform)
            shader->m_texTransform[i] = texTransform[i];
    }
    GrLayeredShaderInfo info;
    const bool valid =
        GrMaterialPrepareLayers(count, shader->m_texOp.data(), shader->m_texFlags.data(),
                                shader->m_texArray.data(), shader->m_texTransform.data(), &info);
    ASSERTMSG(valid, "layer flags are consistent");
    shader->m_flags = info.shaderFlags;
    if (info.translucent && GrStagePassesMixBlends(count, shader->m_texOp.data(), shader->m_texFlags.data(), nullptr))
        shader->m_flags |= GR_SHADER_MIXED_BLEND;
    shader->m_texArrayRange = info.texArrayRange;
    shader->m_texTransformRange = info.texTransformRange;
    shader->m_renderTargetMask = GrMaterialRenderTargetMask(count, textures);
    CGrCollage* collage = GrCollageIntern(count, textures);
    return GrMaterialFinish(collage, shader, flags, sortOrder);
}

CGrTexture* LookupTexture(HGrTexture texture) {
    CGrTexture* object = GrTextureLookup(texture);
    ASSERTMSG(object, "tex");
    return object;
}

HGrMaterial HandleOf(CGrMaterial* material) {
    HGrMaterial handle = GrMaterialMakeHandle(material);
    GrMaterialRelease(material);
    return handle;
}

}  // namespace

// ---------------------------------------------------------------------------
// Collages

CGrCollage::CGrCollage(uint32_t count, CGrTexture* const textures[])
    : CGrIdObject(DDI_ID_COLLAGE), m_textures(textures, textures + count) {
    for (uint32_t i = 0; i < count; ++i) {
        ASSERTMSG(textures[i], "m_texture[layer]");
        GrTextureAddRef(textures[i]);
        if (textures[i]->m_data->GetType() == DDI_TEXTURE_CUBE)
            m_typeMask |= 1u << (i & 31);
    }
    m_hash = HashOf(textures, sizeof(CGrTexture*) * count);
    m_generation = GrTextureGetGeneration() - 1;
    RefreshIds();
}

CGrCollage::~CGrCollage() {
    InternRemove(Collages(), this);
    for (CGrTexture* texture : m_textures)
        GrTextureRelease(texture);
}

void CGrCollage::RefreshIds() {
    if (m_generation == GrTextureGetGeneration())
        return;
    m_generation = GrTextureGetGeneration();
    m_ids.resize(m_textures.size());
    for (size_t i = 0; i < m_textures.size(); ++i)
        m_ids[i] = m_textures[i]->m_data->m_id;
}

CGrCollage* GrCollageIntern(uint32_t count, CGrTexture* const textures[]) {
    const uint32_t hash = HashOf(textures, sizeof(CGrTexture*) * count);
    auto [first, last] = Collages().equal_range(hash);
    for (auto it = first; it != last; ++it) {
        CGrCollage* collage = it->second;
        if (collage->m_textures.size() == count &&
            std::equal(textures, textures + count, collage->m_textures.begin())) {
            GrIdObjectAddRef(collage);
            return collage;
        }
    }
    auto* collage = new CGrCollage(count, textures);
    Collages().emplace(collage->m_hash, collage);
    GrIdObjectAddRef(collage);
    return collage;
}

// ---------------------------------------------------------------------------
// Shaders

CGrShader::~CGrShader() {
    InternRemove(Shaders(), this);
}

uint32_t CGrShader::GetTextureMask(uint32_t) const {
    return 0xFFFFFFFF;
}

CGrShader* GrShaderIntern(CGrShader* shader) {
    shader->ComputeHash();
    auto [first, last] = Shaders().equal_range(shader->m_hash);
    for (auto it = first; it != last; ++it) {
        if (it->second->Equals(*shader)) {
            CGrShader* existing = it->second;
            GrIdObjectAddRef(existing);
            GrIdObjectAddRef(shader);
            GrIdObjectRelease(shader);
            return existing;
        }
    }
    Shaders().emplace(shader->m_hash, shader);
    GrIdObjectAddRef(shader);
    return shader;
}

bool CGrRecordShader::GetStages(uint32_t pass, uint32_t capacity[], GrStage records[], bool* last) {
    if (pass >= PassCount())
        return false;
    uint32_t offset = 0;
    for (uint32_t p = 0; p < pass; ++p)
        offset += m_passCounts[p];
    const uint32_t count = m_passCounts[pass];
    if (capacity[pass] < count)
        return false;
    std::copy(m_records.begin() + offset, m_records.begin() + offset + count, records);
    capacity[pass] = count;
    *last = pass + 1 == PassCount();
    return true;
}

void CGrRecordShader::ComputeHash() {
    const uint32_t h = HashOf(m_passCounts.data(), 4 * m_passCounts.size(), m_flags ^ m_renderTargetMask);
    m_hash = HashOf(m_records.data(), sizeof(GrStage) * m_records.size(), h);
}

bool CGrRecordShader::RecordsEqual(const CGrRecordShader& other) const {
    return other.m_flags == m_flags && other.m_passCounts == m_passCounts &&
           other.m_records.size() == m_records.size() &&
           !memcmp(other.m_records.data(), m_records.data(), sizeof(GrStage) * m_records.size());
}

CGrShader* GrShaderDeref(uint32_t shaderId) {
    return static_cast<CGrShader*>(GrIdDeref(DDI_ID_SHADER, shaderId));
}

uint32_t GrMaterialRenderTargetMask(uint32_t count, CGrTexture* const textures[]) {
    uint32_t mask = 0;
    for (uint32_t i = 0; i < count && i < 32; ++i) {
        if (textures[i] && (textures[i]->m_data->GetFlags() & DDI_TEXTURE_RENDER_TARGET))
            mask |= 1u << i;
    }
    return mask;
}

// ---------------------------------------------------------------------------
// Materials

CGrMaterial::~CGrMaterial() {
    InternRemove(Materials(), this);
    GrIdObjectRelease(m_collage);
    GrIdObjectRelease(m_shader);
}

CGrMaterial* GrMaterialIntern(CGrCollage* collage, CGrShader* shader, uint32_t flags, uint32_t sortOrder) {
    const bool binary = shader->IsBinary();
    const uint32_t hash =
        uint32_t(reinterpret_cast<uintptr_t>(collage) ^ reinterpret_cast<uintptr_t>(shader)) ^ flags;
    auto [first, last] = Materials().equal_range(hash);
    for (auto it = first; it != last; ++it) {
        CGrMaterial* material = it->second;
        if (material->m_collage == collage && material->m_shader == shader && material->m_flags == flags &&
            (binary || material->m_sortOrder == sortOrder)) {
            GrMaterialAddRef(material);
            GrIdObjectRelease(collage);
            GrIdObjectRelease(shader);
            return material;
        }
    }
    auto* material = new CGrMaterial;
    material->m_collage = collage;
    material->m_shader = shader;
    material->m_flags = flags;
    material->m_sortOrder = sortOrder;
    material->m_resolved = !binary;
    material->m_hash = hash;
    Materials().emplace(hash, material);
    GrMaterialAddRef(material);
    return material;
}

void GrMaterialReplaceShader(CGrMaterial* material, CGrShader* shader) {
    InternRemove(Materials(), material);
    GrIdObjectRelease(material->m_shader);
    material->m_shader = shader;
    material->m_hash =
        uint32_t(reinterpret_cast<uintptr_t>(material->m_collage) ^ reinterpret_cast<uintptr_t>(shader)) ^
        material->m_flags;
    Materials().emplace(material->m_hash, material);
}

CGrMaterial* GrMaterialFinish(CGrCollage* collage, CGrShader* shader, uint32_t flags, uint32_t sortOrder) {
    const bool translucent = (shader->m_flags & GR_SHADER_TRANSLUCENT) != 0;
    const uint32_t group = GrMaterialChooseSortGroup(sortOrder, flags, translucent);
    shader->m_flags |= GrMaterialShaderFlags(flags, group, false) & GR_SHADER_FLAGS_FROM_MATERIAL;
    const uint32_t kept = GrMaterialKeptFlags(flags, shader->m_flags, false);
    return GrMaterialIntern(collage, GrShaderIntern(shader), kept, group);
}

HGrMaterial GrMaterialCreate(uint32_t layerCount, const HGrTexture texture[], const uint32_t texOp[],
                             const uint32_t texFlags[], const int32_t texArray[],
                             const int32_t texTransform[], uint32_t flags, uint32_t sortOrder) {
    ASSERTMSG(PropIsInteractive(), "PropIsInteractive()");
    ASSERTMSG(layerCount, "layerCount");
    ASSERTMSG(texture, "texture");
    ASSERTMSG(texOp, "texOp");
    ASSERTMSG(sortOrder < GR_SORTS, "sortOrder < GR_SORTS");
    for (uint32_t layer = 1; layer < layerCount; ++layer)
        ASSERTMSG(texOp[layer] < GR_TEXOP_FIRST_EFFECT, "texOp[layer] < GR_TEXOP_FIRST_EFFECT");
    const uint32_t first = GrMaterialFirstVisibleLayer(layerCount, texOp);
    const uint32_t count = layerCount - first;
    std::vector<CGrTexture*> textures(count);
    for (uint32_t i = 0; i < count; ++i)
        textures[i] = LookupTexture(texture[first + i]);
    CGrMaterial* material =
        CreateLayered(count, textures.data(), texOp + first, texFlags ? texFlags + first : nullptr,
                      texArray ? texArray + first : nullptr, texTransform ? texTransform + first : nullptr,
                      flags, sortOrder);
    return HandleOf(material);
}

CGrMaterial* GrMaterialCreateLayers(uint32_t layerCount, CGrTexture* const textures[], const uint32_t texOp[],
                                    const uint32_t texFlags[], const int32_t texArray[],
                                    const int32_t texTransform[], uint32_t flags, uint32_t sortOrder) {
    return CreateLayered(layerCount, textures, texOp, texFlags, texArray, texTransform, flags, sortOrder);
}

HGrMaterial GrMaterialCreatePasses(uint32_t passCount, const uint32_t bufferOp[], const uint32_t stageCount[],
                                   uint32_t stageTotalCount, const uint32_t stageArgs[],
                                   const HGrTexture texture[], const uint32_t texColorOp[],
                                   const uint32_t texAlphaOp[], const uint32_t texFlags[],
                                   const int32_t texArray[], const int32_t texTransform[], uint32_t flags,
                                   uint32_t sortOrder) {
    ASSERTMSG(PropIsInteractive(), "PropIsInteractive()");
    ASSERTMSG(passCount, "passCount");
    ASSERTMSG(bufferOp, "bufferOp");
    ASSERTMSG(stageCount, "stageCount");
    ASSERTMSG(stageTotalCount, "stageTotalCount");
    ASSERTMSG(texture, "texture");
    ASSERTMSG(texColorOp, "texColorOp");
    ASSERTMSG(texAlphaOp, "texAlphaOp");
    ASSERTMSG(sortOrder < GR_SORTS, "sortOrder < GR_SORTS");
    uint32_t total = 0;
    for (uint32_t p = 0; p < passCount; ++p)
        total += stageCount[p];
    ASSERTMSG(total == stageTotalCount, "stageTotalCount");
    std::vector<CGrTexture*> textures;
    std::vector<int32_t> texLayer(stageTotalCount, -1);
    for (uint32_t s = 0; s < stageTotalCount; ++s) {
        if (!texture[s])
            continue;
        texLayer[s] = int32_t(textures.size());
        textures.push_back(LookupTexture(texture[s]));
    }
    TArray<GrStage> records;
    GrPassShaderInfo info;
    const bool arraysDense =
        GrMaterialBuildPasses(passCount, bufferOp, stageCount, stageArgs, texLayer.data(), texColorOp,
                              texAlphaOp, texFlags, texArray, texTransform, &records, &info);
    ASSERTMSG(arraysDense, "(1u << m_texArrayRange) - 1 == texArrayBits");
    auto* shader = new CGrPassShader;
    shader->m_records.assign(records.begin(), records.end());
    for (uint32_t p = 0; p < passCount; ++p)
        shader->m_passCounts.push_back(stageCount[p] + 1);
    shader->m_flags = info.shaderFlags;
    shader->m_texArrayRange = info.texArrayRange;
    shader->m_texTransformRange = info.texTransformRange;
    shader->m_renderTargetMask = GrMaterialRenderTargetMask(uint32_t(textures.size()), textures.data());
    // The hash covers the flags the material adds, so it is taken when the
    // shader enters its table (GrMaterialFinish).
    CGrCollage* collage = GrCollageIntern(uint32_t(textures.size()), textures.data());
    return HandleOf(GrMaterialFinish(collage, shader, flags, sortOrder));
}

void GrMaterialClose(HGrMaterial material) {
    if (material)
        HandleClose(HandleRecOf(material));
}

CGrMaterial* GrMaterialLookup(HGrMaterial material) {
    return static_cast<CGrMaterial*>(HandleLookup(HandleRecOf(material), GR_KEY_MATERIAL));
}

void GrMaterialAddRef(CGrMaterial* material) {
    ASSERT(material);
    material->m_refCount.fetch_add(1);
}

void GrMaterialRelease(CGrMaterial* material) {
    if (!material)
        return;
    const uint32_t prev = material->m_refCount.fetch_sub(1);
    ASSERT(prev);
    if (prev == 1)
        delete material;
}

HGrMaterial GrMaterialMakeHandle(CGrMaterial* material) {
    return HandleFromRec<HGrMaterial>(HandleCreate(material, "HGrMaterial", GR_KEY_MATERIAL));
}

// ---------------------------------------------------------------------------
// Queries

bool GrMaterialIsReadyObject(CGrMaterial* material) {
    GrMaterialResolve(material);
    if (!material->m_valid)
        return false;
    if (!(material->m_flags & GR_MATERIAL_WAIT_FOR_TEXTURES))
        return true;
    if (!material->m_resolved)
        return false;
    CGrCollage* collage = material->m_collage;
    if (collage->m_allReady)
        return true;
    for (CGrTexture* texture : collage->m_textures) {
        if (!texture->m_data->IsReady())
            return false;
    }
    collage->m_allReady = true;
    return true;
}

bool GrMaterialIsReady(HGrMaterial material) {
    CGrMaterial* object = GrMaterialLookup(material);
    ASSERTMSG(object, "material");
    return GrMaterialIsReadyObject(object);
}

bool GrMaterialIsValid(CGrMaterial* material) {
    GrMaterialResolve(material);
    return material->m_valid;
}

void GrMaterialGetDrawInfo(CGrMaterial* material, uint32_t* shaderId, uint32_t* shaderFlags,
                           uint32_t* collageId, uint32_t* materialFlags, uint32_t* sortGroup) {
    ASSERTMSG(material->m_sortOrder != GR_SORT_DEFAULT, "m_sortOrder != GR_SORT_DEFAULT");
    ASSERTMSG(material->m_shader, "m_shader");
    *shaderId = material->m_shader->m_id;
    *shaderFlags = material->m_shader->m_flags;
    *collageId = material->m_collage->m_id;
    *materialFlags = material->m_flags;
    *sortGroup = material->m_sortOrder;
}

uint32_t GrMaterialGetTexArrayRange(CGrMaterial* material) {
    GrMaterialResolve(material);
    return material->m_shader->m_texArrayRange;
}

uint32_t GrMaterialGetTexTransformRange(CGrMaterial* material) {
    GrMaterialResolve(material);
    return material->m_shader->m_texTransformRange;
}

void GrMaterialMarkTexturesUsed(CGrMaterial* material, uint32_t deviceId, uint32_t usageClass, float depth) {
    GrMaterialResolve(material);
    CGrCollage* collage = material->m_collage;
    collage->RefreshIds();
    GrIdTouch(deviceId, uint32_t(collage->m_ids.size()), collage->m_ids.data(),
              material->m_shader->GetTextureMask(usageClass), depth);
}

uint32_t GrMaterialGetCount() {
    return uint32_t(Materials().size());
}

uint32_t GrMaterialGetShaderCount() {
    return uint32_t(Shaders().size());
}

uint32_t GrMaterialGetCollageCount() {
    return uint32_t(Collages().size());
}

// ---------------------------------------------------------------------------
// Back-end callbacks

uint32_t GrMaterialDdiGetTextures(uint32_t collageId, const uint32_t** textureIds) {
    auto* collage = static_cast<CGrCollage*>(GrIdDeref(DDI_ID_COLLAGE, collageId));
    collage->RefreshIds();
    *textureIds = collage->m_ids.data();
    return uint32_t(collage->m_ids.size());
}

bool GrMaterialDdiGetStages(uint32_t shaderId, uint32_t pass, uint32_t stageCounts[], uint32_t entries[][9],
                            uint32_t* shaderFlags, uint32_t* renderTargetMask, bool* lastPass) {
    CGrShader* shader = GrShaderDeref(shaderId);
    *shaderFlags = shader->m_flags;
    *renderTargetMask = shader->m_renderTargetMask;
    static_assert(sizeof(GrStage) == sizeof(entries[0]));
    auto* records = reinterpret_cast<GrStage*>(entries);
    *lastPass = false;
    if (shader->GetStages(pass, stageCounts, records, lastPass))
        return true;
    // Vertex colour, opaque: what a pass the back-end cannot take draws.
    stageCounts[pass] = 2;
    records[0] = {0x10, GR_TEXOP_LOAD, GR_TEXOP_KEEP, 0, -1, -1, -1, -1, -1};
    records[1] = {0, GR_TEXOP_LOAD, GR_TEXOPS, 0, -1, -1, -1, -1, -1};
    *lastPass = true;
    return false;
}

bool GrMaterialDdiIsBinary(uint32_t shaderId) {
    return GrShaderDeref(shaderId)->IsBinary();
}
