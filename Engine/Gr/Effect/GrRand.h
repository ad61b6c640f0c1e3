// The random numbers of the scene effects (particle clouds, lightning): one
// 15-bit generator of our own, so that every range formula r * span / 32767
// sees 0..32767 on every platform, and so that tests and replays can seed
// it. It is a single process-wide state used only on the game thread.
#pragma once

#include <cstdint>

constexpr uint32_t GR_RAND_MAX = 32767;
constexpr uint32_t GR_RAND_DEFAULT_SEED = 1;

void GrRandSeed(uint32_t seed);
// The next value, 0..32767.
uint32_t GrRand();

// A range as the effects keep it: min and span = max - min.
struct GrRange {
    float min;
    float max;
};
struct GrStoredRange {
    float min;
    float span;
};

// Stores a range. A range whose max is below its min (or that is not a
// number) comes from model data; it is logged once and becomes {min, 0}.
GrStoredRange GrRangeStore(const GrRange& range);
bool GrRangeIsZero(const GrStoredRange& range);
// min when the span is 0, else min + r * span / 32767 with a fresh r.
float GrRangeDraw(const GrStoredRange& range);
// A random vector of a range: with min 0, uniform inside the ball of radius
// span; otherwise a random direction of length GrRangeDraw. Zero for a zero
// range, or when rejection sampling finds nothing in 64 draws.
void GrRangeDrawVector(const GrStoredRange& range, float out[3]);
