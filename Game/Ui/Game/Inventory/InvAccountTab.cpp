// The storage window's tabs (see InvAccountTab.h).
#include "Game/Ui/Game/Inventory/InvAccountTab.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlPage.h"
#include "Engine/Frame/FrameInput.h"
#include "Game/Ui/Game/GmItemHelpers.h"
#include "Game/Ui/Game/Inventory/InvAccountRules.h"
#include "Game/Ui/Game/Inventory/InvBag.h"
#include "Game/Ui/Game/Inventory/InvSlot.h"
#include "Game/Ui/Game/Inventory/InvWorld.h"

namespace {

// Lets a dragged item open a storage pane or go into it through the pane's tab. Drag-over and drop
// both judge the item with InvAccountTabDragEffect, so a drop is accepted under the same test that
// the hover answered. The page is worked out from the tab's child code on each message, and the
// hold timer is the one state kept between messages. When that timer runs out it clicks the tab,
// just as a split drop does before its move.
constexpr uint32_t kTimerHold = 0;

// The tab of page c has the child code ~c.
uint32_t PageOf(FrameId tab) {
    // Inverting twice gives the number back: page 2 has the code 0xFFFFFFFD, and ~0xFFFFFFFD is 2.
    return uint32_t(~int32_t(FrameGetChildCode(tab)));
}

void Press(FrameId tab) {
    FrameSend(tab, CTL_BTN_MSG_CLICK, nullptr, nullptr);
}

void Deposit(FrameId tab, uint32_t item, bool split) {
    const uint32_t page = PageOf(tab);
    if (page == INV_ACCOUNT_PAGE_MATERIALS) {
        // The material storage keeps each kind in its own place.
        const uint32_t kind = InvWorldGet().materialKind(item);
        if (kind != INV_MATERIAL_NONE)
            InvBroadcastMove(item, INV_BAG_MATERIALS, kind, split);
        return;
    }
    // The page may have no frame, or one that is not a bag control and has no use for this
    // message; in both cases nothing is sent.
    const FrameId pane = CtlPageGetPageFrame(FrameGetParent(tab), int32_t(page));
    InvSlotDrop drop = {item, split ? 1u : 0u};
    if (pane && FrameHasClass(pane, InvBagProc))
        FrameSend(pane, INV_BAG_MSG_MOVE_IN, &drop, nullptr);
}

}  // namespace

uint32_t InvAccountTabDragEffect(uint32_t page, uint32_t code, uint32_t item) {
    if (code != INV_DRAG_ITEM || !item || !GmItemWorldGet().validate(item))
        return 0;
    if (page == INV_ACCOUNT_PAGE_MATERIALS && InvWorldGet().materialKind(item) == INV_MATERIAL_NONE)
        return 0;
    return INV_ACCOUNT_TAB_EFFECT;
}

int32_t InvAccountTabProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId tab = hdr.frameId;
    auto* rec = static_cast<FrameDragRec*>(data);
    switch (hdr.msgId) {
    case FRAME_MSG_DRAG_OVER:
        if (rec && rec->resultOut)
            *rec->resultOut = int32_t(InvAccountTabDragEffect(
                PageOf(tab), rec->type, rec->data ? *static_cast<const uint32_t*>(rec->data) : 0));
        return 1;
    // Data is only tested for null here: non-null starts the hold, null ends it.
    case FRAME_MSG_DRAG_TARGET:
        if (data)
            FrameSetTimer(tab, kTimerHold, INV_ACCOUNT_TAB_HOLD_SECONDS);
        else
            FrameKillTimer(tab, kTimerHold);
        break;
    case FRAME_MSG_TIMER:
        if (const auto* timer = static_cast<const FrameTimerRec*>(data); timer && timer->id == kTimerHold) {
            FrameKillTimer(tab, kTimerHold);
            // The pane opens while an item is held over its tab.
            if (FrameIsEnabled(tab))
                Press(tab);
            return 1;
        }
        break;
    case FRAME_MSG_DROP:
        if (rec && rec->data) {
            // Without this, an item dropped before the half second is up would still open the pane
            // afterwards.
            FrameKillTimer(tab, kTimerHold);
            const uint32_t item = *static_cast<const uint32_t*>(rec->data);
            if (InvAccountTabDragEffect(PageOf(tab), rec->type, item) != INV_ACCOUNT_TAB_EFFECT || !FrameIsEnabled(tab))
                return 1;
            const bool split = (rec->mods & FRAME_MOD_SHIFT) != 0;
            // The click has to come before the move, so that the pane is already showing when the
            // quantity is asked for.
            if (split)
                Press(tab);
            Deposit(tab, item, split);
        }
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}
