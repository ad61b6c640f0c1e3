// Appearance packing, attribute costs, skill points from experience, pools.
#include "Game/Const/CharData.h"

#include "Game/Const/ConstData.h"

#include <cmath>

namespace {

struct AppearanceSlot {
    unsigned shift, bits;
};
// Together the eight fields fill all 32 bits without overlap, so the words of different slots can
// be combined with OR.
const AppearanceSlot s_appearanceSlot[CHAR_DATA_APPEARANCE_SLOTS] = {
    {15, 5}, {10, 5}, {24, 6}, {20, 4}, {30, 2}, {1, 4}, {0, 1}, {5, 5},
};
// Entry n is the price of going from level n to n + 1; the -1 at level 12 marks the end.
const int32_t s_attribPoints[CHAR_DATA_MAX_ATTRIB_LEVEL + 1] = {1, 2, 3, 4, 5, 6, 7, 9, 11, 13, 16, 20, -1};
const uint32_t s_tableValue[21] = {50,  60,  70,  80,  90,  100, 125, 150, 175, 200, 250,
                                   300, 350, 400, 475, 550, 625, 700, 800, 900, 1000};

float Advance(const CharPool& pool, uint32_t t) {
    // The unsigned tick difference survives a wrap of the millisecond clock: from 0xFFFFFFF0 to
    // 0x10 is 32 ms.
    float value = pool.value + pool.regen * float(uint32_t(t - pool.lastTick)) * 0.001f;
    if (value > pool.max)
        value = pool.max;
    // Draining regeneration stops at 0; a value already below 0 is not
    // pushed further down.
    float floor = pool.value < 0.0f ? pool.value : 0.0f;
    // A value of 5 draining at 2 per second for 3000 ms reaches -1 and is returned as 0.
    if (value < floor)
        value = pool.value > 0.0f ? 0.0f : pool.value;
    return value;
}

}  // namespace

uint32_t CharDataAppearanceSet(unsigned slot, uint32_t value) {
    if (slot >= CHAR_DATA_APPEARANCE_SLOTS) {
        CONST_REFUSE("slot < arrsize(s_appearanceSlot)", slot);
        return 0;
    }
    const AppearanceSlot& s = s_appearanceSlot[slot];
    // Excess bits are dropped rather than refused: slot 3 has 4 bits, so 17 is stored as 1, at bit
    // 20.
    return (value & ((1u << s.bits) - 1)) << s.shift;
}

uint32_t CharDataAppearanceGet(unsigned slot, uint32_t word) {
    if (slot >= CHAR_DATA_APPEARANCE_SLOTS) {
        CONST_REFUSE("slot < arrsize(s_appearanceSlot)", slot);
        return 0;
    }
    const AppearanceSlot& s = s_appearanceSlot[slot];
    return (word >> s.shift) & ((1u << s.bits) - 1);
}

int32_t CharDataAttribRefund(unsigned level) {
    if (level > CHAR_DATA_MAX_ATTRIB_LEVEL) {
        CONST_REFUSE("level <= 12", level);
        return -1;
    }
    // Lowering from a level returns what the step up to it cost: level 12 gives back 20, the cost
    // at level 11.
    return level == 0 ? 0 : s_attribPoints[level - 1];
}

int32_t CharDataAttribCost(unsigned level) {
    if (level > CHAR_DATA_MAX_ATTRIB_LEVEL) {
        CONST_REFUSE("level <= 12", level);
        return -1;
    }
    return s_attribPoints[level];
}

uint64_t CharDataExperienceGetSkillRequirement(uint32_t n) {
    uint64_t points = n;
    // The linear part starts at n = 22 with 182600, which is CHAR_DATA_LINEAR_EXPERIENCE; the two
    // must change together.
    return n > 21 ? 15000 * points - 147400 : (300 * points + 1700) * points;
}

uint32_t CharDataExperienceGetSkillRange(uint32_t experience, uint64_t* current, uint64_t* next) {
    uint32_t b;
    if (experience >= CHAR_DATA_LINEAR_EXPERIENCE) {
        // Widened before the addition, which could overflow 32 bits for the largest experiences.
        b = uint32_t((uint64_t(experience) + 147400) / 15000);
    } else {
        // The root of 300 b^2 + 1700 b = experience, corrected by a step for
        // rounding.
        double root = std::sqrt(1200.0 * experience + 2890000.0) - 1700.0;
        // For 5000 the root term is about 1281, giving 2 points, with 4600 and 7800 as the
        // surrounding requirements.
        b = uint32_t(int64_t(root) / 600);
        if (b > 0 && experience < CharDataExperienceGetSkillRequirement(b))
            --b;
        else if (experience >= CharDataExperienceGetSkillRequirement(b + 1))
            ++b;
    }
    *current = CharDataExperienceGetSkillRequirement(b);
    *next = CharDataExperienceGetSkillRequirement(b + 1);
    return b;
}

uint32_t CharDataGetTableValue(unsigned index) {
    return index < 21 ? s_tableValue[index] : 1000;
}

float CharPoolSet(CharPool* pool, uint32_t t, float base, float delta, bool clamp) {
    float value = base + delta;
    if (value > pool->max)
        value = pool->max;
    if (clamp) {
        // A negative base becomes its own floor: base -5 with delta -3 stays at -5, while base 3
        // with delta -10 stops at 0.
        float floor = base < 0.0f ? base : 0.0f;
        if (value < floor)
            value = floor;
    }
    pool->value = value;
    pool->lastTick = t;
    return value;
}

void CharPoolUpdate(CharPool* pool, uint32_t t) {
    pool->value = Advance(*pool, t);
    pool->lastTick = t;
}

float CharPoolGet(const CharPool& pool, uint32_t t) {
    return Advance(pool, t);
}

bool CharPoolSetFraction(CharPool* pool, uint32_t t, float fraction) {
    if (!(fraction <= 1.0f)) {
        CONST_REFUSE("fraction <= 1.0f", unsigned(fraction));
        return false;
    }
    pool->value = fraction * pool->max;
    pool->lastTick = t;
    return true;
}

void CharPoolSetValue(CharPool* pool, uint32_t t, float value) {
    pool->value = value < pool->max ? value : pool->max;
    pool->lastTick = t;
}

unsigned CharPoolSetMax(CharPool* pool, uint32_t t, uint32_t max, bool adjust) {
    if (max == 0) {
        CONST_REFUSE("max > 0", max);
        return 0;
    }
    float newMax = float(max);
    if (newMax == pool->max)
        return 0;
    // Settles the elapsed time under the old maximum before that maximum is replaced.
    CharPoolUpdate(pool, t);
    float moved = newMax - pool->max;
    pool->max = newMax;
    if (adjust) {
        // The distance to the maximum is kept: 80 of 100 becomes 100 of 120, or 40 of 60.
        pool->value += moved;
        if (pool->value > newMax)
            pool->value = newMax;
    }
    return 1;
}

unsigned CharPoolSetRegen(CharPool* pool, uint32_t t, float regen) {
    if (regen == pool->regen)
        return 0;
    // Must precede the new rate, which would otherwise also be applied to the time since lastTick.
    CharPoolUpdate(pool, t);
    pool->regen = regen;
    return 1;
}
