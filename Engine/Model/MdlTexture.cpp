// Model textures and built-in materials (see MdlTexture.h).
#include "Engine/Model/MdlTexture.h"

#include "Base/Os/OsPath.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Path.h"
#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureCube.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/Img/GrImage.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Model/MdlEffects.h"
#include "Engine/Model/MdlExpandInt.h"
#include "Engine/Model/MdlFormat.h"
#include "Engine/Model/MdlGlow.h"
#include "Engine/Model/MdlMaterialSet.h"
#include "Engine/Model/MdlMtlCreate.h"

#include <cstring>

namespace {

// Creates and owns the model code's solid-colour textures, one-layer materials and glow program,
// and loads the texture files that models name. The built-ins live in file-level tables that are
// filled by initialization, handed out as plain handles and emptied by shutdown. File names go
// through one path resolver before they are loaded. A geometry keeps the loaded textures, and
// instances receive clones of its blit sources. The mip-tinted loader falls back to clones of the
// built-in white texture, so it needs the built-ins to exist.
constexpr uint32_t kBuiltinColors[MODEL_TEX_BUILTIN_COUNT] = {
    0x00000000, 0xff300000, 0xffffffff, 0x60ff0000, 0x6000ff00, 0x600000ff, 0xffff0000, 0xff00ff00,
};

// One row describes a single-layer material: an index into the built-in textures, then the values
// handed to ModelMtlCreate.
struct BuiltinMtl {
    uint32_t texture, op, texFlags, mtlFlags;
};
// Rows stand in the order of the MODEL_MTL_ enum, because lookups index by it: row 4 is
// MODEL_MTL_FALLBACK, row 8 MODEL_MTL_FLAT. A new enum value needs its row at the same position.
constexpr BuiltinMtl kBuiltinMtls[MODEL_MTL_BUILTIN_COUNT] = {
    {MODEL_TEX_RED, 0, 0, 0x80},
    {MODEL_TEX_GREEN, 0, 0, 0x80},
    {MODEL_TEX_WHITE, 0, 0, 0x80},
    {MODEL_TEX_WHITE, 0, 0x400000, 0x80},
    {MODEL_TEX_WHITE, 0, 0x400062, 0x80},
    {MODEL_TEX_TRANSLUCENT_RED, 7, 0, 0x80},
    {MODEL_TEX_TRANSLUCENT_GREEN, 7, 0, 0x80},
    {MODEL_TEX_TRANSLUCENT_BLUE, 7, 0, 0x80},
    {MODEL_TEX_WHITE, 7, 0x1a, 0},
};

// True between initialization and shutdown; it decides whether shutdown has built-ins to close.
bool s_texInitialized = false;
HGrTexture s_textures[MODEL_TEX_BUILTIN_COUNT];
HGrMaterial s_materials[MODEL_MTL_BUILTIN_COUNT];
HGrMaterialProgram s_glowProgram;
// Shutdown does not reset this, so the value carries over to a later initialization.
int32_t s_texturePref = 0;

const char16_t* PathText(const std::u16string& s) {
    return s.c_str();
}

// Only A to Z change; accented and other non-ASCII letters pass through, so names differing in the
// case of those stay different.
char16_t LowerAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

// Hands out a clone, so a caller can close the result like any loaded texture without closing the
// shared built-in.
HGrTexture White() {
    return GrTextureClone(s_textures[MODEL_TEX_WHITE]);
}

}  // namespace

void ModelTexInitialize() {
    // A second run without a shutdown between would overwrite the open handles, and nothing could
    // close them any more.
    ASSERT(!s_texInitialized);
    for (uint32_t i = 0; i < MODEL_TEX_BUILTIN_COUNT; ++i)
        s_textures[i] = GrBuildSolidColorTexture(&kBuiltinColors[i]);
    // The textures must exist first, since each material takes its texture from s_textures.
    for (uint32_t i = 0; i < MODEL_MTL_BUILTIN_COUNT; ++i) {
        const BuiltinMtl& m = kBuiltinMtls[i];
        const int32_t array = 0, transform = 0;
        // The layer count is 1, so the address of a single value serves as each one-element array.
        s_materials[i] = ModelMtlCreate(1, &s_textures[m.texture], &m.op, &m.texFlags, &array, &transform,
                                        m.mtlFlags, 0);
    }
    s_glowProgram = ModelGlowProgramCreate();
    s_texInitialized = true;
}

