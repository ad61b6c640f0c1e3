// What the inventory windows read of the item client besides the item
// helpers' table (GmItemHelpers.h, which gives items, quantities, equipment
// slots and bag numbers): the bags of the current character by bag slot,
// the item rules a slot asks during a drag, the remembered bag, and the
// requests the bags bar sends itself. It is a table so that tests and the
// fuzz target can put a fake item client in its place. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

constexpr uint32_t INV_BAG_NONE = 21;  // the bag slot that names no bag
constexpr uint32_t INV_CARRIED_BAGS = 5;
constexpr uint32_t INV_BAG_AUXILIARY = 6;  // items waiting to be claimed
constexpr uint32_t INV_PREF_COLLAPSE_BAGS = 87;  // flag preference
constexpr uint32_t INV_BAG_MATERIALS = 5;        // the material storage, by material kind
constexpr uint32_t INV_MATERIAL_NONE = 41;

struct InvWorld {
    // The bag item of a bag slot (0: none), the bag's own id (0: none) and
    // its item ids by slot index (0 for an empty slot).
    uint32_t (*bagItem)(int32_t bag);
    uint32_t (*bagId)(int32_t bag);
    void (*enumBag)(int32_t bag, std::vector<uint32_t>* ids);
    // Rules that need the item's details; an item known without them yet
    // is not usable, has no equip mask, no target type (46), tool kind 10
    // and takes no upgrade.
    bool (*isUsable)(uint32_t item);
    uint32_t (*equipMask)(uint32_t item);
    uint32_t (*targetType)(uint32_t item);
    uint32_t (*toolKind)(uint32_t item);
    bool (*canUpgrade)(uint32_t item, uint32_t component);
    // The equipment sets the item belongs to (0: none).
    uint32_t (*markByte)(uint32_t item);
    // The item equipped in an equipment slot 0..8 of an inventory (0: none)
    // and whether it is active (an off-hand beside a two-hander is not).
    uint32_t (*equipped)(uint32_t inventory, uint32_t slot, bool* active);
    // The preference InventoryBag: 0 for none, else bag slot + 1.
    uint32_t (*rememberedBag)();
    void (*setRememberedBag)(uint32_t value);
    // The bags bar's own requests: a bag item not in use becomes a bag (bag
    // -1: any free bag slot); a bag in use moves to another bag slot with
    // its contents; a bag in use goes into another bag as an item.
    bool (*equipBag)(uint32_t bagItem, int32_t bag);
    bool (*moveBag)(int32_t fromBag, int32_t toBag);
    bool (*bagToSlot)(uint32_t bagItem, int32_t bag, uint32_t slot);
    // The auxiliary bag's "accept all": every item waiting there is claimed.
    bool (*acceptAll)(int32_t bag);
    // The option that shows the all-bags window's bags as one grid.
    bool (*collapseBags)();
    // The trash's request: the item is destroyed.
    bool (*destroy)(uint32_t item);
    // The answers to a prepared upgrade (true: apply it) and to a pending
    // salvage: cancel it, take the materials, or take component 0..2.
    bool (*upgradeAnswer)(bool apply);
    bool (*salvageCancel)();
    bool (*salvageMaterials)();
    bool (*salvageComponent)(uint32_t choice);
    // Whether an item has a crafting formula (what salvaging for materials
    // gives back), and the maximum of the current tier of one of the
    // character's titles (0 without the title).
    bool (*hasFormula)(uint32_t item);
    uint32_t (*titleTierMax)(uint32_t title);
    // The account storage: its bags (panes), the account's allowed mask and
    // bought panes, the page shown last (preference StorageBagPage) and the
    // gold move, given as the new carried and stored amounts.
    uint32_t (*storageBagCount)();
    uint32_t (*allowedMask)();
    uint32_t (*boughtPanes)();
    uint32_t (*storagePage)();
    void (*setStoragePage)(uint32_t page);
    bool (*goldMove)(uint32_t carried, uint32_t stored);
    // An item used on its own (a targeted-use item that needs no target).
    bool (*use)(uint32_t item);
    // The material kind an item is stored under (INV_MATERIAL_NONE: none).
    uint32_t (*materialKind)(uint32_t item);
    // A targeted drop's requests: a kit used on an item, a tool (a salvage
    // kit) used on an item of an inventory, a dye put on an item that is
    // never worn, and whether items of a type are worn at all.
    bool (*useOnItem)(uint32_t kit, uint32_t item);
    bool (*useTool)(uint32_t inventory, uint32_t tool, uint32_t item);
    bool (*dye)(uint32_t item, uint32_t dyeItem);
    bool (*typeIsWorn)(uint32_t type);
};

// A coded text that may be shown or go into a text's parameter: the blank
// text for a missing or empty one (neither takes an empty coded text), and
// an item's short name so (an item that is gone or has no name yet).
const char16_t* InvCodedOrBlank(const char16_t* coded);
const char16_t* InvItemShortName(uint32_t item, uint32_t flags);

// The table in use; null restores the item client's.
const InvWorld& InvWorldGet();
void InvWorldSet(const InvWorld* world);
const InvWorld& InvWorldDefault();
