// Bags, inventories and weapon sets of the item client: what the windows ask
// about the current character's inventory (the one created with other = 0),
// and the equipment record of an inventory. Bag numbers 0..20; 21
// stands for no bag (and for the equipment bag); -1 means none where a
// getter takes a bag number.
#pragma once

#include <cstdint>
#include <vector>

constexpr unsigned ITEM_BAG_SLOTS = 21;
constexpr uint32_t ITEM_BAG_NONE = 21;
constexpr uint32_t ITEM_BAG_SLOT_BASIC_FIRST = 0;
constexpr uint32_t ITEM_BAG_SLOT_BASIC_LAST = 4;
constexpr uint32_t ITEM_BAG_UNUSABLE = 6;
constexpr unsigned ITEM_EQUIP_SLOTS = 9;
constexpr unsigned ITEM_PLAYER_EQUIP_SETS = 4;
constexpr uint32_t ITEM_EQUIP_SET_MASK = 0xF;
constexpr unsigned ITEM_EQUIP_SPEC_ENTRIES = 7;
constexpr unsigned ITEM_UPGRADE_SLOTS = 3;
// Bags and inventories the tables accept at once.
constexpr unsigned ITEM_BAGS_MAX = 1024;
constexpr unsigned ITEM_INVENTORIES_MAX = 256;

enum : uint32_t {
    ITEM_BAG_TYPE_CARRIED = 1,
    ITEM_BAG_TYPE_EQUIP = 2,
    ITEM_BAG_TYPE_UNUSABLE = 3,
    ITEM_BAG_TYPE_STORAGE = 4,
    ITEM_BAG_TYPE_SINGLE = 5,
};

struct ItemEquipSpecEntry {
    uint32_t equipSlot;
    uint32_t pvpItem;
    uint32_t unlockCount;  // 0..3
    uint32_t unlocks[ITEM_UPGRADE_SLOTS];
    uint32_t dyeColor;
};
struct ItemEquipSpec {
    uint32_t count;
    ItemEquipSpecEntry entries[ITEM_EQUIP_SPEC_ENTRIES];
    uint32_t ready;
};

uint32_t ItemCliGetInventoryId();
bool ItemCliHasInventory();
uint32_t ItemCliGetGold();
uint32_t ItemCliGetStorageGold();
uint32_t ItemCliGetStoragePageCount();
uint32_t ItemCliGetWeaponSet();
void ItemCliGetWeaponSetItems(uint32_t set, uint32_t* first, uint32_t* second);
uint32_t ItemCliGetEquipped(uint32_t inventory, uint32_t slot, uint32_t* active);
uint32_t ItemCliGetEquipSlot(uint32_t item);
uint32_t ItemCliGetBag(uint32_t item);
void ItemCliGetBagInfo(uint32_t item, uint32_t* bagNumber, uint32_t* occupied);
uint32_t ItemCliGetInventory(uint32_t item);
uint32_t ItemCliGetBagId(int32_t bagNumber);
uint32_t ItemCliGetBagItemCount(int32_t bagNumber);
uint32_t ItemCliGetBagSlotCount(int32_t bagNumber);
uint32_t ItemCliGetBagItemId(int32_t bagNumber);
void ItemCliEnumBag(int32_t bagNumber, std::vector<uint32_t>* ids);
bool ItemCliIsCarriedBag(int32_t bagNumber);
uint32_t ItemCliFindNextByDef(uint32_t definition, uint32_t previous);
void ItemCliEnumCarried(uint32_t inventory, unsigned max, uint32_t ids[], unsigned* count);
bool ItemCliGetEquipSpec(uint32_t inventory, ItemEquipSpec* spec);
bool ItemCliIsEquipSpecReady(uint32_t inventory);
// The first carried bag (0..4) with a free slot; ITEM_BAG_NONE when none.
uint32_t ItemCliFirstFreeCarriedBag();
