// The sky's dome and sun (see EnvSky.h).
#include "Engine/Map/Environment/EnvSky.h"

#include "Engine/Map/Environment/EnvApi.h"
#include "Engine/Map/Environment/EnvSkyDome.h"
#include "Engine/Map/Environment/EnvSkyMaterial.h"

#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrMatConst.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrMaterialFile.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexOp.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/GrTransform.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Log.h"

#include <cmath>

namespace {

// Draws the sky from an outer dome, an optional inner dome and a sun billboard. The first update
// builds the models; later ones keep the heaviest layers, rebuild the dome materials when the kept
// keys or their order change, and otherwise send just the new weights. Drawing then sets the haze,
// the scroll and the inner dome's scale and appends the models to the caller's list. Updates must
// come first, since they create the domes and advance the rotations that drawing reads.
constexpr float kTwoPi = 6.2831855f;
// Rotation speeds are radians per 32 seconds.
constexpr float kRotationPerSecond = 0.03125f;
// The sun's size 1 is a billboard 50,000 units wide at the dome's distance.
constexpr float kSunHalfSide = 25000.0f;
// Must describe EnvSkyVertex exactly: 12 bytes of position, 4 of colour and 8 of texture
// coordinates make the 24 asserted below.
constexpr uint32_t kSkyFvf = GR_FVF_POSITION | GR_FVF_DIFFUSE | GR_FVF_TEXCOORDS(1);
static_assert(sizeof(EnvSkyVertex) == 24, "the sky's vertex is position, colour and one coordinate pair");

// Gives the caller a handle of its own, to be closed separately from the one passed in.
HGrTexture Duplicate(HGrTexture texture) {
    return HandleFromRec<HGrTexture>(HandleDuplicate(HandleRecOf(texture)));
}

// The ids are looked up by name on the first call and kept for the rest of the run, so later calls
// only index the table.
void SetConstant(uint32_t which, const float value[4]) {
    static uint32_t ids[ENV_SKY_CONSTS];
    static bool looked = false;
    if (!looked) {
        for (uint32_t i = 0; i < ENV_SKY_CONSTS; ++i)
            ids[i] = GrMatConstGetId(EnvSkyConstName(i));
        looked = true;
    }
    GrDevSetConstant(nullptr, ids[which], value);
}

bool SameName(const char16_t* a, const char16_t* b) {
    // A null name equals only another null; past this check both pointers can be read as text.
    if (!a || !b)
        return a == b;
    return std::u16string_view(a) == std::u16string_view(b);
}

// Key -1 and any index past the zone array fall back to the global record.
const EnvRecord& RecordOfKey(const Environment* env, int32_t key) {
    if (key < 0 || uint32_t(key) >= env->envArray.Count())
        return env->m_global.record;
    return env->envArray[uint32_t(key)]->record;
}

// A texture of the name: the cached ramp when there is one, else the file;
// the placeholder when the record names none.
HGrTexture LayerTexture(EnvSky* sky, const char16_t* name, bool cached) {
    // Each path returns a handle the caller must close. The placeholder and the cached ramps are
    // duplicated so that closing the result leaves the sky's own handles open.
    if (!name)
        return Duplicate(sky->placeholder);
    if (cached) {
        const auto it = sky->cache.find(name);
        if (it != sky->cache.end())
            return Duplicate(it->second);
    }
    return GrTextureCreateFromFile(name, 0);
}

// The dome's material for the kept layers: the first ramp loaded, its
// cloud texture blended over it by the cloud's alpha and moved by texture
// transform 0; a second ramp and its clouds blended over that by the dome
// colour's alpha (the second layer's weight).
HGrMaterial DomeMaterial(uint32_t count, const HGrTexture ramps[], const HGrTexture seconds[], const bool hasSecond[]) {
    ASSERT(count && count <= ENV_SKY_MAX_LAYERS);
    // Room for a ramp and a cloud texture for each of two layers.
    HGrTexture textures[4];
    uint32_t ops[4], flags[4];
    int32_t arrays[4] = {0, 0, 0, 0}, transforms[4] = {-1, -1, -1, -1};
    uint32_t n = 0;
    for (uint32_t i = 0; i < count; ++i) {
        // The first layer is the base and carries no weight; the second is scaled by the constant
        // alpha in both of its stages.
        const uint32_t weighted = i ? (GR_TEXFLAG_MODULATE_ARG | GR_TEXFLAG_ARG_ALPHA_CONSTANT) : 0;
        textures[n] = ramps[i];
        ops[n] = i ? GR_TEXOP_BLEND : GR_TEXOP_LOAD;
        flags[n++] = weighted;
        // A second layer's clouds come with it even when only the first has any,
        // so that a layer's clouds fade with its weight.
        const bool any = hasSecond[0] || (count > 1 && hasSecond[1]);
        // If just one of two layers has clouds, the stages are still ramp, cloud, ramp, cloud, and
        // the layer without clouds supplies the transparent placeholder. A single layer without
        // clouds takes one stage.
        if (hasSecond[i] || (count > 1 && any)) {
            textures[n] = seconds[i];
            ops[n] = GR_TEXOP_BLEND;
            flags[n] = weighted | GR_TEXFLAG_TEXTURE_TRANSFORM;
            // Cloud stages use transform 0, the matrix EnvSkyDraw stores in the dome; ramps keep
            // -1. The increment sits on the last write, so the whole stage lands at one index.
            transforms[n++] = 0;
        }
    }
    return GrMaterialCreate(n, textures, ops, flags, arrays, transforms, ENV_SKY_MATERIAL_FLAGS, ENV_SKY_DOME_SORT);
}

// The programmed outer dome's material: the layers' ramps and second
// textures interleaved; null when the device takes none.
HGrMaterial OuterProgramMaterial(uint32_t count, const HGrTexture ramps[], const HGrTexture seconds[]) {
    // For two layers the order is ramp 0, second 0, ramp 1, second 1.
    HGrTexture textures[2 * ENV_SKY_MAX_LAYERS];
    for (uint32_t i = 0; i < count; ++i) {
        textures[2 * i] = ramps[i];
        textures[2 * i + 1] = seconds[i];
    }
    const std::vector<uint8_t>& data = EnvSkyMaterialData(false, count);
    return GrMaterialCreateFromData(data.size(), data.data(), 2 * count, textures, 0, nullptr,
                                    ENV_SKY_OUTER_PROGRAM_FLAGS);
}

// Depends on the kept keys and their order but not on the weights, so a change of weight alone
// needs no rebuild.
void BuildLayers(Environment* env, EnvSky* sky) {
    const TArray<EnvLayerWeight>& kept = env->m_skyWeights.entries;
    const uint32_t count = kept.Count();
    ASSERT(count && count <= ENV_SKY_MAX_LAYERS);
    HGrTexture ramps[ENV_SKY_MAX_LAYERS], seconds[ENV_SKY_MAX_LAYERS], thirds[ENV_SKY_MAX_LAYERS];
    bool hasSecond[ENV_SKY_MAX_LAYERS] = {};
    sky->thirdTexture = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const EnvRecord& r = RecordOfKey(env, kept[i].key);
        // Ramps alone go through the cache, which is what PreloadAll fills.
        ramps[i] = LayerTexture(sky, r.skyTexture[0], true);
        seconds[i] = LayerTexture(sky, r.skyTexture[1], false);
        thirds[i] = LayerTexture(sky, r.skyTexture[2], false);
        hasSecond[i] = r.skyTexture[1] != nullptr;
        if (r.skyTexture[2])
            sky->thirdTexture = 1;
    }
    // Without shaders, or when the programmed material cannot be made, the dome falls back to
    // fixed texture stages. The flag records which path was taken, because weights and scroll are
    // sent differently for each.
    HGrMaterial material = sky->useShaders ? OuterProgramMaterial(count, ramps, seconds) : nullptr;
    sky->outerProgrammed = material != nullptr;
    if (!material)
        material = DomeMaterial(count, ramps, seconds, hasSecond);
    GrModelSetMaterialAll(sky->outerDome, material);
    GrMaterialClose(material);
    if (sky->innerDome) {
        const std::vector<uint8_t>& data = EnvSkyMaterialData(true, count);
        HGrMaterial inner = GrMaterialCreateFromData(data.size(), data.data(), count, thirds, 0, nullptr,
                                                     ENV_SKY_INNER_PROGRAM_FLAGS);
        if (inner) {
            GrModelSetMaterialAll(sky->innerDome, inner);
            GrMaterialClose(inner);
        } else {
            sky->thirdTexture = 0;  // nothing to draw it with
        }
    }
    // Closed only now because both dome materials are created from these handles.
    for (uint32_t i = 0; i < count; ++i) {
        GrTextureClose(ramps[i]);
        GrTextureClose(seconds[i]);
        GrTextureClose(thirds[i]);
    }
    sky->layerCount = count;
    sky->layerSecond[0] = hasSecond[0];
    sky->layerSecond[1] = count > 1 && hasSecond[1];
    sky->layersBuilt = true;
}

