// The salvage window and its choice entries (see InvSalvage.h).
#include "Game/Ui/Game/Inventory/InvSalvage.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Item/ItemCli.h"
#include "Game/Ui/Char/UiMsgBox.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Game/Controls/GmCtlItemImage.h"
#include "Game/Ui/Game/GmItemHelpers.h"
#include "Game/Ui/Game/Inventory/InvWorld.h"
#include "Game/Ui/Game/View/GmView.h"
#include "Game/Ui/Game/View/GmViewSalvage.h"

#include <algorithm>

namespace {

// Builds and runs the salvage window. The Salvage class copies the record it is opened with, fills
// a frame list with Choice entries for the components and materials on offer, and keeps the picked
// one in m_choice. A click on an entry asks the list to select it; the list's notification then
// brings the window to Select, which rewrites the info text. The salvage button sends the request
// through InvWorldGet(), after a question if materials are picked while components exist. Once
// m_answered is set, closing sends no cancel.
constexpr uint32_t kTextStyles = FRAME_STYLE_PARENT_LAYOUT | FRAME_STYLE_PARENT_MEASURE;  // 768
constexpr uint32_t kCancelStyles = CTL_BTN_STYLE_NO_BOX;                                  // 0x40000
constexpr uint32_t kSalvageStyles = CTL_BTN_STYLE_NO_BOX | kTextStyles;                   // 0x40300
constexpr uint32_t kChoicesStyles = 0x18300;
constexpr uint32_t kEntryStyles = FRAME_STYLE_PARENT_MEASURE;  // 512
constexpr uint32_t kConfirmStyles = 0x254030;
constexpr uint32_t kTextCancel = 24, kTextYes = 25, kTextNo = 26;
// Two separate item flags, 0x1000 and 0x100; either one alone is enough to hold the materials
// back.
constexpr uint32_t kNoMaterialsFlags = 0x1100;
constexpr uint32_t kFlagSalvagedWhole = 0x80000;  // the materials entry shows the item itself
constexpr uint32_t kNameFlagsHeader = 255, kNameFlagsShort = 1;
constexpr uint32_t kMsgGetChoice = 98;
constexpr uint32_t kEntryMsgDeselect = CTL_FRAMELIST_ITEM_MSG_DESELECT;  // 84
constexpr uint32_t kEntryMsgSelect = CTL_FRAMELIST_ITEM_MSG_SELECT;      // 85
constexpr uint32_t kEntryMsgSetItem = 87;
constexpr uint32_t kEntryCodeImage = 0, kEntryCodeBody = 1, kEntryCodeName = 2;
constexpr float kEntryPictureWidth = 39, kEntryPictureHeight = 48, kEntryHeight = 64;
constexpr float kButtonWidth = 100, kButtonHeight = 26, kGap = 6;

// Gives 0 for no item, an item that does not validate or one without data, so callers can test
// flags without checking the item first.
uint32_t ItemFlags(uint32_t item) {
    const GmItemWorld& g = GmItemWorldGet();
    const ItemData* data = item && g.validate(item) ? g.data(item) : nullptr;
    return data ? data->flags : 0;
}

// A choice entry --------------------------------------------------------------

class Choice : public CtlInstance {
public:
    // 0 when the entry stands for the materials without a picture, or when the item given did not
    // validate.
    uint32_t m_item = 0;
    bool m_selected = false;

