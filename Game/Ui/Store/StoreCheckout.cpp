// The checkout page (see StoreCheckout.h).
#include "Game/Ui/Store/StoreCheckout.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Ui/Store/StoreCartList.h"
#include "Game/Ui/Store/StoreCheckoutRules.h"
#include "Game/Ui/Store/StoreMsg.h"
#include "Game/Ui/Store/StoreShopCart.h"
#include "Game/Ui/Store/StoreSummary.h"

#include <cstring>

namespace {

using Ui::CLayout;

constexpr uint32_t kTextAdvice = 37711;
constexpr uint32_t kTimeoutTimer = 1;
// The one error code that withdraws the readiness. Any other failure takes the default branch of
// OnReply and leaves m_ready as it was.
constexpr uint32_t kInProgress = 34;
constexpr float kLine = 16;
float s_timeout = STORE_CHECKOUT_TIMEOUT_SECONDS;

constexpr const char* kName = "IUi::Store::Checkout::CCheckout::OnFrameNet";

// A purchase attempt starts in Fill, which locks the cart list and starts the timer, and goes on
// in OnReply or OnTimer, whichever comes first. Neither of those unlocks the list;
// STORE_MSG_CHECKOUT_COMPLETE does.
class Checkout : public CtlInstance {
public:
    bool m_ready = false;
    // Copied when the page is constructed, so a later StoreCheckoutSetTimeout does not reach a
    // page that already exists.
    float m_timeout = s_timeout;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        FrameCreate(f, STORE_CART_LIST_STYLE_COMPACT | 0x300, STORE_CHECKOUT_CODE_CART, StoreCartListProc, 0,
                    u"CartList");
        // The summary shows once the shop priced the sale.
        FrameShow(FrameCreate(f, 0x300, STORE_CHECKOUT_CODE_SUMMARY, StoreSummaryProc, 0, u"Summary"), false);
        const FrameId advice = FrameCreate(f, 0x300, STORE_CHECKOUT_CODE_ADVICE, CtlTextProc, 0, u"TxtAdvice");
        CtlTextSetCodedText(advice, TextEncodeId(kTextAdvice));
        // OnMessage depends on both registrations: the first message carries the checkout reply,
        // the second unlocks the cart list.
        FrameRegisterMsg(f, FRAME_MSG_APP_EVENT);
        FrameRegisterMsg(f, STORE_MSG_CHECKOUT_COMPLETE);
    }
    void BuildLayout(CLayout& layout) override {
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.AddFrame(STORE_CHECKOUT_CODE_ADVICE, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)
            ->SetMargins(kLine, kLine, kLine, kLine);
        layout.AddFrame(STORE_CHECKOUT_CODE_CART, CLayout::PLACE_FILL, CLayout::PLACE_FILL, true)
            ->SetMargins(kLine, 0, kLine, 0);
        layout.AddFrame(STORE_CHECKOUT_CODE_SUMMARY, CLayout::PLACE_FAR, CLayout::PLACE_FAR, true)
            ->SetMargins(kLine, kLine, kLine, kLine);
        layout.EndGroup();
    }

