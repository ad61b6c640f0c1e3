// The store frame on the frame system (see StoreFrame.h); the decisions are
// the navigation's, the cart's and the backdrop's.
#include "Game/Ui/Store/StoreFrame.h"

#include "Base/Rtl/Log.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Sound/Snd.h"
#include "Engine/Text/Text.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Ui/Controls/UiDlgNetCancel.h"
#include "Game/Ui/Store/StoreBackdrop.h"
#include "Game/Ui/Store/StoreBackdropDraw.h"
#include "Game/Ui/Store/StoreCategoryPage.h"
#include "Game/Ui/Store/StoreCheckout.h"
#include "Game/Ui/Store/StoreConfirm.h"
#include "Game/Ui/Store/StoreFile.h"
#include "Game/Ui/Store/StoreFurniture.h"
#include "Game/Ui/Store/StoreMsg.h"
#include "Game/Ui/Store/StoreNav.h"
#include "Game/Ui/Store/StoreNavBar.h"
#include "Game/Ui/Store/StoreShopCart.h"
#include "Game/Ui/Store/StoreStartPage.h"
#include "Game/Ui/UiError.h"
#include "Game/Ui/UiMsg.h"
#include "Game/Ui/UiSound.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

// Turns the store frame's messages into calls on the navigation, the cart and the backdrop, while
// the navigation calls back through the host interface to show controls, open dialogs and start
// shop transactions. FRAME_MSG_CREATE builds the StoreFrame, stores it as the frame's user data
// and only then opens the navigation; later messages find the object there. Shop replies come in
// as app events and are passed to the navigation once their size has been checked.
// FRAME_MSG_DESTROY clears the user data, ends the shop and deletes the object.
constexpr float kFadeSeconds = 0.25f;
constexpr uint32_t kTextLeaveWithCart = 38537;
constexpr uint32_t kTextCheckoutWait = 41250;
constexpr uint32_t kTextTimedOut = 41252;
constexpr uint32_t kMusicState = 4;

constexpr StoreShop kNetShop = {NetGameClientShopInit, NetGameClientShopCatalog, NetGameClientShopCheckout,
                                NetGameClientShopEnd};
// Shared by all store frames and never null: StoreFrameSetShop puts kNetShop back when it is given
// null, so the calls through it need no check.
const StoreShop* s_shop = &kNetShop;

// ShowState asks for a proc only when a child has no frame yet. The two back buttons share one
// proc and differ only in their child code.
FrameProc StoreControlProc(uint32_t child) {
    switch (child) {
        case STORE_CHILD_BTN_PREV:
        case STORE_CHILD_BTN_SHOP_PREV: return StoreBackButtonProc;
        case STORE_CHILD_CATEGORIES: return StoreCategoryTabsProc;
        case STORE_CHILD_CHECKOUT: return StoreCheckoutProc;
        case STORE_CHILD_CHECKOUT_NEXT: return StoreCheckoutButtonProc;
        case STORE_CHILD_CONFIRM: return StoreConfirmProc;
        case STORE_CHILD_LOGO: return StoreLogoProc;
        case STORE_CHILD_PROMO: return StorePromoPageProc;
        case STORE_CHILD_NAV_BAR: return StoreNavBarProc;
        case STORE_CHILD_START_PAGE: return StoreStartPageProc;
        case STORE_CHILD_STORE: return StoreCategoryPageProc;
        case STORE_CHILD_TOP_BAR: return StoreTopBarProc;
        case STORE_CHILD_WARNING: return StoreWarningProc;
        default: return nullptr;  // never entered here
    }
}

