// Footprint cutting: ours against Clipper's polygon intersection. 10,000
// footprint quads, turned every way and of the sizes that model scales 1 to 4
// give, are laid over the terrain's grid of 96-unit cells split along their
// diagonals; ours cuts each quad along the grid lines into the pieces over
// single terrain triangles, Clipper intersects each quad with every terrain
// triangle its bounds reach. The cut is planar, so the terrain's heights do
// not enter either side. Both sides must cover the same total area; the
// program prints both areas and piece counts beside the speed ratio, and
// fails when the areas differ.
#include "Game/AgentView/AvFootprint.h"
#include "Game/AgentView/AvFootprintCut.h"
#include "bench/BenchRatio.h"

#include <clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr uint32_t kQuads = 10000;
// The world span the quads are scattered over: 40 cells each way.
constexpr float kSpan = 40 * AV_FOOTPRINT_TERRAIN_CELL;
// Clipper works in integers: units of 1/1024.
constexpr double kClipperScale = 1024.0;

const std::vector<AvFootprintPiece>& Quads() {
    static const std::vector<AvFootprintPiece> quads = [] {
        std::mt19937 random(91);
        std::uniform_real_distribution<float> position(0.0f, kSpan), angle(0.0f, 6.2831853f), scale(1.0f, 4.0f);
        std::vector<AvFootprintPiece> q;
        q.reserve(kQuads);
        for (uint32_t i = 0; i < kQuads; ++i) {
            const float cx = position(random), cy = position(random), a = angle(random);
            const float h = AV_FOOTPRINT_HALF_SIZE * scale(random);
            const float fx = std::cos(a) * h, fy = std::sin(a) * h;  // forward
            const float sx = -fy, sy = fx;                              // side
            auto corner = [&](float s, float f, float u, float v) {
                return AvFootprintCorner{{cx + sx * s + fx * f, cy + sy * s + fy * f}, {u, v}};
            };
            q.push_back({corner(-1, -1, 0, 1), corner(1, -1, 1, 1), corner(1, 1, 1, 0), corner(-1, 1, 0, 0)});
        }
        return q;
    }();
    return quads;
}

struct Result {
    size_t pieces = 0;
    double area = 0;
};

double PieceArea(const AvFootprintPiece& piece) {
    double a = 0;
    for (size_t i = 0; i < piece.size(); ++i) {
        const MathVec2 p = piece[i].p, q = piece[(i + 1) % piece.size()].p;
        a += double(p.x) * q.y - double(q.x) * p.y;
    }
    return std::fabs(a) * 0.5;
}

// Ours: the pieces of every quad, reusing one list as the footprint module
// does.
Result Ours(bool measure) {
    Result r;
    std::vector<AvFootprintPiece> pieces;
    for (const AvFootprintPiece& quad : Quads()) {
        pieces.clear();
        AvFootprintCut(quad, &pieces);
        r.pieces += pieces.size();
        if (measure)
            for (const AvFootprintPiece& piece : pieces)
                r.area += PieceArea(piece);
    }
    return r;
}

ClipperLib::IntPoint ToClipper(double x, double y) {
    return {ClipperLib::cInt(std::llround(x * kClipperScale)), ClipperLib::cInt(std::llround(y * kClipperScale))};
}

// Clipper: each quad intersected with the two triangles of every cell under
// its bounds (the lower one below the diagonal x + y = 96 (i + j + 1)).
Result Theirs(bool measure) {
    Result r;
    ClipperLib::Clipper clipper;
    ClipperLib::Path subject(4), triangle(3);
    ClipperLib::Paths solution;
    const double cell = AV_FOOTPRINT_TERRAIN_CELL;
    for (const AvFootprintPiece& quad : Quads()) {
        float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        for (size_t i = 0; i < 4; ++i) {
            subject[i] = ToClipper(quad[i].p.x, quad[i].p.y);
            x0 = std::min(x0, quad[i].p.x);
            x1 = std::max(x1, quad[i].p.x);
            y0 = std::min(y0, quad[i].p.y);
            y1 = std::max(y1, quad[i].p.y);
        }
        const int32_t i0 = int32_t(std::floor(x0 / cell)), i1 = int32_t(std::floor(x1 / cell));
        const int32_t j0 = int32_t(std::floor(y0 / cell)), j1 = int32_t(std::floor(y1 / cell));
        for (int32_t j = j0; j <= j1; ++j)
            for (int32_t i = i0; i <= i1; ++i)
                for (int32_t half = 0; half < 2; ++half) {
                    const double ax = i * cell, ay = j * cell, bx = ax + cell, by = ay + cell;
                    if (half == 0) {
                        triangle[0] = ToClipper(ax, ay);
                        triangle[1] = ToClipper(bx, ay);
                        triangle[2] = ToClipper(ax, by);
                    } else {
                        triangle[0] = ToClipper(bx, ay);
                        triangle[1] = ToClipper(bx, by);
                        triangle[2] = ToClipper(ax, by);
                    }
                    clipper.Clear();
                    clipper.AddPath(subject, ClipperLib::ptSubject, true);
                    clipper.AddPath(triangle, ClipperLib::ptClip, true);
                    clipper.Execute(ClipperLib::ctIntersection, solution, ClipperLib::pftNonZero,
                                    ClipperLib::pftNonZero);
                    r.pieces += solution.size();
                    if (measure)
                        for (const ClipperLib::Path& path : solution)
                            r.area += std::fabs(ClipperLib::Area(path)) / (kClipperScale * kClipperScale);
                }
    }
    return r;
}

void BM_AvFootprintCut(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Ours(false).pieces);
}

void BM_ClipperIntersect(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Theirs(false).pieces);
}

BENCHMARK(BM_AvFootprintCut)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClipperIntersect)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Both sides must agree before their times mean anything.
    const Result ours = Ours(true), theirs = Theirs(true);
    double quadArea = 0;
    for (const AvFootprintPiece& quad : Quads())
        quadArea += PieceArea(quad);
    printf("area: quads %.3f, ours %.3f in %zu pieces, Clipper %.3f in %zu pieces\n", quadArea, ours.area,
           ours.pieces, theirs.area, theirs.pieces);
    if (!(std::fabs(ours.area - theirs.area) <= 1e-6 * quadArea)) {
        fprintf(stderr, "the cut's pieces and Clipper's cover different areas\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_AvFootprintCut", "BM_ClipperIntersect");
    benchmark::Shutdown();
    return 0;
}
