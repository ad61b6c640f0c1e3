// The store's navigation bar (see StoreNavBar.h).
#include "Game/Ui/Store/StoreNavBar.h"

#include "Base/Rtl/SmoothDamp.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Store/StoreCartList.h"
#include "Game/Ui/Store/StoreFrame.h"
#include "Game/Ui/Store/StoreMsg.h"
#include "Game/Ui/Store/StoreShopCart.h"
#include "Game/Ui/UiSound.h"

#include <algorithm>

namespace {

using Ui::CLayout;

constexpr uint32_t kTextCart = 32947, kTextCheckout = 38536, kTextLeave = 38551;
constexpr float kPopupWidth = 375, kPopupHeight = 370, kPopupGap = 61, kEdge = 10;

// The popup's target, 0 closed or 1 open, is set by clicks, cart notifications and the page reset.
// Step alone turns it into size and opacity, so handlers need only change the target.
class NavBar : public CtlInstance {
public:
    SmoothDamp m_popup = {0.25f, 0, 0, 0};
    // Records which fade was started last, so that each crossing of the threshold in Step starts
    // one fade and not one per prepare.
    bool m_popupShown = false;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        CtlBtnSetCodedText(FrameCreate(f, 0x4300, STORE_NAV_CODE_CART, UiCtlBtnProc, 0, u"BtnCart"),
                           TextEncodeId(kTextCart));
        CtlBtnSetCodedText(FrameCreate(f, 0x8300 | FRAME_STYLE_DISABLED, STORE_NAV_CODE_CHECKOUT, UiCtlBtnProc, 0,
                                       u"BtnCheckout"),
                           TextEncodeId(kTextCheckout));
        CtlBtnSetCodedText(FrameCreate(f, 0x2300, STORE_NAV_CODE_LEAVE, UiCtlBtnProc, 0, u"BtnLeave"),
                           TextEncodeId(kTextLeave));
        const FrameId popup = FrameCreate(f, 0x300, STORE_NAV_CODE_POPUP, StoreCartListProc, 0, u"CartPopup");
        FrameSetLayer(popup, 2);
        // Starts invisible, in agreement with m_popupShown being false.
        FrameSetOpacity(popup, 0);
        // Without a cart the checkout button stays disabled; later changes arrive through the
        // popup's entries notification.
        const CShopCart* cart = StoreFindCart();
        FrameEnable(FrameGetChild(f, STORE_NAV_CODE_CHECKOUT), cart && !cart->Entries().empty());
        // Prepare drives Step; without this registration the popup would never move. The leave and
        // cart-full messages are not registered, as the store sends them to this frame directly.
        FrameRegisterMsg(f, FRAME_MSG_PREPARE);
        FrameRegisterMsg(f, STORE_MSG_PAGE_RESET);
    }
    // The popup is left out of the row because Step places it by hand.
    void BuildLayout(CLayout& layout) override {
        layout.BeginRow(CLayout::PLACE_FAR, CLayout::PLACE_FILL, true);
        layout.AddFrame(STORE_NAV_CODE_CHECKOUT, CLayout::PLACE_NEAR, CLayout::PLACE_FILL, true)
            ->SetMargins(0, 0, 8, 0);
        layout.AddFrame(STORE_NAV_CODE_CART, CLayout::PLACE_NEAR, CLayout::PLACE_FILL, true)->SetMargins(0, 0, 8, 0);
        layout.AddFrame(STORE_NAV_CODE_LEAVE, CLayout::PLACE_NEAR, CLayout::PLACE_FILL, true);
        layout.EndGroup();
    }

