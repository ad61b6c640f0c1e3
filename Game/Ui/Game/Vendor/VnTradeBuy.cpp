// The trader's buy page (see VnPages.h): the trader's stock with its prices
// as the trader lists them, a quote asked for the chosen item, and the buy
// button once the quote is in and the gold carried pays it. Traders of kind
// 257 add profession buttons that filter the stock. A quote held or asked
// for is cancelled at the server when the page resets or goes.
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
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharRelay.h"
#include "Game/Const/ConstChar.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Game/Vendor/VnControls.h"
#include "Game/Ui/Game/Vendor/VnFrame.h"
#include "Game/Ui/Game/Vendor/VnImageLists.h"
#include "Game/Ui/Game/Vendor/VnUnlockRules.h"
#include "Game/Ui/Game/Vendor/VnItem.h"
#include "Game/Ui/Game/Vendor/VnTradeExchange.h"
#include "Game/Ui/Game/Vendor/VnUnlockControls.h"
#include "Game/Ui/Game/Vendor/VnWorld.h"
#include "Game/Ui/UiError.h"

#include <vector>

namespace {

constexpr uint32_t kTextBuy = 964, kTextClose = 967, kTextQuote = 1050, kTextGold = 1043, kTextHelp = 1051,
                   kTextHelpAlt = 99907, kTextHelpQuote = 1052;
constexpr uint32_t kListStyles = 0x18000;
constexpr uint32_t kReasonGone = 10;  // the trader no longer has the item

// The exchange's state drives the page. A click on the quote button runs AskQuote, the answer
// reaches OnQuote, a click on the buy button runs Buy, and the reply ends in OnDone or OnFailed,
// which both go back to idle through Reset. Each step checks the state first, so clicks and server
// messages that do not fit the current one are ignored.
class TradeBuyPage : public CtlInstance {
public:
    // Starts in the Initial state, in which AskQuote refuses. The Reset at the end of OnCreate
    // makes it idle.
    VnTradeExchange m_x;
    // The trade unit shown as the value of the entries and the detail. A service that gives 0
    // counts as 1.
    uint32_t m_unit = 1;
    // Set once in OnCreate. It tells whether the profession buttons exist and their pictures were
    // acquired, so layout, filter and release all depend on it.
    bool m_professions = false;
    // The ids OnList put into the list, in the server's order. Filter walks them to show or hide
    // the entries.
    std::vector<uint32_t> m_items;

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }
    FrameId List() const { return VnTradeBuyGetList(m_frameId); }
    bool HasSelection() const {
        uint32_t code = 0;
        return CtlFrameListGetSelection(List(), &code);
    }

