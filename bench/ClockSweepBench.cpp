// The recharge clocks' sweeps beside a plain fan, in one run:
// - "clocks/ours": 200 clocks of a skill bar's size and place, each
//   advanced by a tick and its triangles built again with GmClockSweep (as
//   the skill controls do every frame while skills recharge).
// - "clocks/vector": the same clocks, each fan filled into a std::vector
//   from the hand's point found with std::tan on the side it points at,
//   then the corners clockwise back to the top.
// The last line prints the speed ratio (vector / ours; above 1 ours is
// faster). Both build the same triangles, which the run checks.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "Game/Ui/Game/GmClockSweep.h"
#include "bench/BenchRatio.h"

namespace {

constexpr unsigned kClocks = 200;
constexpr float kTick = 1.0f / 60;
constexpr float kPi = 3.1415927f;

struct Clock {
    GmClockRect rect;
    float elapsed, total;
};

std::vector<Clock> MakeClocks() {
    std::vector<Clock> clocks;
    for (unsigned i = 0; i < kClocks; ++i) {
        const float x = float(40 + 52 * (i % 20)), y = float(20 + 52 * (i / 20));
        clocks.push_back({{x, y, x + 48, y + 48}, float(i % 17) * 0.7f, 4.0f + float(i % 9) * 3});
    }
    return clocks;
}

void Advance(Clock& c) {
    c.elapsed += kTick;
    if (c.elapsed >= c.total)
        c.elapsed -= c.total;
}

// The fan the plain way: the hand's point on the side it points at, then
// every corner still ahead and the top centre.
void Fan(const Clock& c, std::vector<GmClockTriangle>* out) {
    out->clear();
    const GmClockRect& r = c.rect;
    const float theta = std::fmin(std::fmax(c.elapsed / c.total, 0.0f), 1.0f) * 2 * kPi;
    const float cx = (r.x0 + r.x1) * 0.5f, cy = (r.y0 + r.y1) * 0.5f;
    const float e = (r.x1 - r.x0) * 0.5f, f = (r.y1 - r.y0) * 0.5f;
    const MathVec2 centre = {cx, cy};
    // Clockwise from the top centre: top right, bottom right, bottom left,
    // top left, back to the top centre.
    const float limits[5] = {kPi / 4, 3 * kPi / 4, 5 * kPi / 4, 7 * kPi / 4, 2 * kPi};
    const MathVec2 corners[5] = {{r.x1, r.y1}, {r.x1, r.y0}, {r.x0, r.y0}, {r.x0, r.y1}, {cx, r.y1}};
    unsigned first = 0;
    while (first < 5 && !(limits[first] > theta))
        ++first;
    if (first == 5)
        return;
    const float t = std::tan(theta);
    MathVec2 hand;
    switch (first) {
        case 0: case 4: hand = {cx + f * t, r.y1}; break;  // top
        case 1: hand = {r.x1, cy + e / t}; break;          // right
        case 2: hand = {cx - f * t, r.y0}; break;          // bottom
        default: hand = {r.x0, cy - e / t}; break;         // left
    }
    for (unsigned k = first; k < 5; ++k) {
        out->push_back({{centre, hand, corners[k]}});
        hand = corners[k];
    }
}

void Clocks(benchmark::State& state, bool ours) {
    std::vector<Clock> clocks = MakeClocks();
    GmClockTriangle triangles[kClocks][GM_CLOCK_MAX_TRIANGLES];
    std::vector<std::vector<GmClockTriangle>> fans(kClocks);
    for (auto _ : state) {
        for (unsigned i = 0; i < kClocks; ++i) {
            Advance(clocks[i]);
            if (ours)
                GmClockSweep(clocks[i].elapsed, clocks[i].total, clocks[i].rect, triangles[i]);
            else
                Fan(clocks[i], &fans[i]);
        }
        benchmark::DoNotOptimize(triangles);
        benchmark::DoNotOptimize(fans.data());
    }
}

bool Near(MathVec2 a, MathVec2 b) {
    return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f;
}

// Both ways build the same triangles over a whole turn of every clock.
bool SameFans() {
    std::vector<Clock> clocks = MakeClocks();
    std::vector<GmClockTriangle> fan;
    for (unsigned tick = 0; tick < 600; ++tick)
        for (Clock& c : clocks) {
            Advance(c);
            GmClockTriangle ours[GM_CLOCK_MAX_TRIANGLES];
            const unsigned n = GmClockSweep(c.elapsed, c.total, c.rect, ours);
            Fan(c, &fan);
            if (n != fan.size())
                return false;
            for (unsigned k = 0; k < n; ++k)
                for (unsigned p = 0; p < 3; ++p)
                    if (!Near(ours[k].p[p], fan[k].p[p]))
                        return false;
        }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (!SameFans()) {
        fprintf(stderr, "ClockSweepBench: the two ways build different triangles\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("clocks/ours", [](benchmark::State& s) { Clocks(s, true); });
    benchmark::RegisterBenchmark("clocks/vector", [](benchmark::State& s) { Clocks(s, false); });
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("clocks/ours", "clocks/vector");
    benchmark::Shutdown();
    return 0;
}
