// The trade window's state and requests (see GmTradeModel.h).
#include "Game/Ui/Game/Trade/GmTradeModel.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"

// SetControlsForState already calls the port's ControlsChanged, so the port must be ready for that
// call before the constructor returns.
GmTradeModel::GmTradeModel(GmTradePort& port, bool askedByPartner)
    : m_port(port), m_state(askedByPartner ? TRADE_STATE_NONE : TRADE_STATE_OFFER) {
    SetControlsForState();
}

// Either side can block: the model's own request, or the trade client reporting itself busy.
bool GmTradeModel::Busy() {
    return m_transaction != TRADE_TRANSACT_NONE || m_port.IsBusy();
}

bool GmTradeModel::View() {
    if (m_state != TRADE_STATE_NONE || Busy())
        return false;
    m_state = TRADE_STATE_OFFER;
    SetControlsForState();
    return true;
}

void GmTradeModel::Modify(uint32_t enteredGold) {
    if (Busy() || !m_controls.modify)
        return;
    switch (m_state) {
        case TRADE_STATE_OFFER: Start(TRADE_TRANSACT_SUBMIT, m_port.Submit(enteredGold)); break;
        case TRADE_STATE_SUBMITTED: Start(TRADE_TRANSACT_WITHDRAW, m_port.Withdraw()); break;
        case TRADE_STATE_ACCEPTED: Start(TRADE_TRANSACT_UNACCEPT, m_port.Unaccept()); break;
        // Locked offers cannot change; the button is disabled there.
        default: break;
    }
}

// Checks the state and not m_controls.cancel, which is false at the prompt, where Decline has to
// get through as well.
void GmTradeModel::Close() {
    if (Busy() || m_state == TRADE_STATE_CLOSING)
        return;
    Start(TRADE_TRANSACT_CANCEL, m_port.Cancel());
}

void GmTradeModel::Accept() {
    if (Busy() || !m_controls.accept)
        return;
    Start(TRADE_TRANSACT_ACCEPT, m_port.Accept());
}

void GmTradeModel::ItemAdded(uint32_t item, uint32_t quantity) {
    // The cart already shows the item, so an addition that cannot be sent has to be undone there.
    if (Busy()) {
        m_port.TakeBackAdded();
        return;
    }
    Start(TRADE_TRANSACT_ADD_ITEM, m_port.AddItem(item, quantity));
}

// Unlike additions, removals are accepted while a request is in flight; they wait in the queue
// until End runs it.
void GmTradeModel::ItemRemoved(uint32_t item) {
    if (m_state == TRADE_STATE_LOCKED)
        return;
    m_revokeQueue.push_back(item);
    ProcessQueue();
}

void GmTradeModel::GoldChanged(uint32_t amount) {
    // While the offer is edited, the amount simply goes with the next Submit. A queue that is not
    // empty already leads back to that state, so no further entry is needed.
    if (m_state == TRADE_STATE_LOCKED || m_state == TRADE_STATE_OFFER || !m_revokeQueue.empty())
        return;
    // Raised gold waits for the next submission; lowered gold must be
    // withdrawn first.
    if (amount < m_port.OfferedGold()) {
        // With 100 offered, 150 queues nothing, while 40 queues a 0 that brings the offer back
        // without removing an item.
        m_revokeQueue.push_back(0);
        ProcessQueue();
    }
}

bool GmTradeModel::RequestEnded(bool success) {
    if (m_transaction == TRADE_TRANSACT_NONE)
        return false;
    return End(success, false);
}

void GmTradeModel::PartnerReady() {
    m_partnerFlags |= TRADE_PARTNER_COMPLETE;
    // At the prompt only the flag is kept; it counts once the player's offer is submitted.
    if (m_state != TRADE_STATE_NONE)
        SetAccept();
}

void GmTradeModel::PartnerChanging() {
    m_partnerFlags = (m_partnerFlags & ~TRADE_PARTNER_COMPLETE) | TRADE_PARTNER_CHANGED;
    if (m_state == TRADE_STATE_NONE)
        return;
    // A changed offer voids the player's accept, so the trade has to be accepted anew.
    if (m_state == TRADE_STATE_ACCEPTED)
        m_state = TRADE_STATE_SUBMITTED;
    SetAccept();
}

void GmTradeModel::Locked() {
    m_state = TRADE_STATE_LOCKED;
    m_port.Lock();
    if (m_transaction != TRADE_TRANSACT_NONE)
        return;  // its end sets the controls
    ProcessQueue();
    SetControlsForState();
}

// The port was called while the arguments were evaluated, before m_transaction is set. An answer
// must therefore come after the port's call has returned, or RequestEnded finds no transaction and
// ignores it.
void GmTradeModel::Start(GmTradeTransact transaction, bool sent) {
    ASSERTMSG(m_transaction == TRADE_TRANSACT_NONE, "m_tradeTransaction == TRADE_TRANSACT_NONE");
    m_transaction = transaction;
    DisableForRequest();
    if (!sent) {
        // The trade client may refuse what the window holds for possible,
        // e.g. removing an item that left the inventory meanwhile.
        LogWrite(LOG_ERROR, "Trade: the trade client refused request %u; it counts as failed", unsigned(transaction));
        End(false, true);
    }
}

