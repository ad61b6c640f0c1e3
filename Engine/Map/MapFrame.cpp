// The current map's frame (see MapFrame.h).
#include "Engine/Map/MapFrame.h"

#include "Engine/Map/Map.h"
#include "Engine/Map/Environment/EnvApi.h"
#include "Engine/Map/Environment/EnvClouds.h"
#include "Engine/Map/MapChunkOps.h"
#include "Engine/Map/MapOverlay.h"
#include "Engine/Map/MapPrefs.h"
#include "Engine/Map/MapVis.h"
#include "Engine/Map/MapVisDebug.h"
#include "Engine/Map/MapWater.h"
#include "Engine/Map/Occluders.h"
#include "Engine/Map/Sound/MapSound.h"
#include "Engine/Map/Props/PrApi.h"
#include "Engine/Map/Shore/ShrApi.h"
#include "Engine/Map/Terrain/TrnLightMap.h"
#include "Engine/Map/Terrain/TrnPrefs.h"
#include "Engine/Map/Terrain/TrnTerrain.h"
#include "Engine/Map/Terrain/TrnUpdate.h"
#include "Engine/Map/Zones/ZnApi.h"
#include "Engine/Map/Zones/ZnDraw.h"

#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Model/MdlInst.h"
#include "Engine/Services/PostProc/PostProcChain.h"
#include "Engine/Sound/Snd.h"

#include "Base/Rtl/Assert.h"

#include <cmath>

