// The store's state machine (see StoreNav.h).
#include "Game/Ui/Store/StoreNav.h"

#include "Base/Rtl/Assert.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Ui/Store/StoreCheckoutRules.h"
#include "Game/Ui/Store/StoreMsg.h"
#include "Game/Ui/Store/StoreShopCart.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {

// The category states are contiguous: a state minus STORE_STATE_STORE_START is its category
// number, which GetCategory, OnSetCategory and OnFramePrepare rely on.
bool IsCategoryState(uint32_t state) {
    return state >= STORE_STATE_STORE_START && state <= STORE_STATE_STORE_LAST;
}

}  // namespace

// Nothing is requested or shown until Open; the store flags are kept by the cart alone.
StoreNav::StoreNav(StoreFrameHost& host, CShopCart& cart, uint32_t word0, uint32_t storeFlags, uint32_t showPromotion)
    : m_host(host), m_cart(cart), m_word0(word0), m_showPromotion(showPromotion) {
    m_cart.SetStoreFlags(storeFlags);
}

// A line longer than 255 characters is cut off; vsnprintf still terminates it.
void StoreNav::Logf(const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    m_host.Log(line);
}

void StoreNav::Open() {
    StartShopInit();
}

// Serves both the first opening and the retry from the init error dialog, so a wait dialog left
// from before is removed first. OnInitReply takes the new one down.
void StoreNav::StartShopInit() {
    m_host.DestroyDialog(STORE_CHILD_NET_WAIT);
    m_host.CreateDialog(STORE_CHILD_NET_WAIT);
    m_host.ShopInit();
}

// Puts the current state on screen. Code that changes m_nav directly must end up here, or the
// controls shown will not match the state.
void StoreNav::UpdateState() {
    const uint32_t state = m_nav.GetState();
    ASSERTMSG(m_nav.ValidateState(state), "m_state.ValidateState(state)");
    Logf("CStore::UpdateState: %s", StoreStateName(state));
    m_host.ShowState(state);
}

// The screen is refreshed only when Replace reports success.
void StoreNav::ReplaceState(uint32_t state) {
    Logf("%s from old state %s to new state %s", "IUi::Store::CStore::ReplaceState", StoreStateName(m_nav.GetState()),
         StoreStateName(state));
    if (m_nav.Replace(state))
        UpdateState();
}

// Back on a category page the cart is evaluated again, so that the link to the checkout and the
// navigation bar fit its present contents.
void StoreNav::GoBack() {
    if (!m_nav.ValidateState(m_nav.GetPrevState()))
        return;  // nothing to go back to
    m_nav.GoBack();
    UpdateState();
    if (IsCategoryState(m_nav.GetState()))
        OnCartChanged();
}

void StoreNav::ReturnToDisplay() {
    const uint32_t state = m_nav.GetState();
    if (state == STORE_STATE_PROMO)
        GoBack();
    else if (IsCategoryState(state))
        ReplaceState(STORE_STATE_DISPLAY);
}

// Cart changes come here repeatedly; returning early when the link is already set avoids showing
// the whole state again. ClearNext does the same for an absent link.
void StoreNav::SetNextChecked(uint32_t state) {
    if (m_nav.GetNextState() == state)
        return;
    m_nav.SetNext(state);
    UpdateState();
}

void StoreNav::ClearNext() {
    if (m_nav.GetNextState() == UiInterfaceState::NONE)
        return;
    m_nav.SetNext(UiInterfaceState::NONE);
    UpdateState();
}

// Full means complete by the checkout rules, not that the cart has run out of room.
bool StoreNav::CartFull() const {
    return StoreCartIsComplete(m_cart);
}

