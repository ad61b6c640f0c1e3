// Lightning simulation core (see GrLightningCore.h).
#include "Engine/Gr/Lightning/GrLightningCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Base/Rtl/Log.h"
#include "Base/Rtl/Math.h"
#include "Engine/Gr/Effect/GrEffectLog.h"
#include "Engine/Gr/Effect/GrEffectRamp.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kMaxMagnitude = 1e6f;

// NaN fails the self-comparison and becomes 0 when the range has zero strictly inside it,
// otherwise the lower bound. So a NaN jitter turns into 0, and a NaN rate limited to 0..1000 also
// turns into 0.
float Clamped(float v, float lo, float hi) {
    if (!(v == v))
        return lo < 0.0f && hi > 0.0f ? 0.0f : lo;
    return std::min(std::max(v, lo), hi);
}

float Dot(const float* a, const float* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void Cross(const float* a, const float* b, float* out) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

float Rand01() {
    return float(GrRand()) / float(GR_RAND_MAX);
}

// Bolts a draw may hold: every u16 index stays below 0xFFFF.
uint32_t MaxBolts(const GrLightningCore& l) {
    // A bolt takes 2n + 2 vertices for n segments. With 4 segments that is 10, so 6553 bolts fit
    // and the highest index is 65529.
    return 65535u / (2 * l.params.numSegments + 2);
}

uint32_t CheckedShape(uint32_t shape) {
    if (shape > GR_LIGHTNING_SHAPE_SPHERE) {
        GR_EFFECT_LOG_ONCE("Lightning shape %u is unknown; a sphere is used.\n", shape);
        return GR_LIGHTNING_SHAPE_SPHERE;
    }
    return shape;
}

// The minimum may be negative but the span may not, so a reversed range collapses to its minimum.
GrStoredRange CheckedSize(const GrRange& size) {
    GrStoredRange r = GrRangeStore(size);
    r.min = Clamped(r.min, -kMaxMagnitude, kMaxMagnitude);
    r.span = Clamped(r.span, 0.0f, kMaxMagnitude);
    return r;
}

// A null position means the origin, and a NaN coordinate becomes 0.
void CopyPosition(float dst[3], const float* src) {
    for (int i = 0; i < 3; ++i)
        dst[i] = Clamped(src ? src[i] : 0.0f, -kMaxMagnitude, kMaxMagnitude);
}

float CheckedPeriod(float period) {
    // Written as a negation so that NaN is caught too. The period must stay above zero, because
    // the firing loop in GrLightningCoreUpdate subtracts it until the accumulator is used up.
    if (!(period >= GR_LIGHTNING_MIN_PERIOD)) {
        GR_EFFECT_LOG_ONCE("Lightning period %g is below %g; clamped.\n", double(period),
                           double(GR_LIGHTNING_MIN_PERIOD));
        return GR_LIGHTNING_MIN_PERIOD;
    }
    return std::min(period, 1e6f);
}


// Picks a random point around the centre. A disc lies in the xy plane whatever the axis is; the
// axis matters only to the hemisphere.
void ShapePoint(uint32_t shape, const float* centre, const float* axis, const GrStoredRange& size, float out[3]) {
    float d[3] = {0.0f, 0.0f, 0.0f};
    if (shape == GR_LIGHTNING_SHAPE_DISC) {
        float theta = 2.0f * kPi * Rand01();
        float r = GrRangeDraw(size);
        d[0] = r * std::cos(theta);
        d[1] = r * std::sin(theta);
    } else {
        GrRangeDrawVector(size, d);
        // An offset on the far side is mirrored through the centre, which keeps its length: with
        // axis (0, 0, 10), an offset of (0, 0, -2) becomes (0, 0, 2).
        if (shape == GR_LIGHTNING_SHAPE_HEMISPHERE && Dot(d, axis) < 0.0f)
            for (float& c : d)
                c = -c;
    }
    for (int i = 0; i < 3; ++i)
        out[i] = centre[i] + d[i];
}

// Fills the points strictly between i and j, whose own values must already be set. For n = 4 the
// first call spans 0..5 and sets point 2, then 1, 3 and 4, each from neighbours that are already
// final.
void Displace(std::vector<float>* path, uint32_t i, uint32_t j, uint32_t n, float jitter) {
    // The left half recursively, the right half by walking on.
    while (j - i >= 2) {
        uint32_t m = i + (j - i) / 2;
        // The offset shrinks with the interval, so the first split makes the large bends and later
        // ones the fine detail. For n = 4 the factors are 1.25 for point 2, 0.75 for point 3 and
        // 0.5 for points 1 and 4.
        float g = float(j - i) / float(n);
        for (int c = 0; c < 2; ++c) {
            float mean = 0.5f * ((*path)[i * 2 + c] + (*path)[j * 2 + c]);
            (*path)[m * 2 + c] = mean + jitter * g * (2.0f * Rand01() - 1.0f);
        }
        Displace(path, i, m, n, jitter);
        i = m;
    }
}

void GeneratePath(const GrLightningCore& l, LightningBolt* bolt) {
    uint32_t n = l.params.numSegments;
    // Zeroing clears what a pooled buffer held before and pins both end points to zero offset, so
    // the path starts and ends exactly on the bolt's ends.
    bolt->path.assign(size_t(n + 2) * 2, 0.0f);
    Displace(&bolt->path, 0, n + 1, n, l.params.jitter);
    bolt->random = Rand01();
}

// Adds one bolt from the source to a random target that both masks allow, or nothing when none is
// allowed or the draw is full. The caller must already have cut the mask to existing targets,
// since its bit numbers index the target list.
void Spawn(GrLightningCore* l, uint32_t sourceIndex, uint32_t mask) {
    const LightningSource& s = l->sources[sourceIndex];
    mask &= s.targetMask;
    if (!mask || l->bolts.size() >= MaxBolts(*l))
        return;
    // Picks the k-th set bit, counted from the lowest. For mask 10110 and k = 1 the loop clears
    // bit 1 and stops at bit 2. The early return above keeps the modulus from being zero.
    uint32_t k = GrRand() % uint32_t(__builtin_popcount(mask));
    uint32_t target = 0;
    for (uint32_t bits = mask;; bits &= bits - 1) {
        if (k-- == 0) {
            target = MathLowBitPos(bits);
            break;
        }
    }
    const LightningTarget& t = l->targets[target];
    // The source's axis points to the target and the target's axis points back, so two hemispheres
    // open towards each other.
    float d[3], negD[3];
    for (int i = 0; i < 3; ++i) {
        d[i] = t.position[i] - s.position[i];
        negD[i] = -d[i];
    }
    LightningBolt bolt = {};
    bolt.source = sourceIndex;
    bolt.target = target;
    // The end, the lifetime, the start and then the path draw from the same random sequence.
    // Reordering these steps changes what a given seed produces.
    ShapePoint(t.shape, t.position, negD, t.size, bolt.end);
    bolt.lifetime = GrRangeDraw({l->params.lifetimeMin, l->params.lifetimeMax - l->params.lifetimeMin});
    ShapePoint(s.shape, s.position, d, s.size, bolt.start);
    // Takes over the storage of an expired bolt's path to save an allocation; GeneratePath
    // overwrites its contents.
    if (!l->pathPool.empty()) {
        bolt.path = std::move(l->pathPool.back());
        l->pathPool.pop_back();
    }
    GeneratePath(*l, &bolt);
    l->bolts.push_back(std::move(bolt));
}

// Shifting a 32-bit word by 32 is undefined, hence the separate case. A count of 3 gives 111 in
// binary.
uint32_t LowBits(uint32_t count) {
    return count >= 32 ? ~0u : (1u << count) - 1;
}

}  // namespace

