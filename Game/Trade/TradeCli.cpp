// The trade client: its context in property slot 22, the requests with the
// state each is allowed in, the answers to them and the partner's messages.
#include "Game/Trade/TradeCli.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/LogDrop.h"
#include "Base/Rtl/Prop.h"
#include "Engine/Frame/Frame.h"
#include "Game/Item/ItemProto.h"

namespace {

// Holds one trade for each property context and moves it along two paths. The public requests
// check the outstanding request and the flags, then go through Request, which records the kind
// with its arguments and sends the words. Incoming messages pass Dispatch, which picks a handler
// by the first word; Answer completes or undoes the recorded request, and the other handlers
// change the flags or the partner's offer, or just broadcast. There is a single slot for the
// outstanding request, so the next one must wait until an answer, a closed trade or a reset frees
// it.
struct TradeOffer {
    uint32_t gold = 0;
    std::vector<TradeItem> items;

    void Clear() {
        gold = 0;
        items.clear();
    }
};

struct TradeCliContext {
    // Lines about the server's trade messages that were dropped: the first
    // of each kind, then counts, until the client is reset.
    LogDropSet drops;
    uint32_t flags = 0;
    uint32_t pending = TRADE_REQ_NONE;
    // The answer carries only a result code, so the arguments wait here for it. A submit keeps its
    // gold in this field: TradeCliSubmitOffer(300) stores 300, and result 0 copies it to
    // playerOffer.gold.
    uint32_t requestItem = 0;
    uint32_t requestQuantity = 0;
    TradeOffer playerOffer;
    TradeOffer partnerOffer;
    std::u16string partnerName;
    bool hasPartnerName = false;
};

const unsigned s_createSlot = PropRegisterCreate(PROP_SLOT_TRADE, TradeCliContextCreate);
const unsigned s_freeSlot = PropRegisterFree(PROP_SLOT_TRADE, TradeCliContextDestroy);

// Creates the context on first use when the slot is empty; the slot then owns it and
// TradeCliContextDestroy frees it.
TradeCliContext& Ctx() {
    auto* c = reinterpret_cast<TradeCliContext*>(PropGet(PROP_SLOT_TRADE));
    if (!c) {
        ASSERTMSG(PropContextGet() != PROP_CONTEXT_NONE, "context");
        c = new TradeCliContext;
        PropSet(PROP_SLOT_TRADE, reinterpret_cast<uintptr_t>(c));
    }
    return *c;
}

void Broadcast(uint32_t msg) {
    FrameBroadcast(msg, nullptr, nullptr);
}
void Broadcast(uint32_t msg, std::initializer_list<uint32_t> words) {
    // Listeners get four words, the unused ones zero: {0, 42} arrives as 0, 42, 0, 0. More than
    // four would run past the array, as std::copy does not check.
    uint32_t record[4] = {};
    std::copy(words.begin(), words.end(), record);
    FrameBroadcast(msg, record, nullptr);
}

uint32_t W(const void* m, unsigned i) {
    // memcpy reads the word at any alignment. The index counts words, so W(m, 2) reads bytes 8 to
    // 11, and the message must be that long.
    uint32_t word;
    memcpy(&word, static_cast<const uint8_t*>(m) + 4 * i, 4);
    return word;
}

// Records the request, applies its immediate flag change and sends it; the
// state is put back when there is no connection to send on.
bool Request(uint32_t kind, uint32_t item, uint32_t quantity, uint32_t setFlag,
             std::initializer_list<uint32_t> words) {
    TradeCliContext& c = Ctx();
    // The whole word is saved rather than setFlag cleared later: a failed second accept must keep
    // the TRADE_FLAG_ACCEPTED that was set before it.
    const uint32_t flags = c.flags;
    c.pending = kind;
    c.requestItem = item;
    c.requestQuantity = quantity;
    c.flags |= setFlag;
    uint32_t msg[4] = {};
    std::copy(words.begin(), words.end(), msg);
    if (!ItemProtoSend(msg, unsigned(4 * words.size()))) {
        c.pending = TRADE_REQ_NONE;
        c.requestItem = c.requestQuantity = 0;
        c.flags = flags;
        return false;
    }
    return true;
}

// Every item of the player's offer leaves it; then the trade is closed.
void Close(uint32_t msg) {
    TradeCliContext& c = Ctx();
    // The offer, the flags and pending are still the old ones during these broadcasts; clearing
    // first would leave no items to announce.
    for (const TradeItem& item : c.playerOffer.items)
        Broadcast(TRADE_MSG_ITEM_REMOVED, {item.item});
    Broadcast(msg);
    c.flags = 0;
    c.pending = TRADE_REQ_NONE;
    c.playerOffer.Clear();
    c.partnerOffer.Clear();
}

void Answer(uint32_t result) {
    TradeCliContext& c = Ctx();
    if (!(c.flags & TRADE_FLAG_OPEN))
        return;
    switch (result) {
        case 0:
            switch (c.pending) {
                case TRADE_REQ_ADD:
                    if (c.playerOffer.items.size() < TRADE_OFFER_ITEMS_MAX) {
                        c.playerOffer.items.push_back({c.requestItem, c.requestQuantity});
                        Broadcast(TRADE_MSG_ITEM_ADDED, {c.requestItem});
                    } else {
                        LogWrite(LOG_ERROR, "TradeCli: the player's offer is full; item %u not added", c.requestItem);
                    }
                    break;
                // Both flags fall, so 0x7 becomes 0x1 and TradeCliSubmitOffer is allowed again.
                case TRADE_REQ_MODIFY: c.flags &= ~(TRADE_FLAG_SUBMITTED | TRADE_FLAG_ACCEPTED); break;
                case TRADE_REQ_REMOVE: {
                    auto& items = c.playerOffer.items;
                    // The same item may be offered twice, so the quantity must match too: with
                    // item 7 held in quantities 2 and 5, a remove of 7 and 2 leaves the entry of
                    // 5.
                    auto it = std::find_if(items.begin(), items.end(), [&](const TradeItem& t) {
                        return t.item == c.requestItem && t.quantity == c.requestQuantity;
                    });
                    if (it != items.end()) {
                        items.erase(it);
                        Broadcast(TRADE_MSG_ITEM_REMOVED, {c.requestItem});
                    }
                    break;
                }
                case TRADE_REQ_RETRACT: c.flags &= ~TRADE_FLAG_SUBMITTED; break;
                case TRADE_REQ_SUBMIT: c.playerOffer.gold = c.requestItem; break;
                // A successful TRADE_REQ_ACCEPT needs nothing, as Request set its flag when
                // sending; a cancel leaves the closing to result 2 or message 0x9.
                default: break;
            }
            // Cleared before the broadcast, so a listener told of the success can send the next
            // request at once.
            c.pending = TRADE_REQ_NONE;
            c.requestItem = c.requestQuantity = 0;
            Broadcast(TRADE_MSG_SUCCEEDED);
            return;
        // A refusal takes back what Request set at the send. The kinds under default set no flag,
        // so they have nothing to undo.
        case 1:
            switch (c.pending) {
                case TRADE_REQ_ACCEPT: c.flags &= ~TRADE_FLAG_ACCEPTED; break;
                case TRADE_REQ_ADD:
                case TRADE_REQ_REMOVE: c.requestItem = c.requestQuantity = 0; break;
                case TRADE_REQ_SUBMIT:
                    c.flags &= ~TRADE_FLAG_SUBMITTED;
                    c.requestItem = 0;
                    break;
                default: break;
            }
            c.pending = TRADE_REQ_NONE;
            Broadcast(TRADE_MSG_REFUSED);
            return;
        case 2: Close(TRADE_MSG_ENDED); return;
        case 3: Broadcast(TRADE_MSG_ANSWER_3); return;
        default:
            Ctx().drops.Write("TradeCli: answer %u is not one the client knows; dropped", result);
            return;
    }
}

// The trade opens at once and is answered with the same agent, past Request: pending is untouched,
// so the player's own requests stay possible.
void RecvAsked(const void* m) {
    Ctx().flags |= TRADE_FLAG_OPEN;
    const uint32_t answer[2] = {0x0, W(m, 1)};
    ItemProtoSend(answer, sizeof(answer));
    Broadcast(TRADE_MSG_OPENED, {1, W(m, 1)});
}
void RecvAnswer(const void* m) {
    Answer(W(m, 1));
}
void RecvStatus(const void* m) {
    if (W(m, 1) != TRADE_STATUS_OFFER_COUNT) {
        Ctx().drops.Write("TradeCli: status %u breaks statusCode == TRADE_STATUS_OFFER_COUNT; dropped",
                          W(m, 1));
        return;
    }
    Broadcast(TRADE_MSG_OFFER_COUNT, {W(m, 2)});
}
void RecvPartnerGold(const void* m) {
    Ctx().partnerOffer.gold = W(m, 1);
    Broadcast(TRADE_MSG_PARTNER_GOLD);
}
void RecvPartnerItem(const void* m) {
    TradeOffer& offer = Ctx().partnerOffer;
    if (offer.items.size() >= TRADE_OFFER_ITEMS_MAX) {
        Ctx().drops.Write("TradeCli: the partner's offer passes %u items; item %u dropped",
                          TRADE_OFFER_ITEMS_MAX, W(m, 1));
        return;
    }
    // No broadcast here; a listener learns of the items with the gold message that follows them.
    offer.items.push_back({W(m, 1), W(m, 2)});
}
void RecvOpened(const void* m) {
    Ctx().flags |= TRADE_FLAG_OPEN;
    Broadcast(TRADE_MSG_OPENED, {0, W(m, 1)});
}
void RecvPartnerAccepted(const void*) {
    Broadcast(TRADE_MSG_PARTNER_ACCEPTED);
}
void RecvPartnerWithdrewAccepted(const void*) {
    TradeCliContext& c = Ctx();
    c.partnerOffer.Clear();
    // Unlike RecvPartnerWithdrew, this also drops the player's acceptance, so TradeCliModify is
    // refused until the next accept.
    c.flags &= ~TRADE_FLAG_ACCEPTED;
    Broadcast(TRADE_MSG_PARTNER_WITHDREW);
}
void RecvPartnerWithdrew(const void*) {
    Ctx().partnerOffer.Clear();
    Broadcast(TRADE_MSG_PARTNER_WITHDREW);
}
void RecvCompleted(const void*) {
    Close(TRADE_MSG_COMPLETED);
}

using Handler = void (*)(const void* msg);
// Indexed by message id, so the order must follow r0 to r9: 0x4 lands in RecvPartnerItem.
const Handler s_handlers[10] = {RecvAsked,           RecvAnswer,          RecvStatus,
                                RecvPartnerGold,     RecvPartnerItem,     RecvOpened,
                                RecvPartnerAccepted, RecvPartnerWithdrewAccepted, RecvPartnerWithdrew,
                                RecvCompleted};

int Dispatch(const void* msg, void*) {
    const uint32_t id = W(msg, 0);
    if (id < 10)
        s_handlers[id](msg);
    return 1;
}

constexpr uint32_t U32 = MsgFieldCode(MSG_FIELD_INT, 0, 4);
// A byte field still fills a whole word of the decoded message: the answer in r1 is read with W(m,
// 1).
constexpr uint32_t U8 = MsgFieldCode(MSG_FIELD_INT, 0, 1);

const uint32_t s0[] = {0x0, U32}, s1[] = {0x1}, s2[] = {0x2, U32, U8}, s3[] = {0x3, U32}, s4[] = {0x4},
               s5[] = {0x5, U32, U8}, s6[] = {0x6}, s7[] = {0x7};
// Each count includes the id entry, and the rows must match the words the requests pass: s2 is id,
// item and quantity, 3 entries.
const MsgSendDef s_sends[8] = {{s0, 2}, {s1, 1}, {s2, 3}, {s3, 2}, {s4, 1}, {s5, 3}, {s6, 1}, {s7, 1}};
const uint32_t r0[] = {0x0, U32}, r1[] = {0x1, U8}, r2[] = {0x2, U8, U32}, r3[] = {0x3, U32}, r4[] = {0x4, U32, U8},
               r5[] = {0x5, U32}, r6[] = {0x6}, r7[] = {0x7}, r8[] = {0x8}, r9[] = {0x9};
const MsgRecvDef s_recvs[10] = {{r0, 2, Dispatch}, {r1, 2, Dispatch}, {r2, 3, Dispatch}, {r3, 2, Dispatch},
                                {r4, 3, Dispatch}, {r5, 2, Dispatch}, {r6, 1, Dispatch}, {r7, 1, Dispatch},
                                {r8, 1, Dispatch}, {r9, 1, Dispatch}};
const GcProtoModule s_module = {"trade", s_sends, 8, s_recvs, 10};

}  // namespace

