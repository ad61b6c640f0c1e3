// Bags, inventories and weapon sets: the operations the item messages drive
// (create, attach, detach, put, take, move, swap, compact, resize, weapon
// sets, bundle, gold, equipment record), each checked against the
// state before it changes anything, and the broadcasts that tell the windows.
#include <algorithm>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Game/Item/ItemCliInt.h"

namespace ItemClient {

namespace {

// Keeps items, the bags whose slots hold them and the inventories that own the bags linked in both
// directions. A public operation looks up its ids and turns a bad request away through Refuse,
// which logs it and returns false. Put and Take then fill or empty one slot and broadcast it,
// trusting the caller to have checked that slot. A bag can stay in the bag table without an
// inventory, so its inventory pointer may be null. The getters at the end mostly read the current
// inventory, which is the latest one created as the player's own.
bool Refuse(const char what[], uint32_t a, uint32_t b = 0) {
    Ctx().drops.WriteAs(what, "ItemCli: %s (%u, %u); dropped", what, a, b);
    return false;
}

uint32_t InvId(const CInventory* inv) {
    return inv ? inv->id : 0;
}

uint32_t BagItemId(const CBag* bag) {
    return bag->bagItem ? bag->bagItem->id : 0;
}

// Returns null for a missing inventory, a missing equipment bag or a slot beyond the bag's size,
// so callers can pass any slot number.
CItem* EquipItem(const CInventory* inv, uint32_t slot) {
    if (!inv || !inv->bagEquip || slot >= inv->bagEquip->slots.size())
        return nullptr;
    return inv->bagEquip->slots[slot];
}

// Tells whether an equipped item is in use. A held bundle switches off slots 0 and 1, and a
// two-handed item in slot 0 also switches off slot 1; other slots are active whenever they hold an
// item of the inventory.
uint32_t Active(const CInventory* inv, uint32_t slot) {
    const CItem* item = EquipItem(inv, slot);
    if (!item || !item->IsInInventory())
        return 0;
    if (slot == 0)
        return inv->bundle ? 0 : 1;
    if (slot == 1) {
        if (inv->bundle)
            return 0;
        const CItem* main = EquipItem(inv, 0);
        return main && (main->data.flags & ITEM_FLAG_TWO_HANDED) ? 0 : 1;
    }
    return 1;
}

// Sends the slot as it stands, with item id 0 when it is empty. It is also used for a slot whose
// item did not change but whose active state may have.
void BroadcastEquipSlot(const CInventory* inv, uint32_t slot) {
    const CItem* item = EquipItem(inv, slot);
    ItemBroadcast(ITEM_MSG_EQUIPPED, {InvId(inv), item ? item->id : 0, slot, Active(inv, slot)});
}

// Gives out a bag with a table index but otherwise with whatever a pooled bag last held, so the
// caller must set type, number, id, slots, inventory and bag item itself.
CBag* NewBag(CContext& c) {
    if (!c.bagPool.empty()) {
        std::unique_ptr<CBag> bag = std::move(c.bagPool.back());
        c.bagPool.pop_back();
        c.bagStore.push_back(std::move(bag));
    } else {
        c.bagStore.push_back(std::make_unique<CBag>());
    }
    CBag* bag = c.bagStore.back().get();
    // The index freed last is used first, and the table grows only when no freed index is left.
    if (!c.freeBagIndices.empty()) {
        bag->index = c.freeBagIndices.back();
        c.freeBagIndices.pop_back();
        c.bagArray[bag->index] = bag;
    } else {
        bag->index = uint32_t(c.bagArray.size());
        c.bagArray.push_back(bag);
    }
    ++c.bagsLive;
    return bag;
}

// Clears an inventory's entry of an attached bag.
void Unattach(CBag* bag) {
    CInventory* inv = bag->inventory;
    if (!inv)
        return;
    // The entry is cleared only if it still points to this bag, so a bag that has since taken its
    // place is left alone.
    if (inv->bagEquip == bag)
        inv->bagEquip = nullptr;
    else if (bag->number < ITEM_BAG_SLOTS && inv->bags[bag->number] == bag)
        inv->bags[bag->number] = nullptr;
    if (bag->type == ITEM_BAG_TYPE_STORAGE && inv->storagePages)
        --inv->storagePages;
    bag->inventory = nullptr;
}

// Empties a bag: each item loses its container, slot and in-inventory bit.
void EmptyBag(CBag* bag) {
    // Iterates by reference, because the last step of each round empties the slot itself.
    for (CItem*& item : bag->slots) {
        if (!item)
            continue;
        // An item whose container is another bag keeps its place; only the pointer in this slot
        // goes.
        if (item->container == bag) {
            item->container = nullptr;
            item->slot = 0;
            item->internalFlags &= ~ITEM_FLAG_INTERNAL_INVENTORY;
        }
        item = nullptr;
    }
    bag->occupied = 0;
}

// Takes a bag out of the table; a bag still attached leaves its inventory
// first, so no inventory keeps a pointer to a freed bag.
void RemoveBag(CBag* bag) {
    CContext& c = Ctx();
    Unattach(bag);
    EmptyBag(bag);
    // The item may already stand for a newer bag, and that link must survive.
    if (bag->bagItem && bag->bagItem->bag == bag)
        bag->bagItem->bag = nullptr;
    bag->bagItem = nullptr;
    bag->slots.clear();
    c.bagArray[bag->index] = nullptr;
    c.freeBagIndices.push_back(bag->index);
    --c.bagsLive;
    // Moves ownership to the pool and fills the gap with the last entry, so the order of bagStore
    // means nothing. The CBag object keeps its address, since only the owning pointers move.
    for (auto it = c.bagStore.begin(); it != c.bagStore.end(); ++it) {
        if (it->get() == bag) {
            c.bagPool.push_back(std::move(*it));
            *it = std::move(c.bagStore.back());
            c.bagStore.pop_back();
            break;
        }
    }
}

// Weapon sets are kept only for the player's own inventories; for another's, the set functions do
// nothing.
bool Own(const CInventory* inv) {
    return inv && !inv->other;
}

// Writes both positions of a weapon set, with null for an empty one. Bit n of an item's setMask
// stands for set n: leaving set 1 turns a mask of 3 into 1. Positions that stay the same send no
// mask, but the change of the set is broadcast in any case.
void SetWeaponSet(CInventory* inv, uint32_t set, CItem* first, CItem* second) {
    if (!Own(inv) || set >= ITEM_PLAYER_EQUIP_SETS)
        return;
    CItem* items[2] = {first, second};
    for (unsigned pos = 0; pos < 2; ++pos) {
        CItem* old = inv->sets[set][pos];
        if (old == items[pos])
            continue;
        if (old) {
            old->setMask &= uint8_t(~(1u << set));
            ItemBroadcast(ITEM_MSG_SET_MASK, {inv->id, old->id, old->setMask});
        }
        inv->sets[set][pos] = items[pos];
        if (items[pos]) {
            items[pos]->setMask |= uint8_t(1u << set);
            ItemBroadcast(ITEM_MSG_SET_MASK, {inv->id, items[pos]->id, items[pos]->setMask});
        }
    }
    ItemBroadcast(ITEM_MSG_SET_CHANGED, {inv->id, set});
}

// Copies equipment slots 0 and 1 into the current weapon set, so the set mirrors what is worn. A
// bag with fewer than two slots is skipped because both are read.
void FollowEquipment(CInventory* inv) {
    if (!Own(inv) || !inv->bagEquip || inv->bagEquip->slots.size() < 2)
        return;
    SetWeaponSet(inv, inv->currentSet, inv->bagEquip->slots[0], inv->bagEquip->slots[1]);
}

// Takes an item out of the sets named in its mask; a mask of 5 means sets 0 and 2. The type's
// equip slot tells which position to empty, and types that belong in neither slot 0 nor 1 are left
// alone.
void LeaveSets(CInventory* inv, CItem* item) {
    if (!item->setMask || !Own(inv))
        return;
    const uint32_t slot = ItemTypeGet(item->data.type).equipSlot;
    if (slot > 1)
        return;
    for (uint32_t n = 0; n < ITEM_PLAYER_EQUIP_SETS; ++n) {
        if (!(item->setMask & (1u << n)))
            continue;
        // The other position is passed back as it is, so SetWeaponSet sees no change there.
        if (slot == 0)
            SetWeaponSet(inv, n, nullptr, inv->sets[n][1]);
        else
            SetWeaponSet(inv, n, inv->sets[n][0], nullptr);
    }
}

// Operation 8; the slot was checked.
void Put(CInventory* inv, CItem* item, CBag* bag, uint32_t slot) {
    // The slot and the item are complete before the first broadcast, because Active finds the item
    // through the equipment bag and listeners should meet the finished state.
    bag->slots[slot] = item;
    ++bag->occupied;
    item->internalFlags |= ITEM_FLAG_INTERNAL_INVENTORY;
    item->container = bag;
    item->slot = uint8_t(slot);
    if (bag->type == ITEM_BAG_TYPE_EQUIP) {
        ItemBroadcast(ITEM_MSG_EQUIPPED, {InvId(inv), item->id, slot, Active(inv, slot)});
        // The two hand slots affect each other: a two-handed item put into slot 0 makes slot 1
        // inactive. So 1 - slot, the other hand, is announced again before the weapon set follows.
        if (slot < 2) {
            BroadcastEquipSlot(inv, 1 - slot);
            FollowEquipment(inv);
        }
    } else {
        ItemBroadcast(ITEM_MSG_ITEM_PUT, {InvId(inv), item->id, bag->number, slot});
    }
}

// Operation 9; the item lies where it says.
void Take(CItem* item) {
    // Bag, slot and inventory are copied first, since the item's own fields are cleared before the
    // broadcasts that still need them.
    CBag* bag = item->container;
    const uint32_t slot = item->slot;
    CInventory* inv = bag->inventory;
    bag->slots[slot] = nullptr;
    --bag->occupied;
    item->internalFlags &= ~ITEM_FLAG_INTERNAL_INVENTORY;
    item->container = nullptr;
    item->slot = 0;
    if (bag->type == ITEM_BAG_TYPE_EQUIP) {
        ItemBroadcast(ITEM_MSG_UNEQUIPPED, {InvId(inv), item->id, slot});
        // Taking a two-handed item out of slot 0 can make slot 1 active again, so the other hand
        // is announced as well.
        if (slot < 2)
            BroadcastEquipSlot(inv, 1 - slot);
        ItemBroadcast(ITEM_MSG_ITEM_TAKEN, {InvId(inv), item->id, bag->number, slot});
        if (slot < 2)
            FollowEquipment(inv);
    } else {
        ItemBroadcast(ITEM_MSG_ITEM_TAKEN, {InvId(inv), item->id, bag->number, slot});
    }
}

// Checks the link from both ends: the item names a bag and slot, and that slot holds this very
// item. Take relies on this, as it clears the slot without looking.
bool LiesWhereItSays(const CItem* item) {
    const CBag* bag = item->container;
    return bag && item->slot < bag->slots.size() && bag->slots[item->slot] == item;
}

// The item's own slot counts as free, which lets a move to the place where it already lies go
// through. A slot beyond the bag is not free.
bool SlotFree(const CBag* bag, uint32_t slot, const CItem* self) {
    return slot < bag->slots.size() && (!bag->slots[slot] || bag->slots[slot] == self);
}

// Links a bag to its inventory. The caller must have asked AttachBlocked first, as an occupied
// entry would simply be overwritten.
bool Attach(CInventory* inv, CBag* bag) {
    if (bag->type == ITEM_BAG_TYPE_EQUIP) {
        inv->bagEquip = bag;
    } else {
        if (bag->number >= ITEM_BAG_SLOTS)
            return true;  // a number beyond the inventory's bags: made, not attached
        inv->bags[bag->number] = bag;
        if (bag->type == ITEM_BAG_TYPE_STORAGE)
            ++inv->storagePages;
    }
    for (CItem* item : bag->slots)
        if (item)
            item->internalFlags |= ITEM_FLAG_INTERNAL_INVENTORY;
    bag->inventory = inv;
    // Only carried bags are announced, the bag before its items, so a listener knows the bag when
    // its slots arrive.
    if (bag->type == ITEM_BAG_TYPE_CARRIED) {
        ItemBroadcast(ITEM_MSG_BAG_ATTACHED, {inv->id, bag->number, BagItemId(bag)});
        for (uint32_t slot = 0; slot < bag->slots.size(); ++slot)
            if (bag->slots[slot])
                ItemBroadcast(ITEM_MSG_ITEM_PUT, {inv->id, bag->slots[slot]->id, bag->number, slot});
    }
    return true;
}

// Whether attaching a bag of this type and number would meet an occupied entry.
bool AttachBlocked(const CInventory* inv, uint32_t type, uint32_t number, const CBag* replaced) {
    if (type == ITEM_BAG_TYPE_EQUIP)
        return inv->bagEquip && inv->bagEquip != replaced;
    return number < ITEM_BAG_SLOTS && inv->bags[number] && inv->bags[number] != replaced;
}

// Announces the items before the bag itself goes. It needs the bag's slots and number but takes
// the inventory as an argument, because the bag has already been unlinked when this runs.
void DetachBroadcasts(const CInventory* inv, const CBag* bag) {
    if (bag->type != ITEM_BAG_TYPE_CARRIED)
        return;
    for (uint32_t slot = 0; slot < bag->slots.size(); ++slot)
        if (bag->slots[slot])
            ItemBroadcast(ITEM_MSG_ITEM_TAKEN, {inv->id, bag->slots[slot]->id, bag->number, slot});
    ItemBroadcast(ITEM_MSG_BAG_DETACHED, {inv->id, bag->number});
}

}  // namespace

CInventory* InventoryGet(uint32_t id) {
    CContext& c = Ctx();
    // Messages tend to name the same inventory again, so the last hit is tried before the map.
    // InventoryDestroy has to clear this pointer.
    if (c.lastFound && c.lastFound->id == id)
        return c.lastFound;
    auto it = c.inventories.find(id);
    if (it == c.inventories.end())
        return nullptr;
    c.lastFound = it->second.get();
    return c.lastFound;
}

// Walks the whole table and skips the null entries that removed bags leave. An id is held by one
// bag at most, because creating a bag with a known id replaces the old one.
CBag* BagFind(uint32_t bagId) {
    for (CBag* bag : Ctx().bagArray)
        if (bag && bag->id == bagId)
            return bag;
    return nullptr;
}

bool InventoryCreate(uint32_t id, uint32_t other) {
    CContext& c = Ctx();
    if (InventoryGet(id))
        return Refuse("inventory exists already", id);
    if (c.inventories.size() >= ITEM_INVENTORIES_MAX)
        return Refuse("inventory table full", id, ITEM_INVENTORIES_MAX);
    auto inv = std::make_unique<CInventory>();
    inv->id = id;
    inv->other = other ? 1 : 0;
    // The raw pointer stays valid when the unique_ptr moves into the map below, since the object
    // itself does not move. A later own inventory takes over as current.
    if (!other)
        c.current = inv.get();
    c.inventories.emplace(id, std::move(inv));
    return true;
}

bool InventoryDestroy(uint32_t id) {
    CContext& c = Ctx();
    CInventory* inv = InventoryGet(id);
    if (!inv)
        return Refuse("no such inventory", id);
    if (c.current == inv)
        c.current = nullptr;
    // RemoveBag clears the inventory's entry through Unattach, so the entries are null once the
    // loop is done.
    for (CBag*& bag : inv->bags)
        if (bag)
            RemoveBag(bag);
    // The equipment bag stays in the bag table; it no longer belongs to an
    // inventory, and neither do its items.
    if (CBag* equip = inv->bagEquip) {
        for (CItem* item : equip->slots)
            if (item)
                item->internalFlags &= ~ITEM_FLAG_INTERNAL_INVENTORY;
        equip->inventory = nullptr;
        inv->bagEquip = nullptr;
    }
    // The lookup at the top has just stored this inventory here, so without this line the next
    // InventoryGet would read a deleted object.
    if (c.lastFound == inv)
        c.lastFound = nullptr;
    c.inventories.erase(id);
    return true;
}

bool BagCreate(uint32_t invId, uint32_t type, uint32_t number, uint32_t bagId, uint32_t slots, uint32_t bagItemId) {
    CContext& c = Ctx();
    CInventory* inv = InventoryGet(invId);
    if (!inv)
        return Refuse("bag for an unknown inventory", invId, bagId);
    // Three types have a fixed number, whatever the message says: single bags get 5, for example.
    // Carried and storage bags keep the number sent.
    switch (type) {
        case ITEM_BAG_TYPE_CARRIED:
        case ITEM_BAG_TYPE_STORAGE: break;
        case ITEM_BAG_TYPE_EQUIP: number = ITEM_BAG_NONE; break;
        case ITEM_BAG_TYPE_UNUSABLE: number = ITEM_BAG_UNUSABLE; break;
        case ITEM_BAG_TYPE_SINGLE: number = 5; break;
        default: return Refuse("bag of an unknown type", type, bagId);
    }
    if (type == ITEM_BAG_TYPE_CARRIED && number > ITEM_BAG_SLOT_BASIC_LAST)
        return Refuse("carried bag beyond the carried numbers", number, bagId);
    CBag* old = BagFind(bagId);
    if (AttachBlocked(inv, type, number, old))
        return Refuse("bag number taken", number, bagId);
    // Replacing a bag is allowed in a full table, because the old one gives up its place first.
    if (!old && c.bagsLive >= ITEM_BAGS_MAX)
        return Refuse("bag table full", bagId, ITEM_BAGS_MAX);
    if (old)
        RemoveBag(old);
    CBag* bag = NewBag(c);
    bag->type = type;
    bag->number = number;
    bag->id = bagId;
    bag->occupied = 0;
    bag->inventory = nullptr;
    bag->slots.assign(slots, nullptr);
    bag->bagItem = nullptr;
    if (CItem* item = ItemGet(bagItemId)) {
        // An item can stand for one bag only, so the bag it stood for before is removed.
        if (item->bag)
            RemoveBag(item->bag);
        bag->bagItem = item;
        item->internalFlags |= ITEM_FLAG_INTERNAL_INVENTORY;
        item->bag = bag;
    }
    return Attach(inv, bag);
}

bool BagCreateCarried(uint32_t invId, uint32_t number, uint32_t bagId, uint32_t slots, uint32_t bagItemId) {
    CContext& c = Ctx();
    CInventory* inv = InventoryGet(invId);
    CItem* item = ItemGet(bagItemId);
    if (!inv || !item)
        return Refuse("carried bag of an unknown inventory or item", invId, bagItemId);
    // BagTakeOut below follows the item's container and slot without checks, so both must be right
    // here.
    if (!LiesWhereItSays(item))
        return Refuse("carried bag item is not in a bag", bagItemId);
    if (number > ITEM_BAG_SLOT_BASIC_LAST)
        return Refuse("carried bag beyond the carried numbers", number, bagId);
    CBag* old = BagFind(bagId);
    if (AttachBlocked(inv, ITEM_BAG_TYPE_CARRIED, number, old))
        return Refuse("bag number taken", number, bagId);
    if (!old && c.bagsLive >= ITEM_BAGS_MAX)
        return Refuse("bag table full", bagId, ITEM_BAGS_MAX);
    // Must come before the old bag is removed: if the item lay in that bag, RemoveBag would clear
    // the container that BagTakeOut reads.
    BagTakeOut(item);
    if (old)
        RemoveBag(old);
    // If the item stood for the old bag, RemoveBag has already cleared this link, so no bag is
    // removed twice.
    if (item->bag)
        RemoveBag(item->bag);
    CBag* bag = NewBag(c);
    bag->type = ITEM_BAG_TYPE_CARRIED;
    bag->number = number;
    bag->id = bagId;
    bag->occupied = 0;
    bag->inventory = nullptr;
    bag->slots.assign(slots, nullptr);
    bag->bagItem = item;
    // Take has just cleared this bit, but an item in use as a bag still belongs to the inventory
    // although no bag contains it.
    item->internalFlags |= ITEM_FLAG_INTERNAL_INVENTORY;
    item->bag = bag;
    item->container = nullptr;
    return Attach(inv, bag);
}

bool BagDetach(uint32_t invId, uint32_t bagId) {
    CInventory* inv = InventoryGet(invId);
    CBag* bag = BagFind(bagId);
    if (!inv || !bag)
        return Refuse("detach of an unknown inventory or bag", invId, bagId);
    // The bag must name this inventory and the inventory must point back to it, as the equipment
    // bag or under the bag's number.
    if (bag->inventory != inv || (inv->bagEquip != bag && (bag->number >= ITEM_BAG_SLOTS || inv->bags[bag->number] != bag)))
        return Refuse("detach of a bag that is not attached", invId, bagId);
    if (bag->bagItem && bag->bagItem->bag == bag)
        bag->bagItem->bag = nullptr;
    for (CItem* item : bag->slots) {
        if (!item)
            continue;
        item->internalFlags &= ~ITEM_FLAG_INTERNAL_INVENTORY;
        // Items of a detached bag stay in its slots, but they may no longer be chosen for a weapon
        // set.
        LeaveSets(inv, item);
    }
    Unattach(bag);
    // Uses inv, as Unattach has set the bag's own inventory pointer to null.
    DetachBroadcasts(inv, bag);
    return true;
}

// Turns a carried bag back into an ordinary item in a slot of another bag. The CBag stays in the
// table without an inventory, and the item no longer points to it.
bool BagTakeBack(uint32_t invId, uint32_t bagItemId, uint32_t targetBagId, uint32_t slot) {
    CInventory* inv = InventoryGet(invId);
    CItem* item = ItemGet(bagItemId);
    CBag* target = BagFind(targetBagId);
    if (!inv || !item || !target)
        return Refuse("take back of an unknown inventory, item or bag", bagItemId, targetBagId);
    CBag* bag = item->bag;
    if (!bag || bag->number > ITEM_BAG_SLOT_BASIC_LAST || bag->inventory != inv || inv->bags[bag->number] != bag)
        return Refuse("take back of an item that is no attached carried bag", bagItemId);
    // A bag cannot go into itself. The item normally has no container while it serves as a bag; if
    // it has one, that must be the target.
    if (target == bag || !SlotFree(target, slot, item) || (item->container && item->container != target))
        return Refuse("take back into a slot that is not free", targetBagId, slot);
    inv->bags[bag->number] = nullptr;
    bag->inventory = nullptr;
    // The bag is announced as gone before its item appears in the target slot.
    DetachBroadcasts(inv, bag);
    item->bag = nullptr;
    if (item->container)
        Take(item);
    Put(inv, item, target, slot);
    return true;
}

bool BagPutItem(uint32_t invId, uint32_t itemId, uint32_t bagId, uint32_t slot) {
    CInventory* inv = InventoryGet(invId);
    CItem* item = ItemGet(itemId);
    CBag* bag = BagFind(bagId);
    if (!inv || !item || !bag)
        return Refuse("put of an unknown inventory, item or bag", itemId, bagId);
    // A bag without an inventory is accepted; only one that belongs to someone else is refused.
    if (bag->inventory && bag->inventory != inv)
        return Refuse("put into a bag of another inventory", itemId, bagId);
    // An item that already lies somewhere has to go through BagMoveItem, which empties its old
    // slot first.
    if (item->container || item->bag == bag)
        return Refuse("put of an item that lies in a bag already", itemId, bagId);
    if (slot >= bag->slots.size() || bag->slots[slot])
        return Refuse("put into a slot that is not free", bagId, slot);
    Put(inv, item, bag, slot);
    // A composite's component files are fetched as it enters the bag.
    ItemPrefetchComposite(item);
    return true;
}

// Needs an item with a container. The inventory is read before Take clears that link, and for a
// bag without one the current inventory's sets are used, if there is one.
void BagTakeOut(CItem* item) {
    CInventory* inv = item->container->inventory;
    Take(item);
    LeaveSets(inv ? inv : Ctx().current, item);
}

bool BagRemoveItem(uint32_t invId, uint32_t itemId) {
    CItem* item = ItemGet(itemId);
    if (!item)
        return true;  // an unknown item is ignored
    // InventoryGet only confirms that the id is known; the item is then taken from whichever bag
    // it names.
    if (!InventoryGet(invId) || !item->IsInInventory() || !LiesWhereItSays(item))
        return Refuse("remove of an item that is not in the inventory's bags", invId, itemId);
    BagTakeOut(item);
    return true;
}

bool BagMoveItem(uint32_t invId, uint32_t itemId, uint32_t bagId, uint32_t slot) {
    CInventory* inv = InventoryGet(invId);
    CItem* item = ItemGet(itemId);
    CBag* bag = BagFind(bagId);
    if (!inv || !item || !bag)
        return Refuse("move of an unknown inventory, item or bag", itemId, bagId);
    if (bag->inventory && bag->inventory != inv)
        return Refuse("move into a bag of another inventory", itemId, bagId);
    if (item->bag == bag || !SlotFree(bag, slot, item))
        return Refuse("move into a slot that is not free", bagId, slot);
    if (item->container && !LiesWhereItSays(item))
        return Refuse("move of an item that is not where it says", itemId);
    // Empties the old slot first, so a move to the same slot ends with the same occupied count. An
    // item that lies nowhere goes straight to Put.
    if (item->container)
        Take(item);
    Put(inv, item, bag, slot);
    // An item put into storage cannot stay in a weapon set, so it leaves them all.
    if (bag->type == ITEM_BAG_TYPE_STORAGE)
        LeaveSets(inv, item);
    return true;
}

bool BagSwapItems(uint32_t invId, uint32_t id1, uint32_t id2) {
    CInventory* inv = InventoryGet(invId);
    CItem* item1 = ItemGet(id1);
    CItem* item2 = ItemGet(id2);
    if (!inv || !item1 || !item2 || item1 == item2)
        return Refuse("swap of unknown items", id1, id2);
    if (!item1->IsInInventory() || !item2->IsInInventory() || !LiesWhereItSays(item1) || !LiesWhereItSays(item2))
        return Refuse("swap of items that are not in the inventory's bags", id1, id2);
    CBag* bag1 = item1->container;
    CBag* bag2 = item2->container;
    // Each item may itself stand for a bag, and neither may end up inside the bag it stands for.
    if (item1->bag == bag2 || item2->bag == bag1)
        return Refuse("swap of a bag into itself", id1, id2);
    // Take sets the slot of an item to 0, so both places are remembered first.
    const uint32_t slot1 = item1->slot, slot2 = item2->slot;
    if (bag2->type == ITEM_BAG_TYPE_STORAGE)
        LeaveSets(inv, item1);
    if (bag1->type == ITEM_BAG_TYPE_STORAGE)
        LeaveSets(inv, item2);
    // Both slots are emptied before either is filled, so each Put finds a free slot and the counts
    // stay right even within one bag.
    Take(item1);
    Take(item2);
    Put(bag2->inventory ? bag2->inventory : inv, item1, bag2, slot2);
    Put(bag1->inventory ? bag1->inventory : inv, item2, bag1, slot1);
    return true;
}

bool BagSetWeaponSet(uint32_t invId, uint32_t set, uint32_t first, uint32_t second) {
    CInventory* inv = InventoryGet(invId);
    if (!inv || set >= ITEM_PLAYER_EQUIP_SETS)
        return Refuse("weapon set of an unknown inventory or beyond the sets", invId, set);
    // An id of 0 or one beyond the table means none.
    SetWeaponSet(inv, set, ItemGet(first), ItemGet(second));
    return true;
}

bool BagSelectWeaponSet(uint32_t invId, uint32_t set) {
    CInventory* inv = InventoryGet(invId);
    if (!inv || set >= ITEM_PLAYER_EQUIP_SETS)
        return Refuse("weapon set of an unknown inventory or beyond the sets", invId, set);
    if (!Own(inv) || inv->currentSet == set)
        return true;
    // Only the choice changes, not the worn items. FollowEquipment writes into the current set, so
    // equipment messages for the new set must come after this one; earlier ones would overwrite
    // the set being left.
    inv->currentSet = set;
    ItemBroadcast(ITEM_MSG_SET_SELECTED, {inv->id, set});
    return true;
}

bool BagHoldBundle(uint32_t invId, uint32_t itemId) {
    CInventory* inv = InventoryGet(invId);
    CItem* item = ItemGet(itemId);
    // An item id of 0 lets go of the bundle, while an unknown id other than 0 is refused.
    if (!inv || (itemId && !item))
        return Refuse("bundle of an unknown inventory or item", invId, itemId);
    // Has to come before the broadcasts, since Active reads it: slot 0 then goes out as inactive,
    // the bundle as active in slot 0, and slot 1 last.
    inv->bundle = item;
    BroadcastEquipSlot(inv, 0);
    if (item && item->data.type == ITEM_TYPE_BUNDLE)
        ItemBroadcast(ITEM_MSG_EQUIPPED, {inv->id, item->id, 0, 1});
    BroadcastEquipSlot(inv, 1);
    return true;
}

bool BagCompact(uint32_t invId, uint32_t bagId) {
    CInventory* inv = InventoryGet(invId);
    CBag* bag = BagFind(bagId);
    if (!inv || !bag)
        return Refuse("compact of an unknown inventory or bag", invId, bagId);
    // Closes the gaps and keeps the order: empty, A, empty, B becomes A, B, empty, empty. to never
    // passes from, so no item is overwritten, and occupied does not change.
    uint32_t to = 0;
    for (uint32_t from = 0; from < bag->slots.size(); ++from) {
        CItem* item = bag->slots[from];
        if (!item)
            continue;
        // Cleared before the write, so an item that is already in place, with to equal to from, is
        // not lost.
        bag->slots[from] = nullptr;
        bag->slots[to] = item;
        item->slot = uint8_t(to);
        ++to;
    }
    if (bag->type == ITEM_BAG_TYPE_CARRIED)
        ItemBroadcast(ITEM_MSG_BAG_COMPACTED, {inv->id, bag->number});
    return true;
}

bool BagResize(uint32_t invId, uint32_t bagId, uint32_t slots) {
    CInventory* inv = InventoryGet(invId);
    CBag* bag = BagFind(bagId);
    if (!inv || !bag)
        return Refuse("resize of an unknown inventory or bag", invId, bagId);
    // Items in slots that go leave the bag, so none keeps a slot beyond it.
    for (uint32_t slot = slots; slot < bag->slots.size(); ++slot) {
        if (CItem* item = bag->slots[slot]) {
            item->container = nullptr;
            item->slot = 0;
            item->internalFlags &= ~ITEM_FLAG_INTERNAL_INVENTORY;
            --bag->occupied;
        }
    }
    bag->slots.resize(slots, nullptr);
    ItemBroadcast(ITEM_MSG_BAG_RESIZED, {inv->id, bag->number, slots});
    return true;
}

bool BagSwapCarried(uint32_t invId, uint32_t n1, uint32_t n2) {
    CInventory* inv = InventoryGet(invId);
    if (!inv || n1 > ITEM_BAG_SLOT_BASIC_LAST || n2 > ITEM_BAG_SLOT_BASIC_LAST)
        return Refuse("swap of carried bags beyond the carried numbers", n1, n2);
    if (n1 == n2)
        return true;
    // Only the first number must hold a bag. With n2 empty this is a plain move: the bag from n1
    // ends up at n2 and n1 is left empty.
    if (!inv->bags[n1])
        return Refuse("swap of an empty carried bag number", n1, n2);
    std::swap(inv->bags[n1], inv->bags[n2]);
    // The number must follow the bag to its new entry, because Unattach and BagDetach find that
    // entry by it.
    for (uint32_t n : {n1, n2})
        if (inv->bags[n])
            inv->bags[n]->number = n;
    ItemBroadcast(ITEM_MSG_BAGS_SWAPPED, {inv->id, n1, n2});
    return true;
}

bool InventoryChangeGold(uint32_t invId, int64_t amount, bool storage) {
    CInventory* inv = InventoryGet(invId);
    if (!inv)
        return Refuse("gold of an unknown inventory", invId);
    // amount is a signed change and not a new total: 100 with -30 gives 70, and listeners get the
    // 70.
    uint32_t& gold = storage ? inv->storageGold : inv->gold;
    gold = uint32_t(int64_t(gold) + amount);
    ItemBroadcast(storage ? ITEM_MSG_STORAGE_GOLD : ITEM_MSG_GOLD, {inv->id, gold});
    return true;
}

bool InventorySetEquipSpec(uint32_t invId, uint32_t count, const ItemEquipSpecEntry entries[]) {
    CInventory* inv = InventoryGet(invId);
    if (!inv || !inv->equipSpec)
        return true;  // nobody asked for it
    count = std::min(count, ITEM_EQUIP_SPEC_ENTRIES);
    // All entries are checked before the stored record is touched, so a refused message leaves the
    // earlier record whole. The limit also keeps the copy below inside the fixed unlocks array.
    for (uint32_t i = 0; i < count; ++i)
        if (entries[i].unlockCount > ITEM_UPGRADE_SLOTS)
            return Refuse("equipment record with too many unlocks", invId, entries[i].unlockCount);
    ItemEquipSpec& spec = *inv->equipSpec;
    // Starts from an empty record, so entries of a longer earlier one do not remain beyond the new
    // count.
    spec = ItemEquipSpec{};
    spec.count = count;
    for (uint32_t i = 0; i < count; ++i) {
        ItemEquipSpecEntry& e = spec.entries[i];
        e.equipSlot = entries[i].equipSlot;
        e.pvpItem = entries[i].pvpItem;
        e.unlockCount = entries[i].unlockCount;
        std::copy(entries[i].unlocks, entries[i].unlocks + e.unlockCount, e.unlocks);
        e.dyeColor = entries[i].dyeColor;
    }
    // Set last, as the getters hand out the record only when it is ready.
    spec.ready = 1;
    ItemBroadcast(ITEM_MSG_EQUIP_SPEC, {inv->id});
    return true;
}

void InventoriesReset() {
    CContext& c = Ctx();
    // The ids are collected first, because InventoryDestroy erases from the map and would
    // invalidate the loop's iterator.
    std::vector<uint32_t> ids;
    for (auto& [id, inv] : c.inventories)
        ids.push_back(id);
    for (uint32_t id : ids)
        InventoryDestroy(id);
    c.current = nullptr;
}

void BagsReset() {
    CContext& c = Ctx();
    // Also reaches bags without an inventory, such as the equipment bags that InventoryDestroy
    // leaves. RemoveBag only sets table entries to null, so the loop can go on.
    for (CBag* bag : c.bagArray)
        if (bag)
            RemoveBag(bag);
    // Table and freed indices are emptied together; an index left over would point beyond the
    // empty table when NewBag used it.
    c.bagArray.clear();
    c.freeBagIndices.clear();
}

}  // namespace ItemClient

