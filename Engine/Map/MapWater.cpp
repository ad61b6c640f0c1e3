// The map's water object, its resources and its frame (see MapWater.h).
#include "Engine/Map/MapWater.h"

#include "Engine/Map/MapWaterMaterial.h"

#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrDdi.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrMatConst.h"
#include "Engine/Gr/GrMaterialFile.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/GrTextureMod.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Img/ImgCalc.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgMem.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t kModelLayer = 7;

void CloseTexture(HGrTexture* texture) {
    if (*texture)
        GrTextureClose(*texture);
    *texture = nullptr;
}

void CloseModel(MapWater* water) {
    if (water->model)
        GrModelClose(water->model);
    water->model = nullptr;
}

// Every material and texture but the reflection target.
void Release(MapWater* water) {
    for (HGrMaterial& m : water->material) {
        if (m)
            GrMaterialClose(m);
        m = nullptr;
    }
    CloseTexture(&water->colorTexture);
    CloseTexture(&water->fresnelTexture);
    for (HGrTexture& t : water->noise)
        CloseTexture(&t);
    CloseTexture(&water->patternTexture);
    CloseTexture(&water->perturbTexture);
    CloseTexture(&water->specularTexture);
}

HGrTexture Solid(uint32_t argb) {
    return GrBuildSolidColorTexture(&argb);
}

// The colour texture of techniques 1 and 2 is modifiable: a new colour is
// copied into it, so that the handle the materials hold stays and shows it.
void UpdateColorTexture(MapWater* water, uint32_t argb) {
    HGrTexture fresh = GrBuildSolidColorTextureEx(&argb, GR_TEXTURE_ENABLE_MODIFICATION);
    if (!water->colorTexture) {
        water->colorTexture = fresh;
        return;
    }
    if (fresh) {
        GrTextureBltFull(water->colorTexture, {0, 0}, fresh, 0);
        GrTextureClose(fresh);
    }
}

// A generated texture of one format with its mip chain: texel(level, n of
// the level's width, x, y, out).
template <typename Texel>
HGrTexture Generated(uint32_t format, Coord2u dims, uint32_t texelBytes, Texel texel) {
    const uint32_t levels = ImgCalcLevelCount(dims);
    ImgLevelTable bits = ImgMemAlloc(format, dims, levels, nullptr);
    if (!bits)
        return nullptr;
    for (uint32_t level = 0; level < levels; ++level) {
        const Coord2u d = ImgCalcLevelDims(dims, level);
        auto* out = static_cast<uint8_t*>(bits[level]);
        for (uint32_t y = 0; y < d.y; ++y)
            for (uint32_t x = 0; x < d.x; ++x)
                texel(level, d.x, x, y, out + (size_t(y) * d.x + x) * texelBytes);
    }
    HGrTexture texture = GrTextureCreate(bits, format, dims, levels, GR_TEXTURE_FORCE_MIP_LEVELS);
    ImgMemFree(bits);
    return texture;
}

// The named texture, or one of the fallback colour (*fellBack then true).
HGrTexture FromName(const std::u16string& name, uint32_t fallback, bool* fellBack = nullptr) {
    if (fellBack)
        *fellBack = false;
    if (!name.empty()) {
        HGrTexture t = GrTextureCreateFromFile(name.c_str(), 0);
        if (t)
            return t;
    }
    if (fellBack)
        *fellBack = true;
    return Solid(fallback);
}

void BuildReflection(MapWater* water, bool* changed) {
    *changed = false;
    uint32_t size[2];
    MapWaterReflectionSize(&water->reflectQuality, GrDevGetMetric(nullptr, GR_METRIC_VIDEO_MEMORY),
                           GrDevGetMetric(nullptr, GR_METRIC_WIDTH), GrDevGetMetric(nullptr, GR_METRIC_HEIGHT), size);
    if (water->reflection && size[0] == water->reflectionSize[0] && size[1] == water->reflectionSize[1])
        return;
    CloseTexture(&water->reflection);
    water->reflectionSize[0] = size[0];
    water->reflectionSize[1] = size[1];
    if (size[0] && size[1])
        water->reflection = GrTextureCreateRenderTarget({size[0], size[1]}, false);
    *changed = true;
}