// Keeps the checkout link, the navigation bar and the checkout page in step with the cart. A
// complete cart opens the way to the checkout from the display and category pages; an incomplete
// one closes it. In states other than these and the checkout, nothing changes.
void StoreNav::OnCartChanged() {
    Logf("%s", "IUi::Store::CStore::OnCartChanged");
    const uint32_t state = m_nav.GetState();
    const bool pageState = state == STORE_STATE_DISPLAY || IsCategoryState(state);
    if (CartFull()) {
        if (state == STORE_STATE_CHECKOUT) {
            m_host.SendToChild(STORE_CHILD_CHECKOUT, STORE_MSG_UPDATE_CART, nullptr);
        } else if (pageState) {
            // The 1 travels as the pointer's value and must not be dereferenced; the null sent
            // further down means not full.
            m_host.SendToChild(STORE_CHILD_NAV_BAR, STORE_NAV_MSG_CART_FULL, reinterpret_cast<void*>(uintptr_t(1)));
            SetNextChecked(STORE_STATE_CHECKOUT);
        }
        return;
    }
    if (state == STORE_STATE_CHECKOUT) {
        // An emptied cart leaves the checkout. GoBack may call OnCartChanged again, but only from
        // a category state, where this branch is not taken, so the recursion ends there.
        if (m_cart.Entries().empty())
            GoBack();
        m_host.SendToChild(STORE_CHILD_CHECKOUT, STORE_MSG_UPDATE_CART, nullptr);
    }
    // GoBack may have changed the state, so it is read again instead of using the value from the
    // top.
    const uint32_t now = m_nav.GetState();
    if (now == STORE_STATE_CHECKOUT || now == STORE_STATE_DISPLAY || IsCategoryState(now)) {
        ClearNext();
        m_host.SendToChild(STORE_CHILD_NAV_BAR, STORE_NAV_MSG_CART_FULL, nullptr);
    }
}

// First step of the opening: a good init reply requests the catalogue, and the catalogue reply
// leaves STORE_STATE_GET_CATALOG. The wait dialog goes away on success and on failure alike.
void StoreNav::OnInitReply(uint32_t error, const void* reply) {
    m_host.DestroyDialog(STORE_CHILD_NET_WAIT);
    if (error != STORE_NET_SUCCESS) {
        m_host.ShowError(error == STORE_INIT_ERROR_REFUSED ? STORE_CHILD_INIT_ERROR_11 : STORE_CHILD_INIT_ERROR,
                         STORE_SHOP_INIT, reply);
        return;
    }
    m_host.ShopCatalog();
}

void StoreNav::OnCatalogReply(const NetShopCatalog& reply) {
    // A reply the cart cannot hold (a currency, discount mode or item count
    // beyond the store's limits) is shown as a failed catalogue, which closes
    // the store when dismissed.
    if (reply.error != STORE_NET_SUCCESS || !m_cart.SetPrices(reply)) {
        m_host.ShowError(STORE_CHILD_CATALOG_ERROR, STORE_SHOP_CATALOG, &reply);
        return;
    }
    if (m_nav.GetState() != STORE_STATE_GET_CATALOG)
        return;  // prices renewed; the pages read them from the cart
    // The store enters at the checkout with the display page set as the way back. OnCartChanged
    // below then decides: a complete cart stays, while an empty one makes GoBack land on the
    // display. The previous state must therefore be set before that call.
    ReplaceState(STORE_STATE_CHECKOUT);
    m_nav.SetPrevOf(STORE_STATE_CHECKOUT, STORE_STATE_DISPLAY);
    // The broadcast has to follow the state change, because OnShowPromotion ignores requests while
    // the catalogue is awaited. Clearing the member makes this happen once.
    if (m_showPromotion == 1) {
        m_showPromotion = 0;
        m_host.Broadcast(STORE_MSG_SHOW_PROMOTION, 0);
    }
    m_host.Enable(true);
    OnCartChanged();
}

