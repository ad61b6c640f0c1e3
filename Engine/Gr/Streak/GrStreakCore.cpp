// Streak simulation core (see GrStreakCore.h).
#include "Engine/Gr/Streak/GrStreakCore.h"

#include <algorithm>
#include <cmath>

#include "Base/Rtl/Log.h"
#include "Engine/Gr/Effect/GrEffectLog.h"

namespace {

constexpr float kMaxMagnitude = 1e6f;

// A NaN is the one value unequal to itself and becomes the lower limit, so a NaN life time turns
// into 0.001. Infinities end at the nearer limit.
float Clamped(float v, float lo, float hi) {
    if (!(v == v))
        return lo;
    return std::min(std::max(v, lo), hi);
}

// The first point after a reset sets both corners; merging it with the old ones would keep stale
// bounds.
void Extend(StreakEmitter* e, const float* p) {
    if (!e->boxValid) {
        std::copy(p, p + 3, e->boxMin);
        std::copy(p, p + 3, e->boxMax);
        e->boxValid = true;
        return;
    }
    for (int i = 0; i < 3; ++i) {
        e->boxMin[i] = std::min(e->boxMin[i], p[i]);
        e->boxMax[i] = std::max(e->boxMax[i], p[i]);
    }
}

// The curve through P0, P1 and P2 at F: P1 at 0, P2 at 1.
void Blend(const float* p0, const float* p1, const float* p2, float f, float* out) {
    // The three weights add up to 1 for every f. At f = 0, h is 0 and they are 0, 1, 0; at f = 1,
    // h is 0.5 and they are 0, 0, 1; at 0.5 they are about -0.09, 0.69 and 0.41.
    float h = 0.75f * f * f - 0.25f * f * f * f;
    for (int i = 0; i < 3; ++i)
        out[i] = (h - f / 2.0f) * p0[i] + (1.0f - 2.0f * h) * p1[i] + (h + f / 2.0f) * p2[i];
}

void CopyClamped(float dst[3], const float* src) {
    for (int i = 0; i < 3; ++i)
        dst[i] = Clamped(src ? src[i] : 0.0f, -kMaxMagnitude, kMaxMagnitude);
}

}  // namespace

uint32_t GrStreakCoreAddEmitter(GrStreakCore* streak, float lifeTime, float dropPeriod, float textureRepeats,
                                uint32_t flags) {
    if (streak->emitters.size() >= GR_STREAK_MAX_EMITTERS) {
        GR_EFFECT_LOG_ONCE("Streak has %u emitters already; another is ignored.\n", GR_STREAK_MAX_EMITTERS);
        return ~0u;
    }
    StreakEmitter e;
    e.lifeTime = Clamped(lifeTime, 1e-3f, 1e4f);
    // Holds the periods in one life to 1021, three below the sample limit. A life of 1 gives a
    // shortest period of about 0.00098.
    float floor = e.lifeTime / float(GR_STREAK_MAX_SAMPLES - 3);
    // Written as negated comparisons so that a NaN is logged too.
    if (!(dropPeriod >= floor) || !(lifeTime == e.lifeTime)) {
        GR_EFFECT_LOG_ONCE("Streak life %g and drop period %g are out of range; clamped.\n", double(lifeTime),
                           double(dropPeriod));
    }
    e.dropPeriod = Clamped(dropPeriod, floor, 1e4f);
    e.textureRepeats = Clamped(textureRepeats, -kMaxMagnitude, kMaxMagnitude);
    e.flags = flags & (GR_STREAK_NO_FADE | GR_STREAK_TEXTURE_FIXED | GR_STREAK_BY_DISTANCE);
    streak->emitters.push_back(e);
    return uint32_t(streak->emitters.size() - 1);
}

void GrStreakCoreSetEmitterColor(GrStreakCore* streak, uint32_t emitter, uint32_t color) {
    if (emitter >= streak->emitters.size()) {
        GR_EFFECT_LOG_ONCE("Streak emitter %u does not exist; ignored.\n", emitter);
        return;
    }
    streak->emitters[emitter].color = color;
}

