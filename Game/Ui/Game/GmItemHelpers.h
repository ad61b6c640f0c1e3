// Item helpers that the game view, the doll and the inventory, storage,
// weapon-bar and merchant windows share when the player drags an item onto
// a character or into a bag: equipment masks, the inventory of an agent
// (the controlled character or one of its heroes) and the agent of an
// inventory, and the drop turned into the right request to the game server.
//
// What they read and send goes through a table (GmItemWorld) that defaults
// to the item and character clients, so windows and tests can put a
// recording one in its place. A drop is checked again when it happens: the
// server may have changed the item since the drag began, and then nothing is
// sent and one line is logged. Game thread only.
#pragma once

#include "Game/Char/CharHero.h"
#include "Game/Item/ItemCli.h"

#include <cstdint>

constexpr uint32_t EQUIP_MASK_ALL = 0x1FF;
constexpr uint32_t GM_ITEM_NOT_EQUIPPED = 9;
constexpr uint32_t GM_ITEM_BAG_SLOTS = 21;  // bag numbers below; 21 also marks an item that is no bag

struct GmItemWorld {
    bool (*validate)(uint32_t item);
    uint32_t (*quantity)(uint32_t item);
    uint32_t (*equipSlot)(uint32_t item);
    // Bag number (21: no bag) and how many items the bag holds.
    void (*bagInfo)(uint32_t item, uint32_t* bagNumber, uint32_t* occupied);
    uint32_t (*inventoryOf)(uint32_t item);
    uint32_t (*ownInventory)();
    uint32_t (*bagId)(int32_t bagNumber);
    const ItemData* (*data)(uint32_t item);
    bool (*moveBag)(uint32_t bagItem, int32_t bagNumber, uint32_t slot);
    bool (*move)(uint32_t item, int32_t bagNumber, uint32_t slot);
    bool (*moveQuantity)(uint32_t item, uint32_t quantity, int32_t bagNumber, uint32_t slot);
    uint32_t (*controlledAgent)();
    const CharHeroActive* (*heroEnum)(unsigned* cursor);
    const CharHeroActive* (*heroFind)(uint32_t agent);
    void (*sendEquip)(uint32_t item);
    void (*sendHeroEquip)(uint32_t heroAgent, uint32_t item);
    void (*sendUnequip)(uint32_t equipSlot, uint32_t bagId, uint32_t slot);
    void (*sendHeroUnequip)(uint32_t heroAgent, uint32_t equipSlot, uint32_t bagId, uint32_t slot);
    void (*playSound)(const char16_t file[]);
    // Texts: an item's name and description for a count and a character
    // value (0: none), its short name, and the texts of a competitive item
    // and of a competitive unlock (null: none; an item known without its
    // details has none yet).
    void (*buildName)(uint32_t item, uint32_t flags, uint32_t count, uint32_t charValue, TextCodedString* name,
                      TextCodedString* description);
    TextCodedString (*buildShortName)(uint32_t item, uint32_t flags, uint32_t count);
    void (*buildPvpText)(uint32_t pvpItem, uint32_t flags, TextCodedString* name, TextCodedString* description);
    void (*buildUnlockText)(uint32_t unlock, uint32_t flags, TextCodedString* name, TextCodedString* description);
    // The character value of a character agent (its level), 0 when the agent
    // is no character or unknown.
    uint32_t (*charValue)(uint32_t agent);
};
// The table in use; null restores the item and character clients.
const GmItemWorld& GmItemWorldGet();
void GmItemWorldSet(const GmItemWorld* world);
// The item and character clients' table (to copy and change one entry).
const GmItemWorld& GmItemWorldDefault();

// Any of the slots 2 to 8 / slot 0 or 1. Bits above slot 8 are a
// programming error.
bool GmItemEquipMaskTest(uint32_t equipMask);
bool GmItemEquipMaskTestLower(uint32_t equipMask);

// The agent whose inventory it is (the controlled character or a hero), 0
// for none; and the inventory of such an agent, 0 for any other agent.
uint32_t GmItemGetInventoryAgent(uint32_t inventoryId);
uint32_t GmItemGetAgentInventoryId(uint32_t agentId);

// The drops. Each plays its sound and sends its request; true when a
// request went out. An item or agent that is gone, a bag still holding
// items, or an equipped stack split by a server message since the drag
// began sends nothing (the first and last logged).
bool GmItemEquipOnAgent(uint32_t sourceItemId, uint32_t targetAgentId);
bool GmItemMoveToBag(uint32_t sourceItemId, uint32_t quantity, int32_t targetBag, uint32_t targetSlot);
bool GmItemUnequipToBag(uint32_t sourceAgentId, uint32_t equipSlot, int32_t targetBag, uint32_t targetSlot);