    void Step(float seconds) {
        SmoothDampStep(&m_popup, seconds);
        const FrameId popup = FrameGetChild(m_frameId, STORE_NAV_CODE_POPUP);
        const MathRect rect = FrameGetOuterRect(m_frameId);
        const float w = rect.x1 - rect.x0;
        // The popup hangs below the bar and opens downwards.
        const float height = kPopupHeight * m_popup.value;
        // Vertical positions grow upwards, so the popup's origin moves down as it opens while its
        // top stays 61 below the bar's origin. With a bar 1000 wide and the value at 0.5, the
        // height is 185 and the popup sits at 615, -246. The height is kept at 1 or more.
        FrameSetRect(popup, {w - kPopupWidth - kEdge, -kPopupGap - height}, {kPopupWidth, std::max(height, 1.0f)});
        // The fades start where the popup passes 0.15 of its height, 55.5 units: fading in once it
        // is taller while opening, fading out once it is shorter while closing. If it turns back
        // before that point, no fade starts.
        if (m_popup.target == 0 && m_popup.value < 0.15f && m_popupShown) {
            m_popupShown = false;
            FrameFadeOpacity(popup, 1, 0, 0.125f, 0);
        } else if (m_popup.target == 1 && m_popup.value > 0.15f && !m_popupShown) {
            m_popupShown = true;
            FrameFadeOpacity(popup, 0, 1, 0.125f, 0);
        }
    }
    // Notifications of the bar's own children are answered with 1 even when nothing is done with
    // them; a null record or an unknown child goes to the base.
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        switch (rec->childCode) {
            case STORE_NAV_CODE_CART:
                if (rec->notifyId == CTL_BTN_NOTIFY_CLICK) {
                    // Toggles the target and not the current value, so a click during the movement
                    // reverses it.
                    m_popup.target = m_popup.target > 0 ? 0 : 1;
                    UiPlaySoundFile(STORE_CLICK_SOUND_FILE);
                }
                return 1;
            case STORE_NAV_CODE_CHECKOUT:
                if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                    FrameNotify(m_frameId, STORE_NAV_NOTIFY_CHECKOUT, 0, nullptr);
                return 1;
            case STORE_NAV_CODE_LEAVE:
                if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                    FrameNotify(m_frameId, STORE_NAV_NOTIFY_LEAVE, 0, nullptr);
                return 1;
            case STORE_NAV_CODE_POPUP:
                if (rec->notifyId == STORE_CART_LIST_NOTIFY_CHECKOUT) {
                    // The popup's checkout is passed on as the same notification as the bar's own
                    // button, so the store handles both alike.
                    FrameNotify(m_frameId, STORE_NAV_NOTIFY_CHECKOUT, 0, nullptr);
                } else if (rec->notifyId == STORE_CART_LIST_NOTIFY_COLLAPSE) {
                    m_popup.target = 0;
                } else if (rec->notifyId == STORE_CART_LIST_NOTIFY_HAS_ENTRIES) {
                    // The parameter is used as a flag: entries enable the checkout button and open
                    // the popup, while an emptied cart disables the button and closes it.
                    const bool entries = rec->param != 0;
                    FrameEnable(FrameGetChild(m_frameId, STORE_NAV_CODE_CHECKOUT), entries);
                    m_popup.target = entries ? 1 : 0;
                }
                return 1;
            default:
                return FrameCallBase(hdr, rec, out);
        }
    }
    int32_t OnPrepare(const FrameMsgHdr& hdr, FramePrepareRec* rec) {
        if (rec)
            Step(rec->elapsed);
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
            case STORE_NAV_MSG_LEAVE:
                // Sends the same notification as a click on the leave button, but without needing
                // one.
                FrameNotify(m_frameId, STORE_NAV_NOTIFY_LEAVE, 0, nullptr);
                return 0;
            case STORE_NAV_MSG_CART_FULL:
                return 0;  // the cart button has no pulse of its own yet
            case STORE_MSG_PAGE_RESET:
                // Only the target changes; the popup shrinks over the following prepares.
                m_popup.target = 0;
                return 0;
            case STORE_NAV_MSG_GET_POPUP:
                // Reports where the popup is heading, so an opening popup already reads 1 before
                // it is visible.
                if (out)
                    *static_cast<float*>(out) = m_popup.target;
                return 0;
            default:
                return FrameCallBase(hdr, data, out);
        }
    }
};

}  // namespace

int32_t StoreNavBarProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<NavBar>(hdr, data, out);
}
