// CRC-32: ours against zlib's crc32 on the same buffers.
#include <zlib.h>

#include <random>
#include <vector>

#include "Base/Rtl/Crc.h"
#include "bench/BenchRatio.h"

namespace {

// Checksums the leading bytes of one shared 16 MiB buffer with both functions, at four sizes, and
// prints a ratio for each. The buffer is filled on first use from a fixed seed, so both sides read
// the same data.
const std::vector<uint8_t>& Buffer() {
    static std::vector<uint8_t> data = [] {
        std::vector<uint8_t> v(1 << 24);
        std::mt19937 rng(1);
        for (auto& b : v)
            b = (uint8_t)rng();
        return v;
    }();
    return data;
}

void BM_CrcCalc(benchmark::State& state) {
    const auto& data = Buffer();
    size_t bytes = (size_t)state.range(0);
    uint32_t crc = 0;
    // Each result seeds the next call, so the calls form a dependent chain.
    for (auto _ : state)
        benchmark::DoNotOptimize(crc = CrcCalc(crc, data.data(), (uint32_t)bytes));
    state.SetBytesProcessed(state.iterations() * (int64_t)bytes);
}

void BM_ZlibCrc32(benchmark::State& state) {
    const auto& data = Buffer();
    size_t bytes = (size_t)state.range(0);
    uLong crc = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(crc = crc32(crc, data.data(), (uInt)bytes));
    state.SetBytesProcessed(state.iterations() * (int64_t)bytes);
}

// The largest size equals the buffer's length; a larger one would read past its end.
BENCHMARK(BM_CrcCalc)->Arg(64)->Arg(4096)->Arg(1 << 20)->Arg(1 << 24);
BENCHMARK(BM_ZlibCrc32)->Arg(64)->Arg(4096)->Arg(1 << 20)->Arg(1 << 24);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The sizes as they appear in the benchmark names, so 1 << 20 is written 1048576.
    for (const char* arg : {"64", "4096", "1048576", "16777216"})
        reporter.PrintSpeedRatio("BM_CrcCalc", "BM_ZlibCrc32", arg);
    benchmark::Shutdown();
    return 0;
}
