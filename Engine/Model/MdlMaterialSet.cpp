// Model material sets (see MdlMaterialSet.h).
#include "Engine/Model/MdlMaterialSet.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrMatConst.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Model/MdlEffects.h"
#include "Engine/Model/MdlExpandInt.h"
#include "Engine/Model/MdlMtlCreate.h"
#include "Engine/Model/MdlTexture.h"

#include <algorithm>
#include <cstring>

namespace {

// Sets nobody uses, oldest release first.
std::list<ModelMtls*> s_unreferenced;
// Current material time, moved only by ModelMtlsSweep. Release times are stamps of this clock.
int32_t s_clock = 0;
// Number of ready references held. It feeds the creation flags, so a set built while one is held
// may not match a request made after it is dropped.
int32_t s_readyRefs = 0;
uint32_t s_live = 0;

// Takes the set off both lists that can hold it before deleting it, and closes the materials it
// owns. The blit textures are left open because the set only compares them.
void FreeSet(ModelMtls* set) {
    ASSERT(!set->refCount);
    for (HGrMaterial m : set->mtls)
        if (m)
            GrMaterialClose(m);
    if (set->unreferenced)
        s_unreferenced.remove(set);
    if (set->geometry && set->geometry->m_mtls)
        set->geometry->m_mtls->sets.remove(set);
    --s_live;
    delete set;
}

// Appending keeps the list in release order, which lets the sweep look only at the front. The set
// also stays in its geometry's list, where a later acquire can find it.
void Unreference(ModelMtls* set) {
    set->releaseTime = s_clock;
    set->unreferenced = true;
    s_unreferenced.push_back(set);
}

// Appends the material's constants first..end, or those its effect entry
// animates (value index + first constant; out-of-range ones as given).
void AddAnimIndices(ModelMtls* set, uint32_t i, const ModelGeometry* g, const ModelBinaryMtl& mtl,
                    const uint8_t* effect, bool dropOutOfRange) {
    // The material's entries are the half-open range animFirst to animEnd of the shared
    // animIndices array, so each material must append all its entries before the next begins.
    set->animFirst[i] = uint32_t(set->animIndices.size());
    const uint32_t constCount = uint32_t(g->m_consts.size());
    if (effect) {
        const ModelEffectParams params = ModelEffectsGetParams(effect);
        for (uint32_t p = 0; p < params.count; ++p) {
            if (ModelEffectsU32(params.types, p) != MODEL_EFFECT_PARAM_ANIM)
                continue;
            // The sum is 64 bits wide so that a huge value cannot wrap round to a valid index.
            // With two constants and first constant 0, value 1 gives index 1, while value 9 is
            // dropped or stored as 0.
            const uint64_t index = uint64_t(ModelEffectsU32(params.values, p)) + mtl.firstConst;
            if (index < constCount)
                set->animIndices.push_back(uint32_t(index));
            else if (!dropOutOfRange)
                set->animIndices.push_back(0);
        }
    } else {
        // The range is also cut at the geometry's constant count, so no stored index lies past
        // m_consts.
        for (uint32_t c = mtl.firstConst; c < mtl.endConst && c < constCount; ++c)
            set->animIndices.push_back(c);
    }
    set->animEnd[i] = uint32_t(set->animIndices.size());
}

// Fills arrays that ModelMtlsAcquire has already sized, with layered material i at i and binary
// material j at layered + j. The two display-mode keys return before effectTable is set, so
// ModelMtlsGetConstants gives nothing for their sets.
void Build(ModelMtls* set, ModelGeometry* g, uint32_t texAnimCount) {
    const uint32_t layered = uint32_t(g->m_layeredMtls.size());
    const uint32_t key = set->variantKey;
    ModelEffectTable* table = ModelEffectsTableFor(g->m_geometryFlags);
    const HGrTexture* blit = set->blitTexs;
    if (key == MODEL_KEY_COMPLEXITY) {
        // Every slot gets its own duplicate because FreeSet closes each handle in the set.
        for (HGrMaterial& m : set->mtls)
            m = ModelMtlDuplicate(ModelMtlGetBuiltin(MODEL_MTL_FLAT));
        return;
    }
    if (key == MODEL_KEY_MIP) {
        ModelGeometryMtls* mt = ModelGeometryGetMtls(g);
        // The tinted textures belong to the geometry and are loaded once, then shared by later mip
        // sets with other creation flags or blit textures.
        if (mt->mipTexs.empty())
            for (const std::u16string& name : g->m_baseTexNames)
                mt->mipTexs.push_back(ModelTexLoadMipTinted(g->m_name.c_str(), name.c_str()));
        for (uint32_t i = 0; i < layered; ++i)
            set->mtls[i] = ModelMtlCreateLayeredMip(g, i);
        for (uint32_t j = 0; j < g->m_binaryMtls.size(); ++j) {
            set->mtls[layered + j] = ModelMtlCreateBinaryMip(g, j);
            AddAnimIndices(set, layered + j, g, g->m_binaryMtls[j], nullptr, true);
        }
        return;
    }
    set->effectTable = table;
    for (uint32_t i = 0; i < layered; ++i) {
        if (key == MODEL_KEY_TRANSLUCENT)
            set->mtls[i] = ModelMtlCreateLayeredFade(g, i, blit, texAnimCount, set->createFlags, &set->modelFlags);
        else if (key == MODEL_KEY_OVERLAY)
            set->mtls[i] = ModelMtlCreateLayeredOverlay(g, i, blit, set->createFlags);
        else
            set->mtls[i] = ModelMtlCreateLayered(g, i, key, blit, texAnimCount, set->createFlags, &set->modelFlags);
    }
    for (uint32_t j = 0; j < g->m_binaryMtls.size(); ++j) {
        const uint32_t i = layered + j;
        const uint8_t* effect = nullptr;
        set->mtls[i] = ModelMtlCreateBinary(g, j, blit, set->createFlags, key, table, &effect);
        set->effects[i] = effect;
        if (key == MODEL_KEY_OVERLAY) {
            // An empty range at the current end, such as 2 to 2 after two indices: overlay
            // materials animate no constants.
            set->animFirst[i] = set->animEnd[i] = uint32_t(set->animIndices.size());
            continue;
        }
        // Without an effect entry a translucent binary material animates nothing, whereas under an
        // effect key it would list all its own constants.
        if (key == MODEL_KEY_TRANSLUCENT && !effect) {
            set->animFirst[i] = set->animEnd[i] = uint32_t(set->animIndices.size());
            continue;
        }
        AddAnimIndices(set, i, g, g->m_binaryMtls[j], effect, key == MODEL_KEY_TRANSLUCENT);
    }
    if (key == MODEL_KEY_TRANSLUCENT) {
        set->modelFlags |= MODEL_MTLS_FLAG_TRANSLUCENT;
    } else if (key != MODEL_KEY_OVERLAY) {
        // A negative index means the table lacks this key, and the tint flag then stays off.
        const int32_t keyIndex = ModelEffectsFindKey(table, key);
        if (keyIndex >= 0 && (ModelEffectsGetLayered(table, uint32_t(keyIndex)).flags & MODEL_EFFECT_FLAG_TINT))
            set->modelFlags |= MODEL_MTLS_FLAG_TINT;
    }
}

}  // namespace

