// The test realm's merchant (see TestGameMerchant.h).
#include "Tools/TestRealm/TestGameMerchant.h"

#include <cmath>
#include <cstring>

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"
#include "Tools/TestRealm/TestGameItem.h"
#include "Tools/TestRealm/TestGameScene.h"

namespace {

// The service numbers the merchant offers.
constexpr uint32_t SERVICE_ACCOUNT_NAME = 0, SERVICE_BUY = 1, SERVICE_COLLECT = 2, SERVICE_CRAFT = 3,
                   SERVICE_CUSTOMIZE = 4, SERVICE_SELL = 11, SERVICE_TRADE_BUY = 12;
// Refusal reasons: the gold does not cover it; the trader does not hold the
// item; anything else.
constexpr uint32_t REFUSE_GOLD = 3, REFUSE_TRADER_LACKS = 10, REFUSE_OTHER = 0;
constexpr uint32_t TYPE_MATERIAL = 11, FLAG_TRADER_MATERIAL = 0x20, TEXT_MATERIAL = 7505;
// Room of every item list in the requests, filled or not. The offsets in Parse and Quote are built
// on it, and Offers splits the wares into pages of this size.
constexpr uint32_t ITEMS_MAX = 16;
constexpr uint32_t FLAG_STACKABLE = 0x80000, FLAG_ASK_FIRST = 0x10, FLAG_CUSTOMIZABLE = 0x2000000;
// Both the size of the arrow stack the character starts with and the most of the stackable ware
// that one purchase may take.
constexpr uint32_t STACK_MAX = 250;
// Slot of a held item that is not in the backpack. It equals no real slot number, so FreeSlot and
// ItemAt pass over such an item, and Move refuses to move it.
constexpr uint32_t NOT_IN_BACKPACK = ~0u;
// Asks Move to pick the slot itself. Move replaces it with the lowest free slot before it tests
// the range.
constexpr uint32_t SLOT_ANY = 255;
// Item types (a sword, a bow, arrows, a shield, a bag) and base name texts.
constexpr uint32_t TYPE_SWORD = 27, TYPE_BOW = 5, TYPE_ARROWS = 9, TYPE_SHIELD = 24, TYPE_BAG = 6;
constexpr uint32_t TEXT_BAG = 956, TEXT_BOW = 946, TEXT_SHIELD = 32220;

// Reads the little-endian word at a byte offset. Past the end of the message it gives 0, which
// looks the same as a real zero, so the handlers check the message size first.
uint32_t Word(const std::vector<uint8_t>& msg, size_t at) {
    return at + 4 <= msg.size() ? ByteGetLe32(msg.data() + at) : 0;
}

// Reports a service as completed. In Buy, Sell, Customize and TradeBuy it comes last, after the
// messages that change gold and items.
std::vector<uint8_t> Done(uint32_t service) {
    return TestGameMsg(0xcb).U(service).Bytes();
}

// Turns a request down. The handlers here make their checks before they change gold or held items,
// so a refusal is the whole answer and leaves the state as it was.
std::vector<uint8_t> Refuse(uint32_t service, uint32_t reason) {
    return TestGameMsg(0xc5).U(service).U(reason).Bytes();
}

// The equipment record's room: seven entries of seven words.
constexpr unsigned EQUIP_RECORD_ROOM = 7, EQUIP_RECORD_WORDS = 7;

// The buy price of one as the merchant sets it: the value at the factor,
// twice over, rounded.
uint64_t UnitPrice(uint32_t value, float factor) {
    const float price = float(value) * factor * 2.0f;
    // Halves round up, and this happens for one piece, before any quantity is applied. Value 3 at
    // factor 1.25 gives 7.5, so one piece costs 8 and ten cost 80, not 75.
    return uint64_t(std::floor(double(price) + 0.5));
}

}  // namespace

// Gold and the first new item id come from the facts, but the held items are filled by Inventory,
// which therefore has to run before requests for those items can succeed.
TestMerchant::TestMerchant(const TestMerchantFacts& facts)
    : m_facts(facts), m_gold(facts.gold), m_nextItem(facts.firstNewItem) {}