bool ModelTexIsInitialized() {
    return s_texInitialized;
}

void ModelTexShutdown() {
    if (s_texInitialized) {
        for (HGrTexture& t : s_textures) {
            if (t)
                GrTextureClose(t);
            // Cleared handles make the built-in getters return null after shutdown rather than a
            // closed handle.
            t = nullptr;
        }
        for (HGrMaterial& m : s_materials) {
            if (m)
                GrMaterialClose(m);
            m = nullptr;
        }
        if (s_glowProgram)
            GrMaterialProgramClose(s_glowProgram);
        s_glowProgram = nullptr;
        s_texInitialized = false;
    }
    // The effect tables and unused sets can exist without the built-ins, so they are freed even if
    // initialization never ran.
    ModelEffectsFree(ModelEffectsGetTable(MODEL_EFFECTS_TABLE_FILE));
    ModelEffectsFree(ModelEffectsGetTable(MODEL_EFFECTS_TABLE_PATH));
    ModelMtlsFreeUnused();
}

// The handle is lent, not cloned: it stays owned by the table and ends with shutdown. An index out
// of range gives null, as does any index before initialization.
HGrTexture ModelTexGetBuiltin(uint32_t which) {
    return which < MODEL_TEX_BUILTIN_COUNT ? s_textures[which] : nullptr;
}

HGrMaterial ModelMtlGetBuiltin(uint32_t which) {
    return which < MODEL_MTL_BUILTIN_COUNT ? s_materials[which] : nullptr;
}

HGrMaterialProgram ModelGetGlowProgram() {
    return s_glowProgram;
}

std::u16string ModelTexResolvePath(const char16_t modelFile[], const char16_t name[]) {
    std::u16string out = name;
    // This test comes before the returns that pass a name through unchanged; otherwise a refused
    // name would leave by one of them. The empty result tells the loaders to open nothing.
    if (modelFile && !MdlMayOpenName(modelFile, name))
        return std::u16string();
    if (!modelFile || FileIdFromPath(modelFile) || FileIdFromPath(name))
        return out;
    char16_t dir[MODEL_NAME_CHARS];
    // A model path without a folder gives nothing to join to, and an absolute name must not be
    // joined, so both keep the name with its case.
    if (!PathGetDir(dir, modelFile, MODEL_NAME_CHARS) || !dir[0] || !PathIsRelative(name))
        return out;
    // The name is lower-cased so one file named in two cases is one texture;
    // the model's folder keeps its case, which Linux paths need.
    std::u16string lower = name;
    for (char16_t& c : lower)
        c = LowerAscii(c);
    char16_t full[MODEL_NAME_CHARS * 2];
    // If the join fails, the name is returned as the model gave it, not in lower case.
    if (!PathCombine(full, dir, lower.c_str(), MODEL_NAME_CHARS * 2))
        return out;
    return full;
}

// A refused name returns null without reaching the renderer. The caller owns the texture it gets.
HGrTexture ModelTexLoad(const char16_t modelFile[], const char16_t name[], bool cube, uint32_t texFlags) {
    const std::u16string path = ModelTexResolvePath(modelFile, name);
    if (path.empty())
        return nullptr;
    return cube ? GrTextureCubeCreateFromFile(PathText(path), texFlags)
                : GrTextureCreateFromFile(PathText(path), texFlags);
}

