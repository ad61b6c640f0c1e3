// The cart list (see StoreCartList.h).
#include "Game/Ui/Store/StoreCartList.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Store/StoreCartEntry.h"
#include "Game/Ui/Store/StoreCheckoutRules.h"
#include "Game/Ui/Store/StoreFrame.h"
#include "Game/Ui/Store/StoreMsg.h"
#include "Game/Ui/Store/StoreShopCart.h"
#include "Game/Ui/UiSound.h"

#include <algorithm>

namespace {

// Keeps a scrolling list of cart rows in step with the shared cart. Creation adds a row for each
// entry already there, and from then on the cart's add, remove and quantity broadcasts are turned
// into new rows, fades and messages to the matching row. Rows are found by asking them for their
// index, not through a table kept here. In the full form the parent is told after additions and
// removals whether the cart holds entries, and the checkout button follows StoreCartIsComplete.
// StoreFindCart, which the rows use too, is how this code reaches the cart.
constexpr uint32_t kTextCheckout = 38536, kTextCollapse = 40;
constexpr float kFade = 0.25f, kMargin = 10;

class CartList : public CtlInstance {
public:
    // Rises with each added row and is not reused, so a new row cannot share a code with one that
    // is still fading out; ForEachRow steps from row to row by these codes.
    uint32_t m_nextCode = 0;
    bool m_compact = false;

    FrameId Content() const { return CtlViewGetContentFrame(FrameGetChild(m_frameId, STORE_CART_LIST_CODE_VIEW)); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        m_compact = FrameTestStyles(f, STORE_CART_LIST_STYLE_COMPACT) != 0;
        const FrameId view = FrameCreate(f, m_compact ? 0x20300 : 0xA0300, STORE_CART_LIST_CODE_VIEW, UiCtlViewProc, 0,
                                         u"View");
        // The content frame must exist before the first AddEntry, which adds its row to it.
        CtlViewCreateContent(view, 0x300, CtlFrameListProc, 0);
        const CShopCart* cart = StoreFindCart();
        // These rows are added without telling the parent: they were in the cart before the list
        // was, and the checkout button does not exist yet.
        if (cart)
            for (const CShopCart::Entry& entry : cart->Entries())
                AddEntry(entry.record->index, false);
        if (!m_compact) {
            const bool empty = !cart || cart->Entries().empty();
            const FrameId checkout = FrameCreate(f, 0x40300 | (empty ? 0x2u : 0u), STORE_CART_LIST_CODE_CHECKOUT,
                                                 UiCtlBtnProc, 0, u"BtnCheckout");
            CtlBtnSetCodedText(checkout, TextEncodeId(kTextCheckout));
            const FrameId collapse =
                FrameCreate(f, 0x40300, STORE_CART_LIST_CODE_COLLAPSE, UiCtlBtnProc, 0, u"BtnCollapse");
            CtlBtnSetCodedText(collapse, TextEncodeId(kTextCollapse));
            FrameEnable(checkout, cart && StoreCartIsComplete(*cart));
        }
        for (uint32_t msgId : {STORE_MSG_ADD_TO_CART, STORE_MSG_REMOVE_FROM_CART, STORE_MSG_UPDATE_QUANTITY})
            FrameRegisterMsg(f, msgId);
    }

