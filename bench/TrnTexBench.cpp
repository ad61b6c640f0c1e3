// The terrain's texture work beside general block encoders, on the same input
// in one run:
// - the level-0 low-detail image of one chunk (65,536 DXT1 blocks, each from
//   three DXT3 tile layers laid over each other) beside stb_dxt encoding the
//   same composited 1024 x 1024 pixels; the quality of both against
//   libsquish's cluster fit is printed as PSNR;
// - the light map (4,096 intensity blocks of a 256 x 256 level) beside stb's
//   single-channel block (BC4, the DXT5 alpha half);
// - the whole texture task of one decimated chunk at texture levels 0 to 3,
//   in microseconds.
// Prints "speed ours / peer" for each pair (above 1: ours is faster).
#include "bench/BenchRatio.h"

#include "Engine/Gr/Img/ImgDxt.h"
#include "Engine/Gr/Img/ImgDxtLevel.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Map/Terrain/TrnChunk.h"
#include "Engine/Map/Terrain/TrnPrefs.h"
#include "Engine/Map/Terrain/TrnTask.h"
#include "Engine/Map/Terrain/TrnTerrain.h"
#include "Engine/Map/Terrain/TrnTexBlock.h"
#include "Engine/Map/Terrain/TrnTexTask.h"

#include <benchmark/benchmark.h>
#include <squish.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_DXT_IMPLEMENTATION
#include <stb/stb_dxt.h>
#pragma GCC diagnostic pop

