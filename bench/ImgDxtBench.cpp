// DXT1 and DXT5 decoding and encoding of a 1024 x 1024 image: ours against
// libsquish (range fit, cluster fit) and stb_dxt on the same pixels in one run,
// every codec block by block on one thread.
// Prints megapixels per second and the time ratio of each pair.
#include "bench/BenchRatio.h"

#include "Engine/Gr/Img/ImgDxtLevel.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <benchmark/benchmark.h>
#include <squish.h>

#include <cmath>
#include <cstring>
#include <cstdio>
#include <map>
#include <random>
#include <string>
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
// Signed 64-bit, the type SetItemsProcessed takes, so the products with the iteration count in
// Finish need no cast.
constexpr int64_t kPixels = int64_t(kSide) * kSide;

// A photo-like test image: smooth colour fields, edges, fine noise and a
// varying alpha. A8R8G8B8 for us, RGBA bytes for the peers.
struct Pixels {
    std::vector<uint32_t> argb;
    std::vector<uint8_t> rgba;
    // Fills both layouts from the same channel values, so every codec sees the same picture. The
    // seed is fixed, which keeps the picture equal from run to run.
    Pixels() : argb(kPixels), rgba(4 * kPixels) {
        std::mt19937 rng(8);
        for (uint32_t y = 0; y < kSide; ++y) {
            for (uint32_t x = 0; x < kSide; ++x) {
                const double s = std::sin(x * 0.013) * std::cos(y * 0.021);
                // One noise value from 0 to 11 is added to all three colours, so the noise changes
                // brightness and not hue.
                const uint32_t n = rng() % 12;
                // The channels stay within a byte without masking: red reaches at most 220 + 11 =
                // 231, green 191 and blue 229. Larger amplitudes would spill into the neighbouring
                // channel when argb is packed.
                const uint32_t r = uint32_t(120 + 100 * s) + n;
                const uint32_t g = ((x / 97 + y / 61) % 2 ? 180 : 60) + n;
                const uint32_t b = uint32_t(128 + 90 * std::sin((x + y) * 0.005)) + n;
                // Alpha can pass 255 and is wrapped on purpose of the mask: x = 1023 gives 254 +
                // 40 = 294, stored as 38. In the first 8 rows of every 64 the 40 is left out,
                // which adds horizontal edges.
                const uint32_t a = (x * 255 / kSide + (y % 64 < 8 ? 0 : 40)) & 0xFF;
                const size_t i = size_t(y) * kSide + x;
                argb[i] = a << 24 | r << 16 | g << 8 | b;
                // The peers take bytes in the order R, G, B, A, whereas the argb word lies in
                // little-endian memory as B, G, R, A, so one buffer could not serve both.
                rgba[4 * i] = uint8_t(r), rgba[4 * i + 1] = uint8_t(g), rgba[4 * i + 2] = uint8_t(b);
                rgba[4 * i + 3] = uint8_t(a);
            }
        }
    }
};

// Built on the first call and shared by all benchmarks after that.
const Pixels& Input() {
    static const Pixels pixels;
    return pixels;
}

// Any value other than 1 counts as DXT5, here and in BlockBytes, so the two agree on the block
// size.
uint32_t Format(int dxt) {
    return dxt == 1 ? GR_FORMAT_DXT1 : GR_FORMAT_DXT5;
}

size_t BlockBytes(int dxt) {
    return dxt == 1 ? 8 : 16;
}

// Encodes the test image once per format and keeps it. Our encoder makes the input of both
// decoders, so they read identical blocks. Entries of a std::map do not move when others are
// added, so a returned reference stays valid.
const std::vector<uint8_t>& Blocks(int dxt) {
    static std::map<int, std::vector<uint8_t>> blocks;
    std::vector<uint8_t>& out = blocks[dxt];
    // operator[] has just inserted an empty vector for a new key; emptiness therefore means not
    // yet encoded.
    if (out.empty()) {
        // 1024 x 1024 pixels are 65536 blocks of 16: 524288 bytes for DXT1 and 1048576 for DXT5.
        out.resize(kPixels / 16 * BlockBytes(dxt));
        // The pitch on the block side spans one row of blocks, 256 x 8 = 2048 bytes for DXT1; on
        // the pixel side it spans one row of pixels, 4096 bytes.
        ImgDxtEncodeLevel(out.data(), kSide / 4 * BlockBytes(dxt), Input().argb.data(), 4 * kSide, Format(dxt),
                          {kSide, kSide});
    }
    return out;
}

