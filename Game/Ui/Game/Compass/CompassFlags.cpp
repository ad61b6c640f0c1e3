// The command flags as the compass sees them (see CompassFlags.h).
#include "Game/Ui/Game/Compass/CompassFlags.h"

#include <cmath>
#include <limits>

namespace {

// Answers which flags can be used and which stand, and sends requests to move them, keeping no
// state: each answer comes afresh from the world's callbacks, and a missing callback counts as
// "no". Hero flags are resolved to an agent first, and agent 0 means there is none.
constexpr uint32_t kHeroes = COMPASS_FLAGS - 1;

bool Placed(const CharPoint& p) {
    // +infinity is "none"; anything else the server sent stands somewhere.
    const float inf = std::numeric_limits<float>::infinity();
    return p.x != inf && p.y != inf;
}

}  // namespace

uint32_t CompassHeroAgent(const CompassWorld& w, uint32_t f) {
    return f >= 1 && f <= kHeroes && w.heroAgent ? w.heroAgent(f) : 0;
}

uint32_t CompassHeroCount(const CompassWorld& w) {
    uint32_t n = 0;
    // Stops at the first empty slot: with heroes 1 and 3 but no 2, the count is 1.
    while (n < kHeroes && CompassHeroAgent(w, n + 1))
        ++n;
    return n;
}

uint32_t CompassFlagOfAgent(const CompassWorld& w, uint32_t agent) {
    if (!agent)
        return 0;
    for (uint32_t f = 1; f <= kHeroes; ++f) {
        const uint32_t a = CompassHeroAgent(w, f);
        if (!a)
            break;
        if (a == agent)
            return f;
    }
    return COMPASS_FLAGS;
}

bool CompassFlagAvailable(const CompassWorld& w, uint32_t f) {
    if (f >= COMPASS_FLAGS || !w.missionMap || !w.missionMap())
        return false;
    const uint32_t heroes = CompassHeroCount(w);
    if (f)
        return heroes >= f;
    return heroes > 0 || (w.partyCommandable && w.partyCommandable());
}

bool CompassFlagsUsable(const CompassWorld& w) {
    return CompassFlagAvailable(w, 0);
}

bool CompassFlagPoint(const CompassWorld& w, uint32_t f, CharPoint* out) {
    if (f == 0) {
        if (!w.partyFlag || !w.partyFlag(out))
            return false;
        return Placed(*out);
    }
    const uint32_t agent = CompassHeroAgent(w, f);
    // The point may have been written even when this returns false, so use it only on true.
    return agent && w.heroFlag && w.heroFlag(agent, out) && Placed(*out);
}

bool CompassIsFlagPlaced(const CompassWorld& w, uint32_t f) {
    CharPoint p;
    return CompassFlagPoint(w, f, &p);
}

bool CompassAnyFlagPlaced(const CompassWorld& w, uint32_t count) {
    for (uint32_t f = 0; f < count && f < COMPASS_FLAGS; ++f)
        if (CompassIsFlagPlaced(w, f))
            return true;
    return false;
}

void CompassSendFlag(const CompassWorld& w, uint32_t f, const CharPoint& point) {
    if (f >= COMPASS_FLAGS || !w.sendFlag)
        return;
    const uint32_t agent = CompassHeroAgent(w, f);
    // The party's request carries agent 0, the same value a missing hero yields; without this
    // check, hero 3's request with two heroes would move the party flag.
    if (f && !agent)
        return;
    w.sendFlag(agent, point);
}

void CompassClearFlag(const CompassWorld& w, uint32_t f) {
    const float inf = std::numeric_limits<float>::infinity();
    const CharPoint cleared{inf, inf, 0, 0};
    // A single flag takes one pass and breaks; COMPASS_FLAGS starts at 0 and walks them all.
    // Larger values never enter the loop.
    for (uint32_t g = f == COMPASS_FLAGS ? 0 : f; g < COMPASS_FLAGS; ++g) {
        if (CompassIsFlagPlaced(w, g))
            CompassSendFlag(w, g, cleared);
        if (f != COMPASS_FLAGS)
            break;
    }
}
