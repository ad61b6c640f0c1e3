// Effect parameters come from model files: builds a cloth, a particle cloud,
// lightning and streaks from the input, then runs 100 updates and draws each one, checking
// that nothing crashes, hangs or grows past its limits. The simulation cores
// first, then the renderer handles the model layer makes (cloth, lightning
// and streaks as submodels of one graphics model), set up, updated and
// output through the geometry interface as a back-end would ask.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Engine/Gr/Cloth/GrCloth.h"
#include "Engine/Gr/Cloth/GrClothSim.h"
#include "Engine/Gr/Effect/GrRand.h"
#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeometry.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Lightning/GrLightning.h"
#include "Engine/Gr/Lightning/GrLightningCore.h"
#include "Engine/Gr/Particle/GrCloudCore.h"
#include "Engine/Gr/Streak/GrStreak.h"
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

// What a back-end does with a geometry submodel: asks for its counts and
// format and has it fill buffers of exactly that size.
void Output(IGrGeometry* geometry, const GrMatrix& object, uint32_t materialFlags) {
    const uint32_t vertexCount = geometry->GetVertexCount(), indexCount = geometry->GetIndexCount();
    const uint32_t fvf = geometry->GetVertexFvf();
    if (vertexCount > 2 * 65536)
        abort();
    std::vector<uint8_t> vertices(size_t(vertexCount) * GrFvfGetVertexSize(fvf));
    std::vector<uint16_t> indices(indexCount);
    uint32_t flag = 0;
    geometry->OutputVertices(vertexCount, vertices.data(), fvf, indexCount, indices.data(), &object, nullptr, &flag,
                             materialFlags);
    for (uint16_t i : indices)
        if (i >= vertexCount)
            abort();
}

HGrCloth MakeCloth(Input& in) {
    const uint32_t sets = in.Below(6);
    const uint32_t count = in.Below(40);
    const uint32_t floats = 3 + 2 * std::max(sets, 1u);
    std::vector<float> vertices(size_t(std::max(count, 1u)) * floats);
    for (float& v : vertices)
        v = in.Number();
    std::vector<uint16_t> indices(3 * in.Below(40));
    for (uint16_t& i : indices)
        i = uint16_t(in.Below(count + 3));
    const uint32_t locks = in.Below(count + 2);
    const uint32_t flags = in.Below(8);
    const uint32_t groupCount = in.Below(4);
    std::vector<uint32_t> vertGroups(std::max(count, locks) + 1);
    for (uint32_t& g : vertGroups)
        g = in.Below(groupCount + 2);
    std::vector<uint32_t> groupTransforms(groupCount + 1, 1), transforms(groupCount + 1);
    for (uint32_t& t : transforms)
        t = in.Below(4);
    HGrCloth cloth = GrClothCreate(sets, count, vertices.data(), uint32_t(indices.size()), indices.data(), locks,
                                   vertGroups.data(), groupCount, groupTransforms.data(), groupCount,
                                   transforms.data(), flags);
    if (!cloth)
        return cloth;
    for (uint32_t level = 0; level < 2; ++level) {
        const uint32_t edges = in.Below(64);
        std::vector<uint16_t> pairs(2 * edges);
        std::vector<float> rest(edges);
        for (uint16_t& p : pairs)
            p = uint16_t(in.Below(count + 4));
        for (float& r : rest)
            r = in.Number();
        GrClothAddEdges(cloth, level, edges, pairs.data(), rest.data());
        if (level == 0 && (in.U32() & 1)) {
            const uint32_t v1 = in.Below(count + 3);
            std::vector<uint16_t> indices1(3 * in.Below(20));
            for (uint16_t& i : indices1)
                i = uint16_t(in.Below(v1 + 3));
            const size_t transitions = count > v1 ? count - v1 : 0;
            std::vector<float> weights(3 * transitions + 3);
            std::vector<uint16_t> transitionVerts(3 * transitions + 3);
            for (float& w : weights)
                w = in.Number();
            for (uint16_t& t : transitionVerts)
                t = uint16_t(in.Below(v1 + 3));
            GrClothSetLod1(cloth, v1, uint32_t(indices1.size()), indices1.data(), weights.data(),
                           transitionVerts.data());
        }
    }
    for (uint32_t c = in.Below(4); c-- > 0;) {
        float centre[3], axis[3];
        in.Vec(centre);
        in.Vec(axis);
        GrClothAddCollider(cloth, in.Below(5), in.Below(6), centre, axis, in.Number());
    }
    if (in.U32() & 1) {
        std::vector<float> weights(in.Below(count + 3));
        for (float& w : weights)
            w = in.Number();
        GrClothSetSoftLock(cloth, uint32_t(weights.size()), weights.data());
    }
    return cloth;
}