namespace {

constexpr uint32_t UPDATE_SINCE_SNAPSHOT = 1;
constexpr uint32_t UPDATE_DEVICE_PREPARED = 2;
constexpr uint32_t RENDER_OVERLAYS = 1;
constexpr uint32_t RENDER_WATER_VISIBLE = 2;

const MapFrameHooks kDefaultHooks = {SndSetListener};
MapFrameHooks g_hooks = kDefaultHooks;

MathVec3 Sub(const MathVec3& a, const MathVec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

bool Same(const MathVec3& a, const MathVec3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

MapData* Current() {
    MapData* map = MapGetCurrent();
    ASSERT(map);
    return map;
}

// The unit direction from eye to target through the fast reciprocal square
// root; a zero or non-finite length keeps the previous direction, so a
// camera whose eye meets its target spreads no NaN.
MathVec3 ViewDirection(const MathVec3& eye, const MathVec3& target, const MathVec3& previous) {
    const MathVec3 d = Sub(target, eye);
    float scale = d.x * d.x + d.y * d.y + d.z * d.z;
    if (!(scale > 0.0f) || !std::isfinite(scale))
        return previous;
    MathFastRsqrt(&scale);
    const MathVec3 dir = {d.x * scale, d.y * scale, d.z * scale};
    if (!std::isfinite(dir.x) || !std::isfinite(dir.y) || !std::isfinite(dir.z))
        return previous;
    return dir;
}

uint32_t ColorArgb(const EnvColor& c) {
    return uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
}

// The environment's blended water values handed to the water, as the
// environment's own frame would: level, the disc radius, the wave, noise,
// perturbation and pattern values, the horizontal wind direction as the
// flow, both colours; the water's answer is the environment's "water
// visible". Names that changed since the last frame go first.
void UpdateWater(MapData* map, float seconds, const MathVec3& focus, const MathVec3& eye) {
    Environment* env = map->environment;
    MapWater* water = map->water;
    const EnvRecord& r = env->m_current;
    const std::u16string pattern = r.patternTexture ? r.patternTexture : u"";
    const std::u16string perturb = r.perturbTexture ? r.perturbTexture : u"";
    if (!water->namesGiven || pattern != water->givenPattern) {
        MapWaterSetPatternTexture(water, pattern.c_str());
        water->givenPattern = pattern;
    }
    if (!water->namesGiven || perturb != water->givenPerturb) {
        MapWaterSetPerturbationTexture(water, perturb.c_str());
        water->givenPerturb = perturb;
    }
    water->namesGiven = true;
    MapWaterParams p;
    p.level = r.waterLevel;
    p.radius = 33941.0f;
    p.waveAmplitude = r.waveAmplitude;
    p.noiseScale = r.noiseScale;
    p.perturbStrength = r.perturbStrength;
    p.perturbScroll = r.perturbScroll;
    p.patternScale = r.patternScale;
    p.patternScroll = r.patternScroll;
    p.fresnel = r.fresnel;
    p.specular = r.specular;
    p.specularSize = r.specularSize;
    const float length = std::sqrt(env->m_windDir.x * env->m_windDir.x + env->m_windDir.y * env->m_windDir.y);
    if (length > 0) {
        p.flowX = env->m_windDir.x / length;
        p.flowY = env->m_windDir.y / length;
    }
    p.absorption = ColorArgb(r.waterColor[0]);
    p.pattern = ColorArgb(r.waterColor[1]);
    const EnvLightParams light = EnvGetLightParams(env, 0);
    const float bgra[4] = {light.color2.b * light.intensity2, light.color2.g * light.intensity2,
                           light.color2.r * light.intensity2, 255.0f};
    const EnvColor sun = EnvColorToBytes(bgra);
    MapWaterSetViewer(water, eye);
    env->m_waterVisible =
        MapWaterUpdate(water, seconds, focus, EnvGetSunDir(env), ColorArgb(sun), p) ? 1 : 0;
}

// The surf follows the eye, lit by the environment's sun (its main light
// as the diffuse part, its secondary as the ambient) and lying on the
// water.
void UpdateShore(MapData* map, float seconds, const MathVec3& eye) {
    if (map->environment) {
        const EnvLightParams light = EnvGetLightParams(map->environment, 0);
        const uint8_t diffuse[3] = {light.color2.b, light.color2.g, light.color2.r};
        const uint8_t ambient[3] = {light.color1.b, light.color1.g, light.color1.r};
        ShrSetLighting(map->shore, EnvGetSunDir(map->environment), diffuse, light.intensity2, ambient,
                       light.intensity1);
    }
    ShrUpdate(map->shore, seconds, map->water ? MapWaterGetLevel(map->water) : 0.0f, eye);
}

void CaptureTransforms(TArray<HGrModel>* models, unsigned first) {
    if (!models)
        return;
    for (unsigned i = first; i < models->Count(); ++i)
        GrModelCaptureTransform((*models)[i]);
}

}  // namespace

MathVec3 MapListenerPosition(const MathVec3& eye, const MathVec3& target, const MathVec3& dir, bool cinematic) {
    if (cinematic)
        return eye;
    const MathVec3 d = Sub(target, eye);
    const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (!(distance > MAP_LISTENER_RANGE))
        return eye;
    return {target.x - dir.x * MAP_LISTENER_RANGE, target.y - dir.y * MAP_LISTENER_RANGE,
            target.z - dir.z * MAP_LISTENER_RANGE};
}

MapReflectionSources MapReflectionChoose(uint32_t reflections, uint32_t waterFlags, uint32_t count) {
    const bool all = reflections == 3;
    MapReflectionSources sources = {};
    if (reflections > 1) {
        sources.callerModels = count > 0 && ((waterFlags & 1) || all);
        sources.propsAndZones = (waterFlags & 2) || all;
    }
    sources.terrain = (reflections > 0 && (waterFlags & 4)) || all;
    return sources;
}

void MapSetFrameHooks(const MapFrameHooks* hooks) {
    g_hooks = hooks ? *hooks : kDefaultHooks;
}

void MapUpdate(float time, const MathVec3& eye, const MathVec3& target, const MathVec3& up, MathVec3* dir) {
    MapData* map = Current();
    ++map->frameCounter;
    if (map->sound)
        MapSoundUpdate(map->sound, target.x, target.y);
    const MathVec3 d = ViewDirection(eye, target, map->viewDir);
    map->viewDir = d;
    // The environment blends the zones around what the camera looks at;
    // its clouds fade where the terrain rises to them, once it is in.
    if (map->environment && map->terrain && GrDevIsCreated() && !map->environment->m_clouds->alphaBuilt)
        MapEnvBuildCloudAlpha(map);
    if (map->environment)
        EnvUpdate(map->environment, time, target, d);
    // The water's frame needs the device its resources live on.
    if (map->environment && map->water && GrDevIsCreated())
        UpdateWater(map, time, target, eye);
    if (map->shore && GrDevIsCreated())
        UpdateShore(map, time, eye);
    // The light the ground cover's two-texture material reads: the sun's
    // colour (the main light) over the ambient (the secondary).
    if (map->environment && GrDevIsCreated()) {
        const EnvLightParams light = EnvGetLightParams(map->environment, 0);
        const auto rgb = [](const EnvColor& c) { return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b; };
        TrnSetLightConstants(rgb(light.color2), light.intensity2, rgb(light.color1), light.intensity1,
                             EnvGetSunDir(map->environment));
    }

    // Without an environment, or with a water that draws nothing, there is
    // no water level: nothing lies below it, and only water past the map's
    // edge could show.
    const float waterLevel = map->environment && map->water && map->water->visible && GrDevIsCreated()
                                 ? -EnvGetWaterLevel(map->environment)
                                 : INFINITY;
    bool visChanged = false, waterVisible = false;
    MapVisUpdate(eye.x, eye.y, eye.z, waterLevel, &visChanged, &waterVisible);
    if (waterVisible && map->water)
        map->renderFlags |= RENDER_WATER_VISIBLE;
    else
        map->renderFlags &= ~RENDER_WATER_VISIBLE;
    if (!(map->updateFlags & UPDATE_SINCE_SNAPSHOT))
        MapVisSetAllVisible();
    if (!(map->updateFlags & UPDATE_DEVICE_PREPARED))
        map->updateFlags |= UPDATE_DEVICE_PREPARED;

    // The terrain follows the camera; its work waits a frame when the
    // visibility just changed, which costs that frame enough already.
    if (map->terrain) {
        const bool runTasks = !((map->updateFlags & UPDATE_SINCE_SNAPSHOT) && visChanged);
        TrnUpdateFrame(map->terrain, eye, target, runTasks);
    }
    // Props near the camera in cells seen this frame; their own distance
    // limit decides how far.
    if (map->props)
        PrSetView(map->props, eye, target, INFINITY, MapVisGetLevel(MAP_VIS_TYPE_TERRAIN, PR_VIS_LEVEL, nullptr),
                  MapVisGetLevel(MAP_VIS_TYPE_WATER, PR_VIS_LEVEL, nullptr));
    // The zones' grids of procedural props follow the eye.
    if (map->zones) {
        ZnVisLevels vis;
        for (uint32_t level = 0; level < ZN_VIS_LEVELS && level < MAP_VIS_LEVELS; ++level) {
            for (uint32_t kind = 0; kind < MAP_VIS_TYPES; ++kind)
                vis.bits[kind][level] = MapVisGetLevel(kind, level, nullptr);
            vis.wordsPerRow[level] = MapVisLevelWordsPerRow(level);
            vis.side[level] = MAP_CX >> level;
        }
        ZnUpdateView(map->zones, eye, target, &vis);
    }

    if (g_hooks.setListener)
        g_hooks.setListener(MapListenerPosition(eye, target, d, map->cinematic != 0), d);

    if (!Same(eye, map->eye) || !Same(target, map->target) || !Same(up, map->up)) {
        if (map->overlays)
            MapOverlaysRebuildAll(map->overlays);
        map->eye = eye;
        map->target = target;
        map->up = up;
    }
    map->updateFlags |= UPDATE_SINCE_SNAPSHOT;
    if (MapPrefGet(MAP_PREF_VIS_DEBUG) == 1)
        MapVisDebugDraw(map->terrain, INFINITY);
    if (dir)
        *dir = d;
}

void MapGatherModels(float time, TArray<HGrModel>* models, TArray<HGrModel>* second, bool* clear,
                     uint32_t* clearColor) {
    ASSERT(models);
    ASSERT(!clear || clearColor);
    MapData* map = Current();
    if (map->props) {
        static std::vector<HGrModel> propModels, propSecond;
        propModels.clear();
        propSecond.clear();
        PrUpdate(map->props, false, time, map->frameCounter, &propModels, second ? &propSecond : nullptr);
        models->Add(propModels.data(), unsigned(propModels.size()));
        if (second)
            second->Add(propSecond.data(), unsigned(propSecond.size()));
    }
    if (map->zones) {
        static std::vector<HGrModel> zoneModels;
        zoneModels.clear();
        ZnGatherModels(map->zones, 0, time, map->environment ? EnvGetWindSway(map->environment) : 0,
                       map->frameCounter, &zoneModels);
        models->Add(zoneModels.data(), unsigned(zoneModels.size()));
    }
    if ((map->renderFlags & RENDER_OVERLAYS) && map->overlays)
        MapOverlaysGather(map->overlays, time, models);
    if (map->terrain)
        TrnGetModels(map->terrain, MapVisGetLevel(MAP_VIS_TYPE_TERRAIN, MAP_VIS_LEVELS - 1, nullptr),
                     MapVisLevelWordsPerRow(MAP_VIS_LEVELS - 1), models);
    // The surf of the chunks seen, where water shows at all.
    if ((map->renderFlags & RENDER_WATER_VISIBLE) && map->shore)
        ShrGather(map->shore, MapVisGetLevel(MAP_VIS_TYPE_TERRAIN, MAP_VIS_LEVELS - 1, nullptr), models);
    const bool visDebug = MapPrefGet(MAP_PREF_VIS_DEBUG) == 1;
    if (visDebug)
        MapVisDebugGatherLines(models);
    // The occluders near the stored camera cull what lies behind them.
    if (map->occluders) {
        static TArray<MathVec3> corners;
        corners.Clear();
        const uint32_t count = OccludersGatherNear(map->occluders, map->eye, &corners);
        GrTransAddOccluders(count, corners.Ptr());
    }
    // Every model of both lists is drawn under this frame's camera.
    CaptureTransforms(models, 0);
    CaptureTransforms(second, 0);
    // The sky is drawn under a view centred horizontally on the eye, so it
    // stays around the viewer wherever the viewer goes.
    if (map->environment) {
        const unsigned first = models->Count();
        GrTransformPush(GR_TRANSFORM_VIEW);
        GrTransformIdentity(GR_TRANSFORM_VIEW);
        GrTransformLookAt(GR_TRANSFORM_VIEW, {0, 0, map->eye.z},
                          {map->target.x - map->eye.x, map->target.y - map->eye.y, map->target.z}, map->up);
        EnvDraw(map->environment, map->eye, models);
        if ((map->renderFlags & RENDER_WATER_VISIBLE) && map->water)
            MapWaterGather(map->water, models);
        CaptureTransforms(models, first);
        GrTransformPop(GR_TRANSFORM_VIEW, 1);
    }
    // The debug picture lies in screen space, its transforms its own.
    if (visDebug)
        MapVisDebugGatherImage(models);
    if (clear) {
        // The frame is cleared in the environment's fog colour, so that
        // past the map's edge, below the sky's horizon, the haze shows
        // (and not whatever the interface drew last); without an
        // environment there is no clear.
        *clear = map->environment != nullptr;
        *clearColor = 0;
        if (map->environment) {
            const EnvColor fog = EnvGetFogColor(map->environment);
            *clearColor = 0xFF000000u | ColorArgb(fog);
        }
    }
}

void MapRenderReflection(float time, uint32_t count, const HGrModel models[]) {
    MapData* map = Current();
    ASSERT(!count || models);
    // The reflection texture belongs to the water; without one, or when
    // the water wants none, nothing reflects.
    if (!(map->renderFlags & RENDER_WATER_VISIBLE) || !map->water || !map->environment ||
        !EnvGetWaterVisible(map->environment))
        return;
    const uint32_t flags = EnvGetWaterFlags(map->environment);
    const float h = MapWaterGetLevel(map->water);
    // The camera mirrored in the water plane (z grows downwards).
    const MathVec3 eye = {map->eye.x, map->eye.y, 2 * h - map->eye.z};
    const MathVec3 target = {map->target.x, map->target.y, 2 * h - map->target.z};
    const MathVec3 up = MAP_UP;
    GrTransformPush(GR_TRANSFORM_VIEW);
    GrTransformIdentity(GR_TRANSFORM_VIEW);
    GrTransformLookAt(GR_TRANSFORM_VIEW, eye, target, up);
    const MathVec3 dir = ViewDirection(eye, target, map->viewDir);
    ModelPushView();
    ModelSetView(eye.x, eye.y, eye.z, dir.x, dir.y, dir.z);

    ASSERT(!map->renderModels.Count());
    const MapReflectionSources sources = MapReflectionChoose(MapPrefGet(MAP_PREF_REFLECTIONS), flags, count);
    if (sources.callerModels)
        map->renderModels.Add(models, count);
    if (sources.propsAndZones && map->props) {
        static std::vector<HGrModel> propModels;
        propModels.clear();
        PrUpdate(map->props, true, time, map->frameCounter, &propModels, nullptr);
        map->renderModels.Add(propModels.data(), unsigned(propModels.size()));
    }
    if (sources.propsAndZones && map->zones) {
        static std::vector<HGrModel> zoneModels;
        zoneModels.clear();
        ZnGatherModels(map->zones, 1, time, map->environment ? EnvGetWindSway(map->environment) : 0,
                       map->frameCounter, &zoneModels);
        map->renderModels.Add(zoneModels.data(), unsigned(zoneModels.size()));
    }
    if (sources.terrain && map->terrain)
        TrnGetModels(map->terrain, MapVisGetLevel(MAP_VIS_TYPE_WATER, MAP_VIS_LEVELS - 1, nullptr),
                     MapVisLevelWordsPerRow(MAP_VIS_LEVELS - 1), &map->renderModels);
    CaptureTransforms(&map->renderModels, 0);
    // The sky for the mirrored camera, around the origin as in the frame.
    const unsigned first = map->renderModels.Count();
    GrTransformPush(GR_TRANSFORM_VIEW);
    GrTransformIdentity(GR_TRANSFORM_VIEW);
    GrTransformLookAt(GR_TRANSFORM_VIEW, {0, 0, eye.z}, {target.x - eye.x, target.y - eye.y, target.z}, up);
    EnvDraw(map->environment, eye, &map->renderModels);
    CaptureTransforms(&map->renderModels, first);
    GrTransformPop(GR_TRANSFORM_VIEW, 1);

    const EnvColor fog = EnvGetFogColor(map->environment);
    MapWaterDrawReflection(map->water, map->renderModels.Count(), map->renderModels.Ptr(),
                           0xFF000000u | ColorArgb(fog));
    map->renderModels.Clear();
    ModelPopView();
    GrTransformPop(GR_TRANSFORM_VIEW, 1);
}

void MapSnapshot(const MathVec3& eye, const MathVec3& target, const MathVec3& up, HGrTexture renderTarget) {
    MapData* map = Current();
    const MathVec3 savedEye = map->eye, savedTarget = map->target, savedUp = map->up;
    map->updateFlags &= ~UPDATE_SINCE_SNAPSHOT;
    ASSERT(!map->renderModels.Count());

    // The snapshot's camera is the view while the map updates, so the
    // visibility grid clips to its frustum.
    MathVec3 dir;
    GrTransformPush(GR_TRANSFORM_VIEW);
    GrTransformIdentity(GR_TRANSFORM_VIEW);
    const MathVec3 d0 = ViewDirection(eye, target, map->viewDir);
    GrTransformLookAt(GR_TRANSFORM_VIEW, eye, {eye.x + d0.x, eye.y + d0.y, eye.z + d0.z}, up);
    MapUpdate(0.0f, eye, target, up, &dir);
    ModelAddHighDetailRef(1);
    ModelAddFullLodRef(1);
    MapRenderReflection(0.0f, 0, nullptr);
    ModelPushView();
    ModelSetView(eye.x, eye.y, eye.z, dir.x, dir.y, dir.z);

    const uint32_t renderFlags = map->renderFlags;
    map->renderFlags &= ~RENDER_OVERLAYS;
    bool clear = false;
    uint32_t clearColor = 0;
    MapGatherModels(0.0f, &map->renderModels, nullptr, &clear, &clearColor);
    map->renderFlags = renderFlags;
    ModelAddFullLodRef(-1);
    ModelAddHighDetailRef(-1);

    if (renderTarget) {
        GrDevSetRenderTarget(nullptr, renderTarget, nullptr, true);
        GrDevClear(nullptr, 3, clearColor);
        if (map->renderModels.Count())
            GrDevDrawModels(nullptr, map->renderModels.Count(), map->renderModels.Ptr(), 0);
        GrDevFlush(nullptr);
        GrDevSetRenderTarget(nullptr, nullptr, nullptr, true);
    } else {
        PostProcManagerRender(map->renderModels, nullptr, clear, &clearColor);
    }
    GrTransformPop(GR_TRANSFORM_VIEW, 1);
    ModelPopView();

    map->updateFlags &= ~UPDATE_SINCE_SNAPSHOT;
    map->renderModels.Clear();
    MapUpdate(0.0f, savedEye, savedTarget, savedUp, &dir);
}

void MapCinematicBegin() {
    MapData* map = Current();
    map->cinematic = 1;
    TrnSetBudget(1);
    if (map->zones)
        ZnSetOcclusionFade(map->zones, false);
    if (map->sound)
        MapSoundEnable(map->sound, false, true);
}

void MapCinematicEnd() {
    MapData* map = MapGetCurrent();
    if (!map)
        return;
    map->cinematic = 0;
    TrnSetBudget(0);
    if (map->zones)
        ZnSetOcclusionFade(map->zones, true);
    TrnEnableUpdates(true);
    if (map->sound)
        MapSoundEnable(map->sound, true, true);
}

void MapComputeView(float seconds, const MathVec3& eye, const MathVec3& target, MathVec3* dir) {
    MapUpdate(seconds, eye, target, MAP_UP, dir);
}

void MapSetCollecting(bool on) {
    Current()->collecting = on;
}

bool MapIsCollecting() {
    const MapData* map = MapGetCurrent();
    return map && map->collecting;
}

void MapRender(float seconds, const TArray<HGrModel>* worldModels) {
    MapData* map = Current();
    const uint32_t count = worldModels ? worldModels->Count() : 0;
    MapRenderReflection(seconds, count, count ? worldModels->Ptr() : nullptr);
    map->frameModels.Clear();
    if (count)
        map->frameModels.Add(worldModels->Ptr(), count);
    MapGatherModels(seconds, &map->frameModels, nullptr, &map->frameClear, &map->frameClearColor);
}

bool MapRenderPost(const TArray<HGrModel>* overlayModels) {
    MapData* map = Current();
    PostProcManagerRender(map->frameModels, overlayModels, map->frameClear, &map->frameClearColor);
    map->frameModels.Clear();
    return PostProcIsEnabled();
}

void MapRenderPlain(const TArray<HGrModel>* overlayModels) {
    MapData* map = Current();
    GrDevClear(nullptr, map->frameClear ? DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH : DDI_CLEAR_DEPTH, map->frameClearColor);
    if (map->frameModels.Count())
        GrDevDrawModels(nullptr, map->frameModels.Count(), map->frameModels.Ptr(), 0);
    if (overlayModels && overlayModels->Count())
        GrDevDrawModels(nullptr, overlayModels->Count(), overlayModels->Ptr(), 0);
    GrDevFlush(nullptr);
    map->frameModels.Clear();
}
