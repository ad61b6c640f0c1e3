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

namespace {

// Rejection sampling gives up after this many draws, so a generator stuck on
// one value cannot hang an update.
constexpr unsigned kMaxVectorTries = 64;

float VectorDot(const float* a, const float* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

}  // namespace

void GrRangeDrawVector(const GrStoredRange& range, float out[3]) {
    out[0] = out[1] = out[2] = 0.0f;
    if (GrRangeIsZero(range))
        return;
    if (range.min == 0.0f) {
        float span = range.span;
        for (unsigned tries = 0; tries < kMaxVectorTries; ++tries) {
            for (int i = 0; i < 3; ++i)
                out[i] = span * (2.0f * float(GrRand()) / float(GR_RAND_MAX)) - span;
            if (VectorDot(out, out) <= span * span)
                return;
        }
        out[0] = out[1] = out[2] = 0.0f;
        return;
    }
    float dir[3] = {1.0f, 0.0f, 0.0f};
    for (unsigned tries = 0; tries < kMaxVectorTries; ++tries) {
        float d[3];
        for (int i = 0; i < 3; ++i)
            d[i] = float(GrRand()) * 2.0f / float(GR_RAND_MAX) - 1.0f;
        float lenSq = VectorDot(d, d);
        if (lenSq > 0.0f && lenSq <= 1.0f) {
            float inv = 1.0f / std::sqrt(lenSq);
            for (int i = 0; i < 3; ++i)
                dir[i] = d[i] * inv;
            break;
        }
    }
    float length = GrRangeDraw(range);
    for (int i = 0; i < 3; ++i)
        out[i] = dir[i] * length;
}