void GrLightningCoreInit(GrLightningCore* l, const GrRange& lifetime, float regenerationRate, uint32_t numSegments,
                         float scrollSpeed, float textureLength, float halfWidth, float jitter, uint32_t flags) {
    *l = GrLightningCore();
    GrStoredRange life = GrRangeStore(lifetime);
    float lo = Clamped(life.min, GR_CLOUD_MIN_LIFETIME, GR_CLOUD_MAX_LIFETIME);
    // The upper limit is clamped against the lower one already found, so the span drawn from in
    // Spawn is never negative.
    float hi = Clamped(life.min + life.span, lo, GR_CLOUD_MAX_LIFETIME);
    if (lo != life.min || hi != life.min + life.span)
        GR_EFFECT_LOG_ONCE("Lightning lifetime is out of range; clamped to %g..%g.\n", double(lo), double(hi));
    if (numSegments < 1 || numSegments > GR_LIGHTNING_MAX_SEGMENTS)
        GR_EFFECT_LOG_ONCE("Lightning with %u segments; clamped.\n", numSegments);
    l->params = {lo,
                 hi,
                 flags,
                 Clamped(regenerationRate, 0.0f, 1000.0f),
                 std::clamp(numSegments, 1u, GR_LIGHTNING_MAX_SEGMENTS),
                 Clamped(scrollSpeed, -1000.0f, 1000.0f),
                 Clamped(textureLength, 0.0f, kMaxMagnitude),
                 Clamped(halfWidth, -kMaxMagnitude, kMaxMagnitude),
                 Clamped(jitter, -kMaxMagnitude, kMaxMagnitude)};
    // The countdown is the time between path regenerations, 0.05 s at a rate of 20. At rate 0 it
    // is infinite and stays so however much time is subtracted.
    l->countdown = l->params.regenerationRate > 0.0f ? 1.0f / l->params.regenerationRate
                                                     : std::numeric_limits<float>::infinity();
}

