// The compass's agent dots: the agents around the followed one, gathered in
// seven groups of agent-view filters (the later groups drawn on top), each
// dot in its agent's map colour, dimmed for the dead and the onlookers, in a
// second shape for non-player characters. Agents beyond the range circle
// get no dot (unlike markers, they are not moved onto the rim); while the
// compass is locked north-up the followed agent has an arrow instead.
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Game/Ui/Game/Compass/CompassWorld.h"

#include <cstdint>
#include <vector>

struct CompassDotGroup {
    uint32_t filter;  // agent-view filter bits
    bool dimmed;
    bool secondShape;
};
constexpr uint32_t COMPASS_DOT_GROUPS = 7;
extern const CompassDotGroup kCompassDotGroups[COMPASS_DOT_GROUPS];

struct CompassDot {
    uint32_t agent;
    MathVec2 pos;  // on the disc, y0 excluded (as CompassWorldToDisc)
    uint32_t argb;
    bool secondShape;
};

// Half the halves of red, green and blue; alpha kept.
uint32_t CompassDim(uint32_t argb);

// The dots of the agents around centre, in drawing order.
void CompassCollectDots(const CompassWorld& world, const MathRect& disc, MathVec2 centre, MathVec2 rot,
                        bool locked, std::vector<CompassDot>* out);
