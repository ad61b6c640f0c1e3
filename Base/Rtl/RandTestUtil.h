// Reproducible test data: the same bytes for the same seed on every run and
// every machine (std::mt19937 is fully specified).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// n bytes, each the low byte of the next mt19937 output from seed.
std::vector<uint8_t> TestRandomBytes(size_t n, uint32_t seed);
