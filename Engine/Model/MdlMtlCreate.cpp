// Construction of model materials (see MdlMtlCreate.h).
#include "Engine/Model/MdlMtlCreate.h"

#include "Base/Os/OsPath.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Path.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrMaterialFile.h"
#include "Engine/Gr/GrMaterialFlags.h"
#include "Engine/Gr/GrMaterialLayers.h"
#include "Engine/Gr/GrMaterialPasses.h"
#include "Engine/Model/MdlEffects.h"
#include "Engine/Model/MdlExpandInt.h"
#include "Engine/Model/MdlFormat.h"
#include "Engine/Model/MdlGlow.h"
#include "Engine/Model/MdlMaterialSet.h"
#include "Engine/Model/MdlTexture.h"

#include <string>
#include <vector>

namespace {

// Adapts the device call to the one-argument form of the table, with null for the device.
bool RendererPrepare(HGrMaterial material) {
    return GrDevPrepareMaterial(nullptr, material);
}
// Without a device the caps read as 0, so CreateByShader takes none of its cap-dependent routes
// and goes on to CreatePasses.
uint32_t RendererCaps() {
    return GrDevIsCreated() ? GrDevGetMetric(nullptr, GR_METRIC_CAPS) : 0;
}

// The entries are matched to the fields of MdlMtlApi by position, so their order must follow that
// struct.
const MdlMtlApi kRendererApi = {
    GrMaterialCreate, GrMaterialCreatePasses, GrMaterialCreateFromFile, GrMaterialCreateFromData,
    GrMaterialCreateProgram, RendererPrepare, RendererCaps,
};
// The creation, prepare and caps calls below go through this pointer. It does not own the table
// and has no locking, so a table set here must stay alive while it is in use.
const MdlMtlApi* s_api = &kRendererApi;

constexpr uint32_t kShadingTranslucentKind = 11;
constexpr uint32_t kOpAdd = 3;

// Gives the caller a new handle to the shared built-in material. The result is null if that
// material cannot be looked up.
HGrMaterial Fallback() {
    return ModelMtlDuplicate(ModelMtlGetBuiltin(MODEL_MTL_FALLBACK));
}

// Texture flags hold every bit of the mask.
bool Has(uint32_t flags, uint32_t mask) {
    // A mask of 0x22 needs both bits: flags of 0x20 give false, where a plain nonzero test would
    // give true.
    return (flags & mask) == mask;
}

uint32_t ColorOpByPref() {
    return ModelGetTexturePref() == 1 ? 14u : 13u;
}

// A construction whose stage lists a renderer call takes.
struct Stages {
    // Parallel lists: bufferOps and stageCounts hold one entry per pass, the others one entry per
    // stage with the passes laid end to end. The stageCounts must add up to the length of the
    // stage lists, which Pass and Stage keep true together.
    std::vector<uint32_t> bufferOps, stageCounts, args, colorOps, alphaOps, texFlags;
    std::vector<HGrTexture> textures;
    std::vector<int32_t> arrays, transforms;