uint32_t GrLightningCoreAddSource(GrLightningCore* l, uint32_t shape, float period, const GrRange& size,
                                  const float position[3], uint32_t targetMask) {
    if (l->sources.size() >= GR_LIGHTNING_MAX_ENDS) {
        GR_EFFECT_LOG_ONCE("Lightning has %u sources already; another is ignored.\n", GR_LIGHTNING_MAX_ENDS);
        return ~0u;
    }
    LightningSource s = {};
    CopyPosition(s.position, position);
    s.shape = CheckedShape(shape);
    s.size = CheckedSize(size);
    s.period = CheckedPeriod(period);
    // A random starting phase spreads out the shots of sources that are added together with the
    // same period.
    s.accumulator = s.period * Rand01();
    // Stored as given, so it may name targets that are added later; each update cuts the masks to
    // the targets that exist.
    s.targetMask = targetMask;
    l->sources.push_back(s);
    return uint32_t(l->sources.size() - 1);
}

// The returned index is also the target's bit number in the masks: the first target answers to bit
// 0.
uint32_t GrLightningCoreAddTarget(GrLightningCore* l, uint32_t shape, const GrRange& size, const float position[3]) {
    if (l->targets.size() >= GR_LIGHTNING_MAX_ENDS) {
        GR_EFFECT_LOG_ONCE("Lightning has %u targets already; another is ignored.\n", GR_LIGHTNING_MAX_ENDS);
        return ~0u;
    }
    LightningTarget t = {};
    CopyPosition(t.position, position);
    t.shape = CheckedShape(shape);
    t.size = CheckedSize(size);
    l->targets.push_back(t);
    return uint32_t(l->targets.size() - 1);
}

