// The pet commander: the small floating window that commands a pet of the
// player or of one of its heroes: the pet's portrait, effect rows, health
// bar and three behaviour mode buttons; aggressive also locks the pet onto
// the player's target. The registry holds eight of them
// (PetCommanderPlayer, PetCommanderHero0..6); the create parameter is the
// pet's agent id. Procedures GmPetCommanderProc and
// GmPetCommanderButtonProc. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>
#include <string>

constexpr uint32_t GM_PET_COMMANDER_BUTTON_ART = 283999;  // 6 images, 128 x 64

constexpr uint32_t GM_PET_COMMANDER_CHILD_MODE_FIRST = 0;  // 0, 1, 2 by mode
constexpr uint32_t GM_PET_COMMANDER_CHILD_PORTRAIT = 4;
constexpr uint32_t GM_PET_COMMANDER_CHILD_EFFECTS = 5;
constexpr uint32_t GM_PET_COMMANDER_CHILD_HEALTH = 6;
constexpr uint32_t GM_PET_COMMANDER_CHILD_EFFECTS_2 = 7;

enum : uint32_t {
    PET_COMMANDER_MSG_GET_PET = 84,     // window: out the pet agent; button: choose its mode
    PET_COMMANDER_MSG_GET_STATE = 86,   // window: out GmPetCommanderState; button: out GmCommanderButtonState
};
// Broadcasts with the pet agent id.
constexpr uint32_t UI_MSG_PET_COMMANDER_NUMBER = 0x100001A7;  // {pet}, out: the number in the title
constexpr uint32_t UI_MSG_PET_COMMANDER_CLOSED = 0x100001AE;
constexpr uint32_t UI_MSG_PET_COMMANDER_QUERY = 0x100001AF;   // {pet}, out: 1 when open
constexpr uint32_t UI_MSG_PET_COMMANDER_OPENED = 0x100001B1;

struct GmPetCommanderState {
    uint32_t pet;
    uint32_t mode;    // the pet's current mode (GM_COMMANDER_MODE_NONE for one the client does not know)
    uint32_t locked;  // the locked target, 0 none
    std::u16string title;  // coded
};

int32_t GmPetCommanderProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmPetCommanderButtonProc(const FrameMsgHdr& hdr, void* data, void* out);

// Opens a commander for the pet; none (0) when the pet has no record (it
// can go between the realm's open message and the window).
FrameId GmPetCommanderOpen(FrameId parent, uint32_t styles, uint32_t code, uint32_t pet);
GmPetCommanderState GmPetCommanderGetState(FrameId commander);
