// The item rows of protocol 0 and their handlers. Each handler takes the
// fields from the decoded message, checks what a message may name (known
// items, bags and inventories, ids within the tables' bounds) and hands the
// work to the item client; a message that breaks a rule is logged and
// dropped, and the stream goes on.
#include "Game/Item/ItemProto.h"

#include <algorithm>
#include <cstring>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Game/Item/ItemCliInt.h"
#include "Game/Net/Cli/GcGameCmd.h"
#include "Net/Msg/MsgConn.h"

using namespace ItemClient;

namespace {

// Two constant streams describe each message as a row: its id, then its field codes. On first use
// Tables splits them into receive and send rows, and each receive row gets the same Dispatch. It
// reads the id from word 0 and picks a handler from s_handlers, which reads its fields by word
// index. Stream and handler therefore change together: a field added inside a row shifts each
// later index. Requests leave through ItemProtoSend, to the tap if one is set, otherwise to the
// game connection.
constexpr uint32_t U32 = MsgFieldCode(MSG_FIELD_INT, 0, 4);
constexpr uint32_t U16 = MsgFieldCode(MSG_FIELD_INT, 0, 2);
constexpr uint32_t U8 = MsgFieldCode(MSG_FIELD_INT, 0, 1);
// A string of fewer than n characters (n units with the terminator).
constexpr uint32_t STR(unsigned n) {
    return MsgFieldCode(MSG_FIELD_STRING, 1, n);
}
// The codes after it describe one entry. The decoded message has a count word and then the
// entries, so 0x15b has its count at word 2 and its entries from word 3.
constexpr uint32_t REPEAT(unsigned n) {
    return MsgFieldCode(MSG_FIELD_STRUCT_ARRAY, 0, n);
}
// The count takes a word of its own: in row 0x162 it is word 3, and the three values are words 4
// to 6.
#define U32S(n) MsgFieldCode(MSG_FIELD_COUNT, 2, n), MsgFieldCode(MSG_FIELD_ARRAY, 0, 0)
#define U16S(n) MsgFieldCode(MSG_FIELD_COUNT, 1, n), MsgFieldCode(MSG_FIELD_ARRAY, 0, 0)
#define ROW(id) GC_PROTO_ROW, id
#define SUMMARY U32, U32, U8, U8, U16, U16, U8, U32, U32

const uint32_t s_sendStream[] = {
    ROW(0x65), U32,
    ROW(0x66), U32, U32, U8,
    ROW(0x67), U32, U8, U16, U8,
    ROW(0x68), U16,
    ROW(0x69), U32,
    ROW(0x6a), U32, U32S(4),
    ROW(0x6b), U32, U8,
    ROW(0x6c), U32, U32,
    ROW(0x6d), U32, U32,
    ROW(0x6e), U32, U32,
    ROW(0x6f), U32, U32,
    ROW(0x70), U32,
    ROW(0x71), U8, REPEAT(6), U8, U32,
    ROW(0x72), U32, U16, U8,
    ROW(0x73), U16,
    ROW(0x74), U8, U8,
    ROW(0x75), U32, U32, U16, U8,
    ROW(0x77), U16, U32, U32,
    ROW(0x78),
    ROW(0x79),
    ROW(0x7a),
    ROW(0x7b), U8,
    ROW(0x7c), U32, U32,
    ROW(0x7f), U8, U32,
    ROW(0x80), U16, U32,
    ROW(0x81),
    ROW(0x82),
    ROW(0x83), U8,
    ROW(0x7d), U32, U16, U8,
    ROW(0x7e), U32,
    ROW(0x84), U8, U8,
    ROW(0x85), U16,
    ROW(0x86), U16, U16, U16S(4), U8, U8, U8,
    ROW(0x87), U8, U8, U8,
};

// No row has the id 0x149, so 57 ids hold 56 rows. A new row needs its handler in s_handlers and a
// higher ITEM_PROTO_RECV_ROWS.
const uint32_t s_recvStream[] = {
    ROW(0x134), U32, U16, U32,
    ROW(0x135), U32,
    ROW(0x136), U32, U32,
    ROW(0x137), U32, U8, STR(8), STR(8), STR(8), STR(8),
    ROW(0x138), U32, U32,
    ROW(0x139), U32, STR(32),
    ROW(0x13a), U32, U32,
    ROW(0x13b), U8, U32,
    ROW(0x13c), U32, U16, U8,
    ROW(0x13d), U16, U32, U16, U8,
    ROW(0x13e), U16, U8, U8, U16, U8, U32,
    ROW(0x13f), U16, U32,
    ROW(0x140), U16, U32,
    ROW(0x141), U16,
    ROW(0x142), U16, U16,
    ROW(0x143), U16, U8,
    ROW(0x144), U16,
    ROW(0x145), U16, U8, U16, U8, U32,
    ROW(0x146), U16, U8, U32, U32,
    ROW(0x147), U16, U8,
    ROW(0x148), U16, U16, U8,
    ROW(0x14a), U16, U32, U16, U8,
    ROW(0x14b), U16, U8, U8,
    ROW(0x14c), U16, U32,
    ROW(0x14d), U16, U16,
    ROW(0x14e), U16, U32,
    ROW(0x14f), U16, U32,
    ROW(0x150), U16, U32,
    ROW(0x151), U16, U32, U32,
    ROW(0x152), U16, U32, U16, U8,
    ROW(0x153), U32, U8, U8,
    ROW(0x154), U32, U32,
    ROW(0x155), U32,
    ROW(0x156), U32, U32, U32, U32,
    ROW(0x157), U8, U8,
    ROW(0x158), U32, U16,
    ROW(0x159), U32, U8,
    ROW(0x15a), U32, U32,
    ROW(0x15b), U16, REPEAT(7), U8, U16, U8, U16, U16, U16, U16,
    ROW(0x15c), U32, U32,
    ROW(0x15d), SUMMARY,
    ROW(0x15e), SUMMARY,
    ROW(0x15f), U32, U32, U32, STR(ITEM_BASE_NAME_UNITS), REPEAT(ITEM_CODES_MAX), U32,
    ROW(0x160), SUMMARY, U32, U32, STR(ITEM_BASE_NAME_UNITS), REPEAT(ITEM_CODES_MAX), U32,
    ROW(0x161), SUMMARY, U32, U32, STR(ITEM_BASE_NAME_UNITS), REPEAT(ITEM_CODES_MAX), U32,
    ROW(0x162), U16, U32, U32S(3),
    ROW(0x163),
    ROW(0x164),
    ROW(0x165),
    ROW(0x166), U8,
    ROW(0x167), U16, U16,
    ROW(0x168), U8, U32,
    ROW(0x169), U16, U32, U32S(3),
    ROW(0x16a),
    ROW(0x16b),
    ROW(0x16c), U8,
};

// Word i of the decoded message (the id is word 0).
uint32_t W(const void* m, unsigned i) {
    uint32_t word;
    memcpy(&word, static_cast<const uint8_t*>(m) + 4 * i, 4);
    return word;
}
// Takes the word's bits as a float and converts nothing: 0x40000000 is 2.0.
float F(const void* m, unsigned i) {
    float value;
    memcpy(&value, static_cast<const uint8_t*>(m) + 4 * i, 4);
    return value;
}
// The string at word i; the decoder ended it within its field.
const char16_t* S(const void* m, unsigned i) {
    return reinterpret_cast<const char16_t*>(static_cast<const uint8_t*>(m) + 4 * i);
}

// `what` names the kind of drop as well as filling the text; repeats of a kind are counted instead
// of written again.
bool Drop(const char what[], uint32_t id) {
    Ctx().drops.WriteAs(what, "ItemCli: %s %u is not known; message dropped", what, id);
    return false;
}

CItem* Need(uint32_t id) {
    CItem* item = ItemGet(id);
    if (!item)
        Drop("item", id);
    return item;
}

// A summary alone makes a record without detail. Such an item is turned down here too, with a line
// of its own.
CItem* NeedDetailed(uint32_t id) {
    CItem* item = Need(id);
    if (item && !item->IsDetailHigh()) {
        Ctx().drops.Write("ItemCli: item %u has no detail yet; message dropped", id);
        return nullptr;
    }
    return item;
}

// Handlers -----------------------------------------------------------------------

void Assign(const void* m) {
    if (CItem* item = Need(W(m, 1)))
        ItemAssign(item, W(m, 2), F(m, 3));
}
void Value135(const void* m) {
    ItemBroadcast(ITEM_MSG_VALUE_135, {W(m, 1)});
}
void Pair136(const void* m) {
    ItemBroadcast(ITEM_MSG_PAIR_136, {W(m, 1), W(m, 2)});
}
void BookPage(const void* m) {
    const char16_t* texts[ITEM_BOOK_TEXTS];
    // The texts start at words 3, 7, 11 and 15. The pointers lead into the message and are good no
    // longer than it is.
    for (unsigned i = 0; i < ITEM_BOOK_TEXTS; ++i)
        texts[i] = S(m, 3 + i * ITEM_BOOK_TEXT_UNITS / 2);
    ItemBookSetPage(W(m, 1), W(m, 2), texts);
}
void Quantity(const void* m) {
    CItem* item = NeedDetailed(W(m, 1));
    if (!item)
        return;
    // The field has 32 bits, of which the low 16 are kept: 0x10007 becomes 7.
    item->quantity = uint16_t(W(m, 2));
    // The single name stays; the name and description follow the quantity.
    ItemMarkNames(item, true);
    ItemRefreshViews(item);
}
void CustomText(const void* m) {
    CItem* item = Need(W(m, 1));
    if (!item)
        return;
    item->customText = S(m, 2);
    TextCleanLiteral(item->customText.data());
    item->hasCustomText = true;
    ItemRefreshViews(item);
}
void File(const void* m) {
    if (!Need(W(m, 1)))
        return;
    const uint32_t file = W(m, 2);
    ItemAddFiles(W(m, 1), 1, &file);
}
// A first field other than 3 is passed over without a log line.
void Value13B(const void* m) {
    if (W(m, 1) == 3)
        ItemBroadcast(ITEM_MSG_VALUE_13B, {0, W(m, 2)});
}
void Ignored(const void*) {}
void Put(const void* m) {
    BagPutItem(W(m, 1), W(m, 2), W(m, 3), W(m, 4));
}
void MakeBag(const void* m) {
    BagCreate(W(m, 1), W(m, 2), W(m, 3), W(m, 4), W(m, 5), W(m, 6));
}
void GoldAdd(const void* m) {
    InventoryChangeGold(W(m, 1), int64_t(W(m, 2)), false);
}
void StorageGoldAdd(const void* m) {
    InventoryChangeGold(W(m, 1), int64_t(W(m, 2)), true);
}
// Widened before the minus: 5 gives -5, while negating the 32-bit word would give 4294967291.
void GoldSub(const void* m) {
    InventoryChangeGold(W(m, 1), -int64_t(W(m, 2)), false);
}
void StorageGoldSub(const void* m) {
    InventoryChangeGold(W(m, 1), -int64_t(W(m, 2)), true);
}
void DestroyInventory(const void* m) {
    InventoryDestroy(W(m, 1));
}
void Compact(const void* m) {
    BagCompact(W(m, 1), W(m, 2));
}
void MakeInventory(const void* m) {
    InventoryCreate(W(m, 1), W(m, 2));
}
void MakeCarried(const void* m) {
    BagCreateCarried(W(m, 1), W(m, 2), W(m, 3), W(m, 4), W(m, 5));
}
void WeaponSet(const void* m) {
    BagSetWeaponSet(W(m, 1), W(m, 2), W(m, 3), W(m, 4));
}
void SelectSet(const void* m) {
    BagSelectWeaponSet(W(m, 1), W(m, 2));
}
void Resize(const void* m) {
    BagResize(W(m, 1), W(m, 2), W(m, 3));
}
void Move(const void* m) {
    BagMoveItem(W(m, 1), W(m, 2), W(m, 3), W(m, 4));
}
void SwapBags(const void* m) {
    BagSwapCarried(W(m, 1), W(m, 2), W(m, 3));
}
void Remove(const void* m) {
    BagRemoveItem(W(m, 1), W(m, 2));
}
void Detach(const void* m) {
    BagDetach(W(m, 1), W(m, 2));
}
void Bundle(const void* m) {
    BagHoldBundle(W(m, 1), W(m, 2));
}
void Swap(const void* m) {
    BagSwapItems(W(m, 1), W(m, 2), W(m, 3));
}
void TakeBack(const void* m) {
    BagTakeBack(W(m, 1), W(m, 2), W(m, 3), W(m, 4));
}
void Triple153(const void* m) {
    ItemBroadcast(ITEM_MSG_SKILL_TOME, {W(m, 1), W(m, 2), W(m, 3)});
}
void Price(const void* m) {
    if (CItem* item = Need(W(m, 1))) {
        ItemSetPrice(item, W(m, 2));
        ItemRefreshViews(item);
    }
}
void NoPrice(const void* m) {
    if (CItem* item = Need(W(m, 1))) {
        ItemSetPrice(item, 0);
        ItemRefreshViews(item);
    }
}
void MarketEntry(const void* m) {
    MarketAppend(W(m, 1), W(m, 2), W(m, 3), W(m, 4));
}
void MarketList(const void* m) {
    MarketCommit(W(m, 1), W(m, 2));
}
void PickUp(const void* m) {
    if (CItem* item = Need(W(m, 1)))
        ItemPickUp(item, W(m, 2));
}
void Restriction(const void* m) {
    if (CItem* item = Need(W(m, 1)))
        item->restriction = uint8_t(W(m, 2));
}
// Both words have to name the same item and not 0: 4, 4 is broadcast as 4, while 4, 5 is passed
// over in silence.
void Item15A(const void* m) {
    if (W(m, 1) && W(m, 1) == W(m, 2))
        ItemBroadcast(ITEM_MSG_ITEM_15A, {W(m, 1)});
}
void EquipSpec(const void* m) {
    // 0x15b: inventory, count, then 7 words per entry.
    const uint32_t count = std::min<uint32_t>(W(m, 2), ITEM_EQUIP_SPEC_ENTRIES);
    ItemEquipSpecEntry entries[ITEM_EQUIP_SPEC_ENTRIES] = {};
    for (uint32_t i = 0; i < count; ++i) {
        // Entry 0 starts at word 3, entry 1 at word 10, entry 2 at word 17.
        const unsigned at = 3 + 7 * i;
        entries[i].equipSlot = W(m, at);
        entries[i].pvpItem = W(m, at + 1);
        entries[i].unlockCount = W(m, at + 2);
        for (unsigned k = 0; k < ITEM_UPGRADE_SLOTS; ++k)
            entries[i].unlocks[k] = W(m, at + 3 + k);
        entries[i].dyeColor = W(m, at + 6);
    }
    InventorySetEquipSpec(W(m, 1), count, entries);
}
// Equal ids other than 0 announce the item and keep its record. Otherwise the older item is
// deleted first and the newer one announced after it, and an id of 0 skips its half. An unknown
// older id ends the message, so the newer one is not announced either.
void Replace(const void* m) {
    const uint32_t newer = W(m, 1), older = W(m, 2);
    if (newer && newer == older) {
        ItemBroadcast(ITEM_MSG_SAME_ITEM, {newer});
        return;
    }
    if (older) {
        CItem* item = Need(older);
        if (!item)
            return;
        if (item->container) {
            // The size test has to come first, as the slot indexes the vector. If the slot holds
            // something else, the link is just cleared, so that the other item is not taken out of
            // the bag by mistake.
            if (item->container->slots.size() > item->slot && item->container->slots[item->slot] == item)
                BagTakeOut(item);
            else
                item->container = nullptr;
        }
        // An item can itself be the item of a bag. Both ends of that link are cut before the
        // delete, or the bag would point at a deleted record.
        if (item->bag) {
            item->bag->bagItem = nullptr;
            item->bag = nullptr;
        }
        ItemDelete(item);
        ItemBroadcast(ITEM_MSG_DELETED, {older});
    }
    if (newer)
        ItemBroadcast(ITEM_MSG_REPLACED, {newer});
}

// The braces fill ItemSummary in the order of its declaration, so its fields have to stand in the
// order of the SUMMARY row.
ItemSummary SummaryOf(const void* m) {
    return ItemSummary{W(m, 1), W(m, 2), W(m, 3), W(m, 4), W(m, 5), W(m, 6), W(m, 7), W(m, 8), W(m, 9)};
}

// Deletes an existing record of the id before it is made anew.
void Recreate(uint32_t id) {
    // A missing record is no error here, as the message makes it either way. Unlike Replace, this
    // sends no ITEM_MSG_DELETED: the id lives on.
    CItem* item = ItemGet(id);
    if (!item)
        return;
    if (item->container && item->slot < item->container->slots.size() &&
        item->container->slots[item->slot] == item)
        BagTakeOut(item);
    if (item->bag) {
        item->bag->bagItem = nullptr;
        item->bag = nullptr;
    }
    ItemDelete(item);
    MarketRemoveItem(id);
}

void Summary(const void* m, bool replace) {
    const ItemSummary s = SummaryOf(m);
    // The old record goes before ItemSummarize can refuse the message, so the id and the file id
    // are checked here first; a message that fails must not cost the record. The mask leaves out
    // the top bit, which is no part of the file id.
    if (replace && s.id < ITEM_ID_LIMIT && (s.fileWord & 0x7FFFFFFF))
        Recreate(s.id);
    bool known = false;
    if (!ItemSummarize(s, &known))
        return;
    if (known)
        ItemRefreshViews(ItemGet(s.id));
}
void Summary15D(const void* m) {
    Summary(m, false);
}
void Summary15E(const void* m) {
    Summary(m, true);
}

// The detail fields at word `at`: definition, quantity, base name, codes.
bool DetailAt(CItem* item, const void* m, unsigned at) {
    const char16_t* name = S(m, at + 2);
    // From `at` on come definition, quantity, name, count and codes. Row 0x15f starts at word 2
    // and has its name at word 4. Rows 0x160 and 0x161 start at word 10, with the name at word 12
    // and, as it fills 32 words, the count at word 44.
    const unsigned countAt = at + 2 + ITEM_BASE_NAME_UNITS / 2;
    const uint32_t count = std::min<uint32_t>(W(m, countAt), ITEM_CODES_MAX);
    uint32_t codes[ITEM_CODES_MAX];
    for (uint32_t i = 0; i < count; ++i)
        codes[i] = W(m, countAt + 1 + i);
    // The stored list is closed by a terminator, so one among the codes would hide those after it.
    // List and name are both checked before ItemDetail runs, so a refused message leaves the
    // item's earlier detail as it was.
    for (uint32_t i = 0; i < count; ++i) {
        if (codes[i] == ITEM_CODE_TERMINATOR) {
            Ctx().drops.Write("ItemCli: item %u: its code list ends at code %u of %u; dropped", item->id, i,
                              count);
            return false;
        }
    }
    if (!name[0] || !TextValidateCoded(name)) {
        Ctx().drops.Write("ItemCli: item %u: its name is no valid coded string; dropped", item->id);
        return false;
    }
    ItemDetail(item, W(m, at), W(m, at + 1), name, codes, count);
    return true;
}
void Detail15F(const void* m) {
    if (CItem* item = Need(W(m, 1)))
        DetailAt(item, m, 2);
}
void Full(const void* m, bool replace) {
    const ItemSummary s = SummaryOf(m);
    // The refusal comes before anything is changed. Its line carries the name's first two units as
    // one number: 272 for 0x110.
    if (!(s.fileWord & 0x7FFFFFFF)) {
        uint32_t nameWord;
        memcpy(&nameWord, S(m, 12), 4);
        Ctx().drops.Write("FileId=0, item name=%d. type=%d", int(nameWord), int(s.type));
        return;
    }
    if (replace && s.id < ITEM_ID_LIMIT)
        Recreate(s.id);
    bool known = false;
    if (!ItemSummarize(s, &known))
        return;
    CItem* item = ItemGet(s.id);
    // The summary is stored by now, so a refused detail does not undo it and a known item is
    // refreshed either way. The refresh waits for both parts, so that listeners read the finished
    // record.
    DetailAt(item, m, 10);
    if (known)
        ItemRefreshViews(item);
}
void Full160(const void* m) {
    Full(m, false);
}
void Full161(const void* m) {
    Full(m, true);
}
void List162(const void* m) {
    ItemBroadcast(ITEM_MSG_LIST_162, {W(m, 1), W(m, 2), W(m, 4), W(m, 5), W(m, 6)});
}
void Event163(const void*) {
    FrameBroadcast(ITEM_MSG_EVENT_163, nullptr, nullptr);
}
void Event164(const void*) {
    FrameBroadcast(ITEM_MSG_EVENT_164, nullptr, nullptr);
}
void Event165(const void*) {
    FrameBroadcast(ITEM_MSG_EVENT_165, nullptr, nullptr);
}
void Value166(const void* m) {
    ItemBroadcast(ITEM_MSG_VALUE_166, {W(m, 1)});
}
void AgentEvent(const void* m) {
    if (ItemCliGetWorld().agentItemEvent)
        ItemCliGetWorld().agentItemEvent(W(m, 1), W(m, 2));
}
void Pair168(const void* m) {
    ItemBroadcast(ITEM_MSG_PAIR_168, {W(m, 1), W(m, 2)});
}
void List169(const void* m) {
    ItemBroadcast(ITEM_MSG_LIST_169, {W(m, 1), W(m, 2), W(m, 4), W(m, 5), W(m, 6)});
}
void Event16A(const void*) {
    FrameBroadcast(ITEM_MSG_EVENT_16A, nullptr, nullptr);
}
void Event16B(const void*) {
    FrameBroadcast(ITEM_MSG_EVENT_16B, nullptr, nullptr);
}
void Value16C(const void* m) {
    ItemBroadcast(ITEM_MSG_VALUE_16C, {W(m, 1)});
}

using Handler = void (*)(const void* msg);
constexpr unsigned HANDLERS = ITEM_PROTO_RECV_LAST - ITEM_PROTO_RECV_FIRST + 1;
// The place in the list is the id minus ITEM_PROTO_RECV_FIRST: 0x13d is place 9. The null belongs
// to 0x149 and has to stay, or each handler after it would serve the wrong message.
const Handler s_handlers[HANDLERS] = {
    Assign, Value135, Pair136, BookPage, Quantity, CustomText, File, Value13B,          // 0x134..0x13b
    Ignored, Put, MakeBag, GoldAdd, StorageGoldAdd, DestroyInventory, Compact, MakeInventory,  // 0x13c..0x143
    DestroyInventory, MakeCarried, WeaponSet, SelectSet, Resize, nullptr, Move, SwapBags,     // 0x144..0x14b
    Remove, Detach, GoldSub, StorageGoldSub, Bundle, Swap, TakeBack, Triple153,         // 0x14c..0x153
    Price, NoPrice, MarketEntry, MarketList, PickUp, Restriction, Item15A, EquipSpec,   // 0x154..0x15b
    Replace, Summary15D, Summary15E, Detail15F, Full160, Full161, List162, Event163,    // 0x15c..0x163
    Event164, Event165, Value166, AgentEvent, Pair168, List169, Event16A, Event16B,     // 0x164..0x16b
    Value16C,                                                                          // 0x16c
};

int Dispatch(const void* msg, void*) {
    const uint32_t id = W(msg, 0);
    // The lower bound is tested before the subtraction, which is unsigned: 0x133 would give
    // 4294967295 and index far outside the table.
    if (id >= ITEM_PROTO_RECV_FIRST && id <= ITEM_PROTO_RECV_LAST && s_handlers[id - ITEM_PROTO_RECV_FIRST])
        s_handlers[id - ITEM_PROTO_RECV_FIRST](msg);
    // The result is the same for a handled, a dropped and an unhandled message.
    return 1;
}

// The module is filled with this object's own arrays, so the object has to stay where it was
// built. TablesGet keeps one as a static and gives out a reference to it.
struct Tables {
    MsgRecvDef recvs[ITEM_PROTO_RECV_ROWS];
    MsgSendDef sends[ITEM_PROTO_SEND_ROWS];
    GcProtoModule module;

