// The name rules shared with the servers: the checks of character, guild and
// short names in each of the five scripts (name modes), the name modes each
// territory offers, and the capitalisation of names. A check never fails: it
// returns the rules the name breaks and a copy with the offending characters
// replaced by "#", so that the name entry can show what is wrong while the
// player types.
#pragma once

#include <cstdint>

enum NameMode : unsigned {
    NAME_MODE_CHS = 0,  // Simplified Chinese
    NAME_MODE_CHT = 1,  // Traditional Chinese
    NAME_MODE_ENGLISH = 2,
    NAME_MODE_JPN = 3,
    NAME_MODE_KOR = 4,
};
constexpr unsigned NAME_MODES = 5;
// Name kinds: 0 names, 1 long names, 2 short names.
constexpr unsigned NAME_CREATOR_TYPES = 3;

// Rules a kind applies, and the same bits as the rules a name breaks.
enum : uint32_t {
    NAME_RULE_FLAG_MAXIMUM_CHARS = 0x01,
    NAME_RULE_FLAG_MINIMUM_CHARS = 0x02,
    NAME_RULE_FLAG_NATIVE_CHAR = 0x04,
    NAME_RULE_FLAG_TWO_WORDS = 0x08,
    NAME_RULE_FLAG_NO_FOREIGN_CHARS = 0x10,
    NAME_RULE_FLAG_NO_DIGITS = 0x20,
    NAME_RULE_FLAG_NO_SPACES = 0x40,
};
// Rules a mode's check cannot do without.
constexpr uint32_t NAME_RULE_FLAGS_ENGLISH_FORCE = 0x33;
constexpr uint32_t NAME_RULE_FLAGS_CHS_FORCE = 0x73;
constexpr uint32_t NAME_RULE_FLAGS_CHT_FORCE = 0x73;
constexpr uint32_t NAME_RULE_FLAGS_JPN_FORCE = 0x73;
// Korean needs at least one of these.
constexpr uint32_t NAME_RULE_FLAGS_KOR_ANY = 0x13;

// The three checks, for name kinds 0, 1 and 2. dst gets the name with every
// offending character replaced by "#" (cut when too long); vacantEnglishCount
// how many more one-width characters would still fit. maxDstChars counts
// dst's room, terminator included.
void NameValidate(char16_t dst[], const char16_t src[], unsigned maxDstChars, unsigned nameMode,
                  uint32_t* failedRuleFlags, unsigned* vacantEnglishCount);
void NameValidateLong(char16_t dst[], const char16_t src[], unsigned maxDstChars, unsigned nameMode,
                      uint32_t* failedRuleFlags, unsigned* vacantEnglishCount);
void NameValidateShort(char16_t dst[], const char16_t src[], unsigned maxDstChars, unsigned nameMode,
                       uint32_t* failedRuleFlags, unsigned* vacantEnglishCount);

// Minimum and maximum lengths (wide characters count 2, except in short
// names); 0 and 0 for a mode above 4.
void NameGetLimits(unsigned nameMode, unsigned* cchMin, unsigned* cchMax);
void NameGetLongLimits(unsigned nameMode, unsigned* cchMin, unsigned* cchMax);
void NameGetShortLimits(unsigned nameMode, unsigned* cchMin, unsigned* cchMax);
// The rules of kinds 0 and 1 (0 for a mode above 4), and of kind 2.
uint32_t NameGetRules(unsigned nameMode);
uint32_t NameGetShortRules();

// The name modes a territory offers (a territory above 6 reads as 0).
const unsigned* NameGetModes(unsigned territory, unsigned* nameModeCount);
const unsigned* NameGetShortModes(unsigned territory, unsigned* nameModeCount);

// Normalises a name in place: white space collapsed to single blanks and
// trimmed, every word a capital followed by small letters (ASCII only).
// NAME_CAPITALIZE_TOO_SHORT when fewer than 2 characters remain, else 0.
constexpr unsigned NAME_CAPITALIZE_TOO_SHORT = 27;
unsigned NameCapitalize(char16_t name[]);
