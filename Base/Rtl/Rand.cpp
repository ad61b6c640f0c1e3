// The thread generator in property slot 0 and the Park-Miller generator.
#include "Base/Rtl/Rand.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Mem.h"
#include "Base/Rtl/Prop.h"

namespace {

RandMwc s_defaultState = {RAND_DEFAULT_SEED1, RAND_DEFAULT_SEED2, RAND_DEFAULT_SEED1, RAND_DEFAULT_SEED2};

uintptr_t RandCreate() {
    auto* state = static_cast<RandMwc*>(MEM_ALLOC(sizeof(RandMwc), 0));
    *state = {RAND_DEFAULT_SEED1, RAND_DEFAULT_SEED2, RAND_DEFAULT_SEED1, RAND_DEFAULT_SEED2};
    return reinterpret_cast<uintptr_t>(state);
}

void RandFree(uintptr_t value) {
    if (value != reinterpret_cast<uintptr_t>(&s_defaultState))
        MemFree(reinterpret_cast<void*>(value));
}

// Threads without a context of their own share the process-wide state in the
// default context.
struct RandRegistration {
    RandRegistration() {
        PropRegisterCreate(PROP_SLOT_RANDOM, RandCreate);
        PropRegisterFree(PROP_SLOT_RANDOM, RandFree);
        PropDefaultContext()->slots[PROP_SLOT_RANDOM] = reinterpret_cast<uintptr_t>(&s_defaultState);
    }
} s_registration;

RandMwc* RandGetState() {
    auto* state = reinterpret_cast<RandMwc*>(PropGet(PROP_SLOT_RANDOM));
    ASSERTMSG(state, "context");
    return state;
}

}  // namespace

void RandAttach() {
    if (!PropGet(PROP_SLOT_RANDOM))
        PropSet(PROP_SLOT_RANDOM, RandCreate());
}

void RandSeed(uint32_t seed1, uint32_t seed2) {
    RandMwc* state = RandGetState();
    state->seed1 = seed1 ? seed1 : RAND_DEFAULT_SEED1;
    state->seed2 = seed2 ? seed2 : RAND_DEFAULT_SEED2;
    state->w = state->seed1;
    state->z = state->seed2;
}

uint32_t RandGetU32() {
    RandMwc* state = RandGetState();
    state->z = 36969 * (state->z & 0xFFFF) + (state->z >> 16);
    if (!state->z)
        state->z = RAND_DEFAULT_SEED2;
    state->w = 18000 * (state->w & 0xFFFF) + (state->w >> 16);
    if (!state->w)
        state->w = RAND_DEFAULT_SEED1;
    return (state->z << 16) + state->w;
}

int RandGetIntRange(int a, int b) {
    uint32_t width = uint32_t(b) - uint32_t(a);
    return int(uint32_t(a) + RandGetU32() % width);
}

float RandGetFloat() {
    // (1 - 2^-24) * 2^-32: the largest value, 0xFFFFFFFF, rounds to 2^32 as a
    // float and still gives a result below 1.
    return float(RandGetU32()) * 2.3283062977608182e-10f;
}

float RandGetFloatRange(float a, float b) {
    return a + RandGetFloat() * (b - a);
}

void RandPmSeed(RandPm* generator, uint32_t seed) {
    generator->seed = generator->state = seed ? seed : RAND_PM_DEFAULT_SEED;
}

uint32_t RandPmNext(RandPm* generator) {
    // Schrage's step for 48271 * state mod (2^31 - 1), computed modulo 2^32.
    // A negative value is corrected by adding 2^31, not 2^31 - 1; sequences
    // that servers and recordings share depend on this, so it stays.
    uint32_t state = generator->state;
    uint32_t x = state * 48271u - (state / 44488u) * 0x7FFFFFFFu;
    if (x > 0x7FFFFFFFu)
        x += 0x80000000u;
    if (!x)
        x = RAND_PM_DEFAULT_SEED;
    generator->state = x;
    return x;
}

float RandPmGetFloat(RandPm* generator) {
    return float(RandPmNext(generator)) * (1.0f / 2147483648.0f);
}

int RandPmGetRange(RandPm* generator, int a, int b) {
    const uint32_t width = uint32_t(b) - uint32_t(a) + 1;
    // The whole 32-bit range has a width of 2^32, which wraps to 0: every
    // value lies in it, so the draw needs no reduction (a modulo by 0 ended
    // the process).
    if (!width)
        return int(uint32_t(a) + RandPmNext(generator));
    return int(uint32_t(a) + RandPmNext(generator) % width);
}
