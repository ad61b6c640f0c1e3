// The cloud layers (see EnvClouds.h).
#include "Engine/Map/Environment/EnvClouds.h"

#include "Engine/Map/Environment/EnvApi.h"

#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexOp.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Img/GrImage.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Log.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTwoPi = 6.2831855f;
// Must match the field order of EnvSkyVertex as EnvCloudDisc fills it: position, colour, one
// texture coordinate pair.
constexpr uint32_t kCloudFvf = GR_FVF_POSITION | GR_FVF_DIFFUSE | GR_FVF_TEXCOORDS(1);
// The eye's distance from a layer at which the layer shows in full.
constexpr float kFadeDistance = 500.0f;

// Key -1 means the global record, and an index past the end of envArray falls back to it too. The
// reference points at the live record, so later edits to it are seen at once.
const EnvRecord& RecordOfKey(const Environment* env, int32_t key) {
    if (key < 0 || uint32_t(key) >= env->envArray.Count())
        return env->m_global.record;
    return env->envArray[uint32_t(key)]->record;
}

// Gives 1 for 0 and 1, and 8 for 5. The upper bound stops the shift at the top bit; one more shift
// would make p 0 and the loop endless.
uint32_t PowerOfTwoAtOrAbove(uint32_t n) {
    uint32_t p = 1;
    while (p < n && p < 0x80000000u)
        p <<= 1;
    return p;
}

// The white texture whose alpha fades the clouds where the terrain rises
// to altitude h; null when the heights make no image.
HGrTexture AlphaTexture(float h, float fade, const EnvCloudHeights& heights) {
    if (!heights.w || !heights.h || !heights.height)
        return nullptr;
    const Coord2u dims = EnvCloudAlphaDims(heights.w, heights.h);
    // Both images need the same size and level count, because the compressed one is converted from
    // the other level by level.
    const uint32_t levels = GrImageCalcLevels(dims);
    ImgLevelTable argb = GrImageAlloc(GR_FORMAT_A8R8G8B8, dims, levels, nullptr);
    ImgLevelTable dxt = GrImageAlloc(GR_FORMAT_DXT5, dims, levels, nullptr);
    HGrTexture texture = nullptr;
    if (argb && dxt) {
        auto* texels = reinterpret_cast<uint32_t*>(argb[0]);
        for (uint32_t r = 0; r < dims.y; ++r) {
            // Picks the nearest lower height sample. With 100 rows of heights and 64 texel rows,
            // row 63 reads 6300 / 64 = 98, so the index stays below heights.h. The product is
            // taken in 64 bits so that it cannot overflow.
            const uint32_t y = uint32_t(uint64_t(r) * heights.h / dims.y);
            for (uint32_t c = 0; c < dims.x; ++c) {
                const uint32_t x = uint32_t(uint64_t(c) * heights.w / dims.x);
                // World z points down, so the negated height is the terrain's altitude, in the
                // same sense as cloudAltitude.
                const uint8_t a = EnvCloudAlphaByte(-heights.height(x, y), h, fade);
                // White colour bits leave the cloud's colour unchanged when the stages are
                // multiplied.
                texels[size_t(r) * dims.x + c] = uint32_t(a) << 24 | 0xFFFFFFu;
            }
        }
        // The smaller levels are made from the uncompressed image, before the conversion, so that
        // no level is derived from compressed texels.
        GrImageBuildMips(argb, nullptr, GR_FORMAT_A8R8G8B8, dims, 1, levels, 0.0f);
        if (GrImageBlt(dxt, nullptr, GR_FORMAT_DXT5, argb, nullptr, GR_FORMAT_A8R8G8B8, dims, levels, 0))
            texture = GrTextureCreate(dxt, GR_FORMAT_DXT5, dims, levels, GR_TEXTURE_FORCE_MIP_LEVELS);
    }
    if (argb)
        GrImageFree(argb);
    if (dxt)
        GrImageFree(dxt);
    return texture;
}

