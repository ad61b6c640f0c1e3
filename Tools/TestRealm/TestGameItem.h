// Item and trade messages of the test realm's game server: builders of the
// item rows in their decoded form, the item scene sent at world start (an
// inventory with carried bags, equipment, storage pages and gold; items
// whose code lists cover every modifier row of the description evaluator;
// moves, swaps, weapon sets, market entries and a reservation), and the
// scripted trade partner that answers the client's trade requests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Tools/TestRealm/TestGameScene.h"

// The coded name of a text id (a base name as the server sends it).
std::u16string TestItemName(uint32_t textId);

TestGameMsg TestItemMsgInventory(uint32_t inventory, uint32_t other);
TestGameMsg TestItemMsgBag(uint32_t inventory, uint32_t type, uint32_t number, uint32_t bagId, uint32_t slots,
                           uint32_t bagItem);
TestGameMsg TestItemMsgCarriedBag(uint32_t inventory, uint32_t number, uint32_t bagId, uint32_t slots,
                                  uint32_t bagItem);
TestGameMsg TestItemMsgPut(uint32_t inventory, uint32_t item, uint32_t bagId, uint32_t slot);
TestGameMsg TestItemMsgMove(uint32_t inventory, uint32_t item, uint32_t bagId, uint32_t slot);
// 0x15d (replace: 0x15e).
TestGameMsg TestItemMsgSummary(uint32_t item, uint32_t fileWord, uint32_t type, uint32_t flags, uint32_t value,
                               bool replace = false);
// 0x15f.
TestGameMsg TestItemMsgDetail(uint32_t item, uint32_t definition, uint32_t quantity, const std::u16string& name,
                              const std::vector<uint32_t>& codes);
// 0x160 (replace: 0x161).
struct TestItemFull {
    uint32_t item = 0;
    uint32_t fileWord = 500;
    uint32_t type = 0;
    uint32_t flags = 0;
    uint32_t value = 0;
    uint32_t definition = 0;
    uint32_t quantity = 1;
    uint32_t nameText = 16;
    std::vector<uint32_t> codes;
    uint32_t dyeColor = 0;
    uint32_t formulaWord = 0;  // the formula's row + 1 (0: none)
    uint32_t formulaQuantity = 0;  // formula units one item takes
};
TestGameMsg TestItemMsgFull(const TestItemFull& item, bool replace = false);

// What the item scene leaves behind, for the test to check.
struct TestItemSceneFacts {
    uint32_t inventory = 7;
    uint32_t gold = 1234;
    uint32_t storageGold = 5000;
    uint32_t equipBag = 30;
    uint32_t carriedBag0 = 31;  // the backpack (slots 0..7)
    uint32_t carriedBag1 = 32;  // a belt pouch, made from item pouchItem
    uint32_t storageBag = 33;   // storage page 8
    uint32_t pouchItem = 90;
    uint32_t sword = 100;       // main hand, weapon sets 0 and 1
    uint32_t shield = 101;      // off-hand, weapon set 0
    uint32_t staff = 102;       // weapon set 2's main hand, moved to storage
    uint32_t potion = 103;      // 5 of them, reserved for agent 77
    uint32_t gem = 104;         // swapped with the potion
    std::vector<uint32_t> codeItems;  // one item per group of evaluator rows
    uint32_t marketList = 2;
    uint32_t endValue = 4343;
};
std::vector<std::vector<uint8_t>> TestGameItemScene(TestItemSceneFacts* facts);

// Broken item messages (model file id 0, ids at the top of the u32 range, a
// code list cut by its terminator, a name that is no coded string, an
// occupied slot, an unknown item, a book beyond the books, a partner's offer
// that never ends) between good ones, ended by a reported value. The good
// item ends in slot 1 of carried bag 0 of inventory 3.
constexpr uint32_t TEST_ITEM_BAD_INPUT_GOOD = 300;
std::vector<std::vector<uint8_t>> TestGameItemBadInput(uint32_t endValue);

// The code lists that together cover every modifier row of the evaluator;
// the last is meant for a bow (type 5), the others for an axe (type 2).
std::vector<std::vector<uint32_t>> TestItemCoverageCodes();

// The scripted trade partner: the client's trade message (decoded) and the
// messages the partner answers with. Modes: the partner accepts and
// completes, refuses every request, or withdraws its offer once the client
// accepts.
enum TestTradeMode : unsigned {
    TEST_TRADE_COMPLETE,
    TEST_TRADE_REFUSE,
    TEST_TRADE_WITHDRAW,
};
std::vector<std::vector<uint8_t>> TestGameTradeAnswer(TestTradeMode mode, const std::vector<uint8_t>& msg);
// The partner's opening: it asks to trade (server 0x0 naming the partner's
// agent), then offers an item and gold.
std::vector<std::vector<uint8_t>> TestGameTradeOpen(uint32_t partnerAgent, uint32_t item, uint32_t quantity,
                                                    uint32_t gold);