ModelGeometryMtls::~ModelGeometryMtls() {
    // The geometry is going: its sets go with it (an instance holding one
    // would hold the geometry too, so none should be referenced).
    while (!sets.empty()) {
        // The set is unlinked here and its geometry pointer cleared so that FreeSet does not reach
        // back into the list being destroyed. The count is zeroed for FreeSet's assertion.
        ModelMtls* set = sets.front();
        sets.pop_front();
        set->geometry = nullptr;
        set->refCount = 0;
        FreeSet(set);
    }
    for (HGrTexture t : baseTexs)
        if (t)
            GrTextureClose(t);
    for (HGrTexture t : blitTexs)
        if (t)
            GrTextureClose(t);
    for (HGrTexture t : blitSecondTexs)
        if (t)
            GrTextureClose(t);
    for (HGrTexture t : mipTexs)
        if (t)
            GrTextureClose(t);
}

ModelGeometryMtls* ModelGeometryGetMtls(ModelGeometry* g) {
    if (!g->m_mtls)
        g->m_mtls = std::make_shared<ModelGeometryMtls>();
    return g->m_mtls.get();
}

uint32_t ModelMtlsCreateFlags(uint32_t instanceFlags) {
    // Flag 2 is dropped when instance bit 0x20 is set or a ready reference is held. With neither,
    // instance flags 0x1c0 give 0x1902.
    uint32_t flags = (instanceFlags & 0x20) || s_readyRefs > 0 ? 0 : 2;
    if (instanceFlags & 0x40)
        flags |= 0x1000;
    if (instanceFlags & 0x80)
        flags |= 0x100;
    if (instanceFlags & 0x100)
        flags |= 0x800;
    return flags;
}

