// The see-through fade of a large prop standing between the camera and what
// it looks at: while it occludes it waits 1.5 s, then fades to 0.2 within
// 0.4 s; once clear it waits 0.5 s and returns to full opacity within
// 0.2 s, after which the next occlusion waits 1.5 s again. The map's placed
// props and the zones' props share it.
#pragma once

#include <algorithm>

constexpr float MAP_SEE_THROUGH_MIN = 0.2f;
constexpr float MAP_SEE_THROUGH_DELAY = 1.5f;
constexpr float MAP_SEE_THROUGH_CLEAR_DELAY = 0.5f;
constexpr float MAP_SEE_THROUGH_OUT_RATE = 2.0f;
constexpr float MAP_SEE_THROUGH_IN_RATE = 4.0f;
// Props this tall or lower never turn see-through.
constexpr float MAP_SEE_THROUGH_MIN_HEIGHT = 36.0f;

// One step of dt seconds; true when the opacity changed.
inline bool MapSeeThroughStep(float* opacity, float* timer, float dt, bool occluding) {
    const float before = *opacity;
    if (occluding) {
        if (*timer == 0)
            *opacity = std::max(*opacity - MAP_SEE_THROUGH_OUT_RATE * dt, MAP_SEE_THROUGH_MIN);
        else
            *timer = std::max(*timer - dt, 0.0f);
    } else if (*timer < MAP_SEE_THROUGH_CLEAR_DELAY) {
        *timer = std::min(*timer + dt, MAP_SEE_THROUGH_CLEAR_DELAY);
    } else {
        *opacity += MAP_SEE_THROUGH_IN_RATE * dt;
        if (*opacity >= 1.0f) {
            *opacity = 1.0f;
            *timer = MAP_SEE_THROUGH_DELAY;
        }
    }
    return *opacity != before;
}
