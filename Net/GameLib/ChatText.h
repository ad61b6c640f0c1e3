// The chat text check shared with the servers: a line may hold only the
// characters allowed in the player's territory; others become "#".
#pragma once

#include <cstdint>

enum : unsigned {
    CHAT_FAIL_CUT = 0x01,
    CHAT_FAIL_UNKNOWN_BLOCK = 0x02,
    CHAT_FAIL_TERRITORY = 0x08,
};
constexpr unsigned CHAT_TEXT_INVALID = 138;

// 0, or 138 when any failure flag is set. dst holds the copy with rejected
// characters replaced; a text that fills maxDstChars is cut to one less.
unsigned ChatTextValidate(char16_t dst[], const char16_t src[], unsigned maxDstChars, unsigned territory,
                          bool unrestricted, unsigned* failureFlags);