// Getters ---------------------------------------------------------------------

using namespace ItemClient;

namespace {

// For getters that make sense only once the player has an inventory; callers can ask
// ItemCliHasInventory first.
CInventory* Current() {
    CInventory* inv = Ctx().current;
    ASSERTMSG(inv, "inventory");
    return inv;
}

// Unlike Current, this does not assert: a missing inventory, a negative number or one beyond the
// bags gives null, and the getters built on it answer 0.
CBag* CurrentBag(int32_t number) {
    CInventory* inv = Ctx().current;
    if (!inv || number < 0 || number >= int32_t(ITEM_BAG_SLOTS))
        return nullptr;
    return inv->bags[number];
}

}  // namespace

uint32_t ItemCliGetInventoryId() {
    return Current()->id;
}
bool ItemCliHasInventory() {
    return Ctx().current != nullptr;
}
uint32_t ItemCliGetGold() {
    return Current()->gold;
}
uint32_t ItemCliGetStorageGold() {
    return Current()->storageGold;
}
uint32_t ItemCliGetStoragePageCount() {
    return Current()->storagePages;
}
uint32_t ItemCliGetWeaponSet() {
    return Current()->currentSet;
}

// A two-handed first item hides the second, which is reported as 0 although the set still stores
// it.
void ItemCliGetWeaponSetItems(uint32_t set, uint32_t* first, uint32_t* second) {
    CInventory* inv = Current();
    ASSERTMSG(set < ITEM_PLAYER_EQUIP_SETS, "set < ITEM_PLAYER_EQUIP_SETS");
    const CItem* a = inv->sets[set][0];
    const CItem* b = inv->sets[set][1];
    *first = a ? a->id : 0;
    *second = b && !(a && (a->data.flags & ITEM_FLAG_TWO_HANDED)) ? b->id : 0;
}

