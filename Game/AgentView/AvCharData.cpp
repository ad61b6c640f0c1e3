// The character data table (see AvCharData.h).
#include "Game/AgentView/AvCharData.h"

#include "Base/Rtl/Log.h"
#include "Game/AgentView/AvWorld.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Indexed directly by agent id, with a null slot where no record exists. Each record has its own
// allocation, so growing the vector moves only the slots and pointers already handed out stay good
// until the table is cleared.
std::vector<std::unique_ptr<CCharData>> s_charData;
uint32_t s_count = 0;

// Without a world the table still takes any id of the agents' usual range.
constexpr uint32_t kDefaultMaxAgent = 1u << 20;

uint32_t MaxAgent() {
    const uint32_t max = AvGetWorld().maxAgentId;
    return max ? max : kDefaultMaxAgent;
}

float Clamp01(float f) {
    return f < 0 ? 0.0f : (f > 1.0f ? 1.0f : f);
}

}  // namespace

// The floor is the smaller of the start and 0: from 0.3, adding -0.5 gives 0 and a delta of -0.3,
// while from -0.2 a further loss changes nothing. The delta is the movement left after clamping,
// not the amount asked for.
float StatAdd(float from, float add, float* delta) {
    float s = from + add;
    if (!std::isfinite(s))
        s = from;  // a NaN or infinite event changes nothing
    if (s > 1.0f)
        s = 1.0f;
    else if (s < std::min(from, 0.0f))
        s = std::min(from, 0.0f);
    if (delta)
        *delta = s - from;
    return s;
}

void StatRegen(CharStat* stat, float dt) {
    if (stat->m_eventRegen != 0)
        stat->m_eventFraction = StatAdd(stat->m_eventFraction, stat->m_eventRegen * dt, nullptr);
    if (stat->m_regen != 0)
        stat->m_fraction = StatAdd(stat->m_fraction, stat->m_regen * dt, nullptr);
}

// The event starts from the shown fraction: with 0.6 and an event fraction of 0.9, an amount of
// -0.1 stores 0.5 as the event fraction. m_fraction stays as it was.
float StatAddEvent(CharStat* stat, float amount) {
    const float from = std::min(stat->m_fraction, stat->m_eventFraction);
    float delta = 0;
    stat->m_eventFraction = StatAdd(from, amount, &delta);
    return delta;
}

void StatSetMax(CharStat* stat, uint32_t n) {
    if (n == 0) {
        *stat = CharStat{};
        return;
    }
    // With no earlier maximum there is no scale to convert from, so the fractions and rates stay
    // and only the maximum is stored.
    const uint32_t o = stat->m_max;
    if (o) {
        // The points the character has stay its points: a larger maximum
        // adds at most the gain, a smaller one keeps them up to the new top.
        auto rescale = [&](float* fraction, float* rate) {
            float g = float(n) - float(o);
            if (g > 0)
                g = std::min(g, float(n) - *fraction * float(o));
            *fraction = (*fraction * float(o) + g) / float(n);
            *rate = *rate * float(o) / float(n);
        };
        // Rates keep their points per second: 0.02 of 100 becomes 0.01 of 200.
        rescale(&stat->m_eventFraction, &stat->m_eventRegen);
        rescale(&stat->m_fraction, &stat->m_regen);
    }
    stat->m_max = n;
}

float StatShown(const CharStat& stat) {
    return std::min(stat.m_fraction, stat.m_eventFraction);
}

CCharData* AvCharDataGet(uint32_t agent) {
    if (!agent || agent > MaxAgent()) {
        LOG_ONCE(LOG_ERROR, "AgentView: no character record for agent %u (out of range)", agent);
        return nullptr;
    }
    // The range check above bounds this growth, since one high id sizes the whole vector.
    if (agent >= s_charData.size())
        s_charData.resize(agent + 1);
    if (!s_charData[agent]) {
        s_charData[agent] = std::make_unique<CCharData>();
        ++s_count;
    }
    return s_charData[agent].get();
}

const CCharData* AvCharDataFind(uint32_t agent) {
    return agent < s_charData.size() ? s_charData[agent].get() : nullptr;
}

bool AvCharDataIsValid(uint32_t agent) {
    const CCharData* data = AvCharDataFind(agent);
    return data && data->m_status != 0xffffffffu;
}

void AvCharDataReset(uint32_t agent) {
    if (CCharData* data = AvCharDataGet(agent)) {
        const uint8_t posture = data->m_posture;
        *data = CCharData{};
        data->m_posture = posture;
    }
}

void AvCharDataTick(float dt) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // steps.
    if (!(dt > 0) || !std::isfinite(dt))
        return;
    for (auto& data : s_charData)
        if (data)
            for (CharStat& stat : data->m_stat)
                StatRegen(&stat, dt);
}

void AvCharDataClear() {
    s_charData.clear();
    s_charData.shrink_to_fit();
    s_count = 0;
}

uint32_t AvCharDataCount() {
    return s_count;
}

AvBarInfo AvCharDataGetStat(uint32_t agent, uint32_t stat) {
    const CCharData* data = AvCharDataFind(agent);
    // Without a record the bar reads as full, with a maximum of 0.
    if (!data || stat >= AV_CHAR_STATS)
        return AvBarInfo{1.0f, 0, 0, 0, 0};
    const CharStat& s = data->m_stat[stat];
    AvBarInfo out;
    out.status = data->m_status;
    out.max = s.m_max;
    out.current = std::max(s.m_fraction, 0.0f);
    // Death empties only the fill and rate; the maximum and current fraction are still reported.
    if (data->m_status & AV_CHAR_STATUS_DEAD) {
        out.fill = 0;
        out.rate = 0;
    } else {
        out.fill = Clamp01(StatShown(s));
        out.rate = s.m_eventRegen;
    }
    return out;
}
