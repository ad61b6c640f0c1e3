// The environment's life: creation, initialisation, fades, the accessors
// and destruction. The blending of each frame is in EnvBlend.cpp.
#include "Engine/Map/Environment/EnvApi.h"

#include "Engine/Map/Environment/EnvClouds.h"
#include "Engine/Map/Environment/EnvDataImport.h"
#include "Engine/Map/Environment/EnvFireworks.h"
#include "Engine/Map/Environment/EnvNames.h"
#include "Engine/Map/Environment/EnvSky.h"

#include "Engine/Gr/GrDev.h"
#include "Engine/Services/PostProc/PostProcSettings.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"

namespace {

float s_fogScale = 1.0f;

// How far the sky's domes reach.
constexpr float kSkyFarDist = 33941.0f;
// Cells of 16 tiles (1536 units) for the zones' partition.
constexpr uint32_t kZoneCellTiles = 16;

uint32_t FogArgb(const EnvColor& c, uint32_t alpha) {
    return (alpha << 24) | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
}

// The show's night over a global record: dim lights, black fog, no sun and
// the sky's ramp without its clouds or a third layer.
void ApplyNight(EnvRecord* g) {
    g->lightIntensity1 = 0.2f;
    g->lightIntensity2 = 0.896094024f;
    g->lightColor1 = {118, 116, 105, g->lightColor1.a};
    g->lightColor2 = {255, 127, 118, g->lightColor2.a};
    g->fogColor = {0, 0, 0, g->fogColor.a};
    g->m_postLevel = 0.6f;
    g->skyHazeHeight = 1.0f;
    g->sunSize = 0.0f;
    for (uint32_t i = 1; i < ENV_SKY_LAYERS; ++i) {
        EnvNameRelease(g->skyTexture[i]);
        g->skyTexture[i] = nullptr;
    }
}

// Ends a running show: its objects go and the global record saved when it
// started comes back. False when no show runs.
bool EndFireworks(Environment* env) {
    if (!env->m_fireworks)
        return false;
    FwDestroy(env->m_fireworks);
    env->m_fireworks = nullptr;
    EnvRecordRelease(&env->m_global.record);
    env->m_global.record = env->m_saved;
    env->m_saved = {};
    return true;
}

}  // namespace

Environment* EnvConstruct() {
    Environment* env = new Environment;
    PartitionInit(&env->m_partition);
    env->m_global.record = EnvDefaultRecord();
    env->m_sky = EnvSkyConstruct();
    env->m_clouds = EnvCloudsConstruct();
    return env;
}

EnvZone* EnvZoneConstruct() {
    return new EnvZone;
}

void EnvInit(Environment* env, const MathRect& rect) {
    env->m_rect = rect;
    env->m_windDir = {1, 0, 0};
    env->m_current = env->m_global.record;
    env->m_fogScale = s_fogScale;
    env->m_waterVisible = 0;
    EnvLightInit(&env->m_light, rect, env->m_global.record);
    env->m_skyFarDist = kSkyFarDist;

    PartitionCreate(&env->m_partition, rect, kZoneCellTiles);
    for (unsigned i = 0; i < env->envArray.Count(); ++i) {
        EnvZone* zone = env->envArray[i];
        zone->entry.item = zone;
        float radius = zone->record.outerSq;
        MathFastSqrt(&radius);
        PartitionUpdateCircle(&env->m_partition, &zone->entry,
                              {zone->record.centre[0], zone->record.centre[1]}, radius);
        zone->index = int32_t(i);
    }

    if (GrDevIsCreated()) {
        const EnvRecord& g = env->m_global.record;
        GrDevSetFog(nullptr, FogArgb(g.fogColor, 255), g.fogStart, g.fogEnd * env->m_fogScale);
        GrDevSetHaze(nullptr, -g.hazeStart, -g.hazeEnd);
    }
}

Environment* EnvCreateDefault(const MathRect& rect) {
    Environment* env = EnvConstruct();
    EnvInit(env, rect);
    return env;
}

Environment* EnvLoad(const MathRect& rect, uint32_t bytes, const uint8_t data[], const char16_t deps[]) {
    Environment* env = EnvImport(bytes, data, deps);
    if (env)
        EnvInit(env, rect);
    return env;
}

void EnvFree(Environment* env) {
    if (!env)
        return;
    EndFireworks(env);
    env->m_tags.clear();
    PartitionClear(&env->m_partition);
    EnvRecordRelease(&env->m_global.record);
    for (unsigned i = 0; i < env->envArray.Count(); ++i) {
        EnvZone* zone = env->envArray[i];
        EnvRecordRelease(&zone->record);
        delete zone;
    }
    env->envArray.Clear();
    PartitionDestroy(&env->m_partition);
    EnvLightDestroy(&env->m_light);
    EnvSkyDestroy(env->m_sky);
    EnvCloudsDestroy(env->m_clouds);
    delete env;
}

void EnvDestroy(Environment* env) {
    if (!env)
        return;
    EnvFree(env);
    if (GrDevIsCreated()) {
        GrDevSetFog(nullptr, 0, 0, 0);
        GrDevSetHaze(nullptr, 0, 0);
    }
    PostProcResetSettings();
}

