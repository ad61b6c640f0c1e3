// The test realm's merchant (realm option -merchant, on top of the world
// script): a trader who stands near the spawn point and, once the map is
// ready, offers his services to the character he talks to (0xc3): buying
// (0xc9 over the wares listed by 0x83, price factor 1.5, six wares, one
// stackable), selling, customizing (0xc2, the price in the value word) and
// choosing the account's name. The character's side is kept here as a real
// server keeps it: an inventory with an equipment bag, a backpack, gold and
// sellable items (an equipped sword, a flagged bow, a stack of 250
// arrows, a shield a customizer binds), sent before the offers.
//
// The same inventory, without the equipped sword, is the character's in
// the world script without a merchant. Moves in the backpack (0x72) are
// answered as a server does: into a free slot (0x14a; slot 255: the first
// free one), or by swapping with the item there (0x151); a split (0x75)
// lowers the stack (0x138) and puts a new stack of the split quantity
// into the target slot (0x160, 0x13d).
//
// With trader (realm option -services) he is also a trader, a collector,
// a crafter, a trainer and a hero unlock vendor, and his unlock and learn
// requests (0x3b) are answered too (TestGameMerchantServices.cpp).
//
// The equipment record request (0x85) is answered with the character's
// equipment as templates read it (0x15b): the sword, when equipped, as the
// main hand's competitive sword, and each competitive item made and
// equipped with its base item, upgrades and dye.
//
// A competitive item request (0x86) of a base item of the kit's table makes
// the item (flags 0x10000010: made here) and equips it in the slot asked for
// (0x160, 0x13d into the equipment bag), where it replaces the item worn
// there (0x14c), or puts it into a free backpack slot when the request does
// not equip it; the equipment record follows.
// A request naming another inventory, a base item past the table, more than
// three upgrades or a slot past the equipment is logged and dropped.
//
// It answers the client's item requests (0x4a, 0x4d) against that gold and
// those bags, checking the prices again: a purchase takes the gold (0x14e)
// and puts the new item into the backpack (0x160, 0x13d); a sale removes
// the item or lowers its stack (0x14c, 0x138) and pays (0x13f); a binding
// takes the price and marks the item (0x139); each is then done (0xcb). A
// request the gold does not cover is refused with reason 3 (0xc5), any
// other it cannot honour with reason 0. The account name request (0x4e) is
// done and followed by the account's new name record (0x31).
//
// Messages are structs in their decoded form (u32 id, then every field as
// the row gives it). Not thread-safe: the world script holds its lock.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct TestMerchantFacts {
    uint32_t agent = 300;
    uint32_t classId = 4;
    std::u16string name = u"Odo Pennyweather";
    // Where the merchant stands, from the spawn point.
    float offset[2] = {180.0f, 220.0f};
    float priceFactor = 1.5f;
    uint32_t customizePrice = 250;
    // The character's inventory.
    uint32_t inventory = 7;
    uint32_t equipBag = 30;
    uint32_t backpack = 31;
    uint32_t backpackItem = 90;
    uint32_t backpackSlots = 20;
    uint32_t gold = 1000;
    // The wares (ids of items the merchant shows; the last is stackable)
    // and their values.
    std::vector<uint32_t> wares = {400, 401, 402, 403, 404, 405};
    std::vector<uint32_t> wareValues = {10, 25, 40, 60, 120, 2};
    // The character's sellable items.
    uint32_t sword = 410;   // equipped in the main hand
    uint32_t swordPvpItem = 21;  // the competitive item the equipment record names for it
    // The sword's item flags: 0x10000000 on the competitive map, a
    // competitive item that a new one replaces without asking.
    uint32_t swordFlags = 0;
    uint32_t charm = 411;   // a bow with flag 0x10: the client asks before selling it
    uint32_t arrows = 412;  // a stack of 250
    uint32_t ring = 413;    // a shield a customizer binds
    uint32_t firstNewItem = 500;  // ids of what the character buys
    // With trader (realm option -services) the merchant also trades as a
    // trader of materials (kind 11) by units of ten: it quotes a price for
    // one unit of a ware (0x4c answered by 0xf6; a ware it does not hold
    // refused with reason 10) and sells that unit at the quoted price
    // (0x4a of service 12).
    bool trader = false;
    uint32_t traderKind = 11;
    uint32_t tradeUnit = 10;
    std::vector<uint32_t> traderWares = {430, 431};
    std::vector<uint32_t> traderValues = {4, 15};
    // With services the merchant is also a collector, a crafter, a trainer
    // and a hero unlock vendor (TestGameMerchantServices.cpp), and the
    // character carries what those pages need.
    // The collector: the item standing for the trophy it wants (its
    // quantity the number wanted), the trophies' definition, the stacks of
    // them in the backpack (items firstTrophyStack...) and the rewards.
    uint32_t trophy = 440;
    uint32_t trophyWanted = 10;
    uint32_t trophyDefinition = 77;
    uint32_t firstTrophyStack = 441;
    std::vector<uint32_t> trophyStacks = {3, 8, 250};
    std::vector<uint32_t> rewards = {450, 451};
    // The crafter: items made by the kit's first formulas (the first: 100
    // gold and 10 of material element 5 each), and stacks of that material
    // in the backpack (items firstMaterialStack...).
    std::vector<uint32_t> craftables = {460, 461};
    uint32_t materialElement = 5;
    uint32_t firstMaterialStack = 470;
    std::vector<uint32_t> materialStacks = {3, 4, 250};
    // The trainer: the skills offered, one the character has; its skill
    // points (statistic 14) and those still free (13), and the gold price of
    // the next skill by the points spent.
    std::vector<uint32_t> trainerSkills = {4, 5, 6, 7, 8, 9};
    uint32_t ownedSkill = 6;
    uint32_t skillPoints = 8;
    uint32_t freeSkillPoints = 5;
    std::vector<uint32_t> skillPrices = {50, 60, 70, 80, 90, 100, 125, 150};
    // The hero unlock vendor: heroes of the hero table, each at the table's
    // cost in reward points (statistic 11).
    std::vector<uint32_t> heroes = {1, 3, 4};
    uint32_t rewardPoints = 1200;
    // The skill unlock vendor: skills of the skill table it unlocks for
    // reward points (1,000, an elite one 3,000) and those already unlocked,
    // listed by profession on request.
    std::vector<uint32_t> unlockSkills = {4, 5, 13, 19, 46};
    std::vector<uint32_t> unlockedSkills = {5};
};

