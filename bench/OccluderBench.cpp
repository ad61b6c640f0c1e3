// The occluders near the camera: 65,535 quads (the chunk's most) scattered
// over an 11 x 11 chunk map and up to 2,000 units high, the ones whose
// centroid lies within 20,000 units of the camera found for 64 camera
// places in turn. Ours is the map's ball tree; the peers are nanoflann's
// k-d tree radius search over the same centroids and a linear scan. Each
// lists the indices it finds (in its own order).
#include "BenchRatio.h"

#include "Engine/Map/Occluders.h"

#include <benchmark/benchmark.h>
#include <nanoflann.hpp>

#include <cstdio>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kOccluders = 65535;
constexpr uint32_t kPlaces = 64;
// The map is 11 chunks of 3,072 units a side, 33,792 in all, so x and y run from -16,896 to 16,896
// around the origin.
constexpr float kHalfSide = 11 * 3072 / 2;

// Appends v low byte first, whatever the machine's own byte order: 0x01020304 goes out as 04 03 02
// 01.
void Put32(std::vector<uint8_t>* out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out->push_back(uint8_t(v >> (8 * i)));
}
// Appends the float's bit pattern, not its rounded value: 1.0f goes out as 00 00 80 3F.
void PutF(std::vector<uint8_t>* out, float f) {
    uint32_t u;
    memcpy(&u, &f, 4);
    Put32(out, u);
}

// The centroids as nanoflann reads a point cloud.
struct Cloud {
    // Not owned. nanoflann keeps a reference to the cloud and reads points through this pointer,
    // so both must stay in place while the tree is used.
    const std::vector<Occluder>* occluders;
    size_t kdtree_get_point_count() const { return occluders->size(); }
    float kdtree_get_pt(size_t i, size_t axis) const {
        const MathVec3& c = (*occluders)[i].centroid;
        return axis == 0 ? c.x : axis == 1 ? c.y : c.z;
    }
    // Returning false makes nanoflann work out the bounding box from the points itself.
    template <class Box>
    bool kdtree_get_bbox(Box&) const {
        return false;
    }
};
using KdTree = nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<float, Cloud>, Cloud, 3, uint32_t>;

struct Scene {
    MapOccluders* set = nullptr;
    Cloud cloud;
    KdTree* tree = nullptr;
    std::vector<MathVec3> places;
};

// Builds the scene on the first call and hands the same one to each benchmark after that. It is
// never freed. If the load fails, set stays null for good, and each benchmark tests it and skips.
Scene& Setup() {
    static Scene* s_scene = nullptr;
    if (s_scene)
        return *s_scene;
    s_scene = new Scene;
    Scene& s = *s_scene;
    std::mt19937 rng(21);
    std::uniform_real_distribution<float> xy(-kHalfSide, kHalfSide), z(-2000, 0), side(50, 600);
    std::vector<uint8_t> payload;
    Put32(&payload, OCCLUDERS_MAGIC);
    Put32(&payload, OCCLUDERS_VERSION);
    // The body opens with the count in 16 bits, low byte first, and 65,535 (FF FF) is the largest
    // that fits.
    std::vector<uint8_t> body = {uint8_t(kOccluders), uint8_t(kOccluders >> 8)};
    for (uint32_t i = 0; i < kOccluders; ++i) {
        // Each declarator is evaluated in turn, so the draws come in the order x, y, top, w and
        // the fixed seed gives the same quads on each run.
        const float x = xy(rng), y = xy(rng), top = z(rng), w = side(rng);
        body.push_back(OCCLUDER_POINTS);
        Put32(&body, i);
        // An upright quad, 2w wide and w tall, at one y: x = 100, top = -500 and w = 50 give x
        // from 50 to 150 and z from -500 to -450. A record is 1 + 4 + 48 = 53 bytes.
        const float corners[4][3] = {{x - w, y, top}, {x + w, y, top}, {x + w, y, top + w}, {x - w, y, top + w}};
        for (const auto& c : corners)
            for (float f : c)
                PutF(&body, f);
    }
    payload.push_back(0);
    // The size precedes the body, which is why the body is put together in its own buffer first.
    Put32(&payload, uint32_t(body.size()));
    payload.insert(payload.end(), body.begin(), body.end());
    payload.push_back(255);
    Put32(&payload, 0);
    s.set = OccludersLoad(uint32_t(payload.size()), payload.data());
    if (!s.set) {
        fprintf(stderr, "OccluderBench: the occluders do not load\n");
        return s;
    }
    // The ball tree is built on the first query, the k-d tree here.
    TArray<uint32_t> found;
    OccludersQuery(s.set, {0, 0, 0}, OCCLUDERS_NEAR, &found);
    // The k-d tree reads the loaded set's own centroids, so its indices mean the same occluders as
    // the linear scan's.
    s.cloud.occluders = &s.set->occluders;
    s.tree = new KdTree(3, s.cloud, nanoflann::KDTreeSingleIndexAdaptorParams(10));
    s.tree->buildIndex();
    for (uint32_t i = 0; i < kPlaces; ++i)
        s.places.push_back({xy(rng), xy(rng), -300});
    return s;
}

