// The item client: the client's copy of every item the game server has told
// it about (on the ground, in bags and storage, equipped, offered), the bags
// and inventories that hold them, the weapon sets, gold, names and
// descriptions as coded strings, assignment timers, market lists and book
// pages. The server drives it through the item rows of protocol 0 (ItemProto);
// the windows read it through the getters below and send the player's
// requests through the request functions. Its state is one context per
// property context (slot 16). Game thread only.
//
// Everything a message names is checked before use: an unknown item, bag or
// inventory, an id beyond the tables' bounds, a model file id of 0 or a
// structural conflict (an occupied slot, an item not where the message says)
// is logged and the message dropped. The getters' preconditions (a known item,
// a detailed item) are the caller's to keep.
#pragma once

#include <cstdint>
#include <vector>

#include "Engine/Text/Text.h"
#include "Game/Net/Cli/GcProto.h"

// Item codes ----------------------------------------------------------------

constexpr uint32_t ITEM_CODE_TERMINATOR = 0xC0000000u;
constexpr unsigned ITEM_CODES_MAX = 64;  // codes a message may carry

// The fields of one code.
inline uint32_t ItemCodeKind(uint32_t code) { return code >> 30; }
inline uint32_t ItemCodeMod(uint32_t code) { return (code >> 20) & 0x3FF; }
inline bool ItemCodeIsGroupEnd(uint32_t code) { return (code >> 19) & 1; }
inline bool ItemCodeIsHidden(uint32_t code) { return (code >> 18) & 1; }
inline uint32_t ItemCodeArg1(uint32_t code) { return (code >> 8) & 0x3FF; }
inline int32_t ItemCodeArg1Signed(uint32_t code) {
    const uint32_t a = ItemCodeArg1(code);
    return (a & 0x200) ? int32_t(a) - 0x400 : int32_t(a);
}
inline uint32_t ItemCodeArg2(uint32_t code) { return code & 0xFF; }
inline uint32_t ItemCodeValue(uint32_t code) { return code & 0x3FFFF; }
// A code from its parts (tests, the test realm).
constexpr uint32_t ItemCodeMake(uint32_t mod, uint32_t a1, uint32_t a2, uint32_t bits = 0) {
    return (mod & 0x3FF) << 20 | (a1 & 0x3FF) << 8 | (a2 & 0xFF) | bits;
}
constexpr uint32_t ItemCodeMakeValue(uint32_t mod, uint32_t value, uint32_t bits = 0) {
    return (mod & 0x3FF) << 20 | (value & 0x3FFFF) | bits;
}
constexpr uint32_t ITEM_CODE_GROUP_END = 1u << 19;
constexpr uint32_t ITEM_CODE_HIDDEN = 1u << 18;

// The first argument / 18-bit value of the first code with the modifier, or
// the default; the scan stops at the terminator or after count codes.
uint32_t ItemCodeFindArg1(const uint32_t codes[], unsigned count, uint32_t mod, uint32_t def);
uint32_t ItemCodeFindValue(const uint32_t codes[], unsigned count, uint32_t mod, uint32_t def);

// Items ---------------------------------------------------------------------

constexpr unsigned ITEM_TYPES = 46;
constexpr uint32_t ITEM_TYPE_BAG = 3;
constexpr uint32_t ITEM_TYPE_BUNDLE = 6;
constexpr uint32_t ITEM_TYPE_UPGRADE = 8;
constexpr uint32_t ITEM_TYPE_BOOK = 43;
constexpr uint32_t ITEM_RESTRICTION_NONE = 11;
constexpr uint32_t ITEM_DAMAGE_NONE = 14;
constexpr uint32_t ITEM_ELEMENT_NONE = 41;
// Item ids the table accepts: a server cannot make it grow further.
constexpr uint32_t ITEM_ID_LIMIT = 0x100000;
constexpr unsigned ITEM_BASE_NAME_UNITS = 64;
constexpr unsigned ITEM_CUSTOM_TEXT_UNITS = 32;

enum : uint32_t {
    ITEM_FLAG_COMPOSITE = 0x4,
    ITEM_FLAG_LOOT_DEF = 0x40,
    ITEM_FLAG_PLAIN = 0x80,
    ITEM_FLAG_GROUND = 0x2000,
    ITEM_FLAG_TWO_HANDED = 0x200000,
    ITEM_FLAG_PVP = 0x10000000,
    ITEM_FLAG_NEW_DYE = 0x20000000,
    ITEM_FLAG_NOTE = 0x40000000,
};

// The part of an item record the character, composite-model and window code
// read directly.
struct ItemData {
    uint32_t fileId;  // model file id
    uint8_t type;
    uint8_t dyeParam;
    uint16_t dyeColor;
    uint32_t value;  // gold of one unit
    uint32_t flags;
    uint32_t definition;  // item definition, or loot definition with ITEM_FLAG_LOOT_DEF
};
static_assert(sizeof(ItemData) == 20);

// The item rows of protocol 0: 34 sends (0x65..0x87 without 0x76) and 56
// receives (0x134..0x16c without 0x149).
const GcProtoModule* ItemCliModule();