    // Opens a pass with no stages; later Stage calls count towards it until the next Pass.
    void Pass(uint32_t bufferOp) {
        bufferOps.push_back(bufferOp);
        stageCounts.push_back(0);
    }
    void Stage(const MdlMtlLayers& l, uint32_t layer, uint32_t colorOp, uint32_t alphaOp, uint32_t stageArgs,
               uint32_t flags) {
        // Needs an earlier Pass, since back() on an empty list is undefined. The layer argument
        // selects a source layer and not a stage position, so one layer can feed several stages.
        ++stageCounts.back();
        args.push_back(stageArgs);
        colorOps.push_back(colorOp);
        alphaOps.push_back(alphaOp);
        texFlags.push_back(flags);
        textures.push_back(l.textures[layer]);
        arrays.push_back(l.texArrays[layer]);
        transforms.push_back(l.transforms[layer]);
    }
    // Kept only when the device can draw it. Model data can ask for stages
    // the renderer refuses (coordinate arrays with gaps): those are never
    // handed to it.
    HGrMaterial Create(uint32_t materialFlags, uint32_t sort) const {
        // Numbers only the stages that have a texture: textures A, null, B give 0, -1, 1.
        std::vector<int32_t> texLayer;
        int32_t next = 0;
        for (HGrTexture t : textures)
            texLayer.push_back(t ? next++ : -1);
        TArray<GrStage> records;
        GrPassShaderInfo info;
        // Sort and operation numbers are range-checked first, and the short-circuit below keeps
        // out-of-range ones from reaching GrMaterialBuildPasses.
        bool opsValid = sort < GR_SORTS;
        for (size_t i = 0; i < colorOps.size(); ++i)
            opsValid &= colorOps[i] < GR_TEXOPS && alphaOps[i] < GR_TEXOPS;
        for (uint32_t op : bufferOps)
            opsValid &= op < GR_TEXOPS;
        // A trial build: records and info are dropped and only success counts. Null tells the
        // caller to try another construction.
        if (!opsValid || !GrMaterialBuildPasses(uint32_t(bufferOps.size()), bufferOps.data(), stageCounts.data(),
                                                args.data(), texLayer.data(), colorOps.data(), alphaOps.data(),
                                                texFlags.data(), arrays.data(), transforms.data(), &records, &info))
            return nullptr;
        HGrMaterial m = s_api->createPasses(uint32_t(bufferOps.size()), bufferOps.data(), stageCounts.data(),
                                            uint32_t(args.size()), args.data(), textures.data(), colorOps.data(),
                                            alphaOps.data(), texFlags.data(), arrays.data(), transforms.data(),
                                            materialFlags, sort);
        // A material that was created but cannot be prepared is closed here, because the null
        // result leaves the caller no handle to release.
        if (m && !s_api->prepare(m)) {
            GrMaterialClose(m);
            m = nullptr;
        }
        return m;
    }
};

HGrMaterial CreatePasses(const MdlMtlLayers& l, uint32_t flags, uint32_t sort, const ModelLayeredEffect* effect,
                         bool fade) {
    // Each layout below starts from layer 1, so at least two layers are needed. Null sends the
    // caller on to its next way of building the material.
    if (l.count < 2)
        return nullptr;
    const uint32_t c = ColorOpByPref();
    // A tinting effect changes only the stage of the last layer read, and only in the layouts for
    // three or more layers: colour operation 13 with arguments 771 instead of 0 with 3.
    const bool e = effect && (effect->flags & MODEL_EFFECT_FLAG_TINT);
    // Applies to passes after the first: layer operation 3 becomes buffer operation 4, and other
    // operations are used unchanged.
    auto laterBufferOp = [&](uint32_t layer) { return l.ops[layer] == kOpAdd ? 4u : l.ops[layer]; };
    auto alphaOf = [&](uint32_t layer) { return l.ops[layer] == 7 ? 21u : 16u; };
    constexpr uint32_t kMark = 0x80000;
    Stages s;
    // The first pass uses operation 0 only for sort 2 without a fade. Sort 2 with a fade, or any
    // other sort, gives 7.
    s.Pass(sort == 2 && !fade ? 0 : 7);
    if (l.count == 2) {
        s.Stage(l, 1, 14, 14, 1539, l.texFlags[1]);
    } else if (l.count == 3) {
        // Two passes: layer 1 alone, then layer 2 followed by layer 1 again. The lists end up with
        // stageCounts 1, 2 and, without a tint, args 3075, 3, 2.
        s.Stage(l, 1, c, 14, 3075, l.texFlags[1]);
        s.Pass(laterBufferOp(2));
        s.Stage(l, 2, e ? 13 : 0, alphaOf(2), e ? 771 : 3, l.texFlags[2] | kMark);
        s.Stage(l, 1, 16, 14, 2, l.texFlags[1] | kMark);
    } else {
        // Used for four or more layers and reads layers 1 to 3. Each later pass pairs its own
        // layer with layer 1 again, so stageCounts become 1, 2, 2.
        s.Stage(l, 1, c, 14, 3075, l.texFlags[1]);
        s.Pass(laterBufferOp(2));
        s.Stage(l, 2, 0, alphaOf(2), 3, l.texFlags[2] | kMark);
        s.Stage(l, 1, 16, 14, 2, l.texFlags[1] | kMark);
        s.Pass(laterBufferOp(3));
        s.Stage(l, 3, e ? 13 : 0, alphaOf(3), e ? 771 : 3, l.texFlags[3] | kMark);
        s.Stage(l, 1, 16, 14, 2, l.texFlags[1] | kMark);
    }
    return s.Create(flags, sort);
}

HGrMaterial CreateByShader(const MdlMtlLayers& l, uint32_t flags, uint32_t sort, const ModelLayeredEffect* effect,
                           bool fade) {
    const uint32_t caps = s_api->caps();
    const bool opaque = sort == 2 && !fade;
    // With both cap bits set, two layers are drawn by a program. Its result is returned directly,
    // so a null here goes to the caller and not to CreatePasses.
    if ((caps & 0x8000) && (caps & 0x200) && l.count == 2) {
        const HGrMaterialProgram program = ModelGetGlowProgram();
        const uint32_t textureCount = 2, frameBlend = opaque ? 0 : 7;
        return s_api->createProgram(1, &program, nullptr, &textureCount, l.textures, l.texFlags, l.texArrays,
                                    l.transforms, &frameBlend, flags | 0x1800000, sort);
    }
    const bool pref = ModelGetTexturePref() == 1;
    // The two routes that create from data get the flags without the bits in
    // GR_MATERIAL_BINARY_INVALID_FLAGS; the program and pass routes get the full flags.
    const uint32_t binaryFlags = flags & ~GR_MATERIAL_BINARY_INVALID_FLAGS;
    if ((caps & 0x8000) && !(caps & 0x200) && l.count == 2) {
        const std::vector<uint8_t>& data = ModelGlowMaterialData(opaque ? MODEL_GLOW_OPAQUE : MODEL_GLOW_BLENDED, pref);
        return s_api->createFromData(data.size(), data.data(), 2, l.textures, 0, nullptr, binaryFlags);
    }
    // Three layers use ready data only when the last operation is 14 and the texture preference is
    // 1. Otherwise they are built by CreatePasses.
    if ((caps & 0x8000) && !(caps & 0x200) && l.count == 3 && l.ops[2] == 14 && pref) {
        const std::vector<uint8_t>& data = ModelGlowMaterialData(MODEL_GLOW_THREE, true);
        return s_api->createFromData(data.size(), data.data(), 3, l.textures, 0, nullptr, binaryFlags);
    }
    return CreatePasses(l, flags, sort, effect, fade);
}

// Folds one to four layers into one pass for the fade. It returns null when the first operation is
// not 0, 1, 2, 7 or 8, or a later one is not 13 or 14, and the fade code then tries its next
// construction.
HGrMaterial CreateSinglePass(const MdlMtlLayers& l, uint32_t flags, uint32_t shading) {
    if (!l.count || l.count > 4)
        return nullptr;
    const uint32_t first = l.ops[0];
    if (first != 0 && first != 1 && first != 2 && first != 7 && first != 8)
        return nullptr;
    // Gathered over the whole material before any stage is added, because a later layer with 0x22
    // also changes the first stage's colour operation and arguments.
    bool has22 = false;
    for (uint32_t i = 0; i < l.count; ++i) {
        if (i && l.ops[i] != 13 && l.ops[i] != 14)
            return nullptr;
        has22 |= Has(l.texFlags[i], 0x22);
    }
    Stages s;
    s.Pass(7);
    // The arguments combine two choices: first operation 0 without 0x22 gives 513 | 0x20 = 545,
    // and first operation 1 with it gives 1537 | 0x2 = 1539. The flag mask clears 0x22 but keeps
    // 0x4, so 0x26 becomes 0x4.
    s.Stage(l, 0, has22 ? ColorOpByPref() : 0, 13, (has22 ? 1537u : 513u) | (first == 0 ? 0x20u : 0x2u),
            l.texFlags[0] & ~0x4007bu);
    for (uint32_t i = 1; i < l.count; ++i)
        if (!Has(l.texFlags[i], 0x200022))
            s.Stage(l, i, l.ops[i], 16, 1, l.texFlags[i] & ~0x4007bu);
    return s.Create(flags, ModelMtlSortOrder(shading, first));
}

// The material's own layers; false (logged) for a material that names more
// shaders than a material may have or than the geometry holds.
bool OwnLayers(ModelGeometry* g, const ModelLayeredMtl& mtl, const HGrTexture blitTexs[], MdlMtlLayers* l) {
    // The limit is strict so that one more layer, such as the overlay's, still fits within
    // MDLEXP_MAX_MTL_SHADERS. The sum is made in 64 bits because a 32-bit sum could wrap:
    // 0xFFFFFFFF + 1 would become 0 and pass.
    if (mtl.shaderCount >= MDLEXP_MAX_MTL_SHADERS || mtl.firstShader + uint64_t(mtl.shaderCount) > g->m_shaders.size()) {
        const std::u16string printable = MdlPrintableName(g->m_name);
        LogWrite(LOG_ERROR, u"Model: material with %u shaders in '%s'", mtl.shaderCount, printable.c_str());
        return false;
    }
    l->count = mtl.shaderCount;
    for (uint32_t i = 0; i < l->count; ++i) {
        const ModelShader& s = g->m_shaders[mtl.firstShader + i];
        // With no blit textures the entries stay null; the mip construction passes null and fills
        // in its own textures afterwards.
        l->textures[i] = blitTexs ? ModelMtlChooseTexture(g, s.texIndex, s.blitId, blitTexs) : nullptr;
        l->ops[i] = s.texOp;
        l->texFlags[i] = s.texFlags;
        l->texArrays[i] = s.texArray;
        l->transforms[i] = int32_t(s.texTransformIndex);
    }
    return true;
}

// The last step of several constructions: a refused or failed material is replaced by the
// fallback.
HGrMaterial CreatePlain(const MdlMtlLayers& l, uint32_t flags, uint32_t sort) {
    HGrMaterial m = ModelMtlCreate(l.count, l.textures, l.ops, l.texFlags, l.texArrays, l.transforms, flags, sort);
    return m ? m : Fallback();
}

std::u16string DisplayName(const std::u16string& name) {
    return MdlPrintableName(name);
}

// Folds only A to Z; other characters, accented letters included, compare exactly.
char16_t Lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

// The path of full below root, or false when it does not lie below it.
bool RelativeTo(const std::u16string& root, const std::u16string& full, std::u16string* out) {
    // A path equal to the root is refused too, so a successful result is never empty.
    if (root.empty() || full.size() <= root.size())
        return false;
    // Letter case and the kind of slash do not matter: root "d:\art\" matches "D:/Art/Orc.mtl" and
    // leaves "Orc.mtl". The remainder keeps its original case.
    for (size_t i = 0; i < root.size(); ++i) {
        const char16_t a = Lower(root[i]), b = Lower(full[i]);
        if (a != b && !(PathIsSlash(a) && PathIsSlash(b)))
            return false;
    }
    *out = full.substr(root.size());
    return true;
}

}  // namespace

