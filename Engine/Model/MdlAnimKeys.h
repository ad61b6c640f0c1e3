// Key search and interpolation of animation tracks: the key interval of a
// time, linear values, colours by byte, quaternions by a normalised lerp
// that takes the short way, and the matrix rows of a rotation with a
// translation. Posing and the effects' tracks use them.
#pragma once

#include "Engine/Model/MdlAnimData.h"

#include <cstdint>

struct MdlKeyPos {
    uint32_t lo;
    float f;
};

// n >= 2 increasing times: before the first key (0, 0); at or after the
// last (n - 2, 1); else the interval holding t and the fraction into it.
MdlKeyPos MdlKeyFraction(const int32_t* times, uint32_t n, int32_t t);
// n >= 2: n - 1 at or after the last key, else the interval's first key
// (0 before the first key).
uint32_t MdlKeyIndex(const int32_t* times, uint32_t n, int32_t t);

// (1 - t) a + t s b with s = -1 when a.b < 0, normalised: exactly outside a
// squared length of [0.9, 1.1], else by one Newton step.
void MdlNlerp(float out[4], const float a[4], const float b[4], float t);

// The rows of the rotation q (x, y, z, w) with translation p.
void MdlQuaternionRows(float rows[3][4], const float q[4], const float p[3]);

// Track values at time t (the track has at least 2 keys).
void MdlTrackVec(const MdlAnimData& anim, const MdlTrack& track, uint32_t width, int32_t t, float* out);
void MdlTrackQuat(const MdlAnimData& anim, const MdlTrack& track, int32_t t, float out[4]);
// A colour (ARGB) track: each byte linear and truncated, then the alpha byte
// times alphaFactor.
uint32_t MdlTrackColor(const MdlAnimData& anim, const MdlTrack& track, int32_t t, float alphaFactor);
// An alpha track of set D: the byte at t, linear and truncated.
uint32_t MdlTrackByte(const MdlAnimData& anim, const MdlTrack& track, int32_t t);
// The length of a track (last key time - first key time).
int32_t MdlTrackLength(const MdlAnimData& anim, const MdlTrack& track);
// t mod length, never negative; 0 when length is 0.
int32_t MdlTimeMod(int32_t t, int32_t length);