// The accumulator is left alone, so a source that is set every frame keeps its firing rhythm.
void GrLightningCoreSetSource(GrLightningCore* l, uint32_t index, uint32_t shape, float period, const GrRange& size,
                              const float position[3], uint32_t targetMask) {
    if (index >= l->sources.size()) {
        GR_EFFECT_LOG_ONCE("Lightning source %u does not exist; ignored.\n", index);
        return;
    }
    LightningSource& s = l->sources[index];
    s.period = CheckedPeriod(period);
    s.shape = CheckedShape(shape);
    s.size = CheckedSize(size);
    s.targetMask = targetMask;
    float p[3];
    CopyPosition(p, position);
    // Bolts shift by the source's movement and keep their own offset within the shape: if the
    // source goes from x = 0 to 3, a start at 0.2 goes to 3.2. The far end stays, so the bolt
    // stretches.
    for (LightningBolt& b : l->bolts)
        if (b.source == index)
            for (int i = 0; i < 3; ++i)
                b.start[i] += p[i] - s.position[i];
    // Must follow the loop, which measures the movement from the old position.
    std::copy(p, p + 3, s.position);
}

void GrLightningCoreSetTarget(GrLightningCore* l, uint32_t index, uint32_t shape, const GrRange& size,
                              const float position[3]) {
    if (index >= l->targets.size()) {
        GR_EFFECT_LOG_ONCE("Lightning target %u does not exist; ignored.\n", index);
        return;
    }
    LightningTarget& t = l->targets[index];
    t.shape = CheckedShape(shape);
    t.size = CheckedSize(size);
    float p[3];
    CopyPosition(p, position);
    // Only the end of each bolt aimed at this target shifts; its start and path are kept.
    for (LightningBolt& b : l->bolts)
        if (b.target == index)
            for (int i = 0; i < 3; ++i)
                b.end[i] += p[i] - t.position[i];
    std::copy(p, p + 3, t.position);
}

void GrLightningCoreSetColorRamp(GrLightningCore* l, uint32_t count, const float* times, const uint32_t* colors) {
    if (!count) {
        GR_EFFECT_LOG_ONCE("Lightning colour ramp without keys; ignored.\n");
        return;
    }
    // One key means a constant colour. Its time is not read, and the zero rate makes the output
    // use entry 0.
    if (count < 2) {
        l->colorRamp.assign(1, colors[0]);
        l->rampRate = 0.0f;
        return;
    }
    // The ramp is sampled over the longest lifetime, so GrLightningCoreInit has to come first. A
    // maximum of 0.2 s gives 13 samples at 60 per second; from 0.25 s up the table stays at 16
    // entries and the rate drops.
    float largest = l->params.lifetimeMax;
    uint32_t n = uint32_t(std::min(16.0f, std::floor(largest * 60.0f) + 1.0f));
    l->rampRate = float(n - 1) / largest;
    l->colorRamp = GrEffectSampleKeys<uint32_t>(count, times, colors, n, l->rampRate, GrEffectLerpColor);
}