    void AddEntry(uint32_t index, bool tell) {
        const FrameId row = CtlFrameListAddItem(Content(), m_compact ? 0x1000 : 0, m_nextCode++, StoreCartEntryProc,
                                                index);
        FrameFadeOpacity(row, 0, 1, kFade, FRAME_FADE_FROM_SOURCE);
        if (tell && !m_compact)
            TellParent();
    }
    // Asks the cart and not the rows, because rows that are fading out are still in the list.
    void TellParent() {
        const CShopCart* cart = StoreFindCart();
        FrameNotify(m_frameId, STORE_CART_LIST_NOTIFY_HAS_ENTRIES, cart && !cart->Entries().empty() ? 1 : 0, nullptr);
        EnableCheckout();
    }
    void EnableCheckout() {
        const CShopCart* cart = StoreFindCart();
        // The compact form creates no checkout button, yet UpdateQuantity comes here in both
        // forms, so a missing child is simply passed over.
        if (const FrameId checkout = FrameGetChild(m_frameId, STORE_CART_LIST_CODE_CHECKOUT))
            FrameEnable(checkout, cart && StoreCartIsComplete(*cart));
    }
    // The rows still standing for an index (a fading row stands for none).
    template <class F>
    void ForEachRow(F f) {
        // Calls f with each row and the index it reports until f returns false or the rows run
        // out. Fading rows are visited too and report STORE_NO_ITEM, so the callback has to sort
        // them out.
        const FrameId content = Content();
        FrameId row = 0;
        uint32_t code = 0;
        if (!CtlFrameListGetRelativeItem(content, CTL_FRAMELIST_FIRST, 0, &row, &code))
            return;
        while (row) {
            uint32_t index = STORE_NO_ITEM;
            FrameSend(row, STORE_CART_ENTRY_MSG_GET_INDEX, nullptr, &index);
            if (!f(row, index))
                return;
            FrameId next = 0;
            // The next row is found from the current row's code after f has run, so f may start a
            // fade but must not destroy the row at once. The same variable then receives the next
            // row's code.
            if (!CtlFrameListGetRelativeItem(content, CTL_FRAMELIST_AFTER, code, &next, &code))
                return;
            row = next;
        }
    }
    void RemoveEntry(uint32_t index) {
        // -1 follows Clear: every row goes.
        const bool all = index == 0xFFFFFFFF;
        ForEachRow([&](FrameId row, uint32_t rowIndex) {
            // Rows already leaving are skipped even when all go, so no fade is started twice.
            if (rowIndex == STORE_NO_ITEM || (!all && rowIndex != index))
                return true;
            // The row is told first and faded second: from here on it stands for no index, so
            // adding the same item again during the fade gets a row of its own.
            FrameSend(row, STORE_CART_ENTRY_MSG_LEAVE, nullptr, nullptr);
            FrameFadeOpacity(row, 1, 0, kFade, FRAME_FADE_DESTROY);
            // For a single index the walk stops at the first match; for all it goes on.
            return all;
        });
        if (!m_compact)
            TellParent();
    }
    void UpdateQuantity(const StoreCartQuantity& change) {
        ForEachRow([&](FrameId row, uint32_t rowIndex) {
            if (rowIndex != change.index)
                return true;
            FrameSend(row, STORE_CART_ENTRY_MSG_SET_QUANTITY, reinterpret_cast<void*>(uintptr_t(change.quantity)),
                      nullptr);
            return false;
        });
        EnableCheckout();
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (rec && rec->notifyId == CTL_BTN_NOTIFY_CLICK &&
            (rec->childCode == STORE_CART_LIST_CODE_CHECKOUT || rec->childCode == STORE_CART_LIST_CODE_COLLAPSE)) {
            UiPlaySoundFile(STORE_CLICK_SOUND_FILE);
            FrameNotify(m_frameId,
                        rec->childCode == STORE_CART_LIST_CODE_CHECKOUT ? STORE_CART_LIST_NOTIFY_CHECKOUT
                                                                         : STORE_CART_LIST_NOTIFY_COLLAPSE,
                        0, nullptr);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const float w = rec->x1 - rec->x0, h = rec->y1 - rec->y0;
        // An empty rectangle is left to the base, as there is nothing to place.
        if (w <= 0 || h <= 0)
            return FrameCallBase(hdr, rec, nullptr);
        const FrameId view = FrameGetChild(m_frameId, STORE_CART_LIST_CODE_VIEW);
        if (m_compact) {
            FrameSetRect(view, {rec->x0 + kMargin, rec->y0 + kMargin}, {w - 2 * kMargin, h - 2 * kMargin});
            return FrameCallBase(hdr, rec, nullptr);
        }
        // Frame coordinates grow upwards: the buttons sit along the top edge.
        float right = rec->x1 - kMargin, buttonHeight = 0;
        // Goes from right to left. With x1 = 400, a checkout 100 wide and a collapse 80 wide, they
        // start at 290 and 200 with a gap of 10 between them. The taller of the two sets the space
        // kept free above the view.
        for (uint32_t code : {STORE_CART_LIST_CODE_CHECKOUT, STORE_CART_LIST_CODE_COLLAPSE}) {
            const FrameId button = FrameGetChild(m_frameId, code);
            MathVec2 size = FrameMeasure(button, {0, 0});
            buttonHeight = std::max(buttonHeight, size.y);
            FrameSetRect(button, {right - size.x, rec->y1 - kMargin - size.y}, size);
            right -= size.x + kMargin;
        }
        // With y0 = 0, y1 = 300 and buttons 30 high, top is 250 and the view runs from 10 to 250.
        const float top = rec->y1 - kMargin - buttonHeight - kMargin;
        FrameSetRect(view, {rec->x0 + kMargin, rec->y0 + kMargin},
                     {w - 2 * kMargin, std::max(1.0f, top - rec->y0 - kMargin)});
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        // For add and remove the pointer itself is the index; for a quantity change it points to a
        // record, and word is not used.
        const uint32_t word = uint32_t(reinterpret_cast<uintptr_t>(data));
        switch (hdr.msgId) {
            case STORE_MSG_ADD_TO_CART:
                AddEntry(word, true);
                return 0;
            case STORE_MSG_REMOVE_FROM_CART:
                RemoveEntry(word);
                return 0;
            case STORE_MSG_UPDATE_QUANTITY:
                if (data)
                    UpdateQuantity(*static_cast<const StoreCartQuantity*>(data));
                return 0;
            default:
                return FrameCallBase(hdr, data, out);
        }
    }
};

}  // namespace

// The broadcast has to be answered before it returns, since the result is read from the local
// right after; with no answer it stays null, so callers test it.
CShopCart* StoreFindCart() {
    CShopCart* cart = nullptr;
    FrameBroadcast(STORE_MSG_GET_CART, nullptr, &cart);
    return cart;
}

FrameId StoreCartListContent(FrameId list) {
    return CtlViewGetContentFrame(FrameGetChild(list, STORE_CART_LIST_CODE_VIEW));
}

int32_t StoreCartListProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<CartList>(hdr, data, out);
}
