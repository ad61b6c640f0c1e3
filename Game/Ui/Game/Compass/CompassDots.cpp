// The compass's agent dots (see CompassDots.h).
#include "Game/Ui/Game/Compass/CompassDots.h"

#include "Game/Ui/Game/Compass/CompassGeom.h"


// Asks the world for one filter group after another and turns each agent's position into a point
// on the disc. The order of this table is the order of the output, so moving a row changes which
// dots lie on top. Nothing removes duplicates: an agent that two filters select gets two dots.
const CompassDotGroup kCompassDotGroups[COMPASS_DOT_GROUPS] = {
    {0xFC0008, true, false},   // foes, dead
    {0x140900, true, false},   // players but the allies' and the living foes
    {0x40001, true, false},    // allies, dead
    {0x1F8D0, false, true},    // non-player kinds, living
    {0x1F808, false, false},   // foes, living
    {0x5F900, false, false},   // players but allies, living
    {0x801, false, false},     // allies, living
};

// The mask drops the bit that each channel shifts into the one below: 0x40FF0080 gives 0x407F0040.
uint32_t CompassDim(uint32_t argb) {
    return (argb & 0xFF000000u) | ((argb >> 1) & 0x007F7F7Fu);
}

void CompassCollectDots(const CompassWorld& world, const MathRect& disc, MathVec2 centre, MathVec2 rot,
                        bool locked, std::vector<CompassDot>* out) {
    // Cleared before the early return, so a world without these callbacks leaves no dots of the
    // last step.
    out->clear();
    if (!world.enumAgents || !world.agentPos)
        return;
    const uint32_t followed = world.focusAgent ? world.focusAgent() : 0;
    std::vector<uint32_t> agents;
    for (const CompassDotGroup& group : kCompassDotGroups) {
        agents.clear();
        world.enumAgents(group.filter, &agents);
        for (const uint32_t agent : agents) {
            if (locked && agent == followed)
                continue;
            MathVec3 p;
            if (!world.agentPos(agent, &p))
                continue;
            bool inside = false;
            const MathVec2 q = CompassWorldToDisc(disc, {p.x, p.y}, centre, rot, COMPASS_RIM, &inside);
            if (!inside)
                continue;
            const uint32_t colour = world.mapColor ? world.mapColor(agent) : 0xFFFFFFFFu;
            out->push_back({agent, q, group.dimmed ? CompassDim(colour) : colour, group.secondShape});
        }
    }
}
