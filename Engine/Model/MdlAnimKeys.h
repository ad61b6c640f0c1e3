// Key search and interpolation of animation tracks: the key interval of a
// time, linear values, colours by byte, quaternions by a normalised lerp
// that takes the short way, and the matrix rows of a rotation with a
// translation. Posing and the effects' tracks use them; the calls a pose
// makes for every bone are inline.
#pragma once

#include "Engine/Model/MdlAnimData.h"

#include <cmath>
#include <cstdint>

struct MdlKeyPos {
    uint32_t lo;
    float f;
};

// n >= 2 increasing times: before the first key (0, 0); at or after the
// last (n - 2, 1); else the interval holding t and the fraction into it.
inline MdlKeyPos MdlKeyFraction(const int32_t* times, uint32_t n, int32_t t) {
    if (n < 2 || t <= times[0])
        return {0, 0.0f};
    if (t >= times[n - 1])
        return {n - 2, 1.0f};
    uint32_t lo = 0, hi = n - 1;  // times[lo] <= t < times[hi]
    while (hi - lo > 1) {
        const uint32_t mid = (lo + hi) / 2;
        if (times[mid] <= t)
            lo = mid;
        else
            hi = mid;
    }
    const int64_t span = int64_t(times[lo + 1]) - times[lo];
    return {lo, float(double(int64_t(t) - times[lo]) / double(span))};
}
// n >= 2: n - 1 at or after the last key, else the interval's first key
// (0 before the first key).
uint32_t MdlKeyIndex(const int32_t* times, uint32_t n, int32_t t);

// (1 - t) a + t s b with s = -1 when a.b < 0, normalised: exactly outside a
// squared length of [0.9, 1.1], else by one Newton step. It is computed as
// a + t (s b - a), so equal keys (a held rotation) give the same quaternion
// to the bit at every t, and a still model poses the same every frame.
inline void MdlNlerp(float out[4], const float a[4], const float b[4], float t) {
    const float dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
    const float s = dot < 0 ? -1.0f : 1.0f;
    float q[4];
    for (int i = 0; i < 4; ++i)
        q[i] = a[i] + t * (s * b[i] - a[i]);
    const float m = q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3];
    float y;
    if (m > 1.1f || m < 0.9f) {
        y = 1.0f / std::sqrt(m);
    } else {
        const float c = 3 - m;
        y = c * (12 - m * c * c) * (1.0f / 16);
    }
    for (int i = 0; i < 4; ++i)
        out[i] = q[i] * y;
}

// The rows of the rotation q (x, y, z, w) with translation p.
inline void MdlQuaternionRows(float r[3][4], const float q[4], const float p[3]) {
    const float x = q[0], y = q[1], z = q[2], w = q[3];
    r[0][0] = 1 - 2 * (y * y + z * z);
    r[0][1] = 2 * (x * y + z * w);
    r[0][2] = 2 * (x * z - y * w);
    r[0][3] = p[0];
    r[1][0] = 2 * (x * y - z * w);
    r[1][1] = 1 - 2 * (x * x + z * z);
    r[1][2] = 2 * (y * z + x * w);
    r[1][3] = p[1];
    r[2][0] = 2 * (x * z + y * w);
    r[2][1] = 2 * (y * z - x * w);
    r[2][2] = 1 - 2 * (x * x + y * y);
    r[2][3] = p[2];
}

// Track values at time t (the track has at least 2 keys).
inline void MdlTrackVec(const MdlAnimData& anim, const MdlTrack& track, uint32_t width, int32_t t, float* out) {
    const MdlKeyPos k = MdlKeyFraction(&anim.times[track.timeAt], track.count, t);
    const float* v = &anim.values[track.valueAt + width * k.lo];
    for (uint32_t i = 0; i < width; ++i)
        out[i] = v[i] + k.f * (v[width + i] - v[i]);
}
[[gnu::always_inline]] inline void MdlTrackQuat(const MdlAnimData& anim, const MdlTrack& track, int32_t t, float out[4]) {
    const MdlKeyPos k = MdlKeyFraction(&anim.times[track.timeAt], track.count, t);
    const float* v = &anim.values[track.valueAt + 4 * k.lo];
    MdlNlerp(out, v, v + 4, k.f);
}
// A colour (ARGB) track: each byte linear and truncated, then the alpha byte
// times alphaFactor.
uint32_t MdlTrackColor(const MdlAnimData& anim, const MdlTrack& track, int32_t t, float alphaFactor);
// An alpha track of set D: the byte at t, linear and truncated.
uint32_t MdlTrackByte(const MdlAnimData& anim, const MdlTrack& track, int32_t t);
// The length of a track (last key time - first key time).
int32_t MdlTrackLength(const MdlAnimData& anim, const MdlTrack& track);
// t mod length, never negative; 0 when length is 0.
int32_t MdlTimeMod(int32_t t, int32_t length);
