// The skill placement window: when a character teaches the player a skill
// (or offers one the player does not own) it shows the skill on a card and
// the controlled character's eight skill bar slots; the player picks the
// slot the skill goes into (Equip sends 60 with it) or puts it off (Cancel
// or closing sends 60 with -1). One request per window. The create
// parameter is the address of a GmSkPlaceOffer. Procedure GmSkPlaceProc;
// the slot icons are GmSkPlaceSlotProc over the skill image. Game thread
// only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

struct GmSkPlaceOffer {
    uint32_t skill;
    uint32_t agent;    // who offers it
    uint32_t learned;  // non-zero when the character knows the skill
};

enum : uint32_t {
    GM_SK_PLACE_CODE_TITLE = 0,
    GM_SK_PLACE_CODE_LEARNED = 1,
    GM_SK_PLACE_CODE_CARD = 2,
    GM_SK_PLACE_CODE_NO_ROOM = 3,
    GM_SK_PLACE_CODE_LATER = 4,
    GM_SK_PLACE_CODE_EQUIP = 5,
    GM_SK_PLACE_CODE_CANCEL = 6,
    GM_SK_PLACE_CODE_BORDER = 7,
    GM_SK_PLACE_CODE_NEW_SKILL = 8,
    GM_SK_PLACE_CODE_SLOT_FIRST = 9,  // 9..16: bar slots 0..7
};
constexpr uint32_t GM_SK_PLACE_SLOTS = 8;
constexpr uint32_t GM_SK_PLACE_NONE = 0xFFFFFFFF;
// A slot icon's notification when the player clicks it.
constexpr uint32_t GM_SK_PLACE_SLOT_NOTIFY_CLICKED = 7;
// Slot icon message: marked (1) or not (0) as the chosen slot.
constexpr uint32_t GM_SK_PLACE_SLOT_MSG_MARK = 93;

struct GmSkPlaceWorld {
    uint32_t (*controlledAgent)();
    uint32_t (*hotkeySkill)(uint32_t agent, uint32_t hotkey);
    void (*sendPlace)(uint32_t slot);
};
void GmSkPlaceSetWorld(const GmSkPlaceWorld* world);  // null: the defaults

int32_t GmSkPlaceProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmSkPlaceSlotProc(const FrameMsgHdr& hdr, void* data, void* out);
constexpr uint32_t GM_SK_PLACE_MSG_GET_CHOSEN = 84;  // out: uint32_t
// The slot chosen so far, GM_SK_PLACE_NONE for none.
uint32_t GmSkPlaceGetChosenSlot(FrameId window);