// The technique's material from its built-in material data; technique 1
// takes noise layer `layer`. Null without the textures it needs.
HGrMaterial BuildMaterial(MapWater* water, uint32_t technique, uint32_t layer = 0) {
    // Over the built-in pattern the programs take its colour unsampled.
    const std::vector<uint8_t>& data = MapWaterMaterialData(technique, water->noPattern);
    if (technique == 0)
        return GrMaterialCreateFromData(data.size(), data.data(), 1, &water->patternTexture, 0, nullptr, 0);
    HGrTexture textures[4];
    if (technique == 1) {
        // The reflection times the absorption colour under the pattern
        // and its noise layer.
        const HGrTexture t[4] = {water->reflection, water->colorTexture, water->patternTexture, water->noise[layer]};
        std::copy(t, t + 4, textures);
    } else if (technique == 2) {
        const HGrTexture t[4] = {water->perturbTexture, water->reflection, water->colorTexture, water->patternTexture};
        std::copy(t, t + 4, textures);
    } else {
        // Techniques 3 and 4: the built-in material data draws no
        // highlight pass, for technique 4 too.
        const HGrTexture t[4] = {water->perturbTexture, water->reflection, water->fresnelTexture,
                                 water->patternTexture};
        std::copy(t, t + 4, textures);
    }
    for (HGrTexture t : textures)
        if (!t)
            return nullptr;
    return GrMaterialCreateFromData(data.size(), data.data(), 4, textures, 0, nullptr, 0);
}

// Technique 1's materials of noise layers 1 to 31 (slot 0 holds layer 0's).
bool BuildNoiseLayers(MapWater* water) {
    for (uint32_t k = 1; k < MAP_WATER_NOISE_LAYERS; ++k) {
        if (water->material[k])
            GrMaterialClose(water->material[k]);
        water->material[k] = BuildMaterial(water, 1, k);
        if (!water->material[k])
            return false;
    }
    return true;
}

bool TryTechnique(MapWater* water, uint32_t technique) {
    HGrMaterial m = BuildMaterial(water, technique);
    if (!m)
        return false;
    // The device prepares materials outside a sub-frame: what the frame
    // queued so far is sent first (the map's frame runs within one).
    if (GrDevInSubFrame(nullptr))
        GrDevFlush(nullptr);
    if (!GrDevPrepareMaterial(nullptr, m)) {
        GrMaterialClose(m);
        return false;
    }
    water->material[0] = m;
    if (technique == 1 && !BuildNoiseLayers(water)) {
        for (HGrMaterial& layer : water->material) {
            if (layer)
                GrMaterialClose(layer);
            layer = nullptr;
        }
        return false;
    }
    return true;
}

void BuildModel(MapWater* water) {
    CloseModel(water);
    // Without a material (no reflection target at a back buffer too small
    // for one) the water has no model, and the next update builds it again.
    if (!water->material[0])
        return;
    static float positions[MAP_WATER_DISC_VERTICES][3];
    static uint16_t indices[MAP_WATER_DISC_INDICES];
    MapWaterDisc(water->radius, positions, indices);
    struct Vertex {
        float x, y, z, nx, ny, nz;
    };
    static Vertex vertices[MAP_WATER_DISC_VERTICES];
    for (uint32_t i = 0; i < MAP_WATER_DISC_VERTICES; ++i)
        vertices[i] = {positions[i][0], positions[i][1], positions[i][2], 0, 0, -1};
    HGrGeoset geoset = GrGeosetCreate(MAP_WATER_DISC_VERTICES, GR_FVF_POSITION | GR_FVF_NORMAL, vertices,
                                      MAP_WATER_DISC_INDICES, indices, 0);
    if (!geoset)
        return;
    const HandleRec* geometry = HandleRecOf(geoset);
    water->model = GrModelCreate(1, &geometry, &water->material[0], nullptr, nullptr);
    GrGeosetClose(geoset);
    if (water->model)
        GrModelSetLayer(water->model, kModelLayer);
}

void ReleaseUnused(MapWater* water) {
    const uint32_t t = water->technique;
    if (t != 1 && t != 2)
        CloseTexture(&water->colorTexture);
    if (t != 1)
        for (HGrTexture& n : water->noise)
            CloseTexture(&n);
    if (t < 2)
        CloseTexture(&water->perturbTexture);
    if (t < 3)
        CloseTexture(&water->fresnelTexture);
    if (t != 4)
        CloseTexture(&water->specularTexture);
    if (!MapWaterUsesReflection(t))
        CloseTexture(&water->reflection);
}

