// The terrain payload and the terrain's ray query beside their peers, on the
// same data in one run: expanding and importing a 64 x 64-chunk terrain
// (2048 x 2048 samples) beside zlib's uncompress of the same heights
// deflated at level 6 (output bytes per second), the expansion of the
// largest terrain (4096 x 4096) and of the realm's 16 x 16-chunk size, and
// 5000-unit rays over a hill terrain beside Embree's rtcIntersect1 on the
// same triangles.
#include <embree3/rtcore.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "Engine/Map/Terrain/TrnData.h"
#include "Engine/Map/Terrain/TrnDataWrite.h"
#include "Engine/Map/Terrain/TrnQuery.h"
#include "bench/BenchRatio.h"

namespace {

// Times terrain expansion and import beside zlib, and ray queries beside Embree, on terrain
// generated from sine waves. MakePayload packs the same heights twice, as a terrain strip and as a
// zlib stream, and both rates are taken over the raw height bytes. Rays imports a smaller terrain,
// reads Embree's vertices back from it and draws one list of rays that both sides walk in the same
// order. Payloads and scene are built on first use, ahead of the timed loops, and kept.
float Hill(uint32_t x, uint32_t y) {
    const float fx = float(x), fy = float(y);
    return std::round(-600 * std::sin(fx / 37) * std::cos(fy / 53) - 200 * std::sin((fx + fy) / 11));
}

struct Payload {
    uint32_t chunks = 0;
    MathRect rect = {};
    std::vector<float> heights;  // chunk-major
    std::vector<uint8_t> strip;
    std::vector<uint8_t> zlib;   // the heights deflated at level 6
};

Payload MakePayload(uint32_t chunks) {
    Payload p;
    p.chunks = chunks;
    const uint32_t dims = chunks * 32;
    // 32 samples a chunk at 96 units each: 64 chunks give 2048 samples and a side of 196608 units.
    p.rect = {0, 0, float(dims) * 96, float(dims) * 96};
    TrnStripSource s;
    s.dims[0] = s.dims[1] = dims;
    const size_t n = size_t(dims) * dims;
    s.heights.resize(n);
    // i runs on through all three loops, so each chunk's 1024 samples lie together: cx = 1, cy =
    // 0, k = 33 is index 1057 and sample (33, 1).
    for (uint32_t cy = 0, i = 0; cy < chunks; ++cy)
        for (uint32_t cx = 0; cx < chunks; ++cx)
            for (uint32_t k = 0; k < 1024; ++k, ++i)
                s.heights[i] = Hill(cx * 32 + k % 32, cy * 32 + k / 32);
    // Every sample uses tile 0, the single entry of the two tile tables below.
    s.tileIds.assign(n, 0);
    s.tileBytes = {1};
    s.tileTypes = {1};
    s.blend.assign(n / 4, 0);
    s.elevationByte = 100;
    s.ambientByte = 70;
    s.diffuseByte = 150;
    TrnStripWrite(s, &p.strip);
    p.heights = s.heights;
    uLongf bound = compressBound(uLong(n * 4));
    p.zlib.resize(bound);
    // bound goes in as the capacity and comes back as the length written, to which the buffer is
    // then cut.
    compress2(p.zlib.data(), &bound, reinterpret_cast<const Bytef*>(p.heights.data()), uLong(n * 4), 6);
    p.zlib.resize(bound);
    return p;
}

const Payload& Big() {
    static const Payload p = MakePayload(64);
    return p;
}

const char16_t kNoPaths[] = {0};

void ExpandImport(benchmark::State& state, const Payload& p) {
    std::vector<uint8_t> bloat;
    for (auto _ : state) {
        // clear keeps the capacity, so later passes can reuse the memory.
        bloat.clear();
        if (!TrnDataBloat(p.rect, p.strip.size(), p.strip.data(), nullptr, &bloat))
            state.SkipWithError("expansion failed");
        TrnTerrain* t = TrnDataImport(p.rect, 0, bloat.size(), bloat.data(), kNoPaths, nullptr);
        // SkipWithError does not leave the loop body, so the else is what keeps a null terrain
        // away from TrnDestroy.
        if (!t)
            state.SkipWithError("import failed");
        else
            TrnDestroy(t);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(p.heights.size() * 4));
}

void BM_TrnExpandImport(benchmark::State& state) {
    ExpandImport(state, Big());
}

void BM_ZlibUncompress(benchmark::State& state) {
    const Payload& p = Big();
    std::vector<uint8_t> out(p.heights.size() * 4);
    for (auto _ : state) {
        // Set again each pass, because uncompress replaces the capacity with the length it wrote.
        uLongf size = uLongf(out.size());
        uncompress(out.data(), &size, p.zlib.data(), uLong(p.zlib.size()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out.size()));
}

void BM_TrnExpandLargest(benchmark::State& state) {
    static const Payload p = MakePayload(128);
    std::vector<uint8_t> bloat;
    for (auto _ : state) {
        bloat.clear();
        TrnDataBloat(p.rect, p.strip.size(), p.strip.data(), nullptr, &bloat);
    }
}

void BM_TrnExpandRealm(benchmark::State& state) {
    // Static because the library may call the function several times while it settles on an
    // iteration count.
    static const Payload p = MakePayload(16);
    std::vector<uint8_t> bloat;
    for (auto _ : state) {
        bloat.clear();
        TrnDataBloat(p.rect, p.strip.size(), p.strip.data(), nullptr, &bloat);
    }
}

// The ray scene: a 16 x 16-chunk hill terrain and the same triangles in Embree.
struct RayScene {
    TrnTerrain* terrain = nullptr;
    RTCDevice device = nullptr;
    RTCScene scene = nullptr;
    std::vector<MathVec3> origins, directions;
};

const RayScene& Rays() {
    static const RayScene s = [] {
        RayScene r;
        // The reference keeps the temporary payload alive to the end of the lambda.
        const Payload& p = MakePayload(16);
        std::vector<uint8_t> bloat;
        TrnDataBloat(p.rect, p.strip.size(), p.strip.data(), nullptr, &bloat);
        r.terrain = TrnDataImport(p.rect, 0, bloat.size(), bloat.data(), kNoPaths, nullptr);
        const uint32_t side = 16 * 32 + 1;
        r.device = rtcNewDevice(nullptr);
        r.scene = rtcNewScene(r.device);
        RTCGeometry g = rtcNewGeometry(r.device, RTC_GEOMETRY_TYPE_TRIANGLE);
        auto* vb = static_cast<float*>(
            rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 12, size_t(side) * side));
        for (uint32_t y = 0; y < side; ++y)
            for (uint32_t x = 0; x < side; ++x, vb += 3) {
                vb[0] = p.rect.x0 + 96.0f * float(x);
                // Rows run down from the far edge: row 0 lies at y = 49152 and row 512 at 0.
                vb[1] = p.rect.y1 - 96.0f * float(y);
                // Taken from the imported terrain, so both sides see the same surface, including
                // row and column 512, for which the payload has no sample.
                vb[2] = *r.terrain->mapMgr.heights.At(x, y);
            }
        auto* ib = static_cast<uint32_t*>(rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 12,
                                                                  size_t(side - 1) * (side - 1) * 2));
        for (uint32_t y = 0; y + 1 < side; ++y)
            for (uint32_t x = 0; x + 1 < side; ++x, ib += 6) {
                // The two triangles of a cell share the edge from b to c; the first cell gives 0,
                // 1, 513 and 1, 514, 513.
                const uint32_t a = y * side + x, b = a + 1, c = a + side, d = c + 1;
                ib[0] = a, ib[1] = b, ib[2] = c, ib[3] = b, ib[4] = d, ib[5] = c;
            }
        rtcCommitGeometry(g);
        rtcAttachGeometry(r.scene, g);
        rtcReleaseGeometry(g);
        // The scene has to be committed after the geometry is attached and before a ray is traced.
        rtcCommitScene(r.scene);
        std::mt19937 rng(5);
        // Hill stays within 800 of zero, so the starts lie on the negative-z side of the hills,
        // and the positive z of the directions points the rays at them. The flattest possible, 0.3
        // over a length of about 1.446, climbs only about 1038 in 5000 units and can fall short.
        std::uniform_real_distribution<float> xy(0, p.rect.x1), z(-2500, -900), dir(-1, 1);
        for (int i = 0; i < 4096; ++i) {
            r.origins.push_back({xy(rng), xy(rng), z(rng)});
            MathVec3 d = {dir(rng), dir(rng), 0.3f + std::fabs(dir(rng))};
            const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            // Unit length makes the limit of 5000 a true distance for both sides.
            r.directions.push_back({d.x / len, d.y / len, d.z / len});
        }
        return r;
    }();
    return s;
}

