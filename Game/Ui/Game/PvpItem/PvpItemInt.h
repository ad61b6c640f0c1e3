// The competitive item windows' rules and world: the creation window's tabs
// (which item types each accepts, the equipment slot each makes for), the
// profession and unlock tests, the records of the competitive item and
// unlock tables as the lists read them, which upgrades fit a base item,
// the lists' filters and orders, and what the create button sends or asks.
// The windows read the game through PvpItemWorld (hooks with defaults over
// the client modules, replaced by tests). Game thread only.
//
// How the constant records map: a base item (ConstItemPvpItem) is {fileId:
// valid when not 0, nameTextId, itemType, value[0] unused, value[1]
// profession (11 any), value[2] chapter, value[3] mask}; an unlock
// (ConstItemPvpUnlock) is {fileId: valid, nameTextId, itemType, value1
// chapter, flags: the mask, value2: flags (bit 0 never listed), profession
// (11 any), number: the sort key}.
#pragma once

#include "Game/Const/ConstItem.h"
#include "Game/Item/ItemBag.h"

#include <cstdint>
#include <vector>

constexpr uint32_t PVP_ITEM_KINDS = 8;          // the window's tabs
constexpr uint32_t PVP_ITEM_SLOT_NONE = 9;      // ITEM_EQUIP_SLOTS: no slot
constexpr uint32_t PVP_ITEM_TYPE_NONE = 46;     // no item type
constexpr uint32_t PVP_ITEM_PROFESSION_NONE = 11;
constexpr uint32_t PVP_ITEM_EQUIP_NONE = 255;   // the request's "do not equip"
constexpr uint32_t PVP_ITEM_UPGRADES_MAX = 3;
// Item flags: both bits mark an item made here; 0x10000000 alone an item
// that may be replaced without asking; 0x10 one that may not be replaced.
constexpr uint32_t PVP_ITEM_FLAGS_MADE = 0x10000010;
constexpr uint32_t PVP_ITEM_FLAG_REPLACEABLE = 0x10000000;
constexpr uint32_t PVP_ITEM_FLAG_KEEP = 0x10;
// The upgrade lists' masks, in the tab's order 5, 6, 3.
constexpr uint32_t PVP_ITEM_UPGRADE_MASKS[3] = {0x10000, 0x100000, 0x4000000};
constexpr uint32_t PVP_ITEM_BASE_MASK = 0xFFFFFFFF;

struct PvpItemWorld {
    uint32_t (*controlledAgent)();
    bool (*isHero)(uint32_t agent);  // one of the player's heroes
    uint32_t (*primaryProfession)(uint32_t agent);
    bool (*playerFlag11)();
    uint32_t (*allowedChapters)();  // bit per chapter
    uint32_t (*inventoryOf)(uint32_t agent);  // 0: none
    uint32_t (*equipped)(uint32_t inventory, uint32_t slot);  // 0: empty
    uint32_t (*itemFlags)(uint32_t item);
    uint32_t (*itemType)(uint32_t item);  // PVP_ITEM_TYPE_NONE without an item
    uint32_t (*typeEquipSlot)(uint32_t type);  // PVP_ITEM_SLOT_NONE for none
    bool (*equipSpec)(uint32_t inventory, ItemEquipSpec* spec);  // false until it arrived
    const std::vector<uint32_t>& (*unlockBits)();
    bool (*unlocksLoaded)();
    // The base item's attribute requirement (false: none) and the agent's level in an attribute.
    bool (*requirement)(uint32_t base, uint32_t* attribute, uint32_t* level);
    int32_t (*attributeLevel)(uint32_t agent, uint32_t attribute);
    const ConstItemPvpItem* (*baseRecord)(uint32_t index);    // null past the table
    const ConstItemPvpUnlock* (*unlockRecord)(uint32_t index);
    // Names and descriptions (coded texts, pooled) of a base item, an
    // upgrade and a real item.
    void (*baseTexts)(uint32_t base, const char16_t** name, const char16_t** description);
    void (*unlockTexts)(uint32_t unlock, const char16_t** name, const char16_t** description);
    void (*itemTexts)(uint32_t item, const char16_t** name, const char16_t** description);
    bool (*requestEquipSpec)(uint32_t inventory);
    bool (*requestPvpItem)(uint32_t inventory, uint32_t base, unsigned upgradeCount, const uint32_t upgrades[],
                           uint32_t color, uint32_t slot, uint32_t equip);
};
const PvpItemWorld& PvpItemWorldGet();
void PvpItemWorldSet(const PvpItemWorld* world);  // null: the defaults
const PvpItemWorld& PvpItemWorldDefault();