const GcProtoModule* TradeCliModule() {
    return &s_module;
}

uintptr_t TradeCliContextCreate() {
    return reinterpret_cast<uintptr_t>(new TradeCliContext);
}

void TradeCliContextDestroy(uintptr_t context) {
    delete reinterpret_cast<TradeCliContext*>(context);
}

bool TradeCliCancel() {
    TradeCliContext& c = Ctx();
    // Without a trade there is nothing to cancel, which counts as done: true is returned and
    // nothing sent, even with a request outstanding.
    if (!(c.flags & TRADE_FLAG_OPEN))
        return true;
    return !c.pending && Request(TRADE_REQ_CANCEL, 0, 0, 0, {0x1});
}

bool TradeCliAccept() {
    return !Ctx().pending && Request(TRADE_REQ_ACCEPT, 0, 0, TRADE_FLAG_ACCEPTED, {0x7});
}

bool TradeCliAddItem(uint32_t item, uint32_t quantity) {
    return !Ctx().pending && Request(TRADE_REQ_ADD, item, quantity, 0, {0x2, item, quantity});
}

bool TradeCliModify() {
    TradeCliContext& c = Ctx();
    return !c.pending && (c.flags & TRADE_FLAG_ACCEPTED) && Request(TRADE_REQ_MODIFY, 0, 0, 0, {0x4});
}