// The geometry's list is searched first and a set is built only when key, creation flags and all
// six blit textures have no match. On entry *set must be null or a set of this same geometry on
// which the caller holds a reference.
void ModelMtlsAcquire(ModelGeometry* g, uint32_t key, const HGrTexture blitTexs[MODEL_NUM_TEX_BLITIDS],
                      uint32_t texAnimCount, ModelMtls** set, uint32_t* instanceFlags) {
    ASSERT(blitTexs);
    if (!ModelTexIsInitialized())
        ModelTexInitialize();
    const uint32_t createFlags = ModelMtlsCreateFlags(*instanceFlags);
    ModelGeometryMtls* mt = ModelGeometryGetMtls(g);
    ModelMtls* found = nullptr;
    for (ModelMtls* s : mt->sets)
        if (s->variantKey == key && s->createFlags == createFlags &&
            std::equal(s->blitTexs, s->blitTexs + MODEL_NUM_TEX_BLITIDS, blitTexs)) {
            found = s;
            break;
        }
    if (!found) {
        found = new ModelMtls;
        ++s_live;
        found->geometry = g;
        found->variantKey = key;
        std::copy(blitTexs, blitTexs + MODEL_NUM_TEX_BLITIDS, found->blitTexs);
        found->createFlags = createFlags;
        found->mtlCount = uint32_t(g->m_layeredMtls.size() + g->m_binaryMtls.size());
        found->mtls.assign(found->mtlCount, nullptr);
        found->animFirst.assign(found->mtlCount, 0);
        found->animEnd.assign(found->mtlCount, 0);
        found->effects.assign(found->mtlCount, nullptr);
        Build(found, g, texAnimCount);
        mt->sets.push_back(found);
    } else {
        // A set waiting to be freed must leave the unreferenced list when it is taken again, or
        // the sweep would delete it while in use.
        if (!found->refCount) {
            s_unreferenced.remove(found);
            found->unreferenced = false;
        }
    }
    // The new reference is counted before the old one is released, so acquiring the set already
    // held never drops its count to zero.
    ++found->refCount;
    // The old set's flags are removed before the new ones are added, so a flag that both sets have
    // survives the switch.
    if (*set) {
        *instanceFlags &= ~(*set)->modelFlags;
        ModelMtlsRelease(g, *set);
    }
    *instanceFlags |= found->modelFlags;
    *set = found;
}

// The set must be in this geometry's list. It moves to the front, where the next search looks
// first, and the last release only queues it for the sweep.
void ModelMtlsRelease(ModelGeometry* g, ModelMtls* set) {
    ASSERT(set->refCount);
    ModelGeometryMtls* mt = ModelGeometryGetMtls(g);
    auto it = std::find(mt->sets.begin(), mt->sets.end(), set);
    ASSERT(it != mt->sets.end());
    --set->refCount;
    mt->sets.erase(it);
    mt->sets.push_front(set);
    if (!set->refCount)
        Unreference(set);
}

void ModelMtlsSweep(int32_t elapsed) {
    // The 64-bit sum lets a result outside the clock's range be detected before it is stored.
    const int64_t clock = int64_t(s_clock) + elapsed;
    if (clock < 0 || clock > INT32_MAX) {
        // The clock wrapped: every age is unknown, so every unused set goes.
        s_clock = 0;
        ModelMtlsFreeUnused();
        return;
    }
    s_clock = int32_t(clock);
    // The front set is the oldest release, so the loop ends at the first one still too young. A
    // set released at 200000 goes once the clock reaches 1200000.
    while (!s_unreferenced.empty() &&
           int64_t(s_clock) - s_unreferenced.front()->releaseTime >= MODEL_MTLS_KEEP_UNITS)
        FreeSet(s_unreferenced.front());
}

void ModelMtlsFreeUnused() {
    while (!s_unreferenced.empty())
        FreeSet(s_unreferenced.front());
}

uint32_t ModelMtlsLiveCount() {
    return s_live;
}

uint32_t ModelMtlsUnreferencedCount() {
    return uint32_t(s_unreferenced.size());
}

// Calls with true and false must be paired, as the count is changed without a check.
void ModelAddMtlReadyRef(bool add) {
    s_readyRefs += add ? 1 : -1;
}

int32_t ModelGetMtlReadyRefs() {
    return s_readyRefs;
}

