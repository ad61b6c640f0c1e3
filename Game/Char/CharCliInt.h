// Inside the character client: the context record that its modules share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Game/Char/CharCli.h"

struct CharPlayer {
    uint32_t agent = 0;
    uint32_t data[CHAR_DATA_WORDS] = {};
    std::u16string codedName;
    std::u16string name;
    bool named = false;
};

struct CharCliContext {
    std::vector<char16_t> pendingChat;  // a coded text with its terminator, or empty
    bool pendingChatBroken = false;     // pieces beyond the bound were dropped
    std::vector<CharPlayer> players;    // by player number
    uint32_t ownPlayer = 0;
    std::u16string ownName;
    std::u16string ownCodedName;
    bool ownNamed = false;
};

CharCliContext& CharCliCtx();
bool CharCliIsIgnored(const char16_t name[]);
// Binds (true) or unbinds the chat rows.
void CharCliChatBind(bool bind);