const MdlMtlApi& MdlMtlGetApi() {
    return *s_api;
}

// Null restores the renderer's own table. The pointer is stored without copying the table.
void MdlMtlSetApi(const MdlMtlApi* api) {
    s_api = api ? api : &kRendererApi;
}

// Returns the renderer's table even while another one is set, so a replacement can forward calls
// to it.
const MdlMtlApi& MdlMtlRendererApi() {
    return kRendererApi;
}

// The kind 11 tested here and the 11 returned are different scales: kind 11 gives sort 15, while
// kind 5 with first operation 0 gives sort 11.
uint32_t ModelMtlSortOrder(uint32_t shadingKind, uint32_t firstOp) {
    return shadingKind == kShadingTranslucentKind || firstOp == 1 || firstOp == 2 || firstOp == 7 || firstOp == 8
               ? 15
               : 11;
}

bool ModelMtlLayersDrawable(uint32_t layerCount, const uint32_t ops[], const uint32_t texFlags[],
                            const int32_t texArrays[], const int32_t transforms[], uint32_t sortOrder) {
    // The count must be checked before the loop, since it bounds the fixed arrays below. Zero
    // layers are refused as well.
    if (!layerCount || layerCount > MDLEXP_MAX_MTL_SHADERS + 1 || sortOrder >= GR_SORTS)
        return false;
    uint32_t flags[MDLEXP_MAX_MTL_SHADERS + 1];
    int32_t arrays[MDLEXP_MAX_MTL_SHADERS + 1], xforms[MDLEXP_MAX_MTL_SHADERS + 1];
    for (uint32_t i = 0; i < layerCount; ++i) {
        if (ops[i] >= GR_TEXOP_FIRST_EFFECT)
            return false;
        // Flags, arrays and transforms are optional, and a null list counts as zeros. The
        // operations are required.
        flags[i] = texFlags ? texFlags[i] : 0;
        arrays[i] = texArrays ? texArrays[i] : 0;
        xforms[i] = transforms ? transforms[i] : 0;
    }
    GrLayeredShaderInfo info;
    return GrMaterialPrepareLayers(layerCount, ops, flags, arrays, xforms, &info);
}

