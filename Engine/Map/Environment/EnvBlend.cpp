// The zone blending of each frame: the zones whose cells meet the focus are
// weighted, their groups summed with the global record making up what their
// weights leave, and the result handed to the device fog and haze,
// post-processing, the wind and the lights.
#include "Engine/Map/Environment/EnvApi.h"
#include "Engine/Map/Environment/EnvClouds.h"
#include "Engine/Map/Environment/EnvFireworks.h"
#include "Engine/Map/Environment/EnvSky.h"

#include "Engine/Services/MathPolygon.h"
#include "Engine/Services/PostProc/PostProcSettings.h"

#include "Engine/Gr/GrDev.h"
#include "Engine/Model/MdlInst.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Prop.h"

#include <cmath>

namespace {

// The blended groups, each a run of floats (colours by channel).
enum BlendGroup : uint32_t {
    // These values index kGroupFlag and the accumulators of EnvUpdate, so a new group goes before
    // BLEND_GROUPS, with its flag at the same place in kGroupFlag and a case in both Gather and
    // Scatter.
    BLEND_POST,
    BLEND_FOG,
    BLEND_LIGHT,
    BLEND_SKY,
    BLEND_WATER,
    BLEND_WIND,
    BLEND_GROUPS
};
// The bit in a zone's flags that says its record supplies the group. ENV_GROUP_CLOUD has no entry,
// since cloud values are not averaged but taken whole from one zone.
constexpr uint32_t kGroupFlag[BLEND_GROUPS] = {ENV_GROUP_POST, ENV_GROUP_FOG,   ENV_GROUP_LIGHT,
                                               ENV_GROUP_SKY,  ENV_GROUP_WATER, ENV_GROUP_WIND};
// The size of the largest group, water: 9 single values and two colours of 4 channels. A group
// that grows beyond it would write past the arrays sized by it.
constexpr uint32_t kMaxValues = 17;

// The sum holds values already multiplied by their weights; dividing by weight gives the average.
struct Accumulator {
    float weight;
    float sum[kMaxValues];
};

// Channels go out as b, g, r, a, the order in which EnvColorToBytes takes them back.
void PutColor(float* out, const EnvColor& c) {
    out[0] = c.b;
    out[1] = c.g;
    out[2] = c.r;
    out[3] = c.a;
}

// The group's values of a record; returns how many.
uint32_t Gather(const EnvRecord& r, uint32_t group, float* out) {
    switch (group) {
        case BLEND_POST:
            out[0] = r.m_postLevel;
            out[1] = r.m_postValue;
            out[2] = r.m_postAmount;
            PutColor(out + 3, r.m_postTint);
            return 7;
        case BLEND_FOG:
            PutColor(out, r.fogColor);
            out[4] = r.fogStart;
            out[5] = r.fogEnd;
            out[6] = r.hazeStart;
            out[7] = r.hazeEnd;
            return 8;
        case BLEND_LIGHT:
            PutColor(out, r.lightColor1);
            out[4] = r.lightIntensity1;
            PutColor(out + 5, r.lightColor2);
            out[9] = r.lightIntensity2;
            return 10;
        case BLEND_SKY:
            out[0] = r.skyInnerScale;
            out[1] = r.skyHazeOffset;
            out[2] = r.skyHazeHeight;
            out[3] = r.skyRotation[0];
            out[4] = r.skyRotation[1];
            out[5] = r.sunSize;
            return 6;
        case BLEND_WATER:
            out[0] = r.waveAmplitude;
            out[1] = r.noiseScale;
            out[2] = r.perturbStrength;
            out[3] = r.perturbScroll;
            out[4] = r.patternScale;
            out[5] = r.patternScroll;
            out[6] = r.fresnel;
            out[7] = r.specular;
            out[8] = r.specularSize;
            PutColor(out + 9, r.waterColor[0]);
            PutColor(out + 13, r.waterColor[1]);
            return 17;
        case BLEND_WIND:
            out[0] = r.windAzimuth;
            out[1] = r.windElevation;
            out[2] = r.windGust;
            out[3] = r.windSpeed;
            return 4;
    }
    FATAL("No valid case for switch variable 'group'");
    return 0;
}

// The inverse of Gather: each slot must mean the same field in both, or values land in the wrong
// place. Fields outside the groups, such as textures and the water level, are left as they are.
void Scatter(EnvRecord* r, uint32_t group, const float* in) {
    switch (group) {
        case BLEND_POST:
            r->m_postLevel = in[0];
            r->m_postValue = in[1];
            r->m_postAmount = in[2];
            r->m_postTint = EnvColorToBytes(in + 3);
            return;
        case BLEND_FOG:
            r->fogColor = EnvColorToBytes(in);
            r->fogStart = in[4];
            r->fogEnd = in[5];
            r->hazeStart = in[6];
            r->hazeEnd = in[7];
            return;
        case BLEND_LIGHT:
            r->lightColor1 = EnvColorToBytes(in);
            r->lightIntensity1 = in[4];
            r->lightColor2 = EnvColorToBytes(in + 5);
            r->lightIntensity2 = in[9];
            return;
        case BLEND_SKY:
            r->skyInnerScale = in[0];
            r->skyHazeOffset = in[1];
            r->skyHazeHeight = in[2];
            r->skyRotation[0] = in[3];
            r->skyRotation[1] = in[4];
            r->sunSize = in[5];
            return;
        case BLEND_WATER:
            r->waveAmplitude = in[0];
            r->noiseScale = in[1];
            r->perturbStrength = in[2];
            r->perturbScroll = in[3];
            r->patternScale = in[4];
            r->patternScroll = in[5];
            r->fresnel = in[6];
            r->specular = in[7];
            r->specularSize = in[8];
            r->waterColor[0] = EnvColorToBytes(in + 9);
            r->waterColor[1] = EnvColorToBytes(in + 13);
            return;
        case BLEND_WIND:
            r->windAzimuth = in[0];
            r->windElevation = in[1];
            r->windGust = in[2];
            r->windSpeed = in[3];
            return;
    }
}

void Accumulate(Accumulator* acc, const EnvRecord& r, uint32_t group, float w) {
    float values[kMaxValues];
    const uint32_t n = Gather(r, group, values);
    acc->weight += w;
    for (uint32_t i = 0; i < n; ++i)
        acc->sum[i] += w * values[i];
}

uint32_t FogArgb(const EnvColor& c) {
    return 0xFF000000u | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
}

bool WindChanged(const EnvRecord& a, const EnvRecord& b) {
    return a.windAzimuth != b.windAzimuth || a.windElevation != b.windElevation || a.windGust != b.windGust ||
           a.windSpeed != b.windSpeed;
}

// One clock for the whole program, not per environment. It advances only when UpdateWind runs, so
// it stands still in frames without gust or wind change.
float s_windClock = 0.0f;

void UpdateWind(Environment* env, float seconds, const EnvRecord& r) {
    s_windClock += seconds;
    // Two sines of different rates make the gust direction wander. The phase offset keeps both
    // from being zero at clock 0, where a is about 0.124 and b is 0, so there is a length to
    // divide by.
    const float a = std::sin(3.223f * s_windClock + 0.1243123f);
    const float b = std::sin(2.223f * s_windClock);
    float l = a * a + b * b;
    // From here l is one over the length, which makes (l * b, l * a) a horizontal unit vector.
    MathFastRsqrt(&l);
    const float ca = std::cos(r.windAzimuth), sa = std::sin(r.windAzimuth);
    const float ce = std::cos(r.windElevation), se = std::sin(r.windElevation);
    // A unit vector from the two angles; azimuth 0 and elevation 0 give (1, 0, 0).
    const MathVec3 dir = {ca * ce, sa * ce, se};
    env->m_windDir = dir;
    // Moves from the steady direction towards the gust by windGust: 0 keeps the steady one, 1
    // gives the level gust alone, 0.5 lies halfway.
    const MathVec3 v = {dir.x + r.windGust * (l * b - dir.x), dir.y + r.windGust * (l * a - dir.y),
                        dir.z + r.windGust * (0.0f - dir.z)};
    float inv = v.x * v.x + v.y * v.y + v.z * v.z;
    // A gust that cancels the steady wind leaves no direction: the models
    // keep the wind they have.
    if (!(inv > 0.0f))
        return;
    MathFastRsqrt(&inv);
    // Brings v to length 1 and then to windSpeed, so a gust turns the wind without changing its
    // strength.
    const float k = r.windSpeed * inv;
    env->m_wind = {v.x * k, v.y * k, v.z * k};
    ModelSetWind(env->m_wind);
}

}  // namespace

