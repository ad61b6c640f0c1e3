// 512-bit modular power, as the key agreement does it: ours against GMP's
// mpz_powm on the same operands.
#include <gmp.h>

#include <random>

#include "Base/Services/BigNum.h"
#include "bench/BenchRatio.h"

namespace {

// The same random words in both libraries' forms, so that both sides compute the same power; the
// fixed seed repeats them from run to run.
struct Operands {
    BigNum base, exponent, modulus;
    mpz_t b, e, m;
    Operands() {
        std::mt19937 rng(7);
        uint32_t w[3][16];
        for (auto& row : w)
            for (auto& x : row)
                x = (uint32_t)rng();
        // Word 15 is the most significant, so this bit makes the modulus a full 512 bits long; the
        // low bit set next makes it odd.
        w[2][15] |= 0x80000000u;
        w[2][0] |= 1;
        BigNumFromBytes(&base, 64, w[0]);
        BigNumFromBytes(&exponent, 64, w[1]);
        BigNumFromBytes(&modulus, 64, w[2]);
        mpz_inits(b, e, m, nullptr);
        // 16 words of 4 bytes, least significant word first (-1), in the machine's own byte order
        // (0) and with no unused bits (0).
        mpz_import(b, 16, -1, 4, 0, 0, w[0]);
        mpz_import(e, 16, -1, 4, 0, 0, w[1]);
        mpz_import(m, 16, -1, 4, 0, 0, w[2]);
    }
};

Operands& Ops() {
    static Operands ops;
    return ops;
}

void BM_BigNumPowMod512(benchmark::State& state) {
    BigNum out;
    for (auto _ : state) {
        BigNumPowMod(&out, Ops().base, Ops().exponent, Ops().modulus);
        benchmark::DoNotOptimize(out.Ptr());
    }
}

void BM_GmpPowm512(benchmark::State& state) {
    mpz_t out;
    mpz_init(out);
    for (auto _ : state) {
        mpz_powm(out, Ops().b, Ops().e, Ops().m);
        benchmark::DoNotOptimize(out);
    }
    mpz_clear(out);
}

BENCHMARK(BM_BigNumPowMod512)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpPowm512)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_BigNumPowMod512", "BM_GmpPowm512");
    benchmark::Shutdown();
    return 0;
}
