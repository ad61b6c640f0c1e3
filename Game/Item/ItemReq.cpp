// The item client's requests: argument checks against the client's state,
// then the message in its packed form (u32 id, one word per field, a counted
// array as its count and its full room).
#include "Game/Item/ItemReq.h"

#include <cstring>
#include <initializer_list>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Game/Const/ConstItem.h"
#include "Game/Item/ItemCliInt.h"
#include "Game/Item/ItemProto.h"

using namespace ItemClient;

namespace {

// Packs the words in list order, message id first, and passes the length in bytes, so {0x69, item}
// goes out as 8 bytes. The buffer holds 16 words and n is not checked against that; the longest
// list in use has five.
bool Send(std::initializer_list<uint32_t> words) {
    uint32_t msg[16] = {};
    unsigned n = 0;
    for (uint32_t w : words)
        msg[n++] = w;
    return ItemProtoSend(msg, 4 * n);
}

// Gate used in front of Send: callers chain it with &&, so a false result stops the message and
// leaves one log line naming the request. Id 0 is refused before the lookup.
bool Known(uint32_t id, const char what[]) {
    if (id && ItemGet(id))
        return true;
    LogWrite(LOG_ERROR, "ItemCli: %s names item %u, which is not known; not sent", what, id);
    return false;
}

// The bag of a bag number of the current inventory.
CBag* BagOf(int32_t number) {
    // Null covers three cases alike: no current inventory, a number outside 0..ITEM_BAG_SLOTS-1,
    // and a valid number whose place holds no bag. Callers that must tell these apart have to test
    // for them first.
    CInventory* inv = Ctx().current;
    if (!inv || number < 0 || number >= int32_t(ITEM_BAG_SLOTS))
        return nullptr;
    return inv->bags[number];
}

// The target bag of a move: -1 takes the first carried bag with a free slot.
CBag* MoveTarget(int32_t number) {
    if (number == -1) {
        // The search reports failure as ITEM_BAG_NONE, which is turned into null here so that a
        // full set of bags reads to the callers like a missing one.
        const uint32_t free = ItemCliFirstFreeCarriedBag();
        return free == ITEM_BAG_NONE ? nullptr : BagOf(int32_t(free));
    }
    return BagOf(number);
}

}  // namespace

bool ItemCliBookCommand(uint32_t item) {
    return Known(item, "book command") && Send({0x65, item});
}

bool ItemCliBookPageToItem(uint32_t source, uint32_t target, uint32_t page) {
    return Known(source, "book page") && Known(target, "book page") && Send({0x66, source, target, page});
}

// The bag may be left open: -1 or ITEM_BAG_NONE sends bag id 0 and still sends. A number that
// names a place without a bag is refused instead. The message carries the bag's id, not its
// number.
bool ItemCliBookPageToBag(uint32_t source, uint32_t page, int32_t bagNumber, uint32_t slot) {
    ASSERTMSG(page < ITEM_BOOK_PAGES, "page < 18");
    if (!Known(source, "book page") || !Ctx().current)
        return false;
    uint32_t bagId = 0;
    if (bagNumber != -1 && bagNumber != int32_t(ITEM_BAG_NONE)) {
        const CBag* bag = BagOf(bagNumber);
        if (!bag)
            return false;
        bagId = bag->id;
    }
    return Send({0x67, source, page, bagId, slot});
}

bool ItemCliDestroy(uint32_t item) {
    return Known(item, "destroy") && Send({0x69, item});
}

// The message has a fixed length of seven words: id, item, count and room for four dyes, with
// unused places left zero. Two dyes of id 105 on item 100 give {0x6a, 100, 2, 105, 105, 0, 0}.
bool ItemCliDye(uint32_t item, unsigned count, const uint32_t dyes[]) {
    ASSERTMSG(count > 0, "dyeItemCount > 0");
    // Keeps 3 + i at 6 or below, the last index of msg.
    ASSERTMSG(count <= ITEM_DYE_MIX_MAX, "dyeItemCount <= ITEM_DYE_MIX_MAX");
    if (!Known(item, "dye"))
        return false;
    uint32_t msg[7] = {0x6a, item, count};
    for (unsigned i = 0; i < count; ++i) {
        // Each dye is checked before anything is sent, so one unknown dye drops the whole request.
        // The same dye may appear more than once.
        if (!Known(dyes[i], "dye"))
            return false;
        msg[3 + i] = dyes[i];
    }
    return ItemProtoSend(msg, sizeof(msg));
}

