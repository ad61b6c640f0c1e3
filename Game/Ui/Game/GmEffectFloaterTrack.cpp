// The effect floater's keyframe tracks (see GmEffectFloaterTrack.h).
#include "Game/Ui/Game/GmEffectFloaterTrack.h"

#include <algorithm>
#include <cmath>

namespace {

// Converts keys timed by durations into tracks of absolute times, then plays three tracks
// together. A value is found by a binary search for the pair of keys around the time, blended by
// the later key's code. The start call must precede the first tick, because it sets the duration
// that ticks are measured against. Both leave the current values in the animation struct for the
// caller to read.
template <typename Key>
GmFloaterTrack<Key> FromDurations(const Key* keys, uint32_t count) {
    GmFloaterTrack<Key> track;
    // A null array gives an empty track whatever the count, and evaluation then uses the fallback.
    if (!keys)
        return track;
    track.keys.assign(keys, keys + count);
    // Running sum of the durations after key 0: times 5, 0.5, 0.25, 1 become 0, 0.5, 0.75, 1.75.
    float time = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (i == 0) {
            track.keys[0].time = 0;
            track.keys[0].interpolation = GM_FLOATER_HOLD;
            continue;
        }
        time += keys[i].time;
        track.keys[i].time = time;
    }
    return track;
}

// The fraction t lies in 0..1. From 0 to 10 at t = 0.5, linear gives 5, ease in 1.25 and ease out
// about 7.94.
float Blend(uint32_t interpolation, float t, float from, float to) {
    switch (interpolation) {
    case GM_FLOATER_LINEAR:
        return from + t * (to - from);
    case GM_FLOATER_EASE_IN:
        return from + t * t * t * (to - from);
    case GM_FLOATER_EASE_OUT:
        return from + std::pow(t, 0.33333334f) * (to - from);
    default:
        return from;
    }
}

// The last key whose time is at most the given time (key 0 before it), and
// the fraction of the way to the next key; false at or past the last key.
template <typename Key>
bool Segment(const std::vector<Key>& keys, float time, size_t* index, float* t) {
    // Finds the first key strictly later than the time, so of several keys at the same time the
    // last one applies. The search relies on ascending times, hence on durations that are not
    // negative.
    const auto after =
        std::upper_bound(keys.begin(), keys.end(), time, [](float x, const Key& key) { return x < key.time; });
    const size_t i = after == keys.begin() ? 0 : size_t(after - keys.begin()) - 1;
    *index = i;
    // The fraction is left unset here, so callers must not read it after false.
    if (i + 1 >= keys.size())
        return false;
    // The clamp serves times before key 0: time -1 with keys at 0 and 1 gives -1, raised to 0.
    const float span = keys[i + 1].time - keys[i].time;
    *t = span > 0 ? std::clamp((time - keys[i].time) / span, 0.0f, 1.0f) : 1.0f;
    return true;
}

}  // namespace

GmFloaterScalarTrack GmFloaterTrackFromDurations(const GmFloaterScalarKey* keys, uint32_t count) {
    return FromDurations(keys, count);
}
GmFloaterPointTrack GmFloaterTrackFromDurations(const GmFloaterPointKey* keys, uint32_t count) {
    return FromDurations(keys, count);
}

float GmFloaterTrackValue(const GmFloaterScalarTrack& track, float time, float fallback) {
    if (track.keys.empty())
        return fallback;
    size_t i;
    float t;
    // At or past the last key its value holds, with no blending.
    if (!Segment(track.keys, time, &i, &t))
        return track.keys[i].value;
    const GmFloaterScalarKey& a = track.keys[i];
    const GmFloaterScalarKey& b = track.keys[i + 1];
    return Blend(b.interpolation, t, a.value, b.value);
}

GmFloaterPoint GmFloaterTrackValue(const GmFloaterPointTrack& track, float time, GmFloaterPoint fallback) {
    if (track.keys.empty())
        return fallback;
    size_t i;
    float t;
    if (!Segment(track.keys, time, &i, &t))
        return {track.keys[i].x, track.keys[i].y};
    const GmFloaterPointKey& a = track.keys[i];
    const GmFloaterPointKey& b = track.keys[i + 1];
    return {Blend(b.interpolation, t, a.x, b.x), Blend(b.interpolation, t, a.y, b.y)};
}

namespace {

// The fallbacks make a missing track neutral: opaque, no offset, original scale.
void Evaluate(GmFloaterAnim* anim) {
    anim->opacityValue = GmFloaterTrackValue(anim->opacity, anim->elapsed, 1.0f);
    anim->offsetValue = GmFloaterTrackValue(anim->offset, anim->elapsed, {0, 0});
    anim->scaleValue = GmFloaterTrackValue(anim->scale, anim->elapsed, 1.0f);
}

}  // namespace

void GmFloaterAnimStart(GmFloaterAnim* anim) {
    anim->elapsed = 0;
    // Empty and single-key tracks have length 0; with nothing longer the duration is 0 and the
    // first tick ends the animation.
    anim->duration = std::max({0.0f, anim->opacity.Length(), anim->offset.Length(), anim->scale.Length()});
    Evaluate(anim);
}

bool GmFloaterAnimTick(GmFloaterAnim* anim, float seconds) {
    anim->elapsed += seconds;
    const bool ended = anim->elapsed >= anim->duration;
    // Stepping back before evaluating makes the final values those at the exact end: with duration
    // 1, 0.75 + 0.6 = 1.35 returns to 1.
    if (ended)
        anim->elapsed = anim->duration;
    Evaluate(anim);
    return ended;
}