// Gives the record's altitude a slot unless one already has it. Slots fill from the front and are
// found again by altitude, so at a shared altitude the first record's terrain fade decides.
void AlphaAdd(EnvClouds* clouds, const EnvRecord& r, const EnvCloudHeights& heights) {
    if (!(r.flags & ENV_GROUP_CLOUD) || !r.cloudTexture || r.cloudTerrainFade == 0.0f)
        return;
    for (uint32_t i = 0; i < ENV_CLOUD_ALPHA_SLOTS; ++i) {
        if (clouds->alpha[i] && clouds->alphaKey[i] == r.cloudAltitude)
            return;  // two layers at one altitude share the first one's texture
        if (!clouds->alpha[i]) {
            // If no texture can be made the slot still counts as empty, and the next record takes
            // it over, key included.
            clouds->alpha[i] = AlphaTexture(r.cloudAltitude, r.cloudTerrainFade, heights);
            clouds->alphaKey[i] = r.cloudAltitude;
            return;
        }
    }
    // A layer that finds no slot is still drawn, without the terrain fade, since AlphaOfAltitude
    // returns null for it.
    LogWrite(LOG_ERROR, "Maps can have a maximum of %u cloud alpha textures.", ENV_CLOUD_ALPHA_SLOTS);
}

void CloseModels(EnvClouds* clouds) {
    for (HGrModel& model : clouds->models)
        if (model) {
            GrModelClose(model);
            model = nullptr;
        }
}

void BuildDisc(EnvClouds* clouds) {
    std::vector<EnvSkyVertex> vertices;
    std::vector<uint16_t> indices;
    EnvCloudDisc(&vertices, &indices);
    clouds->disc = GrGeosetCreate(uint32_t(vertices.size()), kCloudFvf, vertices.data(), uint32_t(indices.size()),
                                  indices.data(), 0);  // copied: the vectors keep theirs
}

// The cloud texture modulated by the disc's and the model's colours, its
// alpha multiplied by the terrain alpha's when there is one; blended.
HGrMaterial LayerMaterial(HGrTexture cloud, HGrTexture alpha) {
    // Builds a single pass of two or three stages. The last stage has no texture; it keeps the
    // colour and multiplies the alpha.
    const uint32_t bufferOp = GR_TEXOP_BLEND;
    if (alpha) {
        const uint32_t stageCount = 3;
        const uint32_t args[3] = {0x23, 0x3, 0x8};
        const HGrTexture textures[3] = {cloud, alpha, nullptr};
        const uint32_t colorOps[3] = {GR_TEXOP_MODULATE, GR_TEXOP_MODULATE, GR_TEXOP_KEEP};
        const uint32_t alphaOps[3] = {GR_TEXOP_MODULATE, GR_TEXOP_MODULATE, GR_TEXOP_MODULATE};
        const uint32_t flags[3] = {0xE00, 0x980, 0};
        // The transform numbers pick the matrices that EnvCloudsDraw stores in the model, 0 for
        // the scrolling cloud texture and 1 for the terrain alpha. Both textures are addressed
        // from the disc's one coordinate pair.
        const int32_t arrays[3] = {0, 0, 0}, transforms[3] = {0, 1, -1};
        return GrMaterialCreatePasses(1, &bufferOp, &stageCount, 3, args, textures, colorOps, alphaOps, flags,
                                      arrays, transforms, ENV_CLOUD_MATERIAL_FLAGS, ENV_CLOUD_SORT);
    }
    const uint32_t stageCount = 2;
    const uint32_t args[2] = {0x23, 0x8};
    const HGrTexture textures[2] = {cloud, nullptr};
    const uint32_t colorOps[2] = {GR_TEXOP_MODULATE, GR_TEXOP_KEEP};
    const uint32_t alphaOps[2] = {GR_TEXOP_MODULATE, GR_TEXOP_MODULATE};
    const uint32_t flags[2] = {0xE00, 0};
    const int32_t arrays[2] = {0, 0}, transforms[2] = {0, -1};
    return GrMaterialCreatePasses(1, &bufferOp, &stageCount, 2, args, textures, colorOps, alphaOps, flags, arrays,
                                  transforms, ENV_CLOUD_MATERIAL_FLAGS, ENV_CLOUD_SORT);
}

