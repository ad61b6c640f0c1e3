// Sealed decks drawn from their seed.
#include "Game/Const/ConstSealedDeck.h"

#include "Base/Rtl/Rand.h"
#include "Game/Const/ConstData.h"

using namespace ConstData;

namespace {

// Two sub-seeds for each of the ten professions: 0..9 for the main draws and 10..19 for the elite
// draws.
constexpr unsigned SUB_SEEDS = 20;
// Professions in the order a deck of all professions takes them; a
// profession's main draw uses sub-seed r(k) and its elite draw r(k + 10),
// k being its position here from 1.
const uint8_t s_order[SEALED_PROFESSIONS] = {7, 5, 4, 6, 3, 1, 2, 10, 8, 9};
// These belong to no profession. ConstSealedDeckBuild appends them last, and
// ConstSealedDeckHasSkill compares with exactly these two entries.
const uint32_t s_common[] = {0, 2};
// {normal, elite} skills of a 20-skill deck, by profession 1..10.
const uint8_t s_deckCounts[SEALED_PROFESSIONS][2] = {{17, 3}, {19, 4}, {16, 4}, {20, 5}, {20, 5},
                                                     {20, 5}, {17, 3}, {16, 4}, {17, 3}, {17, 3}};

// The inverse of s_order, counted from 0: profession 3 is at index 4, so it uses sub[4] and
// sub[14]. Professions 1..10 all occur in s_order, so they never reach the final return.
unsigned OrderIndex(unsigned profession) {
    for (unsigned k = 0; k < SEALED_PROFESSIONS; ++k)
        if (s_order[k] == profession)
            return k;
    return 0;
}

// All twenty are drawn whichever profession is wanted. A profession therefore gets the same skills
// alone as within a deck of all professions.
void DrawSubSeeds(uint32_t seed, uint32_t sub[SUB_SEEDS]) {
    RandPm generator;
    RandPmSeed(&generator, seed);
    for (unsigned i = 0; i < SUB_SEEDS; ++i)
        sub[i] = RandPmNext(&generator);
}

// SKILL_NONE entries only fill places in the pool, so they must not reduce the number of skills
// drawn.
unsigned FixedCount(const ConstSealedPool& pool) {
    unsigned count = 0;
    for (unsigned i = 0; i < pool.fixedCount; ++i)
        count += pool.fixed[i] != SKILL_NONE;
    return count;
}

// Draws up to n skills: one from each extra pool, then from the candidates
// (the extra pools' other skills, then the main pool). Appends to out when it
// is not null; returns true as soon as `find` is drawn.
bool Draw(uint32_t subSeed, const uint32_t* main, unsigned mainCount, const uint32_t* const extras[2],
          const unsigned extraCounts[2], int n, TArray<uint32_t>* out, uint32_t find) {
    // The number and order of the generator calls decide the deck. Build and membership test both
    // run through here so that they agree, and reordering a pool or adding a call changes the
    // decks of existing seeds.
    RandPm generator;
    RandPmSeed(&generator, subSeed);
    TArray<uint32_t> candidates;
    for (unsigned e = 0; e < 2; ++e) {
        // An empty pool uses no generator call, and skipping it also avoids a remainder by zero.
        if (!extraCounts[e])
            continue;
        unsigned pick = RandPmNext(&generator) % extraCounts[e];
        if (out)
            out->Add(extras[e][pick]);
        if (extras[e][pick] == find)
            return true;
        // n may fall to zero or below, since the extra picks are made regardless. It is signed so
        // that the loop below then takes nothing.
        --n;
        for (unsigned i = 0; i < extraCounts[e]; ++i)
            if (i != pick)
                candidates.Add(extras[e][i]);
    }
    candidates.Add(main, mainCount);
    // Stops early when the candidates run out, so fewer than n skills may come back.
    for (int taken = 0; taken < n && candidates.Count(); ++taken) {
        unsigned pick = RandPmNext(&generator) % candidates.Count();
        uint32_t skill = candidates[pick];
        if (out)
            out->Add(skill);
        if (skill == find)
            return true;
        // Later candidates move down, keeping their order.
        candidates.DeleteOrdered(pick);
    }
    return false;
}

bool DrawMain(const ConstSealedPool& pool, uint32_t subSeed, int n, TArray<uint32_t>* out, uint32_t find) {
    const uint32_t* const extras[2] = {pool.extra1, pool.extra2};
    const unsigned extraCounts[2] = {pool.extra1Count, pool.extra2Count};
    return Draw(subSeed, pool.main, pool.mainCount, extras, extraCounts, n, out, find);
}

// Without extra pools, every elite skill comes from the one list.
bool DrawElite(const ConstSealedPool& pool, uint32_t subSeed, int n, TArray<uint32_t>* out, uint32_t find) {
    const uint32_t* const extras[2] = {nullptr, nullptr};
    const unsigned extraCounts[2] = {0, 0};
    return Draw(subSeed, pool.elite, pool.eliteCount, extras, extraCounts, n, out, find);
}

// A value no skill id has, for draws that look for nothing.
constexpr uint32_t FIND_NOTHING = 0xFFFFFFFFu;

}  // namespace

