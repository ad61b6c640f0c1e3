// Props payloads for the benchmarks that place many copies of one model.
#pragma once

#include "Base/Rtl/Math.h"

#include <cstdint>
#include <random>
#include <vector>

// The stripped Props payload: one model name, every prop at its position
// with a turn of its own from the generator, without collision outlines,
// no keys.
std::vector<uint8_t> BenchPropsStripped(const std::vector<MathVec3>& positions, std::mt19937& rng);
