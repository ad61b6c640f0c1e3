// The world map's frontier rebuild on continent 2 with 40 towns: ours
// traces the border as joined chains in one sweep keeping a single row of
// samples; the brute-force peer fills the whole raster (every town for every
// sample) and then emits marching-square segments cell by cell, unjoined.
// Same towns, same field, one run.
#include "BenchRatio.h"
#include "Game/Ui/Game/Map/GmMapFrontier.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// Builds the towns on the first call and returns the same object from then on, so both benchmarks
// work on one field. The fixed seed keeps the layout the same from run to run.
GmMapFrontier* Frontier() {
    static GmMapFrontier* s_frontier = [] {
        // Another continent: no side pictures or models are made.
        GmMapFrontier* f = GmMapFrontierCreate(1, nullptr);
        std::mt19937 random(3);
        for (uint32_t i = 0; i < 40; ++i) {
            // x falls in 400 to 5799 and y in -4199 to -400.
            const float x = 400 + float(random() % 5400), y = -(400 + float(random() % 3800));
            // West of x 3000 only each fifth index gets true, east of it each fifth gets false:
            // town 5 is true in the west and false in the east, town 6 the reverse. The towns that
            // differ from their side keep the border from being one plain line.
            GmMapFrontierSetPoint(f, i, x < 3000 ? (i % 5 == 0) : (i % 5 != 0), x, y);
        }
        return f;
    }();
    return s_frontier;
}

void BM_OursFrontierTrace(benchmark::State& state) {
    std::vector<GmMapFrontierChain> chains;
    for (auto _ : state) {
        GmMapFrontierExtract(Frontier(), 0, &chains);
        benchmark::DoNotOptimize(chains.data());
    }
    state.counters["chains"] = double(chains.size());
}

void BM_BruteFrontierSegments(benchmark::State& state) {
    GmMapFrontierRaster r;
    // Fetched once, outside the timing; both the sample grid and the segment positions below come
    // from it.
    if (!GmMapFrontierGetRaster(Frontier(), &r)) {
        state.SkipWithError("no raster");
        return;
    }
    std::vector<float> values(size_t(r.columns) * r.rows);
    struct Segment {
        float x0, y0, x1, y1;
    };
    std::vector<Segment> segments;
    for (auto _ : state) {
        // The whole raster is filled again in each iteration, so its cost is part of the measured
        // time.
        for (uint32_t j = 0; j < r.rows; ++j)
            for (uint32_t c = 0; c < r.columns; ++c)
                values[size_t(j) * r.columns + c] =
                    GmMapFrontierField(Frontier(), 0, r.x0 + float(c + 1) * r.cell, r.y0 + float(j + 1) * r.cell).value;
        segments.clear();
        // Written as j + 1 < rows because the counts are unsigned: rows - 1 would wrap at zero
        // rows. A single row gives no cells.
        for (uint32_t j = 0; j + 1 < r.rows; ++j)
            for (uint32_t c = 0; c + 1 < r.columns; ++c) {
                // The corners go round the cell in the same order as px and py, so edge e runs
                // from corner e to corner (e + 1) % 4.
                const float v[4] = {values[size_t(j) * r.columns + c], values[size_t(j) * r.columns + c + 1],
                                    values[size_t(j + 1) * r.columns + c + 1], values[size_t(j + 1) * r.columns + c]};
                const float px[4] = {0, 1, 1, 0}, py[4] = {0, 0, 1, 1};
                float hits[4][2];
                int n = 0;
                for (int e = 0; e < 4; ++e) {
                    const float a = v[e], b = v[(e + 1) % 4];
                    // Only a strict change of sign counts, which also keeps a - b from being zero.
                    // With a = 3 and b = -1, t is 0.75, three quarters of the way along the edge.
                    if (a * b < 0) {
                        const float t = a / (a - b);
                        hits[n][0] = px[e] + (px[(e + 1) % 4] - px[e]) * t;
                        hits[n][1] = py[e] + (py[(e + 1) % 4] - py[e]) * t;
                        ++n;
                    }
                }
                const float ox = r.x0 + float(c + 1) * r.cell, oy = r.y0 + float(j + 1) * r.cell;
                // Hits pair up in edge order: two give one segment, four give two. A lone hit,
                // possible when a corner is exactly zero, gives none.
                for (int k = 0; k + 1 < n; k += 2)
                    segments.push_back({ox + hits[k][0] * r.cell, oy + hits[k][1] * r.cell,
                                        ox + hits[k + 1][0] * r.cell, oy + hits[k + 1][1] * r.cell});
            }
        benchmark::DoNotOptimize(segments.data());
    }
    state.counters["segments"] = double(segments.size());
}

BENCHMARK(BM_OursFrontierTrace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BruteFrontierSegments)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_OursFrontierTrace", "BM_BruteFrontierSegments");
    benchmark::Shutdown();
    return 0;
}