// Builds the messages that set up the character's belongings and fills m_held with the same items
// alongside. The two must agree: later requests are judged against m_held alone, while the client
// sees only the messages. Gold and held items are reset first, so a second call does not keep what
// earlier trades left behind.
std::vector<std::vector<uint8_t>> TestMerchant::Inventory(bool withSword) {
    const TestMerchantFacts& f = m_facts;
    std::vector<std::vector<uint8_t>> s;
    auto add = [&](const TestGameMsg& m) { s.push_back(m.Bytes()); };
    m_gold = f.gold;
    m_held.clear();
    // The inventory, its equipment bag and a backpack that is a bag item.
    add(TestItemMsgInventory(f.inventory, 0));
    // The equipment bag is not made from an item, hence the final 0. The backpack below names its
    // bag item there, and that item is sent before the bag that refers to it.
    add(TestItemMsgBag(f.inventory, 2, 0, f.equipBag, 9, 0));
    add(TestItemMsgFull({.item = f.backpackItem, .type = TYPE_BAG, .nameText = TEXT_BAG}));
    add(TestItemMsgBag(f.inventory, 1, 0, f.backpack, f.backpackSlots, f.backpackItem));
    // What the character can sell: an equipped sword, a flagged bow, a
    // stack of arrows, and a shield a customizer binds.
    if (withSword) {
        add(TestItemMsgFull(
            {.item = f.sword, .type = TYPE_SWORD, .flags = f.swordFlags, .value = 40, .nameText = 16}));
        add(TestItemMsgPut(f.inventory, f.sword, f.equipBag, 0));
        // The equipped sword takes no backpack slot but is still a held item, so Sell accepts it
        // while Move does not.
        m_held[f.sword] = {40, 1, f.swordFlags, NOT_IN_BACKPACK, TYPE_SWORD, 16};
        m_held[f.sword].equipSlot = 0;
    }
    // The order of the rows decides the backpack slots: the first item goes to slot 0, the second
    // to 1, the third to 2. The backpack needs at least that many slots.
    const struct {
        uint32_t item, type, flags, value, quantity, nameText;
    } carried[] = {
        {f.charm, TYPE_BOW, FLAG_ASK_FIRST, 30, 1, TEXT_BOW},
        {f.arrows, TYPE_ARROWS, FLAG_STACKABLE, 2, STACK_MAX, 13},
        {f.ring, TYPE_SHIELD, FLAG_CUSTOMIZABLE, 15, 1, TEXT_SHIELD},
    };
    uint32_t slot = 0;
    for (const auto& c : carried) {
        add(TestItemMsgFull({.item = c.item,
                             .type = c.type,
                             .flags = c.flags,
                             .value = c.value,
                             .quantity = c.quantity,
                             .nameText = c.nameText}));
        // An item is described first and placed second, because the placement names it only by id.
        add(TestItemMsgPut(f.inventory, c.item, f.backpack, slot));
        m_held[c.item] = {c.value, c.quantity, c.flags, slot, c.type, c.nameText};
        ++slot;
    }
    if (f.trader)
        ServicesInventory(&s);
    // 0x13f carries an amount gained, as it does in Sell, so the starting gold goes out as one
    // gain.
    add(TestGameMsg(0x13f).U(f.inventory).U(m_gold));
    // The wares, known to the client so that it can show them; the last is
    // sold by the stack.
    for (size_t i = 0; i < f.wares.size(); ++i) {
        // The last ware is the stackable one; with three wares that is index 2. Buy makes the same
        // test to choose limit, type and flags, so the two must change together.
        const bool stackable = i + 1 == f.wares.size();
        add(TestItemMsgFull({.item = f.wares[i],
                             .type = stackable ? TYPE_ARROWS : TYPE_SWORD,
                             .flags = stackable ? FLAG_STACKABLE : 0,
                             .value = i < f.wareValues.size() ? f.wareValues[i] : 1,
                             .nameText = stackable ? 13u : 16u}));
    }
    // The trader's wares: stacks of materials.
    if (f.trader)
        for (size_t i = 0; i < f.traderWares.size(); ++i)
            add(TestItemMsgFull({.item = f.traderWares[i],
                                 .type = TYPE_MATERIAL,
                                 .flags = FLAG_TRADER_MATERIAL | FLAG_STACKABLE,
                                 .value = i < f.traderValues.size() ? f.traderValues[i] : 1,
                                 .quantity = f.tradeUnit,
                                 .nameText = TEXT_MATERIAL}));
    // The account's name record, without a name yet.
    add(TestGameMsg(0x30).S(u"", 32).U(0).U(0).U(0).U(0).U(0).U(0));
    return s;
}