bool TradeCliRemoveItem(uint32_t item) {
    TradeCliContext& c = Ctx();
    if (c.pending)
        return false;
    auto& items = c.playerOffer.items;
    auto it = std::find_if(items.begin(), items.end(), [item](const TradeItem& t) { return t.item == item; });
    if (it == items.end())
        return false;
    const uint32_t quantity = it->quantity;
    return Request(TRADE_REQ_REMOVE, item, quantity, 0, {0x5, item, quantity});
}

bool TradeCliRetractOffer() {
    TradeCliContext& c = Ctx();
    return !c.pending && (c.flags & TRADE_FLAG_SUBMITTED) && Request(TRADE_REQ_RETRACT, 0, 0, 0, {0x6});
}

bool TradeCliSubmitOffer(uint32_t gold) {
    TradeCliContext& c = Ctx();
    return !c.pending && !(c.flags & TRADE_FLAG_SUBMITTED) &&
           Request(TRADE_REQ_SUBMIT, gold, 0, TRADE_FLAG_SUBMITTED, {0x3, gold});
}

bool TradeCliIsBusy() {
    return Ctx().pending != TRADE_REQ_NONE;
}

uint32_t TradeCliGetFlags() {
    return Ctx().flags;
}

// The pointer goes into the live vector: it is good until the offer next changes, and may be null
// when count is 0.
void TradeCliGetPlayerOffer(uint32_t* gold, uint32_t* count, const TradeItem** items) {
    const TradeOffer& o = Ctx().playerOffer;
    *gold = o.gold;
    *count = uint32_t(o.items.size());
    *items = o.items.data();
}