// Drops the old billboard first, so a record without a sun texture or size leaves no sun.
void BuildSun(EnvSky* sky, const EnvRecord& record, const MathVec3& sunDir) {
    if (sky->sun) {
        GrModelClose(sky->sun);
        sky->sun = nullptr;
    }
    // Written as a negated comparison so that a size that is not a number also gives no sun.
    if (!record.sunTexture || !(record.sunSize > 0.0f))
        return;
    MathVec3 c[4];
    // A sunSize of 0.2 gives a half side of 5,000 units.
    EnvSkySunCorners(sunDir, record.sunSize * kSunHalfSide, sky->domeDistance, c);
    const EnvSkyVertex vertices[4] = {
        {c[0].x, c[0].y, c[0].z, 0xFFFFFFFFu, 0, 0},
        {c[1].x, c[1].y, c[1].z, 0xFFFFFFFFu, 1, 0},
        {c[2].x, c[2].y, c[2].z, 0xFFFFFFFFu, 0, 1},
        {c[3].x, c[3].y, c[3].z, 0xFFFFFFFFu, 1, 1},
    };
    // Two triangles that share the edge from corner 1 to corner 2 and wind the same way.
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    HGrGeoset geoset = GrGeosetCreate(4, kSkyFvf, vertices, 6, indices, 0);
    if (!geoset)
        return;
    HGrTexture texture = GrTextureCreateFromFile(record.sunTexture, 0);
    const uint32_t op = GR_TEXOP_BLEND, flags = 0;
    HGrMaterial material =
        GrMaterialCreate(1, &texture, &op, &flags, nullptr, nullptr, ENV_SKY_MATERIAL_FLAGS, ENV_SKY_SUN_SORT);
    const HandleRec* geometry[1] = {HandleRecOf(geoset)};
    sky->sun = GrModelCreate(1, geometry, &material, nullptr, nullptr);
    if (sky->sun) {
        GrModelSetLayer(sky->sun, ENV_SKY_LAYER);
        // The identity matrix places the model at the origin whatever the world transform was, and
        // the pop restores that transform.
        GrTransformPush(GR_TRANSFORM_WORLD);
        GrTransformIdentity(GR_TRANSFORM_WORLD);
        GrModelSetTransform(sky->sun, 0);
        GrTransformPop(GR_TRANSFORM_WORLD, 1);
    }
    GrGeosetClose(geoset);
    GrTextureClose(texture);
    GrMaterialClose(material);
}

