// A fake world for the competitive item windows' tests: small tables of
// base items and unlocks, the controlled character and its heroes, what
// each inventory has equipped, equipment records, the account's unlock bits,
// and the requests the windows send, recorded instead of sent.
#pragma once

#include "Game/Ui/Game/PvpItem/PvpItemInt.h"

#include <map>
#include <set>
#include <vector>

struct PvpItemRequest {
    uint32_t inventory, base;
    std::vector<uint32_t> upgrades;
    uint32_t color, slot, equip;
};

struct PvpItemFakeWorld {
    uint32_t controlled = 1;
    std::set<uint32_t> heroes;
    std::map<uint32_t, uint32_t> profession;                  // agent -> primary
    std::map<uint32_t, uint32_t> inventory;                   // agent -> inventory
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> equipped;  // {inventory, slot} -> item
    std::map<uint32_t, uint32_t> itemFlags, itemType;
    std::map<uint32_t, ItemEquipSpec> specs;                  // inventory -> equipment record
    std::vector<uint32_t> unlockBits;
    bool unlocksLoaded = true;
    bool flag11 = true;
    uint32_t chapters = 0xFFFFFFFF;
    std::map<uint32_t, std::pair<uint32_t, uint32_t>> requirement;  // base -> {attribute, level}
    std::map<std::pair<uint32_t, uint32_t>, int32_t> attribute;     // {agent, attribute} -> level
    // Tables: index 0 is the "none" record; others as added.
    std::vector<ConstItemPvpItem> bases;
    std::vector<ConstItemPvpUnlock> unlocks;
    std::vector<uint32_t> specRequests;
    std::vector<PvpItemRequest> itemRequests;

    PvpItemFakeWorld();
    ~PvpItemFakeWorld();
    // A base item of a type, profession, chapter and mask; its index.
    uint32_t AddBase(uint32_t type, uint32_t profession = PVP_ITEM_PROFESSION_NONE, uint32_t chapter = 0,
                     uint32_t mask = 0xFFFFFFFF);
    uint32_t AddUnlock(uint32_t type, uint32_t mask, uint32_t sortKey, uint32_t flags = 0,
                       uint32_t profession = PVP_ITEM_PROFESSION_NONE, uint32_t chapter = 0);
    void Unlock(uint32_t index);
};
