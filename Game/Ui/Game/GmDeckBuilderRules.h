// The deck builder's rules: which secondary professions its list offers an
// agent and which one it shows chosen, and which skills its skill list
// holds for the controlled character (learned copies, or a sealed deck),
// for a hero (the account's unlocked skills of its professions) and in a
// map that allows only the bar's skills. Professions, hero records and
// skill ids come from the server: a secondary that is not offered or equal
// to the primary leaves the list with nothing chosen and disabled, and an
// agent that is neither the controlled character nor a hero (a hero that
// just left the party) gets an empty list. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

constexpr uint32_t GM_DECK_TEXT_TWO_PROFESSIONS = 44162;  // coded 1 primary, coded 2 secondary
constexpr uint32_t GM_DECK_TEXT_NO_NAME = 3;
constexpr uint32_t GM_DECK_TEXT_HERO_SUFFIX = 10;
constexpr uint32_t GM_DECK_TEXT_HERO_SUFFIX_OFF = 11;  // the hero record's flag word is 0

struct GmDeckProfessionFacts {
    bool hasAgent;
    bool hero;
    uint32_t primary, secondary;  // from the server: any value
    uint32_t unlockedMask;        // bit 1 << profession; a hero may take any
    bool inTown;                  // no map of combat: editing allowed
    // A hero's record and its flag word (a hero that just left has none).
    bool heroRecord;
    uint32_t heroFlagWord;
};

struct GmDeckProfessionEntry {
    uint32_t profession;  // the entry's data
    uint32_t suffixText;  // 0 or a hero's suffix text
};

struct GmDeckProfessionList {
    std::vector<GmDeckProfessionEntry> entries;
    uint32_t selected;  // an entry index, or GM_DECK_NONE
    bool enabled;
};
constexpr uint32_t GM_DECK_NONE = 0xFFFFFFFF;

GmDeckProfessionList GmDeckBuildProfessionList(const GmDeckProfessionFacts& facts);

// Who the list is filled for.
enum class GmDeckAgentKind { None, Controlled, Hero, Other };

struct GmDeckFillFacts {
    GmDeckAgentKind kind;
    uint32_t primary, secondary;
    // A map that allows only the bar's skills: the agent's eight hotkeys.
    bool barOnlyMap;
    std::vector<uint32_t> bar;
    // The controlled character: a sealed deck's skills when the map draws
    // one (seed not 0), else the learned skills with their copies.
    uint32_t sealedSeed;
    bool sealedShowAll;
    std::vector<uint32_t> sealedDeck;
    std::vector<std::pair<uint32_t, uint32_t>> learned;  // {skill, copies}
    // A hero: the account's unlocked skills, bit s of word s / 32.
    std::vector<uint32_t> unlocked;
    // Maps with flag 0x40000 or of kind 4 list a skill as its variant.
    bool variantMode;
};
// The skill ids to add, one per copy, in the order they are added. Ids
// without a table row are left to the list, which logs and skips them.
std::vector<uint32_t> GmDeckListedSkills(const GmDeckFillFacts& facts);
// The id a skill is listed under (its variant in variant mode).
uint32_t GmDeckListedId(uint32_t skill, bool variantMode);
