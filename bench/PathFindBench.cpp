// The path search with its funnel beside Detour's findPath and
// findStraightPath, on random mazes of about 1k, 10k and 100k trapezoids:
// the same 1,000 queries (cell to cell) on our trapezoid maps and on the
// navigation mesh that Recast builds from the same walkable rectangles.
// After the run it prints microseconds per query, the speed ratio, and on
// a small maze each side's mean path length over the visibility-graph
// optimum. (Detour's walls sit half a voxel from the true ones.)
#include "BenchRatio.h"

#include "Engine/Map/Path/Path.h"
#include "Engine/Map/Path/PathData.h"
#include "Engine/Map/Path/PathTestUtil.h"
#include "Engine/Map/PathEngine/PeDetour.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>

namespace {

// With cells 200 apart, the offsets of 40 to 160 drawn below keep every query point at least 40
// units from the edges of its grid cell.
constexpr float CELL = 200, WALL = 20;
constexpr unsigned QUERIES = 1000;
constexpr unsigned MAX_POINTS = 256;

// One maze in both forms with its queries. from[i] and to[i] make query i, so the two vectors grow
// together, and a non-null path marks the entry as filled.
struct Maze {
    PathFixture fixture;
    PathState* path = nullptr;
    std::unique_ptr<PeDetourMesh> detour;
    std::vector<AgentPoint> from, to;
    unsigned trapezoids = 0;
};

// Turns each rectangle of the first map into two triangles at height 0. Rectangles share no
// vertices: each adds its own four, so the second has base 4 and indices 4, 5, 6, 4, 6, 7.
// Coordinates are cut to whole units.
PeMeshData Triangulate(const PathFixture& f) {
    PeMeshData mesh;
    for (const PathFixtureRect& r : f.maps[0].rects) {
        const uint32_t base = uint32_t(mesh.vertices.size());
        mesh.vertices.push_back({int32_t(r.x0), int32_t(r.y0), 0});
        mesh.vertices.push_back({int32_t(r.x1), int32_t(r.y0), 0});
        mesh.vertices.push_back({int32_t(r.x1), int32_t(r.y1), 0});
        mesh.vertices.push_back({int32_t(r.x0), int32_t(r.y1), 0});
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            mesh.indices.push_back(base + i);
    }
    return mesh;
}

// Side is the maze's width and height in cells.
Maze& MazeOf(unsigned side) {
    // The library may call a benchmark function several times while it settles the iteration
    // count, and both benchmarks use the same sides, so each maze is built once and kept.
    // References into a std::map stay valid when other sides are added.
    static std::map<unsigned, Maze> mazes;
    Maze& m = mazes[side];
    if (m.path)
        return m;
    m.fixture = PathFixtureMaze(side, side, side, CELL, WALL, 10);
    m.path = PathFixtureLoad(m.fixture);
    m.trapezoids = m.path->staticData->trapezoidTotal;
    std::string error;
    PeBuildOptions options;
    options.radius = 0;
    options.maxNodes = 65535;
    // A wall of 20 units is two voxels thick at this size.
    options.cellSize = 10;
    options.tileCells = 128;
    m.detour = PeDetourMesh::Build(Triangulate(m.fixture), m.fixture.rect, &error, options);
    // BM_DetourFind uses the mesh unchecked, so a failed build ends the program here.
    if (!m.detour) {
        fprintf(stderr, "Detour mesh: %s\n", error.c_str());
        std::abort();
    }
    // Seeded by the side, so a maze size gets the same queries on each run of the same build.
    std::mt19937 rng(side);
    std::uniform_int_distribution<unsigned> cell(0, side - 1);
    std::uniform_real_distribution<float> in(40, 160);
    for (unsigned i = 0; i < QUERIES; ++i) {
        // Cell 3 with offset 75 gives 675; for side 30 the coordinates run from 40 to 5960. Both
        // ends may fall in the same cell.
        m.from.push_back(AgentPointMake(float(cell(rng)) * CELL + in(rng), float(cell(rng)) * CELL + in(rng)));
        m.to.push_back(AgentPointMake(float(cell(rng)) * CELL + in(rng), float(cell(rng)) * CELL + in(rng)));
    }
    return m;
}

// Maze sides giving about 1k, 10k and 100k trapezoids.
const unsigned kSides[] = {30, 95, 300};

// One iteration is one query, so the reported time is per query. The maze is built before the
// timed loop, and the index wraps to 0 after the last query.
void BM_PathFind(benchmark::State& state) {
    Maze& m = MazeOf(unsigned(state.range(0)));
    std::vector<AgentPoint> out(MAX_POINTS);
    unsigned i = 0, count = 0;
    for (auto _ : state) {
        PathFind(m.path, m.from[i], m.to[i], 1e9f, MAX_POINTS, &count, out.data());
        benchmark::DoNotOptimize(count);
        i = (i + 1) % QUERIES;
    }
    state.counters["trapezoids"] = m.trapezoids;
}

void BM_DetourFind(benchmark::State& state) {
    Maze& m = MazeOf(unsigned(state.range(0)));
    std::vector<AgentPoint> out(MAX_POINTS);
    unsigned i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(m.detour->FindPath(m.from[i], m.to[i], MAX_POINTS, out.data()));
        i = (i + 1) % QUERIES;
    }
    state.counters["tiles"] = m.detour->TileCount();
}

