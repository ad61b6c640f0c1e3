// Zones: the zone tree's point and disc tests on 100-vertex star polygons
// beside Boost.Geometry's within and distance on the same points, and the
// jump repopulation of every grid around a new eye at zone detail 1 and 2
// (population and storage; no models are made).
#include "Engine/Map/Zones/ZnApi.h"
#include "Engine/Map/Zones/ZnTestUtil.h"

#include "bench/BenchRatio.h"

#include <benchmark/benchmark.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <cmath>
#include <random>

namespace {

namespace bg = boost::geometry;
using BgPoint = bg::model::d2::point_xy<double>;
using BgPolygon = bg::model::polygon<BgPoint, true, true>;

constexpr int kZones = 32;
constexpr int kPoints = 1024;
// The fixture's zone set and the jump benchmark's bloat and import all take this one rectangle;
// its middle is (6144, 6144).
const MathRect kMap = {0, 0, 12288, 12288};

// Index z in `zones` and in `polygons` is the same star, and the fixed seed gives the same stars
// and points in every run.
struct Fixture {
    ZnZoneSet set;
    std::vector<const ZnZone*> zones;
    std::vector<BgPolygon> polygons;
    std::vector<MathVec2> points;
    Fixture() {
        ZnZoneSetInit(&set, kMap, false);
        std::mt19937 rng(4482);
        std::uniform_real_distribution<float> unit(0, 1);
        for (int z = 0; z < kZones; ++z) {
            std::vector<MathVec2> v(100);
            BgPolygon poly;
            for (int i = 0; i < 100; ++i) {
                // The angle runs negative so the vertices go clockwise, the order BgPolygon's
                // first `true` declares.
                const float a = -6.2831853f * float(i) / 100;
                // Radii of 1000 to 1800 about 6144 keep every star within 4344 to 7944 on both
                // axes.
                const float r = 1000 + 800 * unit(rng);
                v[i] = {6144 + r * std::cos(a), 6144 + r * std::sin(a)};
                poly.outer().push_back({v[i].x, v[i].y});
            }
            // BgPolygon is declared closed, so its ring repeats the first vertex, 101 points in
            // all; the zone gets just the 100.
            poly.outer().push_back({v[0].x, v[0].y});
            zones.push_back(ZnZoneCreate(&set, nullptr, 100, v.data(), 0, 0, true, 0, {}));
            polygons.push_back(poly);
        }
        // The points fill 4144 to 8144 on both axes, 200 units past the stars' furthest reach, so
        // some fall outside and some inside.
        for (int i = 0; i < kPoints; ++i)
            points.push_back({4144 + 4000 * unit(rng), 4144 + 4000 * unit(rng)});
    }
    ~Fixture() { ZnZoneSetReleaseAll(&set, nullptr); }
};

Fixture& Shared() {
    // Built at the first call, which both benchmarks make ahead of their timed loop, so the setup
    // is not measured.
    static Fixture f;
    return f;
}

void BM_ZoneTreePointAndDisc(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        int inside = 0;
        // One iteration tests 32 x 1024 = 32,768 zone and point pairs, and the sum is kept so the
        // calls are not optimised away.
        for (int z = 0; z < kZones; ++z)
            for (const MathVec2& p : f.points)
                inside += ZnZoneContainsPoint(&f.set, f.zones[z], p) + ZnZoneContainsDisc(&f.set, f.zones[z], p, 40);
        benchmark::DoNotOptimize(inside);
    }
}

void BM_BoostWithinAndDistance(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        int inside = 0;
        for (int z = 0; z < kZones; ++z)
            for (const MathVec2& p : f.points) {
                // Widening float to double is exact, so Boost gets the very same coordinates.
                const BgPoint q(p.x, p.y);
                const bool within = bg::within(q, f.polygons[z]);
                inside += within + (within && bg::distance(q, f.polygons[z].outer()) >= 40);
            }
        benchmark::DoNotOptimize(inside);
    }
}

// A forest over most of the map; each iteration jumps the eye far away and
// back, rebuilding every grid twice.
void BM_ZoneJump(benchmark::State& state) {
    ZnSetDetail(uint32_t(state.range(0)));
    ZnTestPayload p;
    ZnTestEntry grass, bush, tree, big, huge;
    grass.size = 3;
    bush.size = 12;
    tree.size = 30;
    big.size = 60;
    huge.size = 120;
    for (ZnTestEntry* e : {&grass, &bush, &tree, &big, &huge}) {
        e->pattern = 0;
        e->density = 0.8f;
    }
    p.defs[0].entries = {grass, bush, tree, big, huge};
    ZnTestZone z;
    z.vertices = ZnTestRect(500, 500, 11700, 11700);
    z.heightCode = 32899;
    p.zones.push_back(z);
    const std::vector<uint8_t> stripped = ZnTestWriteStripped(p);
    TArray<uint8_t> out;
    ZnBloat(kMap, 0, uint32_t(stripped.size()), stripped.data(), &out);
    const std::u16string names = ZnTestNames(p);
    IZones* zones = ZnImport(kMap, 0, out.Count(), out.Ptr(), names.c_str());
    bool far = false;
    for (auto _ : state) {
        // One iteration is one jump: the flag flips first, so the eye goes to (3000, 3000), then
        // (9000, 9000), about 8,485 units apart, and so on.
        far = !far;
        ZnUpdateView(zones, far ? MathVec3{3000, 3000, 0} : MathVec3{9000, 9000, 0}, {6000, 6000, 0});
    }
    // Read once after the loop, so it counts the records for the eye's last position alone.
    state.counters["records"] = double(ZnMapStoredRecords(zones));
    ZnDestroy(zones);
    // The detail outlives this function, so 1 is put back after a run at 2.
    ZnSetDetail(1);
}

BENCHMARK(BM_ZoneTreePointAndDisc)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoostWithinAndDistance)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZoneJump)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_ZoneTreePointAndDisc", "BM_BoostWithinAndDistance");
    benchmark::Shutdown();
    return 0;
}