// Exact comparison works because the key is a copy of the same field. If a record's altitude
// changes later there is no match, and the layer goes without terrain fade until
// EnvCloudsBuildAlpha runs again.
HGrTexture AlphaOfAltitude(const EnvClouds* clouds, float altitude) {
    for (uint32_t i = 0; i < ENV_CLOUD_ALPHA_SLOTS; ++i)
        if (clouds->alpha[i] && clouds->alphaKey[i] == altitude)
            return clouds->alpha[i];
    return nullptr;
}

// Makes one model for each entry of layerKeys that has a cloud texture, with the models sharing
// one disc. A layer that cannot be built keeps a null model, which EnvCloudsDraw skips.
void BuildModels(Environment* env, EnvClouds* clouds) {
    if (!clouds->disc)
        BuildDisc(clouds);
    // The device prepares the layers' materials outside a sub-frame, and the
    // map's frame, whose update builds the layers, runs inside the one its
    // first clear opened: what the frame queued so far is sent first.
    if (GrDevIsCreated() && GrDevInSubFrame(nullptr))
        GrDevFlush(nullptr);
    // The old models go once the new ones hold their textures.
    HGrModel old[ENV_CLOUD_LAYERS] = {clouds->models[0], clouds->models[1]};
    // This line and the one before name slots 0 and 1 by hand, so a change to ENV_CLOUD_LAYERS has
    // to reach them too.
    clouds->models[0] = clouds->models[1] = nullptr;
    for (uint32_t i = 0; i < clouds->layerKeys.size() && i < ENV_CLOUD_LAYERS; ++i) {
        // Reset before the skip below, so that a rebuilt slot does not keep the answer of its
        // former layer.
        clouds->hasAlpha[i] = false;
        const EnvRecord& r = RecordOfKey(env, clouds->layerKeys[i]);
        if (!r.cloudTexture || !clouds->disc)
            continue;
        HGrTexture cloud = GrTextureCreateFromFile(r.cloudTexture, 0);
        HGrMaterial material = nullptr;
        // The material with terrain alpha is tried first. If the device cannot prepare it, the
        // layer falls back to the two-stage one, and hasAlpha stays false so that drawing stores
        // no second matrix.
        if (HGrTexture alpha = AlphaOfAltitude(clouds, r.cloudAltitude)) {
            material = LayerMaterial(cloud, alpha);
            if (material && GrDevPrepareMaterial(nullptr, material)) {
                clouds->hasAlpha[i] = true;
            } else {
                GrMaterialClose(material);
                material = nullptr;
            }
        }
        if (!material) {
            material = LayerMaterial(cloud, nullptr);
            if (material && !GrDevPrepareMaterial(nullptr, material)) {
                LogWrite(LOG_ERROR, "Environment: the device cannot draw cloud layer %u", i);
                GrMaterialClose(material);
                material = nullptr;
            }
        }
        if (material) {
            const HandleRec* geometry[1] = {HandleRecOf(clouds->disc)};
            clouds->models[i] = GrModelCreate(1, geometry, &material, nullptr, nullptr);
            if (clouds->models[i])
                GrModelSetLayer(clouds->models[i], ENV_CLOUD_LAYER);
            // The local handles to material and texture are given up here; the model goes on using
            // what it was created with.
            GrMaterialClose(material);
        }
        GrTextureClose(cloud);
    }
    for (HGrModel model : old)
        if (model)
            GrModelClose(model);
}

}  // namespace

EnvClouds* EnvCloudsConstruct() {
    return new EnvClouds;
}