void EnvDraw(Environment* env, const MathVec3& eye, TArray<HGrModel>* list) {
    EnvSkyDraw(env->m_sky, env->m_current, list);
    EnvCloudsDraw(env, eye, list);
    if (env->m_fireworks)
        FwAppendModel(env->m_fireworks, list);
}

void EnvStartFireworks(Environment* env, const char16_t* const textures[4], const char16_t skyTexture[],
                       const char16_t sound[], uint32_t palette) {
    if (env->m_fireworks)
        return;
    env->m_fireworks = FwCreate(textures, sound, palette);
    env->m_saved = env->m_global.record;
    EnvRecordIntern(&env->m_saved);
    ApplyNight(&env->m_global.record);
    // The show's sky texture is cached for the night sky's ramp.
    if (skyTexture && env->m_sky->placeholder)  // a sky not yet built has nothing to cache in
        EnvSkyPreload(env->m_sky, skyTexture);
    env->m_skyInvalid = true;
    LogWrite(LOG_DEBUG, "Environment: fireworks started (palette %u)", palette ? 1u : 0u);
}

void EnvStopFireworks(Environment* env) {
    if (EndFireworks(env))
        LogWrite(LOG_DEBUG, "Environment: fireworks stopped");
    env->m_skyInvalid = true;
}

EnvTag* EnvFindTag(Environment* env, uint32_t tagId) {
    for (const std::unique_ptr<EnvTag>& tag : env->m_tags)
        if (tag->tagId == tagId)
            return tag.get();
    return nullptr;
}

void EnvFade(Environment* env, uint32_t fromTag, uint32_t toTag, float) {
    const EnvTag* from = EnvFindTag(env, fromTag);
    const EnvTag* to = EnvFindTag(env, toTag);
    if (!to) {
        LogWrite(LOG_ERROR, "EnvFade() could not find tagged environment %u", toTag);
        return;
    }
    if (fromTag != toTag) {
        const uint32_t count = env->envArray.Count();
        EnvZone* destination = from && from->index < count ? env->envArray[from->index] : &env->m_global;
        // A tag of the global zone (the server may name it) makes the
        // global record the source.
        const EnvZone* source = to->index < count ? env->envArray[to->index] : &env->m_global;
        // While a show runs the global record holds its night; the day
        // record it gives back at the end is the global zone's own, so a
        // fade reads that one and writes to it, and the night is laid over
        // the result again.
        const bool night = env->m_fireworks != nullptr;
        const EnvRecord& sourceRecord = night && source == &env->m_global ? env->m_saved : source->record;
        EnvRecord& d = night && destination == &env->m_global ? env->m_saved : destination->record;
        if (&sourceRecord != &d) {
            EnvRecord copy = sourceRecord;
            EnvRecordIntern(&copy);
            copy.centre[0] = d.centre[0];
            copy.centre[1] = d.centre[1];
            copy.innerSq = d.innerSq;
            copy.outerSq = d.outerSq;
            copy.flags = d.flags;
            EnvRecordRelease(&d);
            d = copy;
            if (&d == &env->m_saved) {
                EnvRecordRelease(&env->m_global.record);
                env->m_global.record = env->m_saved;
                EnvRecordIntern(&env->m_global.record);
                ApplyNight(&env->m_global.record);
            }
        }
    }
    env->m_cloudsInvalid = true;
    env->m_skyInvalid = true;
    LogWrite(LOG_DEBUG, "Environment: faded %u to %u", fromTag, toTag);
}

EnvLightParams EnvGetLightParams(const Environment* env, uint32_t which) {
    ASSERT(which <= 1);
    const EnvRecord& r = which ? env->m_global.record : env->m_current;
    return {r.lightColor1, r.lightIntensity1, r.lightColor2, r.lightIntensity2, r.sunAngle};
}

MathVec3 EnvGetSunDir(const Environment* env) {
    return env->m_light.sunDir;
}

EnvColor EnvGetFogColor(const Environment* env) {
    return env->m_current.fogColor;
}

float EnvGetFogEnd(const Environment* env) {
    const float s = env->m_fogScale;
    return env->m_current.fogEnd * (s > 1.0f ? s + 0.5f : s);
}

void EnvSetFogScale(float scale) {
    s_fogScale = scale > 0.1f ? scale : 0.1f;  // also for a scale that is not a number
}

float EnvGetFogScale() {
    return s_fogScale;
}

float EnvGetWaterLevel(const Environment* env) {
    return env->m_current.waterLevel;
}

uint32_t EnvGetWaterKind(const Environment* env) {
    return env->m_current.waterKind;
}

uint32_t EnvGetWaterFlags(const Environment* env) {
    return env->m_current.waterFlags;
}

uint32_t EnvGetWaterVisible(const Environment* env) {
    return env->m_waterVisible;
}

float EnvGetWindSway(const Environment* env) {
    return env->m_current.windSpeed / 800.0f;
}

void EnvSelectLightZone(const Environment* env, uint32_t zone) {
    EnvLightSelectZone(&env->m_light, zone);
}