// The global ramp goes first so that it finds room before the zones fill the cache. Zones that do
// not set the sky group are passed over.
void PreloadAll(Environment* env, EnvSky* sky) {
    EnvSkyPreload(sky, env->m_global.record.skyTexture[0]);
    for (uint32_t i = 0; i < env->envArray.Count(); ++i) {
        const EnvRecord& r = env->envArray[i]->record;
        if (r.flags & ENV_GROUP_SKY)
            EnvSkyPreload(sky, r.skyTexture[0]);
    }
}

// A dome of its own geoset under the solid transparent material, placed at
// the origin; null when the device takes none.
HGrModel DomeModel(float distance) {
    std::vector<EnvSkyVertex> vertices;
    std::vector<uint16_t> indices;
    EnvSkyDome(distance, &vertices, &indices);
    HGrGeoset geoset = GrGeosetCreate(uint32_t(vertices.size()), kSkyFvf, vertices.data(), uint32_t(indices.size()),
                                      indices.data(), 0);  // copied: the vectors keep theirs
    const uint32_t transparent = 0;
    // A stand-by material that shows nothing until BuildLayers replaces it.
    HGrMaterial material = GrBuildSolidColorMaterial(&transparent, ENV_SKY_MATERIAL_FLAGS, 0);
    HGrModel model = nullptr;
    if (geoset) {
        const HandleRec* geometry[1] = {HandleRecOf(geoset)};
        model = GrModelCreate(1, geometry, &material, nullptr, nullptr);
    }
    if (model) {
        GrModelSetLayer(model, ENV_SKY_LAYER);
        GrTransformPush(GR_TRANSFORM_WORLD);
        GrTransformIdentity(GR_TRANSFORM_WORLD);
        GrModelSetTransform(model, 0);
        GrTransformPop(GR_TRANSFORM_WORLD, 1);
    }
    if (geoset)
        GrGeosetClose(geoset);
    if (material)
        GrMaterialClose(material);
    return model;
}

