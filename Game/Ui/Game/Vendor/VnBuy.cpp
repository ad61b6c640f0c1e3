// The merchant's buy page (see VnPages.h): the offered items in a list, the
// selected one in a detail pane with its price and the quantity chooser,
// and the buy button, enabled only while the gold carried pays for the
// chosen quantity. A purchase is sent as an item request: the exact cost
// as the gold given, the item and quantity as the items received; a cost
// that does not fit the request is never sent.
#include "Game/Ui/Game/Vendor/VnPages.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlSendMsg.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Game/Vendor/VnControls.h"
#include "Game/Ui/Game/Vendor/VnFrame.h"
#include "Game/Ui/Game/Vendor/VnItem.h"
#include "Game/Ui/Game/Vendor/VnPrice.h"
#include "Game/Ui/Game/Vendor/VnWorld.h"

#include <cmath>

namespace {

// Builds a merchant's page from a VendorService and turns a click on the buy button into one item
// request. VnBuyProc routes frame messages to a BuyPage, whose OnCreate makes the child frames and
// fills the list. Selecting an entry hands its item to the detail pane, which reports back whether
// it is affordable and so switches the buy button. Buy then asks the pane for item and quantity,
// works out the cost again and sends it. The reply returns through OnMessage to the shared
// VnPageOnReply. The list entries, the pane and Buy all use the one m_priceFactor.
constexpr uint32_t kTextHelp = 965, kTextBuy = 964, kTextClose = 967, kTextGold = 1043;
constexpr uint32_t kGoldColor = 0xFFFFEAB8;
constexpr uint32_t kListStyles = 0x18000;
constexpr VnPageReplyRule kReplies = {CHAR_TRANSACTION_BUY, VN_BUY_CODE_BOX, VN_SOUND_BUY};

// The chosen item and quantity are not kept here: they live in the detail pane, and Buy asks for
// them when it needs them.
class BuyPage : public CtlInstance {
public:
    // Set once a request has gone out, and handed by address to VnPageOnReply together with each
    // reply.
    bool m_waiting = false;
    float m_priceFactor = 1.0f;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const auto* service = reinterpret_cast<const VendorService*>(param);
        ASSERTMSG(service && service->service == CHAR_TRANSACTION_BUY, "service.service == CHAR_TRANSACTION_BUY");
        const FrameId f = hdr.frameId;
        // Stored before any child exists, because entries and the detail pane ask for it by
        // notification and may do so while being created; set later, they could get the default
        // 1.0.
        m_priceFactor = service->priceFactor;
        // The isfinite test is needed beside the sign test: NaN < 0 and +infinity < 0 are both
        // false. A bad factor is only logged here, and the page is still built.
        if (!std::isfinite(m_priceFactor) || m_priceFactor < 0)
            LogWrite(LOG_ERROR, "Vendor: price factor %g cannot price anything; every item is unaffordable",
                     double(m_priceFactor));
        CtlTextSetCodedText(FrameCreate(f, 0x40000, VN_BUY_CODE_HELP, CtlTextProc, 0, u"TxtHelp"),
                            TextEncodeId(kTextHelp));
        const FrameId goldInv = FrameCreate(f, 0xc000, VN_BUY_CODE_GOLD_INV, VnGoldProc, 0, u"GoldInv");
        // The amount travels in the data pointer itself, not behind it, so the receiver must not
        // dereference it.
        FrameSend(goldInv, VN_GOLD_MSG_SET, reinterpret_cast<void*>(uintptr_t(VnWorldGet().gold())), nullptr);
        const FrameId goldText = FrameCreate(f, 0x28000, VN_BUY_CODE_GOLD_TEXT, CtlTextProc, 0, u"TxtGold");
        CtlTextSetCodedText(goldText, TextEncodeId(kTextGold));
        CtlTextSetColor(goldText, kGoldColor);
        const FrameId view = FrameCreate(f, 0x20000, VN_BUY_CODE_LIST, UiCtlViewProc, 0, u"ListItems");
        // The list is the content of a scrolling view and not a direct child of the page, which is
        // why VnBuyGetList goes through the view to reach it.
        const FrameId list = CtlViewCreateContent(view, kListStyles, CtlFrameListProc, 0);
        // The selection procedure is put on the list before the items are added, so it is in place
        // when they arrive.
        FrameSubclass(list, CtlFrameListSelProc, 0);
        const FrameId detail =
            FrameCreate(f, VN_ITEM_STYLE_DETAIL | VN_ITEM_STYLE_FORM | 1, VN_BUY_CODE_DETAIL, VnBuyItemProc, 0,
                        u"Detail");
        FrameShow(detail, false);
        const FrameId buy = FrameCreate(f, 0x40002, VN_BUY_CODE_BUY, UiCtlBtnProc, 0, u"BtnBuy");
        CtlBtnSetCodedText(buy, TextEncodeId(kTextBuy));
        // Stays disabled until the detail pane reports a selected item as affordable.
        FrameEnable(buy, false);
        CtlBtnSetCodedText(FrameCreate(f, 0x40000, VN_BUY_CODE_EXIT, UiCtlBtnProc, 0, u"BtnExit"),
                           TextEncodeId(kTextClose));
        // The list is fixed for the page's life; ids the item client does not
        // hold show nothing and cannot be chosen.
        const VnWorld& w = VnWorldGet();
        // The item id doubles as the entry's code in the list, so looking the id up finds
        // duplicates. With ids 5, 0, 5, 8, all nonzero ones valid, the list gets 5 and 8. A null
        // items pointer gives an empty list whatever the count says.
        for (uint32_t i = 0; i < service->count && service->items; ++i) {
            const uint32_t item = service->items[i];
            if (!item || !w.validate(item) || CtlFrameListGetItemFrameId(list, item))
                continue;
            // The address is that of a loop variable, so the entry has to read the id while it is
            // being added.
            CtlFrameListAddItem(list, 0, item, VnBuyItemProc, reinterpret_cast<uintptr_t>(&item));
        }
        FrameRegisterMsg(f, ITEM_BROADCAST_GOLD);
        VnPageSubscribeReplies(f);
        FrameApplyForm(f, u"VnBuy");
    }
    // Help sits at the near edge, the button row and the detail pane at the far edge. Only the
    // list fills in both directions, so it takes the height the others leave.
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.AddFrame(VN_BUY_CODE_HELP, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)->SetMargins(8, 8, 8, 4);
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_FAR, true);
        layout.AddFrame(VN_BUY_CODE_GOLD_TEXT, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true)->SetMargins(8, 4, 4, 4);
        layout.AddFrame(VN_BUY_CODE_GOLD_INV, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true)
            ->SetDims({120, 22}, CLayout::DIMS_MIN);
        layout.AddFrame(VN_BUY_CODE_EXIT, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true)->SetMargins(4, 4, 8, 4);
        layout.AddFrame(VN_BUY_CODE_BUY, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true)->SetMargins(4, 4, 4, 4);
        layout.EndGroup();
        layout.AddFrame(VN_BUY_CODE_DETAIL, CLayout::PLACE_FILL, CLayout::PLACE_FAR, true)
            ->SetDims({0, 150}, CLayout::DIMS_MIN);
        layout.AddFrame(VN_BUY_CODE_LIST, CLayout::PLACE_FILL, CLayout::PLACE_FILL, true)->SetMargins(8, 4, 8, 4);
        layout.EndGroup();
    }

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }

    void Buy() {
        const FrameId detail = Child(VN_BUY_CODE_DETAIL);
        // Zero means the pane holds no item. Deselecting disables the buy button, so a click is
        // expected only with an item set.
        const uint32_t item = CtlSendMsg88Get(detail);
        ASSERTMSG(item, "itemId");
        uint32_t quantity = 0;
        FrameSend(detail, VN_ITEM_MSG_GET_QUANTITY, nullptr, &quantity);
        const VnWorld& w = VnWorldGet();
        uint64_t unit = 0, cost = 0;
        uint32_t gold = 0;
        // The order matters, since each step fills the input of the next: unit price, then cost,
        // then the gold amount for the request. The short circuit keeps a failed step's value from
        // being used.
        if (!w.validate(item) || !VnBuyUnitPrice(w.data(item)->value, m_priceFactor, &unit) ||
            !VnCost(unit, quantity, &cost) || !VnGoldAmount(cost, &gold) || quantity > 0xFF) {
            LogWrite(LOG_ERROR, "Vendor: the price of %u of item %u cannot be paid; nothing sent", quantity, item);
            return;
        }
        // The request carries the quantity in one byte, hence the limit of 0xFF above: 256 would
        // turn into 0 here.
        const uint8_t expected[1] = {uint8_t(quantity)};
        // Both lists point at locals of this method, so they are valid only until it returns.
        const CharItemList given{gold, 0, nullptr, nullptr};
        const CharItemList received{0, 1, &item, expected};
        w.sendItemRequest(CHAR_TRANSACTION_BUY, given, received);
        // Set only after sending; the early return above leaves the page not waiting, as no reply
        // will come.
        m_waiting = true;
    }

    // Sorts notifications by the child they come from. A known child's notices end here with 1,
    // even those not acted on; a null record or another child goes to the base.
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        switch (rec->childCode) {
        case VN_BUY_CODE_LIST:
            return OnListNotify(rec);
        case VN_BUY_CODE_DETAIL:
            // The pane asks for the factor by passing a pointer to fill in, and reports
            // affordability as a nonzero or zero param.
            if (rec->notifyId == VN_ITEM_NOTIFY_PRICE_FACTOR && rec->out)
                *static_cast<float*>(rec->out) = m_priceFactor;
            else if (rec->notifyId == VN_ITEM_NOTIFY_AFFORDABLE)
                FrameEnable(Child(VN_BUY_CODE_BUY), rec->param != 0);
            return 1;
        case VN_BUY_CODE_BUY:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                Buy();
            return 1;
        case VN_BUY_CODE_EXIT:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                VnPageClose(m_frameId);
            return 1;
        default:
            return FrameCallBase(hdr, rec, out);
        }
    }
    int32_t OnListNotify(FrameNotifyRec* rec) {
        const FrameId detail = Child(VN_BUY_CODE_DETAIL);
        switch (rec->notifyId) {
        case CTL_FRAMELIST_NOTIFY_SELECTED: {
            const FrameId list = VnBuyGetList(m_frameId);
            const FrameId entry = CtlFrameListGetItemFrameId(list, uint32_t(rec->param));
            // Stays 0 if the list has no entry for the reported code, and the pane is then given
            // 0.
            uint32_t item = 0;
            if (entry)
                FrameSend(entry, VN_ITEM_MSG_GET_INFO, nullptr, &item);
            // The item is set before the pane is shown, so the previous one does not appear for a
            // moment.
            FrameSend(detail, VN_ITEM_MSG_SET_ITEM, &item, nullptr);
            FrameShow(detail, true);
            return 1;
        }
        // The button is disabled here directly, so a purchase cannot be started from a pane that
        // has just been emptied.
        case CTL_FRAMELIST_NOTIFY_DESELECTED:
            CtlSendMsg86NoData(detail);
            FrameShow(detail, false);
            FrameEnable(Child(VN_BUY_CODE_BUY), false);
            return 1;
        // An entry's own notification arrives wrapped: param points to the inner record, while the
        // place for an answer is in the outer one. A double click is passed on as a click on the
        // buy button, so it takes the same path through Buy.
        case CTL_FRAMELIST_NOTIFY_ITEM: {
            const auto* inner = reinterpret_cast<const FrameNotifyRec*>(rec->param);
            if (!inner)
                return 1;
            if (inner->notifyId == VN_ITEM_NOTIFY_PRICE_FACTOR && rec->out)
                *static_cast<float*>(rec->out) = m_priceFactor;
            else if (inner->notifyId == VN_ITEM_NOTIFY_DOUBLE_CLICK)
                FrameSend(Child(VN_BUY_CODE_BUY), CTL_BTN_MSG_CLICK, nullptr, nullptr);
            return 1;
        }
        default:
            return 1;
        }
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == UI_MSG_TRANSACTION_FAILED || hdr.msgId == UI_MSG_TRANSACTION_DONE) {
            VnPageOnReply(m_frameId, hdr.msgId, data, kReplies, &m_waiting);
            return FrameCallBase(hdr, data, out);
        }
        if (hdr.msgId == ITEM_BROADCAST_GOLD) {
            // The amount is read again from the world; the message serves only as a signal that it
            // changed.
            FrameSend(Child(VN_BUY_CODE_GOLD_INV), VN_GOLD_MSG_SET, reinterpret_cast<void*>(uintptr_t(VnWorldGet().gold())),
                      nullptr);
            return FrameCallBase(hdr, data, out);
        }
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

int32_t VnBuyProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<BuyPage>(hdr, data, out);
}

// Returns 0 when the page has no list view, so callers must be ready for no frame.
FrameId VnBuyGetList(FrameId page) {
    const FrameId view = FrameGetChild(page, VN_BUY_CODE_LIST);
    return view ? CtlViewGetContentFrame(view) : 0;
}