// Gives 0 for an unknown inventory as well as for an empty slot. active may be null when the
// caller does not need it.
uint32_t ItemCliGetEquipped(uint32_t inventory, uint32_t slot, uint32_t* active) {
    ASSERTMSG(slot < ITEM_EQUIP_SLOTS, "slot < ITEM_EQUIP_SLOTS");
    const CInventory* inv = InventoryGet(inventory);
    const CItem* item = nullptr;
    if (inv && inv->bagEquip && slot < inv->bagEquip->slots.size())
        item = inv->bagEquip->slots[slot];
    if (active)
        *active = item ? Active(inv, slot) : 0;
    return item ? item->id : 0;
}

// ITEM_EQUIP_SLOTS, one past the last valid slot, means that the item is not equipped.
uint32_t ItemCliGetEquipSlot(uint32_t itemId) {
    const CItem* item = ItemGet(itemId);
    ASSERTMSG(item, "item");
    return item->container && item->container->type == ITEM_BAG_TYPE_EQUIP ? item->slot : ITEM_EQUIP_SLOTS;
}

// Gives ITEM_BAG_NONE for an item outside any bag and also for an equipped one, because BagCreate
// gives equipment bags that number.
uint32_t ItemCliGetBag(uint32_t itemId) {
    const CItem* item = ItemGet(itemId);
    ASSERTMSG(item, "item");
    return item->container ? item->container->number : ITEM_BAG_NONE;
}