const ConstSealedPool* ConstSealedDeckGetPool(unsigned profession) {
    if (profession == 0 || profession > SEALED_PROFESSIONS) {
        CONST_REFUSE("profession < CHAR_PROFESSIONS", profession);
        return nullptr;
    }
    return &s_sealedPool[profession - 1];
}

bool ConstSealedDeckBuild(TArray<uint32_t>* skills, uint32_t seed, unsigned deckSize, unsigned profession,
                          bool noElite) {
    if (profession > CONST_SEALED_ALL_PROFESSIONS) {
        CONST_REFUSE("profession <= 11", profession);
        return false;
    }
    if (seed == 0)
        return true;
    uint32_t sub[SUB_SEEDS];
    DrawSubSeeds(seed, sub);
    // Profession 0 equals no entry of s_order, so the loop adds nothing and only the common skills
    // follow.
    for (unsigned k = 0; k < SEALED_PROFESSIONS; ++k) {
        unsigned p = s_order[k];
        if (profession != CONST_SEALED_ALL_PROFESSIONS && profession != p)
            continue;
        const ConstSealedPool& pool = s_sealedPool[p - 1];
        // The division rounds down: 8 skills give 2 elite and 6 normal, 10 give 2 and 8. For size
        // 20 the table replaces both counts, and its sums need not be 20: profession 2 gets 19 + 4
        // = 23.
        unsigned elite = deckSize / 4, normal = deckSize - elite;
        if (deckSize == CONST_SEALED_DECK_SIZE)
            normal = s_deckCounts[p - 1][0], elite = s_deckCounts[p - 1][1];
        for (unsigned i = 0; i < pool.fixedCount; ++i)
            if (pool.fixed[i] != SKILL_NONE)
                skills->Add(pool.fixed[i]);
        // Fixed skills count towards the normal ones: profession 2 has two, so 19 - 2 = 17 are
        // drawn. The subtraction is signed because a small deck can have fewer normal skills than
        // fixed ones.
        DrawMain(pool, sub[k], int(normal) - int(FixedCount(pool)), skills, FIND_NOTHING);
        // The elite draw has its own sub-seed, so leaving it out does not change the normal
        // skills.
        if (!noElite)
            DrawElite(pool, sub[k + 10], int(elite), skills, FIND_NOTHING);
    }
    if (profession == 0 || profession == CONST_SEALED_ALL_PROFESSIONS)
        skills->Add(s_common, sizeof(s_common) / sizeof(s_common[0]));
    return true;
}

bool ConstSealedDeckHasSkill(uint32_t skill, uint32_t seed, unsigned profession, bool elite) {
    // Unlike the build, this refuses 11, as membership is asked for one profession at a time.
    if (profession > SEALED_PROFESSIONS) {
        CONST_REFUSE("profession < CHAR_PROFESSIONS", profession);
        return false;
    }
    if (seed == 0)
        return true;
    if (profession == 0)
        return skill == s_common[0] || skill == s_common[1];
    uint32_t sub[SUB_SEEDS];
    DrawSubSeeds(seed, sub);
    unsigned k = OrderIndex(profession);
    const ConstSealedPool& pool = s_sealedPool[profession - 1];
    // Only the elite part is searched here and only the normal part below. The counts come from
    // the table for 20 skills, so the answer does not hold for decks of other sizes.
    if (elite)
        return DrawElite(pool, sub[k + 10], s_deckCounts[profession - 1][1], nullptr, skill);
    // Repeats the build's draw without storing it and stops at the first match.
    if (DrawMain(pool, sub[k], int(s_deckCounts[profession - 1][0]) - int(FixedCount(pool)), nullptr, skill))
        return true;
    // The fixed skills are not part of the draw and are compared separately. SKILL_NONE is
    // excluded, or an empty place in the pool would count as a match.
    for (unsigned i = 0; i < pool.fixedCount; ++i)
        if (pool.fixed[i] == skill && skill != SKILL_NONE)
            return true;
    return false;
}