void Init(Environment* env, EnvSky* sky, const EnvRecord& record) {
    ASSERTMSG(env->m_skyFarDist != 0, "m_farDist != 0");
    sky->domeDistance = env->m_skyFarDist;
    // Set before anything is built, so a dome that cannot be made is not tried again on each
    // update.
    sky->initialised = true;
    const uint32_t transparent = 0;
    // Needed before PreloadAll, since EnvSkyPreload asserts that it exists.
    sky->placeholder = GrBuildSolidColorTexture(&transparent);

    // With no device the capabilities read as 0, which selects the path without shaders. All the
    // program bits must be present, not just some.
    const uint32_t caps = GrDevIsCreated() ? GrDevGetMetric(nullptr, GR_METRIC_CAPS) : 0;
    sky->useShaders = (caps & ENV_SKY_CAPS_PROGRAMS) == ENV_SKY_CAPS_PROGRAMS;
    sky->outerDome = DomeModel(sky->domeDistance);
    if (sky->useShaders)
        sky->innerDome = DomeModel(sky->domeDistance);
    // Reads domeDistance, so it has to follow the assignment above.
    BuildSun(sky, record, EnvGetSunDir(env));
    PreloadAll(env, sky);
    LogWrite(LOG_DEBUG, "Environment: the sky is built (%s)", record.skyTexture[0] ? "a ramp" : "no ramp");
}

}  // namespace

EnvSky* EnvSkyConstruct() {
    return new EnvSky;
}

void EnvSkyDestroy(EnvSky* sky) {
    if (!sky)
        return;
    if (sky->outerDome)
        GrModelClose(sky->outerDome);
    if (sky->innerDome)
        GrModelClose(sky->innerDome);
    if (sky->sun)
        GrModelClose(sky->sun);
    if (sky->placeholder)
        GrTextureClose(sky->placeholder);
    for (auto& [name, texture] : sky->cache)
        GrTextureClose(texture);
    delete sky;
}

void EnvSkyPreload(EnvSky* sky, const char16_t name[]) {
    ASSERTMSG(sky->placeholder, "m_placeHolderTexture");
    // A full cache is no error: LayerTexture loads a ramp it does not find there from its file.
    if (!name || sky->cache.count(name) || sky->cache.size() >= ENV_SKY_CACHE_MAX)
        return;
    sky->cache.emplace(name, GrTextureCreateFromFile(name, 0));
}