// Checks the layers before the renderer sees them and returns null on refusal, so callers that
// need a material must supply the fallback themselves.
HGrMaterial ModelMtlCreate(uint32_t layerCount, const HGrTexture textures[], const uint32_t ops[],
                           const uint32_t texFlags[], const int32_t texArrays[], const int32_t transforms[],
                           uint32_t materialFlags, uint32_t sortOrder) {
    uint32_t flags[MDLEXP_MAX_MTL_SHADERS + 1] = {};
    const uint32_t* useFlags = texFlags;
    // Under preference 1 a layer with 0x22 trades 0x2 for 0x4, so 0x22 becomes 0x24, and one such
    // layer sets 0x2000 for the whole material. The change is made in a local copy, leaving the
    // caller's array alone. A count too large for the copy skips this step and is refused below.
    if (ModelGetTexturePref() == 1 && texFlags && layerCount <= MDLEXP_MAX_MTL_SHADERS + 1) {
        for (uint32_t i = 0; i < layerCount; ++i) {
            flags[i] = texFlags[i];
            if (Has(flags[i], 0x22)) {
                flags[i] = (flags[i] & ~0x2u) | 0x4u;
                materialFlags |= 0x2000;
            }
        }
        useFlags = flags;
    }
    // Tests the rewritten flags, the same ones that are handed to create.
    if (!ModelMtlLayersDrawable(layerCount, ops, useFlags, texArrays, transforms, sortOrder)) {
        LogWrite(LOG_ERROR, u"Model: refused a material of %u layers that cannot be drawn", layerCount);
        return nullptr;
    }
    return s_api->create(layerCount, textures, ops, useFlags, texArrays, transforms, materialFlags, sortOrder);
}

// Makes another handle to the same object and does not copy the material, so a change to the
// object shows through both handles.
HGrMaterial ModelMtlDuplicate(HGrMaterial material) {
    CGrMaterial* object = GrMaterialLookup(material);
    return object ? GrMaterialMakeHandle(object) : nullptr;
}

