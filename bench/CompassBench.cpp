// The compass's map picture refilled after a 300-unit walk, beside its
// plain form in one run. The agent stands on a map of four 512 x 512 world
// minimap chunks and walks 300 units east and back, from a point where both
// edges of the window cross a multiple of 32 pixels, so every step moves the
// window by a stripe. "ring/ours" is CompassMapRing's update, which copies
// the one new 32-pixel stripe of DXT1 blocks from the cached chunks;
// "ring/plain" composes the whole 128 x 128 window from the chunks' decoded
// pixels and encodes it again with libsquish (its quickest, range fit). The
// last line prints the speed ratio ("speed ours / plain" above 1: ours is
// faster); the ring is meant to be at least ten times as fast.
#include "Game/Ui/Game/Compass/CompassMapRing.h"
#include "bench/BenchRatio.h"

#include <benchmark/benchmark.h>
#include <squish.h>

#include <cstring>
#include <map>
#include <random>
#include <vector>

namespace {

constexpr float kPx = COMPASS_MAP_PIXEL;
constexpr MathRect kMap{0, 0, 1024 * kPx, 1024 * kPx};

struct Chunks {
    std::map<std::pair<int32_t, int32_t>, CompassMapImage> dxt;
    std::map<std::pair<int32_t, int32_t>, std::vector<uint8_t>> rgba;

    Chunks() {
        std::mt19937 rng{5};
        std::uniform_int_distribution<int> noise(0, 31);
        for (int32_t cy = 0; cy < 2; ++cy)
            for (int32_t cx = 0; cx < 2; ++cx) {
                std::vector<uint8_t> px(512 * 512 * 4);
                for (int y = 0; y < 512; ++y)
                    for (int x = 0; x < 512; ++x) {
                        uint8_t* p = &px[size_t((y * 512 + x) * 4)];
                        p[0] = uint8_t(x / 2 + noise(rng));
                        p[1] = uint8_t(y / 2 + noise(rng));
                        p[2] = uint8_t(cx * 100 + cy * 50 + noise(rng));
                        p[3] = 255;
                    }
                CompassMapImage& im = dxt[{cx, cy}];
                im.width = im.height = 512;
                im.blocks.resize(128 * 128);
                squish::CompressImage(px.data(), 512, 512, im.blocks.data(), squish::kDxt1 | squish::kColourRangeFit);
                std::vector<uint8_t>& decoded = rgba[{cx, cy}];
                decoded.resize(px.size());
                squish::DecompressImage(decoded.data(), 512, 512, im.blocks.data(), squish::kDxt1);
            }
    }
};

const Chunks& TheChunks() {
    static const Chunks chunks;
    return chunks;
}

// Column 526.4 (the window's west edge just short of 480, its east edge
// just short of 576) and 300 units east of it: both edges cross.
const MathVec2 kStops[2] = {{526.4f * kPx, 512 * kPx}, {526.4f * kPx + 300, 512 * kPx}};

void Ours(benchmark::State& state) {
    const Chunks& chunks = TheChunks();
    CompassMapSource s;
    s.mapRect = kMap;
    s.region = {0, 0, 1024, 1024};
    s.loadChunk = [&chunks](int32_t x, int32_t y, CompassMapImage* out) {
        const auto it = chunks.dxt.find({x, y});
        if (it == chunks.dxt.end())
            return false;
        *out = it->second;
        return true;
    };
    CompassMapRing ring{s};
    ring.Update(kStops[1]);
    size_t stop = 0;
    for (auto _ : state) {
        if (!ring.Update(kStops[stop])) {
            state.SkipWithError("the walk filled nothing");
            break;
        }
        stop ^= 1;
        benchmark::DoNotOptimize(ring.Blocks());
    }
}

void Plain(benchmark::State& state) {
    const Chunks& chunks = TheChunks();
    std::vector<uint8_t> window(128 * 128 * 4);
    std::vector<uint64_t> blocks(32 * 32);
    size_t stop = 0;
    for (auto _ : state) {
        CompassMapPixels w;
        CompassMapRing::Window(kMap, kStops[stop], &w);
        stop ^= 1;
        for (int32_t row = w.y0; row < w.y1; ++row)
            for (int32_t col = w.x0; col < w.x1; ++col) {
                const std::vector<uint8_t>& src = chunks.rgba.at({col / 512, row / 512});
                std::memcpy(&window[size_t(((row & 127) * 128 + (col & 127)) * 4)],
                            &src[size_t(((row & 511) * 512 + (col & 511)) * 4)], 4);
            }
        squish::CompressImage(window.data(), 128, 128, blocks.data(), squish::kDxt1 | squish::kColourRangeFit);
        benchmark::DoNotOptimize(blocks.data());
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("ring/ours", Ours)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ring/plain", Plain)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("ring/ours", "ring/plain");
    benchmark::Shutdown();
    return 0;
}