// Ends what StartCheckout began. A currency outside the store's range counts as a failure even
// when the error word says success, and the controls are told of either outcome by
// STORE_MSG_CHECKOUT_COMPLETE.
void StoreNav::OnCheckoutReply(const StoreCheckoutReply& reply) {
    m_host.DestroyDialog(STORE_CHILD_CHECKOUT_WAIT);
    if (reply.error != STORE_NET_SUCCESS || reply.currency >= STORE_CURRENCIES) {
        m_host.ShowError(STORE_CHILD_CHECKOUT_ERROR, STORE_SHOP_CHECKOUT, &reply);
        m_host.Broadcast(STORE_MSG_CHECKOUT_COMPLETE, 0);
        return;
    }
    if (m_nav.GetState() != STORE_STATE_CHECKOUT) {
        Logf("%s", "IUi::Store::CStore::OnShopReply: checkout reply outside the checkout dropped");
        return;
    }
    // The confirmation state is shown before its page is sent the reply.
    ReplaceState(STORE_STATE_CONFIRMATION);
    SetNextChecked(STORE_STATE_NEXT_DONE);
    // The page receives the caller's own reply, not a copy; the cast only fits the void pointer
    // parameter, so the page must not write through it.
    m_host.SendToChild(STORE_CHILD_CONFIRM, STORE_CONFIRM_MSG_REPLY, const_cast<StoreCheckoutReply*>(&reply));
    m_cart.NoteSaleCost(reply.amounts[2]);
    m_host.ResetAllowedMasks();
    m_host.Enable(true);
    m_host.Broadcast(STORE_MSG_CHECKOUT_COMPLETE, 1);
}

void StoreNav::OnSetCategory(uint32_t category) {
    const uint32_t state = m_nav.GetState();
    // Only the pages that offer the categories choose one.
    if (category > 1 || !(state == STORE_STATE_PROMO || state == STORE_STATE_DISPLAY || IsCategoryState(state)))
        return;
    // Stepping back first makes ReplaceState replace the page beneath the promotion, not the
    // promotion itself. The intermediate page is not shown, since UpdateState is left to
    // ReplaceState.
    if (state == STORE_STATE_PROMO)
        m_nav.GoBack();
    ReplaceState(STORE_STATE_STORE_START + category);
    OnCartChanged();
    m_host.Broadcast(STORE_MSG_CATEGORY_CHANGED, category);
}

void StoreNav::OnShowPromotion() {
    if (m_nav.GetState() == STORE_STATE_GET_CATALOG)
        return;  // sent once the catalogue is in
    // With the display set as previous state, ReturnToDisplay can leave the promotion through
    // GoBack, whichever page it was opened from.
    m_nav.SetState(STORE_STATE_PROMO);
    m_nav.SetPrevOf(STORE_STATE_PROMO, STORE_STATE_DISPLAY);
    UpdateState();
}

// Showing details changes the backdrop but not the navigation state. Until the first call the
// shown item is 100, which is STORE_NO_ITEM.
void StoreNav::OnShowDetails(uint32_t index) {
    m_shownItem = index;
    m_host.ApplyBackground();
}

// On false the output is left untouched.
bool StoreNav::GetCategory(uint32_t* category) const {
    const uint32_t state = m_nav.GetState();
    if (!IsCategoryState(state))
        return false;
    *category = state - STORE_STATE_STORE_START;
    return true;
}

// The store stays disabled while the checkout runs; a successful reply on the checkout page or
// dismissing the error dialog enables it again.
void StoreNav::StartCheckout() {
    m_host.Enable(false);
    // Zeroed so that the count is 0 if the page fills in nothing.
    StoreCheckoutRequest request = {};
    m_host.SendToChild(STORE_CHILD_CHECKOUT, STORE_CHECKOUT_MSG_GET, &request);
    m_host.CreateDialog(STORE_CHILD_CHECKOUT_WAIT);
    // The count is capped at 100, the size of both arrays. They live in this local request, so the
    // pointers are valid only during the call.
    m_host.ShopCheckout(std::min(request.count, STORE_CHECKOUT_ENTRIES), request.productIds, request.quantities);
}

