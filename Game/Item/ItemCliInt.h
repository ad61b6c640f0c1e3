// The item client's context and the operations its message handlers and
// getters share. Records are pooled: a freed item, bag or timer keeps its
// buffers for the next one, so a stream of messages allocates nothing once
// the tables have grown.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Base/Rtl/LogDrop.h"
#include "Engine/Text/Text.h"
#include "Game/Item/ItemBag.h"
#include "Game/Item/ItemCli.h"
#include "Game/Item/ItemName.h"

namespace ItemClient {

struct CBag;
struct CInventory;

enum : uint8_t {
    ITEM_FLAG_INTERNAL_ASSIGNED = 0x1,
    ITEM_FLAG_INTERNAL_DETAIL = 0x2,
    ITEM_FLAG_INTERNAL_INVENTORY = 0x4,
};

// Whether an item's name, single name and description wait to be built.
enum : uint8_t {
    ITEM_NAMES_FRESH = 0,
    ITEM_NAMES_STALE = 1,
    ITEM_NAMES_STALE_KEEP_SINGLE = 2,  // the single name stays as it was built
};

struct CItem {
    uint32_t id = 0;
    uint32_t agent = 0;
    CBag* bag = nullptr;        // the bag this bag item opens
    CBag* container = nullptr;  // the bag holding the item
    TArray<uint32_t> codes;     // terminator included; empty before the detail
    std::u16string customText;
    bool hasCustomText = false;
    ItemData data{};
    TextBuffer description;  // empty: none
    TextBuffer baseName;
    TextBuffer name;
    TextBuffer singleName;
    uint8_t namesStale = 0;  // ITEM_NAMES_*: the three texts are built when first read
    uint8_t internalFlags = 0;
    uint32_t price = 0;
    uint16_t formula = 0;
    uint8_t formulaQuantity = 0;
    uint16_t quantity = 0;
    uint8_t setMask = 0;
    uint8_t restriction = ITEM_RESTRICTION_NONE;
    uint8_t slot = 0;

    bool IsDetailHigh() const { return internalFlags & ITEM_FLAG_INTERNAL_DETAIL; }
    bool IsAssigned() const { return internalFlags & ITEM_FLAG_INTERNAL_ASSIGNED; }
    bool IsInInventory() const { return internalFlags & ITEM_FLAG_INTERNAL_INVENTORY; }
    unsigned CodeCount() const { return codes.Count(); }
};

struct CBag {
    uint32_t type = 0;
    uint32_t number = 0;
    uint32_t id = 0;
    CItem* bagItem = nullptr;
    uint32_t occupied = 0;
    CInventory* inventory = nullptr;
    std::vector<CItem*> slots;
    uint32_t index = 0;  // in the bag table
};

struct CInventory {
    uint32_t id = 0;
    CBag* bags[ITEM_BAG_SLOTS] = {};
    CBag* bagEquip = nullptr;
    CItem* bundle = nullptr;
    uint32_t storagePages = 0;
    CItem* sets[ITEM_PLAYER_EQUIP_SETS][2] = {};
    uint32_t currentSet = 0;
    std::unique_ptr<ItemEquipSpec> equipSpec;
    uint32_t other = 0;
    uint32_t gold = 0;
    uint32_t storageGold = 0;
};

// A timer of the agent timer queue with its entries ordered by due time.
struct CTimerEntry {
    uint32_t due;
    uint32_t key;
    uint32_t data;
};
struct CAssignTimer {
    uint32_t item = 0;
    uint32_t holder = 0;
    std::vector<CTimerEntry> list;
    bool scheduled = false;
    uint32_t scheduledDue = 0;
};

struct CMarketEntry {
    uint32_t item, a, b, time;
};
constexpr unsigned ITEM_MARKET_LISTS = 6;
constexpr unsigned ITEM_MARKET_ENTRIES_MAX = 1024;
struct CMarketList {
    std::vector<CMarketEntry> entries;
    uint32_t value = 0;
};

struct CFileTable {
    std::unordered_map<uint32_t, bool> files;  // file id -> loaded
    std::vector<uint32_t> waiting;             // item ids waiting for the broadcast
    std::vector<uint32_t> scratch;
    bool registered = false;
    bool enabled = false;
};
constexpr unsigned ITEM_FILES_MAX = 4096;

constexpr unsigned ITEM_BOOK_TEXTS = 4;
constexpr unsigned ITEM_BOOK_TEXT_UNITS = 8;
struct CBookPage {
    bool set = false;
    std::u16string texts[ITEM_BOOK_TEXTS];
};

struct CContext {
    CContext();
    ~CContext();

    // Lines about the server's item messages that were dropped: the first
    // of each kind, then counts, until the client is reset.
    LogDropSet drops;