void Prepare(MapWater* water, const MapWaterParams& params) {
    const uint32_t wanted = MapWaterWantedTechnique(params);
    if ((wanted != water->technique && wanted < MAP_WATER_TECHNIQUES && water->supported[wanted]) ||
        params.radius != water->radius) {
        CloseModel(water);
        water->technique = MAP_WATER_NONE;
        Release(water);
        water->radius = params.radius;
    }
    if (water->model) {
        if (MapWaterUsesReflection(water->technique)) {
            bool changed;
            BuildReflection(water, &changed);
            if (changed) {
                // The material names the target: made again around the new
                // one (technique 1: every layer's).
                GrMaterialClose(water->material[0]);
                water->material[0] = BuildMaterial(water, water->technique);
                if (water->technique == 1 && water->material[0] && !BuildNoiseLayers(water)) {
                    GrMaterialClose(water->material[0]);
                    water->material[0] = nullptr;
                }
                BuildModel(water);
                if (!water->model) {
                    // Nothing to draw with: the next update prepares anew.
                    water->technique = MAP_WATER_NONE;
                    Release(water);
                }
            }
        }
        return;
    }
    UpdateColorTexture(water, water->colorCache);
    water->fresnelTexture = Generated(GR_FORMAT_A8, {256, 4}, 1, [](uint32_t, uint32_t n, uint32_t x, uint32_t,
                                                                     uint8_t* out) { *out = MapWaterFresnelTexel(x, n); });
    for (uint32_t k = 0; k < MAP_WATER_NOISE_LAYERS; ++k)
        water->noise[k] = FromName(water->noiseNames[k], 0xFF808080);
    water->patternTexture = FromName(water->patternName, MAP_WATER_NO_PATTERN_ARGB, &water->noPattern);
    if (!water->perturbName.empty())
        water->perturbTexture = GrTextureCreateFromFile(water->perturbName.c_str(), 0);
    if (!water->perturbTexture)
        water->perturbTexture = Generated(GR_FORMAT_V8U8, {256, 256}, 2,
                                          [](uint32_t level, uint32_t n, uint32_t x, uint32_t y, uint8_t* out) {
                                              const float e = std::pow(0.75f, float(level));
                                              MapWaterPerturbTexel(y, x, n, e, reinterpret_cast<int8_t*>(out),
                                                                   reinterpret_cast<int8_t*>(out + 1));
                                          });
    bool changed;
    BuildReflection(water, &changed);
    water->specularTexture =
        Generated(GR_FORMAT_L8, {256, 256}, 1, [](uint32_t, uint32_t n, uint32_t x, uint32_t y, uint8_t* out) {
            *out = MapWaterSpecularTexel(y, x, n);
        });
    MapWaterApplyCaps(GrDevGetMetric(nullptr, GR_METRIC_CAPS), water->supported);
    water->technique =
        MapWaterChooseTechnique(wanted, water->supported, [water](uint32_t t) { return TryTechnique(water, t); });
    if (water->technique == 0 && !water->material[0])
        water->material[0] = BuildMaterial(water, 0);
    ReleaseUnused(water);
    BuildModel(water);
}

void SetConstant(uint32_t which, const float value[4]) {
    static uint32_t ids[MAP_WATER_CONSTS];
    static bool looked = false;
    if (!looked) {
        for (uint32_t i = 0; i < MAP_WATER_CONSTS; ++i)
            ids[i] = GrMatConstGetId(MapWaterConstName(i));
        looked = true;
    }
    GrDevSetConstant(nullptr, ids[which], value);
}

void ColorFloats(uint32_t argb, float alpha, float out[4]) {
    out[0] = float((argb >> 16) & 0xFF) / 255.0f;
    out[1] = float((argb >> 8) & 0xFF) / 255.0f;
    out[2] = float(argb & 0xFF) / 255.0f;
    out[3] = alpha;
}