namespace {

constexpr uint32_t kSide = 1024;
constexpr uint32_t kBlocksSide = kSide / 4;
constexpr uint32_t kBlocks = kBlocksSide * kBlocksSide;  // 65,536
constexpr uint32_t kLightSide = 256;

// Three DXT3 layers of ground-like pixels (the upper two with patches of
// alpha), the pixels they decode to laid over each other (RGBA bytes, block
// by block), and a light level's intensities.
struct Input {
    std::vector<uint8_t> layers[3];
    std::vector<uint8_t> composite;  // 16 RGBA pixels per block, blocks row-major
    std::vector<uint8_t> intensity;  // 256 x 256
    Input() : composite(size_t(kBlocks) * 64), intensity(kLightSide * kLightSide) {
        std::mt19937 rng(84);
        for (uint32_t l = 0; l < 3; ++l) {
            std::vector<uint32_t> argb(size_t(kSide) * kSide);
            for (uint32_t y = 0; y < kSide; ++y)
                for (uint32_t x = 0; x < kSide; ++x) {
                    const double s = std::sin(x * 0.011 * (l + 1)) * std::cos(y * 0.017 + l);
                    const uint32_t n = rng() % 24;
                    const uint32_t r = uint32_t(90 + 50 * s + 30 * l) + n, g = uint32_t(110 + 40 * s) + n,
                                   b = uint32_t(60 + 30 * l) + n;
                    const uint32_t a = l == 0 ? 255 : uint32_t(std::clamp(128 + 200 * std::sin((x + 2 * y) * 0.004 * l), 0.0, 255.0));
                    argb[size_t(y) * kSide + x] = a << 24 | r << 16 | g << 8 | b;
                }
            layers[l].resize(size_t(kBlocks) * 16);
            ImgDxtEncodeLevel(layers[l].data(), size_t(kBlocksSide) * 16, argb.data(), size_t(kSide) * 4,
                              GR_FORMAT_DXT3, {kSide, kSide});
        }
        for (uint32_t i = 0; i < kBlocks; ++i) {
            uint32_t px[3][16];
            for (uint32_t l = 0; l < 3; ++l)
                ImgDxtDecodeBlock(px[l], &layers[l][size_t(i) * 16], IMG_DXT_ALPHA_EXPLICIT, IMG_DXT_COLOR_PLAIN);
            for (uint32_t p = 0; p < 16; ++p) {
                double c[3];
                for (uint32_t k = 0; k < 3; ++k)
                    c[k] = double(px[0][p] >> (16 - 8 * k) & 0xFF);
                for (uint32_t l = 1; l < 3; ++l) {
                    const double a = double(px[l][p] >> 24) / 255.0;
                    for (uint32_t k = 0; k < 3; ++k)
                        c[k] = a * double(px[l][p] >> (16 - 8 * k) & 0xFF) + (1 - a) * c[k];
                }
                uint8_t* out = &composite[size_t(i) * 64 + 4 * p];
                for (uint32_t k = 0; k < 3; ++k)
                    out[k] = uint8_t(std::lround(c[k]));
                out[3] = 255;
            }
        }
        for (uint32_t y = 0; y < kLightSide; ++y)
            for (uint32_t x = 0; x < kLightSide; ++x)
                intensity[y * kLightSide + x] =
                    uint8_t(std::clamp(128 + 100 * std::sin(x * 0.05) * std::cos(y * 0.03) + int(rng() % 9), 0.0, 255.0));
    }
};

const Input& In() {
    static const Input input;
    return input;
}

void BM_OursComposite(benchmark::State& state) {
    const Input& in = In();
    std::vector<uint8_t> out(size_t(kBlocks) * 8);
    for (auto _ : state) {
        for (uint32_t i = 0; i < kBlocks; ++i)
            TrnComposeColorBlock(&in.layers[0][size_t(i) * 16], &in.layers[1][size_t(i) * 16],
                                 &in.layers[2][size_t(i) * 16], &out[size_t(i) * 8]);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_StbComposite(benchmark::State& state) {
    const Input& in = In();
    std::vector<uint8_t> out(size_t(kBlocks) * 8);
    for (auto _ : state) {
        for (uint32_t i = 0; i < kBlocks; ++i)
            stb_compress_dxt_block(&out[size_t(i) * 8], &in.composite[size_t(i) * 64], 0, STB_DXT_NORMAL);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_OursLight(benchmark::State& state) {
    const Input& in = In();
    std::vector<uint8_t> out(size_t(kLightSide / 4) * (kLightSide / 4) * 16);
    // The reductions, with the source's row stride (the next level's buffer).
    std::vector<uint8_t> half(size_t(kLightSide) * kLightSide);
    for (auto _ : state) {
        for (uint32_t by = 0; by < kLightSide / 4; ++by)
            for (uint32_t bx = 0; bx < kLightSide / 4; ++bx)
                TrnEncodeAlphaBlock(&in.intensity[(4 * by) * kLightSide + 4 * bx], kLightSide, 0,
                                    &out[(by * (kLightSide / 4) + bx) * 16], &half[(2 * by) * kLightSide + 2 * bx]);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_StbLight(benchmark::State& state) {
    const Input& in = In();
    std::vector<uint8_t> out(size_t(kLightSide / 4) * (kLightSide / 4) * 8);
    for (auto _ : state) {
        for (uint32_t by = 0; by < kLightSide / 4; ++by)
            for (uint32_t bx = 0; bx < kLightSide / 4; ++bx) {
                uint8_t block[16];
                for (uint32_t r = 0; r < 4; ++r)
                    memcpy(block + 4 * r, &in.intensity[(4 * by + r) * kLightSide + 4 * bx], 4);
                stb_compress_bc4_block(&out[(by * (kLightSide / 4) + bx) * 8], block);
            }
        benchmark::DoNotOptimize(out.data());
    }
}

// The texture task of chunk (1, 1) of a 4 x 4-chunk terrain at level L,
// run to its end with an unlimited budget.
void BM_TextureTask(benchmark::State& state) {
    const int32_t level = int32_t(state.range(0));
    TrnPrefsReset();
    TrnTerrain* terrain = TrnCreate({0, 0, 4 * CHUNK_WORLD_SIZE, 4 * CHUNK_WORLD_SIZE}, 0);
    TrnChunk* chunk = TrnChunkCreate(&terrain->chunkMgr, {1, 1});
    chunk->textureLevel = chunk->textureLevelCurrent = level;
    for (auto _ : state) {
        TrnTask task;
        task.coord = {1, 1};
        while (task.phase != TRN_TEX_PHASE_DONE) {
            int64_t units = 1 << 30;
            TrnTexTaskStep(terrain, chunk, &task, &units);
        }
    }
    TrnDestroy(terrain);
}

// PSNR of the DXT1 blocks against the composited pixels.
double Psnr(const std::vector<uint8_t>& blocks) {
    const Input& in = In();
    double sum = 0;
    for (uint32_t i = 0; i < kBlocks; ++i) {
        uint32_t px[16];
        ImgDxtDecodeBlock(px, &blocks[size_t(i) * 8], IMG_DXT_ALPHA_1BIT, IMG_DXT_COLOR_PLAIN);
        for (uint32_t p = 0; p < 16; ++p)
            for (uint32_t k = 0; k < 3; ++k) {
                const double d = double(px[p] >> (16 - 8 * k) & 0xFF) - double(in.composite[size_t(i) * 64 + 4 * p + k]);
                sum += d * d;
            }
    }
    const double mse = sum / (double(kBlocks) * 16 * 3);
    return mse > 0 ? 10 * std::log10(255.0 * 255.0 / mse) : 99.0;
}

void PrintQuality() {
    const Input& in = In();
    std::vector<uint8_t> ours(size_t(kBlocks) * 8), stb(ours.size()), squishOut(ours.size());
    for (uint32_t i = 0; i < kBlocks; ++i) {
        TrnComposeColorBlock(&in.layers[0][size_t(i) * 16], &in.layers[1][size_t(i) * 16],
                             &in.layers[2][size_t(i) * 16], &ours[size_t(i) * 8]);
        stb_compress_dxt_block(&stb[size_t(i) * 8], &in.composite[size_t(i) * 64], 0, STB_DXT_NORMAL);
        squish::Compress(&in.composite[size_t(i) * 64], &squishOut[size_t(i) * 8], squish::kDxt1 | squish::kColourClusterFit);
    }
    printf("PSNR of the composited chunk image: ours %.2f dB, stb_dxt %.2f dB, libsquish cluster fit %.2f dB\n",
           Psnr(ours), Psnr(stb), Psnr(squishOut));
}

BENCHMARK(BM_OursComposite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StbComposite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursLight)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StbLight)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextureTask)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_OursComposite", "BM_StbComposite");
    reporter.PrintSpeedRatio("BM_OursLight", "BM_StbLight");
    PrintQuality();
    benchmark::Shutdown();
    return 0;
}
