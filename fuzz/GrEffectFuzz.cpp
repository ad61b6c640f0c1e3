// Effect parameters come from model files: builds a cloth, a particle cloud,
// lightning and streaks from the input, then runs 100 updates and draws each one, checking
// that nothing crashes, hangs or grows past its limits.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Engine/Gr/Cloth/GrClothSim.h"
#include "Engine/Gr/Effect/GrRand.h"
#include "Engine/Gr/Lightning/GrLightningCore.h"
#include "Engine/Gr/Particle/GrCloudCore.h"
#include "Engine/Gr/Streak/GrStreakCore.h"

namespace {

class Input {
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    uint32_t U32() {
        uint32_t v = 0;
        size_t n = std::min<size_t>(4, m_size - m_pos);
        std::memcpy(&v, m_data + m_pos, n);
        m_pos += n;
        return v;
    }
    uint32_t Below(uint32_t limit) { return U32() % limit; }
    float F32() {
        uint32_t bits = U32();
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    // Mostly small ordinary numbers, sometimes raw bit patterns (NaN, infinities).
    float Number() {
        uint32_t kind = U32();
        if ((kind & 7) == 0)
            return F32();
        return float(int32_t(kind)) / 65536.0f;
    }
    GrRange Range() { return {Number(), Number()}; }
    void Vec(float out[3]) {
        for (int i = 0; i < 3; ++i)
            out[i] = Number();
    }
    void Matrix(GrMatrix* m) {
        for (auto& row : m->m)
            for (float& v : row)
                v = Number();
        m->flags = U32() & 0xF;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

void FuzzCloth(Input& in) {
    uint32_t count = 1 + in.Below(48);
    std::vector<float> pos(count * 3);
    for (float& p : pos)
        p = in.Number();
    GrClothSim sim;
    if (!GrClothSimInit(&sim, count, pos.data(), 12, in.Below(count + 2)))
        return;
    uint32_t edges = in.Below(96);
    std::vector<uint16_t> pairs(edges * 2);
    std::vector<float> rest(edges);
    for (uint32_t i = 0; i < edges; ++i) {
        pairs[2 * i] = uint16_t(in.Below(count + 4));
        pairs[2 * i + 1] = uint16_t(in.Below(count + 4));
        rest[i] = in.Number();
    }
    GrClothSimAddEdges(&sim, 0, edges, pairs.data(), rest.data());
    for (uint32_t i = in.Below(4); i-- > 0;) {
        GrClothCollider c = {in.Below(4), in.Below(4), {}, {}, 0};
        in.Vec(c.centre);
        in.Vec(c.axis);
        c.radius = in.Number();
        sim.colliders.push_back(c);
    }
    GrMatrix groups[3];
    for (GrMatrix& g : groups)
        in.Matrix(&g);
    std::vector<uint32_t> vertGroups(count);
    for (uint32_t& g : vertGroups)
        g = in.Below(4);
    GrClothStepInput step = {groups, 3, vertGroups.data(), count, groups, 3, {}, in.Number(), in.Below(16)};
    in.Vec(step.acceleration);
    for (int f = 0; f < 100; ++f) {
        if (f % 10 == 0)
            in.Matrix(&groups[in.Below(3)]);
        if (GrClothSimGate(&sim, in.Number() * 0.01f))
            GrClothSimStep(&sim, step);
        GrMatrix root;
        GrClothSimLerpRoot(sim, GrClothSimLerpFactor(sim), &root);
        float p[3];
        for (uint32_t j = 0; j < count; ++j)
            GrClothSimLerpPoint(sim, j, GrClothSimLerpFactor(sim), p);
    }
}

void FuzzCloud(Input& in) {
    GrCloudCore cloud;
    GrCloudParams params = {in.Number(), {}, {}, in.Number(), in.Range(), in.U32()};
    in.Vec(params.force);
    in.Vec(params.acceleration);
    GrCloudCoreInit(&cloud, params);
    uint32_t emitters = in.Below(5);
    for (uint32_t i = 0; i < emitters; ++i) {
        float v[3];
        in.Vec(v);
        GrCloudCoreAddEmitter(&cloud, in.Below(7), in.Number(), in.Range(), v, in.Range(), in.Range(), in.Range(),
                              in.Range());
        if (in.U32() & 1) {
            std::vector<float> verts(6 * in.Below(8));
            for (float& x : verts)
                x = in.Number();
            GrCloudCoreSetEmitterVertices(&cloud, i, verts.data(), uint32_t(verts.size() / 6));
        }
    }
    uint32_t obstacles = in.Below(4);
    std::vector<float> planes(obstacles * 4), damping(obstacles);
    std::vector<uint32_t> types(obstacles);
    for (uint32_t i = 0; i < obstacles; ++i) {
        for (int k = 0; k < 4; ++k)
            planes[i * 4 + k] = in.Number();
        types[i] = in.Below(6);
        damping[i] = in.Number();
    }
    GrCloudCoreSetObstacles(&cloud, obstacles, planes.data(), types.data(), damping.data());
    if (in.U32() & 1)
        GrCloudCoreSetFlipbook(&cloud, in.U32(), in.U32(), in.U32(), in.Below(10000), in.Number());
    for (int ramp = 0; ramp < 2; ++ramp) {
        uint32_t keys = in.Below(6);
        std::vector<float> times(keys), scales(keys);
        std::vector<uint32_t> colors(keys);
        for (uint32_t k = 0; k < keys; ++k) {
            times[k] = in.Number();
            scales[k] = in.Number();
            colors[k] = in.U32();
        }
        if (in.U32() & 1)
            GrCloudCoreSetColorRamp(&cloud, keys, times.data(), colors.data());
        else
            GrCloudCoreSetScaleRamp(&cloud, keys, times.data(), scales.data());
    }
    GrMatrix object;
    in.Matrix(&object);
    GrMatrix camera;
    GrMatrixIdentity(&camera);
    uint32_t flags[5] = {1, 1, 1, 1, 1};
    std::vector<CloudVertex> vertices;
    std::vector<uint16_t> indices;
    for (int f = 0; f < 100; ++f) {
        if (emitters && f % 10 == 0) {
            GrMatrix m;
            in.Matrix(&m);
            GrCloudCoreSetEmitterTransform(&cloud, in.Below(emitters + 1), m);
        }
        GrCloudCoreUpdate(&cloud, in.Number() * 0.01f, emitters, flags);
        if (cloud.particles.size() > GR_CLOUD_MAX_PARTICLES)
            abort();
        vertices.resize(GrCloudCoreVertexCount(cloud));
        indices.resize(GrCloudCoreIndexCount(cloud));
        GrCloudCoreOutput(&cloud, vertices.data(), indices.data(), object, camera, in.U32());
        for (uint16_t i : indices)
            if (i >= vertices.size())
                abort();
    }
    GrCloudCoreStopEmitters(&cloud);
}

void FuzzLightning(Input& in) {
    GrLightningCore l;
    GrLightningCoreInit(&l, in.Range(), in.Number(), in.Below(300), in.Number(), in.Number(), in.Number(), in.Number(),
                        in.U32());
    for (uint32_t i = in.Below(34); i-- > 0;) {
        float p[3];
        in.Vec(p);
        GrLightningCoreAddSource(&l, in.Below(5), in.Number(), in.Range(), p, in.U32());
    }
    for (uint32_t i = in.Below(34); i-- > 0;) {
        float p[3];
        in.Vec(p);
        GrLightningCoreAddTarget(&l, in.Below(5), in.Range(), p);
    }
    uint32_t keys = in.Below(5);
    std::vector<float> times(keys);
    std::vector<uint32_t> colors(keys);
    for (uint32_t k = 0; k < keys; ++k) {
        times[k] = in.Number();
        colors[k] = in.U32();
    }
    GrLightningCoreSetColorRamp(&l, keys, times.data(), colors.data());
    GrMatrix object, camera;
    in.Matrix(&object);
    in.Matrix(&camera);
    std::vector<CloudVertex> vertices;
    std::vector<uint16_t> indices;
    for (int f = 0; f < 100; ++f) {
        if (f % 10 == 0) {
            float p[3];
            in.Vec(p);
            GrLightningCoreSetSource(&l, in.Below(34), in.Below(5), in.Number(), in.Range(), p, in.U32());
            in.Vec(p);
            GrLightningCoreSetTarget(&l, in.Below(34), in.Below(5), in.Range(), p);
        }
        GrLightningCoreUpdate(&l, in.Number() * 0.01f, in.U32() | 1, in.U32() | 1);
        vertices.resize(GrLightningCoreVertexCount(l));
        indices.resize(GrLightningCoreIndexCount(l));
        if (vertices.size() > 65535)
            abort();
        GrLightningCoreOutput(l, vertices.data(), indices.data(), object, camera, in.U32());
        for (uint16_t i : indices)
            if (i >= vertices.size())
                abort();
    }
}

void FuzzStreak(Input& in) {
    GrStreakCore s;
    for (uint32_t i = in.Below(34); i-- > 0;) {
        GrStreakCoreAddEmitter(&s, in.Number(), in.Number(), in.Number(), in.U32());
        GrStreakCoreSetEmitterColor(&s, in.Below(34), in.U32());
    }
    std::vector<CloudVertex> vertices;
    std::vector<uint16_t> indices;
    for (int f = 0; f < 100; ++f) {
        float a[3], va[3], b[3], vb[3];
        in.Vec(a);
        in.Vec(va);
        in.Vec(b);
        in.Vec(vb);
        GrStreakCoreUpdateEmitter(&s, in.Below(34), in.Number(), a, va, b, vb);
        vertices.resize(GrStreakCoreVertexCount(s));
        indices.resize(GrStreakCoreIndexCount(s));
        if (vertices.size() > 65535)
            abort();
        GrStreakCoreOutput(s, vertices.data(), indices.data(), in.U32());
        for (uint16_t i : indices)
            if (i >= vertices.size())
                abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    GrRandSeed(in.U32());
    FuzzCloth(in);
    FuzzCloud(in);
    FuzzLightning(in);
    FuzzStreak(in);
    return 0;
}