// Names in a double-zero-ended list: the first count, each empty past
// the list's end.
void ReadNames(const char16_t deps[], std::u16string names[MAP_WATER_NOISE_LAYERS]) {
    const char16_t* p = deps;
    for (uint32_t k = 0; k < MAP_WATER_NOISE_LAYERS; ++k) {
        if (!p || !*p)
            return;
        names[k] = p;
        p += names[k].size() + 1;
    }
}

}  // namespace

MapWater* MapWaterCreate() {
    return new MapWater();
}

MapWater* MapWaterLoad(uint32_t bytes, const uint8_t data[], const char16_t deps[]) {
    MapWater* water = MapWaterCreate();
    if (!data || !bytes)
        water->reflectQuality = 1;
    else if (bytes >= 5 && ByteGetLe32(data) == 1)
        water->reflectQuality = data[4] != 0 ? 1 : 0;
    else if (bytes >= 4 && ByteGetLe32(data) != 1)
        LogWrite(LOG_ERROR, "Map: water chunk of version %u; drawn at low quality", ByteGetLe32(data));
    ReadNames(deps, water->noiseNames);
    if (water->noiseNames[MAP_WATER_NOISE_LAYERS - 1].empty()) {
        // A list that breaks the chunk's rule: the water draws solid layers.
        if (!water->noiseNames[0].empty())
            LogWrite(LOG_ERROR, "Map: water names fewer than %u noise textures; using none", MAP_WATER_NOISE_LAYERS);
        for (std::u16string& n : water->noiseNames)
            n.clear();
    }
    return water;
}

void MapWaterDestroy(MapWater* water) {
    if (!water)
        return;
    CloseModel(water);
    Release(water);
    CloseTexture(&water->reflection);
    delete water;
}

float MapWaterGetLevel(const MapWater* water) {
    return water->z;
}

void MapWaterSetPatternTexture(MapWater* water, const char16_t name[]) {
    Release(water);
    CloseModel(water);
    water->technique = MAP_WATER_NONE;
    water->patternName = name ? name : u"";
}

void MapWaterSetPerturbationTexture(MapWater* water, const char16_t name[]) {
    Release(water);
    CloseModel(water);
    water->technique = MAP_WATER_NONE;
    water->perturbName = name ? name : u"";
}

void MapWaterSetViewer(MapWater* water, const MathVec3& eye) {
    water->viewer = eye;
}