EnvColor EnvColorToBytes(const float c[4]) {
    ASSERTMSG(c[0] < 255.5f, "color.b < 255.5");
    ASSERTMSG(c[1] < 255.5f, "color.g < 255.5");
    ASSERTMSG(c[2] < 255.5f, "color.r < 255.5");
    ASSERTMSG(c[3] < 255.5f, "color.a < 255.5");
    // Values not above zero become 0; 127.5 becomes 128.
    auto byte = [](float v) { return uint8_t(v > 0.0f ? v + 0.5f : 0.0f); };
    return {byte(c[0]), byte(c[1]), byte(c[2]), byte(c[3])};
}

// The weight is written only when the result is true, so a caller must not read it after false.
bool EnvZoneWeight(const MathVec2& p, const EnvZone& zone, float* weight) {
    const EnvRecord& r = zone.record;
    float w;
    const uint32_t points = zone.polygon.Count();
    if (!points) {
        const float dx = p.x - r.centre[0], dy = p.y - r.centre[1];
        const float dSq = dx * dx + dy * dy;
        if (dSq > r.outerSq)
            return false;
        // With innerSq 100 and outerSq 400, a point 15 away has dSq 225 and gets (400 - 225) /
        // (400 - 100), about 0.58. A point exactly on the outer edge still counts, with weight 0.
        if (dSq < r.innerSq)
            w = 1.0f;
        else if (r.outerSq <= r.innerSq)
            w = 0.0f;  // no fade band: the zone ends at its edge
        else
            w = (r.outerSq - dSq) / (r.outerSq - r.innerSq);
    } else {
        const MathVec2* poly = zone.polygon.Ptr();
        if (!MathPolygonContainsPoint(p, points, poly))
            return false;
        // For a polygon innerSq is the squared fade width. Zero means no fade, and taking it apart
        // here avoids a division by zero below.
        if (r.innerSq == 0.0f) {
            w = 1.0f;
        } else {
            float nearest = INFINITY;
            for (uint32_t i = 0; i < points; ++i) {
                // The index wraps to 0 after the last point, so the closing edge counts as well.
                const float dSq = MathDistSqPointSegment2(p, poly[i], poly[i + 1 < points ? i + 1 : 0]);
                if (dSq < nearest)
                    nearest = dSq;
            }
            // With innerSq 100, a point 5 units from the nearest edge gets 25 / 100 = 0.25, and
            // from 10 units inwards the weight stays 1.
            w = nearest / r.innerSq;
            if (w > 1.0f)
                w = 1.0f;
        }
    }
    // Far-flung or unreadable coordinates give no number: such a zone
    // takes no part rather than spoiling the blend.
    if (!std::isfinite(w))
        return false;
    *weight = w;
    return true;
}

