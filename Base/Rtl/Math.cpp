// Rounding, fast approximations, geometry, colour conversion and step chains.
#include "Base/Rtl/Math.h"

#include "Base/Rtl/TArray.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace {

// The approximation tables, built at compile time.
constexpr double MathConstSqrt(double x) {
    // Newton's iteration for the square root, usable in constant expressions. The start, the
    // larger of x and 1, is not below the root, so the steps come down to it; 64 are plenty for
    // the tables' arguments between 1 and 4.
    double r = x > 1 ? x : 1;
    for (int i = 0; i < 64; ++i)
        r = 0.5 * (r + x / r);
    return r;
}

// R[i]: the 23 mantissa bits of 1 / (1 + (i + 0.5) / 256).
struct MathRecipTableData {
    uint32_t entries[256];
    constexpr MathRecipTableData() : entries() {
        for (int i = 0; i < 256; ++i) {
            // The middle of the interval spreads the error to both sides. Every value lies between
            // 0.5 and 1, so all share one exponent, and the mask can drop it without loss.
            float value = float(1.0 / (1.0 + (i + 0.5) / 256.0));
            entries[i] = std::bit_cast<uint32_t>(value) & 0x7FFFFF;
        }
    }
};

// Q and S are indexed by the lowest exponent bit and the top 7 mantissa bits.
// Entry i holds 1/sqrt(v) or sqrt(v) for the largest float v of its interval
// (just below 2 (1 + (i + 1) / 128) for i < 128, below 1 + (i - 127) / 128
// from 128 on), less the exponent that the lookup adds back.
struct MathRootTableData {
    uint32_t entries[256];
    constexpr explicit MathRootTableData(bool reciprocal) : entries() {
        for (int i = 0; i < 256; ++i) {
            float upper = i < 128 ? float(2.0 * (1.0 + (i + 1) / 128.0)) : float(1.0 + (i - 127) / 128.0);
            // One less in the bits is the next smaller float, which keeps v inside its interval:
            // the upper bound already belongs to the next entry.
            double v = std::bit_cast<float>(std::bit_cast<uint32_t>(upper) - 1);
            double root = MathConstSqrt(v);
            float result = float(reciprocal ? 1.0 / root : root);
            // Roots of both halves share one exponent, but one half of each table keeps an extra
            // exponent step (0x00800000). It makes up for the lowest exponent bit, which the
            // lookup loses when it shifts by 24.
            uint32_t exponent =
                reciprocal ? (i < 128 ? 0x3E800000u : 0x3F000000u) : (i < 128 ? 0x3F800000u : 0x3F000000u);
            entries[i] = std::bit_cast<uint32_t>(result) - exponent;
        }
    }
};

constexpr MathRecipTableData kRecip;
constexpr MathRootTableData kRsqrt(true);
constexpr MathRootTableData kSqrt(false);

inline uint32_t MathBits(float value) {
    return std::bit_cast<uint32_t>(value);
}
inline float MathFromBits(uint32_t bits) {
    return std::bit_cast<float>(bits);
}

// Channel of HSL to RGB; the thirds are the 32-bit floats of 0.333333 and 0.666666.
float ColorHue(float p, float q, float t) {
    // One turn is enough, since the caller passes a hue from 0 to 1 moved by at most a third.
    if (t < 0.0f)
        t += 1.0f;
    else if (t > 1.0f)
        t -= 1.0f;
    float result;
    // Over one turn the channel rises from p to q in the first sixth, stays at q until one half,
    // falls back to p by two thirds and stays there.
    if (6.0f * t < 1.0f)
        result = p + (q - p) * 6.0f * t;
    else if (2.0f * t < 1.0f)
        result = q;
    else if (3.0f * t < 2.0f)
        result = p + (q - p) * (0.666666f - t) * 6.0f;
    else
        result = p;
    return result < 0.0f ? 0.0f : result > 1.0f ? 1.0f : result;
}

}  // namespace

float MathFloor(float value) {
    return std::floor(value);
}
float MathCeil(float value) {
    return std::ceil(value);
}
float MathRound(float value) {
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
    return std::round(value);
}
int MathFloorToInt(float value) {
    // The floored value must fit an int; the language leaves the conversion undefined otherwise.
    // The same holds for the two functions below.
    return int(std::floor(value));
}
int MathCeilToInt(float value) {
    return int(std::ceil(value));
}
int MathRoundToInt(float value) {
    return int(std::round(value));
}