// Describes the bag that the item itself stands for, not the one it lies in.
void ItemCliGetBagInfo(uint32_t itemId, uint32_t* bagNumber, uint32_t* occupied) {
    const CItem* item = ItemGet(itemId);
    ASSERTMSG(item, "item");
    if (item->data.type == ITEM_TYPE_BAG && item->bag) {
        *bagNumber = item->bag->number;
        *occupied = item->bag->occupied;
    } else {
        *bagNumber = ITEM_BAG_NONE;
        *occupied = 0;
    }
}

uint32_t ItemCliGetInventory(uint32_t itemId) {
    const CItem* item = ItemGet(itemId);
    if (!item)
        return 0;
    // A carried bag's item has no container, so its inventory is found through the bag it stands
    // for.
    const CBag* bag = item->container ? item->container : item->bag;
    return bag && bag->inventory ? bag->inventory->id : 0;
}

uint32_t ItemCliGetBagId(int32_t number) {
    const CBag* bag = CurrentBag(number);
    return bag ? bag->id : 0;
}
uint32_t ItemCliGetBagItemCount(int32_t number) {
    const CBag* bag = CurrentBag(number);
    return bag ? bag->occupied : 0;
}
uint32_t ItemCliGetBagSlotCount(int32_t number) {
    const CBag* bag = CurrentBag(number);
    return bag ? uint32_t(bag->slots.size()) : 0;
}
uint32_t ItemCliGetBagItemId(int32_t number) {
    const CBag* bag = CurrentBag(number);
    return bag ? BagItemId(bag) : 0;
}