// Widens each char to one char16_t without decoding, so it is right for plain ASCII only, such as
// control and form names.
std::u16string Utf16(const char* text) {
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

// Lives from the frame's FRAME_MSG_CREATE to its FRAME_MSG_DESTROY. It owns the navigation and is
// at the same time the host that the navigation calls.
class StoreFrame final : public StoreFrameHost {
public:
    // Members are built in the order they are declared: frame, backdrop, scene, cart and last the
    // navigation, which is handed *this and the cart and may call back at once.
    StoreFrame(FrameId frame, const StoreCreateRecord& record)
        : m_frame(frame),
          m_cart(StoreCartNetHost()),
          m_nav(*this, m_cart, record.word0, record.storeFlags, record.showPromotion) {}

    FrameId Frame() const { return m_frame; }
    CShopCart& Cart() { return m_cart; }
    StoreNav& Nav() { return m_nav; }
    StoreBackdrop& Backdrop() { return m_backdrop; }
    StoreBackdropScene& Scene() { return *m_scene; }
    // The panel follows the state and the frame's height.
    void RebuildQuad() {
        const MathRect rect = FrameGetClientRect(m_frame);
        m_scene->RebuildQuad(m_nav.State(), rect.y1 - rect.y0);
    }

    // Brings each child in line with the state. A shown control is created on first use or faded
    // back in, an existing one that does not belong is faded out, and one never needed is not
    // made. Controls are hidden rather than destroyed, so a page is still there when its state
    // returns.
    void ShowState(uint32_t state) override {
        // This call and the next read the state from m_nav, not from the parameter, so the
        // navigation must have set its own state before it calls ShowState.
        ApplyBackground();
        RebuildQuad();
        for (uint32_t child = 0; child < STORE_CONTROLS; ++child) {
            const StoreControlRow& row = StoreControl(child);
            FrameId control = FrameGetChild(m_frame, child);
            if (StoreControlShownIn(child, state)) {
                if (control) {
                    FrameFadeOpacity(control, 0, 1, kFadeSeconds, 0);
                } else {
                    // The forms place the controls by their names.
                    control = FrameCreate(m_frame, 0, child, StoreControlProc(child), 0, Utf16(row.name).c_str());
                    FrameSetLayer(control, row.layer);
                    FrameFadeOpacity(control, 0, 1, kFadeSeconds, 4);
                }
                if (row.takesFocus)
                    FrameSetFocus(control);
                FrameEnable(control, true);
            } else if (control) {
                FrameFadeOpacity(control, 1, 0, kFadeSeconds, 0);
                // Disabled at once, although the fade still has a quarter of a second to run. The
                // control stays in the tree, so existing does not mean being shown.
                FrameEnable(control, false);
            }
        }
        // The base form goes first and the state's own form, if it has one, after it. Both wait
        // for the loop to end because forms find controls by name, and those new to this state
        // have only just been created.
        FrameApplyForm(m_frame, u"Store-Base");
        if (const char* form = StoreStateForm(state))
            FrameApplyForm(m_frame, Utf16(form).c_str());
        FrameInvalidate(m_frame);
    }
    // The backdrop gives a music key only when there is one to set; without it the music state is
    // left alone.
    void ApplyBackground() override {
        if (const std::optional<uint32_t> music = m_backdrop.Apply(m_nav.State(), m_nav.ShownItem()))
            SndSetMusicState(kMusicState, int32_t(*music));
    }
    // A child that has not been created yet is skipped silently, so a message sent before a
    // control's first showing is lost and not kept for later.
    void SendToChild(uint32_t child, uint32_t msgId, void* data) override {
        if (const FrameId control = FrameGetChild(m_frame, child))
            FrameSend(control, msgId, data, nullptr);
    }
    // The number travels in the pointer value itself and is not an address; a receiver must cast
    // it back and never follow it.
    void Broadcast(uint32_t msgId, uintptr_t data) override {
        FrameBroadcast(msgId, reinterpret_cast<void*>(data), nullptr);
    }
    void Enable(bool enable) override { FrameEnable(m_frame, enable); }
    // Does not delete anything: the frame is disabled and fades, and destroying it is left to the
    // parent. The notice goes last, since a parent that destroys the frame in answer takes this
    // object with it.
    void Close() override {
        FrameEnable(m_frame, false);
        FrameFadeOpacity(m_frame, 1, 0, kFadeSeconds, 1);
        FrameNotify(m_frame, STORE_NOTIFY_CLOSED, 0, nullptr);
    }
    // Any dialog under the same child code is destroyed first, so two never stand under one code.
    // A code without a case here only loses its old dialog.
    void CreateDialog(uint32_t child) override {
        DestroyDialog(child);
        switch (child) {
            case STORE_CHILD_NET_WAIT:
                FrameCreate(m_frame, 0, child, DlgNetCancelProc, 0, nullptr);
                break;
            case STORE_CHILD_CHECKOUT_WAIT:
                UiMessageBoxCreate(m_frame, child, TextEncodeId(kTextCheckoutWait), true, false);
                break;
            case STORE_CHILD_LEAVE_BOX: {
                // The box receives a bare pointer to the characters, so the text is held in a
                // named string that lasts until FrameCreate has returned.
                const std::u16string text = TextEncodeId(kTextLeaveWithCart);
                FrameCreate(m_frame, DLG_MSG_STYLE_BTN_YES | DLG_MSG_STYLE_BTN_NO | 0xA0, child, UiErrorBoxProc,
                            reinterpret_cast<uintptr_t>(text.c_str()), nullptr);
                break;
            }
            case STORE_CHILD_TIMEOUT_NOTICE:
                if (const FrameId page = FrameGetChild(m_frame, STORE_CHILD_CHECKOUT))
                    FrameFadeOpacity(page, 1, 0, kFadeSeconds, 0);
                UiMessageBoxCreate(m_frame, child, TextEncodeId(kTextTimedOut), true, false);
                break;
            default:
                break;
        }
    }
    void DestroyDialog(uint32_t child) override {
        if (const FrameId dialog = FrameGetChild(m_frame, child))
            FrameDestroy(dialog);
    }
    // The reply comes without a length, so its size is worked out from the kind: the whole
    // catalogue, the checkout reply, or else a lone four-byte error code. A null reply is passed
    // on with 0 bytes.
    void ShowError(uint32_t child, uint32_t kind, const void* reply) override {
        const size_t bytes = kind == STORE_SHOP_CATALOG    ? sizeof(NetShopCatalog)
                             : kind == STORE_SHOP_CHECKOUT ? sizeof(StoreCheckoutReply)
                                                           : sizeof(uint32_t);
        UiErrorShow(m_frame, child, kind, reply, reply ? bytes : 0);
    }
    void ShopInit() override { s_shop->init(); }
    void ShopCatalog() override { s_shop->catalog(); }
    void ShopCheckout(uint32_t count, const uint32_t productIds[], const uint32_t quantities[]) override {
        // No store platform here: the platform account is 0.
        s_shop->checkout(count, productIds, quantities, 0);
    }
    void PlayClick() override { UiPlaySoundFile(STORE_CLICK_SOUND_FILE); }
    void ResetAllowedMasks() override {}
    void Prefetch(unsigned category) override {
        StoreFilePrefetchCategory(category, StoreCartNetHost().StoreRegion());
    }
    void Log(const char* line) override { LogWrite(1, "%s", line); }

private:
    FrameId m_frame;
    StoreBackdrop m_backdrop;
    // Before the navigation, which shows the first state as it is made.
    std::unique_ptr<StoreBackdropScene> m_scene = std::make_unique<StoreBackdropScene>();
    // Must stay above m_nav, which is built with it. Members are destroyed in reverse order, so
    // the navigation is gone before the cart.
    CShopCart m_cart;
    StoreNav m_nav;
};

// Gives null once FRAME_MSG_DESTROY has cleared the user data, so callers check the result.
StoreFrame* Of(FrameId frame) {
    return reinterpret_cast<StoreFrame*>(FrameGetUserData(frame));
}

// Registered one by one when the frame is created. The layout, notify and 3-D render messages are
// handled below without an entry here; rendering is switched on by FrameEnableRender3D instead.
constexpr uint32_t kSubscriptions[] = {
    FRAME_MSG_TICK, FRAME_MSG_TEXT_RELOAD, FRAME_MSG_APP_EVENT, FRAME_MSG_PREPARE, UI_MSG_GAME_LEAVE,
    STORE_MSG_ADD_TO_CART, STORE_MSG_SET_CATEGORY, STORE_MSG_GET_CART, STORE_MSG_GET_CATEGORY,
    STORE_MSG_ITEM_SHOW_DETAILS, STORE_MSG_REMOVE_FROM_CART, STORE_MSG_SHOW_PROMOTION, STORE_MSG_UPDATE_QUANTITY,
};

// A missing or short reply is dropped silently and the navigation is not told. Only the minimum is
// checked, so a longer reply passes: for init, 3 bytes are dropped while 4 or more are read.
void OnAppEvent(StoreFrame& store, const FrameAppEventRec& event) {
    // Replies are checked for their size before they are read.
    switch (event.code) {
        case NET_EVENT_SHOP_INIT:
            if (event.data && event.bytes >= sizeof(uint32_t)) {
                uint32_t error;
                // Copied out because the event's data is untyped and need not be aligned for a
                // uint32_t. The raw pointer goes along with the code.
                std::memcpy(&error, event.data, sizeof error);
                store.Nav().OnInitReply(error, event.data);
            }
            break;
        case NET_EVENT_SHOP_CATALOG:
            if (event.data && event.bytes >= sizeof(NetShopCatalog)) {
                store.Nav().OnCatalogReply(*static_cast<const NetShopCatalog*>(event.data));
                LogWrite(1, "Store: catalogue of %u items in currency %u",
                         static_cast<const NetShopCatalog*>(event.data)->count,
                         static_cast<const NetShopCatalog*>(event.data)->currency);
            }
            break;
        case NET_EVENT_SHOP_CHECKOUT:
            if (event.data && event.bytes >= sizeof(StoreCheckoutReply)) {
                StoreCheckoutReply reply;
                std::memcpy(&reply, event.data, sizeof reply);
                store.Nav().OnCheckoutReply(reply);
            }
            break;
        default:
            break;
    }
}

}  // namespace