void GrStreakCoreUpdateEmitter(GrStreakCore* streak, uint32_t index, float seconds, const float aIn[3],
                               const float vaIn[3], const float bIn[3], const float vbIn[3]) {
    if (index >= streak->emitters.size()) {
        GR_EFFECT_LOG_ONCE("Streak emitter %u does not exist; ignored.\n", index);
        return;
    }
    StreakEmitter& e = streak->emitters[index];
    // The total is kept as the sum of the emitters' sample counts: this emitter's share leaves
    // here and returns with its new size at the end. A return in between would break the vertex
    // count.
    streak->totalSegments -= uint32_t(e.samples.size());
    float a[3], b[3], va[3], vb[3];
    CopyClamped(a, aIn);
    CopyClamped(b, bIn);
    CopyClamped(va, vaIn);
    CopyClamped(vb, vbIn);
    float s = Clamped(seconds, 0.0f, kMaxMagnitude);

    e.boxValid = false;
    // Without earlier positions the history is filled with the current ones, so the curve does not
    // sweep in from the origin and the distance below starts at zero.
    if (e.firstUpdate) {
        std::copy(a, a + 3, e.history[0]);
        std::copy(b, b + 3, e.history[1]);
        std::copy(a, a + 3, e.history[2]);
        std::copy(b, b + 3, e.history[3]);
        e.firstUpdate = false;
    }
    // A single sample is kept: it is the one from the first update, and it becomes the tail of the
    // ribbon.
    if (e.samples.size() >= 2)
        e.samples.pop_back();  // the provisional sample of the last update
    // Distance replaces time from here on, measured on point A alone, so life time and drop period
    // then count units travelled.
    if (e.flags & GR_STREAK_BY_DISTANCE) {
        float d[3] = {a[0] - e.history[2][0], a[1] - e.history[2][1], a[2] - e.history[2][2]};
        s = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    }
    float f = s / e.lifeTime;
    // The test looks at the second sample, so the front one goes only when its successor expires
    // as well. With lives 0.02 and 0.08 and f = 0.05 the front stays, held at 0, and the ribbon's
    // end does not jump.
    while (e.samples.size() >= 2 && e.samples[1].life <= f)
        e.samples.pop_front();  // one sample at zero life stays as the tail
    for (StreakSample& sample : e.samples) {
        sample.life = std::max(sample.life - f, 0.0f);
        for (int i = 0; i < 3; ++i) {
            sample.a[i] += s * sample.velocityA[i];
            sample.b[i] += s * sample.velocityB[i];
        }
        Extend(&e, sample.a);
        Extend(&e, sample.b);
    }
    e.accumulator += s;
    // After a long step, whole periods are taken off until about one life is left, which bounds
    // the loop below. With life 1, period 0.1 and 5 accumulated, 40 periods go and 1 remains.
    // Whole periods keep the drop rhythm.
    if (e.accumulator > e.lifeTime)
        e.accumulator -= std::round((e.accumulator - e.lifeTime) / e.dropPeriod) * e.dropPeriod;
    while (e.accumulator >= e.dropPeriod) {
        e.total += e.dropPeriod;
        e.accumulator -= e.dropPeriod;
        // The sums above have already moved on, so the loop still ends and later trail coordinates
        // stay in step.
        if (e.samples.size() + 1 >= GR_STREAK_MAX_SAMPLES)
            continue;  // room stays for the provisional sample
        // What is left in the accumulator is the sample's age at the end of this step. With 0.07
        // carried over, s = 0.05 and period 0.1, 0.02 is left, so the drop lies 0.6 of the way
        // from the last position to the current one. A zero step would divide by zero.
        float blendAt = s > 0.0f ? (s - e.accumulator) / s : 1.0f;
        StreakSample sample = {};
        Blend(e.history[0], e.history[2], a, blendAt, sample.a);
        Blend(e.history[1], e.history[3], b, blendAt, sample.b);
        std::copy(va, va + 3, sample.velocityA);
        std::copy(vb, vb + 3, sample.velocityB);
        // The sample starts already aged: 0.02 into a life of 1 gives 0.98. Its points are moved
        // on by the same age below.
        sample.life = 1.0f - e.accumulator / e.lifeTime;
        sample.trail = e.total;
        for (int i = 0; i < 3; ++i) {
            sample.a[i] += e.accumulator * va[i];
            sample.b[i] += e.accumulator * vb[i];
        }
        e.samples.push_back(sample);
    }
    // The shift comes after the loop, which still needs the old positions, and the older pair must
    // be overwritten before the newer one.
    std::copy(e.history[2], e.history[2] + 3, e.history[0]);
    std::copy(e.history[3], e.history[3] + 3, e.history[1]);
    std::copy(a, a + 3, e.history[2]);
    std::copy(b, b + 3, e.history[3]);
    // Ties the ribbon to the current points between drops. The next update removes it again,
    // unless it is the sole sample.
    StreakSample provisional = {};
    std::copy(a, a + 3, provisional.a);
    std::copy(b, b + 3, provisional.b);
    std::copy(va, va + 3, provisional.velocityA);
    std::copy(vb, vb + 3, provisional.velocityB);
    provisional.life = 1.0f;
    provisional.trail = e.total + e.accumulator;
    e.samples.push_back(provisional);
    Extend(&e, a);
    Extend(&e, b);
    streak->totalSegments += uint32_t(e.samples.size());
}