    Tables() {
        GcProtoStreamRow rows[ITEM_PROTO_RECV_ROWS];
        ASSERT(GcProtoSplitStream(s_recvStream, sizeof(s_recvStream) / 4, rows, ITEM_PROTO_RECV_ROWS) ==
               ITEM_PROTO_RECV_ROWS);
        for (unsigned i = 0; i < ITEM_PROTO_RECV_ROWS; ++i)
            recvs[i] = MsgRecvDef{rows[i].def, rows[i].count, Dispatch};
        ASSERT(GcProtoSplitStream(s_sendStream, sizeof(s_sendStream) / 4, rows, ITEM_PROTO_SEND_ROWS) ==
               ITEM_PROTO_SEND_ROWS);
        for (unsigned i = 0; i < ITEM_PROTO_SEND_ROWS; ++i)
            sends[i] = MsgSendDef{rows[i].def, rows[i].count};
        module = GcProtoModule{"item", sends, ITEM_PROTO_SEND_ROWS, recvs, ITEM_PROTO_RECV_ROWS};
    }
};

const Tables& TablesGet() {
    static const Tables s_tables;
    return s_tables;
}

ItemProtoSendTap s_tap = nullptr;

}  // namespace

const GcProtoModule* ItemCliModule() {
    return &TablesGet().module;
}