// Ages and removes bolts, rebuilds the bound, regenerates paths and fires sources, in that order.
// New bolts therefore start at age 0 and are not regenerated in the update that made them.
bool GrLightningCoreUpdate(GrLightningCore* l, float seconds, uint32_t sourceMask, uint32_t targetMask) {
    float dt = std::min(seconds, 1.0f);
    // Negative and NaN times count as no time at all.
    if (!(dt >= 0.0f))
        dt = 0.0f;
    float lo[3], hi[3];
    for (int i = 0; i < 3; ++i) {
        lo[i] = std::numeric_limits<float>::infinity();
        hi[i] = -std::numeric_limits<float>::infinity();
    }
    // Walking backwards makes removal by swapping safe: the last bolt, moved into the gap, has
    // already been aged in this pass, so none is skipped or aged twice.
    for (size_t b = l->bolts.size(); b-- > 0;) {
        LightningBolt& bolt = l->bolts[b];
        bolt.age += dt;
        if (bolt.age > bolt.lifetime) {
            // The path has to be rescued before the next line overwrites the bolt.
            l->pathPool.push_back(std::move(bolt.path));
            bolt = std::move(l->bolts.back());
            l->bolts.pop_back();
            continue;
        }
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min({lo[i], bolt.start[i], bolt.end[i]});
            hi[i] = std::max({hi[i], bolt.start[i], bolt.end[i]});
        }
    }
    if (!l->bolts.empty()) {
        l->boundValid = true;
        for (int i = 0; i < 3; ++i) {
            // The negated tests also reject NaN and infinity, and one bad axis invalidates the
            // whole box. With no bolts left, the earlier box and flag stay.
            if (!(std::fabs(lo[i]) < kMaxMagnitude) || !(std::fabs(hi[i]) < kMaxMagnitude))
                l->boundValid = false;
            l->boundMin[i] = lo[i];
            l->boundMax[i] = hi[i];
        }
    }
    l->countdown -= dt;
    // Runs at most once per update, and the overshoot is dropped because the countdown restarts in
    // full. The rate test also protects the division when the core is still in its default state,
    // with a countdown of 0.
    if (l->countdown <= 0.0f && l->params.regenerationRate > 0.0f) {
        l->textureOffset = 2.0f * Rand01() - 1.0f;
        l->countdown = 1.0f / l->params.regenerationRate;
        for (LightningBolt& bolt : l->bolts)
            GeneratePath(*l, &bolt);
    }
    uint32_t sources = sourceMask & LowBits(uint32_t(l->sources.size()));
    uint32_t targets = targetMask & LowBits(uint32_t(l->targets.size()));
    while (sources) {
        uint32_t index = MathHighBitPos(sources);
        sources &= ~(1u << index);
        LightningSource& s = l->sources[index];
        // Only sources in the mask gather time; one that is switched off keeps its phase.
        s.accumulator += dt;
        // The period is spent even when Spawn adds nothing, so no burst follows once targets are
        // allowed again.
        while (s.accumulator > s.period) {
            s.accumulator -= s.period;
            Spawn(l, index, targets);
        }
    }
    return !l->bolts.empty();
}

// One vertex at each tip and a pair at each of the n inner points.
uint32_t GrLightningCoreVertexCount(const GrLightningCore& l) {
    return uint32_t(l.bolts.size()) * (l.params.numSegments + 1) * 2;
}

// Two tip triangles and n - 1 quads: for 4 segments 3 + 18 + 3 = 24 indices.
uint32_t GrLightningCoreIndexCount(const GrLightningCore& l) {
    return uint32_t(l.bolts.size()) * l.params.numSegments * 6;
}

