// The gamepad cursor's arithmetic, apart from the frames it moves: shaping
// the left stick into cursor motion (dead zone, cubic speed curve,
// acceleration), telling a flick of the stick from a push, and scoring the
// frames a direction move may land on. Sticks here are in frame orientation
// (y grows downwards): the caller flips the pads' up-positive y.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameInput.h"

#include <cstdint>

// Directions of moves and flicks.
enum FrameGamepadDir : uint32_t {
    FRAME_GAMEPAD_DIR_LEFT = 0,
    FRAME_GAMEPAD_DIR_RIGHT = 1,
    FRAME_GAMEPAD_DIR_DOWN = 2,
    FRAME_GAMEPAD_DIR_UP = 3,
    FLICK_DIR_COUNT = 4,
};
constexpr int32_t FRAME_GAMEPAD_NO_FLICK = -1;

// One stick axis past its dead zone, rescaled so that motion starts from 0
// at the zone's edge and reaches 1 at full deflection.
float FrameGamepadApplyDeadZone(float value, float deadZone);

// The cursor's speed settings and the speed reached so far.
struct FrameGamepadSpeed {
    float speed = 1.0f;         // units per millisecond at full deflection
    float acceleration = 0.0f;  // units per millisecond per second; 0: at once
    float current = 0.0f;
};
// The displacement for `ms` milliseconds of the stick held as it is: the
// speed follows the cube of the deflection and, with acceleration, climbs
// towards it; a stick at rest stops the cursor at once.
MathVec2 FrameGamepadStickMotion(MathVec2 stick, MathVec2 deadZone, uint32_t ms, FrameGamepadSpeed* speed);

// Flick detection: a smoothed stick length goes past the threshold and back
// to rest within the flick time.
struct FrameGamepadFlick {
    enum State : uint32_t { IDLE, DEFLECTING, FLICKED };
    State state = IDLE;
    float smoothed = 0.0f;
    float seconds = 0.0f;       // since the stick left rest
    MathVec2 vector = {0, 0};   // the stick at its last strong reading
    FrameId start = 0;          // the frame under the pointer when it left rest
    bool clickPending = false;  // it came to rest over another frame
};
struct FrameGamepadFlickParams {
    float threshold = 0.8f;
    float seconds = 0.3f;
};
// One step of `seconds` with the stick as it is and the frame now under the
// pointer (0: none). The direction of a completed flick, or
// FRAME_GAMEPAD_NO_FLICK.
int32_t FrameGamepadFlickStep(FrameGamepadFlick* flick, const FrameGamepadFlickParams& params, float seconds,
                              MathVec2 stick, FrameId target);
// The direction a stick vector points in: the larger axis wins, ties go
// sideways.
uint32_t FrameGamepadDirOf(MathVec2 vector);

// A candidate of a direction move as the search hands it in: its screen
// rectangle, focus bias and whether it takes direction messages itself.
struct FrameGamepadCandidate {
    MathRect rect;
    float bias;
    bool takesDirections;
};
struct FrameGamepadScore {
    float distance;  // along the direction, never below 0
    float overlap;   // across it, with the candidate's bias
};
// Scores a candidate against the reference rectangle (the frame under the
// pointer, or the cursor's) and the cursor's own rectangle; false when the
// candidate is behind the reference, beside it, or encloses the reference
// without taking direction messages.
bool FrameGamepadScoreCandidate(uint32_t dir, const MathRect& reference, const MathRect& cursor,
                                const FrameGamepadCandidate& candidate, FrameGamepadScore* score);
// Whether a scored candidate beats the best so far: nearer, with a tenth of
// the overlap it gains (or loses) counted as distance.
bool FrameGamepadScoreBeats(const FrameGamepadScore& candidate, const FrameGamepadScore& best);