// The position in ids is the slot, with 0 for an empty one. Without such a bag, ids keeps what it
// held before.
void ItemCliEnumBag(int32_t number, std::vector<uint32_t>* ids) {
    const CBag* bag = CurrentBag(number);
    if (!bag)
        return;
    ids->resize(bag->slots.size());
    for (size_t i = 0; i < bag->slots.size(); ++i)
        (*ids)[i] = bag->slots[i] ? bag->slots[i]->id : 0;
}

bool ItemCliIsCarriedBag(int32_t number) {
    return number >= 0 && number <= int32_t(ITEM_BAG_SLOT_BASIC_LAST);
}

// Goes through the matching items one per call, starting with previous 0 and then passing the last
// result. With matches 7 and 9 the calls return 7, 9 and then 0.
uint32_t ItemCliFindNextByDef(uint32_t definition, uint32_t previous) {
    CInventory* inv = Current();
    bool started = previous == 0;
    if (!started) {
        const CItem* prev = ItemGet(previous);
        ASSERTMSG(prev && prev->container && prev->container->inventory == inv, "prevItem->GetInventory() == this");
    }
    for (uint32_t n = 0; n <= ITEM_BAG_SLOT_BASIC_LAST; ++n) {
        const CBag* bag = inv->bags[n];
        if (!bag)
            continue;
        for (const CItem* item : bag->slots) {
            if (!item)
                continue;
            // Skips everything up to and including the previous item. If that item lies outside
            // the carried numbers, the search never starts and the result is 0.
            if (!started) {
                started = item->id == previous;
                continue;
            }
            if (item->data.definition == definition)
                return item->id;
        }
    }
    return 0;
}