HGrTexture ModelMtlChooseTexture(ModelGeometry* g, uint32_t texIndex, uint32_t blitId, const HGrTexture blitTexs[]) {
    // Only the low seven bits are an index: 0x85 selects texture 5. An index out of range gives
    // the missing texture even if the blit slot is filled.
    const uint32_t index = texIndex & 0x7f;
    if (index >= g->m_baseTexNames.size())
        return ModelTexGetBuiltin(MODEL_TEX_MISSING);
    // The low five bits are the slot, so 0x22 selects slot 2. A filled slot wins over the base
    // texture, and an empty or out-of-range one falls through to it.
    const uint32_t slot = blitId & 0x1f;
    if (slot < MODEL_NUM_TEX_BLITIDS && blitTexs[slot])
        return blitTexs[slot];
    ModelGeometryMtls* mt = ModelGeometryGetMtls(g);
    // Textures load before materials are built; a base texture that is
    // still absent (a blit slot the instance left empty) draws as missing.
    if (index < mt->baseTexs.size() && mt->baseTexs[index])
        return mt->baseTexs[index];
    return ModelTexGetBuiltin(MODEL_TEX_MISSING);
}

// Builds a material from its own layers plus those of an effect, if a key is given. The caller
// must pass a valid mtlIndex, as it is not checked here. Bits are only added to setModelFlags, so
// one variable can collect them over several materials.
HGrMaterial ModelMtlCreateLayered(ModelGeometry* g, uint32_t mtlIndex, uint32_t effectKey,
                                  const HGrTexture blitTexs[], uint32_t texAnimCount, uint32_t createFlags,
                                  uint32_t* setModelFlags) {
    const ModelLayeredMtl& mtl = g->m_layeredMtls[mtlIndex];
    MdlMtlLayers l;
    if (!OwnLayers(g, mtl, blitTexs, &l))
        return Fallback();
    ModelLayeredEffect effect;
    bool appended = false;
    // Key 0 means no effect. Shading kind 11 and a first operation of 3 ignore the key and are
    // built from their own layers.
    if (effectKey && mtl.shadingKind != kShadingTranslucentKind && !(l.count && l.ops[0] == kOpAdd)) {
        const ModelEffectTable* table = ModelEffectsTableFor(g->m_geometryFlags);
        const int32_t keyIndex = ModelEffectsFindKey(table, effectKey);
        // An unknown key gives the fallback, not the material without its effect.
        if (keyIndex < 0) {
            LogWrite(LOG_PERF, u"no effect found for 0x%x", effectKey);
            return Fallback();
        }
        effect = ModelEffectsGetLayered(table, uint32_t(keyIndex));
        // Effect layers that do not fit are dropped: with MDLEXP_MAX_MTL_SHADERS - 1 own layers,
        // only the first of two is added.
        for (uint32_t i = 0; i < effect.layerCount && l.count < MDLEXP_MAX_MTL_SHADERS; ++i) {
            const uint32_t type = ModelEffectsU32(effect.texTypes, i), index = ModelEffectsU32(effect.texIndices, i);
            l.textures[l.count] = type == MODEL_EFFECT_TEX_COLOR   ? table->colorTextures[index]
                                  : type == MODEL_EFFECT_TEX_TABLE ? table->textures[index]
                                                                   : nullptr;
            l.ops[l.count] = ModelEffectsU32(effect.ops, i);
            l.texFlags[l.count] = ModelEffectsU32(effect.texFlags, i);
            l.texArrays[l.count] = int32_t(ModelEffectsU32(effect.texArrays, i));
            // A projected layer uses index texAnimCount, the one just past 0 to texAnimCount - 1.
            l.transforms[l.count] = (effect.flags & MODEL_EFFECT_FLAG_PROJECTION) ? int32_t(texAnimCount) : 0;
            ++l.count;
        }
        if (effect.flags & MODEL_EFFECT_FLAG_TINT)
            *setModelFlags |= MODEL_MTLS_FLAG_TINT;
        if (effect.flags & MODEL_EFFECT_FLAG_PROJECTION)
            *setModelFlags |= MODEL_MTLS_FLAG_PROJECTION;
        appended = true;
    }
    const uint32_t flags = createFlags | mtl.renderFlags;
    // Appended layers count here, so a material with one own layer and one effect layer can take a
    // two-layer route. A null result falls through to the plain construction.
    if (mtl.pixelShaderId == 1 || mtl.pixelShaderId == 2) {
        if (HGrMaterial m = CreateByShader(l, flags, mtl.shadingKind, appended ? &effect : nullptr, false))
            return m;
    }
    return CreatePlain(l, flags, mtl.shadingKind);
}