bool ModelMtlsAreReady(const ModelMtls* set, uint32_t count, const uint32_t mtlIndex[]) {
    if (s_readyRefs > 0)
        return true;
    // Indices past the set's materials are skipped and do not hold readiness back. A count of 0
    // gives true.
    for (uint32_t i = 0; i < count; ++i)
        if (mtlIndex[i] < set->mtlCount && !GrMaterialIsReady(set->mtls[mtlIndex[i]]))
            return false;
    return true;
}

bool ModelVariantInsert(uint8_t ids[4], uint8_t id) {
    uint32_t p = 0;
    // The scan stops at the first byte not larger than the id, which is its place in descending
    // order. Id 0 is never inserted: it meets an empty byte equal to itself or runs off a full
    // array.
    while (p < 4 && ids[p] > id)
        ++p;
    if (p == 4 || ids[p] == id)
        return false;
    // Later bytes move up one place and the last falls out. Inserting 5 into 7, 3, 0, 0 gives 7,
    // 5, 3, 0, and inserting 10 into 9, 8, 7, 6 loses the 6.
    memmove(ids + p + 1, ids + p, 3 - p);
    ids[p] = id;
    return true;
}

bool ModelVariantRemove(uint8_t ids[4], uint8_t id) {
    uint32_t p = 0;
    while (p < 4 && ids[p] > id)
        ++p;
    // Id 0 is refused because it would match an empty byte and report a change where there is
    // none.
    if (p == 4 || ids[p] != id || !id)
        return false;
    // The gap is closed from above and the last byte emptied, so zeros stay at the end: removing 3
    // from 7, 5, 3, 0 leaves 7, 5, 0, 0.
    memmove(ids + p, ids + p + 1, 3 - p);
    ids[3] = 0;
    return true;
}

// The largest id is the lowest byte, so 7, 3, 0, 0 gives 0x0307. As the ids are kept sorted, the
// same ids give the same key whatever order they were inserted in.
uint32_t ModelVariantKey(const uint8_t ids[4]) {
    return uint32_t(ids[0]) | uint32_t(ids[1]) << 8 | uint32_t(ids[2]) << 16 | uint32_t(ids[3]) << 24;
}

uint32_t ModelComplexityColor(const ModelGeometry* g) {
    const uint64_t total = uint64_t(g->m_geoCount) + g->m_cloudCount + g->m_clothCount + g->m_lightningSystemCount +
                           g->m_streakCount;
    // Counts above 15 share the last colour, which also keeps the channel arithmetic within 0 to
    // 255.
    const uint32_t n = uint32_t(std::min<uint64_t>(total, 15));
    uint32_t r, gr, b;
    // Each part is a step of 51 along white, green, yellow, red. Three parts give 0xff66ff66,
    // eight 0xff99ff00 and twelve 0xffff9900.
    if (n <= 5) {
        r = 255 - n * 51;
        gr = 255;
        b = 255 - n * 51;
    } else if (n <= 10) {
        r = (n - 5) * 51;
        gr = 255;
        b = 0;
    } else {
        r = 255;
        gr = 255 - (n - 10) * 51;
        b = 0;
    }
    return 0xff000000u | r << 16 | gr << 8 | b;
}

// The submodel stored in each result is the position in mtlIndex, not the material index, so
// submodels that share a material each get their own entries.
std::vector<ModelMtlConstant> ModelMtlsGetConstants(const ModelMtls* set, uint32_t submodelCount,
                                                    const uint32_t mtlIndex[]) {
    std::vector<ModelMtlConstant> out;
    const ModelEffectTable* table = set->effectTable;
    if (!table || !table->data)
        return out;
    for (uint32_t s = 0; s < submodelCount; ++s) {
        // Submodels with an index past the set, or whose material has no effect entry, contribute
        // nothing.
        if (mtlIndex[s] >= set->mtlCount || !set->effects[mtlIndex[s]])
            continue;
        const ModelEffectParams params = ModelEffectsGetParams(set->effects[mtlIndex[s]]);
        for (uint32_t p = 0; p < params.count; ++p) {
            if (ModelEffectsU32(params.types, p) != MODEL_EFFECT_PARAM_CONSTANT)
                continue;
            const char* name = ModelEffectsConstantName(table, ModelEffectsU32(params.names, p));
            ModelMtlConstant c{s, 0, {}};
            // A parameter whose name or vector cannot be found is left out, and the others of the
            // entry are still returned.
            if (!name || !ModelEffectsVector(table, ModelEffectsU32(params.values, p), c.value))
                continue;
            c.constantId = GrMatConstGetId(name);
            out.push_back(c);
        }
    }
    return out;
}