    // The creation parameter is the item number itself, not a pointer to a record.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        FrameSetMouseFlags(hdr.frameId, 0, FRAME_MOUSE_DEFAULT);
        Fill(uint32_t(param));
    }
    // Rebuilds the entry from nothing. The old children must go first because the new ones are
    // created under the same codes; this lets kEntryMsgSetItem refill an entry that already shows
    // an item.
    void Fill(uint32_t item) {
        for (uint32_t code : {kEntryCodeImage, kEntryCodeBody, kEntryCodeName})
            if (const FrameId child = FrameGetChild(m_frameId, code))
                FrameDestroy(child);
        const GmItemWorld& g = GmItemWorldGet();
        m_item = item && g.validate(item) ? item : 0;
        if (m_item) {
            const FrameId picture = FrameCreate(m_frameId, 0, kEntryCodeImage, GmCtlItemImageProc, 0, nullptr);
            GmCtlItemImageSetItem(picture, 0, m_item, 0);
        }
        const FrameId name = FrameCreate(m_frameId, kTextStyles, kEntryCodeName, CtlTextMlProc, 0, nullptr);
        // An item flagged kFlagSalvagedWhole keeps its picture but carries the materials text and
        // gets no body, since what is offered is the materials and not the item.
        if (!m_item || (ItemFlags(m_item) & kFlagSalvagedWhole)) {
            CtlTextMlSetCodedText(name, TextEncodeId(INV_SALVAGE_TEXT_MATERIALS));
        } else {
            TextCodedString title = nullptr, body = nullptr;
            g.buildName(m_item, kNameFlagsShort, 0, 0, &title, &body);
            CtlTextMlSetCodedText(name, InvCodedOrBlank(title));
            CtlTextMlSetCodedText(FrameCreate(m_frameId, kTextStyles, kEntryCodeBody, CtlTextMlProc, 0, nullptr),
                                  InvCodedOrBlank(body));
        }
        FrameQueueLayout(m_frameId);
    }
    // Asks the list for the selection and changes nothing here; m_selected follows when the select
    // or deselect message arrives.
    int32_t OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        FrameNotify(m_frameId, CTL_FRAMELIST_ITEM_NOTIFY_WANT_SELECT, 0, nullptr);
        return 1;
    }
    int32_t OnMeasure(const FrameMsgHdr&, FrameMeasureRec* rec) {
        rec->desired[0] = rec->availableWidth;
        rec->desired[1] = kEntryHeight;
        return 1;
    }
    // Heights count up from the bottom edge. With a 200 by 64 client area and a name 14 high, the
    // picture starts at height 16, the texts start at x 45 and are 155 wide, the name sits at 50,
    // and the body fills 0 to 47. The max calls keep a very small entry from getting negative
    // sizes.
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const float w = rec->clientWidth, h = rec->clientHeight;
        const float right = kEntryPictureWidth + kGap, rw = std::max(0.0f, w - right);
        if (const FrameId picture = FrameGetChild(m_frameId, kEntryCodeImage))
            FrameSetRect(picture, {0, h - kEntryPictureHeight}, {kEntryPictureWidth, kEntryPictureHeight});
        float top = h;
        if (const FrameId name = FrameGetChild(m_frameId, kEntryCodeName)) {
            const float nh = FrameMeasure(name, {rw, 0}).y;
            top -= nh;
            FrameSetRect(name, {right, top}, {rw, nh});
            top -= kGap / 2;
        }
        if (const FrameId body = FrameGetChild(m_frameId, kEntryCodeBody))
            FrameSetRect(body, {right, 0}, {rw, std::max(0.0f, top)});
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case kEntryMsgDeselect:
        case kEntryMsgSelect:
            m_selected = hdr.msgId == kEntryMsgSelect;
            FrameInvalidate(m_frameId);
            return 1;
        case kEntryMsgSetItem:
            // The item number travels in the data pointer itself; 0 turns the entry into the plain
            // materials entry.
            Fill(uint32_t(reinterpret_cast<uintptr_t>(data)));
            return 1;
        default:
            break;
        }
        return FrameCallBase(hdr, data, out);
    }
};

// The window ------------------------------------------------------------------

class Salvage : public CtlInstance {
public:
    // A copy, so the opener's record need not outlive the creation call.
    InvSalvageCreate m_record = {};
    // 0 to 2 index m_record.components and 3 is the materials. The same numbers are the entries'
    // codes in the list, so m_choice also finds its entry.
    uint32_t m_choice = INV_SALVAGE_MATERIALS;
    // Set once at creation from the target's quantity and read when the window is destroyed;
    // TakeMaterials looks at the current quantity instead.
    bool m_stack = false;
    bool m_answered = false;  // a request that ends the salvage was sent
    bool m_quiet = false;     // the window's own selection tells no one

