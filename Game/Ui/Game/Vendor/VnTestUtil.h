// A fake item and character client for the service window's tests and fuzz
// target: items from a table, gold, bags and equipment of the current
// character, agent names, and every item request and sound recorded
// instead of sent. Installing it (the constructor) replaces the service
// window's world table until it is destroyed.
#pragma once

#include "Game/Ui/Game/Vendor/VnWorld.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct VnFakeItem {
    ItemData data = {};
    uint32_t quantity = 1;
    uint32_t element = ITEM_ELEMENT_NONE;
    uint32_t equipSlot = VN_NOT_EQUIPPED;
    uint32_t markByte = 0;
    bool flagged = true;
    bool detailMark = false;
    bool hasDefinition = true;  // data.definition, a loot one with flag 0x40
    uint32_t profession = 11;
    uint32_t unlockCost = 0;
    VnTraderItemFacts facts = {0, 0, 14, 0};  // type and flags come from data
    bool hasFormula = false;
    VnCraftFormula formula;
    uint32_t formulaCount = 1;
    std::u16string name;  // literal; empty: "Item <id>"
};

struct VnFakeRequest {
    uint32_t kind;
    uint32_t firstValue;
    std::vector<uint32_t> firstItems;
    std::vector<uint32_t> firstQuantities;
    uint32_t secondValue;
    std::vector<uint32_t> secondItems;
    std::vector<uint32_t> secondQuantities;
};

class VnFakeWorld {
public:
    VnFakeWorld();
    ~VnFakeWorld();

    std::map<uint32_t, VnFakeItem> items;
    uint32_t gold = 0;
    uint32_t inventory = 1;
    std::vector<uint32_t> carried;  // what inventoryItems lists
    uint32_t bagItems[5] = {};
    std::vector<uint32_t> bags[5];
    uint32_t equippedItems[VN_NOT_EQUIPPED] = {};
    std::map<uint32_t, std::u16string> agentNames;
    std::map<uint32_t, bool> prefs;
    std::vector<VnFakeRequest> requests;
    // The account: its current name, the local player's name (null: unknown)
    // and its characters' summaries {ordinary, name}; the names asked for,
    // and the chat lines shown {channel, coded text}.
    std::u16string accountName;
    const char16_t* ownName = u"Tam Oakhollow";
    std::vector<std::pair<bool, std::u16string>> characters;
    std::vector<std::u16string> nameRequests;
    std::vector<std::pair<uint32_t, std::u16string>> chat;
    std::vector<uint32_t> sounds;
    // Statistics, the account's unlocks left by type, and the unlock and
    // learn requests sent.
    std::map<uint32_t, uint32_t> stats;
    uint32_t unlocks[5] = {};
    std::vector<uint32_t> unlockRequests;
    // Trader quote requests {service, price check, given..., received...}
    // and cancels; the controlled character's primary profession.
    struct Quote {
        uint32_t service, priceCheck;
        std::vector<uint32_t> given, received;
    };
    std::vector<Quote> quotes;
    std::vector<uint32_t> quoteCancels;
    uint32_t primaryProfession = 0;
    // The text an item's literal name goes into: 1 is the control tests'
    // "%str1%"; the kit's English texts have it as 8.
    uint32_t nameTextId = 1;
    std::set<uint32_t> skills;  // the character's
    uint32_t mapFlags = 0, mapType = 0;
    // The last name build: {item, flags, value}.
    std::vector<uint32_t> lastName;
    unsigned nameBuilds = 0;
    // The guild registrar's requests: {fee, name, tag} and {fee, cape}; the
    // controlled character's agent.
    struct Registration {
        uint32_t fee;
        std::u16string name, tag;
    };
    std::vector<Registration> guildRegistrations;
    struct CapeRequest {
        uint32_t fee;
        GuildCape cape;
    };
    std::vector<CapeRequest> capeRequests;
    // Guild services bought {service, price}; faction gifts {faction, points}.
    std::vector<std::pair<uint32_t, uint32_t>> serviceRequests, factionRequests;
    uint32_t controlledAgent = 0;
};
