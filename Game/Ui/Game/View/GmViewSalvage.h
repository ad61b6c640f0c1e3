// The game view's salvage flow: the inventory tells the view which item a
// kit is used on (UI_MSG_INV_SALVAGE_TARGET {target, kit}; {0, 0} forgets
// it), and when the server says what the item yields ({.., item, three
// components}) the view decides by the item's flags and the kit: an item
// that cannot be salvaged is refused with an error and the salvage is
// cancelled; otherwise it is salvaged at once, asked about first (children
// GM_SALVAGE_CODE_CONFIRM and GM_SALVAGE_CODE_CONFIRM_MARKED, answered
// with the two confirmations or a cancel), or shown in the salvage window
// (registry row GM_WINDOW_SALVAGE, create record GmSalvageWindowRecord).
// The answers go out through the routing's effects
// (GmViewRoute.h). Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    GM_SALVAGE_CODE_CONFIRM = 109,
    GM_SALVAGE_CODE_CONFIRM_MARKED = 110,
};
// The answers to a pending salvage (GmRouteEffects::salvageAnswer).
enum : uint32_t {
    GM_SALVAGE_CANCEL = 0,
    GM_SALVAGE_CONFIRM_MARKED = 1,
    GM_SALVAGE_CONFIRM = 2,
};
// The salvage window's create record: the item the server named, what it
// yields, the item salvaged and the kit.
struct GmSalvageWindowRecord {
    uint32_t named;
    uint32_t components[3];
    uint32_t target;
    uint32_t kit;
};

void GmViewRouteOnSalvageTarget(FrameId view, uint32_t msgId, void* data, void* out);
void GmViewRouteOnSalvageYield(FrameId view, uint32_t msgId, void* data, void* out);
// The salvage's questions answered; false for another child.
bool GmViewSalvageNotify(FrameId view, const FrameNotifyRec& rec);
// A new view keeps no salvage begun before it.
void GmViewSalvageForget();
// The salvage the view keeps (tests).
void GmViewSalvageGetTarget(uint32_t* target, uint32_t* kit);