// Accepts null. The disc and the alpha textures are closed before the models that draw with them,
// which relies on the models holding references of their own.
void EnvCloudsDestroy(EnvClouds* clouds) {
    if (!clouds)
        return;
    if (clouds->disc)
        GrGeosetClose(clouds->disc);
    for (HGrTexture texture : clouds->alpha)
        if (texture)
            GrTextureClose(texture);
    CloseModels(clouds);
    delete clouds;
}

// Rebuilds the alpha textures from the current records and terrain heights. It has to run again
// when an altitude, a terrain fade or the terrain changes, as EnvCloudsUpdate does not do it.
void EnvCloudsBuildAlpha(Environment* env, const EnvCloudHeights& heights) {
    EnvClouds* clouds = env->m_clouds;
    for (uint32_t i = 0; i < ENV_CLOUD_ALPHA_SLOTS; ++i) {
        if (clouds->alpha[i])
            GrTextureClose(clouds->alpha[i]);
        clouds->alpha[i] = nullptr;
        clouds->alphaKey[i] = 0.0f;
    }
    // The global record goes first, so it has first claim on the limited slots and decides the
    // fade at an altitude it shares with a zone.
    AlphaAdd(clouds, env->m_global.record, heights);
    for (uint32_t i = 0; i < env->envArray.Count(); ++i)
        AlphaAdd(clouds, env->envArray[i]->record, heights);
    clouds->alphaBuilt = true;
    // The present models still use the old textures; this makes the next EnvCloudsUpdate rebuild
    // them.
    env->m_cloudsInvalid = true;
}

// Expects m_cloudWeights to be freshly blended and trims it in place. It leaves the keys, weights
// and scroll that EnvCloudsDraw reads, so it runs before drawing.
void EnvCloudsUpdate(Environment* env, float seconds) {
    EnvClouds* clouds = env->m_clouds;
    EnvLayerWeights& weights = env->m_cloudWeights;
    // layerWeight is indexed by the entry count below, so the list has to be cut to the number of
    // layers first.
    EnvLayerWeightsKeepHeaviest(&weights, ENV_CLOUD_LAYERS);
    const uint32_t count = weights.entries.Count();
    // Models depend on which records are used and in what order, not on the weights. A change of
    // weight alone therefore costs no rebuild, while the same two keys in swapped order do.
    bool same = clouds->layersBuilt && !env->m_cloudsInvalid && clouds->layerKeys.size() == count;
    for (uint32_t i = 0; same && i < count; ++i)
        same = clouds->layerKeys[i] == weights.entries[i].key;
    if (!same) {
        clouds->layerKeys.clear();
        for (uint32_t i = 0; i < count; ++i)
            clouds->layerKeys.push_back(weights.entries[i].key);
        BuildModels(env, clouds);
        // Set even when a layer failed to build, so a failure is not retried every frame but at
        // the next change of keys or invalidation.
        clouds->layersBuilt = true;
        env->m_cloudsInvalid = false;
    }
    float drift = 0.0f;
    for (uint32_t i = 0; i < count; ++i) {
        clouds->layerWeight[i] = weights.entries[i].weight;
        // The layers share one scroll, moved by their weighted drift. Weights 0.75 and 0.25 with
        // drifts 2 and 4 give 1.5 + 1 = 2.5, which over 0.016 s along +x adds 2.5 * 0.016 * 0.01 =
        // 0.0004 to scrollU.
        drift += weights.entries[i].weight * RecordOfKey(env, weights.entries[i].key).cloudDrift;
    }
    const float du = drift * seconds * env->m_windDir.x * 0.01f;
    const float dv = drift * seconds * env->m_windDir.y * 0.01f;
    // A drift that is no number would stop the clouds for good.
    if (std::isfinite(du) && std::isfinite(dv)) {
        clouds->scrollU += du;
        clouds->scrollV += dv;
    }
}