// Sums the legs beginning at from. With startIncluded, p[0] stands for the start and is skipped.
// From (0, 0) through (3, 4) and (3, 10) without it gives 5 + 6 = 11; an empty path gives 0.
double Length(const AgentPoint& from, const AgentPoint* p, unsigned n, bool startIncluded) {
    double len = 0, x = from.x, y = from.y;
    for (unsigned k = startIncluded ? 1 : 0; k < n; ++k) {
        len += std::hypot(p[k].x - x, p[k].y - y);
        x = p[k].x;
        y = p[k].y;
    }
    return len;
}

void PrintLengthRatios() {
    const unsigned side = 5;
    const PathFixture f = PathFixtureMaze(3, side, side, CELL, WALL, 10);
    PathState* path = PathFixtureLoad(f);
    std::string error;
    // Cell size, tile size and node limit stay at their defaults here, unlike in MazeOf.
    PeBuildOptions options;
    options.radius = 0;
    auto detour = PeDetourMesh::Build(Triangulate(f), f.rect, &error, options);
    std::mt19937 rng(5);
    std::uniform_int_distribution<unsigned> cell(0, side - 1);
    std::uniform_real_distribution<float> in(40, 160);
    double ours = 0, peer = 0;
    unsigned n = 0;
    AgentPoint out[MAX_POINTS];
    // Without a mesh the loop never runs, n stays 0 and nothing is printed.
    for (unsigned q = 0; q < 30 && detour; ++q) {
        const AgentPoint a = AgentPointMake(float(cell(rng)) * CELL + in(rng), float(cell(rng)) * CELL + in(rng));
        const AgentPoint b = AgentPointMake(float(cell(rng)) * CELL + in(rng), float(cell(rng)) * CELL + in(rng));
        const double best = PathFixtureShortest(f.maps[0].rects, a.x, a.y, b.x, b.y);
        // Leaves out queries whose optimum is too short to divide by; written this way round, it
        // also rejects NaN.
        if (!(best > 1))
            continue;
        unsigned count = 0;
        PathFind(path, a, b, 1e9f, MAX_POINTS, &count, out);
        // Measured before the Detour search, which writes its points into the same buffer.
        const double mine = Length(a, out, count, false);
        const unsigned dc = detour->FindPath(a, b, MAX_POINTS, out);
        // A query counts only when both sides return points, so both means cover the same queries.
        if (!count || !dc)
            continue;
        // Each query weighs the same whatever its length: ratios 1.10 and 1.05 average to 1.075.
        ours += mine / best;
        peer += Length(a, out, dc, true) / best;
        ++n;
    }
    if (n)
        printf("path length / optimum over %u queries on a %ux%u maze: ours %.4f, Detour %.4f\n", n, side, side,
               ours / n, peer / n);
    PathDestroy(path);
}

}  // namespace

// The argument becomes part of the run's name, as in BM_PathFind/30, and main asks for the ratios
// by the same sides; a side added to kSides needs an Arg on both benchmarks.
BENCHMARK(BM_PathFind)->Arg(kSides[0])->Arg(kSides[1])->Arg(kSides[2])->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetourFind)->Arg(kSides[0])->Arg(kSides[1])->Arg(kSides[2])->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (unsigned side : kSides)
        reporter.PrintSpeedRatio("BM_PathFind", "BM_DetourFind", std::to_string(side));
    // Runs after the timed benchmarks on its own small maze, whichever of them were selected.
    PrintLengthRatios();
    benchmark::Shutdown();
    return 0;
}
