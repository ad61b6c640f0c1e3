// What the service window and its pages read of the game and send to it:
// items, gold and bags of the current character through the item client,
// the offering agent's name and the item request through the character
// client, sounds through the UI. It is a table so that tests and the fuzz
// target can put a fake item client in its place. Every page checks an
// item id with `validate` before it asks anything else about it: ids come
// from the server and may name items the client does not hold.
// Game thread only.
#pragma once

#include "Engine/Text/Text.h"
#include "Game/Char/CharReq.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Item/ItemCli.h"
#include "Game/Ui/Game/Vendor/VnCraftRules.h"
#include "Game/Ui/Game/Vendor/VnTradeRules.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t VN_NOT_EQUIPPED = 9;
constexpr uint32_t VN_BAG_EQUIPPED = 21;  // the equipped group's bag number
constexpr uint32_t VN_INVENTORY_ITEMS_MAX = 89;

struct VnWorld {
    bool (*validate)(uint32_t item);
    const ItemData* (*data)(uint32_t item);
    uint32_t (*quantity)(uint32_t item);
    uint32_t (*gold)();
    uint32_t (*inventoryId)();
    // The material kind (41: none), the equipment slot (9: not equipped),
    // the equipment-set mask, the flag word's bit 2, and whether the item
    // carries a detail mark (it was customized).
    uint32_t (*damageElement)(uint32_t item);
    uint32_t (*equipSlot)(uint32_t item);
    uint32_t (*markByte)(uint32_t item);
    bool (*isFlagged)(uint32_t item);
    bool (*hasDetailMark)(uint32_t item);
    // The items of bag types 1 then 2 of the current inventory (at most max).
    void (*inventoryItems)(unsigned max, uint32_t ids[], unsigned* count);
    // Bags by bag slot 0..4: the bag item (0: none) and its items by slot
    // (0 for an empty slot); the item equipped in an equipment slot 0..8.
    uint32_t (*bagItem)(int32_t bagNumber);
    void (*enumBag)(int32_t bagNumber, std::vector<uint32_t>* ids);
    uint32_t (*equipped)(uint32_t slot);
    void (*getName)(uint32_t item, uint32_t flags, uint32_t value, TextCodedString* name,
                    TextCodedString* description);
    TextCodedString (*shortName)(uint32_t item, uint32_t flags);
    // The agent's coded name, null while the agent does not exist.
    TextCodedString (*agentName)(uint32_t agent);
    uint32_t (*sendItemRequest)(uint32_t kind, const CharItemList& first, const CharItemList& second);
    void (*playSound)(uint32_t fileId);
    // Boolean preferences (the bag groups' choice).
    bool (*prefFlag)(uint32_t flag);
    void (*setPrefFlag)(uint32_t flag, bool value);
    // Whether the customizer can bind the item now: a single item, not yet
    // customized and not plain.
    bool (*canCustomize)(uint32_t item);
    // The account's current name (empty: none yet) and the local player's
    // character name (null while unknown).
    const char16_t* (*accountName)();
    const char16_t* (*ownName)();
    // The account's characters in order: false past the last; `ordinary` is
    // false for a summary whose first word is not 0.
    bool (*characterName)(uint32_t index, bool* ordinary, std::u16string* name);
    // Asks the server to make the name the account's name.
    uint32_t (*setAccountName)(const char16_t name[]);
    // A line in the chat windows of a channel.
    void (*showMessage)(uint32_t channel, TextCodedString coded);
    // The item's definition: loot (true) or item definition, false when the
    // client has none for it.
    bool (*definition)(uint32_t item, bool* loot, uint32_t* value);
    // The crafting formula of a craftable item and the formula units one
    // item takes; false when the item has none.
    bool (*formula)(uint32_t item, VnCraftFormula* formula, uint32_t* formulaCount);
    // Traders: a quote request (CharCliTraderQuote) and its cancel; what
    // the sell filter reads of an item; an item's profession (11: none) and
    // the controlled character's primary profession.
    uint32_t (*traderQuote)(uint32_t service, uint32_t priceCheck, uint32_t givenCount, const uint32_t given[],
                            uint32_t receivedCount, const uint32_t received[]);
    uint32_t (*traderCancel)(uint32_t service);
    VnTraderItemFacts (*traderFacts)(uint32_t item);
    uint32_t (*itemProfession)(uint32_t item);
    uint32_t (*primaryProfession)();
    // Skills: whether the character has one; the current map's flag word
    // and kind (variant mode).
    bool (*hasSkill)(uint32_t skill);
    uint32_t (*mapFlags)();
    uint32_t (*mapType)();
    // An item component's unlock cost in reward points (0: unlocked).
    uint32_t (*unlockCost)(uint32_t item);
    // A statistic of the character (reward points, skill points, ...).
    uint32_t (*stat)(uint32_t stat);
    // How many of an account unlock type (0..4) the account may still use,
    // and the type's name text.
    uint32_t (*unlockAvailable)(uint32_t type);
    uint32_t (*unlockTypeName)(uint32_t type);
    // The unlock and learn request (its top byte the service).
    uint32_t (*sendUnlockRequest)(uint32_t value);
    // The guild registrar's requests: founding a guild {fee, name, tag},
    // buying a cape {fee, the cape record}; and the controlled
    // character, whom the tabard editor dresses in the edited cape.
    uint32_t (*sendGuildRegister)(uint32_t fee, const char16_t name[], const char16_t tag[]);
    uint32_t (*sendGuildTabard)(uint32_t fee, const GuildCape& cape);
    // Buying a guild service {service, price} and giving faction points to
    // the guild's alliance {faction, points}.
    uint32_t (*sendGuildService)(uint32_t service, uint32_t price);
    uint32_t (*sendGuildFaction)(uint32_t faction, uint32_t points);
    uint32_t (*controlledAgent)();
};

// The table in use; null restores the default (the clients).
const VnWorld& VnWorldGet();
void VnWorldSet(const VnWorld* world);
const VnWorld& VnWorldDefault();
