// The spatial partition beside Boost.Geometry's R-tree on the same work: 20,000
// items (agent-sized squares) each moving a little per frame, then the items
// under a viewer's window collected once each.
// The optimised build's inlining makes GCC see the R-tree's reinsertion
// buffer (filled before it is sorted) as possibly unset; it is not.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "Engine/Services/Partition.h"

#include "bench/BenchRatio.h"

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <random>
#include <vector>

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using BgPoint = bg::model::point<float, 2, bg::cs::cartesian>;
using BgBox = bg::model::box<BgPoint>;
using BgValue = std::pair<BgBox, uint32_t>;

constexpr int kItems = 20000;
// 64 * 3,072 = 196,608 units a side.
constexpr float kSide = 64 * 3072.0f;  // a 64-chunk map
constexpr float kRadius = 60.0f;
// Half the window's side: the window is 16,000 units square around the map's centre. With the
// items spread evenly, about 134 of the 20,000 squares touch it.
constexpr float kView = 8000.0f;

struct Walker {
    float x, y, dx, dy;
};

// The fixed seed gives both benchmarks the same walkers with the same steps.
std::vector<Walker> MakeWalkers() {
    std::mt19937 rng(129);
    std::uniform_real_distribution<float> pos(0.0f, kSide), step(-40.0f, 40.0f);
    std::vector<Walker> w(kItems);
    for (Walker& it : w)
        it = {pos(rng), pos(rng), step(rng), step(rng)};
    return w;
}

// Steps first and turns afterwards, so a walker may stand up to one step (at most 40 units an
// axis) outside the map for a frame: x = 196,590 with dx = 30 goes to 196,620, turns, and is back
// at 196,590 on the next step.
void Move(Walker* w) {
    w->x += w->dx;
    w->y += w->dy;
    if (w->x < 0 || w->x > kSide)
        w->dx = -w->dx;
    if (w->y < 0 || w->y > kSide)
        w->dy = -w->dy;
}

struct Item {
    PartitionEntry entry;
};

void BM_PartitionMoveAndGather(benchmark::State& state) {
    std::vector<Walker> walkers = MakeWalkers();
    std::vector<Item> items(kItems);
    Partition p;
    PartitionInit(&p);
    PartitionCreate(&p, {0, 0, kSide, kSide}, 16);
    for (int i = 0; i < kItems; ++i) {
        // The entry points back into items, which is why the vector gets its full size at the
        // start and must not grow later.
        items[i].entry.item = &items[i];
        // The same call places an item for the first time and moves it afterwards.
        PartitionUpdateCircle(&p, &items[i].entry, {walkers[i].x, walkers[i].y}, kRadius);
    }
    TArray<void*> out;
    const float cx = kSide / 2, cy = kSide / 2;
    for (auto _ : state) {
        // One iteration is one frame: all items move, then the window is read once. Move is timed
        // in both benchmarks alike.
        for (int i = 0; i < kItems; ++i) {
            Move(&walkers[i]);
            PartitionUpdateCircle(&p, &items[i].entry, {walkers[i].x, walkers[i].y}, kRadius);
        }
        out.Clear();
        // Gathering comes first: PartitionCollectItems is given no range and works from what was
        // gathered in p.
        PartitionGatherCells(&p, PartitionGetCellRange(&p, {cx - kView, cy - kView, cx + kView, cy + kView}));
        PartitionCollectItems(&p, &out);
        benchmark::DoNotOptimize(out.Count());
    }
    PartitionDestroy(&p);
}

void BM_RtreeMoveAndQuery(benchmark::State& state) {
    std::vector<Walker> walkers = MakeWalkers();
    bgi::rtree<BgValue, bgi::rstar<16>> tree;
    std::vector<BgBox> boxes(kItems);
    const auto box = [](const Walker& w) {
        return BgBox(BgPoint(w.x - kRadius, w.y - kRadius), BgPoint(w.x + kRadius, w.y + kRadius));
    };
    for (int i = 0; i < kItems; ++i) {
        boxes[i] = box(walkers[i]);
        tree.insert({boxes[i], uint32_t(i)});
    }
    std::vector<BgValue> out;
    const float cx = kSide / 2, cy = kSide / 2;
    const BgBox view(BgPoint(cx - kView, cy - kView), BgPoint(cx + kView, cy + kView));
    for (auto _ : state) {
        for (int i = 0; i < kItems; ++i) {
            Move(&walkers[i]);
            // The R-tree finds the value to remove by comparing box and index, so it needs the box
            // the item was inserted with. boxes[i] may be overwritten only after the removal;
            // otherwise nothing would match and the old entry would stay in the tree.
            tree.remove({boxes[i], uint32_t(i)});
            boxes[i] = box(walkers[i]);
            tree.insert({boxes[i], uint32_t(i)});
        }
        out.clear();
        // A box that only touches or overlaps the window's edge counts too, so an item's centre
        // may lie up to 60 units outside.
        tree.query(bgi::intersects(view), std::back_inserter(out));
        benchmark::DoNotOptimize(out.size());
    }
}

BENCHMARK(BM_PartitionMoveAndGather)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RtreeMoveAndQuery)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names must be those the benchmarks were registered under, and the ratio can be taken
    // only after both have run.
    reporter.PrintSpeedRatio("BM_PartitionMoveAndGather", "BM_RtreeMoveAndQuery");
    benchmark::Shutdown();
    return 0;
}
