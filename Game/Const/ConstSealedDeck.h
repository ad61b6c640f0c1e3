// Sealed decks: skill decks drawn from fixed per-profession pools with the
// Park-Miller generator, the same deck on every machine for the same seed.
#pragma once

#include "Base/Rtl/TArray.h"

#include <cstdint>

constexpr uint32_t CONST_SEALED_ALL_PROFESSIONS = 11;
constexpr unsigned CONST_SEALED_DECK_SIZE = 20;

struct ConstSealedPool {
    uint32_t profession;
    uint32_t fixedCount;
    const uint32_t* fixed;  // 3434 entries stand for none
    uint32_t mainCount;
    const uint32_t* main;
    uint32_t extra1Count;
    const uint32_t* extra1;
    uint32_t extra2Count;
    const uint32_t* extra2;
    uint32_t eliteCount;
    const uint32_t* elite;
};

// Appends the deck's skills: profession 0 the common skills only, 1..10 one
// profession, 11 all of them. A seed of 0 appends nothing; a profession above
// 11 is refused (false).
bool ConstSealedDeckBuild(TArray<uint32_t>* skills, uint32_t seed, unsigned deckSize, unsigned profession,
                          bool noElite);
// True when the skill is in the 20-skill deck of the seed (always for seed
// 0); false for a profession above 10.
bool ConstSealedDeckHasSkill(uint32_t skill, uint32_t seed, unsigned profession, bool elite);
const ConstSealedPool* ConstSealedDeckGetPool(unsigned profession);
