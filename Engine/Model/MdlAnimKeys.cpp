// Key search and interpolation (see MdlAnimKeys.h).
#include "Engine/Model/MdlAnimKeys.h"

#include <cmath>

uint32_t MdlKeyIndex(const int32_t* times, uint32_t n, int32_t t) {
    if (n < 2)
        return 0;
    // MdlKeyFraction reports the last key as interval n - 2 with fraction 1, so that case is taken
    // first: times 0, 10, 20 at t = 20 give 2, not 1.
    if (t >= times[n - 1])
        return n - 1;
    return MdlKeyFraction(times, n, t).lo;
}

uint32_t MdlTrackColor(const MdlAnimData& anim, const MdlTrack& track, int32_t t, float alphaFactor) {
    const MdlKeyPos k = MdlKeyFraction(&anim.times[track.timeAt], track.count, t);
    // Reading lo + 1 stays inside the track because lo is at most count - 2, given two or more
    // keys.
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
    // Subtracting as unsigned avoids signed overflow; a span past INT32_MAX comes out negative,
    // which MdlTimeMod turns into time 0.
    return int32_t(uint32_t(anim.times[track.timeAt + track.count - 1]) - uint32_t(anim.times[track.timeAt]));
}

int32_t MdlTimeMod(int32_t t, int32_t length) {
    if (length <= 0)
        return 0;
    const int32_t r = t % length;
    // The remainder takes the sign of t: -3 with length 10 leaves -3, which becomes 7.
    return r < 0 ? r + length : r;
}
