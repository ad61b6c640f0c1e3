// Pseudo-random numbers. The thread generator (multiply-with-carry) lives in
// property slot 0, so every event context, and with it a recorded and
// replayed run, has its own reproducible sequence. The Park-Miller generator
// is a small object a module embeds for a private, separately seeded
// sequence.
#pragma once

#include <cstdint>

constexpr uint32_t RAND_DEFAULT_SEED1 = 0x1F123BB5;
constexpr uint32_t RAND_DEFAULT_SEED2 = 0x159A55E5;
constexpr uint32_t RAND_PM_DEFAULT_SEED = 123459876;

// The state in property slot 0.
struct RandMwc {
    uint32_t seed1;
    uint32_t seed2;
    uint32_t w;
    uint32_t z;
};

// Gives the calling thread's property context a generator of its own, at
// the default seed, when it has none (a context made without constructors);
// the context frees it with its other slots.
void RandAttach();
// Seeds the calling thread's generator; 0 stands for the default seed.
void RandSeed(uint32_t seed1, uint32_t seed2);
uint32_t RandGetU32();
// A value in a .. b - 1; b - a must be above 0.
int RandGetIntRange(int a, int b);
// A float in [0, 1).
float RandGetFloat();
float RandGetFloatRange(float a, float b);

struct RandPm {
    uint32_t seed;
    uint32_t state;  // 1 .. 2^31 - 1
};
void RandPmSeed(RandPm* generator, uint32_t seed);
// The next state, in 1 .. 2^31 - 1.
uint32_t RandPmNext(RandPm* generator);
float RandPmGetFloat(RandPm* generator);
// A value in a .. b; b - a + 1 must be above 0.
int RandPmGetRange(RandPm* generator, int a, int b);