void EnvSkyUpdate(Environment* env, float seconds, const EnvRecord& blended) {
    EnvSky* sky = env->m_sky;
    // This must still be last frame's record when the update runs, or changes to the sun would go
    // unnoticed.
    const EnvRecord& previous = env->m_current;
    if (!sky->initialised)
        Init(env, sky, blended);
    else if (blended.sunSize != previous.sunSize || !SameName(blended.sunTexture, previous.sunTexture) ||
             blended.sunAngle != previous.sunAngle)
        BuildSun(sky, blended, EnvGetSunDir(env));
    if (!sky->outerDome)
        return;

    EnvLayerWeights& weights = env->m_skyWeights;
    ASSERTMSG(weights.entries.Count(), "m_selectArray.Count()");
    // Sorting puts the heaviest layer first, which makes it the base of the dome's material.
    EnvLayerWeightsKeepHeaviest(&weights, ENV_SKY_MAX_LAYERS);
    // Keys are compared in order, so a change from {4, 7} to {7, 4} rebuilds the materials: the
    // base layer has changed. The count is checked first, which keeps the loop below within
    // layerKeys.
    bool same = sky->layersBuilt && !env->m_skyInvalid && sky->layerKeys.size() == weights.entries.Count();
    for (uint32_t i = 0; same && i < weights.entries.Count(); ++i)
        same = sky->layerKeys[i] == weights.entries[i].key;
    if (!same) {
        BuildLayers(env, sky);
        sky->layerKeys.clear();
        for (uint32_t i = 0; i < weights.entries.Count(); ++i)
            sky->layerKeys.push_back(weights.entries[i].key);
        env->m_skyInvalid = false;
    }
    // A single layer has nothing to blend with, so no weight is sent for it.
    if (weights.entries.Count() == 2) {
        if (sky->outerProgrammed) {
            const float w0[4] = {0, 0, 0, weights.entries[0].weight}, w1[4] = {0, 0, 0, weights.entries[1].weight};
            SetConstant(ENV_SKY_CONST_BLEND0, w0);
            SetConstant(ENV_SKY_CONST_BLEND1, w1);
        } else {
            // Fixed stages take the second layer's share from the dome colour's alpha, so the
            // first weight is passed in and its complement comes back.
            const uint32_t color = EnvSkyBlendColor(weights.entries[0].weight);
            GrModelSetColor(sky->outerDome, color);
            GrModelSetAlpha(sky->outerDome, color >> 24);
        }
    }
    // The rotations follow the speeds of the record shown last frame.
    sky->rotation[0] += seconds * previous.skyRotation[0] * kRotationPerSecond;
    // The sum is not wrapped here; EnvSkyScroll reduces it to part of a turn. A speed of 6.2831855
    // makes one turn in 32 seconds.
    sky->rotation[1] += seconds * previous.skyRotation[1] * kRotationPerSecond;
}

void EnvSkyDraw(EnvSky* sky, const EnvRecord& current, TArray<HGrModel>* list) {
    if (!sky->outerDome)
        return;
    if (sky->useShaders) {
        float haze[4];
        EnvSkyHazeScale(current, haze);
        SetConstant(ENV_SKY_CONST_HAZE_SCALE, haze);
        const float scroll1[4] = {EnvSkyScroll(sky->rotation[0]), 0, 0, 0};
        SetConstant(ENV_SKY_CONST_CLOUD_SCROLL1, scroll1);
        if (sky->innerDome) {
            const float scroll2[4] = {EnvSkyScroll(sky->rotation[1]), 0, 0, 0};
            SetConstant(ENV_SKY_CONST_CLOUD_SCROLL2, scroll2);
        }
    }
    // Tests the material in use rather than useShaders, because a device with shaders can still
    // end up on the fixed stages.
    if (!sky->outerProgrammed) {
        // The clouds turn with the first rotation: a texture matrix moving u.
        GrTransformPush(GR_TRANSFORM_TEXTURE);
        GrTransformIdentity(GR_TRANSFORM_TEXTURE);
        GrTransformTranslate(GR_TRANSFORM_TEXTURE, {EnvSkyScroll(sky->rotation[0]), 0, 0});
        GrModelStoreMatrix(sky->outerDome, 0);
        GrTransformPop(GR_TRANSFORM_TEXTURE, 1);
    }
    list->Add(sky->outerDome);
    // thirdTexture is 0 when no kept layer names a third texture or when the inner material could
    // not be made.
    if (sky->innerDome && sky->thirdTexture && sky->layersBuilt) {
        const float s = EnvSkyInnerScale(current.skyInnerScale);
        GrTransformPush(GR_TRANSFORM_WORLD);
        GrTransformIdentity(GR_TRANSFORM_WORLD);
        GrTransformScaleUniform(GR_TRANSFORM_WORLD, s);
        GrModelSetTransform(sky->innerDome, 0);
        GrTransformPop(GR_TRANSFORM_WORLD, 1);
        list->Add(sky->innerDome);
    }
    if (sky->sun)
        list->Add(sky->sun);
}

