// The ground's base materials by device capability (see TrnTexMaterial.h).
#include "Engine/Map/Terrain/TrnTexMaterial.h"

#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrMatData.h"
#include "Engine/Gr/GrMatWriter.h"
#include "Engine/Gr/GrMaterialFile.h"
#include "Engine/Gr/GrMatProgram.h"
#include "Engine/Gr/GrTexOp.h"
#include "Engine/Map/Terrain/TrnTex.h"

#include <optional>

namespace {

std::optional<uint32_t> s_capsOverride;

// Shader model 1.1 tokens: register types, swizzles, opcodes.
constexpr uint32_t REG_TEMP = 0, REG_INPUT = 1, REG_TEXTURE = 3;
constexpr uint32_t SWIZZLE_XYZW = 0xE4, SWIZZLE_WWWW = 0xFF;
constexpr uint32_t OP_MUL = 5, OP_LRP = 18, OP_TEX = 66;
constexpr uint32_t PS_1_1 = 0xFFFF0101, END = 0x0000FFFF;

uint32_t Dst(uint32_t type, uint32_t number) {
    return 0x80000000u | number | type << 28 | 0xFu << 16;
}
uint32_t Src(uint32_t type, uint32_t number, uint32_t swizzle = SWIZZLE_XYZW) {
    return 0x80000000u | number | type << 28 | swizzle << 16;
}

// The light map carries the shadow colour in its colour and the darkness
// in its alpha: the lit ground (v0) is laid under the shadow colour by the
// darkness, as the layered materials draw.
std::vector<uint32_t> HighBaseProgram() {
    const uint32_t t0 = Src(REG_TEXTURE, 0), t1 = Src(REG_TEXTURE, 1), t2 = Src(REG_TEXTURE, 2),
                   t3 = Src(REG_TEXTURE, 3);
    const uint32_t r0 = Src(REG_TEMP, 0), v0 = Src(REG_INPUT, 0);
    return {PS_1_1,
            OP_TEX, Dst(REG_TEXTURE, 0),
            OP_TEX, Dst(REG_TEXTURE, 1),
            OP_TEX, Dst(REG_TEXTURE, 2),
            OP_TEX, Dst(REG_TEXTURE, 3),
            // Each layer over the blend below it by its own alpha.
            OP_LRP, Dst(REG_TEMP, 0), Src(REG_TEXTURE, 1, SWIZZLE_WWWW), t1, t0,
            OP_LRP, Dst(REG_TEMP, 0), Src(REG_TEXTURE, 2, SWIZZLE_WWWW), t2, r0,
            OP_MUL, Dst(REG_TEMP, 0), r0, v0,
            OP_LRP, Dst(REG_TEMP, 0), Src(REG_TEXTURE, 3, SWIZZLE_WWWW), t3, r0,
            END};
}

std::vector<uint32_t> LowBaseProgram() {
    const uint32_t r0 = Src(REG_TEMP, 0);
    return {PS_1_1,
            OP_TEX, Dst(REG_TEXTURE, 0),
            OP_TEX, Dst(REG_TEXTURE, 1),
            OP_MUL, Dst(REG_TEMP, 0), Src(REG_TEXTURE, 0), Src(REG_INPUT, 0),
            OP_LRP, Dst(REG_TEMP, 0), Src(REG_TEXTURE, 1, SWIZZLE_WWWW), Src(REG_TEXTURE, 1), r0,
            END};
}

// Layers lit by the vertex colour.
constexpr uint32_t kLit = GR_TEXFLAG_MODULATE_ARG | GR_TEXFLAG_ARG_COLOR_VERTEX;

// The device answers only outside a sub-frame.
bool CanPrepare() {
    return GrDevIsCreated() && !GrDevInSubFrame(nullptr);
}

// A variant guarded by its test word: built while the word is not 0, tried
// on the device the first time; a refusal clears the word for good.
template <class Build>
HGrMaterial Tried(uint32_t* word, Build build) {
    if (!*word)
        return nullptr;
    HGrMaterial material = build();
    if (!(*word & TRN_VARIANT_UNTRIED))
        return material;
    if (!CanPrepare()) {
        // Not tried now: this chunk takes the next variant.
        if (material)
            GrMaterialClose(material);
        return nullptr;
    }
    *word &= ~TRN_VARIANT_UNTRIED;
    if (material && GrDevPrepareMaterial(nullptr, material)) {
        *word |= TRN_VARIANT_PREPARED;
        return material;
    }
    if (material)
        GrMaterialClose(material);
    *word &= ~TRN_VARIANT_PREPARED;
    return nullptr;
}

// sets: each texture's coordinate set.
HGrMaterial ProgramMaterial(const std::vector<uint32_t>& program, uint32_t count, const HGrTexture textures[],
                            const int32_t sets[]) {
    HGrMaterialProgram pixel = GrMaterialProgramCreate(GR_MATERIAL_PROGRAM_PIXEL, uint32_t(4 * program.size()),
                                                       program.data(), 0, nullptr);
    const uint32_t flags[4] = {kLit, kLit, kLit, 0};
    const uint32_t frameBlend = 0;
    HGrMaterial material = GrMaterialCreateProgram(1, &pixel, nullptr, &count, textures, flags, sets, nullptr,
                                                   &frameBlend, 0, 1);
    GrMaterialProgramClose(pixel);  // the material keeps it
    return material;
}

// Stage arguments: the texture as the first colour and alpha argument, or
// the vertex colour as the first colour argument; the second is what the
// stages before made.
constexpr uint32_t ARGS_TEXTURE = 0x1 | 0x2, ARGS_VERTEX_COLOR = 0x10;

// One pass of stages: the three atlas layers, each over the ones below by
// its alpha, lit by the vertex colour, then the light map's shadow colour
// laid over by its darkness.
HGrMaterial HighPassesMaterial(HGrTexture atlas, HGrTexture light) {
    const uint32_t bufferOp = GR_TEXOP_LOAD, stageCount = 5;
    const uint32_t args[5] = {ARGS_TEXTURE, ARGS_TEXTURE, ARGS_TEXTURE, ARGS_VERTEX_COLOR, ARGS_TEXTURE};
    const HGrTexture textures[5] = {atlas, atlas, atlas, nullptr, light};
    const uint32_t colorOps[5] = {GR_TEXOP_LOAD, GR_TEXOP_BLEND, GR_TEXOP_BLEND, GR_TEXOP_MODULATE, GR_TEXOP_BLEND};
    const uint32_t alphaOps[5] = {GR_TEXOP_LOAD, GR_TEXOP_KEEP, GR_TEXOP_KEEP, GR_TEXOP_KEEP, GR_TEXOP_KEEP};
    const int32_t sets[5] = {0, 1, 2, -1, 3};
    return GrMaterialCreatePasses(1, &bufferOp, &stageCount, 5, args, textures, colorOps, alphaOps, nullptr, sets,
                                  nullptr, 0, 1);
}

// Built-in material data (stored layers as material files hold them): the
// layered materials' layers, for devices without material programs.
constexpr uint32_t kStoredLoad = 0, kStoredBlend = 6;
constexpr uint32_t kStoredLit = 0x2 | 0x10;  // the texture modulated by the vertex colour
constexpr uint32_t kStoredVertexColor = 0x2;  // the material takes the vertex colour (lit)
constexpr uint32_t kStoredSortIndex = 0;      // sort group 1

struct StoredLayer {
    uint32_t op, array, flags, texture;
};

std::vector<uint8_t> StoredMaterial(uint32_t textureCount, uint32_t arrayRange, const std::vector<StoredLayer>& layers) {
    GrMatWriter w;
    w.Word(OMAT_SIGNATURE);
    w.Word(OMAT_VERSION);
    w.Word(OMAT_CHUNK_GRMT);
    w.Word(24);
    w.Word(arrayRange | textureCount << 8 | kStoredSortIndex << 24);  // no transforms
    w.Word(kStoredVertexColor);                                       // every texture two-dimensional
    for (uint32_t usage = 0; usage < OMAT_TEXTURE_MASKS; ++usage)
        w.Word((1u << textureCount) - 1);
    const uint32_t count = uint32_t(layers.size());
    w.Word(OMAT_CHUNK_GRSN);
    const size_t size = w.Word(0);
    const size_t start = w.b.size();
    w.Word(count);
    size_t fields[5];
    for (size_t& field : fields)
        field = w.Word(0);
    for (uint32_t table = 0; table < 5; ++table) {
        w.Rel(fields[table], w.b.size());
        for (const StoredLayer& l : layers) {
            const uint32_t words[5] = {l.op, l.array, 0xFFFFFFFFu, l.flags, l.texture};
            w.Word(words[table]);
        }
    }
    w.Set(size, uint32_t(w.b.size() - start));
    return w.b;
}

const std::vector<uint8_t>& BuiltinData(bool highDetail) {
    // The atlas's three layers through coordinate sets 0 to 2 and the light
    // map through set 3; the chunk texture and its light map through set 0.
    static const std::vector<uint8_t> s_high = StoredMaterial(4, 4, {{kStoredLoad, 0, kStoredLit, 0},
                                                                     {kStoredBlend, 1, kStoredLit, 1},
                                                                     {kStoredBlend, 2, kStoredLit, 2},
                                                                     {kStoredBlend, 3, 0, 3}});
    static const std::vector<uint8_t> s_low =
        StoredMaterial(2, 1, {{kStoredLoad, 0, kStoredLit, 0}, {kStoredBlend, 0, 0, 1}});
    return highDetail ? s_high : s_low;
}

HGrMaterial DataMaterial(bool highDetail, uint32_t count, const HGrTexture textures[]) {
    const std::vector<uint8_t>& data = BuiltinData(highDetail);
    HGrMaterial material = GrMaterialCreateFromData(data.size(), data.data(), count, textures, 0, nullptr, 0);
    if (material && !GrMaterialIsValid(GrMaterialLookup(material))) {
        GrMaterialClose(material);
        material = nullptr;
    }
    return material;
}

}  // namespace