    bool AnyComponent() const {
        return m_record.components[0] || m_record.components[1] || m_record.components[2];
    }
    FrameId Choices() const { return FrameGetChild(m_frameId, INV_SALVAGE_CODE_CHOICES); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const FrameId f = hdr.frameId;
        const GmItemWorld& g = GmItemWorldGet();
        // Without a record the fields stay zero and the window still opens, so the code below has
        // to cope with zero items.
        if (const auto* record = reinterpret_cast<const InvSalvageCreate*>(param))
            m_record = *record;
        else
            LogWrite(LOG_ERROR, "Inventory: the salvage window opened without its record");
        if (!m_record.kit)
            LogWrite(LOG_ERROR, "Inventory: the salvage window names no kit");
        // A target that does not validate counts as quantity 0, which gets the header of a single
        // item and is no stack.
        const uint32_t quantity = g.validate(m_record.target) ? g.quantity(m_record.target) : 0;
        m_stack = quantity > 1;

        CtlBtnSetCodedText(FrameCreate(f, kCancelStyles, INV_SALVAGE_CODE_CANCEL, UiCtlBtnProc, 0, u"Cancel"),
                           TextEncodeId(kTextCancel));
        CtlBtnSetCodedText(FrameCreate(f, kSalvageStyles, INV_SALVAGE_CODE_SALVAGE, UiCtlBtnProc, 0, u"Salvage"),
                           TextEncodeId(INV_SALVAGE_TEXT_SALVAGE));
        // The info text exists if the target is not equipped, sits in slot 0 or 1, or belongs to
        // the player's own inventory. An item equipped in slot 4 of another inventory gets none,
        // and Select then leaves the text out and keeps the icon hidden.
        const uint32_t slot = g.validate(m_record.target) ? g.equipSlot(m_record.target) : GM_ITEM_NOT_EQUIPPED;
        if (slot == GM_ITEM_NOT_EQUIPPED || slot <= 1 ||
            (g.validate(m_record.target) && g.inventoryOf(m_record.target) == g.ownInventory()))
            FrameCreate(f, kTextStyles, INV_SALVAGE_CODE_INFO, CtlTextMlProc, 0, nullptr);
        CtlTextMlSetCodedText(
            FrameCreate(f, kTextStyles, INV_SALVAGE_CODE_HEADER, CtlTextMlProc, 0, nullptr),
            TextEncode(InvSalvageHeaderText(quantity, AnyComponent()),
                       {TextParam::Coded(TEXT_PARAM_CODED1, InvItemShortName(m_record.named, kNameFlagsHeader))}));

        const FrameId choices = FrameCreate(f, kChoicesStyles, INV_SALVAGE_CODE_CHOICES, CtlFrameListProc, 0, nullptr);
        FrameSubclass(choices, CtlFrameListSelProc, 0);
        // The code is the component's index, not its place in the list: components {0, 81, 0} give
        // a single entry with code 1. salvageComponent later gets this same number.
        for (uint32_t i = 0; i < 3; ++i)
            if (m_record.components[i])
                CtlFrameListAddItem(choices, kEntryStyles, i, InvSalvageChoiceProc, m_record.components[i]);
        // Whether materials are offered depends on the named item and the kit, while the entry's
        // picture depends on the target.
        if (InvSalvageOffersMaterials(ItemFlags(m_record.named), InvWorldGet().hasFormula(m_record.named),
                                      InvWorldGet().toolKind(m_record.kit))) {
            const uint32_t shown = (ItemFlags(m_record.target) & kFlagSalvagedWhole) ? m_record.target : 0;
            CtlFrameListAddItem(choices, kEntryStyles, INV_SALVAGE_MATERIALS, InvSalvageChoiceProc, shown);
        }
        FrameCreate(f, FRAME_STYLE_HIDDEN, INV_SALVAGE_CODE_ICON, CtlTextMlProc, 0, nullptr);
        // Needed for OnMessage to hear of the kit being taken.
        FrameRegisterMsg(f, ITEM_MSG_ITEM_TAKEN);

        // Counting down lets the lowest index win: {0, 81, 82} sets first to 2, then to 1, and
        // ends there. With no component it stays on the materials.
        uint32_t first = INV_SALVAGE_MATERIALS;
        for (uint32_t i = 3; i-- > 0;)
            if (m_record.components[i])
                first = i;
        // An item that yields nothing the kit can take (no component, no
        // materials for it) leaves nothing to choose and nothing to send.
        if (FrameGetChild(choices, first)) {
            // Keeps the list's notification from running Select during this call; the Select below
            // does that work once, and also runs when there is no entry to select.
            m_quiet = true;
            CtlFrameListSelectItem(choices, first);
            m_quiet = false;
        } else {
            LogWrite(LOG_ERROR, "Inventory: item %u yields nothing this kit can take; only cancel is left",
                     m_record.target);
            FrameEnable(FrameGetChild(f, INV_SALVAGE_CODE_SALVAGE), false);
        }
        Select(first);
    }
    void OnDestroy(const FrameMsgHdr&) {
        // A salvage of a whole item ends with its window; of a stack the view
        // keeps it for the next one.
        if (m_stack)
            return;
        // Two zero words clear the pending salvage. This goes out however a window for a single
        // item ends: by request, cancel or loss of the kit.
        uint32_t words[2] = {0, 0};
        FrameBroadcast(UI_MSG_INV_SALVAGE_TARGET, words, nullptr);
    }

