// The keyframe tracks of the effect floater: opacity, offset and scale of
// one image over time. Keys arrive with each key's time as its duration
// after the previous key and are kept with absolute times; a value between
// two keys follows the later key's interpolation code. The floater frame
// (GmEffectFloater) and its tests use them.
#pragma once

#include <cstdint>
#include <vector>

enum : uint32_t {
    GM_FLOATER_HOLD = 0,         // the earlier key's value until the later key's time
    GM_FLOATER_LINEAR = 1,
    GM_FLOATER_EASE_IN = 2,      // earlier + t^3 x (later - earlier)
    GM_FLOATER_EASE_OUT = 3,     // earlier + t^(1/3) x (later - earlier)
};

struct GmFloaterScalarKey {
    float time;
    uint32_t interpolation;
    float value;
};
struct GmFloaterPointKey {
    float time;
    uint32_t interpolation;
    float x, y;
};
struct GmFloaterPoint {
    float x, y;
};

// A track with absolute key times; key 0 stands at time 0 and holds.
template <typename Key>
struct GmFloaterTrack {
    std::vector<Key> keys;
    float Length() const { return keys.empty() ? 0.0f : keys.back().time; }
};
using GmFloaterScalarTrack = GmFloaterTrack<GmFloaterScalarKey>;
using GmFloaterPointTrack = GmFloaterTrack<GmFloaterPointKey>;

// Copies keys given as durations into a track of absolute times.
GmFloaterScalarTrack GmFloaterTrackFromDurations(const GmFloaterScalarKey* keys, uint32_t count);
GmFloaterPointTrack GmFloaterTrackFromDurations(const GmFloaterPointKey* keys, uint32_t count);

// The value at a time; an empty track gives the fallback. An unknown
// interpolation code holds like code 0.
float GmFloaterTrackValue(const GmFloaterScalarTrack& track, float time, float fallback);
GmFloaterPoint GmFloaterTrackValue(const GmFloaterPointTrack& track, float time, GmFloaterPoint fallback);

// The three tracks played together: the animation lasts as long as the
// longest track, and a tick past the end stops exactly at the end.
struct GmFloaterAnim {
    GmFloaterScalarTrack opacity;
    GmFloaterPointTrack offset;
    GmFloaterScalarTrack scale;
    float elapsed = 0;
    float duration = 0;
    float opacityValue = 1;
    GmFloaterPoint offsetValue = {0, 0};
    float scaleValue = 1;
};
// Sets the duration and the values at time 0.
void GmFloaterAnimStart(GmFloaterAnim* anim);
// Advances by the tick; true once the animation has reached its end.
bool GmFloaterAnimTick(GmFloaterAnim* anim, float seconds);
