// The hero commander slots: which of the seven commander windows each of
// the player's heroes uses, and each hero's place among the player's heroes
// in the party roster, so that a hero keeps its window while the party
// changes. The table lives in the game-UI context (GmContext.h): each
// record is {roster index, slot, hero id}, sorted by hero id. The game view
// calls these as heroes join, leave or are named by hotkeys. Game thread
// only.
#pragma once

#include "Game/Party/PartyCli.h"
#include "Game/Ui/Game/View/GmContext.h"

#include <cstdint>

constexpr uint32_t GM_HERO_ROSTER_UNKNOWN = 0xFFFFFFFF;
// Broadcasts: a visible commander window's hero (data: the hero id itself)
// and a hero whose roster index dropped (data: its agent id itself).
constexpr uint32_t GM_MSG_HERO_COMMANDER_SHOW = 0x1000019B;
constexpr uint32_t GM_MSG_HERO_COMMANDER_RENUMBERED = 0x10000187;

// What the slots read of the party and the preferences; null members answer
// "none". Tests put their own in place; null restores the client's.
struct GmHeroCommanderWorld {
    const PartyHeroEntry* (*partyHero)(uint32_t position);  // the own party's heroes; null past the end
    uint32_t (*ownPlayer)();
    bool (*windowVisible)(uint32_t pref);
    uint32_t (*heroAgent)(uint32_t hero);  // 0: no record or not in the world
};
void GmHeroCommanderSetWorld(const GmHeroCommanderWorld* world);

// The window preference of a commander slot.
uint32_t GmHeroCommanderWindowPref(uint32_t slot);

GmCommanderRecord* GmHeroCommanderFind(uint32_t hero);
// Null above slot 6 or for a free slot.
GmCommanderRecord* GmHeroCommanderGetSlot(uint32_t slot);
// The next occupied slot's record from *index on (start at 0); null after slot 6.
GmCommanderRecord* GmHeroCommanderEnum(uint32_t* index);
// The hero's record, or a new one in the lowest free slot; null (logged)
// when all seven slots are taken.
GmCommanderRecord* GmHeroCommanderGetOrCreate(uint32_t hero);
// Stores the hero's place among the player's heroes; null (logged) for a
// hero the party does not list as the player's, or with no free slot.
GmCommanderRecord* GmHeroCommanderSetRosterIndex(uint32_t hero);
// Brings the table in line with the party.
void GmHeroCommanderRefresh();
// Frees the hero's slot and renumbers the heroes after it; false without a record.
bool GmHeroCommanderRemove(uint32_t hero);
