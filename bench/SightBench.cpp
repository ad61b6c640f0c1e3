// Line of sight among 20,000 box placements on a 6,144-unit map: ours
// descends the tree and tests each placement it meets once; the peers are a
// linear scan of every placement with the same solid test (the same
// answers), and Embree's occlusion ray over the boxes as triangles (any hit
// only). 10,000 segments, the same for all three, in one run.
#include "BenchRatio.h"
#include "Engine/Map/Sight/StBuild.h"
#include "Engine/Map/Sight/StInt.h"

#include "Base/Rtl/ByteOrder.h"

#include <benchmark/benchmark.h>
#include <embree3/rtcore.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace {

// Builds one random scene and times three ways of asking whether a segment in it is blocked. Get
// makes the scene on its first call and puts the same placements into the sight tree and into an
// Embree triangle mesh, so the benchmarks share boxes and segments. Each timed loop takes the
// segments in order, wraps after the last, and reports the blocked share as a counter. main runs
// the benchmarks, then prints the ratios of the tree query to each peer.
const MathRect kRect = {-3072, -3072, 3072, 3072};
constexpr int kPlacements = 20000;
constexpr int kSegments = 10000;
constexpr float kHalf[3] = {12, 6, 40};  // the box: 24 x 12, 40 tall

// Ignores the model name, so each lookup yields this one box: one solid of six planes.
bool Box(const char16_t[], std::vector<uint32_t>* flags, std::vector<uint32_t>* counts,
         std::vector<std::array<float, 4>>* planes) {
    flags->push_back(8);
    counts->push_back(6);
    for (int axis = 0; axis < 3; ++axis) {
        // Planes are a normal and an offset, with the inside where n.p + d <= 0. For x the pair is
        // -x - 12 <= 0 and x - 12 <= 0, which leaves -12 to 12.
        std::array<float, 4> low = {0, 0, 0, -kHalf[axis]}, high = {0, 0, 0, -kHalf[axis]};
        low[size_t(axis)] = -1;
        high[size_t(axis)] = 1;
        planes->push_back(low);
        planes->push_back(high);
    }
    return true;
}

struct Scene {
    MapSight* sight = nullptr;
    std::vector<StSource> sources;
    std::vector<std::array<MathVec3, 2>> segments;
    RTCDevice device = nullptr;
    RTCScene scene = nullptr;
};

const Scene& Get() {
    // The static is initialised once, by whichever benchmark calls first, and before its timed
    // loop starts, so the build is not measured.
    static const Scene s = [] {
        Scene r;
        StSetSolidReader(Box);
        std::mt19937 rng(9);
        std::uniform_real_distribution<float> xy(-3000, 3000), turn(0, 6.2831853f);
        TArray<StSource> list;
        for (int i = 0; i < kPlacements; ++i) {
            const float a = turn(rng);
            // (sin a, cos a, 0) has unit length and up is vertical, so boxes turn only about the z
            // axis.
            const StSource source = {u"box", {xy(rng), xy(rng), 0}, {std::sin(a), std::cos(a), 0}, {0, 0, -1}, 1,
                                     ST_NO_KEY};
            list.Add(source);
            r.sources.push_back(source);
        }
        TArray<uint8_t> tree, placements, models;
        StBuild(list, kRect, &tree, &placements, &models);
        std::vector<uint8_t> payload = {0x54, 0x48, 0x47, 0x53, 2, 0, 0, 0};
        // A section is a tag byte, the body's size as four bytes, lowest first, then the body. A
        // body of 300 bytes gets the size bytes 0x2C, 1, 0, 0.
        auto section = [&](uint8_t tag, const TArray<uint8_t>& body) {
            payload.push_back(tag);
            for (int b = 0; b < 4; ++b)
                payload.push_back(uint8_t(body.Count() >> (8 * b)));
            payload.insert(payload.end(), body.begin(), body.end());
        };
        section(0, tree);
        section(1, placements);
        section(2, models);
        section(255, TArray<uint8_t>{});
        r.sight = StImport(kRect, uint32_t(payload.size()), payload.data());
        // Segments of 50 to 400 units at heights within the boxes.
        std::uniform_real_distribution<float> length(50, 400), z(-35, -5);
        for (int i = 0; i < kSegments; ++i) {
            const MathVec3 a = {xy(rng), xy(rng), z(rng)};
            // The shortest segment, 50, exceeds the box's horizontal diagonal of about 26.8, so
            // none lies wholly inside a box. An end may leave kRect: a start at x = 3000 can reach
            // 3400.
            const float t = turn(rng), l = length(rng);
            r.segments.push_back({a, MathVec3{a.x + l * std::cos(t), a.y + l * std::sin(t), z(rng)}});
        }
        // The same boxes as 12 triangles each for Embree.
        r.device = rtcNewDevice(nullptr);
        r.scene = rtcNewScene(r.device);
        RTCGeometry g = rtcNewGeometry(r.device, RTC_GEOMETRY_TYPE_TRIANGLE);
        auto* vb = static_cast<float*>(
            rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 12, size_t(kPlacements) * 8));
        auto* ib = static_cast<uint32_t*>(
            rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 12, size_t(kPlacements) * 12));
        static const uint32_t kFaces[12][3] = {{0, 1, 3}, {0, 3, 2}, {4, 6, 7}, {4, 7, 5}, {0, 4, 5}, {0, 5, 1},
                                               {2, 3, 7}, {2, 7, 6}, {0, 2, 6}, {0, 6, 4}, {1, 5, 7}, {1, 7, 3}};
        for (int i = 0; i < kPlacements; ++i) {
            const StSource& box = r.sources[size_t(i)];
            float rows[3][4];
            ModelPlacementRows(box.position, box.forward, box.up, box.scale, rows);
            // The bits of c choose the sign on x, y and z: corner 5 is (12, -6, 40). kFaces relies
            // on this numbering.
            for (int c = 0; c < 8; ++c, vb += 3) {
                const float p[3] = {c & 1 ? kHalf[0] : -kHalf[0], c & 2 ? kHalf[1] : -kHalf[1],
                                    c & 4 ? kHalf[2] : -kHalf[2]};
                for (int k = 0; k < 3; ++k)
                    vb[k] = rows[k][0] * p[0] + rows[k][1] * p[1] + rows[k][2] * p[2] + rows[k][3];
            }
            // Each box owns eight consecutive vertices, so corner 3 of box 2 is index 19.
            for (const auto& face : kFaces)
                for (uint32_t v : face)
                    *ib++ = uint32_t(i) * 8 + v;
        }
        rtcCommitGeometry(g);
        rtcAttachGeometry(r.scene, g);
        // The scene holds its own reference once the geometry is attached, so the local one can
        // go.
        rtcReleaseGeometry(g);
        rtcCommitScene(r.scene);
        return r;
    }();
    return s;
}