// The slot-16 lifecycle and the reset the mission client runs when the game
// connection ends: every inventory, every bag, every item, the file table
// and the market lists go.
uintptr_t ItemCliContextCreate();
void ItemCliContextDestroy(uintptr_t context);
void ItemCliReset();

// What the item client asks of the modules around it; each hook may be null
// while that module does not exist, and then nothing happens.
struct ItemCliWorld {
    // The agent system's synchronised clock in ms; null: the program clock.
    uint32_t (*syncTime)() = nullptr;
    // The agent timer queue: the item's timer is due at `due` (sync ms), or
    // leaves the queue. Null: an event-system timer stands in.
    void (*timerSchedule)(uint32_t item, uint32_t due) = nullptr;
    void (*timerRemove)(uint32_t item) = nullptr;
    // The agent view of items lying in the world.
    void (*viewCreate)(uint32_t agent, uint32_t item) = nullptr;
    void (*viewRemove)(uint32_t agent) = nullptr;
    void (*viewRefresh)(uint32_t agent) = nullptr;
    void (*viewSetAssigned)(uint32_t agent, uint32_t holder) = nullptr;
    void (*viewPickUp)(uint32_t agent, uint32_t picker) = nullptr;
    void (*agentItemEvent)(uint32_t value, uint32_t agent) = nullptr;
    // Composite models: re-read an item's data; list the component files of
    // a composite model (at most max).
    void (*compositeRefreshItem)(uint32_t item) = nullptr;
    unsigned (*compositeFiles)(uint32_t modelFileId, uint32_t files[], unsigned max) = nullptr;
    // Downloads; null: the download front end.
    void (*requestFiles)(uint32_t count, const uint32_t files[], uint32_t flags) = nullptr;
    void (*callWhenDone)(void (*done)()) = nullptr;
    void (*cancelCallWhenDone)(void (*done)()) = nullptr;
};
void ItemCliSetWorld(const ItemCliWorld& world);
const ItemCliWorld& ItemCliGetWorld();

// Item agents (agent definition 4): the agent showing an item in the world
// was created / removed. False (logged) for an unknown item.
bool ItemCliAgentCreated(uint32_t agent, uint32_t item);
void ItemCliAgentRemoved(uint32_t agent);
uint32_t ItemCliGetAgentItem(uint32_t agent);  // 0 when the agent shows no item

// The mission client enables the file requests of items (its message 0x1aa).
void ItemCliEnableFileRequests();

// The agent timer queue (or the event-system timer standing in for it) says
// the item's timer is due.
void ItemCliTimerFire(uint32_t item);

// Market lists 0..5: entries {item, a, b, time in program seconds} and the
// list's value; false for a list that does not exist.
struct ItemMarketEntry {
    uint32_t item, a, b, time;
};
bool ItemCliGetMarket(uint32_t list, std::vector<ItemMarketEntry>* entries, uint32_t* value);

// Getters over items ----------------------------------------------------------

bool ItemCliValidate(uint32_t item);
const ItemData* ItemCliGetData(uint32_t item);
uint16_t ItemCliGetQuantity(uint32_t item);
uint32_t ItemCliGetValue(uint32_t item);  // the formula, ITEM_FORMULAS for none
uint32_t ItemCliGetFormulaQuantity(uint32_t item);
uint32_t ItemCliGetRestriction(uint32_t item);
uint32_t ItemCliGetSlot(uint32_t item);
uint32_t ItemCliGetWeaponSetMask(uint32_t item);
uint32_t ItemCliGetPrice(uint32_t item);
bool ItemCliIsInInventory(uint32_t item);
bool ItemCliIsDetailHigh(uint32_t item);
bool ItemCliIsAssigned(uint32_t item);
bool ItemCliHasCustomText(uint32_t item);
bool ItemCliIsPlainSingle(uint32_t item);
bool ItemCliIsUsable(uint32_t item);
uint32_t ItemCliGetEquipMask(uint32_t item);
uint32_t ItemCliGetTypeEquipSlot(uint32_t type);
uint32_t ItemCliGetTargetType(uint32_t item);
uint32_t ItemCliGetDamageType(uint32_t item);
uint32_t ItemCliGetDamageElement(uint32_t item);
uint32_t ItemCliGetComponents(uint32_t item, uint32_t* value);
uint32_t ItemCliGetModValue(uint32_t item);
uint32_t ItemCliGetMod598(uint32_t item);
uint32_t ItemCliGetMod614(uint32_t item);
uint32_t ItemCliGetPvpItemIndex(uint32_t item);
uint32_t ItemCliGetBook(uint32_t item);
uint32_t ItemCliGetBookValue(uint32_t item);
// The four texts of a page of the item's book; false and nulls when missing.
bool ItemCliGetBookPage(uint32_t item, uint32_t page, const char16_t* texts[4]);
bool ItemCliGetItemDef(uint32_t item, uint32_t* definition);
bool ItemCliGetLootDef(uint32_t item, uint32_t* definition);
TextCodedString ItemCliGetElementName(uint32_t element);
bool ItemCliCanUpgrade(uint32_t baseItem, uint32_t component);
bool ItemCliGetPvpItemRequirement(uint32_t pvpItem, uint32_t* attrib, uint32_t* level);
// The item's code list, terminator included, and its count (tests, windows).
const uint32_t* ItemCliGetCodes(uint32_t item, unsigned* count);

