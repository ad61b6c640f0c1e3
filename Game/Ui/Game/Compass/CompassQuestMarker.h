// The active quest's marker on the compass: a star that turns once every
// 16 s and pulses between 0.8 and 1.2 of its size inside the range, fading
// in over the inner 0.1015625 of the disc; beyond the range an arrow on the
// rim pointing towards the marker, pulsing between 1.4 and 1.6. Pure
// functions of the marker's point, the view and the phase, any thread.
#pragma once

#include "Base/Rtl/Math.h"

#include <cstdint>

struct CompassQuestMarkerLook {
    bool onRim;      // the arrow on the rim, else the star
    MathVec2 at;     // in the frame (y0 included)
    float pulse;     // the size factor
    float rotation;  // radians, counter-clockwise
    uint32_t alpha;
};

// The phase after a step of dt seconds: one turn (2 pi) every 16 s,
// running backwards, kept within [0, 2 pi).
float CompassQuestPhase(float phase, float dt);
// How the marker at world point p looks for the disc, centre and rotation
// at the phase; false for a point that is not finite.
bool CompassQuestMarkerLookAt(const MathRect& disc, MathVec2 p, MathVec2 centre, MathVec2 rot, float phase,
                              CompassQuestMarkerLook* out);
