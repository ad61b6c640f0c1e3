// Manifest decoding: the mission client's delta decoder beside a plain LEB128
// loop over the same ids (the same deltas as unsigned LEB128 values), both
// appending to a vector kept between runs. Ids per second; the ratio printed
// after the run is ours over the peer's speed.
#include <random>
#include <vector>

#include "Game/Mission/MissionManifest.h"
#include "bench/BenchRatio.h"

namespace {

// A map's manifest: ids mostly close together, some a few hundred apart,
// a few far.
const std::vector<uint32_t>& Ids(size_t count) {
    static std::vector<uint32_t> ids;
    if (ids.size() != count) {
        ids.clear();
        std::mt19937 rng(55);
        uint32_t id = 100000;
        for (size_t i = 0; i < count; ++i) {
            ids.push_back(id);
            const unsigned form = rng() % 100;
            id += form < 85 ? 1 + rng() % 40 : form < 98 ? 255 + rng() % 5000 : 70000 + rng() % 1000000;
        }
    }
    return ids;
}

std::vector<uint8_t> Leb128(const std::vector<uint32_t>& ids) {
    std::vector<uint8_t> out;
    uint32_t last = 0;
    for (uint32_t id : ids) {
        uint32_t v = id - last;
        last = id;
        do {
            const uint8_t b = v & 0x7f;
            v >>= 7;
            out.push_back(v ? uint8_t(b | 0x80) : b);
        } while (v);
    }
    return out;
}

void DecodeLeb128(const std::vector<uint8_t>& data, size_t count, std::vector<uint32_t>* ids) {
    ids->clear();
    ids->reserve(count);
    uint32_t id = 0;
    size_t at = 0;
    while (at < data.size()) {
        uint32_t v = 0;
        unsigned shift = 0;
        uint8_t b;
        do {
            b = data[at++];
            v |= uint32_t(b & 0x7f) << shift;
            shift += 7;
        } while ((b & 0x80) && at < data.size());
        id += v;
        ids->push_back(id);
    }
}

void BM_ManifestDecode(benchmark::State& state) {
    const std::vector<uint32_t>& source = Ids(size_t(state.range(0)));
    const std::vector<uint8_t> data = ManifestEncode(source);
    std::vector<uint32_t> ids;
    for (auto _ : state) {
        ManifestDecode(data.data(), data.size(), &ids);
        benchmark::DoNotOptimize(ids.data());
    }
    if (ids != source)
        state.SkipWithError("the decoded ids differ");
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["bytes/id"] = double(data.size()) / double(source.size());
}

void BM_Leb128Decode(benchmark::State& state) {
    const std::vector<uint32_t>& source = Ids(size_t(state.range(0)));
    const std::vector<uint8_t> data = Leb128(source);
    std::vector<uint32_t> ids;
    for (auto _ : state) {
        DecodeLeb128(data, source.size(), &ids);
        benchmark::DoNotOptimize(ids.data());
    }
    if (ids != source)
        state.SkipWithError("the decoded ids differ");
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["bytes/id"] = double(data.size()) / double(source.size());
}

BENCHMARK(BM_ManifestDecode)->Arg(2000)->Arg(20000)->Arg(200000);
BENCHMARK(BM_Leb128Decode)->Arg(2000)->Arg(20000)->Arg(200000);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* arg : {"2000", "20000", "200000"})
        reporter.PrintSpeedRatio("BM_ManifestDecode", "BM_Leb128Decode", arg);
    benchmark::Shutdown();
    return 0;
}
