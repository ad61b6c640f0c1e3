// The rolling credits list's motion (see GmCtlCreditsRoll.h).
#include "Game/Ui/Game/Controls/GmCtlCreditsRoll.h"

void GmCreditsRollStart(GmCreditsRoll* roll, uint32_t nowMs) {
    roll->lastMs = nowMs;
    roll->position = 0;
}

void GmCreditsRollLayout(GmCreditsRoll* roll, float listHeight, float frameHeight) {
    roll->end = listHeight + frameHeight;
}

bool GmCreditsRollTick(GmCreditsRoll* roll, uint32_t nowMs) {
    // A signed difference survives the tick's wrap; a clock that went back
    // moves nothing.
    const int32_t elapsed = int32_t(nowMs - roll->lastMs);
    roll->lastMs = nowMs;
    if (elapsed > 0)
        roll->position += float(elapsed) * GM_CREDITS_ROLL_SPEED / 1000.0f;
    return roll->end < roll->position;
}
