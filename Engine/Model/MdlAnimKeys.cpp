// Key search and interpolation (see MdlAnimKeys.h).
#include "Engine/Model/MdlAnimKeys.h"

#include <cmath>

MdlKeyPos MdlKeyFraction(const int32_t* times, uint32_t n, int32_t t) {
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

uint32_t MdlKeyIndex(const int32_t* times, uint32_t n, int32_t t) {
    if (n < 2)
        return 0;
    if (t >= times[n - 1])
        return n - 1;
    return MdlKeyFraction(times, n, t).lo;
}

void MdlNlerp(float out[4], const float a[4], const float b[4], float t) {
    const float dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
    const float s = dot < 0 ? -t : t;
    const float u = 1 - t;
    float q[4];
    for (int i = 0; i < 4; ++i)
        q[i] = u * a[i] + s * b[i];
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

void MdlQuaternionRows(float r[3][4], const float q[4], const float p[3]) {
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

void MdlTrackVec(const MdlAnimData& anim, const MdlTrack& track, uint32_t width, int32_t t, float* out) {
    const MdlKeyPos k = MdlKeyFraction(&anim.times[track.timeAt], track.count, t);
    const float* v = &anim.values[track.valueAt + width * k.lo];
    for (uint32_t i = 0; i < width; ++i)
        out[i] = v[i] + k.f * (v[width + i] - v[i]);
}

void MdlTrackQuat(const MdlAnimData& anim, const MdlTrack& track, int32_t t, float out[4]) {
    const MdlKeyPos k = MdlKeyFraction(&anim.times[track.timeAt], track.count, t);
    const float* v = &anim.values[track.valueAt + 4 * k.lo];
    MdlNlerp(out, v, v + 4, k.f);
}

uint32_t MdlTrackColor(const MdlAnimData& anim, const MdlTrack& track, int32_t t, float alphaFactor) {
    const MdlKeyPos k = MdlKeyFraction(&anim.times[track.timeAt], track.count, t);
    const uint32_t a = anim.colors[track.valueAt + k.lo], b = anim.colors[track.valueAt + k.lo + 1];
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float ca = float((a >> shift) & 0xff), cb = float((b >> shift) & 0xff);
        float c = std::trunc(ca + k.f * (cb - ca));
        if (shift == 24)
            c = std::trunc(c * alphaFactor);
        c = c < 0 ? 0 : c > 255 ? 255 : c;
        out |= uint32_t(c) << shift;
    }
    return out;
}

uint32_t MdlTrackByte(const MdlAnimData& anim, const MdlTrack& track, int32_t t) {
    const MdlKeyPos k = MdlKeyFraction(&anim.times[track.timeAt], track.count, t);
    const float a = float(anim.colors[track.valueAt + k.lo]), b = float(anim.colors[track.valueAt + k.lo + 1]);
    return uint32_t(std::trunc(a + k.f * (b - a)));
}

int32_t MdlTrackLength(const MdlAnimData& anim, const MdlTrack& track) {
    if (track.count < 2)
        return 0;
    return int32_t(uint32_t(anim.times[track.timeAt + track.count - 1]) - uint32_t(anim.times[track.timeAt]));
}

int32_t MdlTimeMod(int32_t t, int32_t length) {
    if (length <= 0)
        return 0;
    const int32_t r = t % length;
    return r < 0 ? r + length : r;
}