// Tries constructions from the most specific to the ordinary one, and a null moves on to the next.
// Only a material whose own layers are refused returns the fallback at once.
HGrMaterial ModelMtlCreateLayeredFade(ModelGeometry* g, uint32_t mtlIndex, const HGrTexture blitTexs[],
                                      uint32_t texAnimCount, uint32_t createFlags, uint32_t* setModelFlags) {
    const ModelLayeredMtl& mtl = g->m_layeredMtls[mtlIndex];
    MdlMtlLayers l;
    if (!OwnLayers(g, mtl, blitTexs, &l))
        return Fallback();
    const uint32_t flags = createFlags | mtl.renderFlags;
    // The fade argument selects pass operation 7 and the blended data, even for a material whose
    // shading kind is 2.
    if (mtl.pixelShaderId == 1 || mtl.pixelShaderId == 2)
        if (HGrMaterial m = CreateByShader(l, flags, 15, nullptr, true))
            return m;
    if (HGrMaterial m = CreateSinglePass(l, flags, mtl.shadingKind))
        return m;
    // CreateSinglePass refuses a later operation of 5, so this pair gets its own pass. The stages
    // are in reverse order: layer 1 comes first and layer 0 is applied to it.
    if (l.count == 2 && l.ops[0] == 0 && l.ops[1] == 5 && Has(l.texFlags[1], 0x22)) {
        Stages s;
        s.Pass(7);
        s.Stage(l, 1, ColorOpByPref(), 0, 3075, l.texFlags[1] & ~0x7bu);
        s.Stage(l, 0, 19, 0, 9, l.texFlags[0] & ~0x7bu);
        if (HGrMaterial m = s.Create(flags, ModelMtlSortOrder(mtl.shadingKind, 0)))
            return m;
    }
    // Starts false for an empty material, which would otherwise pass the loop untested. Any of the
    // flag bits 0x7 rules a layer out.
    bool allAdd = l.count > 0;
    for (uint32_t i = 0; i < l.count; ++i)
        allAdd &= l.ops[i] == kOpAdd && !(l.texFlags[i] & 0x7);
    if (allAdd) {
        MdlMtlLayers a = l;
        for (uint32_t i = 0; i < a.count; ++i) {
            a.ops[i] = 4;
            a.texFlags[i] |= 0x12;
        }
        const uint32_t sort = mtl.shadingKind == kShadingTranslucentKind ? 15 : 11;
        // Calls create directly because ModelMtlCreate could rewrite the 0x2 just added: a layer
        // with 0x20 now holds 0x32, which contains 0x22. The drawable check it would have made is
        // therefore done here.
        if (ModelMtlLayersDrawable(a.count, a.ops, a.texFlags, a.texArrays, a.transforms, sort))
            if (HGrMaterial m = s_api->create(a.count, a.textures, a.ops, a.texFlags, a.texArrays, a.transforms,
                                              flags, sort))
                return m;
    }
    // Passes createFlags without renderFlags, which that function merges itself. With key 0 it
    // applies no effect and leaves setModelFlags unchanged.
    return ModelMtlCreateLayered(g, mtlIndex, 0, blitTexs, texAnimCount, createFlags, setModelFlags);
}

HGrMaterial ModelMtlCreateLayeredOverlay(ModelGeometry* g, uint32_t mtlIndex, const HGrTexture blitTexs[],
                                         uint32_t createFlags) {
    const ModelLayeredMtl& mtl = g->m_layeredMtls[mtlIndex];
    MdlMtlLayers l;
    if (!OwnLayers(g, mtl, blitTexs, &l))
        return Fallback();
    // OwnLayers keeps the count below MDLEXP_MAX_MTL_SHADERS, so the extra layer at index n brings
    // it to that limit at most.
    const uint32_t n = l.count;
    l.textures[n] = ModelTexGetBuiltin(MODEL_TEX_TRANSPARENT);
    l.ops[n] = 1;
    l.texFlags[n] = 0;
    l.texArrays[n] = -1;
    l.transforms[n] = 0;
    l.count = n + 1;
    const uint32_t flags = createFlags | 0x10;
    // The added layer is counted, so a material with one own layer arrives here with two.
    if (mtl.pixelShaderId == 1 || mtl.pixelShaderId == 2)
        if (HGrMaterial m = CreateByShader(l, flags, mtl.shadingKind, nullptr, false))
            return m;
    // An empty material has the added layer as its first, with operation 1, so it takes this
    // branch as well. The fixed sort 0 replaces the shading kind.
    if (!n || l.ops[0] != 0)
        return CreatePlain(l, flags, 0);
    const HGrTexture white = ModelTexGetBuiltin(MODEL_TEX_WHITE);
    // When the first operation is 0, a single white layer stands for the whole material, keeping
    // layer 0's flags, array and transform.
    HGrMaterial m = ModelMtlCreate(1, &white, &l.ops[0], &l.texFlags[0], &l.texArrays[0], &l.transforms[0], flags, 0);
    return m ? m : Fallback();
}

