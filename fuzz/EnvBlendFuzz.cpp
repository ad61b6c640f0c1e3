// The environment from any Environment payload, blended at any focus: the
// input's first two bytes give the payload's length, the payload follows,
// and each later byte starts a step: an update at a zone's centre, on its
// inner or outer radius, or at a point read from the input, a fade
// between tags read from the input, or the start (with a palette read from
// the input) or stop of a fireworks show. No step may end in an assertion,
// and no blended fog, post-processing value, wind or firework quad may be
// other than a number.
#include "FuzzSeeds.h"

#include "Engine/Map/Environment/EnvApi.h"
#include "Engine/Map/Environment/EnvDataImport.h"
#include "Engine/Map/Environment/EnvFireworks.h"
#include "Engine/Services/PostProc/PostProcSettings.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

const char16_t kDeps[] = u"Cloud.dds\0Ramp.dds\0Water.dds\0";
const MathRect kRect = {-6144, -6144, 6144, 6144};

class Input {
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Empty() const { return m_pos >= m_size; }
    uint8_t U8() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    uint32_t U16() { return U8() | uint32_t(U8()) << 8; }
    float F32() {
        uint32_t v = U16() | U16() << 16;
        float f;
        memcpy(&f, &v, 4);
        return f;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

void Check(bool ok) {
    if (!ok)
        abort();
}

void CheckFinite(const Environment* env) {
    const EnvRecord& r = env->m_current;
    for (float v :
         {r.fogStart, r.fogEnd, r.hazeStart, r.hazeEnd, r.m_postLevel, r.m_postValue, r.m_postAmount,
          r.lightIntensity1, r.lightIntensity2, env->m_wind.x, env->m_wind.y, env->m_wind.z})
        Check(std::isfinite(v));
    if (const EnvFireworks* show = env->m_fireworks)
        for (const std::vector<EnvSkyVertex>& batch : show->vertices)
            for (const EnvSkyVertex& v : batch)
                Check(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    const PostProcState* post = PostProcGetState();
    for (float v : {post->baseBloom, post->baseColor[0], post->baseColor[1], post->baseTint[0],
                    post->baseTint[1], post->baseTint[2]})
        Check(std::isfinite(v));
}

void Put16(std::vector<uint8_t>* out, uint32_t v) {
    out->push_back(uint8_t(v));
    out->push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>* out, uint32_t v) {
    Put16(out, v);
    Put16(out, v >> 16);
}

// A payload of one record a table (two fog records), the global record,
// zones (a circle, one with equal radii, a polygon), tags and a polygon.
std::vector<uint8_t> SeedPayload() {
    std::vector<uint8_t> p;
    Put32(&p, ENV_MAGIC);
    Put32(&p, ENV_VERSION);
    const uint32_t sizes[8] = {10, 6, 19, 8, 2, 15, 57, 4};
    for (uint32_t t = 0; t < 8; ++t) {
        p.push_back(uint8_t(t));
        const uint32_t count = t == 2 ? 2 : 1;
        Put16(&p, count);
        for (uint32_t i = 0; i < count * sizes[t]; ++i)
            p.push_back(t == 2 && i >= sizes[t] ? uint8_t(i * 7) : 0);
    }
    // The zero records' name indices are 0: every name is "Cloud.dds".
    p.push_back(8);
    for (int i = 0; i < 8; ++i)
        Put16(&p, 0);
    p.push_back(32);
    p.push_back(9);
    Put16(&p, 3);
    const int32_t zones[3][4] = {{100, 200, 300, 900}, {-500, 40, 250, 250}, {0, 0, 50, 0}};
    for (const auto& z : zones) {
        for (int g = 0; g < 8; ++g)
            Put16(&p, g == 2 ? 1 : 0);
        for (int32_t v : z)
            Put32(&p, uint32_t(v));
    }
    p.push_back(11);
    Put16(&p, 2);
    const uint16_t tags[2][2] = {{1, 0}, {2, 0xFFFF}};
    for (const auto& t : tags) {
        Put16(&p, t[0]);
        Put16(&p, t[1]);
        p.push_back(0);
    }
    p.push_back(12);
    Put16(&p, 1);
    p.push_back(3);
    Put16(&p, 2);
    for (float f : {0.0f, 0.0f, 400.0f, 0.0f, 0.0f, 400.0f}) {
        uint32_t v;
        memcpy(&v, &f, 4);
        Put32(&p, v);
    }
    p.push_back(255);
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    std::vector<uint8_t> seed;
    const std::vector<uint8_t> payload = SeedPayload();
    Put16(&seed, uint32_t(payload.size()));
    seed.insert(seed.end(), payload.begin(), payload.end());
    for (uint8_t step : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})
        seed.push_back(step);
    FuzzWriteSeeds(*argc, *argv, {seed});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const size_t payloadBytes = std::min<size_t>(data[0] | size_t(data[1]) << 8, size - 2);
    std::vector<uint8_t> payload(data + 2, data + 2 + payloadBytes);
    Environment* env = EnvLoad(kRect, uint32_t(payload.size()), payload.data(), kDeps);
    if (!env)
        return 0;
    PostProcInitState();
    Input in(data + 2 + payloadBytes, size - 2 - payloadBytes);
    const MathVec3 kView = {0, 1, 0};
    for (int steps = 0; steps < 64 && !in.Empty(); ++steps) {
        const uint8_t op = in.U8();
        const uint32_t zones = env->envArray.Count();
        const EnvZone* zone = zones ? env->envArray[in.U8() % zones] : &env->m_global;
        const float cx = zone->record.centre[0], cy = zone->record.centre[1];
        switch (op % 6) {
            case 0:
                EnvUpdate(env, 0.016f, {cx, cy, 0}, kView);
                break;
            case 1:
                EnvUpdate(env, 0.016f, {cx + std::sqrt(zone->record.innerSq), cy, 0}, kView);
                break;
            case 2:
                EnvUpdate(env, 0.016f, {cx, cy - std::sqrt(zone->record.outerSq), 0}, kView);
                break;
            case 3: {
                const float x = in.F32(), y = in.F32();
                EnvUpdate(env, in.U8() / 16.0f, {x, y, 0}, kView);
                break;
            }
            case 4: {
                const uint32_t from = in.U16(), to = in.U16();
                EnvFade(env, from, to, 1.0f);
                break;
            }
            case 5: {
                static const char16_t* const kTextures[4] = {u"Cloud.dds", u"Ramp.dds", nullptr, u"Water.dds"};
                const uint32_t palette = in.U8();
                if (env->m_fireworks)
                    EnvStopFireworks(env);
                else
                    EnvStartFireworks(env, kTextures, u"Ramp.dds", nullptr, palette);
                break;
            }
        }
        CheckFinite(env);
    }
    EnvDestroy(env);
    return 0;
}
