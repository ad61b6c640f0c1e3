// The compass's pings (see CompassPings.h).
#include "Game/Ui/Game/Compass/CompassPings.h"

#include <cmath>

// Keeps an unordered list of pings: adding appends one at age zero, and the update ages, moves and
// removes them. The two static functions only turn an age into an opacity.
bool CompassPings::Add(MathVec2 point, uint32_t argb) {
    if (m_pings.size() >= COMPASS_PINGS_MAX || !std::isfinite(point.x) || !std::isfinite(point.y))
        return false;
    m_pings.push_back({0, 0, argb, point});
    return true;
}

bool CompassPings::AddAgent(uint32_t agent, MathVec2 point) {
    if (!agent || !Add(point, COMPASS_AGENT_PING_COLOR))
        return false;
    m_pings.back().agent = agent;
    return true;
}

bool CompassPings::Update(float dt, bool (*agentPos)(uint32_t agent, MathVec2* out)) {
    bool ended = false;
    for (size_t i = 0; i < m_pings.size();) {
        CompassPing& p = m_pings[i];
        p.age += dt;
        // Starts from the stored point, so a ping without an agent stays where it is.
        MathVec2 at = p.point;
        const bool gone = p.agent && !(agentPos && agentPos(p.agent, &at));
        if (p.age > COMPASS_PING_SECONDS || gone) {
            // The last ping fills the gap and i stays put, so the moved ping is still aged in this
            // pass.
            p = m_pings.back();
            m_pings.pop_back();
            ended = true;
            continue;
        }
        p.point = at;
        ++i;
    }
    return ended;
}

uint32_t CompassPings::RingAlpha(uint32_t argb, float age) {
    const float m = std::fmod(age, 1.0f);
    return uint32_t(std::floor(float(argb >> 24) * (1 - m * m)));
}

uint32_t CompassPings::IconAlpha(uint32_t argb, float age) {
    return age > 2.0f ? RingAlpha(argb, age) : argb >> 24;
}