bool StoreFramePutKeptBackdrop(FrameId frame) {
    StoreFrame* store = Of(frame);
    return store && store->Scene().PutKeptPicture();
}

void StoreFrameSetShop(const StoreShop* shop) {
    s_shop = shop ? shop : &kNetShop;
}

// Works in two stages. The first switch makes or ends the store object; the second runs only when
// there is one. Messages without a case go to the base proc.
int32_t StoreFrameProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frame = hdr.frameId;
    // The backdrop is drawn in the frame's own 3-D pass.
    if (hdr.msgId == FRAME_MSG_CLASS_CREATE && data)
        *static_cast<FrameClassCreateRec*>(data)->styles |= FRAME_STYLE_MOUSE_NDC;
    if (!frame)
        return FrameCallBase(hdr, data, out);  // class-wide messages
    StoreFrame* store = Of(frame);
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE: {
            // The data points to the creation parameter, which is itself the record's address,
            // hence the double step. The record is copied, so the caller's need not outlive the
            // call.
            const auto* param = reinterpret_cast<const StoreCreateRecord*>(*static_cast<uintptr_t*>(data));
            const StoreCreateRecord record = param ? *param : StoreCreateRecord{};
            store = new StoreFrame(frame, record);
            // The user data and the registrations come before Open(), so that messages raised
            // while the navigation opens already find the object.
            FrameSetUserData(frame, reinterpret_cast<uintptr_t>(store));
            for (uint32_t msgId : kSubscriptions)
                FrameRegisterMsg(frame, msgId);
            FrameEnableRender3D(frame, true);
            store->Nav().Open();
            return 0;
        }
        case FRAME_MSG_DESTROY:
            if (store) {
                // Cleared before the teardown, so a message that arrives meanwhile finds no store
                // and goes to the base proc.
                FrameSetUserData(frame, 0);
                StoreFileCacheFree();
                // Ended here and not in Close(), so the shop is ended even when the frame is
                // destroyed without having been closed first.
                s_shop->end();
                SndSetMusicState(kMusicState, int32_t(STORE_MUSIC_KEY_LEAVE));
                delete store;
            }
            return FrameCallBase(hdr, data, out);
        default:
            break;
    }
    if (!store)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
        case FRAME_MSG_TICK:
            // Without data the backdrop gets no time step, but the scene is still called.
            if (data)
                store->Backdrop().Tick(static_cast<const FrameTickRec*>(data)->smoothed);
            store->Scene().CreateArrivedModels();
            return 0;
        case FRAME_MSG_PREPARE:
            store->Nav().OnFramePrepare();
            return 0;
        case FRAME_MSG_RENDER_3D: {
            // The time, then the pass's viewport as fractions of the window.
            const float* pass = static_cast<const float*>(data);
            // True only for a viewport of exactly 0, 0, 1, 1; one of 0, 0, 0.5, 1 gives false.
            // Comparing floats for equality works because 0 and 1 are held exactly. A null pass
            // gives false and time 0.
            const bool wholeWindow = pass && pass[1] == 0.0f && pass[2] == 0.0f && pass[3] == 1.0f && pass[4] == 1.0f;
            store->Scene().Render(store->Backdrop(), FrameGetDevice(), pass ? pass[0] : 0.0f, frame, wholeWindow);
            return 1;
        }
        case FRAME_MSG_LAYOUT:
            // The panel's height comes from the client rectangle, so a new layout can leave it out
            // of date.
            store->RebuildQuad();
            return FrameCallBase(hdr, data, out);
        case FRAME_MSG_TEXT_RELOAD:
            store->Cart().UpdateRegion();
            return FrameCallBase(hdr, data, out);
        case FRAME_MSG_APP_EVENT:
            if (data)
                OnAppEvent(*store, *static_cast<const FrameAppEventRec*>(data));
            return 0;
        case UI_MSG_GAME_LEAVE:
            store->Nav().Close();
            return 0;
        case STORE_MSG_ADD_TO_CART:
        case STORE_MSG_REMOVE_FROM_CART:
        case STORE_MSG_UPDATE_QUANTITY:
            // All three messages end in the same call; which one came and what data it carried are
            // not looked at here.
            store->Nav().OnCartChanged();
            return 0;
        case STORE_MSG_GET_CART:
            // Lends the frame's own cart. The pointer is good only until the frame is destroyed,
            // and the caller must not delete it.
            if (out)
                *static_cast<CShopCart**>(out) = &store->Cart();
            return 0;
        case STORE_MSG_GET_CATEGORY: {
            uint32_t category = 0;
            // The result is written only when the navigation has a category, so a caller must give
            // its variable a default before asking.
            if (out && store->Nav().GetCategory(&category))
                *static_cast<uint32_t*>(out) = category;
            return 0;
        }
        case STORE_MSG_ITEM_SHOW_DETAILS:
            store->Nav().OnShowDetails(uint32_t(reinterpret_cast<uintptr_t>(data)));
            return 0;
        case STORE_MSG_SET_CATEGORY:
            store->Nav().OnSetCategory(uint32_t(reinterpret_cast<uintptr_t>(data)));
            return 0;
        case STORE_MSG_SHOW_PROMOTION:
            store->Nav().OnShowPromotion();
            return 0;
        case FRAME_MSG_NOTIFY:
            if (data) {
                const auto& rec = *static_cast<const FrameNotifyRec*>(data);
                store->Nav().OnNotify(rec.childCode, rec.notifyId);
            }
            return 0;
        default:
            return FrameCallBase(hdr, data, out);
    }
}