bool GmTradeModel::End(bool success, bool refusedStart) {
    const GmTradeTransact transaction = m_transaction;
    // Cleared before anything else, because ProcessQueue below may call Start, which asserts that
    // no transaction is set.
    m_transaction = TRADE_TRANSACT_NONE;
    // Locked offers stay locked: a late answer moves only a cancel on.
    const bool moves = success && m_state != TRADE_STATE_LOCKED;
    switch (transaction) {
        case TRADE_TRANSACT_CANCEL:
            if (success)
                m_state = TRADE_STATE_CLOSING;
            break;
        case TRADE_TRANSACT_ACCEPT:
            if (moves)
                m_state = TRADE_STATE_ACCEPTED;
            break;
        case TRADE_TRANSACT_UNACCEPT:
        case TRADE_TRANSACT_WITHDRAW:
            if (moves)
                m_state = TRADE_STATE_OFFER;
            break;
        case TRADE_TRANSACT_SUBMIT:
            if (moves)
                m_state = TRADE_STATE_SUBMITTED;
            break;
        case TRADE_TRANSACT_ADD_ITEM:
            if (success)
                m_port.KeepAdded();
            else
                m_port.TakeBackAdded();
            break;
        case TRADE_TRANSACT_REMOVE_ITEM:
            // New removals join at the back, so the head is the one just tried. It goes on failure
            // too and is not tried again.
            if (!m_revokeQueue.empty())
                m_revokeQueue.pop_front();
            break;
        default: ASSERTMSG(false, "No valid case for switch variable 'm_tradeTransaction'"); break;
    }
    // A refused withdrawal or take-back of the accept that the queue asked
    // for gives up the removal at its head, so the queue always shrinks.
    if (refusedStart && (transaction == TRADE_TRANSACT_WITHDRAW || transaction == TRADE_TRANSACT_UNACCEPT) &&
        !m_revokeQueue.empty())
        m_revokeQueue.pop_front();
    // A closing window keeps its controls disabled and leaves the rest of the queue unsent.
    if (m_state == TRADE_STATE_CLOSING)
        return true;
    ProcessQueue();
    // An entry stays queued until its request ends, so an empty queue also means that ProcessQueue
    // left nothing in flight. Until then the controls stay disabled between requests.
    if (m_revokeQueue.empty())
        SetControlsForState();
    return false;
}

// Sends at most one request that stays in flight; End calls back here for the next. Two removals
// from a submitted offer thus become a withdrawal, then the first item, then the second.
void GmTradeModel::ProcessQueue() {
    if (m_revokeQueue.empty() || Busy())
        return;
    switch (m_state) {
        case TRADE_STATE_SUBMITTED: Start(TRADE_TRANSACT_WITHDRAW, m_port.Withdraw()); break;
        case TRADE_STATE_ACCEPTED: Start(TRADE_TRANSACT_UNACCEPT, m_port.Unaccept()); break;
        case TRADE_STATE_OFFER:
            // Lowered gold goes with the next submission.
            while (!m_revokeQueue.empty() && m_revokeQueue.front() == 0)
                m_revokeQueue.pop_front();
            if (!m_revokeQueue.empty())
                Start(TRADE_TRANSACT_REMOVE_ITEM, m_port.RemoveItem(m_revokeQueue.front()));
            break;
        default:
            // Locked or closing offers take no removals: what waited is dropped.
            LogWrite(LOG_DEBUG, "Trade: %u queued removals dropped in state %u", unsigned(m_revokeQueue.size()),
                     unsigned(m_state));
            m_revokeQueue.clear();
            break;
    }
}

void GmTradeModel::SetControlsForState() {
    // Starts from the defaults, so whatever a state does not set is disabled and the cart is
    // locked.
    GmTradeControls c;
    if (m_state == TRADE_STATE_NONE) {
        c.view = c.decline = true;
    } else {
        const bool editable = m_state == TRADE_STATE_OFFER || m_state == TRADE_STATE_SUBMITTED ||
                              m_state == TRADE_STATE_ACCEPTED;
        c.cartLocked = m_state != TRADE_STATE_OFFER;
        c.goldEdit = m_state == TRADE_STATE_OFFER;
        c.cancel = m_state != TRADE_STATE_CLOSING;
        c.modify = editable;
        c.modifyText = m_state == TRADE_STATE_OFFER ? TRADE_TEXT_SUBMIT : editable ? TRADE_TEXT_CHANGE : TRADE_TEXT_NONE;
        c.accept = m_state == TRADE_STATE_SUBMITTED && (m_partnerFlags & TRADE_PARTNER_COMPLETE);
    }
    m_controls = c;
    m_port.ControlsChanged();
}

// Leaves modifyText alone, so the button keeps its label while the answer is awaited.
void GmTradeModel::DisableForRequest() {
    if (m_state == TRADE_STATE_NONE) {
        m_controls.view = m_controls.decline = false;
    } else {
        m_controls.cartLocked = true;
        m_controls.goldEdit = m_controls.accept = m_controls.cancel = m_controls.modify = false;
    }
    m_port.ControlsChanged();
}

// Updates accept alone, without enabling anything a running request has disabled. That is enough
// after PartnerChanging, since the other controls are the same for a submitted and an accepted
// offer.
void GmTradeModel::SetAccept() {
    m_controls.accept = m_state == TRADE_STATE_SUBMITTED && (m_partnerFlags & TRADE_PARTNER_COMPLETE) &&
                        m_transaction == TRADE_TRANSACT_NONE && m_revokeQueue.empty();
    m_port.ControlsChanged();
}
