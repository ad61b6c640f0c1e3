// The drop menu (see UiCtlDropMenu.h).
#include "Game/Ui/Controls/UiCtlDropMenu.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Controls/UiCtlDivider.h"
#include "Game/Ui/Controls/UiCtlTip.h"
#include "Game/Ui/Controls/UiCtlToggleSlot.h"

namespace {

// Runs the menu as one frame procedure whose children are a button and, while open, a list. The
// button's on and off notices open and destroy the list; opening it sends the fill notice, and the
// parent answers by sending add messages back into the same procedure. A chosen entry arrives from
// the list as a nested notice and leaves for the parent as its user value. When the list is
// destroyed, its notice resets the button and sets a mark in the button's user data that blocks
// reopening until the next pre-render.
constexpr uint32_t kButtonStyles = FRAME_STYLE_FILL_PARENT;
constexpr uint32_t kListAnchors = FRAME_ANCHOR_X_NEAR | FRAME_ANCHOR_Y_FAR;
constexpr uint32_t kListGamepadFlags = 8;
// Sent to whatever class serves as the button, so a custom buttonProc has to give 85 and 86 these
// meanings. The menu's own messages reuse both numbers, but on the menu's frame.
constexpr uint32_t kButtonMsgSetValue = 85;
constexpr uint32_t kButtonMsgSetToggled = 86;

struct DropMenu {
    // Child code for the next list item, separators included: three entries and a separator take 0
    // to 3 and leave 4. It restarts at 0 only for a new or just cleared list, so codes don't
    // repeat within one.
    uint32_t nextCode = 0;
};

FrameId Button(FrameId frameId) {
    return FrameGetChild(frameId, UI_CTL_DROP_MENU_CODE_BUTTON);
}

FrameId List(FrameId frameId) {
    return FrameGetChild(frameId, UI_CTL_DROP_MENU_CODE_LIST);
}

void CloseList(FrameId frameId) {
    if (const FrameId list = List(frameId))
        FrameDestroy(list);
}

void OpenList(FrameId frameId, DropMenu* menu, bool gamepad) {
    const FrameId button = Button(frameId);
    // Nonzero from the list's destruction to the next pre-render. The mark takes up the button's
    // user data, so a value stored there by other code would be overwritten or mistaken for it.
    if (FrameGetUserData(button)) {
        // The click that closed the list this frame: it stays closed, and
        // so does the button.
        FrameSend(button, kButtonMsgSetToggled, nullptr, nullptr);
        return;
    }
    if (List(frameId))
        return;
    menu->nextCode = 0;
    const FrameId list =
        FrameCreate(frameId, UI_CTL_DROP_MENU_LIST_STYLES, UI_CTL_DROP_MENU_CODE_LIST, CtlFrameListProc, 0, nullptr);
    FrameSubclass(list, UiCtlTipProc, 0);
    FrameSetRectAnchored(list, {0, 0}, {0, 0}, kListAnchors);
    // The list has to exist by now: the parent adds its entries during this call, and AddItem
    // drops them when it finds no list.
    FrameNotify(frameId, UI_CTL_DROP_MENU_NOTIFY_FILL, 0, nullptr);
    // Checked again because the parent's handler has just run and may have closed the list, for
    // instance by disabling the menu.
    if (gamepad && FrameIsValid(list)) {
        FrameSetGamepadFlags(list, kListGamepadFlags, 0);
        FrameSetGamepadFocus(list);
    }
}

void AddItem(FrameId frameId, DropMenu* menu, uint32_t styles, FrameProc proc, uintptr_t createParam,
             uintptr_t userValue) {
    const FrameId list = List(frameId);
    if (!list) {
        LogWrite(LOG_ERROR, "UiCtlDropMenu: an entry added while the list is closed; dropped");
        return;
    }
    CtlFrameListAddRec rec = {styles, menu->nextCode++, proc, createParam};
    FrameId item = 0;
    FrameSend(list, CTL_FRAMELIST_MSG_ADD_ITEM, &rec, &item);
    if (item)
        FrameSetUserData(item, userValue);
}

void OnNotify(FrameId frameId, DropMenu* menu, const FrameNotifyRec& rec) {
    if (rec.childCode == UI_CTL_DROP_MENU_CODE_BUTTON) {
        // The param is read as a mouse record only when the button is a toggle slot; with another
        // class the list still opens, but without taking the gamepad focus.
        if (rec.notifyId == UI_CTL_TOGGLE_SLOT_NOTIFY_ON) {
            // Opened with the gamepad's button: the list takes the gamepad.
            const auto* click = FrameHasClass(rec.childFrameId, UiCtlToggleSlotProc)
                                    ? reinterpret_cast<const FrameMouseRec*>(rec.param)
                                    : nullptr;
            OpenList(frameId, menu, click && (click->clickFlags & FRAME_CLICK_GAMEPAD));
        }
        else if (rec.notifyId == UI_CTL_TOGGLE_SLOT_NOTIFY_OFF)
            CloseList(frameId);
        return;
    }
    if (rec.childCode != UI_CTL_DROP_MENU_CODE_LIST)
        return;
    // The list wraps an item's own notice: rec.param points to a second record, whose childFrameId
    // is the entry itself.
    if (rec.notifyId == CTL_FRAMELIST_NOTIFY_ITEM && rec.param) {
        const auto* item = reinterpret_cast<const FrameNotifyRec*>(rec.param);
        if (item->notifyId != UI_CTL_DROP_MENU_ENTRY_NOTIFY_CHOSEN)
            return;
        // Read before the close, since the value is stored on an entry that goes with the list.
        // The parent is told last, when the menu no longer counts as open.
        const uintptr_t value = FrameGetUserData(item->childFrameId);
        CloseList(frameId);
        FrameNotify(frameId, UI_CTL_DROP_MENU_NOTIFY_CHOSEN, value, nullptr);
    } else if (rec.notifyId == FRAME_NOTIFY_DESTROY) {
        // Until the next frame, a click on the button must not open the
        // list again (it was this click that closed it).
        const FrameId button = Button(frameId);
        FrameSetUserData(button, 1);
        FrameRegisterMsg(frameId, FRAME_MSG_PRE_RENDER);
        FrameSend(button, kButtonMsgSetToggled, nullptr, nullptr);
    }
}

}  // namespace