void TradeCliGetPartnerOffer(uint32_t* gold, uint32_t* count, const TradeItem** items) {
    const TradeOffer& o = Ctx().partnerOffer;
    *gold = o.gold;
    *count = uint32_t(o.items.size());
    *items = o.items.data();
}

void TradeCliSetPartnerName(const char16_t name[]) {
    TradeCliContext& c = Ctx();
    c.hasPartnerName = name != nullptr;
    // A null pointer must not reach the string's assignment, so it is swapped for an empty text;
    // hasPartnerName keeps the two apart.
    c.partnerName = name ? name : u"";
}

bool TradeCliIsPartnerName(const char16_t name[]) {
    const TradeCliContext& c = Ctx();
    return c.hasPartnerName && name && c.partnerName == name;
}

void TradeCliReset() {
    TradeCliContext& c = Ctx();
    c.drops.Summarise();
    c.playerOffer.Clear();
    c.partnerOffer.Clear();
    c.flags = 0;
    c.pending = TRADE_REQ_NONE;
    c.requestItem = 0;
    c.requestQuantity = 0;
}

bool TradeCliDispatch(const void* msg) {
    // Checked here as well because Dispatch returns 1 for unknown ids too.
    if (W(msg, 0) >= 10)
        return false;
    Dispatch(msg, nullptr);
    return true;
}