HGrLightning MakeLightning(Input& in) {
    const GrRange life = in.Range();
    HGrLightning lightning = GrLightningCreate(in.Below(3), &life, in.Number(), in.Below(300), in.Number(),
                                               in.Number(), in.Number(), in.Number(), in.U32());
    for (uint32_t i = in.Below(34); i-- > 0;) {
        float p[3];
        in.Vec(p);
        const GrRange size = in.Range();
        GrLightningAddSource(lightning, in.Below(5), in.Number(), &size, p, in.U32());
    }
    for (uint32_t i = in.Below(34); i-- > 0;) {
        float p[3];
        in.Vec(p);
        const GrRange size = in.Range();
        GrLightningAddTarget(lightning, in.Below(5), &size, p);
    }
    const uint32_t keys = in.Below(5);
    std::vector<float> times(keys);
    std::vector<uint32_t> colors(keys);
    for (uint32_t k = 0; k < keys; ++k) {
        times[k] = in.Number();
        colors[k] = in.U32();
    }
    GrLightningSetColorRamp(lightning, keys, times.data(), colors.data());
    return lightning;
}

HGrStreak MakeStreak(Input& in) {
    HGrStreak streak = GrStreakCreate(in.Below(3));
    for (uint32_t i = in.Below(34); i-- > 0;)
        GrStreakAddEmitter(streak, in.Number(), in.Number(), in.Number(), in.U32());
    return streak;
}

// The three handles as submodels of one model, as a model instance makes
// them, then 100 frames of updates with the model's transforms changing
// and an output of every submodel after each.
void FuzzHandles(Input& in) {
    HGrCloth cloth = MakeCloth(in);
    HGrLightning lightning = MakeLightning(in);
    HGrStreak streak = MakeStreak(in);
    std::vector<const HandleRec*> components;
    if (cloth)
        components.push_back(HandleRecOf(cloth));
    components.push_back(HandleRecOf(lightning));
    components.push_back(HandleRecOf(streak));
    const uint32_t white = 0xFFFFFFFF;
    HGrMaterial material = GrBuildSolidColorMaterialSimple(&white);
    std::vector<HGrMaterial> materials(components.size(), material);
    HGrModel model = GrModelCreate(uint32_t(components.size()), components.data(), materials.data(), nullptr, nullptr);
    std::vector<GrMatrix> parts(4);
    for (int f = 0; f < 100; ++f) {
        if (f % 10 == 0) {
            // Posing makes no sheared part transforms (setting one is a
            // programming error).
            for (GrMatrix& part : parts) {
                in.Matrix(&part);
                part.flags &= ~uint32_t(GR_MATRIX_SHEAR);
            }
            // As many as the model keeps (the model layer poses no more).
            GrModelSetPartTransforms(model, 0, std::min(uint32_t(parts.size()), GrModelGetPartTransformCount(model)),
                                     parts.data());
            GrTransformIdentity(GR_TRANSFORM_WORLD);
            GrModelCaptureTransform(model);
            if (cloth && (in.U32() & 3) == 0)
                GrClothSetLod(cloth, in.Below(3));
        }
        const float seconds = in.Number() * 0.01f;
        if (cloth) {
            float acceleration[3];
            in.Vec(acceleration);
            GrClothUpdate(cloth, seconds, in.Below(40), model, in.Below(4), acceleration, in.Number());
        }
        float p[3];
        in.Vec(p);
        GrRange size = in.Range();
        GrLightningSetSource(lightning, in.Below(34), in.Below(5), in.Number(), &size, p, in.U32());
        in.Vec(p);
        size = in.Range();
        GrLightningSetTarget(lightning, in.Below(34), in.Below(5), &size, p);
        GrLightningUpdate(lightning, seconds, in.U32(), in.U32());
        float a[3], va[3], b[3], vb[3];
        in.Vec(a);
        in.Vec(va);
        in.Vec(b);
        in.Vec(vb);
        const uint32_t emitter = in.Below(34);
        GrStreakUpdateEmitter(streak, emitter, seconds, a, va, b, vb);
        const uint32_t color = in.U32();
        GrStreakSetEmitterColor(streak, emitter, &color);
        GrStreakUpdateBound(streak);
        GrMatrix object;
        in.Matrix(&object);
        const uint32_t materialFlags = in.U32();
        if (cloth)
            Output(GrClothLookup(cloth), object, materialFlags);
        Output(GrLightningLookup(lightning), object, materialFlags);
        Output(GrStreakLookup(streak), object, materialFlags);
    }
    GrModelClose(model);
    GrMaterialClose(material);
    GrStreakClose(streak);
    GrLightningClose(lightning);
    if (cloth)
        GrClothClose(cloth);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    GrRandSeed(in.U32());
    FuzzCloth(in);
    FuzzCloud(in);
    FuzzLightning(in);
    FuzzStreak(in);
    FuzzHandles(in);
    return 0;
}