// Lists the items in carried bags and then the equipped ones. Storage is left out by the type
// check, and items beyond max are dropped without notice, so count never exceeds max.
void ItemCliEnumCarried(uint32_t inventory, unsigned max, uint32_t ids[], unsigned* count) {
    *count = 0;
    const CInventory* inv = InventoryGet(inventory);
    if (!inv)
        return;
    for (uint32_t n = 0; n < ITEM_BAG_SLOTS; ++n) {
        const CBag* bag = inv->bags[n];
        if (!bag || bag->type != ITEM_BAG_TYPE_CARRIED)
            continue;
        for (const CItem* item : bag->slots)
            if (item && *count < max)
                ids[(*count)++] = item->id;
    }
    if (inv->bagEquip)
        for (const CItem* item : inv->bagEquip->slots)
            if (item && *count < max)
                ids[(*count)++] = item->id;
}

// Without a ready record the caller still gets an empty one, never stale contents.
bool ItemCliGetEquipSpec(uint32_t inventory, ItemEquipSpec* spec) {
    const CInventory* inv = InventoryGet(inventory);
    if (inv && inv->equipSpec && inv->equipSpec->ready) {
        *spec = *inv->equipSpec;
        return true;
    }
    *spec = ItemEquipSpec{};
    return false;
}

bool ItemCliIsEquipSpecReady(uint32_t inventory) {
    const CInventory* inv = InventoryGet(inventory);
    return inv && inv->equipSpec && inv->equipSpec->ready;
}

// Finds the first carried bag with room for an item, not an unused bag number. A bag with no slots
// never qualifies, as 0 is not below 0.
uint32_t ItemCliFirstFreeCarriedBag() {
    const CInventory* inv = Ctx().current;
    if (!inv)
        return ITEM_BAG_NONE;
    for (uint32_t n = ITEM_BAG_SLOT_BASIC_FIRST; n <= ITEM_BAG_SLOT_BASIC_LAST; ++n)
        if (inv->bags[n] && inv->bags[n]->occupied < inv->bags[n]->slots.size())
            return n;
    return ITEM_BAG_NONE;
}