    // Updates the window's side of a choice and leaves the list's selection alone. It needs the
    // info and icon frames to exist already, so OnCreate calls it last.
    void Select(uint32_t choice) {
        m_choice = choice;
        const FrameId info = FrameGetChild(m_frameId, INV_SALVAGE_CODE_INFO);
        const FrameId icon = FrameGetChild(m_frameId, INV_SALVAGE_CODE_ICON);
        if (info && choice == INV_SALVAGE_MATERIALS) {
            CtlTextMlSetCodedText(info, TextEncodeId(INV_SALVAGE_TEXT_INFO_MATERIALS));
        } else if (info) {
            const uint32_t chance = InvSalvageChance(InvWorldGet().toolKind(m_record.kit),
                                                     InvWorldGet().titleTierMax(INV_SALVAGE_TITLE_A),
                                                     InvWorldGet().titleTierMax(INV_SALVAGE_TITLE_B));
            CtlTextMlSetCodedText(
                info, TextEncode(INV_SALVAGE_TEXT_INFO_COMPONENT,
                                 {TextParam::Num(TEXT_PARAM_NUM1, chance),
                                  TextParam::Coded(TEXT_PARAM_CODED1, InvItemShortName(m_record.target, kNameFlagsShort))}));
        }
        // The icon goes with the materials text, so it stays hidden where there is no info frame.
        if (icon)
            FrameShow(icon, info && choice == INV_SALVAGE_MATERIALS);
        // The new text may have another height, and the list gets the height that the texts leave
        // over.
        FrameQueueLayout(m_frameId);
    }
    // Callers return right after this without touching a member, and new callers must do the same.
    void Close() { FrameDestroy(m_frameId); }
    // Sends the cancel request at most once, and not after a request that already ended the
    // salvage.
    void Cancel() {
        if (!m_answered) {
            m_answered = true;
            InvWorldGet().salvageCancel();
        }
    }
    // Expects the window to be disabled by OnSalvage. The answer comes back through OnNotify under
    // the question's code; a question still open is replaced.
    void Confirm() {
        if (const FrameId open = FrameGetChild(m_frameId, INV_SALVAGE_CODE_CONFIRM))
            FrameDestroy(open);
        const FrameId box = UiMsgBoxCreate(m_frameId, INV_SALVAGE_CODE_CONFIRM, kConfirmStyles,
                                           TextEncodeId(INV_SALVAGE_TEXT_CONFIRM));
        if (!box) {
            // With no question on screen there is no answer to enable the window again, so it is
            // done here.
            FrameEnable(m_frameId, true);
            return;
        }
        UiMsgBoxSetCaption(box, DLG_MSG_MSG_SET_YES_TEXT, kTextYes);
        UiMsgBoxSetCaption(box, DLG_MSG_MSG_SET_NO_TEXT, kTextNo);
    }
    // Returns false when the window is gone.
    bool TakeMaterials() {
        InvWorldGet().salvageMaterials();
        const GmItemWorld& g = GmItemWorldGet();
        // Of a stack the rest waits for the next salvage, with the window
        // open but disabled until the server's next answer.
        if (g.validate(m_record.target) && g.quantity(m_record.target) > 1)
            return true;
        m_answered = true;
        Close();
        return false;
    }
    void OnSalvage() {
        // When the kit can take nothing, m_choice is the materials but no such entry exists. This
        // stops the request even if a click notification arrives from the disabled button.
        if (!FrameGetChild(Choices(), m_choice))
            return;
        // Disabled before anything is sent, so that a second click cannot send a second request.
        // Answering no, or a question that fails to open, enables the window again.
        FrameEnable(m_frameId, false);
        if (m_choice == INV_SALVAGE_MATERIALS) {
            if (AnyComponent())
                Confirm();
            else
                TakeMaterials();
            return;
        }
        // Set before Close so that no cancel can follow the request; m_choice is 0 to 2 at this
        // point.
        m_answered = true;
        InvWorldGet().salvageComponent(m_choice);
        Close();
    }
    // Notifications of the window's own buttons, question and list are answered with 1 even when
    // their kind is ignored; those of other children go to the base.
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        switch (rec->childCode) {
        case INV_SALVAGE_CODE_CANCEL:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK) {
                Cancel();
                Close();
            }
            return 1;
        case INV_SALVAGE_CODE_SALVAGE:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                OnSalvage();
            return 1;
        case INV_SALVAGE_CODE_CONFIRM:
            if (rec->notifyId == DLG_MSG_NOTIFY_YES)
                TakeMaterials();
            else if (rec->notifyId == DLG_MSG_NOTIFY_NO)
                FrameEnable(m_frameId, true);
            return 1;
        case INV_SALVAGE_CODE_CHOICES:
            if (rec->notifyId == CTL_FRAMELIST_NOTIFY_SELECTED && !m_quiet) {
                const uint32_t code = uint32_t(rec->param);
                // Refuses a code without a component: with {80, 0, 81}, code 1 leaves the choice
                // as it was. The range test must come before the index. Materials pass without a
                // look at the list, as OnSalvage checks the entry.
                if (code == INV_SALVAGE_MATERIALS || (code < 3 && m_record.components[code]))
                    Select(code);
            }
            return 1;
        default:
            return FrameCallBase(hdr, rec, out);
        }
    }
    // Texts stack down from the top edge, buttons sit at the bottom, and the list takes what is
    // left. With a 300 by 400 client area, a header 20 high and an info text 40 high, the header
    // lies at 380, the info at 334, and the list from 32 with height 296. Salvage starts at x 200
    // and cancel at 94. Without an info frame the list grows by its height and gap.
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const float w = rec->clientWidth;
        float top = rec->clientHeight;
        for (uint32_t code : {INV_SALVAGE_CODE_HEADER, INV_SALVAGE_CODE_INFO}) {
            const FrameId text = FrameGetChild(m_frameId, code);
            if (!text)
                continue;
            const float th = FrameMeasure(text, {w, 0}).y;
            top -= th;
            FrameSetRect(text, {0, top}, {w, th});
            top -= kGap;
        }
        if (const FrameId choices = Choices())
            FrameSetRect(choices, {0, kButtonHeight + kGap}, {w, std::max(0.0f, top - kButtonHeight - kGap)});
        if (const FrameId salvage = FrameGetChild(m_frameId, INV_SALVAGE_CODE_SALVAGE))
            FrameSetRect(salvage, {w - kButtonWidth, 0}, {kButtonWidth, kButtonHeight});
        if (const FrameId cancel = FrameGetChild(m_frameId, INV_SALVAGE_CODE_CANCEL))
            FrameSetRect(cancel, {w - 2 * kButtonWidth - kGap, 0}, {kButtonWidth, kButtonHeight});
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case FRAME_MSG_CLOSE:
            // Closing the window (its close box, Escape) is its cancel button.
            Cancel();
            // Leaves the switch instead of returning, so the base still gets the close message.
            break;
        case ITEM_MSG_ITEM_TAKEN:
            // {inventory, item, bag, slot}: without its kit the salvage is over.
            if (const auto* words = static_cast<const uint32_t*>(data); words && m_record.kit && words[1] == m_record.kit) {
                LogWrite(LOG_DEBUG, "Inventory: salvage kit %u is gone; its window closes", m_record.kit);
                // There is nothing left to cancel, so the window closes without sending a request.
                m_answered = true;
                Close();
                return 1;
            }
            break;
        case kMsgGetChoice:
            if (out)
                *static_cast<uint32_t*>(out) = m_choice;
            return 1;
        default:
            break;
        }
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