// Lists what the merchant offers: the agent first, then the wares, then each service with its
// price or factor. It changes no gold and no held items, and the prices it states are the ones the
// purchase handlers later insist on.
std::vector<std::vector<uint8_t>> TestMerchant::Offers() const {
    const TestMerchantFacts& f = m_facts;
    std::vector<std::vector<uint8_t>> s;
    s.push_back(TestGameMsg(0xc3).U(f.agent).Bytes());
    // One message holds at most ITEMS_MAX wares, so 20 wares go out as 16 and 4. Exactly 32 give
    // two full pages with no empty one after them, and an empty list gives no page.
    for (size_t at = 0; at < f.wares.size(); at += ITEMS_MAX) {
        const auto first = f.wares.begin() + long(at);
        // The last page stops at the end of the list, since moving the iterator a full page on
        // could pass it.
        const auto last = at + ITEMS_MAX < f.wares.size() ? first + ITEMS_MAX : f.wares.end();
        s.push_back(TestGameMsg(0x83).Words(std::vector<uint32_t>(first, last), ITEMS_MAX).Bytes());
    }
    // The client needs the same factor as Buy, which accepts a purchase only if the offered gold
    // equals its own result.
    s.push_back(TestGameMsg(0xc9).U(SERVICE_BUY).F(f.priceFactor).Bytes());
    s.push_back(TestGameMsg(0xc2).U(SERVICE_SELL).U(0).Bytes());
    s.push_back(TestGameMsg(0xc2).U(SERVICE_CUSTOMIZE).U(f.customizePrice).Bytes());
    s.push_back(TestGameMsg(0xc2).U(SERVICE_ACCOUNT_NAME).U(0).Bytes());
    if (f.trader) {
        // The trader's buy page, then its stock with the unit prices.
        s.push_back(TestGameMsg(0xcc).U(SERVICE_TRADE_BUY).U(f.traderKind).U(f.tradeUnit).U(0).Bytes());
        // The prices follow the order of traderWares, so entry i of the price message belongs to
        // entry i of the stock message.
        std::vector<uint32_t> prices;
        for (uint32_t ware : f.traderWares)
            prices.push_back(TraderPrice(ware));
        s.push_back(TestGameMsg(0x83).Words(f.traderWares, ITEMS_MAX).Bytes());
        s.push_back(TestGameMsg(0xf8).Words(prices, ITEMS_MAX).Bytes());
        s.push_back(TestGameMsg(0x85).U(SERVICE_TRADE_BUY).Bytes());
        ServicesOffers(&s);
    }
    return s;
}

// Price of one whole trade unit, not of one piece: value 7 with a unit of 10 costs 7 * 10 * 2 =
// 140. A ware without a listed value counts as value 1. The result 0 means the trader does not
// hold the item, and Quote and TradeBuy refuse on it.
uint32_t TestMerchant::TraderPrice(uint32_t item) const {
    const TestMerchantFacts& f = m_facts;
    for (size_t i = 0; i < f.traderWares.size(); ++i)
        if (f.traderWares[i] == item)
            return (i < f.traderValues.size() ? f.traderValues[i] : 1) * f.tradeUnit * 2;
    return 0;
}

