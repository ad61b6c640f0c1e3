// A fake item client for the inventory windows' tests and fuzz target:
// bags by bag slot with their items (items themselves in the item helpers'
// fake, GmItemTestUtil.h), usable items and equip masks, the remembered
// bag, every bags-bar request recorded, and a frame that records the move
// and use broadcasts the windows make for the game view. Installing it
// (the constructor) replaces both tables until it is destroyed.
#pragma once

#include "Game/Ui/Game/GmItemTestUtil.h"
#include "Game/Ui/Game/Inventory/InvWorld.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class InvFakeWorld {
public:
    InvFakeWorld();
    ~InvFakeWorld();

    GmFakeItemWorld items;
    uint32_t bagItems[INV_BAG_NONE] = {};
    std::vector<uint32_t> bags[INV_BAG_NONE];
    std::set<uint32_t> usable, formulas;
    std::map<uint32_t, uint32_t> titleMax;  // by title
    std::map<uint32_t, uint32_t> materialKinds;
    std::set<uint32_t> wornTypes;  // item types that have an equipment slot
    std::map<uint32_t, uint32_t> equipMasks, toolKinds, targetTypes;
    uint32_t remembered = 0;
    bool collapse = false;  // the collapse-bags option
    // The account storage and the gold (the gold displays read it too).
    uint32_t storageBags = 0, allowedMask = 0, boughtPanes = 0, storagePage = 0;
    uint32_t gold = 0, storageGold = 0;
    // Equipment by inventory: nine items each, and the inactive ones.
    std::map<uint32_t, std::vector<uint32_t>> equipment;
    std::set<uint32_t> inactive;
    // "equip bag item bag", "move bag from to", "bag to slot item bag slot",
    // "remember value", "accept all bag", "destroy item", "upgrade apply",
    // "upgrade cancel", "salvage cancel", "salvage materials", "salvage
    // component choice", "storage page page", "gold move carried stored", "use item",
    // "use on item kit item", "use tool inventory tool item", "dye item dye";
    // the broadcasts "MOVE item bag slot split", "USE item
    // agent", "SALVAGE target kit", "DYE dye item",
    // "UPGRADE 0 kind item component" (after Listen).
    std::vector<std::string> log;

    // Puts a bag item into bag slot `bag` with `slots` empty slots.
    void AddBag(uint32_t bag, uint32_t bagItem, uint32_t slots);
    // Puts an item into a slot (the item helpers' fake gets it too).
    void Put(uint32_t bag, uint32_t slot, uint32_t item, uint8_t type = 0, uint32_t quantity = 1);
    // Starts recording the game view's broadcasts (needs the frame system).
    void Listen();
    std::vector<std::string> Take();

    uint32_t listener = 0;
};