void BM_TrnQueryRay(benchmark::State& state) {
    const RayScene& r = Rays();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        float distance = 5000;
        hits += TrnQueryRay(r.terrain, r.origins[i], r.directions[i], &distance);
        i = (i + 1) % r.origins.size();
    }
    // The share of rays that hit, to be held against the same counter of the Embree run.
    state.counters["hits"] = double(hits) / double(state.iterations());
}

void BM_EmbreeIntersect1(benchmark::State& state) {
    const RayScene& r = Rays();
    size_t i = 0, hits = 0;
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    for (auto _ : state) {
        RTCRayHit hit = {};
        hit.ray.org_x = r.origins[i].x, hit.ray.org_y = r.origins[i].y, hit.ray.org_z = r.origins[i].z;
        hit.ray.dir_x = r.directions[i].x, hit.ray.dir_y = r.directions[i].y, hit.ray.dir_z = r.directions[i].z;
        hit.ray.tnear = 0, hit.ray.tfar = 5000, hit.ray.mask = ~0u;
        // A miss leaves this value untouched; with the zero from the initialiser every ray would
        // count as a hit.
        hit.hit.geomID = RTC_INVALID_GEOMETRY_ID;
        rtcIntersect1(r.scene, &context, &hit);
        hits += hit.hit.geomID != RTC_INVALID_GEOMETRY_ID;
        i = (i + 1) % r.origins.size();
    }
    state.counters["hits"] = double(hits) / double(state.iterations());
}

BENCHMARK(BM_TrnExpandImport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrnExpandLargest)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_TrnExpandRealm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrnQueryRay);
BENCHMARK(BM_EmbreeIntersect1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The largest and the realm-sized expansions have no peer, so they show only their times.
    reporter.PrintSpeedRatio("BM_TrnExpandImport", "BM_ZlibUncompress");
    reporter.PrintSpeedRatio("BM_TrnQueryRay", "BM_EmbreeIntersect1");
    benchmark::Shutdown();
    return 0;
}