    // The parameter must point to a buy service's description; null or another service asserts.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const auto* service = reinterpret_cast<const VendorService*>(param);
        ASSERTMSG(service && service->service == CHAR_TRANSACTION_TRADE_BUY,
                  "service.service == CHAR_TRANSACTION_TRADE_BUY");
        const FrameId f = hdr.frameId;
        // Set before the first Reset, because the exchange names this service whenever it cancels
        // a quote.
        m_x.service = CHAR_TRANSACTION_TRADE_BUY;
        m_unit = service->tradeUnit ? service->tradeUnit : 1;
        m_professions = service->traderKind == VN_TRADER_KIND_PROFESSIONS;
        FrameCreate(f, 0, VN_TRADE_BUY_CODE_BACKGROUND, nullptr, 0, u"QuoteBackground");
        const FrameId buy = FrameCreate(f, 0x40000, VN_TRADE_BUY_CODE_BUY, UiCtlBtnProc, 0, u"BtnBuy");
        CtlBtnSetCodedText(buy, TextEncodeId(kTextBuy));
        CtlBtnSetCodedText(FrameCreate(f, 0x40000, VN_TRADE_BUY_CODE_EXIT, UiCtlBtnProc, 0, u"BtnExit"),
                           TextEncodeId(kTextClose));
        if (m_professions) {
            // Created from the last button down; the first created starts the
            // group. Each shows its profession's picture, named in its tooltip.
            VnImageListAcquire(VN_ART_PROFESSION_BUTTONS);
            // The test comes before the decrement, so the unsigned counter runs from the last
            // button to 0 and stops without wrapping.
            for (uint32_t b = VN_PROF_BUTTONS; b-- > 0;) {
                const uint32_t styles = b == VN_PROF_BUTTONS - 1 ? 0x180100 : 0x080100;
                // Builds the number by hand for up to 19: button 3 is "profBtn3" and button 12 is
                // "profBtn12". From 20 on the names would repeat.
                const std::u16string name = u"profBtn" + std::u16string(b >= 10 ? u"1" : u"") +
                                            char16_t(u'0' + b % 10);
                const FrameId button =
                    FrameCreate(f, styles, VN_TRADE_BUY_CODE_PROF_FIRST + b, UiCtlBtnProc, 0, name.c_str());
                const uint32_t profession = VnTraderButtonProfession(b);
                const uint32_t text = ConstCharGetProfessionTextId(profession);
                VnImageListSetButton(button, VN_ART_PROFESSION_BUTTONS, VnProfessionImageIndex(profession),
                                     text ? TextEncodeId(text) : nullptr);
            }
        }
        const FrameId quote = FrameCreate(f, 0x40000, VN_TRADE_BUY_CODE_QUOTE, UiCtlBtnProc, 0, u"BtnRequestQuote");
        CtlBtnSetCodedText(quote, TextEncodeId(kTextQuote));
        const FrameId goldInv = FrameCreate(f, 0xc000, VN_TRADE_BUY_CODE_GOLD_INV, VnGoldProc, 0, u"GoldInv");
        // The first value is set here; later ones come with the gold broadcast.
        FrameSend(goldInv, VN_GOLD_MSG_SET, reinterpret_cast<void*>(uintptr_t(VnWorldGet().gold())), nullptr);
        FrameCreate(f, VN_ITEM_STYLE_DETAIL | VN_ITEM_STYLE_FORM, VN_TRADE_BUY_CODE_DETAIL, VnTradeBuyItemProc, 0,
                    u"ItemDetail");
        const FrameId view = FrameCreate(f, 0x20000, VN_TRADE_BUY_CODE_LIST, UiCtlViewProc, 0, u"ListItems");
        FrameSubclass(CtlViewCreateContent(view, kListStyles, CtlFrameListProc, 0), CtlFrameListSelProc, 0);
        const FrameId goldText = FrameCreate(f, 0x28000, VN_TRADE_BUY_CODE_GOLD_TEXT, CtlTextProc, 0, u"TxtGoldLabel");
        CtlTextSetCodedText(goldText, TextEncodeId(kTextGold));
        CtlTextSetColor(goldText, VN_COLOR_LABEL);
        CtlTextSetCodedText(FrameCreate(f, 0, VN_TRADE_BUY_CODE_HELP, CtlTextProc, 0, u"TxtHelp"),
                            TextEncodeId(service->traderKind == VN_TRADER_KIND_HELP_ALT ? kTextHelpAlt : kTextHelp));
        CtlTextSetCodedText(FrameCreate(f, 0, VN_TRADE_BUY_CODE_HELP_QUOTE, CtlTextProc, 0, u"TxtHelpQuote"),
                            TextEncodeId(kTextHelpQuote));
        // OnMessage has a case for each of these.
        const uint32_t broadcasts[] = {UI_MSG_TRANSACTION_FAILED, UI_MSG_TRADER_LIST, UI_MSG_TRANSACTION_DONE,
                                       UI_MSG_TRADER_QUOTE, ITEM_BROADCAST_GOLD};
        for (uint32_t msg : broadcasts)
            FrameRegisterMsg(f, msg);
        FrameApplyForm(f, u"VnTradeBuy");
        // Comes last because it looks up the buttons, the detail and the list created above.
        Reset();
    }
    void OnDestroy(const FrameMsgHdr&) {
        // Sends just the cancel and leaves the child frames alone, which Reset would touch. A
        // purchase already sent does not count as pending, so closing the page does not cancel it.
        if (m_x.QuotePending())
            VnWorldGet().traderCancel(m_x.service);
        // Pairs with the acquire in OnCreate, under the same flag.
        if (m_professions)
            VnImageListRelease(VN_ART_PROFESSION_BUTTONS);
    }
    // The checked profession button shows its pressed picture.
    void ShowPressed() {
        VnImageListShowGroup(m_frameId, VN_TRADE_BUY_CODE_PROF_FIRST, VN_PROF_BUTTONS, VN_ART_PROFESSION_BUTTONS,
                             [](uint32_t b) { return VnProfessionImageIndex(VnTraderButtonProfession(b)); });
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        // Frames placed far stack from the far edge in the order they are added: the gold and
        // button row lies at the bottom, the quote help above it, then the detail. The list is
        // added last and fills what is left. In the row, the same rule puts the exit button
        // rightmost, with buy and quote to its left.
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.AddFrame(VN_TRADE_BUY_CODE_HELP, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)->SetMargins(8, 8, 8, 4);
        if (m_professions) {
            layout.BeginRow(CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true);
            for (uint32_t b = 0; b < VN_PROF_BUTTONS; ++b)
                layout.AddFrame(VN_TRADE_BUY_CODE_PROF_FIRST + b, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true)
                    ->SetDims({32, 32}, CLayout::DIMS_FIXED);
            layout.EndGroup();
        }
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_FAR, true);
        layout.AddFrame(VN_TRADE_BUY_CODE_GOLD_TEXT, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true)
            ->SetMargins(8, 4, 4, 4);
        layout.AddFrame(VN_TRADE_BUY_CODE_GOLD_INV, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true)
            ->SetDims({120, 22}, CLayout::DIMS_MIN);
        layout.AddFrame(VN_TRADE_BUY_CODE_EXIT, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true)->SetMargins(4, 4, 8, 4);
        layout.AddFrame(VN_TRADE_BUY_CODE_BUY, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true)->SetMargins(4, 4, 4, 4);
        layout.AddFrame(VN_TRADE_BUY_CODE_QUOTE, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true)
            ->SetMargins(4, 4, 4, 4);
        layout.EndGroup();
        layout.AddFrame(VN_TRADE_BUY_CODE_HELP_QUOTE, CLayout::PLACE_FILL, CLayout::PLACE_FAR, true)
            ->SetMargins(8, 4, 8, 4);
        layout.AddFrame(VN_TRADE_BUY_CODE_DETAIL, CLayout::PLACE_FILL, CLayout::PLACE_FAR, true)
            ->SetDims({0, 120}, CLayout::DIMS_MIN);
        layout.AddFrame(VN_TRADE_BUY_CODE_LIST, CLayout::PLACE_FILL, CLayout::PLACE_FILL, true)->SetMargins(8, 4, 8, 4);
        layout.EndGroup();
    }

    // Puts both the exchange and the frames back to the state before a quote. The exchange goes
    // first and cancels a pending quote while it still knows its state. Calling this on an idle
    // page sends nothing and just refreshes the frames.
    void Reset() {
        m_x.Reset();
        FrameEnable(Child(VN_TRADE_BUY_CODE_BUY), false);
        const FrameId quote = Child(VN_TRADE_BUY_CODE_QUOTE);
        FrameShow(quote, true);
        // A reset does not clear the selection, so after a purchase the player can ask for the
        // same item again at once.
        FrameEnable(quote, HasSelection());
        const FrameId detail = Child(VN_TRADE_BUY_CODE_DETAIL);
        CtlSendMsg86NoData(detail);
        FrameShow(detail, false);
        FrameShow(Child(VN_TRADE_BUY_CODE_HELP_QUOTE), true);
        // The detail and the help line trade places: the page lays them out again.
        FrameQueueLayout(m_frameId);
    }
    // Returns 0 for no selection. That is unambiguous because OnList skips id 0 and entries use
    // the item id as their code.
    uint32_t Selected() const {
        uint32_t code = 0;
        return CtlFrameListGetSelection(List(), &code) ? code : 0;
    }
    // Hides entries without removing them, so another profession can be shown without a new list
    // from the server. Items are validated again because they may have become unknown since the
    // list came.
    void Filter(uint32_t profession) {
        const VnWorld& w = VnWorldGet();
        for (uint32_t item : m_items)
            CtlFrameListShowItem(List(), item,
                                 w.validate(item) && VnTraderProfessionShows(profession, w.itemProfession(item)));
    }
    void OnList(const CharMsgLists& list) {
        // Lists for other services arrive by the same message and must not replace this stock.
        if (list.byte != CHAR_TRANSACTION_TRADE_BUY)
            return;
        // Cancels a quote pending on the old stock before its entries go.
        Reset();
        const FrameId l = List();
        CtlFrameListClear(l);
        m_items.clear();
        const VnWorld& w = VnWorldGet();
        // The two arrays run in parallel, item and price. If either is null the list stays empty.
        // With known items, {7, 7, 0, 9} at {100, 120, 0, 300} shows 7 at 100 and 9 at 300: the
        // first of repeated ids wins.
        for (uint32_t i = 0; i < list.count && list.list0 && list.list1; ++i) {
            const uint32_t item = list.list0[i];
            // The server's list: unknown and repeated ids are left out.
            if (!item || !w.validate(item) || CtlFrameListGetItemFrameId(l, item))
                continue;
            const FrameId entry = CtlFrameListAddItem(l, 0, item, VnTradeBuyItemProc, reinterpret_cast<uintptr_t>(&item));
            FrameSend(entry, VN_ITEM_MSG_SET_VALUE, reinterpret_cast<void*>(uintptr_t(m_unit)), nullptr);
            // A price of 0 makes the entry show the words for an unknown price in place of the
            // gold.
            FrameSend(entry, VN_TRADE_ITEM_MSG_SET_PRICE, reinterpret_cast<void*>(uintptr_t(list.list1[i])), nullptr);
            m_items.push_back(item);
        }
        if (m_professions) {
            const uint32_t profession = w.primaryProfession();
            const uint32_t button = VnTraderProfessionButton(profession);
            // A profession without a button checks none.
            if (button < VN_PROF_BUTTONS)
                CtlBtnSetChecked(Child(VN_TRADE_BUY_CODE_PROF_FIRST + button), true);
            ShowPressed();
            // Called directly so that the list is filtered even when no button was checked.
            Filter(profession);
        }
        // The exchange is already idle, so this sends no second cancel. It sets the quote button
        // again for the rebuilt list, whose selection may differ from the one the first reset saw.
        Reset();
    }
    void OnQuote(const CharMsgPair& quote) {
        // Drops late answers. If the player asks for item 7, then selects 9 and asks again, an
        // answer for 7 no longer matches and changes nothing.
        if (!m_x.TakeQuote(quote.first, quote.second))
            return;
        LogWrite(LOG_DEBUG, "Vendor: the trader quotes %u gold for item %u", m_x.price, m_x.quoteItemId);
        const FrameId detail = Child(VN_TRADE_BUY_CODE_DETAIL);
        FrameSend(detail, VN_ITEM_MSG_SET_ITEM, &m_x.quoteItemId, nullptr);
        FrameSend(detail, VN_ITEM_MSG_SET_VALUE, reinterpret_cast<void*>(uintptr_t(m_unit)), nullptr);
        FrameSend(detail, VN_TRADE_ITEM_MSG_SET_PRICE, reinterpret_cast<void*>(uintptr_t(m_x.price)), nullptr);
        FrameShow(detail, true);
        // Hidden, not just disabled, until Reset shows it again: while a quote is held there is
        // nothing more to ask.
        FrameShow(Child(VN_TRADE_BUY_CODE_QUOTE), false);
        FrameShow(Child(VN_TRADE_BUY_CODE_HELP_QUOTE), false);
        FrameQueueLayout(m_frameId);
        UpdateBuy();
    }
    // Runs when a quote arrives and when the gold changes. At a price of 150 the button is off
    // with 149 gold and on with 150. In other states it leaves the button alone, so a gold change
    // during a trade cannot enable it again.
    void UpdateBuy() {
        if (m_x.state == VnTradeState::HaveQuote)
            FrameEnable(Child(VN_TRADE_BUY_CODE_BUY), VnWorldGet().gold() >= m_x.price);
    }
    void AskQuote() {
        const uint32_t item = Selected();
        // One quote at a time: a second request has to wait until the page is idle again.
        if (m_x.state != VnTradeState::Idle || !item)
            return;
        // Asks with nothing given and the one item received.
        VnWorldGet().traderQuote(CHAR_TRANSACTION_TRADE_BUY, 0, 0, nullptr, 1, &item);
        FrameEnable(Child(VN_TRADE_BUY_CODE_QUOTE), false);
        m_x.Ask(item);
    }
    // Needs a held quote. Whether the gold suffices is decided in UpdateBuy, which enables the
    // button.
    void Buy() {
        if (m_x.state != VnTradeState::HaveQuote || !m_x.quoteItemId)
            return;
        // The quoted price goes out as the value given, with no items; the other side has no value
        // and the one item.
        const CharItemList given{m_x.price, 0, nullptr, nullptr};
        const CharItemList received{0, 1, &m_x.quoteItemId, nullptr};
        VnWorldGet().sendItemRequest(CHAR_TRANSACTION_TRADE_BUY, given, received);
        // Trading is not a pending quote, so a Reset from here on sends no cancel. It also makes a
        // second click do nothing.
        m_x.state = VnTradeState::Trading;
        FrameEnable(Child(VN_TRADE_BUY_CODE_BUY), false);
    }
    void OnDone(const CharMsgByte& reply) {
        // Replies for other services, or with no purchase under way, are not this page's.
        if (reply.byte != CHAR_TRANSACTION_TRADE_BUY || m_x.state != VnTradeState::Trading)
            return;
        LogWrite(LOG_DEBUG, "Vendor: service %u done", reply.byte);
        // Shows the price just paid in the list entry. It must happen before Reset, which zeroes
        // both the item and the price; an entry that is gone is skipped.
        if (const FrameId entry = CtlFrameListGetItemFrameId(List(), m_x.quoteItemId))
            FrameSend(entry, VN_TRADE_ITEM_MSG_SET_PRICE, reinterpret_cast<void*>(uintptr_t(m_x.price)), nullptr);
        Reset();
        VnWorldGet().playSound(VN_SOUND_BUY);
    }
    void OnFailed(const CharMsgKindValue& reply) {
        if (reply.kind != CHAR_TRANSACTION_TRADE_BUY)
            return;
        // With no request or purchase waiting for an answer, a failure is ignored.
        if (m_x.state != VnTradeState::RequestingQuote && m_x.state != VnTradeState::Trading)
            return;
        // The box has a fixed child code, so an earlier one is removed before the next is created.
        if (const FrameId old = Child(VN_TRADE_BUY_CODE_BOX))
            FrameDestroy(old);
        // The trader no longer has the item, whatever was pending.
        if (reply.value == kReasonGone && m_x.quoteItemId) {
            CtlFrameListDestroyItem(List(), m_x.quoteItemId);
            std::erase(m_items, m_x.quoteItemId);
        }
        UiMessageBoxCreate(m_frameId, VN_TRADE_BUY_CODE_BOX,
                           TextEncodeId(VnTransactErrorText(CHAR_TRANSACTION_TRADE_BUY, reply.value)), false, false);
        // After a failed quote request the state still counts as pending, so this also sends a
        // cancel; after a failed purchase it sends none.
        Reset();
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        const uint32_t code = rec->childCode;
        // The button codes are consecutive, so the code less the first one is the button's index.
        // Notifications other than the check are swallowed.
        if (code >= VN_TRADE_BUY_CODE_PROF_FIRST && code < VN_TRADE_BUY_CODE_PROF_FIRST + VN_PROF_BUTTONS) {
            if (rec->notifyId == CTL_BTN_NOTIFY_CHECKED) {
                ShowPressed();
                Filter(VnTraderButtonProfession(code - VN_TRADE_BUY_CODE_PROF_FIRST));
            }
            return 1;
        }
        switch (code) {
        case VN_TRADE_BUY_CODE_LIST:
            // A selection while idle just allows a quote. While a quote is asked for or held it
            // resets the page, because that quote belongs to the item chosen before. During a
            // trade neither selecting nor deselecting resets, since OnDone still needs the item
            // and price.
            if (rec->notifyId == CTL_FRAMELIST_NOTIFY_SELECTED && m_x.state == VnTradeState::Idle)
                FrameEnable(Child(VN_TRADE_BUY_CODE_QUOTE), true);
            else if (rec->notifyId == CTL_FRAMELIST_NOTIFY_SELECTED && m_x.QuotePending())
                Reset();
            else if (rec->notifyId == CTL_FRAMELIST_NOTIFY_DESELECTED && m_x.state != VnTradeState::Trading)
                Reset();
            return 1;
        case VN_TRADE_BUY_CODE_QUOTE:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                AskQuote();
            return 1;
        case VN_TRADE_BUY_CODE_BUY:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                Buy();
            return 1;
        case VN_TRADE_BUY_CODE_EXIT:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                VnPageClose(m_frameId);
            return 1;
        default:
            return FrameCallBase(hdr, rec, out);
        }
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case VENDOR_MSG_SERVICE:  // the window's tab changed
            Reset();
            return 1;
        case UI_MSG_TRADER_LIST:
            if (data)
                OnList(*static_cast<const CharMsgLists*>(data));
            break;
        case UI_MSG_TRADER_QUOTE:
            if (data)
                OnQuote(*static_cast<const CharMsgPair*>(data));
            break;
        case UI_MSG_TRANSACTION_DONE:
            if (data)
                OnDone(*static_cast<const CharMsgByte*>(data));
            break;
        case UI_MSG_TRANSACTION_FAILED:
            if (data)
                OnFailed(*static_cast<const CharMsgKindValue*>(data));
            break;
        case ITEM_BROADCAST_GOLD:
            // The amount is read from the world table, not from the message's data.
            FrameSend(Child(VN_TRADE_BUY_CODE_GOLD_INV), VN_GOLD_MSG_SET,
                      reinterpret_cast<void*>(uintptr_t(VnWorldGet().gold())), nullptr);
            UpdateBuy();
            break;
        default:
            break;
        }
        // The broadcasts handled above also go on to the base; the tab change returns before this.
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

int32_t VnTradeBuyProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<TradeBuyPage>(hdr, data, out);
}

// Takes the page, not the view: the list is the view's content frame. Returns 0 when the page has
// no view.
FrameId VnTradeBuyGetList(FrameId page) {
    const FrameId view = FrameGetChild(page, VN_TRADE_BUY_CODE_LIST);
    return view ? CtlViewGetContentFrame(view) : 0;
}
