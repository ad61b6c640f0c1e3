// The effects' 15-bit generator and ranges (see GrRand.h).
#include "Engine/Gr/Effect/GrRand.h"

#include <cmath>

#include "Base/Rtl/Log.h"
#include "Engine/Gr/Effect/GrEffectLog.h"

unsigned g_grEffectLogGeneration = 0;

namespace {

// A linear congruential generator whose high bits give 15-bit values.
uint32_t s_grRandState = GR_RAND_DEFAULT_SEED;

}  // namespace

void GrRandSeed(uint32_t seed) {
    s_grRandState = seed;
}

uint32_t GrRand() {
    s_grRandState = s_grRandState * 214013u + 2531011u;
    return (s_grRandState >> 16) & GR_RAND_MAX;
}

GrStoredRange GrRangeStore(const GrRange& range) {
    // Infinities and NaN from model data would make every draw, and the
    // rejection loops built on draws, meaningless.
    if (!std::isfinite(range.min) || !std::isfinite(range.max)) {
        GR_EFFECT_LOG_ONCE("Effect range %g..%g is not finite; using 0.\n", double(range.min), double(range.max));
        return {std::isfinite(range.min) ? range.min : 0.0f, 0.0f};
    }
    if (!(range.min <= range.max)) {
        GR_EFFECT_LOG_ONCE("Effect range %g..%g is inverted; using %g.\n", double(range.min), double(range.max),
                 double(range.min));
        return {range.min, 0.0f};
    }
    return {range.min, range.max - range.min};
}

bool GrRangeIsZero(const GrStoredRange& range) {
    return range.min == 0.0f && range.span == 0.0f;
}

float GrRangeDraw(const GrStoredRange& range) {
    if (range.span == 0.0f)
        return range.min;
    return range.min + float(GrRand()) * range.span / float(GR_RAND_MAX);
}