// For a bag item that is not yet in use as a bag, the opposite condition to ItemCliMoveBag. The
// value travels plus one: 4 is sent as 5.
bool ItemCliUseBag(uint32_t item, uint32_t value) {
    if (!Known(item, "use bag"))
        return false;
    const CItem* i = ItemGet(item);
    // The Known check above has to come first, since i is dereferenced here without a null test.
    ASSERTMSG(i->data.type == ITEM_TYPE_BAG, "item->GetType() == ITEM_TYPE_BAG");
    ASSERTMSG(!i->bag, "!item->GetBag()");
    return Send({0x6b, item, value + 1});
}

bool ItemCliApplyToItem(uint32_t source, uint32_t target) {
    return Known(source, "apply") && Known(target, "apply") && Send({0x6c, source, target});
}

bool ItemCliUseTome(uint32_t item, uint32_t value) {
    return Known(item, "use") && Send({0x6d, item, value});
}

bool ItemCliUse(uint32_t item) {
    return Known(item, "use") && Send({0x70, item});
}

// Refuses a move that would change nothing, as well as one without a target bag. With -1 the bag
// is chosen first and the comparison is made against that choice.
bool ItemCliMove(uint32_t item, int32_t bagNumber, uint32_t slot) {
    if (!Known(item, "move") || !Ctx().current)
        return false;
    const CBag* bag = MoveTarget(bagNumber);
    const CItem* i = ItemGet(item);
    if (!bag || (i->container == bag && i->slot == slot))
        return false;
    return Send({0x72, item, bag->id, slot});
}

bool ItemCliBagCommand(int32_t bagNumber) {
    // The only number accepted is ITEM_BAG_UNUSABLE, and a bag must also be present there, because
    // its id is what is sent.
    if (bagNumber != int32_t(ITEM_BAG_UNUSABLE))
        return false;
    const CBag* bag = BagOf(bagNumber);
    return bag && Send({0x73, bag->id});
}

bool ItemCliSetBagValue(int32_t bagNumber, int32_t value) {
    // BagOf serves only as an existence test here; unlike the moves, this message carries the bag
    // number itself. Negative values are stopped before the casts to unsigned would turn them into
    // large ones.
    if (bagNumber < 0 || value < 0 || !BagOf(bagNumber))
        return false;
    return Send({0x74, uint32_t(bagNumber), uint32_t(value)});
}

bool ItemCliMoveQuantity(uint32_t item, uint32_t quantity, int32_t bagNumber, uint32_t slot) {
    if (!Known(item, "move") || !Ctx().current)
        return false;
    const CItem* i = ItemGet(item);
    // A quantity equal to the whole stack passes; with a stack of 5, a request for 6 is refused.
    if (quantity > i->quantity)
        return false;
    const CBag* bag = MoveTarget(bagNumber);
    if (!bag || (i->container == bag && i->slot == slot))
        return false;
    return Send({0x75, item, quantity, bag->id, slot});
}

bool ItemCliApplyToInventoryItem(uint32_t targetInventory, uint32_t source, uint32_t target) {
    // The inventory is tested before the items, so an unknown one is the only thing logged.
    if (!targetInventory || !InventoryGet(targetInventory)) {
        LogWrite(LOG_ERROR, "ItemCli: apply names inventory %u, which is not known; not sent", targetInventory);
        return false;
    }
    return Known(source, "apply") && Known(target, "apply") && Send({0x77, targetInventory, source, target});
}

bool ItemCliCommand78() {
    return Send({0x78});
}
bool ItemCliCommand79() {
    return Send({0x79});
}
bool ItemCliCommand7A() {
    return Send({0x7a});
}
bool ItemCliCommand7B(uint32_t value) {
    return Send({0x7b, value});
}
bool ItemCliCommand7C(uint32_t a, uint32_t b) {
    return Send({0x7c, a, b});
}

