// What the hero and pet commander windows share: the character client's
// hero and pet records and requests they read and send (through
// GmCommanderWorld, with defaults over the client and test stand-ins), the
// names in their tooltips and titles, and their buttons' image lists,
// paint and tooltip. The agent views come through the combat world
// (GmCombatWorld.h). Game thread only.
#pragma once

#include "Engine/Frame/FrameImageList.h"
#include "Engine/Frame/FrameMsg.h"
#include "Engine/Text/Text.h"

#include <cstdint>
#include <string>

struct CharHeroActive;
struct CharPet;

struct GmCommanderWorld {
    const CharHeroActive* (*heroOf)(uint32_t agent);  // null: no hero of the player
    const CharPet* (*petOf)(uint32_t agent);          // null: no pet record
    uint32_t (*mapKind)();                            // 0 towns and outposts, 1 combat areas
    TextCodedString (*agentName)(uint32_t agent);     // may be null
    TextCodedString (*itemName)(uint32_t item);       // an item's short name, may be null
    // The hero's commander number (0..6), or GM_HERO_ROSTER_UNKNOWN.
    uint32_t (*heroNumber)(uint32_t hero);
    // Requests 21 {agent, mode}, 22 {agent, target or 0} and 23 {agent}.
    void (*setAiMode)(uint32_t agent, uint32_t mode);
    void (*lockTarget)(uint32_t agent, uint32_t target);
    void (*heroDropBundle)(uint32_t agent);
};
GmCommanderWorld GmCommanderDefaultWorld();
// Null restores the defaults.
void GmCommanderSetWorld(const GmCommanderWorld* world);
const GmCommanderWorld& GmCommanderGetWorld();

// The player's current target may be attacked (a valid character of
// allegiance 2 or 3).
bool GmCommanderTargetAttackable(uint32_t agent);
// A character's name, text 704 for anything else.
std::u16string GmCommanderNameOf(uint32_t agent);

// A button kind's class-wide image lists: its six or four 32 x 32 images
// and the shared hover highlight.
struct GmCommanderImages {
    HFrameImageList buttons = nullptr;
    HFrameImageList highlight = nullptr;
};
void GmCommanderImagesCreate(GmCommanderImages* images, uint32_t art, FrameImageDims artSize, uint32_t count);
void GmCommanderImagesClose(GmCommanderImages* images);
// Paints a button's image centred at 32 x 32 and the highlight over it
// while the pointer is over the button.
void GmCommanderPaintButton(FrameId button, const void* repaintRec, const GmCommanderImages& images, uint32_t image);
// Sets (non-empty coded text) or clears the button's game tooltip.
void GmCommanderSetTip(FrameId button, const std::u16string& coded);