const std::vector<uint8_t>& TrnTexBuiltinData(bool highDetail) {
    return BuiltinData(highDetail);
}

uint32_t TrnTexDeviceCaps() {
    if (s_capsOverride)
        return *s_capsOverride;
    return GrDevIsCreated() ? GrDevGetMetric(nullptr, GR_METRIC_CAPS) : 0;
}

void TrnTexSetCapsOverride(uint32_t caps) {
    s_capsOverride = caps;
}

void TrnTexClearCapsOverride() {
    s_capsOverride.reset();
}

const std::vector<uint32_t>& TrnTexHighBaseProgram() {
    static const std::vector<uint32_t> s_program = HighBaseProgram();
    return s_program;
}

const std::vector<uint32_t>& TrnTexLowBaseProgram() {
    static const std::vector<uint32_t> s_program = LowBaseProgram();
    return s_program;
}

HGrMaterial TrnTexCellLayerMaterial(HGrTexture atlas, uint32_t layerFlags, HGrTexture last, uint32_t lastOp,
                                    uint32_t lastFlags) {
    const HGrTexture textures[4] = {atlas, atlas, atlas, last};
    const uint32_t ops[4] = {GR_TEXOP_LOAD, GR_TEXOP_BLEND, GR_TEXOP_BLEND, lastOp};
    const uint32_t flags[4] = {layerFlags, layerFlags, layerFlags, lastFlags};
    const int32_t sets[4] = {0, 1, 2, 3};
    return GrMaterialCreate(4, textures, ops, flags, sets, nullptr, 0, 1);
}

