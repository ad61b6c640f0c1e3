// The trade window's state without frames: where the trade stands, the one
// request in flight, the removals still to be sent and which controls the
// player may use. The window turns clicks, cart and gold changes and the
// trade client's broadcasts into calls here; the model starts the trade
// client's requests and tells the window what to do with its own cart and
// controls through a port. Game thread only.
#pragma once

#include <cstdint>
#include <deque>

enum GmTradeState : uint32_t {
    TRADE_STATE_NONE = 0,       // the prompt is shown; no trade controls
    TRADE_STATE_OFFER = 1,      // the player edits the own offer
    TRADE_STATE_SUBMITTED = 2,  // the own offer was submitted
    TRADE_STATE_ACCEPTED = 3,   // the player accepted the trade
    TRADE_STATE_LOCKED = 4,     // the server locked both offers
    TRADE_STATE_CLOSING = 5,    // the cancel went through; the window closes
    TRADE_STATES = 6,
};

enum GmTradeTransact : uint32_t {
    TRADE_TRANSACT_NONE = 0,
    TRADE_TRANSACT_CANCEL = 1,
    TRADE_TRANSACT_ACCEPT = 2,
    TRADE_TRANSACT_UNACCEPT = 3,
    TRADE_TRANSACT_ADD_ITEM = 4,
    TRADE_TRANSACT_REMOVE_ITEM = 5,
    TRADE_TRANSACT_SUBMIT = 6,
    TRADE_TRANSACT_WITHDRAW = 7,
    TRADE_TRANSACTS = 8,
};

// Partner flags.
enum : uint32_t {
    TRADE_PARTNER_CHANGED = 0x1,   // the partner changed the offer at least once
    TRADE_PARTNER_COMPLETE = 0x2,  // the partner's offer is complete
};

// Texts of the Modify button.
constexpr uint32_t TRADE_TEXT_SUBMIT = 1107, TRADE_TEXT_CHANGE = 1102, TRADE_TEXT_NONE = 100298;

// Which controls the player may use. The trade controls exist once the
// prompt was left; the prompt's buttons until then.
struct GmTradeControls {
    bool cartLocked = true;  // the own cart takes no additions or removals
    bool goldEdit = false;
    bool cancel = false;
    bool modify = false;
    uint32_t modifyText = TRADE_TEXT_SUBMIT;
    bool accept = false;
    bool view = false;
    bool decline = false;
    bool operator==(const GmTradeControls&) const = default;
};

// What the model asks of the trade client and of the window. The requests
// answer whether they were sent.
class GmTradePort {
public:
    virtual ~GmTradePort() = default;
    virtual bool IsBusy() = 0;
    virtual bool Cancel() = 0;
    virtual bool Accept() = 0;
    virtual bool Unaccept() = 0;
    virtual bool AddItem(uint32_t item, uint32_t quantity) = 0;
    virtual bool RemoveItem(uint32_t item) = 0;
    virtual bool Submit(uint32_t gold) = 0;
    virtual bool Withdraw() = 0;
    // The gold of the own offer as the trade client holds it.
    virtual uint32_t OfferedGold() = 0;
    // The own cart keeps, or takes back, the item the player added last.
    virtual void KeepAdded() = 0;
    virtual void TakeBackAdded() = 0;
    // The server locked the offers: the own cart refuses removals and the
    // gold edit stops following the gold on hand.
    virtual void Lock() = 0;
    // Controls() changed.
    virtual void ControlsChanged() = 0;
};

class GmTradeModel {
public:
    // askedByPartner: the prompt comes first.
    GmTradeModel(GmTradePort& port, bool askedByPartner);

    GmTradeState State() const { return m_state; }
    GmTradeTransact Transaction() const { return m_transaction; }
    const std::deque<uint32_t>& RevokeQueue() const { return m_revokeQueue; }
    uint32_t PartnerFlags() const { return m_partnerFlags; }
    const GmTradeControls& Controls() const { return m_controls; }
    // Whether a player action would be ignored now.
    bool Busy();

    // The player. Each is ignored while a request is in flight and when
    // its control is disabled.
    // Leaves the prompt for the trade; false when the prompt is not shown.
    bool View();
    // Submits (with the amount entered), withdraws or takes back the accept.
    void Modify(uint32_t enteredGold);
    // The window was asked to close (its close box, Cancel, Decline).
    void Close();
    // Accepts; the window has checked the partner's offer (and asked).
    void Accept();
    // The own cart took an item, or lost one.
    void ItemAdded(uint32_t item, uint32_t quantity);
    void ItemRemoved(uint32_t item);
    void GoldChanged(uint32_t amount);

    // The trade client. RequestEnded answers whether the window must now
    // close (the cancel went through).
    bool RequestEnded(bool success);
    void PartnerReady();
    void PartnerChanging();
    void Locked();

private:
    void Start(GmTradeTransact transaction, bool sent);
    bool End(bool success, bool refusedStart);
    void ProcessQueue();
    void SetControlsForState();
    void DisableForRequest();
    void SetAccept();

    GmTradePort& m_port;
    GmTradeState m_state;
    GmTradeTransact m_transaction = TRADE_TRANSACT_NONE;
    std::deque<uint32_t> m_revokeQueue;  // item ids; 0: the offered gold was lowered
    uint32_t m_partnerFlags = 0;
    GmTradeControls m_controls;
};
