// The merchant's sell page (see VnPages.h): the player's items in the
// inventory pane, the chosen one in a detail pane with the quantity to sell
// (the whole stack by default) and its proceeds, and the sell button. An
// equipped item, one of an equipment set, a customized one or one whose
// flags ask for it is confirmed first. A sale is sent as an item request:
// the item and quantity given, the exact proceeds as the gold received; a
// sum that does not fit the request is never sent.
#include "Game/Ui/Game/Vendor/VnPages.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlSendMsg.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Game/Vendor/VnFrame.h"
#include "Game/Ui/Game/Vendor/VnInventory.h"
#include "Game/Ui/Game/Vendor/VnItem.h"
#include "Game/Ui/Game/Vendor/VnPrice.h"
#include "Game/Ui/Game/Vendor/VnWorld.h"
#include "Game/Ui/UiMessageDialog.h"

namespace {

// Runs one selling page from item choice to reply. The inventory pane notifies a selection, which
// fills the detail pane and sets the state of the sell button. A click on that button either sells
// at once or raises a yes/no dialog whose answer comes back through OnNotify. Both ways end in
// Sell, which reads the quantity from the detail pane and sends one request. The reply arrives
// later as a frame message and goes to the shared page helper. The selected item id links these
// steps, and it is checked again before each use because the item may be gone by then.
constexpr uint32_t kTextHelp = 1046, kTextSell = 1045, kTextClose = 967, kTextConfirm = 36303;
constexpr uint32_t kShortNameFlags = 255;
constexpr uint32_t kTextYes = 25, kTextNo = 26;
// A modal yes/no question with the question icon.
constexpr uint32_t kConfirmStyles = 0x254000;
// Handed to VnPageOnReply with each reply: the service this page answers for, the child code of
// its box and its sound.
constexpr VnPageReplyRule kReplies = {CHAR_TRANSACTION_SELL, VN_SELL_CODE_BOX, VN_SOUND_SELL};

class SellPage : public CtlInstance {
public:
    // Set once a request has gone out; VnPageOnReply gets its address along with the reply.
    bool m_waiting = false;
    // Zero means nothing is selected. A nonzero id may still have gone stale, so validate it
    // before reading its data.
    uint32_t m_selectedItemId = 0;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const auto* service = reinterpret_cast<const VendorService*>(param);
        ASSERTMSG(service && service->service == CHAR_TRANSACTION_SELL, "service.service == CHAR_TRANSACTION_SELL");
        const FrameId f = hdr.frameId;
        CtlTextSetCodedText(FrameCreate(f, 0x40000, VN_SELL_CODE_HELP, CtlTextProc, 0, u"TxtHelp"),
                            TextEncodeId(kTextHelp));
        const FrameId detail = FrameCreate(f, VN_ITEM_STYLE_DETAIL | VN_ITEM_STYLE_FORM | 1, VN_SELL_CODE_DETAIL,
                                           VnSellItemProc, 0, u"ItemDetail");
        FrameShow(detail, false);
        const FrameId sell = FrameCreate(f, 0x40002, VN_SELL_CODE_SELL, UiCtlBtnProc, 0, u"BtnSell");
        CtlBtnSetCodedText(sell, TextEncodeId(kTextSell));
        FrameEnable(sell, false);
        CtlBtnSetCodedText(FrameCreate(f, 0x40000, VN_SELL_CODE_EXIT, UiCtlBtnProc, 0, u"BtnExit"),
                           TextEncodeId(kTextClose));
        // The parameter is a local passed by address, so the pane must take what it needs while it
        // is being created.
        const VnInventoryParam pane{0, nullptr, 0, VnSellItemProc};
        FrameCreate(f, 0, VN_SELL_CODE_INVENTORY, VnPlayerInventoryProc, reinterpret_cast<uintptr_t>(&pane),
                    u"PlayerInventory");
        VnPageSubscribeReplies(f);
        FrameApplyForm(f, u"VnSell");
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.AddFrame(VN_SELL_CODE_HELP, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)->SetMargins(8, 8, 8, 4);
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_FAR, true);
        layout.AddFrame(VN_SELL_CODE_EXIT, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true)->SetMargins(4, 4, 8, 4);
        layout.AddFrame(VN_SELL_CODE_SELL, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true)->SetMargins(4, 4, 4, 4);
        layout.EndGroup();
        // Placed at the far end after the button row, with a minimum height of 150; the inventory,
        // added last with fill, takes the space that remains.
        layout.AddFrame(VN_SELL_CODE_DETAIL, CLayout::PLACE_FILL, CLayout::PLACE_FAR, true)
            ->SetDims({0, 150}, CLayout::DIMS_MIN);
        layout.AddFrame(VN_SELL_CODE_INVENTORY, CLayout::PLACE_FILL, CLayout::PLACE_FILL, true)
            ->SetMargins(8, 4, 8, 4);
        layout.EndGroup();
    }

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }
    void CloseConfirmation() {
        if (const FrameId dialog = Child(VN_SELL_CODE_CONFIRM))
            FrameDestroy(dialog);
    }
    // Takes a pointer to the item id. A null pointer, a zero id and an item that no longer
    // validates all count as no selection and reset the page.
    void OnSelection(const uint32_t* item) {
        // An open question names the previous item, while a yes sells whatever is selected at that
        // moment. Closing it here keeps the answer from applying to another item.
        CloseConfirmation();
        const FrameId detail = Child(VN_SELL_CODE_DETAIL);
        const VnWorld& w = VnWorldGet();
        if (item && *item && w.validate(*item)) {
            m_selectedItemId = *item;
            // An item with a unit price of 0 can still be selected and viewed, but the button
            // stays disabled for it.
            FrameEnable(Child(VN_SELL_CODE_SELL), VnSellUnitPrice(w.data(*item)->value) != 0);
            FrameShow(detail, true);
            FrameSend(detail, VN_ITEM_MSG_SET_ITEM, &m_selectedItemId, nullptr);
            return;
        }
        CtlSendMsg86NoData(detail);
        FrameShow(detail, false);
        m_selectedItemId = 0;
        FrameEnable(Child(VN_SELL_CODE_SELL), false);
    }
    // One reason is enough. The item must be valid, since its data is dereferenced without a
    // check.
    bool NeedsConfirmation(uint32_t item) const {
        const VnWorld& w = VnWorldGet();
        return w.hasDetailMark(item) || w.equipSlot(item) != VN_NOT_EQUIPPED || w.markByte(item) ||
               (w.data(item)->flags & VN_ITEM_FLAG_CONFIRM_SALE);
    }
    void SellClicked() {
        ASSERTMSG(m_selectedItemId, "m_selectedItemId");
        const VnWorld& w = VnWorldGet();
        // The selection may be older than the latest inventory change, so an item that has
        // vanished ends the click quietly.
        if (!w.validate(m_selectedItemId))
            return;
        if (!NeedsConfirmation(m_selectedItemId)) {
            Sell();
            return;
        }
        // Removes any earlier question first, so that only one dialog exists under the confirm
        // code.
        CloseConfirmation();
        const std::u16string name = w.shortName(m_selectedItemId, kShortNameFlags);
        const FrameId dialog =
            UiMessageDialogCreate(m_frameId, VN_SELL_CODE_CONFIRM, kConfirmStyles,
                                  TextEncode(kTextConfirm, {TextParam::Coded(TEXT_PARAM_CODED1, name.c_str())}), 0, 0);
        const std::u16string yes = TextEncodeId(kTextYes), no = TextEncodeId(kTextNo);
        FrameSend(dialog, DLG_MSG_MSG_SET_YES_TEXT, const_cast<char16_t*>(yes.c_str()), nullptr);
        FrameSend(dialog, DLG_MSG_MSG_SET_NO_TEXT, const_cast<char16_t*>(no.c_str()), nullptr);
    }
    // Called directly or after a yes. The quantity is read here and not at the click, so after a
    // confirmation the value the detail pane holds at the yes is what counts.
    void Sell() {
        const VnWorld& w = VnWorldGet();
        const uint32_t item = m_selectedItemId;
        uint32_t quantity = 0;
        FrameSend(Child(VN_SELL_CODE_DETAIL), VN_ITEM_MSG_GET_QUANTITY, nullptr, &quantity);
        uint64_t proceeds = 0;
        uint32_t gold = 0;
        // The order matters: validate comes before the item's data is read, and VnCost fills the
        // proceeds before VnGoldAmount narrows them to 32 bits. The quantity travels as one byte,
        // so 255 is the largest that passes; 256 would be cut to 0.
        if (!w.validate(item) || !quantity || quantity > 0xFF ||
            !VnCost(VnSellUnitPrice(w.data(item)->value), quantity, &proceeds) || !VnGoldAmount(proceeds, &gold)) {
            LogWrite(LOG_ERROR, "Vendor: %u of item %u cannot be sold for a sum the request carries; nothing sent",
                     quantity, item);
            return;
        }
        // Selling 100 of a stack of 250 puts 100 here: one id and one quantity byte on the given
        // side with no gold, and only gold on the received side.
        const uint8_t expected[1] = {uint8_t(quantity)};
        const CharItemList given{0, 1, &item, expected};
        const CharItemList received{gold, 0, nullptr, nullptr};
        w.sendItemRequest(CHAR_TRANSACTION_SELL, given, received);
        m_waiting = true;
    }

    // Notifications from the page's own children are answered with 1 even when nothing is done for
    // them; the rest go to the base.
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        switch (rec->childCode) {
        case VN_SELL_CODE_INVENTORY:
            // The param differs by notification: a selection carries a pointer to the id, a double
            // click carries the id itself.
            if (rec->notifyId == VN_INVENTORY_NOTIFY_SELECTION)
                OnSelection(reinterpret_cast<const uint32_t*>(rec->param));
            else if (rec->notifyId == VN_INVENTORY_NOTIFY_DOUBLE_CLICK && m_selectedItemId &&
                     uint32_t(rec->param) == m_selectedItemId)
                FrameSend(Child(VN_SELL_CODE_SELL), CTL_BTN_MSG_CLICK, nullptr, nullptr);
            return 1;
        case VN_SELL_CODE_SELL:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                SellClicked();
            return 1;
        case VN_SELL_CODE_EXIT:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                VnPageClose(m_frameId);
            return 1;
        case VN_SELL_CODE_CONFIRM:
            if (rec->notifyId == DLG_MSG_NOTIFY_YES) {
                // The dialog goes first; the selection is then tested again, as Sell must not
                // start with no item chosen.
                CloseConfirmation();
                if (m_selectedItemId)
                    Sell();
            } else if (rec->notifyId == DLG_MSG_NOTIFY_NO) {
                CloseConfirmation();
            }
            return 1;
        default:
            return FrameCallBase(hdr, rec, out);
        }
    }
    // Both outcomes go to the shared helper, and the message still continues to the base
    // afterwards.
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == UI_MSG_TRANSACTION_FAILED || hdr.msgId == UI_MSG_TRANSACTION_DONE)
            VnPageOnReply(m_frameId, hdr.msgId, data, kReplies, &m_waiting);
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

int32_t VnSellProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<SellPage>(hdr, data, out);
}