void EnvSkyHazeScale(const EnvRecord& record, float out[4]) {
    const float h = record.skyHazeHeight;
    // A height of 1000 gives a scale of 0.000001. Zero and non-finite heights take the no-haze
    // value.
    const float scale = h != 0.0f && std::isfinite(h) ? 1.0f / (h * h) : ENV_SKY_NO_HAZE;
    // Catches heights so small that their square underflows to zero and the division gives
    // infinity.
    out[0] = std::isfinite(scale) ? scale : ENV_SKY_NO_HAZE;
    out[1] = std::isfinite(record.skyHazeOffset) ? -record.skyHazeOffset : 0.0f;
    out[2] = out[3] = 0;
}

float EnvSkyInnerScale(float innerScale) {
    const float s = innerScale < 0.95f ? innerScale : 0.95f;  // not a number takes 0.95
    // Maps the record's value to at most 0.975, which keeps the inner dome inside the outer one:
    // 0.5 gives 0.75, and the default 1.0 is first capped to 0.95.
    return 0.5f + 0.5f * (std::isfinite(s) ? s : 0.95f);
}

// Builds a square of half side h around the point d units against the light's direction. For s =
// (1, 0, 0), d = 100 and h = 10 the centre is (-100, 0, 0), r is (0, 1, 0), u is (0, 0, -1) and
// the first corner is (-100, -10, -10).
void EnvSkySunCorners(const MathVec3& s, float h, float d, MathVec3 corners[4]) {
    const MathVec3 p = {-s.x, -s.y, -s.z};
    const MathVec3 c = {p.x * d, p.y * d, p.z * d};
    MathVec3 r = {p.y, -p.x, 0};
    float len = r.x * r.x + r.y * r.y;
    if (!(len > 0.0f)) {
        r = {0, 1, 0};  // a sun straight overhead: any horizontal axis will do
    } else {
        MathFastRsqrt(&len);
        r = {r.x * len, r.y * len, 0};
    }
    MathVec3 u = {p.y * r.z - p.z * r.y, p.z * r.x - p.x * r.z, p.x * r.y - p.y * r.x};
    len = u.x * u.x + u.y * u.y + u.z * u.z;
    MathFastRsqrt(&len);
    u = {u.x * len, u.y * len, u.z * len};
    // The signs give the corners in the order BuildSun's texture coordinates and indices expect.
    const float sx[4] = {-1, 1, -1, 1}, sy[4] = {1, 1, -1, -1};
    for (int i = 0; i < 4; ++i)
        corners[i] = {c.x + h * (sx[i] * r.x + sy[i] * u.x), c.y + h * (sx[i] * r.y + sy[i] * u.y),
                      c.z + h * (sx[i] * r.z + sy[i] * u.z)};
}

uint32_t EnvSkyBlendColor(float firstWeight) {
    float w = firstWeight;
    // The negated test also turns a weight that is not a number into 0, which shows the second
    // layer in full.
    if (!(w > 0.0f))
        w = 0.0f;
    if (w > 1.0f)
        w = 1.0f;
    // The second layer's share as a byte, repeated in all four channels. A first weight of 0.75
    // gives 255 - 191 = 64, or 0x40404040.
    const uint32_t b = 255u - uint32_t(std::floor(w * 255.0f));
    return b << 24 | b << 16 | b << 8 | b;
}

float EnvSkyScroll(float rotation) {
    // Keeps the fraction of a turn and its sign: 1.25 turns give 0.25 and -1.25 turns give -0.25.
    // Whole turns can be dropped because they leave a repeating texture where it was.
    const float a = std::fmod(rotation / kTwoPi, 1.0f);
    return std::isfinite(a) ? a : 0.0f;
}
