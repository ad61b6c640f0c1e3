// SHA-1 and SHA-256: ours against OpenSSL's on the same buffers.
#include <openssl/sha.h>

#include <random>
#include <vector>

#include "Base/Crypt/Crypt.h"
#include "bench/BenchRatio.h"

namespace {

// Both libraries hash this one buffer, filled on the first call and kept. Its 1 << 20 bytes equal
// the largest Arg registered below; a larger Arg would read past its end.
const std::vector<uint8_t>& Data() {
    static std::vector<uint8_t> data = [] {
        std::vector<uint8_t> v(1 << 20);
        // The fixed seed gives the same bytes in every run.
        std::mt19937 rng(1);
        for (auto& b : v)
            b = (uint8_t)rng();
        return v;
    }();
    return data;
}

template <unsigned ALG>
void BM_Ours(benchmark::State& state) {
    size_t bytes = (size_t)state.range(0);
    // SHA-256 fills all 32 bytes, SHA-1 just the first 20.
    uint8_t digest[32];
    for (auto _ : state) {
        CryptHashBytes(ALG, digest, (uint32_t)bytes, Data().data());
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)bytes);
}

template <unsigned ALG>
void BM_OpenSsl(benchmark::State& state) {
    size_t bytes = (size_t)state.range(0);
    uint8_t digest[32];
    for (auto _ : state) {
        if (ALG == CRYPT_ALG_SHA1)
            SHA1(Data().data(), bytes, digest);
        else
            SHA256(Data().data(), bytes, digest);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)bytes);
}

void BM_Sha1(benchmark::State& s) {
    BM_Ours<CRYPT_ALG_SHA1>(s);
}
void BM_OpenSslSha1(benchmark::State& s) {
    BM_OpenSsl<CRYPT_ALG_SHA1>(s);
}
void BM_Sha256(benchmark::State& s) {
    BM_Ours<CRYPT_ALG_SHA256>(s);
}
void BM_OpenSslSha256(benchmark::State& s) {
    BM_OpenSsl<CRYPT_ALG_SHA256>(s);
}

// Padding adds at least 9 bytes, so a 64-byte message takes two 64-byte blocks and shows the cost
// per call; 1 << 20 bytes take 16,385 blocks, which shows the bulk rate.
BENCHMARK(BM_Sha1)->Arg(64)->Arg(1 << 20);
BENCHMARK(BM_OpenSslSha1)->Arg(64)->Arg(1 << 20);
BENCHMARK(BM_Sha256)->Arg(64)->Arg(1 << 20);
BENCHMARK(BM_OpenSslSha256)->Arg(64)->Arg(1 << 20);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The Arg values above as text (1 << 20 is 1048576); a size changed there must change here
    // too.
    for (const char* arg : {"64", "1048576"}) {
        reporter.PrintSpeedRatio("BM_Sha1", "BM_OpenSslSha1", arg);
        reporter.PrintSpeedRatio("BM_Sha256", "BM_OpenSslSha256", arg);
    }
    benchmark::Shutdown();
    return 0;
}