int32_t UiCtlDropMenuProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    if (hdr.msgId == FRAME_MSG_CREATE) {
        ASSERTMSG(hdr.param && !*hdr.param, "!*hdr.param");
        const uintptr_t param = data ? *static_cast<uintptr_t*>(data) : 0;
        ASSERTMSG(param, "msg.createParam");
        const auto* create = reinterpret_cast<const UiCtlDropMenuCreate*>(param);
        *hdr.param = reinterpret_cast<uintptr_t>(new DropMenu());
        FrameCreate(frameId, kButtonStyles, UI_CTL_DROP_MENU_CODE_BUTTON,
                    create->buttonProc ? create->buttonProc : UiCtlToggleSlotProc, create->buttonParam, nullptr);
        return 0;
    }
    DropMenu* menu = hdr.param && *hdr.param ? reinterpret_cast<DropMenu*>(*hdr.param) : nullptr;
    if (!menu)
        return 0;
    switch (hdr.msgId) {
    case FRAME_MSG_DESTROY:
        delete menu;
        *hdr.param = 0;
        return 0;
    case FRAME_MSG_ENABLE:
        if (!data)
            CloseList(frameId);
        FrameEnable(Button(frameId), data != nullptr);
        return 0;
    case FRAME_MSG_MEASURE: {
        auto* rec = static_cast<FrameMeasureRec*>(data);
        if (!rec || !rec->desired)
            return 0;
        const MathVec2 size = FrameMeasure(Button(frameId), {rec->availableWidth, rec->availableHeight});
        rec->desired[0] = size.x;
        rec->desired[1] = size.y;
        return 1;
    }
    case FRAME_MSG_NOTIFY:
        if (data)
            OnNotify(frameId, menu, *static_cast<const FrameNotifyRec*>(data));
        return 0;
    case FRAME_MSG_PRE_RENDER:
        // Works once per close: drops the mark set when the list was destroyed, then stops
        // listening for pre-render.
        FrameSetUserData(Button(frameId), 0);
        FrameUnregisterMsg(frameId, FRAME_MSG_PRE_RENDER);
        return 0;
    case UI_CTL_DROP_MENU_MSG_ADD_ENTRY:
    case UI_CTL_DROP_MENU_MSG_ADD_DISABLED_ENTRY: {
        ASSERTMSG(data, "entry");
        const auto* item = static_cast<const UiCtlDropMenuItem*>(data);
        const FrameProc proc = item->entry.entryProc ? item->entry.entryProc : UiCtlDropMenuEntryProc;
        const uint32_t styles = hdr.msgId == UI_CTL_DROP_MENU_MSG_ADD_DISABLED_ENTRY ? uint32_t(FRAME_STYLE_DISABLED) : 0u;
        // The create parameter is an address inside the caller's item, so the item has to live
        // through the send. A custom entryProc is handed the same struct.
        AddItem(frameId, menu, styles, proc, reinterpret_cast<uintptr_t>(&item->entry), item->userValue);
        return 1;
    }
    case UI_CTL_DROP_MENU_MSG_ADD_SEPARATOR: {
        const FrameProc proc = out ? reinterpret_cast<FrameProc>(out) : UiCtlDividerProc;
        AddItem(frameId, menu, 0, proc, 0, 0);
        return 1;
    }
    case UI_CTL_DROP_MENU_MSG_GET_BUTTON:
        ASSERTMSG(out, "buttonFrameId");
        *static_cast<FrameId*>(out) = Button(frameId);
        return 1;
    case UI_CTL_DROP_MENU_MSG_REFILL:
        if (const FrameId list = List(frameId)) {
            // The old items go before the codes restart; otherwise new items would take codes
            // still in use. A closed menu skips all this and asks for nothing.
            FrameSend(list, CTL_FRAMELIST_MSG_CLEAR, nullptr, nullptr);
            menu->nextCode = 0;
            FrameNotify(frameId, UI_CTL_DROP_MENU_NOTIFY_FILL, 0, nullptr);
        }
        return 1;
    case UI_CTL_DROP_MENU_MSG_SET_BUTTON_VALUE:
        FrameSend(Button(frameId), kButtonMsgSetValue, data, nullptr);
        return 1;
    default:
        return 0;
    }
}

bool UiCtlDropMenuIsOpen(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    // A list on its way out can still be found as a child, so presence alone doesn't mean open.
    return List(frameId) != 0 && !FrameIsDestroying(List(frameId));
}

FrameId UiCtlDropMenuGetButton(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    FrameId button = 0;
    FrameSend(frameId, UI_CTL_DROP_MENU_MSG_GET_BUTTON, nullptr, &button);
    return button;
}

void UiCtlDropMenuAddEntry(FrameId frameId, const UiCtlDropMenuItem& item, bool enabled) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, enabled ? UI_CTL_DROP_MENU_MSG_ADD_ENTRY : UI_CTL_DROP_MENU_MSG_ADD_DISABLED_ENTRY,
              const_cast<UiCtlDropMenuItem*>(&item), nullptr);
}