// Appends the visible layers' models to the list in the order of layerKeys. The handles remain the
// clouds' own; no reference is taken for the list.
void EnvCloudsDraw(Environment* env, const MathVec3& eye, TArray<HGrModel>* list) {
    EnvClouds* clouds = env->m_clouds;
    const MathRect& rect = env->m_rect;
    for (uint32_t i = 0; i < clouds->layerKeys.size() && i < ENV_CLOUD_LAYERS; ++i) {
        const EnvRecord& r = RecordOfKey(env, clouds->layerKeys[i]);
        HGrModel model = clouds->models[i];
        if (!r.cloudTexture || !model)
            continue;
        // Altitude is -z, for the eye as for the terrain. Zero opacity or zero weight gives 0 here
        // as well and ends the loop the same way.
        const uint32_t alpha = EnvCloudLayerAlpha(-eye.z, r.cloudAltitude, r.cloudOpacity, clouds->layerWeight[i]);
        // A layer the eye is in hides the layers behind it too.
        if (!alpha)
            break;
        const float t = r.cloudTiling;
        GrTransformPush(GR_TRANSFORM_TEXTURE);
        GrTransformIdentity(GR_TRANSFORM_TEXTURE);
        // The eye's position is added to the texture offset so that the pattern stays put in the
        // world while the disc moves with the eye. Scroll and position are both multiplied by the
        // tiling, so layers of different tiling drift at the same speed over the ground.
        GrTransformScaleTranslate(GR_TRANSFORM_TEXTURE, {t, t, 0},
                                  {(eye.x / ENV_CLOUD_SPAN + clouds->scrollU) * t,
                                   (eye.y / ENV_CLOUD_SPAN + clouds->scrollV) * t, 0});
        GrModelStoreMatrix(model, 0);
        // An empty map rectangle would divide by zero below.
        const float w = rect.x1 - rect.x0, h = rect.y1 - rect.y0;
        if (clouds->hasAlpha[i] && w > 0.0f && h > 0.0f) {
            // Each alpha texel lands over its own terrain sample.
            GrTransformIdentity(GR_TRANSFORM_TEXTURE);
            // Maps the disc's coordinates to the map rectangle with v reversed: y0 lands on v = 1
            // and y1 on v = 0. The disc's u is x / (2 * ENV_CLOUD_RADIUS), so the fit needs
            // ENV_CLOUD_SPAN to be twice the radius.
            GrTransformScaleTranslate(GR_TRANSFORM_TEXTURE, {ENV_CLOUD_SPAN / w, -ENV_CLOUD_SPAN / h, 0},
                                      {(eye.x - rect.x0) / w, 1.0f - (eye.y - rect.y0) / h, 0});
            GrModelStoreMatrix(model, 1);
        }
        GrTransformPop(GR_TRANSFORM_TEXTURE, 1);
        GrModelSetSubmodelColor(model, 0, alpha << 24 | 0xFFFFFFu);
        GrTransformPush(GR_TRANSFORM_WORLD);
        GrTransformIdentity(GR_TRANSFORM_WORLD);
        // Only the height is set here; the eye's x and y are already in the texture matrices.
        GrTransformTranslate(GR_TRANSFORM_WORLD, {0, 0, -r.cloudAltitude});
        GrModelSetTransform(model, 0);
        GrTransformPop(GR_TRANSFORM_WORLD, 1);
        list->Add(model);
    }
}