unsigned MathFloorToUnsigned(float value) {
    ASSERTMSG(value >= 0, "val >= 0");
    return unsigned(std::floor(value));
}

unsigned MathCeilToUnsigned(float value) {
    // Anything above -1 has a ceiling of at least zero: -0.5 gives 0, while -1 itself would give
    // -1.
    ASSERTMSG(value > -1, "val > -1");
    return unsigned(std::ceil(value));
}

unsigned MathRoundToUnsigned(float value) {
    ASSERTMSG(value >= -0.5f, "val >= -0.5f");
    // -0.5 rounds away from zero to -1 by the signed rule; it is the bound, so it gives 0.
    float rounded = std::round(value);
    return rounded <= 0.0f ? 0u : unsigned(rounded);
}

const uint32_t* MathRecipTable() {
    return kRecip.entries;
}
const uint32_t* MathRsqrtTable() {
    return kRsqrt.entries;
}
const uint32_t* MathSqrtTable() {
    return kSqrt.entries;
}

void MathFastRecip(float* value) {
    // Subtracting the exponent negates it, and the sign bit in the mask comes through unchanged.
    // For 2.0 (0x40000000) the index is 0, the exponent part becomes 0x3E800001, and with entry 0
    // the result is about 0.499.
    uint32_t a = MathBits(*value);
    *value = MathFromBits(kRecip.entries[(a >> 15) & 0xFF] - (a & 0xFF800000u) + 0x7E800001u);
}

void MathFastRsqrt(float* value) {
    // The shift by 24 halves the exponent and the subtraction negates it. For 4.0 (0x40800000) the
    // index is 128 and the exponent part is 0x3E800000, which gives about 0.498. The argument must
    // be positive, because the sign bit would be taken for part of the exponent.
    uint32_t a = MathBits(*value);
    *value = MathFromBits(kRsqrt.entries[(a >> 16) & 0xFF] - ((a >> 24) << 23) + 0x5E800000u);
}

void MathFastSqrt(float* value) {
    // The exponent is halved and biased again. For 4.0 the index is 128 and the added part is
    // 0x3F800000; entry 128 carries one more exponent step, giving about 2.008. Zero gives a tiny
    // positive number, not 0.
    uint32_t a = MathBits(*value);
    *value = MathFromBits(kSqrt.entries[(a >> 16) & 0xFF] + (((a >> 24) + 63) << 23));
}

void MathNormalizeCopy2(MathVec2* dst, const MathVec2& src) {
    // dst may be src: the length and both quotients are computed before anything is stored, and
    // MathNormalize2 relies on that. A vector whose squares underflow to zero comes out as zero,
    // like a zero vector.
    float length = std::sqrt(src.x * src.x + src.y * src.y);
    if (length > 0.0f)
        *dst = {src.x / length, src.y / length};
    else
        *dst = {0.0f, 0.0f};
}

void MathNormalizeCopy3(MathVec3* dst, const MathVec3& src) {
    float length = std::sqrt(src.x * src.x + src.y * src.y + src.z * src.z);
    if (length > 0.0f)
        *dst = {src.x / length, src.y / length, src.z / length};
    else
        *dst = {0.0f, 0.0f, 0.0f};
}

void MathNormalize2(MathVec2* v) {
    MathNormalizeCopy2(v, *v);
}
void MathNormalize3(MathVec3* v) {
    MathNormalizeCopy3(v, *v);
}

void MathClosestPointOnSegment3(MathVec3* out, const MathVec3& p, const MathVec3& a, const MathVec3& b) {
    MathVec3 d = {b.x - a.x, b.y - a.y, b.z - a.z};
    float s = (p.x - a.x) * d.x + (p.y - a.y) * d.y + (p.z - a.z) * d.z;
    float dd = d.x * d.x + d.y * d.y + d.z * d.z;
    // Comparing s with dd before dividing settles both ends. If a equals b, both are 0 and this
    // branch returns a, so the division below never sees zero. With a = (0,0,0), b = (4,0,0) and p
    // = (1,2,0), s is 4, dd is 16 and the result is (1,0,0).
    if (s <= 0.0f) {
        *out = a;
    } else if (s >= dd) {
        *out = b;
    } else {
        float k = s / dd;
        *out = {a.x + d.x * k, a.y + d.y * k, a.z + d.z * k};
    }
}