// 0x4c {id, service, price check, value, given {count, items[16]}, value,
// received {count, items[16]}}: a quote for buying one unit of a ware.
std::vector<std::vector<uint8_t>> TestMerchant::Quote(const std::vector<uint8_t>& msg) const {
    // With room for 16 items per list this is 39 words, or 156 bytes: five words up to the first
    // count, 16 items, a value and a count, 16 items.
    constexpr size_t bytes = 4 * (5 + ITEMS_MAX + 2 + ITEMS_MAX);
    // A message that is short, meant for another service or carrying a nonzero price check gets no
    // answer at all, unlike an unknown ware, which is refused.
    if (!m_facts.trader || msg.size() < bytes || Word(msg, 4) != SERVICE_TRADE_BUY || Word(msg, 8))
        return {};
    // The received count is word 22, at byte 88, and its first item is word 23. Only that first
    // item is quoted; a count of zero leaves item 0.
    const uint32_t received = Word(msg, 4 * (5 + ITEMS_MAX + 1));
    const uint32_t item = received ? Word(msg, 4 * (5 + ITEMS_MAX + 2)) : 0;
    const uint32_t price = TraderPrice(item);
    if (!price)
        return {Refuse(SERVICE_TRADE_BUY, REFUSE_TRADER_LACKS)};
    return {TestGameMsg(0xf6).U(item).U(price).Bytes()};
}

// Sells one trade unit of a ware as a new stack in the backpack. Nothing is remembered from Quote:
// the price is worked out afresh and must equal the gold offered. The requested quantity is not
// read, as a purchase is always one unit.
std::vector<std::vector<uint8_t>> TestMerchant::TradeBuy(const Request& r) {
    const TestMerchantFacts& f = m_facts;
    if (!f.trader || !r.firstItems.empty() || r.secondItems.size() != 1)
        return {Refuse(SERVICE_TRADE_BUY, REFUSE_OTHER)};
    const uint32_t ware = r.secondItems[0], price = TraderPrice(ware);
    if (!price)
        return {Refuse(SERVICE_TRADE_BUY, REFUSE_TRADER_LACKS)};
    // The client pays the quoted price; the trader checks it again.
    if (price != r.firstValue)
        return {Refuse(SERVICE_TRADE_BUY, REFUSE_OTHER)};
    uint32_t slot = 0;
    // The gold test comes first, so a buyer who is short of gold and also has a full backpack is
    // told about the gold.
    if (price > m_gold || !FreeSlot(&slot))
        return {Refuse(SERVICE_TRADE_BUY, price > m_gold ? REFUSE_GOLD : REFUSE_OTHER)};
    m_gold -= price;
    // The bought stack gets an id of its own, so the ware keeps its id and stays on offer.
    const uint32_t item = m_nextItem++;
    const uint32_t flags = FLAG_TRADER_MATERIAL | FLAG_STACKABLE;
    // Dividing by the unit and by 2 undoes TraderPrice: 140 / 10 / 2 gives back the value 7, which
    // Sell later pays per piece.
    m_held[item] = {price / f.tradeUnit / 2, f.tradeUnit, flags, slot, TYPE_MATERIAL, TEXT_MATERIAL};
    LogWrite(LOG_DEBUG, "TestGame: the trader sold %u of item %u for %u gold; %u left", f.tradeUnit, ware, price,
             m_gold);
    return {TestGameMsg(0x14e).U(f.inventory).U(price).Bytes(),
            TestItemMsgFull({.item = item,
                             .type = TYPE_MATERIAL,
                             .flags = flags,
                             .value = price / f.tradeUnit / 2,
                             .quantity = f.tradeUnit,
                             .nameText = TEXT_MATERIAL})
                .Bytes(),
            TestItemMsgPut(f.inventory, item, f.backpack, slot).Bytes(), Done(SERVICE_TRADE_BUY)};
}

