// The trash slot (see InvTrash.h).
#include "Game/Ui/Game/Inventory/InvTrash.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Item/ItemCli.h"
#include "Game/Ui/Char/UiMsgBox.h"
#include "Game/Ui/Game/GmItemHelpers.h"
#include "Game/Ui/Game/Inventory/InvSlot.h"
#include "Game/Ui/Game/Inventory/InvWorld.h"

namespace {

// Accepts dragged items and bags, asks the player about them, and requests the destruction on a
// yes. One rule, InvTrashDragEffect, serves both the hover answer and the drop. The item id then
// travels in the confirmation box's user data until the box reports a button, when the item is
// checked once more.
constexpr uint32_t kConfirmStyles = 0x289010;
constexpr uint32_t kTextDestroy = 23, kTextCancel = 24;
constexpr uint32_t kNameFlags = 255;
constexpr uint32_t kBackpack = 0;

class Trash : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) { FrameSetMouseFlags(hdr.frameId, 0, FRAME_MOUSE_DEFAULT); }

    void Confirm(uint32_t item) {
        // A new drop replaces a question still open, so at most one box uses this child code and
        // it concerns the latest item.
        if (const FrameId open = FrameGetChild(m_frameId, INV_TRASH_CODE_CONFIRM))
            FrameDestroy(open);
        const TextCodedString text = TextEncode(
            INV_TRASH_TEXT_CONFIRM, {TextParam::Coded(TEXT_PARAM_CODED1, InvItemShortName(item, kNameFlags))});
        const FrameId box = UiMsgBoxCreate(m_frameId, INV_TRASH_CODE_CONFIRM, kConfirmStyles, text);
        if (!box)
            return;
        UiMsgBoxSetCaption(box, DLG_MSG_MSG_SET_OK_TEXT, kTextDestroy);
        UiMsgBoxSetCaption(box, DLG_MSG_MSG_SET_CANCEL_TEXT, kTextCancel);
        // The box carries the item itself, so the answer applies to the item that this question
        // named.
        FrameSetUserData(box, item);
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec || rec->childCode != INV_TRASH_CODE_CONFIRM)
            return FrameCallBase(hdr, rec, out);
        if (rec->notifyId == DLG_MSG_NOTIFY_OK) {
            const uint32_t item = uint32_t(FrameGetUserData(rec->childFrameId));
            // The item may have left the inventory while the player read the
            // question.
            if (GmItemWorldGet().validate(item))
                InvWorldGet().destroy(item);
            else
                LogWrite(LOG_DEBUG, "Inventory: item %u is gone; nothing to destroy", item);
        }
        // Any other notification from the box, cancel included, also ends here: handled, with
        // nothing destroyed.
        return 1;
    }
    int32_t OnMeasure(const FrameMsgHdr&, FrameMeasureRec* rec) {
        rec->desired[0] = INV_TRASH_SIZE;
        rec->desired[1] = INV_TRASH_SIZE;
        return 1;
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        auto* rec = static_cast<FrameDragRec*>(data);
        switch (hdr.msgId) {
        // A drag without data counts as item 0, which gets effect 0.
        case FRAME_MSG_DRAG_OVER:
            if (rec && rec->resultOut)
                *rec->resultOut = int32_t(
                    InvTrashDragEffect(rec->type, rec->data ? *static_cast<const uint32_t*>(rec->data) : 0));
            return 1;
        case FRAME_MSG_DROP:
            if (rec && rec->data) {
                const uint32_t item = *static_cast<const uint32_t*>(rec->data);
                // The drop is judged afresh and does not rely on an earlier hover answer, so a
                // refused bag opens no question.
                if (InvTrashDragEffect(rec->type, item) == INV_TRASH_EFFECT)
                    Confirm(item);
            }
            return 1;
        default:
            break;
        }
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

// Returns 0 for a refusal. Item 0 and items that fail validation are refused before the drag's
// kind matters, and kinds other than item and bag are refused as well.
uint32_t InvTrashDragEffect(uint32_t code, uint32_t item) {
    const GmItemWorld& g = GmItemWorldGet();
    if (!item || !g.validate(item))
        return 0;
    if (code == INV_DRAG_ITEM)
        return INV_TRASH_EFFECT;
    if (code != INV_DRAG_BAG)
        return 0;
    // A bag not in use counts as empty.
    uint32_t bag = INV_BAG_NONE, occupied = 0;
    g.bagInfo(item, &bag, &occupied);
    // The backpack is refused even when empty; for other bags in use the count decides. Bag 1 with
    // 0 items gives 4, bag 2 with 1 item gives 0.
    if (bag == kBackpack || (bag != INV_BAG_NONE && occupied))
        return 0;
    return INV_TRASH_EFFECT;
}

int32_t InvTrashProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Trash>(hdr, data, out);
}
