// The weapon bar as the game view's heads-up element (child code 125): a
// container (GmWeaponBarProc) holding one tile (GmWeaponSlotProc) per
// weapon set the preferences show, over the bar's logic (GmWeaponBar.h).
// The bar lays the tiles out in its grid, selects a set on a tile's click
// and on the view's key messages, follows the item client's set changes
// and refusals, and animates the tiles' zoom on the frame tick. A tile
// draws the set's background (the plain half, the active half over it as it
// grows), the weapon and off-hand icons and the key of its set; it carries
// the items' tip and takes a weapon dragged onto it. What the bar reads and
// sends goes through GmWeaponBarWorld (GmWeaponBarSetWorld), so tests script
// it. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Game/Play/GmWeaponBar.h"

#include <cstdint>

enum : uint32_t {
    GM_WEAPON_BAR_MSG_SELECT_SET = 84,  // data: const uint32_t*, the set
    GM_WEAPON_BAR_MSG_CYCLE_SET = 85,   // data: const uint32_t*, not 0 next, 0 previous
    GM_WEAPON_BAR_MSG_GET_STATE = 86,   // out: GmWeaponBarState (tests)
};
constexpr uint32_t GM_WEAPON_BAR_HUD_CODE = 125;
constexpr uint32_t GM_WEAPON_TILE_CODE_FIRST = 0x10000000;
// The tile's item icons (children of a tile).
constexpr uint32_t GM_WEAPON_TILE_CHILD_OFF_HAND = 0, GM_WEAPON_TILE_CHILD_WEAPON = 1;
// The art: the tiles' background (left half plain, right half active) and
// the key labels' 5 x 5 cells of 24 pixels.
constexpr uint32_t GM_WEAPON_ART_BACKGROUND = 144758, GM_WEAPON_ART_KEYS = 143032;
// The drop result of a weapon taken by a tile.
constexpr int32_t GM_WEAPON_DROP_TAKEN = 6;

struct GmWeaponBarState {
    uint32_t current, pending, highlighted;
    float zoom[GM_WEAPON_SETS];
};

// The child code of a set's tile.
inline uint32_t GmWeaponBarGetTileCode(uint32_t set) {
    return GM_WEAPON_TILE_CODE_FIRST + set;
}

// Sends the bar a set or cycle message with its word, as the game view
// does (by address).
void GmWeaponBarSendWord(FrameId bar, uint32_t msg, uint32_t word);

const GmWeaponBarWorld& GmWeaponBarGetWorld();
void GmWeaponBarSetWorld(const GmWeaponBarWorld& world);
// The running client's: the preferences, the item and character clients.
GmWeaponBarWorld GmWeaponBarWorldDefault();

int32_t GmWeaponBarProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmWeaponSlotProc(const FrameMsgHdr& hdr, void* data, void* out);

// Installs the bar in the running client as the game view's element 125.
void GmWeaponBarInstall();
