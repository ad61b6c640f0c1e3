// The constant tables that describe every preference: names (local ones
// only), record keys, locations, defaults, clamps and the mapped values'
// {client value, record value} pairs.
#pragma once

#include "Game/Pref/Pref.h"

#include <cstdint>

struct PrefFlagInfo {
    const char16_t* name;  // null for flags that are not stored locally
    uint16_t key;
    uint8_t location;
    uint8_t defaultValue;
};

struct PrefEnumInfo {
    const char16_t* name;
    uint32_t count;
    const uint32_t* values;
    uint16_t key;
    uint8_t location;
};

enum : uint32_t { PREF_STRING_CASE_SENSITIVE = 1 };
struct PrefStringInfo {
    const char16_t* name;
    uint32_t options;
    uint16_t key;
    uint8_t location;
};

enum PrefClamp : uint8_t {
    PREF_CLAMP_NONE,
    PREF_CLAMP_RANGE,  // PrefClampRange with min and max
    PREF_CLAMP_LANGUAGE,
    PREF_CLAMP_LANGUAGE_AUDIO,
    PREF_CLAMP_UI_SCALE,
};
enum : uint32_t { PREF_VALUE_STRICT = 1 };
// Defaults that are not constants.
enum : uint32_t {
    PREF_DEFAULT_PROGRAM_LANGUAGE = 0xFFFFFFF0,
    PREF_DEFAULT_GRAPHICS = 0xFFFFFFF1,
    PREF_DEFAULT_FIRST_PAIR = 0xFFFFFFF2,
};
struct PrefMapPair {
    uint32_t clientValue;
    uint32_t recordValue;
};
struct PrefValueInfo {
    const char16_t* name;
    uint32_t options;
    uint16_t key;
    uint8_t location;
    PrefClamp clamp;
    uint32_t min;
    uint32_t max;
    const PrefMapPair* pairs;  // null for unmapped rows
    uint32_t pairCount;
    uint32_t defaultValue;
};

struct PrefWindowInfo {
    uint16_t key;
    uint8_t location;
    uint8_t visibleByDefault;
};

extern const PrefFlagInfo s_flagInfo[PREF_FLAGS];
extern const PrefEnumInfo s_enumInfo[PREF_ENUMS];
extern const PrefStringInfo s_stringInfo[PREF_STRINGS];
extern const PrefValueInfo s_valueInfo[PREF_VALUES];
extern const PrefWindowInfo s_windowInfo[PREF_WINDOWS];
