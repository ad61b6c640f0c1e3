// The game view's part in the skill windows. Its routing table (GmViewRoute)
// opens the skill capture (row 44, anew) and toggles the deck builder
// (row 10); the handlers here are that table's rows for the taught skill's
// placement (row 45, anew, after closing the character windows) and the
// tome's choice (row 46, anew, under the item's name, only for an offer
// that holds up), and for the characters' attribute changes and heroes
// joining a player, which reach the skill lists' memory of open groups.
// The view refreshes that memory as it comes; leaving the game empties it
// with the game-UI context (a companion of GmContext). The windows and the
// memory belong to units the view does not depend on: their procedures are
// registered by row (GmViewRegisterWindowProc) and the memory's calls and
// the tome's checks come in as hooks. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Engine/Text/Text.h"

#include <cstdint>

// Any member may be null.
struct GmViewSkillHooks {
    void (*contextRefreshAll)();
    void (*attributeChanged)(uint32_t agent, uint32_t attribute);
    void (*playerCharacterChanged)(uint32_t agent, uint32_t player);
    // Whether a tome message's words {item, profession, elite} may open the
    // tome window (the item held, the offer sound); it logs why not. Null:
    // no tome window opens.
    bool (*tomeOfferValid)(const uint32_t* words);
    // The tome window's title: the item's name. Null: the row's title.
    TextCodedString (*tomeTitle)(uint32_t item);
};
void GmViewSetSkillHooks(const GmViewSkillHooks* hooks);  // null: none

// The view calls this as it comes.
void GmViewSkillsEnter();

// Routing handlers: the placement (CHAR_MSG_SKILL_OFFER), the tome
// (ITEM_MSG_SKILL_TOME), an attribute removed or changed
// (CHAR_MSG_ATTRIB_REMOVED, CHAR_MSG_ATTRIB_ENTRY) and a hero added to a
// party (PARTY_MSG_HERO_ADDED).
void GmViewSkillsOnPlace(FrameId view, uint32_t msgId, void* data, void* out);
void GmViewSkillsOnTome(FrameId view, uint32_t msgId, void* data, void* out);
void GmViewSkillsOnAttribute(FrameId view, uint32_t msgId, void* data, void* out);
void GmViewSkillsOnHeroAdded(FrameId view, uint32_t msgId, void* data, void* out);