void BM_BallTree(benchmark::State& state) {
    Scene& s = Setup();
    if (!s.set) {
        state.SkipWithError("no occluders");
        return;
    }
    TArray<uint32_t> found;
    size_t i = 0, total = 0;
    for (auto _ : state) {
        found.Clear();
        OccludersQuery(s.set, s.places[i++ % kPlaces], OCCLUDERS_NEAR, &found);
        total += found.Count();
        benchmark::DoNotOptimize(found.Ptr());
    }
    // i has counted the queries, so this is the mean number found per query. The places weigh
    // equally only over whole rounds of 64: after 100 queries the first 36 have been used twice.
    state.counters["found"] = double(total) / double(i);
}

void BM_Nanoflann(benchmark::State& state) {
    Scene& s = Setup();
    if (!s.set) {
        state.SkipWithError("no occluders");
        return;
    }
    std::vector<std::pair<uint32_t, float>> found;
    nanoflann::SearchParams params;
    // Sorting by distance is work the other two do not do.
    params.sorted = false;
    size_t i = 0, total = 0;
    for (auto _ : state) {
        found.clear();
        const MathVec3& p = s.places[i++ % kPlaces];
        const float query[3] = {p.x, p.y, p.z};
        // This metric compares squared distances, so the radius goes in squared: 20,000 units
        // become 400,000,000.
        total += s.tree->radiusSearch(query, OCCLUDERS_NEAR * OCCLUDERS_NEAR, found, params);
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["found"] = double(total) / double(i);
}

void BM_LinearScan(benchmark::State& state) {
    Scene& s = Setup();
    if (!s.set) {
        state.SkipWithError("no occluders");
        return;
    }
    std::vector<uint32_t> found;
    size_t i = 0, total = 0;
    const float r2 = OCCLUDERS_NEAR * OCCLUDERS_NEAR;
    for (auto _ : state) {
        found.clear();
        const MathVec3& p = s.places[i++ % kPlaces];
        const std::vector<Occluder>& all = s.set->occluders;
        for (uint32_t k = 0; k < all.size(); ++k) {
            const float dx = all[k].centroid.x - p.x, dy = all[k].centroid.y - p.y, dz = all[k].centroid.z - p.z;
            // Comparing squares spares a root for each occluder, and a centroid exactly on the
            // radius counts as found.
            if (dx * dx + dy * dy + dz * dz <= r2)
                found.push_back(k);
        }
        total += found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["found"] = double(total) / double(i);
}

BENCHMARK(BM_BallTree);
BENCHMARK(BM_Nanoflann);
BENCHMARK(BM_LinearScan);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_BallTree", "BM_Nanoflann");
    reporter.PrintSpeedRatio("BM_BallTree", "BM_LinearScan");
    benchmark::Shutdown();
    return 0;
}