// Overwrites the two endpoint colours of each block and leaves the texel indices alone, so the
// picture's pattern survives as two close shades of the tint. The level count includes level 0:
// 256 x 64 halves to 4 x 1 at level 6, the next height would be 0, and levels becomes 7.
bool ModelTexTintMipLevels(ImgLevelTable bits, uint32_t format, Coord2u dims, uint32_t* levels) {
    *levels = 0;
    if (format != GR_FORMAT_DXT1 && format != GR_FORMAT_DXT3 && format != GR_FORMAT_DXT5)
        return false;
    const uint32_t blockBytes = format == GR_FORMAT_DXT1 ? 8 : 16;
    // DXT3 and DXT5 blocks begin with 8 bytes of alpha; the colour endpoints follow them.
    const uint32_t colourAt = format == GR_FORMAT_DXT1 ? 0 : 8;
    // Endpoints are 5:6:5 colours. Each pair holds the larger value first, which the ordering
    // below relies on.
    static const uint16_t kTints[3][2] = {{0xf800, 0xf000}, {0x07e0, 0x07d0}, {0x001f, 0x001e}};
    uint32_t w = dims.x, h = dims.y, level = 1;
    // Level 0 is left as it is; the walk stops at the image's last level.
    for (; (w >>= 1) >= 1 && (h >>= 1) >= 1 && bits[level]; ++level) {
        // Level 1 takes pair 0, level 2 pair 1, and level 3 onwards stays on pair 2.
        const uint16_t* tint = kTints[level < 3 ? level - 1 : 2];
        // A level with fewer than 16 texels yields zero blocks: 4 x 1 gives 4 / 16 = 0. It keeps
        // its colours but still counts as walked.
        const uint32_t blocks = w * h / 16;
        for (uint32_t b = 0; b < blocks; ++b) {
            uint8_t* block = bits[level] + size_t(b) * blockBytes + colourAt;
            const uint16_t first = ByteGetLe16(block), second = ByteGetLe16(block + 2);
            // DXT1 keeps its mode (four colours when first > second).
            const bool descending = format != GR_FORMAT_DXT1 || first > second;
            // A DXT1 block holding 0x1111, 0x2222 is in three-colour mode, so at level 1 it gets
            // 0xf000, 0xf800. Writing the larger value first would switch its mode and change what
            // index 3 means, from transparent to a colour.
            BytePutLe16(block, descending ? tint[0] : tint[1]);
            BytePutLe16(block + 2, descending ? tint[1] : tint[0]);
        }
    }
    *levels = level;
    return true;
}

HGrTexture ModelTexLoadMipTinted(const char16_t modelFile[], const char16_t name[]) {
    if (!name || !name[0])
        return White();
    const std::u16string path = ModelTexResolvePath(modelFile, name);
    if (path.empty())
        return White();
    ImgLevelTable bits = nullptr;
    uint32_t format = 0, levels = 0;
    Coord2u dims{0, 0};
    const std::u16string printable = MdlPrintableName(path);
    if (!GrImageReadFile(PathText(path), &bits, nullptr, &format, &dims, &levels) || !bits) {
        LogWrite(LOG_ERROR, u"MdlTex: can't load texture '%s'", printable.c_str());
        return White();
    }
    // A power of two shares no bits with the number below it: 64 & 63 is 0, while 100 & 99 is 96
    // and is refused. Zero would pass that test, so it is checked separately.
    if (!dims.x || !dims.y || (dims.x & (dims.x - 1)) || (dims.y & (dims.y - 1))) {
        LogWrite(LOG_ERROR, u"MdlTex: Invalid texture dimensions for '%s'", printable.c_str());
        GrImageFree(bits);
        return White();
    }
    uint32_t walked = 0;
    // From the successful read until the texture takes over, the image belongs to this function,
    // so each refusal frees it.
    if (!ModelTexTintMipLevels(bits, format, dims, &walked)) {
        GrImageFree(bits);
        return White();
    }
    // The texture gets the walked count, so its chain ends where the tint walk ended. On success
    // it owns the image; on failure the image is still ours to free.
    HGrTexture texture = GrTextureCreate(bits, format, dims, walked,
                                         GR_TEXTURE_TRANSFER_OWNERSHIP | GR_TEXTURE_FORCE_MIP_LEVELS);
    if (!texture) {
        GrImageFree(bits);
        return White();
    }
    return texture;
}

HGrTexture ModelTexCreatePlaceholder(uint32_t texFlags) {
    const Coord2u dims{4, 4};
    ImgLevelTable bits = GrImageAlloc(GR_FORMAT_DXT1, dims, 3, nullptr);
    // The levels are 4 x 4, 2 x 2 and 1 x 1, and each takes one 8-byte DXT1 block.
    for (uint32_t level = 0; level < 3; ++level) {
        BytePutLe16(bits[level], 0xffff);
        BytePutLe16(bits[level] + 2, 0xffff);
        // Every two-bit index is 2. Equal endpoints select DXT1's three-colour mode, where index 2
        // is the average of the two, here white, and index 3 would be transparent.
        BytePutLe32(bits[level] + 4, 0xaaaaaaaa);
    }
    HGrTexture texture = GrTextureCreate(bits, GR_FORMAT_DXT1, dims, 3,
                                         texFlags | GR_TEXTURE_TRANSFER_OWNERSHIP | GR_TEXTURE_FORCE_MIP_LEVELS);
    if (!texture)
        GrImageFree(bits);
    return texture;
}