    std::unordered_map<uint32_t, std::unique_ptr<CAssignTimer>> timers;
    std::vector<std::unique_ptr<CAssignTimer>> timerPool;
    std::vector<CBag*> bagArray;
    std::vector<uint32_t> freeBagIndices;
    std::vector<std::unique_ptr<CBag>> bagPool;
    std::vector<std::unique_ptr<CBag>> bagStore;  // owns every bag made
    unsigned bagsLive = 0;
    std::vector<std::vector<CBookPage>> books;  // by book index, then page
    CFileTable files;
    std::vector<CItem*> itemArray;  // by item id
    std::vector<std::unique_ptr<CItem>> itemStore;
    std::vector<CItem*> itemPool;
    std::unordered_map<uint32_t, std::unique_ptr<CInventory>> inventories;
    // The inventory found last: nearly every message names the player's
    // own, and the hashed lookup was a fifth of a move's cost.
    CInventory* lastFound = nullptr;
    CInventory* current = nullptr;
    std::vector<CMarketEntry> marketPending;
    std::unique_ptr<CMarketList> market[ITEM_MARKET_LISTS];
    std::unordered_map<uint32_t, uint32_t> agents;  // agent -> item
    CItemName names;
};

CContext& Ctx();

// Items.
CItem* ItemGet(uint32_t id);  // null when unknown (any id)
struct ItemSummary {
    uint32_t id, fileWord, type, dyeParam, dyeColor, formulaWord, formulaQuantity, flags, value;
};
// False (logged) when the id is beyond the table or the model file id is 0.
bool ItemSummarize(const ItemSummary& s, bool* wasKnown);
void ItemDetail(CItem* item, uint32_t definition, uint32_t quantity, const char16_t baseName[],
                const uint32_t codes[], unsigned count);
void ItemDelete(CItem* item);
void ItemRebuildNames(CItem* item, bool keepSingle = false);
// Item messages change what the names say far more often than anyone reads
// them: a change only marks them, and the getters build them on first need.
void ItemMarkNames(CItem* item, bool keepSingle = false);
void ItemEnsureNames(CItem* item);
void ItemSetPrice(CItem* item, uint32_t price);
void ItemRefreshViews(CItem* item);
void ItemAddFiles(uint32_t item, unsigned count, const uint32_t files[]);
void ItemPrefetchComposite(CItem* item);
void ItemFileTableReset();
void ItemBookSetPage(uint32_t book, uint32_t page, const char16_t* const texts[ITEM_BOOK_TEXTS]);

// Bags and inventories (the operations of the messages); each returns false
// after logging when the message breaks a rule.
CInventory* InventoryGet(uint32_t id);
CBag* BagFind(uint32_t bagId);
bool InventoryCreate(uint32_t id, uint32_t other);
bool InventoryDestroy(uint32_t id);
bool BagCreate(uint32_t inventory, uint32_t type, uint32_t number, uint32_t bagId, uint32_t slots, uint32_t bagItem);
bool BagCreateCarried(uint32_t inventory, uint32_t number, uint32_t bagId, uint32_t slots, uint32_t bagItem);
bool BagDetach(uint32_t inventory, uint32_t bagId);
bool BagTakeBack(uint32_t inventory, uint32_t bagItem, uint32_t targetBagId, uint32_t slot);
bool BagPutItem(uint32_t inventory, uint32_t item, uint32_t bagId, uint32_t slot);
bool BagRemoveItem(uint32_t inventory, uint32_t item);
bool BagMoveItem(uint32_t inventory, uint32_t item, uint32_t bagId, uint32_t slot);
bool BagSwapItems(uint32_t inventory, uint32_t item1, uint32_t item2);
bool BagSetWeaponSet(uint32_t inventory, uint32_t set, uint32_t first, uint32_t second);
bool BagSelectWeaponSet(uint32_t inventory, uint32_t set);
bool BagHoldBundle(uint32_t inventory, uint32_t item);
bool BagCompact(uint32_t inventory, uint32_t bagId);
bool BagResize(uint32_t inventory, uint32_t bagId, uint32_t slots);
bool BagSwapCarried(uint32_t inventory, uint32_t number1, uint32_t number2);
bool InventoryChangeGold(uint32_t inventory, int64_t amount, bool storage);
bool InventorySetEquipSpec(uint32_t inventory, uint32_t count, const ItemEquipSpecEntry entries[]);
// Takes an item out of its bag as message 0x14c does (the weapon-set step
// included); the item must lie in a bag.
void BagTakeOut(CItem* item);
void BagsReset();
void InventoriesReset();

// Timers, assignment and market.
bool ItemAssign(CItem* item, uint32_t holder, float seconds);
void ItemUnassign(CItem* item);
void ItemPickUp(CItem* item, uint32_t picker);
uint32_t ItemAssignHolder(uint32_t item);
void TimersReset();
void MarketAppend(uint32_t item, uint32_t a, uint32_t b, uint32_t age);
void MarketCommit(uint32_t list, uint32_t value);
void MarketRemoveItem(uint32_t item);
void MarketClear();

// Broadcasts a record of u32 words.
void ItemBroadcast(uint32_t msg, std::initializer_list<uint32_t> words);

// The constant item-type table: equipment slot (9 none), name text id,
// class word.
struct ItemTypeRow {
    uint32_t equipSlot;
    uint32_t nameTextId;
    uint32_t classWord;
};
const ItemTypeRow& ItemTypeGet(uint32_t type);  // a default row for a type beyond the table

}  // namespace ItemClient
