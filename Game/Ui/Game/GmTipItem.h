// The item tooltips: tooltip frames (UiCtlTipProc underneath) that describe
// a client item, a competitive item or unlock, an item with an overriding
// count, a stack offered in several stacks, two items at once (a weapon set
// with both hands filled) and an item element. Controls attach them with
// FrameSetTooltip and a copy of the create record. The texts come from the
// item client's builders (through GmItemWorld); a tip rebuilds them when
// the item client's item-changed broadcast (ITEM_MSG_CHANGED) names one of
// its items.
//
// Children: markup texts, 1 the title (text style 7) and 0 the body; the
// pair tip adds 3 and 2 for its second item, the stack tip 2 for its stack
// line. Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameMsg.h"
#include "Game/Item/ItemCli.h"

#include <cstdint>

constexpr uint32_t GM_TIP_ITEM_OWNER_STYLE = 0x1000;  // describe the item for the agent holding it
constexpr uint32_t GM_TIP_ITEM_WIDTH_MAX = 400;
constexpr float GM_TIP_ITEM_GAP = 5;
constexpr uint32_t GM_TIP_ITEM_TITLE_STYLE = 7;
constexpr uint32_t GM_TIP_ITEM_NAME_ALL = 255;  // the name flags the item image passes

// Create records (32-bit words).
struct GmTipItemRecord {
    uint32_t item;  // item id, PvP item index or PvP unlock index
    uint32_t nameFlags;
};
struct GmTipItemCountRecord {
    uint32_t item;
    uint32_t count;  // the stack count override, or the stack size
    uint32_t nameFlags;
};
struct GmTipItemPairRecord {
    uint32_t itemA, itemB;
    uint32_t nameFlags;
};
struct GmTipItemElementRecord {
    uint32_t element;  // below 41
};

int32_t GmTipItemProc(const FrameMsgHdr& hdr, void* data, void* out);        // GmTipItemRecord
int32_t GmTipItemPvpProc(const FrameMsgHdr& hdr, void* data, void* out);     // GmTipItemRecord
int32_t GmTipItemUnlockProc(const FrameMsgHdr& hdr, void* data, void* out);  // GmTipItemRecord
int32_t GmTipItemCountProc(const FrameMsgHdr& hdr, void* data, void* out);   // GmTipItemCountRecord
int32_t GmTipItemStackProc(const FrameMsgHdr& hdr, void* data, void* out);   // GmTipItemCountRecord
int32_t GmTipItemPairProc(const FrameMsgHdr& hdr, void* data, void* out);    // GmTipItemPairRecord
int32_t GmTipItemElementProc(const FrameMsgHdr& hdr, void* data, void* out); // GmTipItemElementRecord

// A title and body measured within (limit, height): the title first, then
// the body below it and 5 units apart, no gap for an empty body.
MathVec2 GmTipItemMeasurePair(MathVec2 title, MathVec2 body, float limit, float height);

// The stack line's text: 1060 {short name, stacks, stack size} when the
// quantity holds a whole stack, else 1061 {short name, stack size}.
const char16_t* GmTipItemStackLine(const char16_t* shortName, uint32_t quantity, uint32_t stackSize);
