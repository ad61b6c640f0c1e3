// The gamepad cursor's arithmetic: stick shaping, flicks, move scoring.
#include "Engine/Frame/FrameGamepadCursor.h"

#include "Base/Rtl/Assert.h"

#include <algorithm>
#include <cmath>

namespace {

// Below this squared length the stick counts as centred.
constexpr float kRestSquared = 0.0001f;
// The smoothing rate of the flick detector's stick length, per second.
constexpr float kFlickSmoothing = 55.0f;
// A smoothed length at or above this has left rest.
constexpr float kFlickMoving = 0.01f;
// How far (as a share of the reference's width across the move) a candidate
// may reach back behind the reference and still count as ahead.
constexpr float kBehindTolerance = 0.085f;

// The range across the direction of a move, and its length.
void CrossRange(uint32_t dir, const MathRect& rect, float* lo, float* hi) {
    const bool sideways = dir == FRAME_GAMEPAD_DIR_LEFT || dir == FRAME_GAMEPAD_DIR_RIGHT;
    *lo = sideways ? rect.y0 : rect.x0;
    *hi = sideways ? rect.y1 : rect.x1;
}

float Ahead(uint32_t dir, const MathRect& reference, const MathRect& c) {
    switch (dir) {
        case FRAME_GAMEPAD_DIR_LEFT:
            return reference.x0 - c.x1;
        case FRAME_GAMEPAD_DIR_RIGHT:
            return c.x0 - reference.x1;
        case FRAME_GAMEPAD_DIR_DOWN:
            return c.y0 - reference.y1;
        default:
            return reference.y0 - c.y1;
    }
}

bool Inside(const MathRect& inner, const MathRect& outer) {
    return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}

bool StrictlyInside(const MathRect& inner, const MathRect& outer) {
    return inner.x0 > outer.x0 && inner.y0 > outer.y0 && inner.x1 < outer.x1 && inner.y1 < outer.y1;
}

}  // namespace

float FrameGamepadApplyDeadZone(float value, float deadZone) {
    const float magnitude = std::fabs(value);
    if (magnitude <= deadZone || deadZone >= 1.0f)
        return 0.0f;
    const float scaled = (std::min(magnitude, 1.0f) - deadZone) / (1.0f - deadZone);
    return value < 0 ? -scaled : scaled;
}

MathVec2 FrameGamepadStickMotion(MathVec2 stick, MathVec2 deadZone, uint32_t ms, FrameGamepadSpeed* speed) {
    const float dx = FrameGamepadApplyDeadZone(stick.x, deadZone.x);
    const float dy = FrameGamepadApplyDeadZone(stick.y, deadZone.y);
    const float squared = dx * dx + dy * dy;
    const float magnitude = squared > kRestSquared ? std::sqrt(squared) : 0.0f;
    const float target = magnitude * squared * speed->speed;
    if (target <= 0) {
        speed->current = 0;
        return {0, 0};
    }
    if (speed->acceleration > 0 && target > speed->current)
        speed->current = std::min(target, speed->current + speed->acceleration * float(ms) / 1000.0f);
    else
        speed->current = target;
    const float step = speed->current * float(ms) / magnitude;
    // A step that overflowed to infinity must leave an axis at rest at 0
    // (0 times infinity is NaN).
    return {dx != 0 ? dx * step : 0.0f, dy != 0 ? dy * step : 0.0f};
}

uint32_t FrameGamepadDirOf(MathVec2 vector) {
    if (std::fabs(vector.y) <= std::fabs(vector.x))
        return vector.x >= 0 ? FRAME_GAMEPAD_DIR_RIGHT : FRAME_GAMEPAD_DIR_LEFT;
    return vector.y < 0 ? FRAME_GAMEPAD_DIR_UP : FRAME_GAMEPAD_DIR_DOWN;
}

int32_t FrameGamepadFlickStep(FrameGamepadFlick* flick, const FrameGamepadFlickParams& params, float seconds,
                              MathVec2 stick, FrameId target) {
    const float length = std::sqrt(stick.x * stick.x + stick.y * stick.y);
    flick->smoothed += (length - flick->smoothed) * std::min(seconds * kFlickSmoothing, 1.0f);
    const bool strong = flick->smoothed >= params.threshold;
    const bool moving = flick->smoothed >= kFlickMoving;
    // Coming to rest over another frame than where the stick left rest asks
    // the cursor to settle there.
    auto cameToRest = [&] {
        flick->state = FrameGamepadFlick::IDLE;
        if (target && target != flick->start)
            flick->clickPending = true;
    };
    switch (flick->state) {
        case FrameGamepadFlick::IDLE:
            if (moving) {
                flick->seconds = 0;
                flick->start = target;
                flick->state = FrameGamepadFlick::DEFLECTING;
            }
            return FRAME_GAMEPAD_NO_FLICK;
        case FrameGamepadFlick::DEFLECTING:
            if (moving) {
                flick->seconds += seconds;
                if (strong) {
                    flick->vector = stick;
                    flick->state = FrameGamepadFlick::FLICKED;
                }
            } else {
                cameToRest();
                flick->start = 0;
            }
            return FRAME_GAMEPAD_NO_FLICK;
        case FrameGamepadFlick::FLICKED:
            if (moving) {
                flick->seconds += seconds;
                if (strong)
                    flick->vector = stick;
                return FRAME_GAMEPAD_NO_FLICK;
            }
            cameToRest();
            if (flick->seconds > params.seconds)
                return FRAME_GAMEPAD_NO_FLICK;  // a slow push and release, not a flick
            {
                const FrameId start = flick->start;
                flick->start = 0;
                if (start && start != target)
                    return FRAME_GAMEPAD_NO_FLICK;  // the stick moved the cursor off its frame
            }
            return int32_t(FrameGamepadDirOf(flick->vector));
    }
    return FRAME_GAMEPAD_NO_FLICK;
}

bool FrameGamepadScoreCandidate(uint32_t dir, const MathRect& reference, const MathRect& cursor,
                                const FrameGamepadCandidate& candidate, FrameGamepadScore* score) {
    ASSERTMSG(dir < FLICK_DIR_COUNT, "flickDir < FLICK_DIR_COUNT");
    const MathRect& c = candidate.rect;
    // A frame around the reference is where the cursor already is: only one
    // that steers moves itself is worth landing on. A frame inside the
    // reference is measured from the cursor instead.
    if (Inside(reference, c) && !candidate.takesDirections)
        return false;
    const MathRect& ref = StrictlyInside(c, reference) ? cursor : reference;
    float lo, hi, clo, chi;
    CrossRange(dir, ref, &lo, &hi);
    CrossRange(dir, c, &clo, &chi);
    const float extent = hi - lo;
    if (!(extent > 0))
        return false;  // a reference without width across the move lines up with nothing
    const float ahead = Ahead(dir, ref, c) - candidate.bias;
    if (ahead < 0 && -ahead / extent > kBehindTolerance)
        return false;
    const float overlap = std::min(extent, candidate.bias + std::min(chi - lo, hi - clo));
    if (!(overlap / extent > 0))
        return false;
    *score = {std::max(ahead, 0.0f), overlap};
    return true;
}

bool FrameGamepadScoreBeats(const FrameGamepadScore& candidate, const FrameGamepadScore& best) {
    return candidate.distance < best.distance + (candidate.overlap - best.overlap) / 10.0f;
}