// When the result is false, min and max are left as the caller passed them.
bool GrStreakCoreGetBox(const GrStreakCore& streak, float min[3], float max[3]) {
    bool any = false;
    for (const StreakEmitter& e : streak.emitters) {
        if (!e.boxValid)
            continue;
        for (int i = 0; i < 3; ++i) {
            min[i] = any ? std::min(min[i], e.boxMin[i]) : e.boxMin[i];
            max[i] = any ? std::max(max[i], e.boxMax[i]) : e.boxMax[i];
        }
        any = true;
    }
    return any;
}

// totalSegments counts samples, not the quads between them; each sample gives one vertex on either
// edge.
uint32_t GrStreakCoreVertexCount(const GrStreakCore& streak) {
    return 2 * streak.totalSegments;
}

// The n samples of an emitter span n - 1 quads of six indices. Without the empty check the
// unsigned subtraction would wrap.
uint32_t GrStreakCoreIndexCount(const GrStreakCore& streak) {
    uint32_t count = 0;
    for (const StreakEmitter& e : streak.emitters)
        if (!e.samples.empty())
            count += 6 * uint32_t(e.samples.size() - 1);
    return count;
}

// Both buffers must have the sizes given by the two count functions for the same unchanged streak;
// nothing is checked here.
void GrStreakCoreOutput(const GrStreakCore& streak, CloudVertex* vertices, uint16_t* indices, uint32_t materialFlags) {
    CloudVertex* pv = vertices;
    for (const StreakEmitter& e : streak.emitters) {
        uint32_t colorAlpha = e.color >> 24;
        for (const StreakSample& sample : e.samples) {
            // Without fading the alpha is 255 whatever the emitter's color says. With fading, life
            // 0.5 and alpha 255 give 127.
            uint32_t alpha = (e.flags & GR_STREAK_NO_FADE) ? 255u : uint32_t(std::floor(sample.life * float(colorAlpha)));
            uint32_t color = (std::min(alpha, 255u) << 24) | (e.color & 0x00FFFFFFu);
            // Halves four channels in one shift; the mask drops the bit that each channel receives
            // from its neighbour. 0xFF102030 becomes 0x7F081018.
            if (materialFlags & GR_CLOUD_HALF_COLOR_MATERIAL_FLAG)
                color = (color >> 1) & 0x7F7F7F7Fu;
            // A fixed texture keeps the u a sample was dropped with. Otherwise u is 1 at the
            // newest sample and slides back with age: with 2 repeats and life 1, a sample half a
            // life old has 0.
            float u = (e.flags & GR_STREAK_TEXTURE_FIXED)
                          ? e.textureRepeats * sample.trail / e.lifeTime
                          : e.textureRepeats * (sample.trail - (e.total + e.accumulator)) / e.lifeTime + 1.0f;
            *pv++ = {{sample.a[0], sample.a[1], sample.a[2]}, color, {u, 0.0f}};
            *pv++ = {{sample.b[0], sample.b[1], sample.b[2]}, color, {u, 1.0f}};
        }
    }
    uint16_t* pi = indices;
    uint32_t c = 0;
    for (const StreakEmitter& e : streak.emitters) {
        uint32_t n = uint32_t(e.samples.size());
        // Three samples at base 0 give 0 2 3, 0 3 1 and then 2 4 5, 2 5 3. The 16-bit cast holds
        // because 31 emitters of 1024 samples make 63488 vertices.
        for (uint32_t k = 0; n >= 2 && k + 2 <= n; ++k) {
            uint16_t q = uint16_t(c + 2 * k);
            const uint16_t quad[6] = {q, uint16_t(q + 2), uint16_t(q + 3), q, uint16_t(q + 3), uint16_t(q + 1)};
            pi = std::copy(quad, quad + 6, pi);
        }
        // Advances for a lone sample too, since it wrote two vertices although it has no quad.
        c += 2 * n;
    }
}