float MathDistSqPointSegment2(const MathVec2& p, const MathVec2& a, const MathVec2& b, float* t) {
    MathVec2 d = {b.x - a.x, b.y - a.y};
    MathVec2 w = {p.x - a.x, p.y - a.y};
    float dd = d.x * d.x + d.y * d.y;
    // A segment of no length is its start point.
    float k = dd > 0.0f ? (w.x * d.x + w.y * d.y) / dd : 0.0f;
    // Clamping moves the foot of the perpendicular onto the segment. With a = (0,0), b = (4,0) and
    // p = (6,3), k is 24/16, cut to 1, and the squared distance is 4 + 9 = 13.
    k = k < 0.0f ? 0.0f : k > 1.0f ? 1.0f : k;
    if (t)
        *t = k;
    float ex = w.x - k * d.x;
    float ey = w.y - k * d.y;
    return ex * ex + ey * ey;
}

unsigned MathIntersectLines2d(const MathVec2& p1, const MathVec2& d1, const MathVec2& p2, const MathVec2& d2,
                              float* t, float* u) {
    // The cross product of the directions is zero for parallel lines, also when they coincide; t
    // and u are then left unset. With p1 = (0,0), d1 = (2,0), p2 = (1,-1) and d2 = (0,2), c is 4
    // and both parameters are 0.5, meeting at (1,0).
    float c = d2.y * d1.x - d2.x * d1.y;
    if (c == 0.0f)
        return 0;
    MathVec2 w = {p1.x - p2.x, p1.y - p2.y};
    *t = (d2.x * w.y - d2.y * w.x) / c;
    *u = (d1.x * w.y - d1.y * w.x) / c;
    return 1;
}

unsigned MathSegmentsIntersect2d(const MathVec2& a, const MathVec2& da, const MathVec2& b,
                                 const MathVec2& db) {
    float e = da.x * db.y - da.y * db.x;
    // Parallel segments count as not meeting, even when they overlap.
    if (e == 0.0f)
        return 0;
    MathVec2 w = {a.x - b.x, a.y - b.y};
    float g = da.x * w.y - da.y * w.x;
    float h = db.x * w.y - db.y * w.x;
    // g/e and h/e are the positions along b and a, and both must lie in 0 to 1. Multiplying by e
    // avoids the division but turns the comparisons round when e is negative. Touching end points
    // count.
    if (e > 0.0f)
        return (g >= 0.0f && g <= e && h >= 0.0f && h <= e) ? 1 : 0;
    return (g <= 0.0f && g >= e && h <= 0.0f && h >= e) ? 1 : 0;
}

unsigned MathIntersectRayCircle2d(const MathCircle& circle, const MathVec2& p, const MathVec2& d, float* t0,
                                  float* t1) {
    float A = d.x * d.x + d.y * d.y;
    if (A == 0.0f)
        return 0;
    MathVec2 w = {p.x - circle.x, p.y - circle.y};
    // B already holds the negated linear coefficient, hence B - root and B + root below. With a
    // unit circle at the origin, p = (-3,0) and d = (2,0), A is 4, B is 12 and C is 8, so t0 is 1
    // and t1 is 2. Negative results, behind p, are returned too.
    float B = -2.0f * (d.x * w.x + d.y * w.y);
    float C = w.x * w.x + w.y * w.y - circle.r * circle.r;
    float disc = B * B - 4.0f * A * C;
    if (disc < 0.0f)
        return 0;
    float root = std::sqrt(disc);
    *t0 = (B - root) / (2.0f * A);
    *t1 = (B + root) / (2.0f * A);
    return 1;
}

unsigned MathSegmentTouchesCircle2d(const MathCircle& circle, const MathVec2& p, const MathVec2& d, float* t0,
                                    float* t1) {
    if (!MathIntersectRayCircle2d(circle, p, d, t0, t1))
        return 0;
    bool firstOn = *t0 >= 0.0f && *t0 <= 1.0f;
    bool secondOn = *t1 >= 0.0f && *t1 <= 1.0f;
    // A segment wholly inside crosses the circle at neither end, as with t0 = -1 and t1 = 3, but
    // still counts as touching.
    bool inside = *t0 < 0.0f && *t1 > 1.0f;
    return (firstOn || secondOn || inside) ? 1 : 0;
}

