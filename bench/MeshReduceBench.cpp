// Mesh reduction: ours against meshoptimizer's simplifier, halving a bumpy
// 20,000-triangle grid to the same index budget. Besides the speed ratio it
// prints each result's mean distance from the original vertices, so a
// faster but worse simplification shows.
#include "Engine/Gr/GrFvf.h"
#include "Engine/Services/MeshReduce/MeshReduce.h"
#include "bench/BenchRatio.h"

#include <meshoptimizer.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Builds one height-field grid, runs both simplifiers over it and measures how far each result
// strays from the original heights. The grid is held once with 16-bit indices for our reducer and
// once with 32-bit indices for meshoptimizer, in the same triangle order. Ours runs first and its
// index count becomes the target for Theirs, so the two are compared at equal size. Both results
// index the original positions, which lets MeanError look up their corners in the same array.
struct Grid {
    std::vector<float> positions;
    std::vector<uint16_t> indices16;
    std::vector<uint32_t> indices32;
    uint32_t vertexCount = 0;
};

const Grid& Input() {
    static const Grid grid = [] {
        Grid g;
        const uint32_t n = 100;  // 100 x 100 cells: 20,000 triangles
        for (uint32_t y = 0; y <= n; ++y)
            for (uint32_t x = 0; x <= n; ++x) {
                g.positions.push_back(float(x));
                g.positions.push_back(float(y));
                g.positions.push_back(2.0f * std::sin(float(x) * 0.15f) * std::cos(float(y) * 0.11f));
            }
        // 101 x 101 = 10,201 vertices, few enough for 16-bit indices.
        g.vertexCount = (n + 1) * (n + 1);
        for (uint32_t y = 0; y < n; ++y)
            for (uint32_t x = 0; x < n; ++x) {
                // Corners of one cell: b is right of a, c one row on, d across from a. Cell 0
                // gives 0, 1, 101, 102 and the triangles 0 1 102 and 0 102 101, both wound the
                // same way and sharing the diagonal a-d.
                const uint32_t a = y * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
                for (uint32_t i : {a, b, d, a, d, c}) {
                    g.indices16.push_back(uint16_t(i));
                    g.indices32.push_back(i);
                }
            }
        return g;
    }();
    return grid;
}

std::vector<uint16_t> Ours() {
    const Grid& g = Input();
    MeshAdjacency adjacency;
    // The adjacency is built on each call, so its cost is part of the time measured for ours. The
    // 12 is the stride of three packed floats.
    MeshReduceAdjBuild(12, g.vertexCount, g.positions.data(), uint32_t(g.indices16.size()), g.indices16.data(), 0.1f,
                       &adjacency);
    MeshReduceInput in;
    in.vertexFormat = GR_VERTEX_POSITION;
    in.vertexCount = g.vertexCount;
    in.vertices = g.positions.data();
    in.indexCount = uint32_t(g.indices16.size());
    in.indices = g.indices16.data();
    // Held by pointer, so adjacency has to outlive the reduction below.
    in.adjacency = &adjacency;
    std::vector<uint16_t> out;
    // 60,000 / 6 = 10,000, half of the grid's 20,000 triangles.
    MeshReduceToCount(in, uint32_t(g.indices16.size() / 6), &out);
    return out;
}

std::vector<uint32_t> Theirs(size_t targetIndices) {
    const Grid& g = Input();
    // meshopt_simplify may need room for as many indices as it is given, so the buffer starts at
    // full size and is cut to the returned count. The huge error limit leaves the index target as
    // what stops it.
    std::vector<uint32_t> out(g.indices32.size());
    out.resize(meshopt_simplify(out.data(), g.indices32.data(), g.indices32.size(), g.positions.data(), g.vertexCount,
                                12, targetIndices, 1e9f, 0, nullptr));
    return out;
}

// Mean over the original vertices of the distance to the nearest result
// vertex of a nearby triangle, sampled: a cheap stand-in for surface error.
template <typename T>
double MeanError(const std::vector<T>& tris) {
    const Grid& g = Input();
    double sum = 0;
    uint32_t samples = 0;
    // 37 shares no factor with the row length of 101, so the samples shift across the columns from
    // row to row; 276 vertices are tested, each against every triangle.
    for (uint32_t v = 0; v < g.vertexCount; v += 37, ++samples) {
        const float* p = &g.positions[3 * v];
        double best = 1e30;
        for (size_t t = 0; t < tris.size(); t += 3) {
            // Vertical distance to the triangle's plane where p lies over it.
            const float *a = &g.positions[3 * tris[t]], *b = &g.positions[3 * tris[t + 1]],
                        *c = &g.positions[3 * tris[t + 2]];
            // Twice the triangle's signed area seen from above. Zero means it covers no area
            // there, and the divisions below would fail.
            const double det = (b[1] - c[1]) * (a[0] - c[0]) + (c[0] - b[0]) * (a[1] - c[1]);
            if (det == 0)
                continue;
            // l1, l2 and l3 are the weights of a, b and c at p's x and y; they sum to 1 and are
            // all non-negative inside the triangle. The small negative allowance keeps points on
            // an edge or corner from being lost to rounding.
            const double l1 = ((b[1] - c[1]) * (p[0] - c[0]) + (c[0] - b[0]) * (p[1] - c[1])) / det;
            const double l2 = ((c[1] - a[1]) * (p[0] - c[0]) + (a[0] - c[0]) * (p[1] - c[1])) / det;
            const double l3 = 1 - l1 - l2;
            if (l1 < -1e-6 || l2 < -1e-6 || l3 < -1e-6)
                continue;
            // The smallest gap counts if several triangles cover p. A vertex the reduction kept
            // has weight 1 on itself and so gives 0.
            best = std::min(best, std::fabs(l1 * a[2] + l2 * b[2] + l3 * c[2] - p[2]));
        }
        // A sample that no triangle covers still holds 1e30; it adds 0 and stays in the divisor.
        sum += best < 1e29 ? best : 0;
    }
    return sum / samples;
}

void BM_MeshReduceToCount(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Ours());
}

void BM_MeshoptSimplify(benchmark::State& state) {
    // Taken before the timed loop, so our run is not charged to meshoptimizer.
    const size_t target = Ours().size();
    for (auto _ : state)
        benchmark::DoNotOptimize(Theirs(target));
}

BENCHMARK(BM_MeshReduceToCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeshoptSimplify)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_MeshReduceToCount", "BM_MeshoptSimplify");
    // The timed loops discard their results, so both meshes are made once more for the counts and
    // errors.
    const std::vector<uint16_t> ours = Ours();
    const std::vector<uint32_t> theirs = Theirs(ours.size());
    printf("triangles: ours %zu, meshoptimizer %zu of %zu\n", ours.size() / 3, theirs.size() / 3,
           Input().indices16.size() / 3);
    printf("mean vertical error: ours %.5f, meshoptimizer %.5f\n", MeanError(ours), MeanError(theirs));
    benchmark::Shutdown();
    return 0;
}