// Turns the children's notifications into navigation. The numbers have a meaning per child: 8 is a
// retry from the error dialogs but a fresh start from the confirmation page. Dialogs have codes
// from STORE_CONTROLS up and so pass the state check below.
void StoreNav::OnNotify(uint32_t child, uint32_t notification) {
    const uint32_t state = m_nav.GetState();
    // A control's notifications count only in the states that show it.
    if (child < STORE_CONTROLS && !StoreControlShownIn(child, state))
        return;
    switch (child) {
        case STORE_CHILD_BTN_PREV:
            if (notification == 7) {
                GoBack();
                m_host.PlayClick();
            }
            break;
        case STORE_CHILD_BTN_SHOP_PREV:
            if (notification == 7) {
                ReplaceState(STORE_STATE_DISPLAY);
                m_host.PlayClick();
            }
            break;
        case STORE_CHILD_CHECKOUT:
            if (notification == 7) {
                ClearNext();
            } else if (notification == 8) {
                m_host.CreateDialog(STORE_CHILD_TIMEOUT_NOTICE);
            }
            break;
        case STORE_CHILD_CHECKOUT_NEXT:
            if (notification == 7) {
                StartCheckout();
                m_host.PlayClick();
            }
            break;
        case STORE_CHILD_CONFIRM:
            if (notification == 7) {
                Close();
            } else if (notification == 8) {
                // The confirmation page's 8 starts another purchase: empty cart, display page, and
                // the category page back at its first item.
                m_cart.Clear();
                m_nav.SetState(STORE_STATE_DISPLAY);
                ClearNext();
                // Needed although ClearNext may already have shown the state, because ClearNext
                // does nothing when there was no link to remove.
                UpdateState();
                m_host.SendToChild(STORE_CHILD_STORE, STORE_PAGE_MSG_RESET, nullptr);
            }
            break;
        case STORE_CHILD_LOGO:
        case STORE_CHILD_PROMO:
            if (notification == 7)
                ReturnToDisplay();
            break;
        case STORE_CHILD_NAV_BAR:
            if (notification == 84) {
                // Sets the link even if the cart is not complete, so that GoForward has the
                // checkout to go to.
                SetNextChecked(STORE_STATE_CHECKOUT);
                m_nav.GoForward();
                UpdateState();
                m_host.SendToChild(STORE_CHILD_CHECKOUT, STORE_MSG_UPDATE_CART, nullptr);
            } else if (notification == 85) {
                if (m_cart.Entries().empty())
                    Close();
                else
                    m_host.CreateDialog(STORE_CHILD_LEAVE_BOX);
            }
            break;
        case STORE_CHILD_LEAVE_BOX:
            if (notification == 12) {
                // With the cart emptied, the bar is asked to send its leave notification again;
                // that one finds no entries and closes the store without another question.
                m_cart.Clear();
                m_host.SendToChild(STORE_CHILD_NAV_BAR, STORE_NAV_MSG_LEAVE, nullptr);
            }
            break;
        case STORE_CHILD_NET_WAIT:
            if (notification == 8)
                Close();
            break;
        case STORE_CHILD_TIMEOUT_NOTICE:
            if (notification == 11)
                Close();
            break;
        case STORE_CHILD_INIT_ERROR:
            if (notification == 7) {
                // Before the catalogue has arrived there is no page to return to, so dismissing
                // the error closes the store; later it only enables it again.
                if (state == STORE_STATE_GET_CATALOG)
                    Close();
                else
                    m_host.Enable(true);
            } else if (notification == 8 && state == STORE_STATE_GET_CATALOG) {
                StartShopInit();
            }
            break;
        case STORE_CHILD_CATALOG_ERROR:
            if (notification == 7)
                Close();
            else if (notification == 8)
                m_host.ShopCatalog();
            break;
        case STORE_CHILD_CHECKOUT_ERROR:
            if (notification == 7)
                m_host.Enable(true);
            else if (notification == 8)
                StartCheckout();
            break;
        case STORE_CHILD_INIT_ERROR_11:
            if (notification == 7)
                m_host.Enable(true);
            break;
        default:
            break;
    }
}

void StoreNav::OnFramePrepare() {
    const uint32_t state = m_nav.GetState();
    // Prepare runs repeatedly, so only a changed state is logged. The initial 0xFFFFFFFF makes the
    // first call log. The prefetch below is not limited this way and is requested on each call.
    if (state != m_preparedState) {
        m_preparedState = state;
        Logf("CStore::OnFramePrepare currentState = %s", StoreStateName(state));
    }
    if (IsCategoryState(state)) {
        m_host.Prefetch(state - STORE_STATE_STORE_START);
    } else if (state == STORE_STATE_DISPLAY) {
        m_host.Prefetch(0);
        m_host.Prefetch(1);
    }
}
