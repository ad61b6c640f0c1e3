// A fake item and character client for the item presentation's tests: items
// from a table, the controlled character and its heroes, and every request
// and sound recorded instead of sent. Installing it replaces the item
// helpers' table until it is destroyed.
#pragma once

#include "Game/Ui/Game/GmItemHelpers.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct GmFakeItem {
    uint32_t quantity = 1;
    uint32_t equipSlot = GM_ITEM_NOT_EQUIPPED;
    uint32_t bagNumber = GM_ITEM_BAG_SLOTS;  // a bag's own number, 21: no bag
    uint32_t occupied = 0;
    uint32_t inventory = 1;
    ItemData data = {};
    std::u16string name, body;  // coded; an empty body builds none
    std::u16string shortName;   // coded
};

class GmFakeItemWorld {
public:
    GmFakeItemWorld();
    ~GmFakeItemWorld();

    std::map<uint32_t, GmFakeItem> items;
    uint32_t ownInventory = 1;
    uint32_t controlled = 100;
    std::vector<CharHeroActive> heroes;
    std::map<uint32_t, uint32_t> charValues;  // agent -> value
    // The last name build: {item, flags, count, character value}.
    std::vector<uint32_t> lastBuild;
    // "equip item", "hero equip agent item", "unequip slot bag slot",
    // "hero unequip agent slot bag slot", "move item bag slot",
    // "move quantity item quantity bag slot", "move bag item bag slot",
    // "sound <first unit in hex>".
    std::vector<std::string> log;

    void AddHero(uint32_t agent, uint32_t inventory);
    std::vector<std::string> Take();
};
