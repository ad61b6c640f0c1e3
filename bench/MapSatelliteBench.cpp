// The world map's satellite alpha update of a whole 512 x 512 DXT3 tile:
// ours writes each block's explicit alpha straight from the explored cells'
// coverage; the peer does what a general image library would, decoding each
// block with libsquish, rewriting the alpha of its texels and encoding it
// again (range fit, its fastest). Same explored map, same tile, one run.
#include "BenchRatio.h"
#include "Game/Ui/Game/Map/GmMapCoverage.h"

#include <benchmark/benchmark.h>
#include <squish.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr uint32_t kSide = 512, kBlocks = kSide / 4;

struct Input {
    std::vector<uint32_t> words;
    GmMapExplored explored;
    std::vector<uint8_t> tile;  // DXT3 blocks with colour
};

// A coastline of explored cells with ragged edges and a few islands.
const Input& TheInput() {
    static const Input s_input = [] {
        Input in;
        std::mt19937 random(5);
        in.words.assign(size_t(kBlocks / 32) * kBlocks, 0);
        for (uint32_t y = 0; y < kBlocks; ++y)
            for (uint32_t x = 0; x < kBlocks; ++x)
                if (x < 40 + (y * 7) % 50 || random() % 9 == 0)
                    in.words[y * (kBlocks / 32) + x / 32] |= 1u << (x % 32);
        in.explored = {kBlocks, kBlocks, in.words.data(), uint32_t(in.words.size())};
        in.tile.resize(size_t(kBlocks) * kBlocks * 16);
        for (uint8_t& b : in.tile)
            b = uint8_t(random());
        return in;
    }();
    return s_input;
}

void BM_OursAlphaUpdate(benchmark::State& state) {
    const Input& in = TheInput();
    std::vector<uint8_t> tile = in.tile;
    for (auto _ : state) {
        GmMapCoverageWriteBlocks(in.explored, 0, 0, kSide, kSide, tile.data());
        benchmark::DoNotOptimize(tile.data());
    }
}

void BM_SquishAlphaUpdate(benchmark::State& state) {
    const Input& in = TheInput();
    std::vector<uint8_t> tile = in.tile;
    for (auto _ : state) {
        for (uint32_t by = 0; by < kBlocks; ++by)
            for (uint32_t bx = 0; bx < kBlocks; ++bx) {
                uint8_t* block = tile.data() + (size_t(by) * kBlocks + bx) * 16;
                uint8_t rgba[64];
                squish::Decompress(rgba, block, squish::kDxt3);
                float c[4];
                GmMapCoverageCorners(GmMapCoverageMask(in.explored, bx, by), c);
                for (uint32_t r = 0; r < 4; ++r)
                    for (uint32_t k = 0; k < 4; ++k) {
                        const float wr = float(r) / 4, wk = float(k) / 4;
                        const float left = c[0] * (1 - wr) + c[2] * wr, right = c[1] * (1 - wr) + c[3] * wr;
                        rgba[(r * 4 + k) * 4 + 3] = uint8_t(uint32_t((left + (right - left) * wk) * 15) * 17);
                    }
                squish::Compress(rgba, block, squish::kDxt3 | squish::kColourRangeFit);
            }
        benchmark::DoNotOptimize(tile.data());
    }
}

BENCHMARK(BM_OursAlphaUpdate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SquishAlphaUpdate)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_OursAlphaUpdate", "BM_SquishAlphaUpdate");
    benchmark::Shutdown();
    return 0;
}