// Replaces the contents of both vectors with a flat disc: vertex 0 in the centre, then the rings
// from the inside out. Ring r starts at vertex 1 + ENV_CLOUD_RING_VERTICES * r. The indices are 16
// bits wide, which limits rings times ring vertices.
void EnvCloudDisc(std::vector<EnvSkyVertex>* vertices, std::vector<uint16_t>* indices) {
    vertices->clear();
    indices->clear();
    vertices->push_back({0, 0, 0, 0xFFFFFFFFu, 0, 0});
    for (uint32_t r = 0; r < ENV_CLOUD_RINGS; ++r) {
        // Needs at least two rings, and the angle below at least two vertices in a ring, or the
        // division is by zero.
        const float f = float(r) / float(ENV_CLOUD_RINGS - 1);
        const float radius = ENV_CLOUD_RADIUS * f;
        // The cloud thins out towards the rim with the square of the radius: halfway out alpha is
        // 0.75 * 255, cut to 191, and at the rim it is 0, so the disc shows no hard edge.
        const uint32_t alpha = uint32_t((1.0f - f * f) * 255.0f);
        for (uint32_t i = 0; i < ENV_CLOUD_RING_VERTICES; ++i) {
            const float theta = float(i) / float(ENV_CLOUD_RING_VERTICES - 1) * kTwoPi;
            const float c = std::cos(theta), s = std::sin(theta);
            vertices->push_back({c * radius, s * radius, 0, alpha << 24 | 0xFFFFFFu, 0.5f * f * c, 0.5f * f * s});
        }
    }
    const uint32_t n = ENV_CLOUD_RING_VERTICES;
    for (uint32_t i = 0; i + 1 < n; ++i)
        indices->insert(indices->end(), {0, uint16_t(1 + i), uint16_t(2 + i)});
    // The last vertex of a ring lies at a full turn, on top of the first, so this triangle closes
    // the fan by index without covering new area.
    indices->insert(indices->end(), {0, uint16_t(n), 1});
    for (uint32_t r = 0; r + 1 < ENV_CLOUD_RINGS; ++r)
        for (uint32_t i = 0; i + 1 < n; ++i) {
            // a is on the inner ring and b at the same angle on the outer one. The two triangles
            // of the quad wind the same way as the fan.
            const uint16_t a = uint16_t(1 + n * r + i), b = uint16_t(1 + n * (r + 1) + i);
            indices->insert(indices->end(), {a, uint16_t(b + 1), uint16_t(a + 1), a, b, uint16_t(b + 1)});
        }
}

// Half the next power of two, at least 1: 100 samples give 128 / 2 = 64 texels, and 1 sample gives
// 1.
Coord2u EnvCloudAlphaDims(uint32_t w, uint32_t h) {
    return {std::max(1u, PowerOfTwoAtOrAbove(w) / 2), std::max(1u, PowerOfTwoAtOrAbove(h) / 2)};
}

// Takes the terrain altitude a, the cloud altitude h and the fade f. Clouds are full up to h - t
// and gone at h. With h = 1000 and f = 0.1, t is 200: terrain at 800 gives 255, at 900 half, cut
// to 127, and at 1000 gives 0.
uint8_t EnvCloudAlphaByte(float a, float h, float f) {
    const float t = 2.0f * f * h;
    float alpha = 1.0f;
    // Written as a negation so that a NaN enters the branch and ends at 0 instead of passing as
    // full cloud.
    if (!(a <= h - t)) {
        alpha = 1.0f - (a - (h - t)) / t;
        // A fade of 0 or a height that is no number leaves no cloud there.
        if (!(alpha > 0.0f))
            alpha = 0.0f;
        // A negative altitude or fade makes t negative and pushes the quotient past 1, which would
        // not fit the byte.
        if (alpha > 1.0f)
            alpha = 1.0f;
    }
    return uint8_t(alpha * 255.0f);
}

// The layer fades with the square of the eye's distance to it, so flying through it shows no
// sudden cut. An eye 250 away has d = 0.5, and at full opacity and weight alpha is 0.25 * 255, cut
// to 63.
uint32_t EnvCloudLayerAlpha(float eyeAltitude, float altitude, float opacity, float weight) {
    const float d = std::min(std::fabs(eyeAltitude - altitude) / kFadeDistance, 1.0f);
    const float a = d * d * opacity * weight;
    // The negated test also catches NaN, which has no defined conversion to an integer.
    if (!(a > 0.0f))
        return 0;
    return a >= 1.0f ? 255u : uint32_t(a * 255.0f);
}