void Finish(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kPixels);
    // This counter kind multiplies the value by the iterations and divides by the time: 1.048576
    // megapixels in a pass of 2 ms show as about 524 MPix/s.
    state.counters["MPix/s"] = benchmark::Counter(double(kPixels) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_OursDecode(benchmark::State& state) {
    const int dxt = int(state.range(0));
    const std::vector<uint8_t>& blocks = Blocks(dxt);
    std::vector<uint32_t> out(kPixels);
    for (auto _ : state) {
        ImgDxtDecodeLevel(out.data(), 4 * kSide, blocks.data(), kSide / 4 * BlockBytes(dxt), Format(dxt),
                          {kSide, kSide});
        // Keeps the compiler from treating the decoded pixels as unused.
        benchmark::DoNotOptimize(out.data());
    }
    Finish(state);
}

void BM_SquishDecode(benchmark::State& state) {
    const int dxt = int(state.range(0));
    const std::vector<uint8_t>& blocks = Blocks(dxt);
    std::vector<uint8_t> out(4 * kPixels);
    const int flags = dxt == 1 ? squish::kDxt1 : squish::kDxt5;
    for (auto _ : state) {
        // Block by block on this thread, like ours (DecompressImage may use
        // OpenMP threads).
        const uint8_t* block = blocks.data();
        // Blocks are stored row by row, so block just moves on by one block per step while by and
        // bx give its top left pixel. The side is a multiple of 4, so there are no partial blocks
        // at the edges.
        for (uint32_t by = 0; by < kSide; by += 4) {
            for (uint32_t bx = 0; bx < kSide; bx += 4, block += BlockBytes(dxt)) {
                uint8_t pixels[64];
                squish::Decompress(pixels, block, flags);
                // Copies the four 16-byte rows of the block to their places in the image. For by =
                // 4, bx = 8 and j = 1 the target is pixel 5 * 1024 + 8 = 5128, byte 20512.
                for (uint32_t j = 0; j < 4; ++j)
                    memcpy(&out[4 * ((size_t(by) + j) * kSide + bx)], pixels + 16 * j, 16);
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
    Finish(state);
}

void BM_OursEncode(benchmark::State& state) {
    const int dxt = int(state.range(0));
    // Allocated once outside the loop, so only the encoding is timed.
    std::vector<uint8_t> out(kPixels / 16 * BlockBytes(dxt));
    for (auto _ : state) {
        ImgDxtEncodeLevel(out.data(), kSide / 4 * BlockBytes(dxt), Input().argb.data(), 4 * kSide, Format(dxt),
                          {kSide, kSide});
        benchmark::DoNotOptimize(out.data());
    }
    Finish(state);
}

// Shared body of the two libsquish encoders; fit is a libsquish flag that is or-ed into the format
// flag and picks the search for the colour end points.
void SquishEncode(benchmark::State& state, int fit) {
    const int dxt = int(state.range(0));
    std::vector<uint8_t> out(kPixels / 16 * BlockBytes(dxt));
    const int flags = (dxt == 1 ? squish::kDxt1 : squish::kDxt5) | fit;
    const std::vector<uint8_t>& rgba = Input().rgba;
    for (auto _ : state) {
        uint8_t* block = out.data();
        for (uint32_t by = 0; by < kSide; by += 4) {
            for (uint32_t bx = 0; bx < kSide; bx += 4, block += BlockBytes(dxt)) {
                uint8_t pixels[64];
                // Gathers the block into 64 contiguous RGBA bytes, the form the codec takes. The
                // copy is part of the measured time, here and in the stb loop.
                for (uint32_t j = 0; j < 4; ++j)
                    memcpy(pixels + 16 * j, &rgba[4 * ((size_t(by) + j) * kSide + bx)], 16);
                squish::Compress(pixels, block, flags);
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
    Finish(state);
}

void BM_SquishRangeEncode(benchmark::State& state) {
    SquishEncode(state, squish::kColourRangeFit);
}

void BM_SquishClusterEncode(benchmark::State& state) {
    SquishEncode(state, squish::kColourClusterFit);
}

void BM_StbEncode(benchmark::State& state) {
    const int dxt = int(state.range(0));
    std::vector<uint8_t> out(kPixels / 16 * BlockBytes(dxt));
    const std::vector<uint8_t>& rgba = Input().rgba;
    for (auto _ : state) {
        uint8_t* block = out.data();
        for (uint32_t by = 0; by < kSide; by += 4) {
            for (uint32_t bx = 0; bx < kSide; bx += 4, block += BlockBytes(dxt)) {
                uint8_t pixels[64];
                for (uint32_t j = 0; j < 4; ++j)
                    memcpy(pixels + 16 * j, &rgba[4 * ((size_t(by) + j) * kSide + bx)], 16);
                // The third argument asks for an alpha block, so stb writes 16 bytes for DXT5 and
                // 8 for DXT1, the same step that block advances by.
                stb_compress_dxt_block(block, pixels, dxt == 5, STB_DXT_NORMAL);
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
    Finish(state);
}

// The argument becomes part of the name, as in BM_OursDecode/1, and reaches the function as
// range(0).
BENCHMARK(BM_OursDecode)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SquishDecode)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursEncode)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SquishRangeEncode)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SquishClusterEncode)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StbEncode)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);


}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The strings must match the registered arguments. Our one encoder is set against three peers,
    // so its timing is used three times per format.
    for (const char* arg : {"1", "5"}) {
        reporter.PrintSpeedRatio("BM_OursDecode", "BM_SquishDecode", arg);
        reporter.PrintSpeedRatio("BM_OursEncode", "BM_SquishRangeEncode", arg);
        reporter.PrintSpeedRatio("BM_OursEncode", "BM_SquishClusterEncode", arg);
        reporter.PrintSpeedRatio("BM_OursEncode", "BM_StbEncode", arg);
    }
    benchmark::Shutdown();
    return 0;
}
