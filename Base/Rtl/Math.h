// Math helpers and small types shared by the renderer, images, map, agents
// and the user interface: rounding, bit positions, fast approximations, 2-D
// and 3-D geometry, rectangles and colour conversion.
#pragma once

#include "Base/Rtl/Assert.h"

#include <cstdint>

template <class T>
class TArray;

struct MathVec2 {
    float x, y;
};
struct MathVec3 {
    float x, y, z;
};
// Points p with n . p + d = 0.
struct MathPlane {
    float nx, ny, nz, d;
};
struct MathCircle {
    float x, y, r;
};

// Low corner (x0, y0), high corner (x1, y1).
template <class T>
struct TMathRect {
    T x0, y0, x1, y1;
};
using MathRect = TMathRect<float>;
using MathRectI = TMathRect<int32_t>;

template <class T>
inline bool MathRectIsValid(const TMathRect<T>& rect) {
    return rect.x1 >= rect.x0 && rect.y1 >= rect.y0;
}
// A valid rectangle may be empty.
template <class T>
inline bool MathRectIsEmpty(const TMathRect<T>& rect) {
    return rect.x0 >= rect.x1 || rect.y0 >= rect.y1;
}

// Colours are 32-bit ARGB: alpha in the top byte, then red, green, blue.
using MathArgb = uint32_t;

inline bool MathIsPow2(uint32_t x) {
    return !(x & (x - 1));
}
// v rounded up to a multiple of m, a power of two.
inline uint32_t MathNextMultiplePow2(uint32_t v, uint32_t m) {
    return (v + m - 1) & ~(m - 1);
}
inline uint32_t MathLowBitValue(uint32_t x) {
    return x & (0u - x);
}
inline unsigned MathBitCount(uint32_t x) {
    return unsigned(__builtin_popcount(x));
}
// The low count bits set (count 32: all bits).
inline unsigned MathBitMaskCreate(unsigned count) {
    ASSERTMSG(count <= 8 * sizeof(unsigned), "count <= 8 * sizeof(unsigned)");
    return count >= 32 ? ~0u : (1u << count) - 1;
}
// Index of the highest or lowest set bit; x must not be 0.
inline unsigned MathHighBitPos(uint32_t x) {
    return 31u - unsigned(__builtin_clz(x));
}
inline unsigned MathLowBitPos(uint32_t x) {
    return unsigned(__builtin_ctz(x));
}

float MathFloor(float value);
float MathCeil(float value);
float MathRound(float value);  // halves away from zero
int MathFloorToInt(float value);
int MathCeilToInt(float value);
int MathRoundToInt(float value);
unsigned MathFloorToUnsigned(float value);  // value >= 0
unsigned MathCeilToUnsigned(float value);   // value > -1
unsigned MathRoundToUnsigned(float value);  // value >= -0.5

// Table-driven approximations within about half a percent, in place, for
// positive finite values.
void MathFastRecip(float* value);
void MathFastRsqrt(float* value);
void MathFastSqrt(float* value);
// The approximation tables, exposed for tests.
const uint32_t* MathRecipTable();
const uint32_t* MathRsqrtTable();
const uint32_t* MathSqrtTable();

// Divided by their length; the zero vector stays zero.
void MathNormalize2(MathVec2* v);
void MathNormalize3(MathVec3* v);
void MathNormalizeCopy2(MathVec2* dst, const MathVec2& src);
void MathNormalizeCopy3(MathVec3* dst, const MathVec3& src);

void MathClosestPointOnSegment3(MathVec3* out, const MathVec3& p, const MathVec3& a, const MathVec3& b);
// Squared distance from p to the segment a-b; t (optional) gets the clamped
// parameter of the closest point.
float MathDistSqPointSegment2(const MathVec2& p, const MathVec2& a, const MathVec2& b, float* t = nullptr);
// 0 when the lines p1 + t d1 and p2 + u d2 are parallel (t and u untouched).
unsigned MathIntersectLines2d(const MathVec2& p1, const MathVec2& d1, const MathVec2& p2, const MathVec2& d2,
                              float* t, float* u);
// 1 when a + t da and b + u db meet with t and u in [0, 1].
unsigned MathSegmentsIntersect2d(const MathVec2& a, const MathVec2& da, const MathVec2& b,
                                 const MathVec2& db);
// 0 when d is zero or the line misses; else the parameters of p + t d on the circle.
unsigned MathIntersectRayCircle2d(const MathCircle& circle, const MathVec2& p, const MathVec2& d, float* t0,
                                  float* t1);
// As above, and 1 only when the segment t in [0, 1] touches or lies inside.
unsigned MathSegmentTouchesCircle2d(const MathCircle& circle, const MathVec2& p, const MathVec2& d, float* t0,
                                    float* t1);
void MathPlaneFromPoints(MathPlane* out, const MathVec3& a, const MathVec3& b, const MathVec3& c);

// Channels in [0, 1].
void ColorRgbToHsl(float r, float g, float b, float* h, float* s, float* l);
void ColorHslToRgb(float h, float s, float l, float* r, float* g, float* b);
// Per channel 255 - (sum of (255 - c)) / count: the average rounded up.
void ColorAverageRgb(const uint8_t triples[][3], unsigned count, uint8_t out[3]);

// One step of a chain: reads bytes of input, writes the output array (its
// count set), returns non-zero on success.
using MathStepFunc = unsigned (*)(unsigned bytes, const uint8_t data[], void* context,
                                  TArray<uint8_t>* output);
// Runs table[first .. end - 1], each step's output the next one's input; stops
// at an empty entry or a failing step. The last output is left in output.
// Returns the number of steps run.
unsigned RunStepChain(unsigned bytes, const uint8_t data[], unsigned first, unsigned end,
                      const MathStepFunc table[], void* context, TArray<uint8_t>* output);
