// The dye window: the player drops an item on a preview of the character
// and up to four dyes into four slots; the preview shows the mixed colour,
// a warning stands in for a useless mix, and Apply sends one dye request
// (0x6a) for the item. Items are read through the item helpers' world
// (GmItemHelpers.h). Procedures GmDyeProc (create parameter: null or a
// GmDyeCreate*), GmDyeSlotProc (over the item image) and GmDyePreviewProc
// (a character doll). Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>
#include <string>

constexpr uint32_t GM_DYE_CHILD_APPLY = 0;
constexpr uint32_t GM_DYE_CHILD_CANCEL = 1;
constexpr uint32_t GM_DYE_CHILD_SLOT_FIRST = 2;  // 2..5
constexpr uint32_t GM_DYE_CHILD_PREVIEW = 6;
constexpr uint32_t GM_DYE_CHILD_WARNING = 8;
constexpr uint32_t GM_DYE_PREVIEW_CHILD_DOLL = 0;
constexpr uint32_t GM_DYE_APPLY_SOUND = 144759;

struct GmDyeCreate {
    uint32_t firstDye;  // goes into slot 0
    uint32_t item;
};

enum : uint32_t {
    GM_DYE_MSG_GET_STATE = 100,        // window: out GmDyeState
    GM_DYE_SLOT_MSG_CLEAR = 100,       // slot: empties quietly
    GM_DYE_SLOT_MSG_SET_DYE = 101,     // slot: shows a dye quietly
    GM_DYE_PREVIEW_MSG_SET_MIX = 100,  // preview: the mix
    GM_DYE_PREVIEW_MSG_CLEAR = 101,    // preview: no item
    GM_DYE_PREVIEW_MSG_GET_ITEM = 102, // preview: out the item
};
constexpr uint32_t GM_DYE_SLOT_NOTIFY_DYE = 7;      // param: the slot's new dye or 0
constexpr uint32_t GM_DYE_PREVIEW_NOTIFY_ITEM = 9;  // param: the new item or 0

struct GmDyeState {
    uint32_t dyes[4];
    uint32_t item;
    uint32_t mix;
    uint32_t warning;  // text id, 0 none
};

int32_t GmDyeProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmDyeSlotProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmDyePreviewProc(const FrameMsgHdr& hdr, void* data, void* out);

GmDyeState GmDyeGetState(FrameId window);
// Where Apply's request goes; null restores the item client's.
void GmDyeSetSender(bool (*send)(uint32_t item, unsigned count, const uint32_t dyes[]));
