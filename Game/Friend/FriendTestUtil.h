// Test helpers of the friends list: a recorder of the commands the list
// sends, and the server's notices (records 38 and 44) as the network client
// posts them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Game/Friend/Friend.h"

struct FriendTestSent {
    std::string kind;  // "name", "id", "rename", "status"
    std::u16string character, name;
    uint8_t userId;  // first byte of the user id
    uint32_t state;
};
// What the recorder heard since the last clear.
extern std::vector<FriendTestSent> g_friendTestSent;
extern const FriendSender g_friendTestRecorder;

// Writes a name into a record's name field (without its terminator).
void FriendTestPutName(uint8_t* field, const char16_t* name);
// Record 38: result, kind, user id (first byte), character name, friend name.
std::vector<uint8_t> FriendTestUpdate(uint32_t result, uint32_t kind, uint8_t user, const char16_t* character,
                                      const char16_t* name);
// Record 44: user id (first byte), friend name, character name, status.
std::vector<uint8_t> FriendTestStatus(uint8_t user, const char16_t* name, const char16_t* character,
                                      uint32_t status);
