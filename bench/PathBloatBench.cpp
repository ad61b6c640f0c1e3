// The client's path build beside Recast on the same ground: PathBloat over a
// height field of 1024 x 1024 samples (32 x 32 terrain chunks of rolling
// hills with steep ridges), and Recast's build of a Detour mesh from the
// triangles of the same samples (rasterise, filter, regions, contours,
// polygon and detail meshes, the Detour tiles). After the run it prints each
// side's seconds and the speed ratio.
#include "BenchRatio.h"

#include "Engine/Map/Path/PathBloat.h"
#include "Engine/Map/PathEngine/PeDetour.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr uint32_t SAMPLES = 1024;  // a side: 32 chunks of 32 samples
constexpr float SPACING = 96;       // world units between samples
constexpr float HALF = SAMPLES * SPACING / 2;

// Gentle hills everywhere, ridges too steep to walk in places, and a level
// square round the start point at the centre.
struct Ground {
    std::vector<float> heights;
    Ground() {
        heights.resize(size_t(SAMPLES) * SAMPLES);
        for (uint32_t r = 0; r < SAMPLES; ++r)
            for (uint32_t c = 0; c < SAMPLES; ++c) {
                const double x = c * SPACING - HALF, y = HALF - r * SPACING;
                double h = 300 * std::sin(x / 1500) * std::cos(y / 1700) + 60 * std::sin((x + y) / 700);
                const double ridge = std::sin(x / 4100 + 2 * std::cos(y / 5300));
                if (ridge > 0.97)
                    h += 2500 * (ridge - 0.97) / 0.03;
                if (std::fabs(x) < 1000 && std::fabs(y) < 1000)
                    h = 0;
                heights[size_t(r) * SAMPLES + c] = float(h);
            }
    }
};

const Ground& TheGround() {
    static const Ground g;
    return g;
}

void BM_PathBloat(benchmark::State& state) {
    const Ground& g = TheGround();
    PathBloatSource source;
    source.mapClass = 3;
    source.rect = MathRect{-HALF, -HALF, HALF, HALF};
    source.sampleColumns = source.sampleRows = SAMPLES;
    source.heights = g.heights.data();
    source.props = {0};
    const float start[2] = {0, 0};
    TArray<uint8_t> stripped;
    PathStrippedWrite(1, start, 0, &stripped);
    for (auto _ : state) {
        TArray<uint8_t> out;
        if (!PathBloatBuild(source, stripped.Count(), stripped.Ptr(), &out)) {
            state.SkipWithError("the path build failed");
            return;
        }
        state.counters["bytes"] = double(out.Count());
    }
}

void BM_RecastBuild(benchmark::State& state) {
    const Ground& g = TheGround();
    PeMeshData mesh;
    for (uint32_t r = 0; r < SAMPLES; ++r)
        for (uint32_t c = 0; c < SAMPLES; ++c)
            mesh.vertices.push_back({int32_t(c * SPACING - HALF), int32_t(HALF - r * SPACING),
                                     int32_t(std::lround(g.heights[size_t(r) * SAMPLES + c]))});
    for (uint32_t r = 0; r + 1 < SAMPLES; ++r)
        for (uint32_t c = 0; c + 1 < SAMPLES; ++c) {
            const uint32_t a = r * SAMPLES + c, b = a + 1, d = a + SAMPLES, e = d + 1;
            for (uint32_t i : {a, d, b, b, d, e})
                mesh.indices.push_back(i);
        }
    PeBuildOptions options;
    options.radius = 0;
    options.cellSize = SPACING;  // one voxel column a sample, as the flood has one cell a sample
    options.tileCells = 256;
    for (auto _ : state) {
        std::string error;
        auto detour = PeDetourMesh::Build(mesh, MathRect{-HALF, -HALF, HALF, HALF}, &error, options);
        if (!detour) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.counters["tiles"] = detour->TileCount();
    }
}

}  // namespace

BENCHMARK(BM_PathBloat)->Iterations(2)->Unit(benchmark::kSecond);
BENCHMARK(BM_RecastBuild)->Iterations(2)->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_PathBloat/iterations:2", "BM_RecastBuild/iterations:2");
    benchmark::Shutdown();
    return 0;
}