void MathPlaneFromPoints(MathPlane* out, const MathVec3& a, const MathVec3& b, const MathVec3& c) {
    MathVec3 u = {c.x - b.x, c.y - b.y, c.z - b.z};
    MathVec3 v = {a.x - b.x, a.y - b.y, a.z - b.z};
    // The order of the points decides which way the normal faces: a = (1,0,0), b = (0,0,0), c =
    // (0,1,0) gives (0,0,-1), and swapping a and c flips it.
    MathVec3 n = {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    MathNormalize3(&n);
    *out = {n.x, n.y, n.z, -(n.x * a.x + n.y * a.y + n.z * a.z)};
}

void ColorRgbToHsl(float r, float g, float b, float* h, float* s, float* l) {
    float max = r > g ? (r > b ? r : b) : (g > b ? g : b);
    float min = r < g ? (r < b ? r : b) : (g < b ? g : b);
    *l = (max + min) / 2.0f;
    // Grey has no hue, and leaving here also avoids dividing by a delta of zero.
    if (max == min) {
        *h = *s = 0.0f;
        return;
    }
    float delta = max - min;
    *s = *l < 0.5f ? delta / (max + min) : delta / (2.0f - max - min);
    // Each term is the channel's distance from the maximum in sixths of a turn, plus one half that
    // cancels in the differences below. For pure green dR and dB are equal, so the hue is
    // 0.333333.
    float dR = (delta / 2.0f + (max - r) / 6.0f) / delta;
    float dG = (delta / 2.0f + (max - g) / 6.0f) / delta;
    float dB = (delta / 2.0f + (max - b) / 6.0f) / delta;
    float hue;
    if (r == max)
        hue = dB - dG;
    else if (g == max)
        hue = dR + 0.333333f - dB;
    else
        hue = dG + 0.666666f - dR;
    // Red with some blue comes out negative: (1, 0, 0.5) gives about -0.083, which becomes 0.917.
    if (hue < 0.0f)
        hue += 1.0f;
    else if (hue > 1.0f)
        hue -= 1.0f;
    *h = hue;
}

void ColorHslToRgb(float h, float s, float l, float* r, float* g, float* b) {
    if (s == 0.0f) {
        *r = *g = *b = l;
        return;
    }
    // q is the highest and p the lowest value a channel can take; their mean is l. With s = 1 and
    // l = 0.5 they are 1 and 0.
    float q = l < 0.5f ? l * (1.0f + s) : l + s - l * s;
    float p = 2.0f * l - q;
    *r = ColorHue(p, q, h + 0.333333f);
    *g = ColorHue(p, q, h);
    *b = ColorHue(p, q, h - 0.333333f);
}

void ColorAverageRgb(const uint8_t triples[][3], unsigned count, uint8_t out[3]) {
    ASSERT(count);
    for (int channel = 0; channel < 3; ++channel) {
        uint64_t sum = 0;
        // Averaging the distance from 255 makes the truncating division round the channel up: 0
        // and 1 give 509 / 2 = 254, hence 1. The 64-bit sum leaves room for any count.
        for (unsigned i = 0; i < count; ++i)
            sum += 255u - triples[i][channel];
        out[channel] = uint8_t(255u - sum / count);
    }
}

unsigned RunStepChain(unsigned bytes, const uint8_t data[], unsigned first, unsigned end,
                      const MathStepFunc table[], void* context, TArray<uint8_t>* output) {
    ASSERT(output);
    // Steps write to output and scratch in turn, so no step writes the array it reads. The target
    // is not emptied first and may still hold an earlier step's bytes.
    TArray<uint8_t> scratch;
    TArray<uint8_t>* buffers[2] = {output, &scratch};
    // The first step writes the array the caller does not read from; the
    // input data may be the caller's own array.
    unsigned next = (data == output->Ptr()) ? 1 : 0;
    TArray<uint8_t>* last = nullptr;
    unsigned run = 0;
    for (unsigned step = first; step < end && table[step]; ++step) {
        TArray<uint8_t>* out = buffers[next];
        // A failed step ends the chain without touching last, data or bytes, so whatever it wrote
        // is dropped and the previous result stands.
        if (!table[step](bytes, data, context, out))
            break;
        ++run;
        last = out;
        bytes = out->Count();
        data = out->Ptr();
        next ^= 1;
    }
    if (!last) {
        // Nothing ran: the chain's result is its input.
        if (data != output->Ptr()) {
            // A failed first step may have left bytes here, and Add appends, so the array is
            // emptied before the input is copied.
            output->SetCount(0);
            output->Add(data, bytes);
        }
    } else if (last != output) {
        *output = std::move(scratch);
    }
    // Counts successful steps only, so first + run is the step where the chain stopped.
    return run;
}