HGrMaterial TrnTexHighBaseMaterial(TrnTexMgr* tex, HGrTexture atlas, HGrTexture light) {
    const uint32_t caps = TrnTexDeviceCaps();
    HGrMaterial material = nullptr;
    if ((caps & TRN_CAP_MATERIAL_PROGRAMS) && tex->m_displayMode != TRN_DISPLAY_DATA) {
        if ((caps & TRN_CAP_PIXEL_PROGRAMS) && (caps & TRN_CAP_PROGRAM_MATERIAL))
            material = Tried(&tex->variantTest[TRN_VARIANT_HIGH_PROGRAM], [&] {
                const HGrTexture textures[4] = {atlas, atlas, atlas, light};
                const int32_t sets[4] = {0, 1, 2, 3};
                return ProgramMaterial(TrnTexHighBaseProgram(), 4, textures, sets);
            });
        if (!material)
            material = Tried(&tex->variantTest[TRN_VARIANT_HIGH_PASSES], [&] { return HighPassesMaterial(atlas, light); });
    } else {
        const HGrTexture textures[4] = {atlas, atlas, atlas, light};
        material = DataMaterial(true, 4, textures);
    }
    // Lit by the vertices' light, then the light map's shadow colour laid
    // over by the map's darkness, as the decimated chunks draw.
    if (!material)
        material = TrnTexCellLayerMaterial(atlas, kLit, light, GR_TEXOP_BLEND, 0);
    return material;
}

HGrMaterial TrnTexLowBaseMaterial(TrnTexMgr* tex, HGrTexture lo, HGrTexture light) {
    const uint32_t caps = TrnTexDeviceCaps();
    HGrMaterial material = nullptr;
    const bool programs = (caps & TRN_CAP_MATERIAL_PROGRAMS) && tex->m_displayMode != TRN_DISPLAY_DATA;
    if (programs && (caps & TRN_CAP_PIXEL_PROGRAMS) && (caps & TRN_CAP_PROGRAM_MATERIAL))
        material = Tried(&tex->variantTest[TRN_VARIANT_LOW_PROGRAM], [&] {
            const HGrTexture textures[2] = {lo, light};
            // The light map spans the chunk as its texture does.
            const int32_t sets[2] = {0, 0};
            return ProgramMaterial(TrnTexLowBaseProgram(), 2, textures, sets);
        });
    if (!programs) {
        const HGrTexture textures[2] = {lo, light};
        material = DataMaterial(false, 2, textures);
    }
    if (!material) {
        // The ground lit by the vertices' light, then the light map's
        // shadow colour laid over it by the map's darkness.
        const HGrTexture textures[2] = {lo, light};
        const uint32_t ops[2] = {GR_TEXOP_LOAD, GR_TEXOP_BLEND};
        const uint32_t layerFlags[2] = {kLit, 0};
        material = GrMaterialCreate(2, textures, ops, layerFlags, nullptr, nullptr, 0, 1);
    }
    return material;
}