// 0x4a {id, kind, first {value, count, items[16]}, second {value, count,
// items[16]}}; 0x4d adds {count, u8 quantities[16]} after each list.
bool TestMerchant::Parse(uint32_t id, const std::vector<uint8_t>& msg, Request* r) {
    const bool quantified = id == 0x4d;
    const size_t list = 8 + 4 * ITEMS_MAX, quantities = 4 + ITEMS_MAX;
    // Each list takes 72 bytes and each quantity block 20, so 0x4a needs 152 bytes and 0x4d needs
    // 192. With this checked once, the reads below stay inside the message.
    const size_t bytes = 8 + 2 * list + (quantified ? 2 * quantities : 0);
    if (msg.size() < bytes)
        return false;
    r->kind = Word(msg, 4);
    size_t at = 8;
    // Reads one list at the running offset and moves the offset past it, so the calls must follow
    // the order of the lists in the message.
    auto readList = [&](uint32_t* value, std::vector<uint32_t>* items, std::vector<uint32_t>* counts) {
        *value = Word(msg, at);
        const uint32_t count = Word(msg, at + 4);
        // The count comes from the client, and a larger one would read beyond the list's fixed
        // room into the fields that follow.
        if (count > ITEMS_MAX)
            return false;
        items->clear();
        for (uint32_t i = 0; i < count; ++i)
            items->push_back(Word(msg, at + 8 + 4 * i));
        // Steps over the full room of the list whatever the count, because unused entries are
        // still in the message.
        at += list;
        // Without quantities every item counts as one. The quantity list therefore always matches
        // the item list in length, and the handlers may index it once they have checked the number
        // of items.
        counts->assign(count, 1);
        if (!quantified)
            return true;
        // The quantity block repeats the count. If the two differ, quantities cannot be matched to
        // items and the whole request is malformed.
        if (Word(msg, at) != count)
            return false;
        for (uint32_t i = 0; i < count; ++i)
            (*counts)[i] = msg[at + 4 + i];
        at += quantities;
        return true;
    };
    return readList(&r->firstValue, &r->firstItems, &r->firstQuantities) &&
           readList(&r->secondValue, &r->secondItems, &r->secondQuantities);
}

// Returns 0 for an empty slot, so 0 cannot serve as the id of a held item.
uint32_t TestMerchant::ItemAt(uint32_t slot) const {
    for (const auto& [item, held] : m_held)
        if (held.slot == slot)
            return item;
    return 0;
}

// A move of the whole item (quantity 0) or a split of a stack within the
// backpack. What the server cannot honour is logged and not answered.
std::vector<std::vector<uint8_t>> TestMerchant::Move(uint32_t item, uint32_t quantity, uint32_t bagId,
                                                     uint32_t slot) {
    const TestMerchantFacts& f = m_facts;
    const auto it = m_held.find(item);
    if (it == m_held.end() || it->second.slot == NOT_IN_BACKPACK || bagId != f.backpack) {
        LogWrite(LOG_ERROR, "TestGame: move of item %u into bag %u refused", item, bagId);
        return {};
    }
    // FreeSlot overwrites the slot with the lowest free one, so the tests below see a real slot
    // number.
    if (slot == SLOT_ANY && !FreeSlot(&slot))
        return {};
    if (slot >= f.backpackSlots || slot == it->second.slot) {
        LogWrite(LOG_ERROR, "TestGame: move of item %u to slot %u refused", item, slot);
        return {};
    }
    // This is never the moved item itself, since its own slot was turned away above.
    const uint32_t other = ItemAt(slot);
    // From a stack of 250, a quantity of 100 splits off a new item and leaves 150. A quantity of
    // 250 is no split and moves the whole stack, as 0 does; 251 is refused further down.
    if (quantity && quantity < it->second.quantity) {
        if (other) {
            LogWrite(LOG_ERROR, "TestGame: split of item %u onto occupied slot %u refused", item, slot);
            return {};
        }
        Held& source = it->second;
        source.quantity -= quantity;
        const uint32_t split = m_nextItem++;
        // The copy carries over value, flags, type and name; only quantity and slot differ from
        // the source.
        Held made = source;
        made.quantity = quantity;
        made.slot = slot;
        m_held[split] = made;
        LogWrite(LOG_DEBUG, "TestGame: split %u of item %u into slot %u as item %u", quantity, item, slot, split);
        // 0x138 states the quantity that remains, not the amount taken away. The new item is then
        // described before it is placed.
        return {TestGameMsg(0x138).U(item).U(m_held.at(item).quantity).Bytes(), Record(split),
                TestItemMsgPut(f.inventory, split, f.backpack, slot).Bytes()};
    }
    if (quantity > it->second.quantity) {
        LogWrite(LOG_ERROR, "TestGame: split of %u of item %u, which holds %u, refused", quantity, item,
                 it->second.quantity);
        return {};
    }
    if (other) {
        // Only the slots change hands; two stacks of the same kind are not merged. A single
        // message tells the client about both items.
        std::swap(m_held[other].slot, it->second.slot);
        LogWrite(LOG_DEBUG, "TestGame: swapped items %u and %u", item, other);
        return {TestGameMsg(0x151).U(f.inventory).U(item).U(other).Bytes()};
    }
    it->second.slot = slot;
    LogWrite(LOG_DEBUG, "TestGame: moved item %u to slot %u", item, slot);
    return {TestItemMsgMove(f.inventory, item, bagId, slot).Bytes()};
}

