// Test fixture of the item and trade clients: the character modules' frame
// tree and broadcast listener, a tap that records every item and trade
// request instead of sending it, world hooks that record timers, file
// requests and view calls, and message builders of the test realm.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Game/Char/CharModTestUtil.h"
#include "Game/Item/ItemCli.h"
#include "Tools/TestRealm/TestGameItem.h"

struct ItemTestWorld {
    uint32_t now = 1000;
    std::vector<std::pair<uint32_t, uint32_t>> scheduled;  // {item, due}
    std::vector<uint32_t> removed;                          // timers that left the queue
    std::vector<std::vector<uint32_t>> files;               // file requests, flags last
    std::vector<std::vector<uint32_t>> views;               // {call, agent, value}
    void (*done)() = nullptr;                               // the registered download callback
};

class ItemTest : public CharModTest {
public:
    static ItemTestWorld world;

protected:
    void SetUp() override;
    void TearDown() override;

    // Hands a decoded message to the item or trade rows.
    void Recv(const TestGameMsg& msg);
    void Recv(std::initializer_list<uint32_t> words);
    // A detailed item of a type with a code list.
    void MakeItem(uint32_t id, uint32_t type, std::vector<uint32_t> codes = {}, uint32_t flags = 0,
                  uint32_t value = 0, uint32_t quantity = 1);
    // Inventory 1 (the player's) with the equipment bag 50 (9 slots),
    // carried bags 0 and 1 (ids 10 and 11, 4 slots each) and storage page 8
    // (id 18, 10 slots).
    void MakeInventory();
    // Listens to every broadcast of the item and trade clients with n words.
    void ListenAll();
};

// The coded words of a string, terminator excluded ("" for null).
std::u16string ItemTestWords(TextCodedString coded);