const MsgRecvDef* ItemProtoRecvRow(uint32_t id) {
    for (const MsgRecvDef& row : TablesGet().recvs)
        if (row.def[0] == id)
            return &row;
    return nullptr;
}

const MsgSendDef* ItemProtoSendRow(uint32_t id) {
    for (const MsgSendDef& row : TablesGet().sends)
        if (row.def[0] == id)
            return &row;
    return nullptr;
}

// True says that the id has a row, not that the message was accepted: one that its handler drops
// gives true as well.
bool ItemProtoDispatch(const void* msg) {
    const MsgRecvDef* row = ItemProtoRecvRow(W(msg, 0));
    if (!row)
        return false;
    row->dispatch(msg, nullptr);
    return true;
}

// The tap comes before the connection, so with a tap set the result is true even without one. Word
// 0 of the message has to be its id, which the log line reads.
bool ItemProtoSend(const void* msg, unsigned bytes) {
    if (s_tap) {
        s_tap(msg, bytes);
        return true;
    }
    MsgConn* conn = GcGameCmdGetMsgConn();
    if (!conn) {
        LogWrite(LOG_DEBUG, "ItemCli: request 0x%x without a game connection", W(msg, 0));
        return false;
    }
    MsgConnSend(conn, bytes, msg);
    return true;
}

// There is one tap for the whole program: a new one replaces the last, and null puts the
// connection back in use.
void ItemProtoSetSendTap(ItemProtoSendTap tap) {
    s_tap = tap;
}