// Finds the lowest backpack slot that no held item occupies. On failure the caller's slot is left
// untouched.
bool TestMerchant::FreeSlot(uint32_t* slot) const {
    for (uint32_t s = 0; s < m_facts.backpackSlots; ++s) {
        bool taken = false;
        for (const auto& [item, held] : m_held)
            taken = taken || held.slot == s;
        if (!taken) {
            *slot = s;
            return true;
        }
    }
    return false;
}

// Sells a ware for gold alone: no items given, no gold asked back, one ware per request. The
// purchase becomes a new held item, while the ware itself stays on offer.
std::vector<std::vector<uint8_t>> TestMerchant::Buy(const Request& r) {
    const TestMerchantFacts& f = m_facts;
    if (!r.firstItems.empty() || r.secondValue || r.secondItems.size() != 1)
        return {Refuse(SERVICE_BUY, REFUSE_OTHER)};
    // An index equal to the size means the ware was not found. The stackable test is then false as
    // well, even for an empty list, and the request is refused below.
    size_t ware = 0;
    while (ware < f.wares.size() && f.wares[ware] != r.secondItems[0])
        ++ware;
    const uint32_t quantity = r.secondQuantities[0];
    const bool stackable = ware + 1 == f.wares.size();
    // The stackable ware sells 1 to 250 at a time, the others 1 to 10.
    if (ware == f.wares.size() || !quantity || quantity > (stackable ? STACK_MAX : 10u))
        return {Refuse(SERVICE_BUY, REFUSE_OTHER)};
    const uint32_t value = ware < f.wareValues.size() ? f.wareValues[ware] : 1;
    // Computed in 64 bits so that the product does not wrap. It must then equal the 32-bit amount
    // from the request, which makes the later narrowing lossless.
    const uint64_t cost = UnitPrice(value, f.priceFactor) * quantity;
    // The client's own check is not trusted: the price is the merchant's.
    if (cost != r.firstValue)
        return {Refuse(SERVICE_BUY, REFUSE_OTHER)};
    uint32_t slot = 0;
    if (cost > m_gold || !FreeSlot(&slot))
        return {Refuse(SERVICE_BUY, cost > m_gold ? REFUSE_GOLD : REFUSE_OTHER)};
    m_gold -= uint32_t(cost);
    const uint32_t item = m_nextItem++;
    m_held[item] = {value, quantity, stackable ? FLAG_STACKABLE : 0, slot, stackable ? TYPE_ARROWS : TYPE_SWORD,
                    stackable ? 13u : 16u};
    std::vector<std::vector<uint8_t>> out;
    out.push_back(TestGameMsg(0x14e).U(f.inventory).U(uint32_t(cost)).Bytes());
    out.push_back(TestItemMsgFull({.item = item,
                                   .type = stackable ? TYPE_ARROWS : TYPE_SWORD,
                                   .flags = stackable ? FLAG_STACKABLE : 0,
                                   .value = value,
                                   .quantity = quantity,
                                   .nameText = stackable ? 13u : 16u})
                      .Bytes());
    out.push_back(TestItemMsgPut(f.inventory, item, f.backpack, slot).Bytes());
    out.push_back(Done(SERVICE_BUY));
    LogWrite(LOG_DEBUG, "TestGame: bought %u of item %u for %u gold; %u left", quantity, r.secondItems[0],
             uint32_t(cost), m_gold);
    return out;
}

