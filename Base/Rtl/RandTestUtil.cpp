// Reproducible test data.
#include "Base/Rtl/RandTestUtil.h"

#include <random>

std::vector<uint8_t> TestRandomBytes(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(n);
    // Each byte uses up one whole generator output; n of 0 gives an empty vector.
    for (auto& b : v)
        b = uint8_t(rng());
    return v;
}