// The records as the lists read them; false (with a log line) past the tables.
struct PvpItemBase {
    bool valid;
    uint32_t type, profession, chapter, mask;
};
struct PvpItemUnlock {
    bool valid;
    uint32_t type, chapter, mask, flags, profession, sortKey;
};
constexpr uint32_t PVP_ITEM_UNLOCK_NEVER_LISTED = 0x1;
bool PvpItemGetBase(uint32_t index, PvpItemBase* out);
bool PvpItemGetUnlock(uint32_t index, PvpItemUnlock* out);

bool PvpItemKindAccepts(uint32_t kind, uint32_t type);
// The equipment slot a tab makes for; PVP_ITEM_SLOT_NONE past the tabs.
uint32_t PvpItemKindSlot(uint32_t kind);
uint32_t PvpItemKindCaption(uint32_t kind);
// The type a tab's upgrades are chosen for when its slot holds no base item.
uint32_t PvpItemSlotDefaultType(uint32_t slot);
// The tab an agent's equipment opens on: by the weapon in slot 0, else 1.
uint32_t PvpItemKindOfEquipment(uint32_t agent);

// The primary profession of the controlled character or of a hero (one
// past the professions from the server counts as none), none for others.
uint32_t PvpItemProfession(uint32_t agent);
// True when the account has not unlocked the upgrade; an index past the
// table is logged and counts as locked.
bool PvpItemIsLocked(uint32_t unlockIndex);
// The first entry of the equipment record for the tab's slot whose base item is 0 or
// fits the tab; records naming a base item or unlock past the tables are
// logged and skipped. False when none.
bool PvpItemSpecFind(const ItemEquipSpec& spec, uint32_t kind, ItemEquipSpecEntry* out);

// Whether an upgrade of a type fits a base item of a type.
bool PvpItemUpgradeAccepts(uint32_t baseType, uint32_t upgradeType);

// A list's filter and what it lists (record indices from 1, in table order).
struct PvpItemFilter {
    uint32_t agent;
    uint32_t kind;
    uint32_t type;
    uint32_t profession;
    uint32_t slot;
    uint32_t mask;
    bool upgrades;
};
std::vector<uint32_t> PvpItemListFill(const PvpItemFilter& filter);
// Whether entry 0 of a base list (the item in the slot) is shown.
bool PvpItemBaseEntryZeroShown(const PvpItemFilter& filter, uint32_t equippedItem);

// The lists' orders: true places a after b.
struct PvpItemSortKey {
    uint32_t index;
    bool meets;     // base items: a requirement the agent meets
    bool locked;    // upgrades: not unlocked (entry 0 never is)
    uint32_t sortKey;
};
bool PvpItemBaseOrder(const PvpItemSortKey& a, const PvpItemSortKey& b);
bool PvpItemUnlockOrder(const PvpItemSortKey& a, const PvpItemSortKey& b);
void PvpItemSort(std::vector<PvpItemSortKey>* keys, bool upgrades);
// Whether a base item has a requirement the agent meets.
bool PvpItemMeetsRequirement(uint32_t agent, uint32_t base);

// What the create button does.
struct PvpItemSelection {
    uint32_t base;
    uint32_t upgrades[3];
    uint32_t color;
};
enum class PvpItemCreateStep { Send, AskReplace, RefuseKept };
struct PvpItemCreatePlan {
    PvpItemCreateStep step;
    uint32_t slot;
    uint32_t equip;
    unsigned upgradeCount;
    uint32_t upgrades[PVP_ITEM_UPGRADES_MAX];
};
// checkShown/checked: the equip check box; equippedItem/flags: what the
// tab's slot now holds; confirmed: the player has answered the question.
PvpItemCreatePlan PvpItemPlanCreate(const PvpItemSelection& sel, uint32_t kind, bool checkShown, bool checked,
                                    uint32_t equippedItem, uint32_t equippedFlags, bool confirmed);