// Buys a held item, or part of a stack, from the character. The client names the gold it expects,
// and the sale goes through only if that matches the value held here.
std::vector<std::vector<uint8_t>> TestMerchant::Sell(const Request& r) {
    const TestMerchantFacts& f = m_facts;
    if (r.firstValue || r.firstItems.size() != 1 || !r.secondItems.empty())
        return {Refuse(SERVICE_SELL, REFUSE_OTHER)};
    const uint32_t item = r.firstItems[0];
    const auto it = m_held.find(item);
    const uint32_t quantity = r.firstQuantities[0];
    if (it == m_held.end() || !quantity || quantity > it->second.quantity)
        return {Refuse(SERVICE_SELL, REFUSE_OTHER)};
    // Selling pays the plain value, without the doubling and the factor of UnitPrice: 10 arrows of
    // value 2 bring 20 gold.
    const uint64_t proceeds = uint64_t(it->second.value) * quantity;
    // The second test keeps the character's gold from wrapping past the top of the 32-bit range.
    if (proceeds != r.secondValue || proceeds > 0xFFFFFFFFull - m_gold)
        return {Refuse(SERVICE_SELL, REFUSE_OTHER)};
    m_gold += uint32_t(proceeds);
    std::vector<std::vector<uint8_t>> out;
    it->second.quantity -= quantity;
    // An emptied item is removed from both sides, which frees its slot for FreeSlot. Otherwise the
    // client is told what remains: 10 sold out of 250 sends 240.
    if (it->second.quantity == 0) {
        m_held.erase(it);
        out.push_back(TestGameMsg(0x14c).U(f.inventory).U(item).Bytes());
    } else {
        out.push_back(TestGameMsg(0x138).U(item).U(it->second.quantity).Bytes());
    }
    out.push_back(TestGameMsg(0x13f).U(f.inventory).U(uint32_t(proceeds)).Bytes());
    out.push_back(Done(SERVICE_SELL));
    LogWrite(LOG_DEBUG, "TestGame: sold %u of item %u for %u gold; %u now", quantity, item, uint32_t(proceeds),
             m_gold);
    return out;
}

// Binds one held item to a name for the fixed price. The item may be equipped or carried, but it
// must be a single piece that still has the customizable flag.
std::vector<std::vector<uint8_t>> TestMerchant::Customize(const Request& r) {
    const TestMerchantFacts& f = m_facts;
    if (r.firstItems.size() != 1 || r.secondValue || !r.secondItems.empty() || r.firstValue != f.customizePrice)
        return {Refuse(SERVICE_CUSTOMIZE, REFUSE_OTHER)};
    const auto it = m_held.find(r.firstItems[0]);
    if (it == m_held.end() || !(it->second.flags & FLAG_CUSTOMIZABLE) || it->second.quantity != 1)
        return {Refuse(SERVICE_CUSTOMIZE, REFUSE_OTHER)};
    // Gold is checked last, so this reason is given only when the request is otherwise acceptable.
    if (r.firstValue > m_gold)
        return {Refuse(SERVICE_CUSTOMIZE, REFUSE_GOLD)};
    m_gold -= r.firstValue;
    it->second.flags &= ~FLAG_CUSTOMIZABLE;  // bound: not again
    return {TestGameMsg(0x14e).U(f.inventory).U(r.firstValue).Bytes(),
            TestGameMsg(0x139).U(r.firstItems[0]).S(u"Mira Ashgrove", 32).Bytes(), Done(SERVICE_CUSTOMIZE)};
}

std::vector<std::vector<uint8_t>> TestMerchant::EquipRecord(uint32_t inventory) const {
    const TestMerchantFacts& f = m_facts;
    if (inventory != f.inventory) {
        LogWrite(LOG_ERROR, "TestGame: equipment record of inventory %u, which is not the character's; dropped",
                 inventory);
        return {};
    }
    // {inventory, count, then per entry: slot, competitive item, upgrade
    // count, three upgrades, dye}, room for seven entries. The sword, when
    // equipped, is the one entry: the main hand's competitive sword.
    std::vector<uint32_t> entries;
    // The sword's entry comes first when it is equipped. The loop below appends held items that
    // have both a pvpBase and an equipment slot.
    if (m_held.count(f.sword) && m_held.at(f.sword).slot == NOT_IN_BACKPACK)
        entries = {0, f.swordPvpItem, 0, 0, 0, 0, 0};
    for (const auto& [item, held] : m_held) {
        // Entries grow by seven words at a time, so a size below 49 is at most 42 and one more
        // whole entry still fits.
        if (!held.pvpBase || held.equipSlot == ~0u || entries.size() >= EQUIP_RECORD_ROOM * EQUIP_RECORD_WORDS)
            continue;
        const std::vector<uint32_t> entry = {held.equipSlot,
                                             held.pvpBase,
                                             uint32_t(held.upgrades.size()),
                                             held.upgrades.size() > 0 ? held.upgrades[0] : 0,
                                             held.upgrades.size() > 1 ? held.upgrades[1] : 0,
                                             held.upgrades.size() > 2 ? held.upgrades[2] : 0,
                                             held.dye};
        entries.insert(entries.end(), entry.begin(), entry.end());
    }
    TestGameMsg record(0x15b);
    record.U(inventory).U(uint32_t(entries.size() / EQUIP_RECORD_WORDS));
    // All 49 words are sent whatever the count. One entry gives a count of 1, its seven words and
    // 42 zeros.
    for (unsigned i = 0; i < EQUIP_RECORD_ROOM * EQUIP_RECORD_WORDS; ++i)
        record.U(i < entries.size() ? entries[i] : 0);
    return {record.Bytes()};
}