// Names (coded strings, pooled: valid until the text buffers are recycled) ----

// Build flags.
enum : uint32_t {
    ITEM_NAME_COLOR = 0x1,
    ITEM_NAME_QUANTITY = 0x2,
    ITEM_NAME_CUSTOM_TEXT = 0x4,
    ITEM_NAME_PRICE = 0x8,
    ITEM_NAME_NOTE = 0x10,
    ITEM_NAME_TYPE_LINE = 0x20,
    ITEM_NAME_TYPE_FIRST = 0x40,
    ITEM_NAME_VALUE_LINE = 0x80,
    ITEM_NAME_NO_MARKERS = 0x100,
    ITEM_NAME_JOIN_ALT = 0x200,
    ITEM_NAME_ALWAYS_COUNT = 0x400,
    ITEM_NAME_ALL = 0xFF,
};

void ItemCliBuildName(uint32_t item, uint32_t flags, uint32_t quantity, uint32_t level, TextCodedString* name,
                      TextCodedString* description);
void ItemCliGetName(uint32_t item, uint32_t flags, uint32_t quantity, TextCodedString* name,
                    TextCodedString* description);
TextCodedString ItemCliBuildShortName(uint32_t item, uint32_t flags, uint32_t quantity);
TextCodedString ItemCliGetDescription(uint32_t item, uint32_t flags, uint32_t level);
void ItemCliGetPvpItemName(uint32_t pvpItem, uint32_t flags, TextCodedString* name, TextCodedString* description);
void ItemCliGetPvpUnlockName(uint32_t unlock, uint32_t flags, unsigned codeCount, const uint32_t codes[],
                             TextCodedString* name, TextCodedString* description);
TextCodedString ItemCliFormatGold(uint32_t amount, bool longForm);

// Frame messages of the item client (payloads are u32 records) -----------------

enum : uint32_t {
    ITEM_MSG_BAG_ATTACHED = 0x100000E1,    // inventory, bag number, bag item
    ITEM_MSG_BAG_COMPACTED = 0x100000E2,   // inventory, bag number
    ITEM_MSG_BAGS_SWAPPED = 0x100000E3,    // inventory, number1, number2
    ITEM_MSG_BAG_DETACHED = 0x100000E4,    // inventory, bag number
    ITEM_MSG_BAG_RESIZED = 0x100000E5,     // inventory, bag number, slot count
    ITEM_MSG_SET_SELECTED = 0x100000E7,    // inventory, set
    ITEM_MSG_VALUE_13B = 0x100000E8,       // 0, value
    ITEM_MSG_SET_CHANGED = 0x100000E9,     // inventory, set
    ITEM_MSG_GOLD = 0x100000EA,            // inventory, gold
    ITEM_MSG_STORAGE_GOLD = 0x100000EB,    // inventory, storage gold
    ITEM_MSG_ITEM_PUT = 0x100000EC,        // inventory, item, bag number, slot
    ITEM_MSG_EQUIPPED = 0x100000ED,        // inventory, item, slot, active
    ITEM_MSG_SET_MASK = 0x100000EE,        // inventory, item, mask
    ITEM_MSG_ITEM_TAKEN = 0x100000EF,      // inventory, item, bag number, slot
    ITEM_MSG_UNEQUIPPED = 0x100000F0,      // inventory, item, slot
    ITEM_MSG_VALUE_135 = 0x100000F1,       // value
    ITEM_MSG_PAIR_136 = 0x100000F2,        // a, b
    ITEM_MSG_MARKET = 0x100000F3,          // list index
    ITEM_MSG_ITEM_15A = 0x100000F5,        // item
    ITEM_MSG_REPLACED = 0x100000F6,        // new item
    ITEM_MSG_DELETED = 0x100000F7,         // old item
    ITEM_MSG_EQUIP_SPEC = 0x100000F8,      // inventory
    ITEM_MSG_SAME_ITEM = 0x100000F9,       // item
    ITEM_MSG_LIST_162 = 0x100000FB,        // a, b, list[3]
    ITEM_MSG_EVENT_163 = 0x100000FC,
    ITEM_MSG_EVENT_164 = 0x100000FD,
    ITEM_MSG_EVENT_165 = 0x100000FE,
    ITEM_MSG_VALUE_166 = 0x100000FF,       // value
    ITEM_MSG_SKILL_TOME = 0x10000101,      // u32 {item, profession, elite}: choose a skill from a tome
    ITEM_MSG_CHANGED = 0x10000104,         // item
    ITEM_MSG_FILES_READY = 0x10000105,     // item
    ITEM_MSG_LIST_169 = 0x10000106,        // a, b, list[3]
    ITEM_MSG_PAIR_168 = 0x10000107,        // a, b
    ITEM_MSG_EVENT_16A = 0x10000108,
    ITEM_MSG_EVENT_16B = 0x10000109,
    ITEM_MSG_VALUE_16C = 0x1000010A,       // value
};
