// Pixel conversions and mip generation of a 1024 x 1024 image in one run
// beside their peers: the conversions A8R8G8B8 -> R5G6B5, R5G6B5 ->
// A8R8G8B8 and DXT1 -> A8R8G8B8 through the blitter against memcpy of the
// 4 MiB A8R8G8B8 image (the side every one of them reads or writes), and the
// full A8R8G8B8 mip chain against stb_image_resize's box filter making the
// same levels one from the other. Throughput counts the A8R8G8B8 bytes
// (level-0 pixels for the mip chain); the ratios print after the run.
#include "Engine/Gr/Img/ImgBlt.h"
#include "Engine/Gr/Img/ImgCalc.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgMip.h"
#include "bench/BenchRatio.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wshadow"
#include <stb/stb_image_resize.h>
#pragma GCC diagnostic pop

namespace {

constexpr uint32_t kSide = 1024;
constexpr Coord2u kDims{kSide, kSide};
// Every benchmark in the run counts these bytes per pass, so a ratio of two throughputs is also
// the ratio of their times. The size_t cast comes first so that the product is formed in that
// type.
constexpr size_t kArgbBytes = size_t(kSide) * kSide * 4;

// The vector zero-fills its bytes, so a destination's pages are already written once before timing
// starts.
std::vector<uint8_t> Image(uint32_t format, uint32_t level = 0) {
    return std::vector<uint8_t>(size_t(ImgCalcFormatLevelSize(format, kDims, level)));
}

// The fixed seed gives every benchmark the same pixels, so both sides of a ratio work on equal
// data.
std::vector<uint8_t> RandomArgb() {
    std::vector<uint8_t> argb = Image(GR_FORMAT_A8R8G8B8);
    std::mt19937 rng(5);
    for (size_t i = 0; i < argb.size(); i += 4) {
        // i is a byte offset, so i / 4 is the pixel. Offset 4100 is pixel 1025, which gives x = 1,
        // y = 1 and p = 0x020101bb, where bb is noise from 0 to 63.
        const uint32_t x = uint32_t(i / 4 % kSide), y = uint32_t(i / 4 / kSide);
        const uint32_t p = ((x + y) & 0xFF) << 24 | (x & 0xFF) << 16 | (y & 0xFF) << 8 | (rng() & 0x3F);
        memcpy(&argb[i], &p, 4);
    }
    return argb;
}

// Prepares the source image outside the timed loop, then times one conversion of level 0 per pass.
// Both formats must be ones the blitter can handle, since it also makes any source that is not
// A8R8G8B8.
void Convert(benchmark::State& state, uint32_t destFormat, uint32_t sourceFormat) {
    std::vector<uint8_t> argb = RandomArgb();
    std::vector<uint8_t> source = Image(sourceFormat), dest = Image(destFormat);
    if (sourceFormat == GR_FORMAT_A8R8G8B8) {
        source = argb;
    } else {
        // The blitter takes tables of level pointers; with a level count of 1, one-entry tables
        // are enough.
        uint8_t* to[1] = {source.data()};
        const uint8_t* from[1] = {argb.data()};
        ImgBltLevels(to, nullptr, sourceFormat, nullptr, from, nullptr, GR_FORMAT_A8R8G8B8, nullptr, kDims, 1,
                     0, nullptr);
    }
    uint8_t* to[1] = {dest.data()};
    const uint8_t* from[1] = {source.data()};
    uint32_t passes = 0;
    for (auto _ : state) {
        ImgBltLevels(to, nullptr, destFormat, nullptr, from, nullptr, sourceFormat, nullptr, kDims, 1, 0,
                     &passes);
        // Makes the compiler treat dest as read here, so the stores of each pass have to be
        // carried out.
        benchmark::ClobberMemory();
    }
    // Checked once, after the loop. A pass count other than 1 marks the benchmark as failed, so a
    // conversion that went through an intermediate step is not reported as a direct one.
    if (passes != 1)
        state.SkipWithError("not a direct kernel");
    // Counts the 32-bit side whatever the other side holds: R5G6B5 -> A8R8G8B8 reads 2 MiB and
    // writes 4 MiB, and 4 MiB are counted.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kArgbBytes));
}

void BM_ArgbTo565(benchmark::State& state) {
    Convert(state, GR_FORMAT_R5G6B5, GR_FORMAT_A8R8G8B8);
}
void BM_565ToArgb(benchmark::State& state) {
    Convert(state, GR_FORMAT_A8R8G8B8, GR_FORMAT_R5G6B5);
}
void BM_Dxt1ToArgb(benchmark::State& state) {
    Convert(state, GR_FORMAT_A8R8G8B8, GR_FORMAT_DXT1);
}

void BM_Memcpy(benchmark::State& state) {
    const std::vector<uint8_t> source = RandomArgb();
    std::vector<uint8_t> dest(source.size());
    for (auto _ : state) {
        memcpy(dest.data(), source.data(), source.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kArgbBytes));
}

// The whole chain below level 0, every level from the one above.
struct Chain {
    // levels owns the pixels and table points into them. A level must not be resized once table is
    // filled, and the table of a copied Chain would still point into the original.
    std::vector<std::vector<uint8_t>> levels;
    std::vector<uint8_t*> table;
    // Member initialisers run before the constructor body, so count is ready for the loop there. A
    // full chain from 1024 down to 1 has 11 levels.
    uint32_t count = ImgCalcLevelCount(kDims);
    Chain() {
        levels.push_back(RandomArgb());
        // Starts at 1 because level 0 is the random image; the lower levels only need the right
        // size, as the generators fill them.
        for (uint32_t i = 1; i < count; ++i)
            levels.push_back(Image(GR_FORMAT_A8R8G8B8, i));
        for (auto& level : levels)
            table.push_back(level.data());
    }
};

void BM_MipOurs(benchmark::State& state) {
    Chain chain;
    for (auto _ : state) {
        ImgMipGenerate(chain.table.data(), GR_FORMAT_A8R8G8B8, kDims, nullptr, 1, chain.count);
        benchmark::ClobberMemory();
    }
    // Only level 0 is counted although the whole chain is made. The stb benchmark counts the same
    // way, so their ratio holds.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kArgbBytes));
}

void BM_MipStbResize(benchmark::State& state) {
    Chain chain;
    for (auto _ : state) {
        for (uint32_t i = 1; i < chain.count; ++i) {
            // Each step reads the level the previous step wrote, so the order from large to small
            // matters: i = 1 makes 512 x 512 from 1024 x 1024.
            const Coord2u from = ImgCalcLevelDims(kDims, i - 1), to = ImgCalcLevelDims(kDims, i);
            // The zero strides mean tightly packed rows. Of the 4 channels, number 3 is alpha, the
            // top byte of a little-endian A8R8G8B8 word. With flags 0, stb weights colour by alpha
            // while filtering, and the linear colour space means no sRGB conversion.
            stbir_resize_uint8_generic(chain.table[i - 1], int(from.x), int(from.y), 0, chain.table[i],
                                       int(to.x), int(to.y), 0, 4, 3, 0, STBIR_EDGE_CLAMP, STBIR_FILTER_BOX,
                                       STBIR_COLORSPACE_LINEAR, nullptr);
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kArgbBytes));
}

// The function names registered here are the ones main passes as strings to PrintSpeedRatio, so a
// rename has to be made in both places.
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArgbTo565)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_565ToArgb)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Dxt1ToArgb)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MipOurs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MipStbResize)->Unit(benchmark::kMicrosecond);

}  // namespace

// The reporter is handed to the run and asked for ratios only afterwards, when the timings exist.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_ArgbTo565", "BM_Memcpy");
    reporter.PrintSpeedRatio("BM_565ToArgb", "BM_Memcpy");
    reporter.PrintSpeedRatio("BM_Dxt1ToArgb", "BM_Memcpy");
    reporter.PrintSpeedRatio("BM_MipOurs", "BM_MipStbResize");
    benchmark::Shutdown();
    return 0;
}
