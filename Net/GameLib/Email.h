// The e-mail address check shared with the servers, used where the player
// types an account name. Like the name checks it never fails: it returns a
// result code and a lower-cased copy with the bad characters replaced by "#".
#pragma once

#include <cstdint>

enum : unsigned {
    EMAIL_RESULT_OK = 0,
    EMAIL_RESULT_INCOMPLETE = 27,  // no "@", no "." after it, or an empty part
    EMAIL_RESULT_BAD_CHAR = 28,
    EMAIL_RESULT_TOO_LONG = 30,
};

enum : uint32_t {
    EMAIL_FLAG_NO_DOMAIN_DOT = 0x02,  // "*@*" instead of "*@*.*"
    EMAIL_FLAG_DOMAIN_USER = 0x04,    // ";" and "\" allowed; a "\" stands for the "@"
};

// maxDstChars counts dst's room, terminator included.
unsigned EmailValidate(char16_t dst[], const char16_t src[], unsigned maxDstChars, uint32_t flags);
// Whether the (lower-case) character may appear in an address.
bool EmailValidateChar(char16_t ch, uint32_t flags);