HGrMaterial ModelMtlCreateLayeredMip(ModelGeometry* g, uint32_t mtlIndex) {
    const ModelLayeredMtl& mtl = g->m_layeredMtls[mtlIndex];
    MdlMtlLayers l;
    if (!OwnLayers(g, mtl, nullptr, &l))
        return Fallback();
    ModelGeometryMtls* mt = ModelGeometryGetMtls(g);
    for (uint32_t i = 0; i < l.count; ++i) {
        const uint32_t index = g->m_shaders[mtl.firstShader + i].texIndex & 0x7f;
        // Checked against both lists, since the mip list may be shorter than the list of names.
        l.textures[i] = index < g->m_baseTexNames.size() && index < mt->mipTexs.size()
                            ? mt->mipTexs[index]
                            : ModelTexGetBuiltin(MODEL_TEX_MISSING);
        l.texFlags[i] |= 0x10000;
    }
    return CreatePlain(l, mtl.renderFlags, mtl.shadingKind);
}

HGrMaterial ModelMtlCreateFromFile(const char16_t base[], const char16_t materialFile[], uint32_t textureCount,
                                   const HGrTexture textures[], uint32_t transformCount, const int32_t transforms[],
                                   uint32_t materialFlags) {
    // A name relative to the base's folder resolves as texture names do; a
    // file-id base names only file ids.
    const std::u16string path = base ? ModelTexResolvePath(base, materialFile) : std::u16string(materialFile);
    // An unresolved name gives null, and the binary constructions below turn that into the
    // fallback.
    if (path.empty())
        return nullptr;
    // Set before the mask in the call below, so the mask applies to this bit as well as to the
    // caller's flags.
    if (ModelGetTexturePref() == 0)
        materialFlags |= 0x4000;
    return s_api->createFromFile(path.c_str(), textureCount, textures, transformCount, transforms,
                                 materialFlags & ~GR_MATERIAL_BINARY_INVALID_FLAGS);
}

namespace {

std::vector<int32_t> BinaryTransforms(const ModelGeometry* g, const ModelBinaryMtl& mtl) {
    std::vector<int32_t> out;
    // Reads the slots unchecked, so BinaryFits must have accepted the material first.
    for (uint32_t t = 0; t < mtl.transformSlotCount; ++t)
        out.push_back(int32_t(g->m_transformSlots[mtl.firstTransformSlot + t].transform));
    return out;
}

bool BinaryFits(const ModelGeometry* g, const ModelBinaryMtl& mtl) {
    // Ranges are compared in 64 bits so that first plus count cannot wrap. With 6 slots, first 4
    // and count 2 fits, and count 3 does not.
    return mtl.materialFile < g->m_materialFiles.size() &&
           mtl.firstTexSlot + uint64_t(mtl.texSlotCount) <= g->m_texSlots.size() &&
           mtl.firstTransformSlot + uint64_t(mtl.transformSlotCount) <= g->m_transformSlots.size();
}

}  // namespace