    // Stores the new state before notifying, so a parent that reacts by sending
    // STORE_CHECKOUT_MSG_IS_READY reads the new value. Setting the current state again sends
    // nothing.
    void SetReady(bool ready) {
        if (ready == m_ready)
            return;
        m_ready = ready;
        FrameNotify(m_frameId, STORE_CHECKOUT_NOTIFY_READY, 0, nullptr);
    }
    void Fill(StoreCheckoutRequest* request) {
        LogWrite(1, "%s STORE_CHECKOUT_MSG_GET", "IUi::Store::Checkout::CCheckout::FrameProc");
        // Without a cart the request is zeroed, so its count is 0, but the list is still disabled
        // and the timer still starts.
        if (const CShopCart* cart = StoreFindCart())
            StoreCheckoutFill(*cart, request);
        else
            *request = {};
        FrameEnable(FrameGetChild(m_frameId, STORE_CHECKOUT_CODE_CART), false);
        // A repeated request restarts the wait: asked at 0 s and again at 599 s, a page with the
        // default 600 s fires at 1199 s.
        FrameKillTimer(m_frameId, kTimeoutTimer);
        FrameSetTimer(m_frameId, kTimeoutTimer, m_timeout);
    }
    void OnReply(const StoreCheckoutReply& reply) {
        FrameKillTimer(m_frameId, kTimeoutTimer);
        // Tested before the error code, so a reply in an unknown currency changes neither the
        // summary nor the readiness, even when it reports success.
        if (reply.currency >= STORE_CURRENCIES) {
            LogWrite(1, "%s: reply in currency %u dropped", kName, reply.currency);
            return;
        }
        switch (reply.error) {
            case STORE_NET_SUCCESS:
                LogWrite(1, "%s NET_SUCCESS", kName);
                // The summary gets its amounts before it is shown, and the readiness notice comes
                // last, so a parent that reacts to it finds the prices in place. The cast only
                // satisfies the untyped message parameter.
                FrameSend(FrameGetChild(m_frameId, STORE_CHECKOUT_CODE_SUMMARY), STORE_SUMMARY_MSG_SET,
                          const_cast<StoreCheckoutReply*>(&reply), nullptr);
                FrameShow(FrameGetChild(m_frameId, STORE_CHECKOUT_CODE_SUMMARY), true);
                SetReady(true);
                break;
            case kInProgress:
                LogWrite(1, "%s NET_ERR_TRANSACTION_IN_PROGRESS", kName);
                SetReady(false);
                break;
            default:
                // The store frame shows the failure in its own box; a second
                // box of the page for the same failure would only repeat it.
                LogWrite(1, "%s default", kName);
                break;
        }
    }

    int32_t OnTimer(const FrameMsgHdr& hdr, FrameTimerRec* rec) {
        if (rec && rec->id == kTimeoutTimer) {
            FrameNotify(m_frameId, STORE_CHECKOUT_NOTIFY_TIMEOUT, 0, nullptr);
            return 0;
        }
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
            case STORE_CHECKOUT_MSG_GET:
                // The record to fill may come through either pointer, and out wins when both are
                // set. With neither, no request is made and no timer starts.
                if (out)
                    Fill(static_cast<StoreCheckoutRequest*>(out));
                else if (data)
                    Fill(static_cast<StoreCheckoutRequest*>(data));
                return 0;
            case STORE_CHECKOUT_MSG_IS_READY:
                if (out)
                    *static_cast<uint32_t*>(out) = m_ready ? 1 : 0;
                return 0;
            case STORE_MSG_UPDATE_CART:
                LogWrite(1, "%s STORE_MSG_UPDATE_CART", "IUi::Store::Checkout::CCheckout::FrameProc");
                // The last successful reply priced the cart as it was, so a changed cart needs a
                // new checkout.
                SetReady(false);
                return 0;
            case STORE_MSG_CHECKOUT_COMPLETE:
                FrameEnable(FrameGetChild(m_frameId, STORE_CHECKOUT_CODE_CART), true);
                return 0;
            case FRAME_MSG_APP_EVENT:
                // The size test is a minimum: a record one byte short is ignored, a longer one is
                // accepted and its tail left unread.
                if (const auto* event = static_cast<const FrameAppEventRec*>(data);
                    event && event->code == NET_EVENT_SHOP_CHECKOUT && event->data &&
                    event->bytes >= sizeof(StoreCheckoutReply)) {
                    StoreCheckoutReply reply;
                    // Copied into a local record because the event's data is untyped bytes, with
                    // no promise about alignment.
                    std::memcpy(&reply, event->data, sizeof reply);
                    OnReply(reply);
                }
                return FrameCallBase(hdr, data, out);
            default:
                return FrameCallBase(hdr, data, out);
        }
    }
};

}  // namespace

void StoreCheckoutSetTimeout(float seconds) {
    // The comparison sends 0, negative values and NaN alike to the default.
    s_timeout = seconds > 0 ? seconds : STORE_CHECKOUT_TIMEOUT_SECONDS;
}

bool StoreCheckoutIsReady(FrameId page) {
    uint32_t ready = 0;
    FrameSend(page, STORE_CHECKOUT_MSG_IS_READY, nullptr, &ready);
    return ready != 0;
}

int32_t StoreCheckoutProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Checkout>(hdr, data, out);
}