// The arrays must hold the counts given by the two functions above, with no update in between.
void GrLightningCoreOutput(const GrLightningCore& l, CloudVertex* vertices, uint16_t* indices,
                           const GrMatrix& objectTransform, const GrMatrix& camera, uint32_t materialFlags) {
    // The eye in the effect's space, through general inverses: a model's
    // transform may scale unevenly.
    GrMatrix inverse = camera;
    GrMatrixInvert(&inverse);
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    float world[3], eye[3];
    GrMatrixTransformPoint(inverse, world, origin);
    inverse = objectTransform;
    GrMatrixInvert(&inverse);
    GrMatrixTransformPoint(inverse, eye, world);
    if (l.eyeSet)
        std::copy(l.eye, l.eye + 3, eye);

    const uint32_t n = l.params.numSegments;
    const float w = l.params.halfWidth;
    CloudVertex* pv = vertices;
    uint16_t* pi = indices;
    for (const LightningBolt& bolt : l.bolts) {
        const float* s = bolt.start;
        const float* e = bolt.end;
        float a[3] = {e[0] - s[0], e[1] - s[1], e[2] - s[2]};
        // A bolt of zero length keeps a zero direction, which avoids dividing by zero and
        // collapses its points onto the start.
        float length = std::sqrt(Dot(a, a));
        if (length > 0.0f)
            for (float& c : a)
                c /= length;
        float toEye[3] = {eye[0] - s[0], eye[1] - s[1], eye[2] - s[2]};
        float side[3];
        Cross(toEye, a, side);
        float sideLenSq = Dot(side, side);
        // When the eye lies on the bolt's line the cross product is zero and has no reciprocal
        // root; the ribbon then gets zero width.
        if (sideLenSq > 0.0f && std::isfinite(sideLenSq)) {
            MathFastRsqrt(&sideLenSq);
            for (float& c : side)
                c *= sideLenSq;
        } else {
            side[0] = side[1] = side[2] = 0.0f;
        }
        // Both jitter axes shrink as the bolt nears the z axis and vanish along it, where the bolt
        // is drawn straight.
        const float p1[3] = {a[1], -a[0], 0.0f};
        float p2[3];
        Cross(a, p1, p2);
        float u0 = l.textureOffset;
        // The remainder keeps the scroll within one texture repeat: speed 2 at age 0.75 gives 2 *
        // -0.25 = -0.5. Speed 0 is skipped because of the division.
        if (l.params.scrollSpeed != 0.0f)
            u0 += l.params.scrollSpeed * std::fmod(-bolt.age, 1.0f / l.params.scrollSpeed);
        if (l.params.flags & GR_LIGHTNING_BOLT_TEXTURE_OFFSET)
            u0 += bolt.random;
        float du = l.params.textureLength > 0.0f ? length / (float(n + 1) * l.params.textureLength) : 0.0f;
        uint32_t index = 0;
        if (l.rampRate > 0.0f) {
            float x = std::round(l.rampRate * bolt.age);
            index = x > 0.0f ? uint32_t(std::min(x, float(l.colorRamp.size() - 1))) : 0;
        }
        uint32_t color = l.colorRamp[index];
        // Halves all four channels at once; the mask removes the bit each byte receives from its
        // neighbour, so 0xFF804020 becomes 0x7F402010.
        if (materialFlags & GR_CLOUD_HALF_COLOR_MATERIAL_FLAG)
            color = (color >> 1) & 0x7F7F7F7Fu;

        uint16_t b = uint16_t(pv - vertices);
        *pv++ = {{s[0], s[1], s[2]}, color, {u0, 0.5f}};
        for (uint32_t i = 1; i <= n; ++i) {
            float x = bolt.path[i * 2], y = bolt.path[i * 2 + 1];
            float t = float(i) / float(n + 1);
            // Path offsets are fractions of the bolt's length, so 0.1 on a bolt of length 10 moves
            // the point by up to 1 unit, and the jags grow as the bolt stretches.
            float c[3];
            for (int k = 0; k < 3; ++k)
                c[k] = s[k] + a[k] * (t * length) + length * (x * p2[k] + y * p1[k]);
            float u = u0 + float(i) * du;
            *pv++ = {{c[0] + w * side[0], c[1] + w * side[1], c[2] + w * side[2]}, color, {u, 0.0f}};
            *pv++ = {{c[0] - w * side[0], c[1] - w * side[1], c[2] - w * side[2]}, color, {u, 1.0f}};
        }
        *pv++ = {{e[0], e[1], e[2]}, color, {u0 + float(n + 1) * du, 0.5f}};

        const uint16_t first[3] = {b, uint16_t(b + 2), uint16_t(b + 1)};
        pi = std::copy(first, first + 3, pi);
        // Written as j + 2 <= n because n - 2 would wrap for a single segment, which has no quads.
        for (uint32_t j = 0; j + 2 <= n; ++j) {
            uint16_t q = uint16_t(b + 2 * j);
            const uint16_t quad[6] = {uint16_t(q + 1), uint16_t(q + 2), uint16_t(q + 3),
                                      uint16_t(q + 2), uint16_t(q + 4), uint16_t(q + 3)};
            pi = std::copy(quad, quad + 6, pi);
        }
        const uint16_t last[3] = {uint16_t(b + 2 * n - 1), uint16_t(b + 2 * n), uint16_t(b + 2 * n + 1)};
        pi = std::copy(last, last + 3, pi);
    }
}
