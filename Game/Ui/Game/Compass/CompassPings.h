// The compass's pings: a party member's ping of a point or a called target,
// shown for three seconds as a pulsing ring and an icon. At most eight at
// once; a ninth is dropped. Positions are world points; an agent's ping
// follows the agent and ends early when its agent goes. Game thread only.
#pragma once

#include "Base/Rtl/Math.h"

#include <cstdint>
#include <vector>

constexpr uint32_t COMPASS_PINGS_MAX = 8;
constexpr float COMPASS_PING_SECONDS = 3.0f;
constexpr uint32_t COMPASS_AGENT_PING_COLOR = 0xFFFF0000;

struct CompassPing {
    float age;       // seconds
    uint32_t agent;  // followed agent, 0 for a fixed point
    uint32_t argb;
    MathVec2 point;
};

class CompassPings {
public:
    // False when eight pings already show.
    bool Add(MathVec2 point, uint32_t argb);
    bool AddAgent(uint32_t agent, MathVec2 point);
    // Ages every ping by dt seconds; a ping past its time, or whose agent is
    // no longer valid (agentPos fails), ends, the last one taking its place.
    // A followed agent's ping moves to the agent. True when any ended.
    bool Update(float dt, bool (*agentPos)(uint32_t agent, MathVec2* out));
    const std::vector<CompassPing>& Pings() const { return m_pings; }
    void Clear() { m_pings.clear(); }

    // Alpha of the ring at an age (the colour's alpha A pulsing down once a
    // second) and of the icon (A, then pulsing after two seconds).
    static uint32_t RingAlpha(uint32_t argb, float age);
    static uint32_t IconAlpha(uint32_t argb, float age);

private:
    std::vector<CompassPing> m_pings;
};