// For a bag item already in use as a bag. A bag number that finds no bag is sent as bag id 0
// rather than refused, and the value travels plus one, so 6 becomes 7.
bool ItemCliMoveBag(uint32_t bagItem, int32_t bagNumber, uint32_t value) {
    if (!Known(bagItem, "move bag"))
        return false;
    const CItem* i = ItemGet(bagItem);
    ASSERTMSG(i->data.type == ITEM_TYPE_BAG, "item->GetType() == ITEM_TYPE_BAG");
    ASSERTMSG(i->bag, "item->GetBag()");
    const CBag* bag = BagOf(bagNumber);
    return Send({0x7d, bagItem, bag ? bag->id : 0, value + 1});
}

bool ItemCliSalvage(uint32_t item) {
    return Known(item, "salvage") && Send({0x7e, item});
}

bool ItemCliUpgrade(uint32_t value, uint32_t upgradeItem) {
    return Known(upgradeItem, "upgrade") && Send({0x7f, value, upgradeItem});
}

bool ItemCliSelectInventoryItem(uint32_t targetInventory, uint32_t targetItem) {
    if (!targetInventory || !InventoryGet(targetInventory)) {
        LogWrite(LOG_ERROR, "ItemCli: select names inventory %u, which is not known; not sent", targetInventory);
        return false;
    }
    return Known(targetItem, "select") && Send({0x80, targetInventory, targetItem});
}

bool ItemCliCommand81() {
    return Send({0x81});
}
bool ItemCliCommand82() {
    return Send({0x82});
}

bool ItemCliDyeSlot(uint32_t equipSlot, uint32_t color) {
    // The limit itself is out of range here, while ItemCliRequestPvpItem accepts equipSlot equal
    // to ITEM_EQUIP_SLOTS.
    ASSERTMSG(equipSlot < ITEM_EQUIP_SLOTS, "equipSlot < ITEM_EQUIP_SLOTS");
    ASSERTMSG(color < ITEM_COLORS, "color < ITEM_COLORS");
    return Send({0x84, equipSlot, color});
}

bool ItemCliRequestEquipSpec(uint32_t inventory) {
    CInventory* inv = InventoryGet(inventory);
    if (inv) {
        // The record is created on the first request and reused afterwards.
        if (!inv->equipSpec)
            inv->equipSpec = std::make_unique<ItemEquipSpec>();
        // Cleared before the request goes out, so an earlier answer no longer counts as ready
        // while the new one is awaited.
        inv->equipSpec->ready = 0;
    }
    return Send({0x85, inventory});
}

// Sends nine words, 36 bytes, whatever the unlock count. With no unlocks the array is never read,
// so it may be null.
bool ItemCliRequestPvpItem(uint32_t inventory, uint32_t pvpItem, unsigned unlockCount, const uint32_t unlocks[],
                           uint32_t dyeColor, uint32_t equipSlot, uint32_t value) {
    ASSERTMSG(unlockCount <= ITEM_UPGRADE_SLOTS, "unlockCount <= ITEM_UPGRADE_SLOTS");
    ASSERTMSG(pvpItem < ITEM_PVP_ITEM_COUNT, "pvpItemIndex < ITEM_PVP_ITEM_COUNT");
    ASSERTMSG(equipSlot <= ITEM_EQUIP_SLOTS, "equipSlot <= ITEM_EQUIP_SLOTS");
    if (!InventoryGet(inventory)) {
        LogWrite(LOG_ERROR, "ItemCli: PvP item request names inventory %u, which is not known; not sent", inventory);
        return false;
    }
    // {id, inventory, index, count, four u16 unlock ids in two words, dye, slot, value}
    uint32_t msg[10] = {0x86, inventory, pvpItem, unlockCount};
    uint16_t ids[4] = {};
    for (unsigned i = 0; i < unlockCount; ++i) {
        // The range is checked on the full 32-bit id, before the cast below narrows it to 16 bits.
        ASSERTMSG(unlocks[i] < ITEM_PVP_UNLOCK_COUNT, "unlockId < ITEM_PVP_UNLOCK_COUNT");
        ids[i] = uint16_t(unlocks[i]);
    }
    // Fills msg[4] and msg[5], two ids to a word. On a little-endian machine unlocks 7 and 300
    // give 7 + 300 * 65536 = 19660807 in the first word and 0 in the second.
    memcpy(&msg[4], ids, sizeof(ids));
    msg[6] = dyeColor;
    msg[7] = equipSlot;
    msg[8] = value;
    return ItemProtoSend(msg, 4 * 9);
}
