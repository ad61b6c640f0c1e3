// The trader's sell page (see VnPages.h): the player's items this trader
// deals in, through the inventory pane, each row asking the trader for its
// price (sixteen ids a question, the last first); a quote asked for the
// chosen item when the stack holds a trade unit; and the sell button once
// the quote is in. A quote held or asked for is cancelled at the server
// when the page resets or goes.
#include "Game/Ui/Game/Vendor/VnPages.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlSendMsg.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharRelay.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Game/Vendor/VnFrame.h"
#include "Game/Ui/Game/Vendor/VnInventory.h"
#include "Game/Ui/Game/Vendor/VnItem.h"
#include "Game/Ui/Game/Vendor/VnTradeExchange.h"
#include "Game/Ui/Game/Vendor/VnWorld.h"
#include "Game/Ui/UiError.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t kTextSell = 1045, kTextClose = 967, kTextQuote = 1057, kTextHelp = 1058, kTextHelpQuote = 1059;

// Drives one sale at a time through m_x.state. Selecting a row picks the item, AskQuote() asks for
// its price, OnQuote() shows it, Sell() sends the deal, and the server's reply or the loss of the
// item ends it. Each way back to the start goes through Reset(). Price questions for the rows run
// beside this and do not touch the state.
class TradeSellPage : public CtlInstance {
public:
    VnTradeExchange m_x;
    // At least 1 once the page is made, since OnCreate replaces a unit of 0.
    uint32_t m_unit = 1;
    // 0 when nothing is selected. It outlives Reset(), so the same item can be quoted again
    // without a new click.
    uint32_t m_selectedItemId = 0;
    std::vector<uint32_t> m_questions;  // price questions not yet sent
    std::vector<uint32_t> m_madeRows;   // rows the pane added while it was made

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }
    FrameId Pane() const { return Child(VN_TRADE_SELL_CODE_INVENTORY); }
    // The pane's row of an item; none for item 0, which a server's list
    // may name but no row holds.
    FrameId Row(uint32_t item) const {
        if (!item)
            return 0;
        // Starts at 0 so that an answer which writes nothing reads as no row.
        FrameId entry = 0;
        FrameSend(Pane(), VN_INVENTORY_MSG_ENTRY, reinterpret_cast<void*>(uintptr_t(item)), &entry);
        return entry;
    }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        // Only the trade unit is copied from the service for later use; the trader kind goes
        // straight to the pane, and the pointer itself is not kept.
        const auto* service = reinterpret_cast<const VendorService*>(param);
        ASSERTMSG(service && service->service == CHAR_TRANSACTION_TRADE_SELL,
                  "service.service == CHAR_TRANSACTION_TRADE_SELL");
        const FrameId f = hdr.frameId;
        m_x.service = CHAR_TRANSACTION_TRADE_SELL;
        m_unit = service->tradeUnit ? service->tradeUnit : 1;
        CtlBtnSetCodedText(FrameCreate(f, 0x40000, VN_TRADE_SELL_CODE_EXIT, UiCtlBtnProc, 0, u"BtnExit"),
                           TextEncodeId(kTextClose));
        CtlBtnSetCodedText(FrameCreate(f, 0x40000, VN_TRADE_SELL_CODE_SELL, UiCtlBtnProc, 0, u"BtnSell"),
                           TextEncodeId(kTextSell));
        CtlBtnSetCodedText(FrameCreate(f, 0x40000, VN_TRADE_SELL_CODE_QUOTE, UiCtlBtnProc, 0, u"BtnRequestQuote"),
                           TextEncodeId(kTextQuote));
        CtlTextSetCodedText(FrameCreate(f, 0x40000, VN_TRADE_SELL_CODE_HELP, CtlTextProc, 0, u"TxtHelp"),
                            TextEncodeId(kTextHelp));
        CtlTextSetCodedText(FrameCreate(f, 0, VN_TRADE_SELL_CODE_HELP_QUOTE, CtlTextProc, 0, u"TxtHelpQuote"),
                            TextEncodeId(kTextHelpQuote));
        FrameCreate(f, VN_ITEM_STYLE_DETAIL | VN_ITEM_STYLE_FORM, VN_TRADE_SELL_CODE_DETAIL, VnTradeSellItemProc, 0,
                    u"ItemDetail");
        // Each of these has a case in OnMessage; a further broadcast needs an entry in both
        // places. VENDOR_MSG_SERVICE is missing here because it is sent to the page itself.
        const uint32_t broadcasts[] = {UI_MSG_TRANSACTION_FAILED, UI_MSG_TRADER_LIST, UI_MSG_TRANSACTION_DONE,
                                       UI_MSG_TRADER_QUOTE, UI_MSG_ITEM_REMOVED, UI_MSG_ITEM_CHANGED};
        for (uint32_t msg : broadcasts)
            FrameRegisterMsg(f, msg);
        // The pane tells of every row it adds while it is made: their price
        // questions go out together below.
        const VnInventoryParam pane{0, VnTraderFilter, service->traderKind,
                                    VnTradeSellItemProc};
        FrameCreate(f, 0, VN_TRADE_SELL_CODE_INVENTORY, VnPlayerInventoryProc, reinterpret_cast<uintptr_t>(&pane),
                    u"PlayerInventory");
        FrameApplyForm(f, u"VnTradeSell");
        // The pane answers only once it is made: its first rows are set up now.
        for (uint32_t item : m_madeRows)
            SetUpRow(item);
        m_madeRows.clear();
        // Needs the child frames above, which it shows, hides and enables. It also takes the
        // exchange out of its Initial state, after which OnRowAdded sets up new rows at once
        // instead of noting them.
        Reset();
        // One call for all first rows keeps the questions few: 20 shown rows make two questions,
        // where asking row by row would make twenty.
        AskPrices();
    }
    void OnDestroy(const FrameMsgHdr&) {
        // Only the server has to be told here. Reset() would also work on the child frames and
        // queue a layout for a page that is going away.
        if (m_x.QuotePending())
            VnWorldGet().traderCancel(m_x.service);
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.AddFrame(VN_TRADE_SELL_CODE_HELP, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)->SetMargins(8, 8, 8, 4);
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_FAR, true);
        layout.AddFrame(VN_TRADE_SELL_CODE_EXIT, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true)->SetMargins(4, 4, 8, 4);
        layout.AddFrame(VN_TRADE_SELL_CODE_SELL, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true)->SetMargins(4, 4, 4, 4);
        layout.AddFrame(VN_TRADE_SELL_CODE_QUOTE, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true)
            ->SetMargins(4, 4, 4, 4);
        layout.EndGroup();
        layout.AddFrame(VN_TRADE_SELL_CODE_HELP_QUOTE, CLayout::PLACE_FILL, CLayout::PLACE_FAR, true)
            ->SetMargins(8, 4, 8, 4);
        // The zero width sets no minimum; the detail asks only for a height of at least 120.
        layout.AddFrame(VN_TRADE_SELL_CODE_DETAIL, CLayout::PLACE_FILL, CLayout::PLACE_FAR, true)
            ->SetDims({0, 120}, CLayout::DIMS_MIN);
        // The only frame that fills both ways; the others are held to one end of the column.
        layout.AddFrame(VN_TRADE_SELL_CODE_INVENTORY, CLayout::PLACE_FILL, CLayout::PLACE_FILL, true)
            ->SetMargins(8, 4, 8, 4);
        layout.EndGroup();
    }

    bool SelectedHoldsUnit() const {
        const VnWorld& w = VnWorldGet();
        // The order matters: an empty selection or an item that no longer validates ends the test
        // before its quantity is read. With a unit of 10, a stack of 7 fails and one of 25 passes.
        return m_selectedItemId && w.validate(m_selectedItemId) &&
               VnTradeHoldsUnit(w.quantity(m_selectedItemId), m_unit);
    }
    // Puts the page back to where a quote can be asked, whatever the exchange was doing. The
    // selection stays, so the quote button is enabled again only if the selected stack still holds
    // a unit.
    void Reset() {
        // The quoted item and price are gone after this; a caller that still needs them copies
        // them first, as SoldAndReset does.
        m_x.Reset();
        const FrameId quote = Child(VN_TRADE_SELL_CODE_QUOTE);
        // Undoes both earlier changes to the button: AskQuote disables it and OnQuote hides it.
        FrameShow(quote, true);
        FrameEnable(quote, SelectedHoldsUnit());
        FrameEnable(Child(VN_TRADE_SELL_CODE_SELL), false);
        const FrameId detail = Child(VN_TRADE_SELL_CODE_DETAIL);
        CtlSendMsg86NoData(detail);
        FrameShow(detail, false);
        FrameShow(Child(VN_TRADE_SELL_CODE_HELP_QUOTE), true);
        // The detail and the help line trade places: the page lays them out again.
        FrameQueueLayout(m_frameId);
    }
    void AskPrices() {
        for (;;) {
            // Every non-empty batch shortens the list, so the loop ends, and the list is empty
            // when it returns.
            const std::vector<uint32_t> batch = VnTradeTakeQuestionBatch(&m_questions);
            if (batch.empty())
                return;
            // The 1 marks a question about prices only, for many items at once. AskQuote passes 0
            // there for a quote that can be dealt on. The replies differ too: prices come back
            // through OnList, a quote through OnQuote.
            VnWorldGet().traderQuote(CHAR_TRANSACTION_TRADE_SELL, 1, uint32_t(batch.size()), batch.data(), 0, nullptr);
        }
    }
    void OnRowAdded(uint32_t item) {
        // During creation Row() cannot find the entry yet, so the item is only noted, and OnCreate
        // sets it up once the pane exists.
        if (m_x.state == VnTradeState::Initial) {
            m_madeRows.push_back(item);
            return;
        }
        SetUpRow(item);
        AskPrices();
    }
    void SetUpRow(uint32_t item) {
        const FrameId row = Row(item);
        if (!row)
            return;
        FrameSend(row, VN_ITEM_MSG_SET_VALUE, reinterpret_cast<void*>(uintptr_t(m_unit)), nullptr);
        FrameSend(row, VN_TRADE_ITEM_MSG_SET_UNIT, reinterpret_cast<void*>(uintptr_t(m_unit)), nullptr);
        // A row that is not shown still gets its unit, but no price is asked for it.
        if (!FrameIsShown(row))
            return;
        m_questions.push_back(item);
    }
    // The broadcast is not meant for this page alone, so the service is checked first. The two
    // arrays run in parallel: ids {0, 40, 41} with prices {7, 120, 0} give item 40 the price 120
    // and item 41 the price 0, while the 7 goes nowhere because item 0 has no row.
    void OnList(const CharMsgLists& list) {
        if (list.byte != CHAR_TRANSACTION_TRADE_SELL || !list.list0 || !list.list1)
            return;
        for (uint32_t i = 0; i < list.count; ++i)
            if (const FrameId row = Row(list.list0[i]))
                FrameSend(row, VN_TRADE_ITEM_MSG_SET_PRICE, reinterpret_cast<void*>(uintptr_t(list.list1[i])), nullptr);
    }
    void OnQuote(const CharMsgPair& quote) {
        // A reply the exchange does not accept leaves the page as it was.
        if (!m_x.TakeQuote(quote.first, quote.second))
            return;
        const FrameId detail = Child(VN_TRADE_SELL_CODE_DETAIL);
        // This message carries the address of the id, while the ones after it carry their number
        // in the pointer value itself.
        FrameSend(detail, VN_ITEM_MSG_SET_ITEM, &m_x.quoteItemId, nullptr);
        FrameSend(detail, VN_ITEM_MSG_SET_VALUE, reinterpret_cast<void*>(uintptr_t(m_unit)), nullptr);
        FrameSend(detail, VN_TRADE_ITEM_MSG_SET_UNIT, reinterpret_cast<void*>(uintptr_t(m_unit)), nullptr);
        FrameSend(detail, VN_TRADE_ITEM_MSG_SET_PRICE, reinterpret_cast<void*>(uintptr_t(m_x.price)), nullptr);
        FrameShow(detail, true);
        // The quote button and help line make room for the detail; Reset() brings both back.
        FrameShow(Child(VN_TRADE_SELL_CODE_QUOTE), false);
        FrameShow(Child(VN_TRADE_SELL_CODE_HELP_QUOTE), false);
        FrameQueueLayout(m_frameId);
        // The only place that enables the sell button, so it can be pressed only with a quote in
        // hand.
        FrameEnable(Child(VN_TRADE_SELL_CODE_SELL), true);
    }
    void AskQuote() {
        // Checked again at the click, because the button shows only what was true at the last
        // reset or item change.
        if (m_x.state != VnTradeState::Idle || !SelectedHoldsUnit())
            return;
        VnWorldGet().traderQuote(CHAR_TRANSACTION_TRADE_SELL, 0, 1, &m_selectedItemId, 0, nullptr);
        FrameEnable(Child(VN_TRADE_SELL_CODE_QUOTE), false);
        // Moves the exchange on from Idle, so a second click stops at the check above until the
        // page is reset.
        m_x.Ask(m_selectedItemId);
    }
    void Sell() {
        if (m_x.state != VnTradeState::HaveQuote || !m_x.quoteItemId)
            return;
        // The player gives one item and no gold, and receives the quoted price and no items. The
        // price is the one from the quote, not the one shown in the row.
        const CharItemList given{0, 1, &m_x.quoteItemId, nullptr};
        const CharItemList received{m_x.price, 0, nullptr, nullptr};
        VnWorldGet().sendItemRequest(CHAR_TRANSACTION_TRADE_SELL, given, received);
        // From here a new selection or a tab change no longer resets the page, so the reply still
        // finds the deal it belongs to.
        m_x.state = VnTradeState::Trading;
        FrameEnable(Child(VN_TRADE_SELL_CODE_SELL), false);
    }
    void SoldAndReset() {
        // Both are copied because Reset() clears them, and the row is updated only afterwards.
        const uint32_t item = m_x.quoteItemId;
        const uint32_t price = m_x.price;
        Reset();
        // The row may be gone with the stack. If part of the stack remains, its row now shows the
        // price just paid.
        if (const FrameId row = item ? Row(item) : 0)
            FrameSend(row, VN_TRADE_ITEM_MSG_SET_PRICE, reinterpret_cast<void*>(uintptr_t(price)), nullptr);
        VnWorldGet().playSound(VN_SOUND_BUY);
    }
    // Called for an item that left the inventory, and with removed false for one whose stack no
    // longer makes a unit. Only a removed item loses its waiting price question, as a shrunken
    // stack still has its row.
    void OnItemGone(uint32_t item, bool removed) {
        if (removed)
            std::erase(m_questions, item);
        // The test for 0 keeps an empty id from matching an exchange that holds no quoted item.
        if (!item || item != m_x.quoteItemId)
            return;
        // While a sale is out, the loss of the item is taken as its success. The page then leaves
        // Trading, so a done message that follows does not finish the sale a second time. Before a
        // sale, the same loss just drops the quote.
        if (m_x.state == VnTradeState::Trading)
            SoldAndReset();
        else if (m_x.QuotePending())
            Reset();
    }
    void OnItemChanged(uint32_t item) {
        const VnWorld& w = VnWorldGet();
        // With nothing under way only the button can change: with a unit of 10, a selected stack
        // growing from 7 to 12 becomes quotable.
        if (m_x.state == VnTradeState::Idle && item == m_selectedItemId) {
            FrameEnable(Child(VN_TRADE_SELL_CODE_QUOTE), SelectedHoldsUnit());
            return;
        }
        if (item != m_x.quoteItemId || (m_x.state != VnTradeState::Trading && !m_x.QuotePending()))
            return;
        // With a unit of 10, a stack going from 25 to 15 in a sale still holds a unit, so the page
        // waits for the done message. One going from 12 to 2 does not, and the sale is finished
        // here.
        const bool holdsUnit = w.validate(item) && VnTradeHoldsUnit(w.quantity(item), m_unit);
        if (!holdsUnit)
            OnItemGone(item, false);
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        switch (rec->childCode) {
        case VN_TRADE_SELL_CODE_INVENTORY:
            if (rec->notifyId == VN_INVENTORY_NOTIFY_ADDED) {
                // The param is the item id itself here, but a pointer to the id for a selection,
                // where null means that nothing is selected.
                OnRowAdded(uint32_t(rec->param));
            } else if (rec->notifyId == VN_INVENTORY_NOTIFY_SELECTION) {
                const auto* item = reinterpret_cast<const uint32_t*>(rec->param);
                m_selectedItemId = item ? *item : 0;
                // During a sale the new selection is only remembered, and the Reset() after the
                // reply picks it up. During creation OnCreate does the reset itself.
                if (m_x.state != VnTradeState::Trading && m_x.state != VnTradeState::Initial)
                    Reset();
            }
            return 1;
        case VN_TRADE_SELL_CODE_QUOTE:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                AskQuote();
            return 1;
        case VN_TRADE_SELL_CODE_SELL:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                Sell();
            return 1;
        case VN_TRADE_SELL_CODE_EXIT:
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
            // A running sale is left to its reply; any quote asked for or held is dropped with the
            // tab.
            if (m_x.state != VnTradeState::Trading)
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
            // Both tests are needed: the message also tells of other kinds of transaction, and the
            // sale may already have been finished by the item's removal.
            if (data && static_cast<const CharMsgByte*>(data)->byte == CHAR_TRANSACTION_TRADE_SELL &&
                m_x.state == VnTradeState::Trading)
                SoldAndReset();
            break;
        case UI_MSG_TRANSACTION_FAILED: {
            const auto* reply = static_cast<const CharMsgKindValue*>(data);
            // A failure counts only while a quote or a sale is awaited. One that arrives in
            // another state, such as after a price question from an idle page, opens no box.
            if (!reply || reply->kind != CHAR_TRANSACTION_TRADE_SELL ||
                (m_x.state != VnTradeState::RequestingQuote && m_x.state != VnTradeState::Trading))
                break;
            // The box has a fixed child code, so an earlier one still open is removed before the
            // next takes its place.
            if (const FrameId old = Child(VN_TRADE_SELL_CODE_BOX))
                FrameDestroy(old);
            UiMessageBoxCreate(m_frameId, VN_TRADE_SELL_CODE_BOX,
                               TextEncodeId(VnTransactErrorText(CHAR_TRANSACTION_TRADE_SELL, reply->value)), false,
                               false);
            // A refused sale loses its quote as well; the player has to ask for a new one.
            Reset();
            break;
        }
        case UI_MSG_ITEM_REMOVED:
            // The item id is the second word of this message, but the first word of the changed
            // message below.
            if (data)
                OnItemGone(static_cast<const uint32_t*>(data)[1], true);
            break;
        case UI_MSG_ITEM_CHANGED:
            if (data)
                OnItemChanged(static_cast<const uint32_t*>(data)[0]);
            break;
        default:
            break;
        }
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

int32_t VnTradeSellProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<TradeSellPage>(hdr, data, out);
}