// Weighs the zones near the focus, sums each group, fills up with the global record, and passes
// the result on. m_current holds the previous frame's record until the last line, because the
// steps before it compare against that.
void EnvUpdate(Environment* env, float seconds, const MathVec3& focus, const MathVec3& viewDir) {
    if (env->m_fireworks)
        FwUpdate(env->m_fireworks, seconds, viewDir);
    const EnvZone* global = &env->m_global;
    const EnvZone* bestCloud = global;
    const EnvZone* bestSky = global;
    const EnvZone* bestWater = global;
    // Starting below 0 lets a zone that has the group win over the global zone even at weight 0.
    float bestCloudW = -1.0f, bestSkyW = -1.0f, bestWaterW = -1.0f;
    float total = 0.0f;
    env->m_cloudWeights.entries.Clear();
    env->m_skyWeights.entries.Clear();
    Accumulator acc[BLEND_GROUPS] = {};

    env->m_scratch.Clear();
    if (PartitionIsCreated(&env->m_partition)) {
        // The partition only narrows the candidates to those in the cells this small area meets;
        // EnvZoneWeight makes the exact test.
        const MathRect area = {focus.x, focus.y, focus.x + 16.0f, focus.y + 16.0f};
        PartitionGatherCells(&env->m_partition, PartitionGetCellRange(&env->m_partition, area));
        PartitionCollectItems(&env->m_partition, &env->m_scratch);
    }

    const MathVec2 point = {focus.x, focus.y};
    for (unsigned i = 0; i < env->m_scratch.Count(); ++i) {
        const EnvZone* zone = static_cast<const EnvZone*>(env->m_scratch[i]);
        float w;
        // The weight test comes first because it fills w; a disabled zone is then dropped before
        // it adds to any sum.
        if (!EnvZoneWeight(point, *zone, &w) || (zone->tag && zone->tag->disabled))
            continue;
        const uint32_t flags = zone->record.flags;
        // The strict comparison leaves the first zone found in place when weights are equal.
        if (w > bestCloudW && (flags & ENV_GROUP_CLOUD)) {
            bestCloud = zone;
            bestCloudW = w;
        }
        if (w > bestSkyW && (flags & ENV_GROUP_SKY)) {
            bestSky = zone;
            bestSkyW = w;
        }
        if (w > bestWaterW && (flags & ENV_GROUP_WATER)) {
            bestWater = zone;
            bestWaterW = w;
        }
        // A zone without the group gives its weight to key -1, the global record, so each list
        // receives the same total as the zones' weights.
        EnvLayerWeightsAdd(&env->m_cloudWeights, (flags & ENV_GROUP_CLOUD) ? zone->index : -1, w);
        EnvLayerWeightsAdd(&env->m_skyWeights, (flags & ENV_GROUP_SKY) ? zone->index : -1, w);
        // The same substitution for the values: a zone that lacks a group adds the global
        // record's, so it still takes its share and other zones do not gain from its absence.
        for (uint32_t g = 0; g < BLEND_GROUPS; ++g)
            Accumulate(&acc[g], (flags & kGroupFlag[g]) ? zone->record : global->record, g, w);
        total += w;
    }

    EnvRecord result = global->record;
    // A single zone at 0.3 leaves 0.7 to the global record. Overlapping zones at 0.8 and 0.7 leave
    // it nothing and pass their total of 1.5 on for scaling.
    if (total < 1.0f) {
        EnvLayerWeightsAdd(&env->m_cloudWeights, -1, 1.0f - total);
        EnvLayerWeightsAdd(&env->m_skyWeights, -1, 1.0f - total);
    } else {
        EnvLayerWeightsScale(&env->m_cloudWeights, total);
        EnvLayerWeightsScale(&env->m_skyWeights, total);
    }
    for (uint32_t g = 0; g < BLEND_GROUPS; ++g) {
        Accumulator& a = acc[g];
        // A zone at 0.25 with fogEnd 1000 over a global 3000 gives 250 + 2250 = 2500. Two full
        // zones with 1000 and 2000 give 3000 / 2 = 1500. The fill-up also keeps the division below
        // from meeting a zero weight when no zone applies.
        if (a.weight < 1.0f)
            Accumulate(&a, global->record, g, 1.0f - a.weight);
        float values[kMaxValues];
        // Called for the count alone; the values it writes are replaced in the loop.
        const uint32_t n = Gather(result, g, values);
        for (uint32_t i = 0; i < n; ++i)
            values[i] = a.sum[i] / a.weight;
        Scatter(&result, g, values);
    }

    // Textures and kinds cannot be averaged, so these fields come whole from the strongest zone
    // that has the group. The names are copied without EnvRecordIntern: result, and later
    // m_current, only borrow them and must not be released.
    const EnvRecord& cloud = bestCloud->record;
    result.cloudOpacity = cloud.cloudOpacity;
    result.cloudTerrainFade = cloud.cloudTerrainFade;
    result.cloudAltitude = cloud.cloudAltitude;
    result.cloudTiling = cloud.cloudTiling;
    result.cloudDrift = cloud.cloudDrift;
    result.cloudTexture = cloud.cloudTexture;
    result.sunTexture = bestSky->record.sunTexture;
    const EnvRecord& water = bestWater->record;
    result.waterKind = water.waterKind;
    result.waterFlags = water.waterFlags;
    result.waterLevel = water.waterLevel;
    // A water zone may leave out either texture, and the global record's then stands in for it.
    result.patternTexture = water.patternTexture ? water.patternTexture : global->record.patternTexture;
    result.perturbTexture = water.perturbTexture ? water.perturbTexture : global->record.perturbTexture;

    PostProcSetBloom(result.m_postLevel, 0);
    PostProcSetColor(result.m_postAmount, &result.m_postTint.b, result.m_postValue);
    PostProcUpdate(seconds);

    const EnvRecord& cur = env->m_current;
    const float fogScale = EnvGetFogScale();
    if (GrDevIsCreated()) {
        // The device is touched only when something changed. The scale is compared too because
        // EnvSetFogScale can change it while the records stay the same.
        if (fogScale != env->m_fogScale || !(result.fogColor == cur.fogColor) ||
            result.fogStart != cur.fogStart || result.fogEnd != cur.fogEnd)
            GrDevSetFog(nullptr, FogArgb(result.fogColor), result.fogStart, result.fogEnd * fogScale);
        // The distances are handed over negated, as EnvInit does.
        if (result.hazeStart != cur.hazeStart || result.hazeEnd != cur.hazeEnd)
            GrDevSetHaze(nullptr, -result.hazeStart, -result.hazeEnd);
    }

    // A gust moves with the clock and needs a new wind every frame; a steady wind only when one of
    // its four values differs from the last frame.
    if (result.windGust > 0.0f || WindChanged(result, cur))
        UpdateWind(env, seconds, result);

    // Takes the previous and the new record, so it has to run before m_current is overwritten.
    EnvLightUpdate(&env->m_light, viewDir, cur, result);
    // The sky's models belong to the context that draws, as the lights do.
    if (PropIsInteractive() && GrDevIsCreated()) {
        EnvSkyUpdate(env, seconds, result);
        EnvCloudsUpdate(env, seconds);
    }

    env->m_fogScale = fogScale;
    // Stored last: cur refers to m_current, so an earlier store would make the comparisons above
    // see no change.
    env->m_current = result;
}

// The clock outlives any single environment, so creating a new one does not restart it.
void EnvResetWindClock() {
    s_windClock = 0.0f;
}