class TestMerchant {
public:
    explicit TestMerchant(const TestMerchantFacts& facts = {});

    const TestMerchantFacts& Facts() const { return m_facts; }
    uint32_t Gold() const { return m_gold; }

    // The character's inventory and the wares' records; without the
    // merchant the sword is not equipped (the character looks as before).
    std::vector<std::vector<uint8_t>> Inventory(bool withSword = true);
    // The dialogue agent and the four offers, the first of them new.
    std::vector<std::vector<uint8_t>> Offers() const;
    // The answers to one client message: 0x4a, 0x4c (with trader), 0x4d,
    // 0x4e, 0x72, 0x75, 0x85, 0x86 and 0x3b (with trader); none for others.
    std::vector<std::vector<uint8_t>> Answer(uint32_t id, const std::vector<uint8_t>& msg);

private:
    struct Held {
        uint32_t value;
        uint32_t quantity;
        uint32_t flags;
        uint32_t slot;  // in the backpack; ~0u: equipped
        uint32_t type = 0;
        uint32_t nameText = 16;
        uint32_t definition = 0;
        std::vector<uint32_t> codes;
        // A competitive item made here: its base item (0: none), upgrades,
        // dye and the equipment slot it is worn in (~0u: none).
        uint32_t pvpBase = 0;
        std::vector<uint32_t> upgrades;
        uint32_t dye = 0;
        uint32_t equipSlot = ~0u;
    };
    struct Request {
        uint32_t kind;
        uint32_t firstValue;
        std::vector<uint32_t> firstItems, firstQuantities;
        uint32_t secondValue;
        std::vector<uint32_t> secondItems, secondQuantities;
    };
    static bool Parse(uint32_t id, const std::vector<uint8_t>& msg, Request* request);
    std::vector<std::vector<uint8_t>> Buy(const Request& r);
    std::vector<std::vector<uint8_t>> Sell(const Request& r);
    std::vector<std::vector<uint8_t>> Customize(const Request& r);
    std::vector<std::vector<uint8_t>> Quote(const std::vector<uint8_t>& msg) const;
    std::vector<std::vector<uint8_t>> EquipRecord(uint32_t inventory) const;
    // The competitive item request (TestGameMerchantPvp.cpp).
    std::vector<std::vector<uint8_t>> MakePvpItem(const std::vector<uint8_t>& msg);
    std::vector<std::vector<uint8_t>> TradeBuy(const Request& r);
    // The other services' side (TestGameMerchantServices.cpp).
    void ServicesInventory(std::vector<std::vector<uint8_t>>* out);
    void ServicesOffers(std::vector<std::vector<uint8_t>>* out) const;
    std::vector<std::vector<uint8_t>> Collect(const Request& r);
    std::vector<std::vector<uint8_t>> Craft(const Request& r);
    std::vector<std::vector<uint8_t>> Unlock(uint32_t value);
    std::vector<std::vector<uint8_t>> Learn(uint32_t skill);
    std::vector<std::vector<uint8_t>> UnlockHero(uint32_t hero);
    std::vector<std::vector<uint8_t>> UnlockSkill(uint32_t value);
    // The skill unlock vendor's lists of a profession: unlocked, then locked.
    std::vector<std::vector<uint8_t>> SkillLists(uint32_t profession) const;
    // An item record of a held item, and the messages that take `quantity`
    // of it away (the stack lowered, or the item gone).
    std::vector<uint8_t> Record(uint32_t item) const;
    std::vector<uint8_t> TakeAway(uint32_t item, uint32_t quantity);
    // A new item put into a free backpack slot; false when none is free.
    bool Give(const Held& held, std::vector<std::vector<uint8_t>>* out);
    // The trader's price of one unit of a ware; 0 for what it does not hold.
    uint32_t TraderPrice(uint32_t item) const;
    std::vector<std::vector<uint8_t>> Move(uint32_t item, uint32_t quantity, uint32_t bagId, uint32_t slot);
    bool FreeSlot(uint32_t* slot) const;
    // The item in a backpack slot (0: none).
    uint32_t ItemAt(uint32_t slot) const;

    TestMerchantFacts m_facts;
    uint32_t m_gold;
    uint32_t m_nextItem;
    std::map<uint32_t, Held> m_held;  // the character's items by id
    // The trainer's and hero vendor's side: statistics 11, 13 and 14, the
    // skills the character has and the heroes unlocked.
    uint32_t m_rewardPoints = 0, m_freeSkillPoints = 0, m_skillPoints = 0;
    std::vector<uint32_t> m_skills, m_heroesUnlocked, m_skillsUnlocked;
};
