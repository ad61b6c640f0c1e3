// The auxiliary bag's window (see InvAuxiliary.h).
#include "Game/Ui/Game/Inventory/InvAuxiliary.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Item/ItemCli.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Game/Inventory/InvBag.h"
#include "Game/Ui/Game/Inventory/InvSlot.h"
#include "Game/Ui/Game/Inventory/InvWorld.h"

#include <vector>

namespace {

// Shows the auxiliary bag's places as slots and lets the player claim their contents. The window
// reads the bag once, at creation, into m_slotItem; after that only "item taken" broadcasts change
// what it shows. A click on the button merely sends a request, and the slots empty when the
// removals are reported back. m_count follows the list down, and the removal that finds it at 0
// destroys the window. Code outside reads the count through a message private to this file, sent
// by InvAuxiliaryGetCount.
constexpr uint32_t kSlotFlags = INV_SLOT_STACK_COUNT;  // shows stacks, takes no drops
constexpr uint32_t kButtonStyles = CTL_BTN_STYLE_NO_BOX;  // 0x40000
constexpr uint32_t kMsgGetCount = 98;                   // out: u32

class Auxiliary : public CtlInstance {
public:
    // Equals the number of nonzero entries in m_slotItem; OnTaken lowers both together.
    uint32_t m_count = 0;
    std::vector<uint32_t> m_slotItem;

    FrameId SlotFrame(uint32_t index) const { return FrameGetChild(m_frameId, index + INV_AUX_SLOT_CODE_FIRST); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        InvWorldGet().enumBag(int32_t(INV_BAG_AUXILIARY), &m_slotItem);
        // The count is taken from the list the slots show, so that each
        // emptied slot brings the window one step nearer to closing.
        for (uint32_t item : m_slotItem)
            m_count += item ? 1 : 0;
        // Empty places get a slot too, so list index, bag place and child code stay in step.
        for (uint32_t i = 0; i < m_slotItem.size(); ++i) {
            const FrameId slot = InvSlotCreate(hdr.frameId, 0, i + INV_AUX_SLOT_CODE_FIRST, nullptr);
            InvSlotSetItem(slot, m_slotItem[i]);
            InvSlotSetFlags(slot, kSlotFlags);
        }
        const FrameId accept =
            FrameCreate(hdr.frameId, kButtonStyles, INV_AUX_CODE_ACCEPT_ALL, UiCtlBtnProc, 0, u"AcceptAll");
        CtlBtnSetCodedText(accept, TextEncodeId(INV_AUX_TEXT_ACCEPT_ALL));
        FrameApplyForm(hdr.frameId, u"Inventory-Aux");
        FrameRegisterMsg(hdr.frameId, ITEM_MSG_ITEM_TAKEN);
    }
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        for (uint32_t i = 0; i < m_slotItem.size(); ++i)
            if (const FrameId slot = SlotFrame(i))
                FrameSetRect(slot, InvAuxiliarySlotPlace(i, rec->clientHeight), {INV_SLOT_WIDTH, INV_SLOT_HEIGHT});
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec || rec->childCode != INV_AUX_CODE_ACCEPT_ALL)
            return FrameCallBase(hdr, rec, out);
        // With nothing left the click is still consumed, but no request goes out.
        if (rec->notifyId == CTL_BTN_NOTIFY_CLICK && m_count)
            InvWorldGet().acceptAll(int32_t(INV_BAG_AUXILIARY));
        return 1;
    }
    // {inventory, item, bag slot, slot}: an item left a bag.
    void OnTaken(const uint32_t* words) {
        if (words[2] != INV_BAG_AUXILIARY)
            return;
        for (uint32_t i = 0; i < m_slotItem.size(); ++i) {
            // An emptied place holds 0, so the zero test keeps a message naming item 0 from
            // matching it. Clearing the entry below also makes a repeated report of the same item
            // harmless: it no longer matches and is not counted twice.
            if (!m_slotItem[i] || m_slotItem[i] != words[1])
                continue;
            m_slotItem[i] = 0;
            if (const FrameId slot = SlotFrame(i)) {
                InvSlotSetItem(slot, 0);
                InvSlotSetFlags(slot, kSlotFlags);
            }
            if (m_count)
                --m_count;
        }
        // Tested even when no slot matched, so a window opened on an empty bag closes at the next
        // removal reported for this bag.
        if (!m_count) {
            LogWrite(LOG_DEBUG, "Inventory: the auxiliary bag is empty; its window closes");
            FrameDestroy(m_frameId);
        }
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case ITEM_MSG_ITEM_TAKEN:
            if (data) {
                OnTaken(static_cast<const uint32_t*>(data));
                return 1;  // the frame may be gone
            }
            break;
        case kMsgGetCount:
            if (out)
                *static_cast<uint32_t*>(out) = m_count;
            return 1;
        default:
            break;
        }
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

// Rows run downwards from the top while y is measured from the bottom. Slot 9 at height 200 is
// column 1, row 2: x = 41, y = 200 - 48 - 100 = 52.
MathVec2 InvAuxiliarySlotPlace(uint32_t index, float height) {
    const uint32_t column = index % INV_AUX_COLUMNS, row = index / INV_AUX_COLUMNS;
    return {INV_BAG_COLUMN_STEP * float(column), height - INV_SLOT_HEIGHT - INV_BAG_ROW_STEP * float(row)};
}

int32_t InvAuxiliaryProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Auxiliary>(hdr, data, out);
}

uint32_t InvAuxiliaryGetCount(FrameId window) {
    uint32_t count = 0;
    // The class test matters because the bag control answers the same message number by writing a
    // different record. For another kind of frame, or none, the count stays 0.
    if (window && FrameHasClass(window, InvAuxiliaryProc))
        FrameSend(window, kMsgGetCount, nullptr, &count);
    return count;
}