HGrMaterial ModelMtlCreateBinary(ModelGeometry* g, uint32_t binaryIndex, const HGrTexture blitTexs[],
                                 uint32_t createFlags, uint32_t effectKey, const ModelEffectTable* table,
                                 const uint8_t** effectOut) {
    *effectOut = nullptr;
    const ModelBinaryMtl& mtl = g->m_binaryMtls[binaryIndex];
    if (!BinaryFits(g, mtl))
        return Fallback();
    std::u16string base = g->m_name;
    std::u16string file = g->m_materialFiles[mtl.materialFile];
    bool hasBase = true;
    std::vector<HGrTexture> textures;
    // The material's own textures, used as they are unless an effect entry replaces the list
    // below.
    for (uint32_t t = 0; t < mtl.texSlotCount; ++t) {
        const ModelTexSlot& slot = g->m_texSlots[mtl.firstTexSlot + t];
        textures.push_back(ModelMtlChooseTexture(g, slot.texIndex, slot.blitId, blitTexs));
    }
    // Without table data the key is ignored and the material is built without an effect.
    if (effectKey && table && table->data) {
        const int32_t keyIndex = ModelEffectsFindKey(table, effectKey);
        if (keyIndex < 0) {
            LogWrite(LOG_ERROR, u"no effect found for 0x%x", effectKey);
            return Fallback();
        }
        int32_t entryIndex = -1;
        ModelBinaryEffect entry;
        if (ModelEffectsUseFileIds(table)) {
            const uint32_t fileId = FileIdFromPath(file.c_str());
            entryIndex = fileId ? ModelEffectsFindMaterialFileId(table, fileId) : -1;
            if (entryIndex >= 0)
                entry = ModelEffectsGetBinary(table, uint32_t(keyIndex), uint32_t(entryIndex));
            // The index is tested first, because entry is filled only when one was found. A
            // replacement id of 0 counts as no entry.
            if (entryIndex < 0 || !entry.replacementFileId) {
                LogWrite(LOG_PERF, u"binary material 0x%x lacks effect entry for for 0x%x", fileId, effectKey);
                return Fallback();
            }
            char16_t path[FILE_ID_MAX_PATH];
            FileIdToPath(entry.replacementFileId, path);
            file = path;
            // The path made from the id is used as it is, so no base is passed and it is not
            // resolved against the model's name.
            hasBase = false;
        } else {
            char16_t dir[MODEL_NAME_CHARS * 2] = {};
            char16_t combined[MODEL_NAME_CHARS * 3];
            char16_t full[MODEL_NAME_CHARS * 3];
            std::u16string relative;
            // The steps run in order and stop at the first failure, since each needs the buffer
            // written by the one before. A model named by a file id is refused at once.
            if (FileIdFromPath(g->m_name.c_str()) || !PathGetDir(dir, g->m_name.c_str(), MODEL_NAME_CHARS * 2) ||
                !PathCombine(combined, dir, file.c_str(), MODEL_NAME_CHARS * 3) ||
                !PathGetFull(full, combined, MODEL_NAME_CHARS * 3) || !RelativeTo(table->artRoot, full, &relative)) {
                const std::u16string display = DisplayName(g->m_name);
                LogWrite(LOG_PERF, u"unable to create effect key for model %s", display.c_str());
                return Fallback();
            }
            // RelativeTo ignores case but keeps the letters as written, so "Orc\Skin.mtl" is
            // lowered to "orc\skin.mtl" to give one key for both spellings.
            for (char16_t& c : relative)
                c = Lower(c);
            entryIndex = ModelEffectsFindMaterialPath(table, relative);
            if (entryIndex >= 0)
                entry = ModelEffectsGetBinary(table, uint32_t(keyIndex), uint32_t(entryIndex));
            if (entryIndex < 0 || entry.replacementPath.empty()) {
                LogWrite(LOG_PERF, u"binary material '%s' lacks effect entry for 0x%x", relative.c_str(), effectKey);
                return Fallback();
            }
            file = entry.replacementPath;
            // The replacement path is resolved from the art root and no longer from the model's
            // name.
            base = table->artRoot;
        }
        *effectOut = entry.record;
        // The entry's textures replace the material's own list and are not added to it.
        textures.clear();
        for (uint32_t t = 0; t < entry.texCount; ++t) {
            const uint32_t type = ModelEffectsU32(entry.texTypes, t), index = ModelEffectsU32(entry.texIndices, t);
            if (type == MODEL_EFFECT_TEX_TABLE) {
                textures.push_back(table->textures[index]);
            } else if (index < mtl.texSlotCount) {
                const ModelTexSlot& slot = g->m_texSlots[mtl.firstTexSlot + index];
                textures.push_back(ModelMtlChooseTexture(g, slot.texIndex, slot.blitId, blitTexs));
            } else {
                textures.push_back(ModelTexGetBuiltin(MODEL_TEX_MISSING));  // a slot the material lacks
            }
        }
    }
    const std::vector<int32_t> transforms = BinaryTransforms(g, mtl);
    // The transforms remain those of the model's material even when an effect has replaced the
    // file.
    HGrMaterial m = ModelMtlCreateFromFile(hasBase ? base.c_str() : nullptr, file.c_str(), uint32_t(textures.size()),
                                           textures.data(), uint32_t(transforms.size()), transforms.data(),
                                           createFlags | mtl.renderFlags);
    return m ? m : Fallback();
}

// Uses the mip textures in slot order, with no effect or blit textures, and always the material's
// own file.
HGrMaterial ModelMtlCreateBinaryMip(ModelGeometry* g, uint32_t binaryIndex) {
    const ModelBinaryMtl& mtl = g->m_binaryMtls[binaryIndex];
    if (!BinaryFits(g, mtl))
        return Fallback();
    ModelGeometryMtls* mt = ModelGeometryGetMtls(g);
    std::vector<HGrTexture> textures;
    for (uint32_t t = 0; t < mtl.texSlotCount; ++t) {
        const uint32_t index = g->m_texSlots[mtl.firstTexSlot + t].texIndex & 0x7f;
        textures.push_back(index < g->m_baseTexNames.size() && index < mt->mipTexs.size()
                               ? mt->mipTexs[index]
                               : ModelTexGetBuiltin(MODEL_TEX_MISSING));
    }
    const std::vector<int32_t> transforms = BinaryTransforms(g, mtl);
    HGrMaterial m = ModelMtlCreateFromFile(g->m_name.c_str(), g->m_materialFiles[mtl.materialFile].c_str(),
                                           uint32_t(textures.size()), textures.data(), uint32_t(transforms.size()),
                                           transforms.data(), mtl.renderFlags);
    return m ? m : Fallback();
}
