// Small shared pieces of the character module: the packing of a character's
// appearance into one word, attribute point costs, the experience that buys
// skill points, a 21-value table, and the pool type of health and energy (a
// value that regenerates over time up to a maximum).
#pragma once

#include <cstdint>

constexpr unsigned CHAR_DATA_APPEARANCE_SLOTS = 8;
constexpr unsigned CHAR_DATA_MAX_ATTRIB_LEVEL = 12;
constexpr uint32_t CHAR_DATA_LINEAR_EXPERIENCE = 182600;  // from here each skill point costs 15000

// Slot value placed in / taken from the appearance word; 0 for a slot above 7.
uint32_t CharDataAppearanceSet(unsigned slot, uint32_t value);
uint32_t CharDataAppearanceGet(unsigned slot, uint32_t word);

// Points returned by lowering an attribute from `level`, and needed to raise
// it from `level` (-1: it cannot be raised). -1 for a level above 12.
int32_t CharDataAttribRefund(unsigned level);
int32_t CharDataAttribCost(unsigned level);

// The experience at which a character has n skill points. 64-bit: the values
// of the largest experiences do not fit 32 bits.
uint64_t CharDataExperienceGetSkillRequirement(uint32_t n);
// The skill points the experience buys, with the experience of that count
// and of the next.
uint32_t CharDataExperienceGetSkillRange(uint32_t experience, uint64_t* current, uint64_t* next);
// The value at index; 1000 beyond 20.
uint32_t CharDataGetTableValue(unsigned index);

struct CharPool {
    float value = 1.0f;
    float max = 1.0f;
    float regen = 0.0f;  // per second
    uint32_t lastTick = 0;  // ms
};

float CharPoolSet(CharPool* pool, uint32_t t, float base, float delta, bool clamp);
void CharPoolUpdate(CharPool* pool, uint32_t t);
float CharPoolGet(const CharPool& pool, uint32_t t);
// False (pool unchanged) for a fraction above 1.
bool CharPoolSetFraction(CharPool* pool, uint32_t t, float fraction);
void CharPoolSetValue(CharPool* pool, uint32_t t, float value);
// 0 when the max is unchanged (or 0, which is refused), else 1.
unsigned CharPoolSetMax(CharPool* pool, uint32_t t, uint32_t max, bool adjust);
unsigned CharPoolSetRegen(CharPool* pool, uint32_t t, float regen);