bool MapWaterUpdate(MapWater* water, float dt, const MathVec3& focus, const MathVec3& sunDir, uint32_t sunColor,
                    const MapWaterParams& params) {
    ASSERT(water);
    MapWaterAnimation* anim = MapWaterGetAnimation();
    // 1. Waves.
    water->z = MapWaterWaves(anim, dt, params.waveAmplitude, params.level);
    // Both alphas 0: nothing to draw. Such a water (every map's without
    // water values) builds nothing either, until it shows.
    const uint32_t absorptionAlpha = params.absorption >> 24, patternAlpha = params.pattern >> 24;
    water->visible = absorptionAlpha || patternAlpha ? 1 : 0;
    // 2. Technique and resources.
    if (water->visible)
        Prepare(water, params);
    // 3. The pattern colour on the model.
    if (water->model)
        GrModelSetSubmodelColor(water->model, 0, params.pattern);
    if (water->visible && water->model) {
        // 5. The surface at its height.
        GrTransformPush(GR_TRANSFORM_WORLD);
        GrTransformIdentity(GR_TRANSFORM_WORLD);
        GrTransformTranslate(GR_TRANSFORM_WORLD, {0, 0, water->z});
        GrModelSetTransform(water->model, 0);
        GrTransformPop(GR_TRANSFORM_WORLD, 1);
        // 6. Stage 0 (the pattern) scrolls with the flow.
        const float k0 = dt * 0.01f * params.patternScroll;
        anim->offset0[0] += params.flowX * k0;
        anim->offset0[1] += params.flowY * k0;
        const float stage0[4] = {anim->offset0[0], anim->offset0[1], params.patternScale * 0.00025f, 0};
        SetConstant(MAP_WATER_CONST_STAGE0, stage0);
        // 9. Stage 2: technique 1's noise layer stands, twice as fine as
        // the perturbation, which the others scroll against the flow.
        if (water->technique == 1) {
            const float stage2[4] = {0, 0, params.noiseScale * 0.001f, 0};
            SetConstant(MAP_WATER_CONST_STAGE2, stage2);
        } else if (water->technique >= 2 && water->technique <= 4) {
            const float k2 = dt * 0.02f * params.perturbScroll;
            anim->offset2[0] -= params.flowX * k2;
            anim->offset2[1] -= params.flowY * k2;
            const float stage2[4] = {anim->offset2[0], anim->offset2[1], params.noiseScale * 0.0005f,
                                     params.perturbStrength * 0.04f};
            SetConstant(MAP_WATER_CONST_STAGE2, stage2);
        }
        const float origin[4] = {water->viewer.x, water->viewer.y, water->viewer.z, 0};
        SetConstant(MAP_WATER_CONST_ORIGIN, origin);
        // 10. The colour texture of techniques 1 and 2 (the pattern's
        // colour a constant of their programs).
        if (water->technique == 1 || water->technique == 2) {
            const uint32_t alpha = std::clamp(absorptionAlpha, 1u, 254u);
            const uint32_t color = (params.absorption & 0xFFFFFF) | alpha << 24;
            if (color != water->colorCache) {
                water->colorCache = color;
                UpdateColorTexture(water, color);
            }
            float pattern[4];
            ColorFloats(params.pattern, float(patternAlpha) / 255.0f, pattern);
            SetConstant(MAP_WATER_CONST_PATTERN, pattern);
        }
        // 11. Constants of techniques 3 and 4.
        if (water->technique == 3 || water->technique == 4) {
            float absorption[4], pattern[4];
            ColorFloats(params.absorption, float(std::clamp(absorptionAlpha, 1u, 254u)) / 255.0f, absorption);
            ColorFloats(params.pattern, float(patternAlpha) / 255.0f, pattern);
            const float fresnel[4] = {params.fresnel, params.fresnel, params.fresnel, params.fresnel};
            SetConstant(MAP_WATER_CONST_ABSORPTION, absorption);
            SetConstant(MAP_WATER_CONST_PATTERN, pattern);
            SetConstant(MAP_WATER_CONST_FRESNEL, fresnel);
            if (water->technique == 4) {
                float sun[4];
                ColorFloats(sunColor, 1, sun);
                for (int i = 0; i < 3; ++i)
                    sun[i] *= params.specular;
                SetConstant(MAP_WATER_CONST_SPECULAR, sun);
            }
        }
        // 12. The noise cycle of technique 1.
        if (water->technique == 1) {
            const uint32_t before = anim->layer;
            const uint32_t layer = MapWaterNoiseStep(anim, dt, params.noiseScale);
            if (layer != before && water->material[layer])
                GrModelSetMaterial(water->model, 0, water->material[layer]);
        }
    }
    // The sun highlight's stage (the mirrored sun on screen, from the focus
    // and the sun's direction) feeds a highlight pass that only program
    // materials have; the built-in material data draws none.
    (void)focus;
    (void)sunDir;
    // 13. Whether the reflection pass is wanted.
    water->reflectionWanted =
        MapWaterUsesReflection(water->technique) && water->visible && absorptionAlpha != 0 && patternAlpha != 255;
    return water->reflectionWanted;
}

void MapWaterGather(const MapWater* water, TArray<HGrModel>* list) {
    if (!water->visible || !water->model)
        return;
    list->Add(water->model);
}

void MapWaterDrawReflection(MapWater* water, uint32_t count, const HGrModel models[], uint32_t backdrop) {
    if (!water->reflection)
        return;
    // A render target is set outside a sub-frame: what the frame queued
    // so far is sent first.
    if (GrDevInSubFrame(nullptr))
        GrDevFlush(nullptr);
    GrDevSetRenderTarget(nullptr, water->reflection, nullptr, true);
    const float plane[1][4] = {{0, 0, -1, water->z + 1.0f}};
    GrDevSetClipPlanes(nullptr, 1, plane);
    // Colour too: where the reflection draws nothing (no sky) the backdrop
    // shows, not what the target held before.
    GrDevClear(nullptr, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, backdrop);
    if (count)
        GrDevDrawModels(nullptr, count, models, 0);
    GrDevFlush(nullptr);
    GrDevSetRenderTarget(nullptr, nullptr, nullptr, true);
    GrDevSetClipPlanes(nullptr, 0, nullptr);
}