// Picks the handler by message id and returns the messages to send back, in order. An empty result
// means the client gets no answer, as with an unknown id or a message too short for its fields.
// Purchases, sales and the other services arrive as 0x4a or 0x4d and are told apart by their kind.
std::vector<std::vector<uint8_t>> TestMerchant::Answer(uint32_t id, const std::vector<uint8_t>& msg) {
    if (id == 0x4e) {
        // {id, kind, name[122]}
        if (msg.size() < 8 + 2 * 122 || Word(msg, 4) != SERVICE_ACCOUNT_NAME)
            return {Refuse(SERVICE_ACCOUNT_NAME, REFUSE_OTHER)};
        std::u16string name(122, u'\0');
        memcpy(name.data(), msg.data() + 8, 2 * 122);
        // The name ends at its first terminator; one that fills all 122 characters has none and is
        // kept whole.
        name.resize(name.find(u'\0') == std::u16string::npos ? 122 : name.find(u'\0'));
        if (name.empty())
            return {Refuse(SERVICE_ACCOUNT_NAME, 2)};
        return {Done(SERVICE_ACCOUNT_NAME), TestGameMsg(0x31).S(name, 32).Bytes()};
    }
    // {id, item, bag id, slot} and {id, item, quantity, bag id, slot}.
    if (id == 0x72)
        return msg.size() >= 16 ? Move(Word(msg, 4), 0, Word(msg, 8), Word(msg, 12))
                                : std::vector<std::vector<uint8_t>>{};
    if (id == 0x75)
        return msg.size() >= 20 ? Move(Word(msg, 4), Word(msg, 8), Word(msg, 12), Word(msg, 16))
                                : std::vector<std::vector<uint8_t>>{};
    if (id == 0x4c)
        return Quote(msg);
    // {id, value}: the service in the top byte.
    if (id == 0x3b)
        return msg.size() >= 8 ? Unlock(Word(msg, 4)) : std::vector<std::vector<uint8_t>>{};
    if (id == 0x85)
        return msg.size() >= 8 ? EquipRecord(Word(msg, 4)) : std::vector<std::vector<uint8_t>>{};
    if (id == 0x86)
        return MakePvpItem(msg);
    if (id != 0x4a && id != 0x4d)
        return {};
    Request r;
    // A malformed request is dropped without a refusal, and no handler sees its partly filled
    // fields.
    if (!Parse(id, msg, &r)) {
        LogWrite(LOG_ERROR, "TestGame: item request 0x%x of %zu bytes is malformed; dropped", id, msg.size());
        return {};
    }
    // A kind that is not served here is refused under the number the client sent, so the refusal
    // still names the service it asked for.
    switch (r.kind) {
        case SERVICE_BUY: return Buy(r);
        case SERVICE_SELL: return Sell(r);
        case SERVICE_CUSTOMIZE: return Customize(r);
        case SERVICE_TRADE_BUY: return TradeBuy(r);
        case SERVICE_COLLECT: return Collect(r);
        case SERVICE_CRAFT: return Craft(r);
        default: return {Refuse(r.kind, REFUSE_OTHER)};
    }
}