void BM_OursStQuery(benchmark::State& state) {
    const Scene& s = Get();
    size_t i = 0, blocked = 0;
    for (auto _ : state) {
        const auto& seg = s.segments[i++ % s.segments.size()];
        float fraction = 1;
        blocked += StQuery(s.sight, seg[0], seg[1], 0, &fraction, 0);
        benchmark::DoNotOptimize(fraction);
    }
    // i equals the iterations run, so this is a share from 0 to 1.
    state.counters["blocked"] = double(blocked) / double(i);
}

void BM_LinearScan(benchmark::State& state) {
    const Scene& s = Get();
    size_t i = 0, blocked = 0;
    for (auto _ : state) {
        const auto& seg = s.segments[i++ % s.segments.size()];
        float fraction = 1;
        // There is no early exit: each placement is tested and the nearest hit kept.
        for (const StPlacement& p : s.sight->placements) {
            // Takes a world point into the placement's model space, where the solid's planes are
            // defined.
            auto transform = [&p](const MathVec3& v) {
                return MathVec3{p.rows[0][0] * v.x + p.rows[0][1] * v.y + p.rows[0][2] * v.z + p.rows[0][3],
                                p.rows[1][0] * v.x + p.rows[1][1] * v.y + p.rows[1][2] * v.z + p.rows[1][3],
                                p.rows[2][0] * v.x + p.rows[2][1] * v.y + p.rows[2][2] * v.z + p.rows[2][3]};
            };
            // p.model is a byte offset into the models blob, and the value at model + 4 is another
            // offset from the blob's start, not from the model.
            const uint8_t* model = s.sight->models.data() + p.model;
            const uint8_t* solid = s.sight->models.data() + ByteGetLe32(model + 4);
            float hit = 1;
            if (StSegmentSolid(solid + 8, ByteGetLe32(solid + 4), transform(seg[0]), transform(seg[1]), &hit))
                fraction = std::min(fraction, hit);
        }
        blocked += fraction < 1;
        benchmark::DoNotOptimize(fraction);
    }
    state.counters["blocked"] = double(blocked) / double(i);
}

void BM_EmbreeOccluded(benchmark::State& state) {
    const Scene& s = Get();
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    size_t i = 0, blocked = 0;
    for (auto _ : state) {
        const auto& seg = s.segments[i++ % s.segments.size()];
        RTCRay ray = {};
        ray.org_x = seg[0].x;
        ray.org_y = seg[0].y;
        ray.org_z = seg[0].z;
        // The direction is left unnormalised so that t from 0 to 1 spans exactly the segment.
        ray.dir_x = seg[1].x - seg[0].x;
        ray.dir_y = seg[1].y - seg[0].y;
        ray.dir_z = seg[1].z - seg[0].z;
        ray.tnear = 0;
        ray.tfar = 1;
        ray.mask = ~0u;
        rtcOccluded1(s.scene, &context, &ray);
        // Embree sets tfar to minus infinity on a hit and leaves it at 1 otherwise.
        blocked += ray.tfar < 0;
    }
    state.counters["blocked"] = double(blocked) / double(i);
}

BENCHMARK(BM_OursStQuery);
BENCHMARK(BM_LinearScan);
BENCHMARK(BM_EmbreeOccluded);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // These names must match the registered function names, and the ratios need the results of the
    // finished run.
    reporter.PrintSpeedRatio("BM_OursStQuery", "BM_LinearScan");
    reporter.PrintSpeedRatio("BM_OursStQuery", "BM_EmbreeOccluded");
    benchmark::Shutdown();
    return 0;
}
