// The character creation map of the test realm's game server. A client that
// travels without having selected a character (the select screen's
// "Create") is handed to the game server with the creation key; the game
// server then describes the map as for any other, gives the client its
// player, agent, inventory and starter equipment, and asks it to start
// creating (0x189). Each profession request (0x60) is answered with the
// agent's profession update, each dye request (0x84) with the dyed piece's
// item messages in its equipment slot, and the create request (0x8b) with
// the created character (0x187, a version-6 summary), or with "name taken"
// (0x18a, code 25) for the scene's taken name, or with "no character slot
// free" (0x18a, code 41) for every name when the scene's slots are full. Messages are structs in
// their decoded form (u32 id, then every field as the row gives it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The server key of a creation handover (the connect data's fourth word).
constexpr uint32_t TEST_REALM_CREATION_KEY = 0xC4EA7E01;
// The code of a refused name.
constexpr uint32_t TEST_CREATE_NAME_TAKEN = 25;
// The code of a creation refused for want of a free character slot.
constexpr uint32_t TEST_CREATE_NO_SLOT = 41;

struct TestCreateScene {
    uint32_t playerId = 3;
    uint32_t agent = 300;
    uint32_t inventory = 20;
    uint32_t equipBag = 21;
    uint32_t firstItem = 600;  // the starter pieces' ids: one per equipment slot from here
    std::u16string takenName = u"Taken Name";
    bool slotsFull = false;  // every creation is refused with TEST_CREATE_NO_SLOT
};

// The state of one server's creation map: the pieces and their dyes, the
// profession, and the characters created.
struct TestCreateState {
    TestCreateScene scene;
    uint32_t profession = 1;
    uint32_t dyes[9] = {};
    unsigned professionRequests = 0;
    unsigned dyeRequests = 0;
    unsigned createRequests = 0;
    std::vector<std::u16string> created;
};

// What the client gets after the map is described.
std::vector<std::vector<uint8_t>> TestCreateEnter(TestCreateState* state);
// The answer to a client message in the creation map (empty for others).
std::vector<std::vector<uint8_t>> TestCreateAnswer(TestCreateState* state, uint32_t id, const std::vector<uint8_t>& msg);