namespace {

// One shader's or texture slot's textures (the two kinds load alike but
// for their flags).
void LoadOne(ModelGeometry* g, ModelGeometryMtls* mt, uint32_t texIndex, uint32_t blitId, uint32_t baseFlags,
             uint32_t blitFlags, HGrTexture blitTexs[], uint32_t instanceFlags) {
    // The low seven bits pick the name and the top bit asks for a cube map: 0x83 is name 3 as a
    // cube.
    const uint32_t index = texIndex & 0x7f;
    const bool cube = texIndex & 0x80;
    if (index >= g->m_baseTexNames.size())
        return;
    const char16_t* file = g->m_name.c_str();
    const uint32_t slot = blitId & 0x1f;
    // A slot number at or past the limit means an ordinary base texture. It is loaded once per
    // geometry, so the flags of its first use stay in force.
    if (slot >= MODEL_NUM_TEX_BLITIDS) {
        if (!mt->baseTexs[index])
            mt->baseTexs[index] = ModelTexLoad(file, g->m_baseTexNames[index].c_str(), cube, baseFlags);
        return;
    }
    // A slot the caller supplied, or an earlier shader filled, is kept, and no source is loaded
    // for it.
    if (blitTexs[slot])
        return;
    // Instance flag 0x1 only prevents loading; a source that another instance already caused to be
    // loaded is still cloned below.
    if (!mt->blitTexs[slot] && !(instanceFlags & 0x1)) {
        mt->blitTexs[slot] =
            ModelTexLoad(file, g->m_baseTexNames[index].c_str(), cube, blitFlags & ~(cube ? 0x40u : 0u));
        // Bit 0x20 also wants the following name: blit id 0x22 with name 1 fills slot 2 from name
        // 1 and its second texture from name 2. The second stays with the geometry and is not
        // cloned.
        if ((blitId & 0x20) && !mt->blitSecondTexs[slot] && index + 1 < g->m_baseTexNames.size())
            mt->blitSecondTexs[slot] = ModelTexLoad(file, g->m_baseTexNames[index + 1].c_str(), cube, 0);
    }
    // Without a source (the instance said it supplies every slot) the slot
    // stays empty and its materials use the base texture rule.
    if (mt->blitTexs[slot])
        blitTexs[slot] = GrTextureClone(mt->blitTexs[slot]);
}

}  // namespace

void ModelLoadMtlTextures(ModelGeometry* g, bool modifiable, HGrTexture blitTexs[], uint32_t instanceFlags) {
    ModelGeometryMtls* mt = ModelGeometryGetMtls(g);
    // The list only grows and new entries are null, so textures loaded by an earlier call are kept
    // and reused.
    if (mt->baseTexs.size() < g->m_baseTexNames.size())
        mt->baseTexs.resize(g->m_baseTexNames.size(), nullptr);
    const uint32_t blitFlags = GR_TEXTURE_ENABLE_MODIFICATION | (modifiable ? 0x80u : 0u);
    for (const ModelLayeredMtl& mtl : g->m_layeredMtls) {
        const uint32_t baseFlags = (mtl.layerFlags & 0x8) ? 0x20u : 0u;
        // The range is cut at the end of the shader list, so a count that runs past it reads
        // nothing beyond.
        for (uint32_t s = mtl.firstShader; s < mtl.firstShader + mtl.shaderCount && s < g->m_shaders.size(); ++s)
            LoadOne(g, mt, g->m_shaders[s].texIndex, g->m_shaders[s].blitId, baseFlags, baseFlags | blitFlags,
                    blitTexs, instanceFlags);
    }
    // These slots come after the shaders, so a texture both name keeps the flags of the shader's
    // load.
    for (const ModelTexSlot& slot : g->m_texSlots)
        LoadOne(g, mt, slot.texIndex, slot.blitId, 0, blitFlags, blitTexs, instanceFlags);
}

void ModelSetTexturePref(int32_t value) {
    // Setting the current value again keeps the unused sets cached.
    if (value == s_texturePref)
        return;
    ModelMtlsFreeUnused();
    s_texturePref = value;
}

int32_t ModelGetTexturePref() {
    return s_texturePref;
}
