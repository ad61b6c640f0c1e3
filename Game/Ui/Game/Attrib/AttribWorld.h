// What the attribute list and the character window read of the character
// and mission clients and send through them: an agent's attribute records
// and unspent points, the map kind, the game flag and the map's flag word,
// the lower and raise requests, the controlled character, the player's
// name, professions and statistics. It is a table so that tests can put a recording fake in its
// place. Game thread only.
#pragma once

#include "Game/Char/CharAttr.h"
#include "Game/Ui/Game/Attrib/AttribTitleModel.h"

#include <cstdint>
#include <string>
#include <vector>

struct AttribWorld {
    // The agent's attribute records in the character client's order.
    void (*enumAttribs)(uint32_t agent, std::vector<CharAttribEntry>* out);
    // False when the agent has no record of the attribute.
    bool (*getAttrib)(uint32_t agent, uint32_t attrib, CharAttribEntry* out);
    int32_t (*pointsAvail)(uint32_t agent);
    bool (*inOutpost)();
    bool (*gameFlag)();
    uint32_t (*mapFlags)();
    void (*lower)(uint32_t agent, uint32_t attrib);
    void (*raise)(uint32_t agent, uint32_t attrib);
    // The character window's: the controlled character (0: none), the
    // player's coded name (null: none), an agent's professions
    // (CHAR_PROFESSION_NONE or 0 for none) and a character statistic.
    uint32_t (*controlledAgent)();
    const char16_t* (*playerName)();
    void (*professions)(uint32_t agent, uint32_t* primary, uint32_t* secondary);
    uint32_t (*stat)(uint32_t index);
    // The experience step an experience lies in: its start and the next
    // step's (UINT64_MAX: none).
    void (*experienceRange)(uint32_t experience, uint64_t* start, uint64_t* next);
    // A faction's maximum by its index among the sheet's values, and
    // whether the current map's record counts factions (2 in its second
    // word).
    uint32_t (*factionMax)(uint32_t index);
    bool (*mapCountsFactions)();
    // The account's name (empty: none) and a value of its record (0
    // without one).
    std::u16string (*accountName)();
    uint32_t (*accountValue)(uint32_t index);
    // The title page's: the indexes of the titles with progress, a title's
    // record (false without one; tierMax stays 0 without a tier record),
    // its bar and tooltip format texts (coded), a tier's name in its long
    // or short form (empty without a record),
    // the tier the player displays (0: none) and the display requests.
    std::vector<uint32_t> (*titles)();
    bool (*title)(uint32_t index, AttribTitle* out);
    std::u16string (*titleBarText)(uint32_t index);
    std::u16string (*titleTipText)(uint32_t index);
    std::u16string (*tierName)(uint32_t tier, bool longForm);
    uint32_t (*displayedTier)();
    void (*displayTitle)(uint32_t index);
    void (*hideTitle)();
};

// The table in use; null restores the clients'.
const AttribWorld& AttribWorldGet();
void AttribWorldSet(const AttribWorld* world);