// The stack text wins over the component texts: quantity 2 gives the same header with or without
// components.
uint32_t InvSalvageHeaderText(uint32_t quantity, bool anyComponent) {
    if (quantity > 1)
        return INV_SALVAGE_TEXT_STACK;
    return anyComponent ? INV_SALVAGE_TEXT_COMPONENTS : INV_SALVAGE_TEXT_MATERIALS_ONLY;
}

// Flags outside the mask do not matter: 0x80000 with a formula and a kit of kind 0 is offered,
// while 0x100 is not.
bool InvSalvageOffersMaterials(uint32_t namedFlags, bool hasFormula, uint32_t toolKind) {
    return !(namedFlags & kNoMaterialsFlags) && hasFormula && toolKind != INV_SALVAGE_TOOL_EXPERT;
}

uint32_t InvSalvageChance(uint32_t toolKind, uint32_t a, uint32_t b) {
    if (toolKind == INV_SALVAGE_TOOL_EXPERT)
        return 0;
    // (0.5 - 0.03 (a + b)) x 100 = 50 - 3 (a + b), in whole numbers so that
    // no rounding of the floating form loses a point; title maxima past 16
    // would make it negative, which shows as 0.
    const uint64_t spent = 3 * (uint64_t(a) + uint64_t(b));
    return spent < 50 ? uint32_t(50 - spent) : 0;
}

// The address of this function also serves as the window's class, which InvSalvageGetChoice
// checks.
int32_t InvSalvageProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Salvage>(hdr, data, out);
}

int32_t InvSalvageChoiceProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Choice>(hdr, data, out);
}

uint32_t InvSalvageGetChoice(FrameId window) {
    // One past the last choice, and kept if the frame is of another class. The class check matters
    // because message 98 may mean something else to another window.
    uint32_t choice = 4;
    if (window && FrameHasClass(window, InvSalvageProc))
        FrameSend(window, kMsgGetChoice, nullptr, &choice);
    return choice;
}
